/*
 * Builds the ConversionEngine the front ends run with. Each of its hooks is a lambda that makes a
 * new object on every call: the Access source provider, an office chosen by the options, or a
 * target guard over the run's sources.
 */
#include "EngineFactory.h"

#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/DocumentTargets.h"
#include "platform/firebird/FirebirdOffice.h"
#include "platform/fs/PathTools.h"
#include "platform/office/HsqldbOffice.h"
#include "platform/postgres/PostgresOffice.h"

namespace varrowmere {

ConversionEngine makeConversionEngine() {
    ConversionEngine engine;
    engine.openSources = [] {
        return std::unique_ptr<SourceProvider>(std::make_unique<AccessSourceProvider>());
    };
    engine.openOffice = [](const ConversionOptions& options, StopToken& stop) {
        // The office receives the run's stop token by address.
        return makeOffice(options, &stop);
    };
    engine.isFolder = [](const std::string& path) { return fs::isFolder(path); };
    engine.guardTargets = [](const std::vector<std::string>& sources) {
        return std::unique_ptr<TargetGuard>(std::make_unique<DocumentTargets>(sources));
    };
    return engine;
}

std::unique_ptr<Office> makeOffice(DocumentEngine engine, StopToken* stop) {
    // Every engine but Firebird gives HSQLDB here, Postgres included.
    if (engine == DocumentEngine::Firebird) return std::make_unique<FirebirdOffice>(stop);
    return std::make_unique<HsqldbOffice>(stop);
}

std::unique_ptr<Office> makeOffice(const ConversionOptions& options, StopToken* stop) {
    // Postgres is checked first because the engine-only overload would turn it into HSQLDB.
    if (options.engine == DocumentEngine::Postgres)
        return std::make_unique<PostgresOffice>(options.server, stop);
    return makeOffice(options.engine, stop);
}

void warmUp(const ConversionOptions& options) {
    // Only HSQLDB has anything to start early; other engines return at once.
    if (options.engine == DocumentEngine::Hsqldb) HsqldbOffice::start();
}

} // namespace varrowmere
