/*
 * Converts a list of files with several runs at once, each run a ConversionDriver on its own
 * thread with its own WorkerHost. The runs share one SharedList, from which an atomic flag lets
 * only one run claim each file, along with one StopToken, the report and the password source. Each
 * host gathers a file's messages in a buffer and hands them to OrderedOutput when the file ends,
 * and OrderedOutput prints them in the files' order whatever order they finish in. After all
 * threads join, run-level messages print once each, the first stored exception in run order is
 * rethrown, and the summaries and notes are merged by file index.
 */
#include "ParallelRun.h"

#include "PasswordSource.h"
#include "TerminalHost.h"
#include "convert/run/RunReport.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace varrowmere::cli {

namespace {

// Prints each file's text once every file before it has printed.
class OrderedOutput {
  public:
    OrderedOutput(std::FILE* err, int files, bool interactive)
        : err_(err), files_(files), interactive_(interactive) {}

    // Called once per file by whichever run ends it, under the lock. A file's text waits in
    // waiting_ until every lower index has been published. With three files, if file 2 ends first
    // nothing prints; when file 0 ends it prints, and when file 1 ends it prints itself and then
    // file 2. Every index needs a publish, even with empty text, or every later file stays held
    // until finish.
    void publish(int index, std::string text) {
        std::lock_guard lock(mutex_);
        waiting_[index] = std::move(text);
        ++done_;
        for (auto it = waiting_.find(next_); it != waiting_.end(); it = waiting_.find(next_)) {
            print(it->second);
            waiting_.erase(it);
            ++next_;
        }
        // The bar counts ended files (done_), not printed ones, so it can run ahead of the text
        // shown.
        if (interactive_) drawBar();
    }

    // Prints what is left (files after one that no run took), then the run's own messages.
    void finish(const std::vector<std::string>& runText) {
        std::lock_guard lock(mutex_);
        // waiting_ is a map keyed by index, so leftovers print in file order, skipping files that
        // never ended.
        for (auto& [index, text] : waiting_)
            print(text);
        waiting_.clear();
        for (const auto& text : runText)
            print(text);
        // The carriage return and the erase-to-end-of-line sequence wipe the bar, so none of it
        // stays on the terminal after the run.
        if (barShown_) std::fprintf(err_, "\r\x1b[K");
        barShown_ = false;
        std::fflush(err_);
    }

  private:
    void print(const std::string& text) {
        if (text.empty()) return;
        // The bar is drawn without a newline, so it is wiped before any text; only the next
        // publish redraws it.
        if (barShown_) std::fprintf(err_, "\r\x1b[K");
        barShown_ = false;
        std::fputs(text.c_str(), err_);
        std::fflush(err_);
    }

    void drawBar() {
        constexpr int width = 24;
        // The filled part is an integer share of a 24-character bar: 3 of 10 files fill 72 / 10 =
        // 7 cells. With no files the bar is shown full instead of dividing by zero.
        const int filled = files_ > 0 ? done_ * width / files_ : width;
        std::fprintf(err_, "\r[%s%s] %d of %d files\x1b[K",
                     std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), ' ').c_str(), done_, files_);
        std::fflush(err_);
        barShown_ = true;
    }

    std::mutex mutex_;
    std::FILE* err_;
    int files_;
    bool interactive_;
    std::map<int, std::string> waiting_;
    int next_ = 0;
    int done_ = 0;
    bool barShown_ = false;
};

// The files every run shares, each taken by one run only.
struct SharedList {
    // make_unique of an array value-initializes, so every flag starts false, meaning unclaimed.
    // `files` is a reference, so the vector given must outlive the list.
    explicit SharedList(const std::vector<std::string>& names)
        : files(names), taken(std::make_unique<std::atomic<bool>[]>(names.size())) {}
    const std::vector<std::string>& files;
    std::unique_ptr<std::atomic<bool>[]> taken;
};

// One run's host: the shared list, and what the run prints kept per file, by the file's index.
class WorkerHost : public ConversionHost {
  public:
    WorkerHost(SharedList& list, ConversionOptions options, OrderedOutput& output,
               Verbosity verbosity, RunReport* report, PasswordSource* passwords, StopToken& stop)
        : list_(list), options_(std::move(options)), output_(output), verbosity_(verbosity),
          report_(report), passwords_(passwords), stop_(stop) {}

