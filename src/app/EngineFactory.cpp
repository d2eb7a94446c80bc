#include "EngineFactory.h"

#include "platform/access/MdbSourceProvider.h"
#include "platform/office/HsqldbOffice.h"

namespace varrowmere {

ConversionEngine makeConversionEngine() {
    return {[] { return std::unique_ptr<SourceProvider>(std::make_unique<MdbSourceProvider>()); },
            [] { return std::unique_ptr<Office>(std::make_unique<HsqldbOffice>()); }};
}

} // namespace varrowmere
