/*
 * Implements the conversion driver's terminal host together with the text helpers it prints with
 * and the signal handling that stops a run. The driver's callbacks update the current file, table
 * and row counts and pass each event to the RunReport when one is set. Printed lines, notes and
 * faults first clear the progress bar from err_, and printLine redraws it while a file is in
 * progress. SIGINT, SIGTERM and SIGHUP raise the stop token; a detached watcher thread woken
 * through a pipe then runs the cancellations and, StopGrace later, ends the process.
 */
#include "TerminalHost.h"

#include "PasswordSource.h"
#include "convert/run/Paths.h"
#include "convert/run/RunReport.h"
#include "platform/process/Leftovers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <utility>

namespace varrowmere::cli {

// A CR LF pair and a lone CR each become one LF, so "a\r\nb\rc" becomes "a\nb\nc".
std::string withLineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {
// Unforced redraws of the bar happen at most once per this interval. TextWidth caps the text that
// follows the bar's cells.
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 24;
constexpr size_t TextWidth = 70;

// The token the signals raise.
std::atomic<StopToken*> signalledStop{nullptr};
// The signal handler only loads this pointer, so the load must not take a lock.
static_assert(std::atomic<StopToken*>::is_always_lock_free, "read in a signal handler");

extern "C" void onStopSignal(int signal) {
    if (StopToken* stop = signalledStop.load()) stop->raise(signal);
}

// How long a stopped run may take to end by itself before the process ends it.
constexpr auto StopGrace = std::chrono::milliseconds(500);

// Woken through `readFd` when a signal raised the stop: runs its cancellations, and when the
// process is still running StopGrace later, ends it (the exit gate held, so that no document
// is half moved into place).
void watchForStop(StopToken& stop, int readFd) {
    char byte = 0;
    // The handlers are installed without SA_RESTART, so a signal landing on this thread makes read
    // fail with EINTR. The loop retries until a byte arrives or the read ends some other way.
    while (::read(readFd, &byte, 1) < 0 && errno == EINTR) {
    }
    stop.runCancellations();
    std::this_thread::sleep_for(StopGrace);
    std::lock_guard gate(stop.exitGate());
    const int signal = stop.reason();
    // _exit then ends the process with 128 plus the signal, for example 130 for SIGINT, and runs
    // no static destructors or atexit handlers.
    endStopped(signal);
    ::_exit(128 + signal);
}
} // namespace

void installStopSignals(StopToken& stop) {
    // An engine still writing into a pipe whose reader has stopped gets an error, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) { // else stops are only checked, never forced
        std::thread(watchForStop, std::ref(stop), fds[0]).detach();
        stop.wakeOnRaise(fds[1]);
    }
    // The token is stored before the handlers are installed, so the first signal already finds it.
    signalledStop.store(&stop);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

namespace {
// A function-local static, built on first use, so onStop and endStopped reach the same action
// without depending on static initialization order.
std::function<void(int)>& stopAction() {
    static std::function<void(int)> action;
    return action;
}
} // namespace

void onStop(std::function<void(int signal)> action) {
    stopAction() = std::move(action);
}

void endStopped(int signal) {
    Leftovers::removeOwn();
    if (stopAction()) stopAction()(signal);
    std::fflush(stdout);
    std::fprintf(stderr, "varrowmere-convert: stopped by signal %d\n", signal);
    std::fflush(stderr);
}

std::string printable(const std::string& text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080..U+009F: control characters too (U+009B starts a terminal sequence).
            out += "\\u00";
            out.push_back(Hex[next >> 4]);
            out.push_back(Hex[next & 0xf]);
            ++i;
        } else if (byte >= 0x20 && byte != 0x7f) {
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out.push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 0xf]);
        }
    }
    return out;
}

TerminalHost::TerminalHost(std::vector<std::string> files, ConversionOptions options,
                           std::FILE* err, bool interactive, Verbosity verbosity,
                           RunReport* report)
    : files_(std::move(files)), options_(std::move(options)), err_(err), interactive_(interactive),
      verbosity_(verbosity), report_(report) {}

