#include "platform/office/HsqldbOffice.h"

#include "platform/office/HsqldbDocument.h"
#include "platform/office/JdbcApi.h"
#include "platform/office/TempFolder.h"

namespace varrowmere {

HsqldbOffice::HsqldbOffice() {
    TempFolder::removeStale("varrowmere-db");
    TempFolder::removeStale("varrowmere-odb");
}

void HsqldbOffice::start() {
    JdbcApi::instance();
}

std::unique_ptr<BaseDocument> HsqldbOffice::createDocument(const std::string& outputPath) {
    return std::make_unique<HsqldbDocument>(outputPath);
}

} // namespace varrowmere
