#include "TerminalHost.h"

#include "convert/ErrorTrap.h"

#include <stdexcept>

namespace varrowmere::cli {

namespace {
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 24;
constexpr size_t TextWidth = 70;

// CR LF and lone CR of the report become line breaks on a terminal.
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

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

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
    std::fprintf(err_, "%s\n", text.c_str());
}

void TerminalHost::drawBar(bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastDraw_ < RedrawInterval) return;
    lastDraw_ = now;
    const int filled = percent_ * BarWidth / 100;
    std::string line = "\r[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(BarWidth - filled), ' ') + "] " +
                       std::to_string(percent_) + "% ";
    std::string text = text_;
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
    std::fprintf(err_, "%s\n", withLineBreaks(text).c_str());
}

std::string faultLine(const Fault& fault) {
    std::string line = "varrowmere-convert: ";
    if (!fault.file.empty()) line += fault.file + ": ";
    if (!fault.table.empty()) line += "table " + fault.table + ": ";
    if (fault.row > 0) line += "row " + std::to_string(fault.row) + ": ";
    line += fault.cause;
    // One line, whatever the cause holds.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

void TerminalHost::reportError(const Fault& fault) {
    clearBar();
    std::fprintf(err_, "%s\n", faultLine(fault).c_str());
    std::fflush(err_);
}

} // namespace varrowmere::cli