std::string TerminalHost::fileAt(int index) {
    // The message counts from one: index 4 of four files reports file number 5.
    if (index < 0 || index >= fileCount())
        throw std::out_of_range("There is no file number " + std::to_string(index + 1));
    return files_[static_cast<size_t>(index)];
}

std::string fileStartedLine(const std::string& sourcePath) {
    return printable(sourcePath) + ": converting";
}

std::string tableStartedLine(const std::string& sourcePath, const std::string& table,
                             long long recordCount) {
    return printable(sourcePath) + ": table " + printable(table) + " (" +
           std::to_string(recordCount) + (recordCount == 1 ? " row)" : " rows)");
}

std::string fileEndedLine(const std::string& sourcePath, FileOutcome outcome,
                          const std::string& document) {
    std::string line = printable(sourcePath) + ": " + fileOutcomeName(outcome);
    if (!document.empty()) line += ", document " + printable(document);
    return line;
}

std::string progressText(const std::string& sourcePath, const std::string& table,
                         long long done, long long total, double rowsPerSecond) {
    std::string text = fileNameOf(sourcePath);
    if (!table.empty()) text += ": " + table;
    // The counts appear once either is non-zero, and the rate and time left appear once the rate
    // reaches one row per second. For example, done 500, total 2000 and rate 100 give " 500/2000
    // rows, 100 rows/s, 0:15 left", since ceil(1500 / 100) is 15 seconds.
    if (total > 0 || done > 0) text += " " + std::to_string(done) + "/" + std::to_string(total);
    if (rowsPerSecond >= 1) {
        text += " rows, " + std::to_string(static_cast<long long>(rowsPerSecond)) + " rows/s";
        if (total > done) {
            const auto left = static_cast<long long>(std::ceil((total - done) / rowsPerSecond));
            char clock[32];
            std::snprintf(clock, sizeof clock, ", %lld:%02lld left", left / 60, left % 60);
            text += clock;
        }
    }
    return text;
}

std::vector<std::string> TerminalHost::passwordsFor(const std::string& path, bool wrong) {
    if (!passwords_) return {};
    clearBar(); // a prompt takes the bar's line
    return passwords_->passwordsFor(path, wrong);
}

void TerminalHost::runRefused(RunRefusal why) {
    printLine(why == RunRefusal::NoFiles ? "No files added."
                                         : "Folder does not exist. Please select another folder.");
}

void TerminalHost::fileStarted(int index, const std::string& path) {
    // Resetting the counts keeps the bar from showing the previous file's table until tableStarted
    // arrives.
    index_ = index;
    file_ = path;
    table_.clear();
    done_ = total_ = 0;
    if (report_) report_->fileStarted(index);
    if (verbosity_ == Verbosity::Verbose) printLine(fileStartedLine(path));
    if (showsBar()) drawBar(true);
}

void TerminalHost::tableStarted(const std::string& table, long long rows) {
    table_ = table;
    done_ = 0;
    total_ = rows;
    // The rate in drawBar is measured from this moment, so it starts over with each table.
    tableStart_ = std::chrono::steady_clock::now();
    if (report_) report_->tableStarted(index_, table, rows);
    if (verbosity_ == Verbosity::Verbose) printLine(tableStartedLine(file_, table, rows));
    if (showsBar()) drawBar(true);
}

void TerminalHost::rowsDone(long long done, long long total, size_t) {
    done_ = done;
    // total_ never falls below done_, so the percentage stays at most 100 and BarWidth - filled
    // never goes negative.
    total_ = std::max(total, done);
    if (report_) report_->rowsDone(index_, done);
    if (showsBar()) drawBar(false);
}

void TerminalHost::fileEnded(int index, FileOutcome outcome, const std::string& document) {
    if (report_) report_->fileEnded(index, outcome, document);
    // file_ is emptied before printLine runs, so printLine does not redraw the bar for a file that
    // has ended.
    const std::string file = std::exchange(file_, {});
    clearBar();
    if (verbosity_ == Verbosity::Verbose) printLine(fileEndedLine(file, outcome, document));
    index_ = -1;
    table_.clear();
}

