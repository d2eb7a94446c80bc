#include "platform/firebird/FirebirdOffice.h"

#include "platform/firebird/FirebirdDocument.h"

namespace varrowmere {

std::unique_ptr<BaseDocument> FirebirdOffice::createDocument(const std::string& outputPath) {
    return std::make_unique<FirebirdDocument>(outputPath);
}

} // namespace varrowmere
