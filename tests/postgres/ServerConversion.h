#pragma once
// One conversion run of the tests into the tests' server (or an embedded engine's document).

#include "driver/Fixtures.h"
#include "driver/ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "postgres/TestServer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere::test {

inline std::string fixtureSource(const std::string& name) {
    for (const char* ext : {".mdb", ".accdb"})
        if (std::filesystem::exists(accessFixture(name + ext))) return accessFixture(name + ext);
    return {};
}

using OfficeMaker = std::function<std::unique_ptr<Office>(const ConversionOptions&, StopToken&)>;

// Runs the driver over `files` into `outputFolder`; the host keeps what it was told.
inline void convertFiles(ScriptedHost& host, const std::vector<std::string>& files,
                         const ScratchFolder& out, DocumentEngine engine,
                         const std::string& server = TestServer::uri(),
                         OfficeMaker office = [](const ConversionOptions& o, StopToken& stop) {
                             return makeOffice(o, &stop);
                         }) {
    PreviewSession state;
    host.files = files;
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = engine;
    host.opts.server = server;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    std::move(office)});
    driver.run(host);
}

} // namespace varrowmere::test