void TerminalHost::runEnded(const ConversionSummary&) {
    clearBar();
}

void TerminalHost::drawBar(bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastDraw_ < RedrawInterval) return;
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - tableStart_).count();
    // The rate stays 0 during the first half second and while no row is done, which keeps
    // progressText from showing a rate or time left.
    const double rate = seconds >= 0.5 && done_ > 0 ? done_ / seconds : 0;
    const int percent = total_ > 0 ? static_cast<int>(done_ * 100 / total_) : 0;
    // For example, 300 of 1200 rows is 25%, which fills 25 * 24 / 100 = 6 cells with # and leaves
    // 18 blank.
    const int filled = percent * BarWidth / 100;
    std::string line = "\r[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(BarWidth - filled), ' ') + "] " +
                       std::to_string(percent) + "% ";
    if (fileCount() > 1)
        line += std::to_string(index_ + 1) + "/" + std::to_string(fileCount()) + " ";
    std::string text = printable(progressText(file_, table_, done_, total_, rate));
    // Longer text keeps its last 67 characters behind "...", so the table and counts at its end
    // stay in view.
    if (text.size() > TextWidth) text = "..." + text.substr(text.size() - (TextWidth - 3));
    line += text;
    std::fprintf(err_, "%s\x1b[K", line.c_str());
    std::fflush(err_);
    barShown_ = true;
}

void TerminalHost::clearBar() {
    if (!barShown_) return;
    std::fprintf(err_, "\r\x1b[K");
    std::fflush(err_);
    barShown_ = false;
}

void TerminalHost::printLine(const std::string& line) {
    clearBar();
    std::fprintf(err_, "%s\n", printable(line).c_str());
    std::fflush(err_);
    if (showsBar() && !file_.empty()) drawBar(true);
}

std::string faultLine(const Fault& fault) {
    std::string line;
    if (!fault.file.empty()) line += fault.file + ": ";
    if (!fault.table.empty()) line += "table " + fault.table + ": ";
    if (fault.row > 0) line += "row " + std::to_string(fault.row) + ": ";
    line = printable(line);
    // The engine's own text may run over lines; a report is one line. The file's name in it
    // is shown escaped as it is at the start of the line.
    const std::string& cause = fault.cause;
    constexpr auto none = std::string::npos;
    for (size_t from = 0;;) {
        // Each occurrence of the file's name in the cause is escaped as a whole instead of having
        // its CR and LF turned into spaces. A name holding a line break therefore reads the same
        // here as in the prefix.
        const size_t at = fault.file.empty() ? none : cause.find(fault.file, from);
        std::string text = cause.substr(from, at == none ? none : at - from);
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        line += printable(text);
        if (at == none) break;
        line += printable(fault.file);
        from = at + fault.file.size();
    }
    return "varrowmere-convert: " + line;
}

std::string noteLine(const Note& note) {
    const std::string text = note.file.empty() ? note.detail : note.file + ": " + note.detail;
    switch (note.kind) {
    case NoteKind::ReadOnlyTable:
    case NoteKind::DesignNotCarried:
        return {}; // listed in the summary
    case NoteKind::FieldNotCarried:
        return "Field not carried: " + printable(text);
    default:
        return "varrowmere-convert: note: " + printable(text);
    }
}

void TerminalHost::note(const Note& note) {
    if (report_) report_->note(index_, note);
    const std::string line = noteLine(note);
    // The report hears of every note, including those only the summary lists and those that -q
    // hides.
    if (line.empty() || verbosity_ == Verbosity::Quiet) return;
    clearBar();
    std::fprintf(err_, "%s\n", line.c_str());
    std::fflush(err_);
}

void TerminalHost::fault(const Fault& fault) {
    // Faults are printed at every verbosity, -q included.
    if (report_) report_->fault(index_, fault);
    clearBar();
    std::fprintf(err_, "%s\n", faultLine(fault).c_str());
    std::fflush(err_);
}

} // namespace varrowmere::cli
