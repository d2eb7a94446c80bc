#include "platform/office/HsqldbStatement.h"

#include "platform/office/JdbcConnection.h"

namespace varrowmere {

void HsqldbStatement::execute(const std::string& sql) {
    if (!connection_) {
        throw DocumentError("The document " + outputPath_ +
                            " has been finished: no more statements can run in it");
    }
    connection_->execute(sql);
}

} // namespace varrowmere
