#include "EngineFactory.h"

#if VARROWMERE_HAVE_ENGINE
#include "platform/access/MdbSourceProvider.h"
#include "platform/office/HsqldbOffice.h"
#endif

namespace varrowmere {

ConversionEngine makeConversionEngine() {
#if VARROWMERE_HAVE_ENGINE
    return {[] { return std::unique_ptr<SourceProvider>(std::make_unique<MdbSourceProvider>()); },
            [] { return std::unique_ptr<Office>(std::make_unique<HsqldbOffice>()); }};
#else
    return {[]() -> std::unique_ptr<SourceProvider> {
                throw SourceError("This build has no Access file reader");
            },
            []() -> std::unique_ptr<Office> {
                throw DocumentError("This build has no Base document writer");
            }};
#endif
}

} // namespace varrowmere
