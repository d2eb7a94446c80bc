#include "platform/office/HsqldbOffice.h"

#include "platform/office/HsqldbDocument.h"
#include "platform/office/JdbcApi.h"
#include "platform/process/Leftovers.h"

namespace varrowmere {

HsqldbOffice::HsqldbOffice(StopToken* stop) : Office(stop) {
    // What runs of either engine that were killed left in the temporary folder.
    Leftovers::removeStaleTemporaries();
}

void HsqldbOffice::start() {
    JdbcApi::instance();
}

std::unique_ptr<BaseDocument> HsqldbOffice::createDocument(const std::string& outputPath) {
    return std::make_unique<HsqldbDocument>(outputPath, stopToken());
}

} // namespace varrowmere
