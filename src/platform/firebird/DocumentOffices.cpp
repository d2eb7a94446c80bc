#include "platform/firebird/DocumentOffices.h"

#include "platform/firebird/FirebirdOffice.h"
#include "platform/office/HsqldbOffice.h"

namespace varrowmere {

std::unique_ptr<Office> makeOffice(DocumentEngine engine) {
    if (engine == DocumentEngine::Firebird) return std::make_unique<FirebirdOffice>();
    return std::make_unique<HsqldbOffice>();
}

} // namespace varrowmere
