#pragma once
// A conversion host for tests: a file list and options set by the test, and a record of every
// event the driver sends. The preview window is a callback the test supplies.

#include "convert/run/ConversionHost.h"
#include "convert/run/StopToken.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varrowmere::test {

// A run's totals with its lists of notes as the batch converter's summary prints them
// ("NAME: detail"), so that tests compare them as text.
struct SummaryText : ConversionSummary {
    SummaryText() = default;
    SummaryText(const ConversionSummary& s) // NOLINT: converts as the driver's summary is kept
        : ConversionSummary(s), fieldsNotCarried(lines(s.fieldsNotCarried)),
          readOnlyTables(lines(s.readOnlyTables)), notCarried(lines(s.notCarried)) {}
    static std::vector<std::string> lines(const std::vector<Note>& notes) {
        std::vector<std::string> out;
        for (const Note& note : notes)
            out.push_back(summaryLine(note));
        return out;
    }
    std::vector<std::string> fieldsNotCarried, readOnlyTables, notCarried;
};

// The host is its run's stage hook too: onStopRequested is asked at each of the driver's
// checks (every file, row, statement and fault), and a true answer raises the run's token.
class ScriptedHost : public ConversionHost, public StageHook {
  public:
    std::vector<std::string> files;
    // Numbers and dates as text, as earlier versions wrote them: what most driver tests were
    // written for. Tests of the typed columns (the program's default) switch it off.
    ConversionOptions opts{.textMapping = true};
    // Acts the preview out; without it the preview is left with Stop Converting.
    std::function<PreviewDecision(StatementRunner&)> onShowPreview;
    std::function<bool()> onStopRequested;
    // The answers to the driver's password questions, from the front; none left gives up.
    std::vector<std::vector<std::string>> passwordAnswers;
    // Each question: the file, and whether the passwords before were wrong.
    std::vector<std::pair<std::string, bool>> passwordQuestions;

    std::vector<RunRefusal> refusals;
    int runsStarted = 0;
    std::vector<ConversionSummary> runsEnded;
    std::vector<std::pair<int, std::string>> filesStarted;
    std::vector<std::pair<int, FileOutcome>> filesEnded;
    std::vector<std::string> documentsTold; // the document of each ended file, "" for none
    std::vector<std::string> tablesStarted;
    std::vector<std::pair<long long, long long>> rowsTold; // done, total
    size_t previewBytes = 0;                               // as last told
    std::vector<Note> allNotes;
    // Notes other than fields not carried and the summary's lists, as "file: text".
    std::vector<std::string> notes;
    std::vector<std::string> fieldsNotCarried; // "file: text"
    std::vector<Fault> faults;

    int fileCount() override { return static_cast<int>(files.size()); }
    std::string fileAt(int index) override { return files.at(static_cast<size_t>(index)); }
    ConversionOptions options() override { return opts; }
    // Each run that starts gets a token not raised, as a front end makes one per run.
    StopToken& stopToken() override {
        if (stop_.token->raised()) stop_.token = std::make_unique<StopToken>();
        stop_.token->setStageHook(this);
        return *stop_.token;
    }
    void reached(RunStage stage, long long, StopToken& token) override {
        const bool driverCheck = stage == RunStage::File || stage == RunStage::Row ||
                                 stage == RunStage::Statement || stage == RunStage::Fault;
        if (driverCheck && onStopRequested && onStopRequested()) token.raise(StopToken::ByUser);
    }
    PreviewResult showPreview(PreviewRun& run) override {
        return run.result(onShowPreview ? onShowPreview(run) : PreviewDecision::Stop);
    }

    std::vector<std::string> passwordsFor(const std::string& path, bool wrong) override {
        passwordQuestions.emplace_back(path, wrong);
        if (passwordQuestions.size() > passwordAnswers.size()) return {};
        return passwordAnswers[passwordQuestions.size() - 1];
    }

    void runRefused(RunRefusal why) override { refusals.push_back(why); }
    void runStarted(int) override { ++runsStarted; }
    void fileStarted(int index, const std::string& path) override {
        filesStarted.emplace_back(index, path);
    }
    void tableStarted(const std::string& table, long long) override {
        tablesStarted.push_back(table);
    }
    void rowsDone(long long done, long long total, size_t bytes) override {
        rowsTold.emplace_back(done, total);
        previewBytes = bytes;
    }
    void note(const Note& note) override {
        allNotes.push_back(note);
        const std::string text = note.file + ": " + note.detail;
        if (note.kind == NoteKind::FieldNotCarried)
            fieldsNotCarried.push_back(text);
        else if (note.kind != NoteKind::ReadOnlyTable && note.kind != NoteKind::DesignNotCarried)
            notes.push_back(text);
    }
    void fault(const Fault& fault) override { faults.push_back(fault); }
    void fileEnded(int index, FileOutcome outcome, const std::string& document) override {
        filesEnded.emplace_back(index, outcome);
        documentsTold.push_back(document);
    }
    void runEnded(const ConversionSummary& totals) override { runsEnded.push_back(totals); }

    // The outcome of every file that ended, in order.
    std::vector<FileOutcome> outcomes() const {
        std::vector<FileOutcome> list;
        for (const auto& [index, outcome] : filesEnded)
            list.push_back(outcome);
        return list;
    }

  private:
    // The run's token; a host copied or assigned has a new one, not raised.
    struct OwnToken {
        std::unique_ptr<StopToken> token = std::make_unique<StopToken>();
        OwnToken() = default;
        OwnToken(const OwnToken&) : OwnToken() {}
        OwnToken& operator=(const OwnToken&) {
            token = std::make_unique<StopToken>();
            return *this;
        }
    } stop_;
};

} // namespace varrowmere::test
