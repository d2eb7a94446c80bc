#include "EngineFactory.h"

#include "platform/access/MdbSourceProvider.h"
#include "platform/fs/PathTools.h"
#include "platform/firebird/DocumentOffices.h"

namespace varrowmere {

ConversionEngine makeConversionEngine() {
    ConversionEngine engine;
    engine.openSources = [] {
        return std::unique_ptr<SourceProvider>(std::make_unique<MdbSourceProvider>());
    };
    engine.openOffice = [](DocumentEngine documentEngine) { return makeOffice(documentEngine); };
    engine.isFolder = [](const std::string& path) { return fs::isFolder(path); };
    return engine;
}

} // namespace varrowmere
