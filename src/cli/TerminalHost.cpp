#include "TerminalHost.h"

#include "convert/ErrorTrap.h"
#include "convert/StopRequest.h"
#include "platform/process/Leftovers.h"

#include <csignal>
#include <stdexcept>

namespace varrowmere::cli {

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
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 24;
constexpr size_t TextWidth = 70;

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

extern "C" void onStopSignal(int signal) {
    StopRequest::raise(signal);
}

// How long a stopped run may take to end by itself before the process ends it.
constexpr auto StopGrace = std::chrono::milliseconds(500);
} // namespace

int stopSignal() {
    return StopRequest::reason();
}

void installStopSignals() {
    // An engine still writing into a pipe whose reader has stopped gets an error, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    StopRequest::watch(StopGrace, [](int signal) { endStopped(signal); });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void endStopped(int signal) {
    Leftovers::removeOwn();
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
                           std::FILE* err, bool interactive)
    : files_(std::move(files)), options_(std::move(options)), err_(err), interactive_(interactive) {
}

std::string TerminalHost::fileAt(int index) {
    if (index < 1 || index > fileCount())
        throw std::out_of_range("There is no file number " + std::to_string(index));
    return files_[static_cast<size_t>(index - 1)];
}

void TerminalHost::setProgressValue(int percent) {
    percent_ = percent;
    if (interactive_) drawBar(true);
}

void TerminalHost::setProgressText(const std::string& text) {
    text_ = text;
    if (interactive_) {
        drawBar(false);
        return;
    }
    // Plain lines name each file and table; the text of every row would flood a log.
    if (text.empty() || startsWith(text, "Please wait.. Processing row: ") || text == lastLine_)
        return;
    lastLine_ = text;
    std::fprintf(err_, "%s\n", printable(text).c_str());
}

void TerminalHost::drawBar(bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastDraw_ < RedrawInterval) return;
    lastDraw_ = now;
    const int filled = percent_ * BarWidth / 100;
    std::string line = "\r[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(BarWidth - filled), ' ') + "] " +
                       std::to_string(percent_) + "% ";
    std::string text = printable(text_);
    if (text.size() > TextWidth) text = "..." + text.substr(text.size() - (TextWidth - 3));
    line += text;
    std::fprintf(err_, "%s\x1b[K", line.c_str());
    std::fflush(err_);
    barShown_ = true;
}

void TerminalHost::clearBar() {
    if (!barShown_) return;
    std::fprintf(err_, "\r\x1b[K");
    barShown_ = false;
}

void TerminalHost::showMessage(const std::string& text) {
    clearBar();
    // Line breaks of the message stay; any other control character is shown escaped.
    std::string shown;
    for (const char c : withLineBreaks(text))
        shown += c == '\n' ? std::string("\n") : printable(std::string(1, c));
    std::fprintf(err_, "%s\n", shown.c_str());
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

void TerminalHost::reportNote(const std::string& text) {
    clearBar();
    std::fprintf(err_, "varrowmere-convert: note: %s\n", printable(text).c_str());
    std::fflush(err_);
}

void TerminalHost::reportError(const Fault& fault) {
    clearBar();
    std::fprintf(err_, "%s\n", faultLine(fault).c_str());
    std::fflush(err_);
}

void TerminalHost::reportFieldNotCarried(const std::string& text) {
    clearBar();
    std::fprintf(err_, "Field not carried: %s\n", printable(text).c_str());
    std::fflush(err_);
}

} // namespace varrowmere::cli
