// The share of a corpus's saved select, union and crosstab queries that the documents store
// and run, per engine: every Access file of the folders given is converted (into a scratch
// folder, removed afterwards), and each query the run notes as not carried counts against the
// queries the file holds. Prints per engine: queries found, stored and run, the share, the
// queries that fail in Access itself, and the reasons of the others (the first words of each).
// Usage: query_share_bench [--notes] FOLDER... (Access files are read where they are, never
// copied); --notes prints every note of a query not carried.

#include "convert/run/ConversionDriver.h"
#include "convert/jetsql/SavedQuery.h"
#include "convert/design/SourceDatabase.h"
#include "platform/engine/EngineFactory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace varrowmere;
namespace fs = std::filesystem;

namespace {

class CountingHost : public ConversionHost {
  public:
    CountingHost(std::string file, ConversionOptions options)
        : file_(std::move(file)), options_(std::move(options)) {}
    int fileCount() override { return 1; }
    std::string fileAt(int index) override {
        if (index != 0) throw std::out_of_range("one file");
        return file_;
    }
    ConversionOptions options() override { return options_; }
    StopToken& stopToken() override { return stop_; }
    PreviewResult showPreview(PreviewRun& run) override {
        return run.result(PreviewDecision::Stop);
    }
    void note(const Note& note) override {
        if (note.kind == NoteKind::QueryNotCarried || note.kind == NoteKind::QueryBrokenInAccess)
            notes.push_back(note);
    }
    void fileEnded(int, FileOutcome outcome, const std::string&) override {
        written = outcome != FileOutcome::Failed;
    }
    std::vector<Note> notes;
    bool written = false;

  private:
    std::string file_;
    ConversionOptions options_;
    StopToken stop_;
};

bool countsAsRead(QueryKind kind) {
    return kind == QueryKind::Select || kind == QueryKind::Union || kind == QueryKind::Crosstab;
}

struct Tally {
    int found = 0, failed = 0, broken = 0, filesFailed = 0;
    double seconds = 0;
    std::map<std::string, int> reasons;
};

// The reason of a note, cut to its first words ("the database refuses it: Column not found").
std::string reasonOf(const std::string& text) {
    const size_t start = text.find("not carried: ");
    if (start == std::string::npos) return "other";
    std::string reason = text.substr(start + 13);
    reason = reason.substr(0, reason.find("; its Jet SQL"));
    if (reason.size() > 160) reason = reason.substr(0, 160);
    return reason;
}

} // namespace

int main(int argc, char** argv) {
    const bool printNotes = argc > 1 && std::string(argv[1]) == "--notes";
    const int first = printNotes ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "Usage: %s [--notes] FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> files;
    for (int i = first; i < argc; ++i)
        for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".mdb" || ext == ".accdb" || ext == ".MDB" || ext == ".ACCDB")
                files.push_back(entry.path().string());
        }
    std::sort(files.begin(), files.end());
    const ConversionEngine engine = makeConversionEngine();
    const fs::path scratch =
        fs::temp_directory_path() / ("query_share_bench." + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::map<std::string, Tally> tallies;
    for (const std::string& file : files) {
        // What the file holds, read once.
        int found = 0;
        try {
            auto source = engine.openSources()->open(file);
            for (const SavedQuery& q : source->savedQueries())
                if (countsAsRead(q.kind) && q.name.rfind("~sq_", 0) != 0) ++found;
        } catch (const std::exception&) {
            continue; // a file no reader opens holds no queries to count
        }
        if (found == 0) continue;
        for (const auto& [name, kind] : {std::pair{"HSQLDB", DocumentEngine::Hsqldb},
                                         std::pair{"Firebird", DocumentEngine::Firebird}}) {
            Tally& tally = tallies[name];
            ConversionOptions options;
            options.outputFolder = scratch.string();
            options.engine = kind;
            CountingHost host(file, options);
            ConversionDriver driver(engine);
            const auto start = std::chrono::steady_clock::now();
            driver.run(host);
            tally.seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            tally.found += found;
            if (!host.written) {
                tally.failed += found;
                ++tally.filesFailed;
            }
            for (const Note& n : host.notes) {
                const bool read = n.detail.find("(SELECT)") != std::string::npos ||
                                  n.detail.find("(UNION)") != std::string::npos ||
                                  n.detail.find("(CROSS_TAB)") != std::string::npos;
                if (!read || !host.written) continue;
                ++tally.failed;
                if (printNotes)
                    std::printf("%s %s: %s\n", name, fs::path(file).filename().c_str(),
                                n.detail.c_str());
                if (n.kind == NoteKind::QueryBrokenInAccess)
                    ++tally.broken;
                else
                    ++tally.reasons[reasonOf(n.detail)];
            }
            for (const auto& entry : fs::directory_iterator(scratch))
                fs::remove_all(entry.path());
        }
    }
    fs::remove_all(scratch);
    for (const auto& [name, t] : tallies) {
        const int run = t.found - t.failed;
        std::printf("%-8s %d queries found, %d stored and run (%.1f %%), %d fail in Access "
                    "itself, %d in files not converted; %.1f s\n",
                    name.c_str(), t.found, run, t.found ? 100.0 * run / t.found : 0.0, t.broken,
                    t.filesFailed, t.seconds);
        for (const auto& [reason, count] : t.reasons)
            std::printf("    %3d  %s\n", count, reason.c_str());
    }
}