    int fileCount() override { return static_cast<int>(list_.files.size()); }
    std::string fileAt(int index) override {
        if (index < 0 || index >= fileCount())
            throw std::out_of_range("There is no file number " + std::to_string(index + 1));
        return list_.files[static_cast<size_t>(index)];
    }
    ConversionOptions options() override { return options_; }
    bool claimFile(int index) override {
        // exchange returns the old flag, so of several runs asking for the same index only the
        // first sees false and gets the file. Indexes out of range are refused before the array is
        // touched.
        if (index < 0 || index >= fileCount() || list_.taken[index].exchange(true)) return false;
        current_ = index;
        return true;
    }
    // One token for every run: a signal stops them all at whatever stage each is.
    StopToken& stopToken() override { return stop_; }
    PreviewResult showPreview(PreviewRun& run) override {
        // Previews are never shown in a parallel run; each run converts every file it claims.
        return run.result(PreviewDecision::RunAll);
    }
    // The runs share one source: its prompts come one at a time.
    std::vector<std::string> passwordsFor(const std::string& path, bool wrong) override {
        return passwords_ ? passwords_->passwordsFor(path, wrong) : std::vector<std::string>{};
    }

    // With -v a line for each file, table and outcome; none for rows.
    void fileStarted(int index, const std::string& path) override {
        file_ = path;
        if (report_) report_->fileStarted(index);
        verboseLine(fileStartedLine(path));
    }
    void tableStarted(const std::string& table, long long rows) override {
        if (report_) report_->tableStarted(current_, table, rows);
        verboseLine(tableStartedLine(file_, table, rows));
    }
    void rowsDone(long long done, long long, size_t) override {
        if (report_) report_->rowsDone(current_, done);
    }
    void note(const Note& note) override {
        if (report_) report_->note(current_, note);
        if (note.kind == NoteKind::ReadOnlyTable) readOnly_.emplace_back(current_, note);
        if (note.kind == NoteKind::DesignNotCarried) notCarried_.emplace_back(current_, note);
        const std::string line = noteLine(note);
        if (!line.empty() && verbosity_ != Verbosity::Quiet) textFor().append(line).append("\n");
    }
    void fault(const Fault& fault) override {
        if (report_) report_->fault(current_, fault);
        textFor().append(faultLine(fault)).append("\n");
    }
    // Hands the file's text on.
    void fileEnded(int index, FileOutcome outcome, const std::string& document) override {
        if (report_) report_->fileEnded(index, outcome, document);
        verboseLine(fileEndedLine(file_, outcome, document));
        // The buffer is published even when empty so that OrderedOutput can move past this index.
        // It is cleared after the move because a moved-from string is valid but not necessarily
        // empty.
        output_.publish(index, std::move(buffer_));
        buffer_.clear();
        // Resetting to -1 sends later messages to the run-level text until another file is
        // claimed.
        current_ = -1;
        file_.clear();
    }

    const std::string& runLevelText() const { return runLevel_; }
    // Tables without a key and design not carried, with the index of their file.
    const std::vector<std::pair<int, Note>>& readOnly() const { return readOnly_; }
    const std::vector<std::pair<int, Note>>& notCarried() const { return notCarried_; }

  private:
    // Messages that arrive while no file is claimed, such as an engine failing before any file
    // starts, go to runLevel_ instead of a file's buffer.
    std::string& textFor() { return current_ >= 0 ? buffer_ : runLevel_; }
    void verboseLine(const std::string& line) {
        if (verbosity_ == Verbosity::Verbose) textFor().append(printable(line)).append("\n");
    }

    SharedList& list_;
    ConversionOptions options_;
    OrderedOutput& output_;
    Verbosity verbosity_;
    RunReport* report_;
    PasswordSource* passwords_;
    StopToken& stop_;
    int current_ = -1; // the file being converted
    std::string file_;
    std::string buffer_;
    std::string runLevel_; // reports outside any file
    std::vector<std::pair<int, Note>> readOnly_, notCarried_;
};

