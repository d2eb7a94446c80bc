#pragma once
// "Start Converting": every file of the list, every user table of each file, schema then rows,
// into one new Base document per file.

#include "convert/run/BaseDocument.h"
#include "convert/run/ConversionHost.h"
#include "convert/values/PreviewSession.h"
#include "convert/design/SourceDatabase.h"
#include "convert/run/TargetGuard.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

// How a run reaches its run-wide components. Sources and office are created at run start and
// released at run end; the office is the one for the engine the run's options choose, heeding
// the run's stop token. The engine itself makes no file-system calls.
struct ConversionEngine {
    std::function<std::unique_ptr<SourceProvider>()> openSources;
    std::function<std::unique_ptr<Office>(const ConversionOptions&, StopToken&)> openOffice;
    // True when the path names an existing folder. Without it every folder is taken to exist
    // and a missing one shows when its documents cannot be written.
    std::function<bool(const std::string&)> isFolder = {};
    // Where the run's documents must not go, given every source of the run. Without it every
    // path is taken to be free.
    std::function<std::unique_ptr<TargetGuard>(const std::vector<std::string>& sources)>
        guardTargets = {};
};

class ConversionDriver {
  public:
    ConversionDriver(PreviewSession& state, ConversionEngine engine)
        : state_(state), engine_(std::move(engine)) {}
    // A driver with a statement list of its own, for hosts that show no preview.
    explicit ConversionDriver(ConversionEngine engine)
        : ownState_(std::make_unique<PreviewSession>()), state_(*ownState_),
          engine_(std::move(engine)) {}

    // Converts every file of the host's list. Returns at once when a run is already under way.
    // Throws Cancelled when the host's stop token is raised.
    void run(ConversionHost& host);

    const ConversionSummary& lastSummary() const { return summary_; }

  private:
    class Run;
    std::unique_ptr<PreviewSession> ownState_;
    PreviewSession& state_;
    ConversionEngine engine_;
    ConversionSummary summary_;
};

} // namespace varrowmere
