#include "convert/run/DriverRun.h"

#include <stdexcept>

namespace varrowmere {

MappingOptions mappingOptions(const ConversionOptions& options, SqlDialect dialect) {
    return {
        .carryBinary = options.carryBinary, .textMapping = options.textMapping, .dialect = dialect};
}

ConversionDriver::Run::Run(ConversionDriver& driver, ConversionHost& host)
    : state_(driver.state_), engine_(driver.engine_), summary_(driver.summary_), host_(host),
      stop_(host.stopToken()) {}

void ConversionDriver::Run::start() {
    if (state_.running) return; // a second start while a run is under way: the totals stay
    summary_ = {};
    state_.running = true;
    struct NotRunning {
        PreviewSession& state;
        ~NotRunning() { state.running = false; }
    } notRunning{state_};
    if (!runCanStart()) return;
    host_.runStarted(host_.fileCount());
    try {
        convertAll();
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        // What no file claimed: the run's components themselves failed.
        fault(std::current_exception());
    }
    office_.reset();
    sources_.reset();
    summary_.readOnlyTables = design_.readOnlyTables();
    summary_.notCarried = design_.notCarried();
    host_.runEnded(summary_);
}

bool ConversionDriver::Run::runCanStart() {
    if (host_.fileCount() == 0) {
        host_.runRefused(RunRefusal::NoFiles);
        return false;
    }
    options_ = host_.options();
    if (options_.destination == OutputDestination::Folder && engine_.isFolder &&
        !engine_.isFolder(options_.outputFolder)) {
        host_.runRefused(RunRefusal::NoFolder);
        return false;
    }
    return true;
}

void ConversionDriver::Run::convertAll() {
    dialect_ = dialectOf(options_.engine);
    // Without a reader or an engine every file fails on its own, each with the reason.
    try {
        sources_ = engine_.openSources();
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        fault(std::current_exception());
    }
    try {
        office_ = engine_.openOffice(options_, stop_);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        fault(std::current_exception());
    }
    targets_ = guardTargets();
    const int files = host_.fileCount();
    for (int i = 0; i < files && !runEnded_; ++i) {
        std::optional<FileOutcome> outcome;
        try {
            outcome = convertFile(i);
        } catch (const Cancelled&) {
            if (fileStart_) host_.fileEnded(i, FileOutcome::Stopped, {});
            throw;
        }
        if (!outcome) continue; // another run converts it
        tellDesignLeftOut();
        host_.fileEnded(i, *outcome, writtenDocument_);
    }
}

// Tables without a primary key and design not carried, as notes of the file that had them.
void ConversionDriver::Run::tellDesignLeftOut() {
    const std::vector<Note>& readOnly = design_.readOnlyTables();
    for (size_t i = readOnlyTold_; i < readOnly.size(); ++i)
        host_.note(readOnly[i]);
    readOnlyTold_ = readOnly.size();
    const std::vector<Note>& notCarried = design_.notCarried();
    for (size_t i = notCarriedTold_; i < notCarried.size(); ++i)
        host_.note(notCarried[i]);
    notCarriedTold_ = notCarried.size();
}

// The guard of the documents' paths, with every file of the list as a source.
std::unique_ptr<TargetGuard> ConversionDriver::Run::guardTargets() {
    if (!engine_.guardTargets) return nullptr;
    std::vector<std::string> sources;
    const int files = host_.fileCount();
    for (int i = 0; i < files; ++i) {
        try {
            sources.push_back(host_.fileAt(i));
        } catch (const std::out_of_range&) {
            // Removed from the list meanwhile: not converted either.
        }
    }
    return engine_.guardTargets(sources);
}

void ConversionDriver::Run::dropUnfinishedFile() {
    if (fileStart_) restore(*fileStart_);
    fileStart_.reset();
}

void ConversionDriver::Run::fault(FaultKind kind, const std::string& cause, BrokenRule rule) {
    // What fails once a stop has been asked for fails because of it: not a fault.
    checkStop(RunStage::Fault);
    if (inRow_ && ++rejectedInTable_ > MaxListedRejections) return;
    ++summary_.errorsReported;
    Fault fault;
    fault.kind = kind;
    fault.rule = rule;
    fault.cause = cause;
    fault.file = source_;
    fault.table = table_;
    fault.row = row_;
    fault.field = field_;
    if (statement_) fault.statement = *statement_;
    host_.fault(fault);
}

void ConversionDriver::Run::fault(const std::exception_ptr& error) {
    fault(faultKindOf(error), causeOf(error), brokenRuleOf(error));
}

void ConversionDriver::Run::checkStop(RunStage stage, long long row) {
    stop_.reached(stage, row);
    stop_.throwIfRaised();
}

void ConversionDriver::Run::note(NoteKind kind, const std::string& text) {
    note(Note{kind, source_, text, table_});
}

void ConversionDriver::Run::note(Note note) {
    if (note.file.empty()) note.file = source_;
    switch (note.kind) {
    case NoteKind::ValueChanged:
    case NoteKind::FieldNotCarried:
    case NoteKind::QueryNotCarried:
    case NoteKind::QueryBrokenInAccess:
    case NoteKind::TableSkipped:
    case NoteKind::ObjectNotCarried: leftOut_ = true; break;
    default: break; // renamed, read-only: everything of the file is there
    }
    host_.note(note);
}

// Constraint and index names the engine needed shortened, as the run's notes.
void ConversionDriver::Run::reportDesignNotes() {
    for (const std::string& text : design_.takeNotes())
        note(NoteKind::NameChanged, text);
}

void ConversionDriver::run(ConversionHost& host) {
    Run run(*this, host);
    try {
        run.start();
    } catch (const Cancelled&) {
        run.dropUnfinishedFile();
        state_.running = false;
        throw;
    }
}

} // namespace varrowmere