// readOnlyTables and notCarried are not merged here; convertInParallel rebuilds them from the
// hosts in file order.
void add(ConversionSummary& total, const ConversionSummary& part) {
    total.filesWritten += part.filesWritten;
    total.filesFailed += part.filesFailed;
    total.tables += part.tables;
    total.rowsWritten += part.rowsWritten;
    total.statementsRejected += part.statementsRejected;
    total.errorsReported += part.errorsReported;
    total.filesDamaged += part.filesDamaged;
    total.tablesDamaged += part.tablesDamaged;
    total.modulesCarried += part.modulesCarried;
    // Only counted in the summary; each was printed with its file.
    total.fieldsNotCarried.insert(total.fieldsNotCarried.end(), part.fieldsNotCarried.begin(),
                                  part.fieldsNotCarried.end());
}

} // namespace

ConversionSummary convertInParallel(const std::vector<std::string>& files,
                                    const ConversionOptions& options, int jobs,
                                    const ConversionEngine& engine, StopToken& stop,
                                    std::FILE* err, bool interactive, Verbosity verbosity, RunReport* report,
                                    PasswordSource* passwords) {
    SharedList list(files);
    OrderedOutput output(err, static_cast<int>(files.size()),
                         interactive && verbosity != Verbosity::Quiet);
    // One run per file at most and always at least one: jobs 8 with 3 files gives 3 runs, and jobs
    // 0 gives 1.
    const int runs = std::max(1, std::min(jobs, static_cast<int>(files.size())));
    std::vector<std::unique_ptr<WorkerHost>> hosts;
    std::vector<ConversionSummary> summaries(static_cast<size_t>(runs));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i)
        hosts.push_back(
            std::make_unique<WorkerHost>(list, options, output, verbosity, report, passwords,
                                         stop));

    std::vector<std::thread> threads;
    for (int i = 0; i < runs; ++i) {
        // Each thread writes only its own slot of summaries and failures, so those slots need no
        // lock. Both vectors are sized before any thread starts, so no slot moves.
        threads.emplace_back([&, i] {
            WorkerHost& host = *hosts[static_cast<size_t>(i)];
            ConversionDriver driver(engine);
            try {
                driver.run(host);
            } catch (...) {
                failures[static_cast<size_t>(i)] = std::current_exception();
            }
            summaries[static_cast<size_t>(i)] = driver.lastSummary();
        });
    }
    for (auto& thread : threads)
        thread.join();

    // Reports outside any file, each once (every run meets a failing engine alike).
    std::vector<std::string> runText;
    for (const auto& host : hosts) {
        const std::string& text = host->runLevelText();
        // Texts are compared whole, so identical run-level messages from several runs are printed
        // once.
        if (!text.empty() && std::find(runText.begin(), runText.end(), text) == runText.end())
            runText.push_back(text);
    }
    output.finish(runText);

    // Output is finished before any exception is rethrown, so what the runs did is printed. When
    // one is rethrown, such as Cancelled, the merged summary is never built and the caller sees
    // only the exception.
    for (const auto& failure : failures)
        if (failure) std::rethrow_exception(failure);
    ConversionSummary total;
    for (const auto& summary : summaries)
        add(total, summary);
    // The runs' lists of tables and notes, file by file in the order of the files.
    std::vector<std::pair<int, Note>> readOnly, notCarried;
    for (const auto& host : hosts) {
        readOnly.insert(readOnly.end(), host->readOnly().begin(), host->readOnly().end());
        notCarried.insert(notCarried.end(), host->notCarried().begin(), host->notCarried().end());
    }
    // Each host's entries follow its own files, but the runs' files interleave, so the joined
    // lists are sorted by file index. stable_sort keeps one file's entries in the order they were
    // noted.
    for (auto* list : {&readOnly, &notCarried})
        std::stable_sort(list->begin(), list->end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [index, entry] : readOnly)
        total.readOnlyTables.push_back(std::move(entry));
    for (auto& [index, entry] : notCarried)
        total.notCarried.push_back(std::move(entry));
    return total;
}

} // namespace varrowmere::cli
