#include "platform/office/HsqldbOffice.h"

#include "platform/office/HsqldbDocument.h"

namespace varrowmere {

std::unique_ptr<BaseDocument> HsqldbOffice::createDocument(const std::string& outputPath) {
    return std::make_unique<HsqldbDocument>(outputPath);
}

} // namespace varrowmere
