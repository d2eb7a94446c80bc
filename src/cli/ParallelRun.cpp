#include "ParallelRun.h"

#include "TerminalHost.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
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

    void publish(int index, std::string text) {
        std::lock_guard lock(mutex_);
        waiting_[index] = std::move(text);
        ++done_;
        for (auto it = waiting_.find(next_); it != waiting_.end(); it = waiting_.find(next_)) {
            print(it->second);
            waiting_.erase(it);
            ++next_;
        }
        if (interactive_) drawBar();
    }

    // Prints what is left (files after one that no run took), then the run's own messages.
    void finish(const std::vector<std::string>& runText) {
        std::lock_guard lock(mutex_);
        for (auto& [index, text] : waiting_)
            print(text);
        waiting_.clear();
        for (const auto& text : runText)
            print(text);
        if (barShown_) std::fprintf(err_, "\r\x1b[K");
        barShown_ = false;
        std::fflush(err_);
    }

  private:
    void print(const std::string& text) {
        if (text.empty()) return;
        if (barShown_) std::fprintf(err_, "\r\x1b[K");
        barShown_ = false;
        std::fputs(text.c_str(), err_);
        std::fflush(err_);
    }

    void drawBar() {
        constexpr int width = 24;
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
    int next_ = 1;
    int done_ = 0;
    bool barShown_ = false;
};

// The files every run shares, each taken by one run only.
struct SharedList {
    explicit SharedList(const std::vector<std::string>& names)
        : files(names), taken(std::make_unique<std::atomic<bool>[]>(names.size())) {}
    const std::vector<std::string>& files;
    std::unique_ptr<std::atomic<bool>[]> taken;
};

// One run's host: the shared list, and what the run prints kept per file.
class WorkerHost : public ConversionHost {
  public:
    WorkerHost(SharedList& list, ConversionOptions options, OrderedOutput& output, bool interactive)
        : list_(list), options_(std::move(options)), output_(output), interactive_(interactive) {}

    int fileCount() override { return static_cast<int>(list_.files.size()); }
    std::string fileAt(int index) override {
        if (index < 1 || index > fileCount())
            throw std::out_of_range("There is no file number " + std::to_string(index));
        return list_.files[static_cast<size_t>(index - 1)];
    }
    ConversionOptions options() override { return options_; }

    bool claimFile(int index) override {
        endFile();
        if (index < 1 || index > fileCount() || list_.taken[index - 1].exchange(true)) return false;
        current_ = index;
        claimed_.push_back(index);
        return true;
    }

    void setProgressValue(int) override {}
    void setProgressText(const std::string& text) override {
        // As on a terminal without a bar: a line for each file and table, none for rows.
        if (interactive_ || text.empty() || text.rfind("Please wait.. Processing row: ", 0) == 0 ||
            text == lastLine_)
            return;
        lastLine_ = text;
        textFor().append(printable(text)).append("\n");
    }
    void setBusy(bool) override {}
    void processEvents() override {}
    void showMessage(const std::string& text) override {
        runText_.push_back(printable(withLineBreaks(text)) + "\n");
    }
    void reportNote(const std::string& text) override {
        textFor().append("varrowmere-convert: note: ").append(printable(text)).append("\n");
    }
    // A signal stops every run at whatever stage it is.
    bool stopRequested() override { return stopSignal() != 0; }
    void reportError(const Fault& fault) override {
        textFor().append(faultLine(fault)).append("\n");
    }
    void reportFieldNotCarried(const std::string& text) override {
        textFor().append("Field not carried: ").append(printable(text)).append("\n");
    }
    PreviewDecision showPreview(StatementRunner&) override { return PreviewDecision::RunAll; }

    // Hands the current file's text on; called when the run moves on or ends.
    void endFile() {
        if (current_ == 0) return;
        output_.publish(current_, std::move(buffer_));
        buffer_.clear();
        current_ = 0;
    }
    const std::vector<std::string>& runText() const { return runText_; }
    const std::string& runLevelText() const { return runLevel_; }
    // The files this run converted, in its order.
    const std::vector<int>& claimed() const { return claimed_; }

