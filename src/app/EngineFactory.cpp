/*
 * Builds the ConversionEngine from two factories: one makes a new MdbSourceProvider on each call
 * as the reader, and the other passes the chosen DocumentEngine to makeOffice.
 */
#include "EngineFactory.h"

#include "platform/access/MdbSourceProvider.h"
#include "platform/firebird/DocumentOffices.h"

namespace varrowmere {

ConversionEngine makeConversionEngine() {
    return {[] { return std::unique_ptr<SourceProvider>(std::make_unique<MdbSourceProvider>()); },
            [](DocumentEngine engine) { return makeOffice(engine); }};
}

} // namespace varrowmere
