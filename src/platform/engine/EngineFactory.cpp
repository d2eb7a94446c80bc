#include "EngineFactory.h"

#include "platform/access/MdbSourceProvider.h"
#include "platform/engine/DocumentTargets.h"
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
    engine.guardTargets = [](const std::vector<std::string>& sources) {
        return std::unique_ptr<TargetGuard>(std::make_unique<DocumentTargets>(sources));
    };
    return engine;
}

} // namespace varrowmere