  private:
    std::string& textFor() { return current_ ? buffer_ : runLevel_; }

    SharedList& list_;
    ConversionOptions options_;
    OrderedOutput& output_;
    bool interactive_;
    int current_ = 0;
    std::vector<int> claimed_;
    std::string buffer_;
    std::string runLevel_; // reports outside any file
    std::string lastLine_;
    std::vector<std::string> runText_;
};

// A run's entries start with the name of their file ("name: ..."), grouped file by file in the
// order the run converted them: each entry gets the index of its file in the list.
void placeByFile(const std::vector<std::string>& entries, const std::vector<int>& claimed,
                 const std::vector<std::string>& files,
                 std::vector<std::pair<int, std::string>>& out) {
    size_t file = 0;
    for (const std::string& entry : entries) {
        auto belongs = [&](size_t k) {
            const std::string name =
                std::filesystem::path(files[static_cast<size_t>(claimed[k] - 1)]).filename();
            return entry.compare(0, name.size() + 2, name + ": ") == 0;
        };
        size_t k = file;
        while (k < claimed.size() && !belongs(k))
            ++k;
        if (k < claimed.size()) file = k;
        out.emplace_back(file < claimed.size() ? claimed[file] : 0, entry);
    }
}

void add(ConversionSummary& total, const ConversionSummary& part) {
    total.filesWritten += part.filesWritten;
    total.filesFailed += part.filesFailed;
    total.tables += part.tables;
    total.rowsWritten += part.rowsWritten;
    total.statementsRejected += part.statementsRejected;
    total.errorsReported += part.errorsReported;
    total.filesDamaged += part.filesDamaged;
    total.tablesDamaged += part.tablesDamaged;
    // Only counted in the summary; each was printed with its file.
    total.fieldsNotCarried.insert(total.fieldsNotCarried.end(), part.fieldsNotCarried.begin(),
                                  part.fieldsNotCarried.end());
}

} // namespace

ConversionSummary convertInParallel(const std::vector<std::string>& files,
                                    const ConversionOptions& options, int jobs,
                                    const ConversionEngine& engine, std::FILE* err,
                                    bool interactive) {
    SharedList list(files);
    OrderedOutput output(err, static_cast<int>(files.size()), interactive);
    const int runs = std::max(1, std::min(jobs, static_cast<int>(files.size())));
    std::vector<std::unique_ptr<WorkerHost>> hosts;
    std::vector<ConversionSummary> summaries(static_cast<size_t>(runs));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i)
        hosts.push_back(std::make_unique<WorkerHost>(list, options, output, interactive));

    std::vector<std::thread> threads;
    for (int i = 0; i < runs; ++i) {
        threads.emplace_back([&, i] {
            WorkerHost& host = *hosts[static_cast<size_t>(i)];
            PreviewSession state;
            ConversionDriver driver(state, engine);
            try {
                driver.run(host);
            } catch (...) {
                failures[static_cast<size_t>(i)] = std::current_exception();
            }
            host.endFile();
            summaries[static_cast<size_t>(i)] = driver.lastSummary();
        });
    }
    for (auto& thread : threads)
        thread.join();

    // The runs' own messages ("Done.") and reports outside any file, each once.
    std::vector<std::string> runText;
    auto once = [&runText](const std::string& text) {
        if (!text.empty() && std::find(runText.begin(), runText.end(), text) == runText.end())
            runText.push_back(text);
    };
    for (const auto& host : hosts)
        once(host->runLevelText());
    for (const auto& host : hosts)
        for (const auto& text : host->runText())
            once(text);
    output.finish(runText);

    for (const auto& failure : failures)
        if (failure) std::rethrow_exception(failure);
    ConversionSummary total;
    for (const auto& summary : summaries)
        add(total, summary);
    // The runs' lists of tables and notes, file by file in the order of the files.
    std::vector<std::pair<int, std::string>> readOnly, notCarried;
    for (size_t i = 0; i < hosts.size(); ++i) {
        placeByFile(summaries[i].readOnlyTables, hosts[i]->claimed(), files, readOnly);
        placeByFile(summaries[i].notCarried, hosts[i]->claimed(), files, notCarried);
    }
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
