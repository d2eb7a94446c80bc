#pragma once
// The conversion driver's host on a terminal: the file list from the command line, progress on
// standard error (a bar on a terminal, plain lines otherwise), error reports on standard error.

#include "convert/ConversionHost.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace varrowmere::cli {

// The one line a fault is reported as: "varrowmere-convert: FILE: table T: row N: cause", with
// the parts that do not apply left out.
std::string faultLine(const Fault& fault);

class TerminalHost : public ConversionHost {
  public:
    TerminalHost(std::vector<std::string> files, ConversionOptions options, std::FILE* err,
                 bool interactive);

    int fileCount() override { return static_cast<int>(files_.size()); }
    std::string fileAt(int index) override;
    ConversionOptions options() override { return options_; }

    void setProgressValue(int percent) override;
    void setProgressText(const std::string& text) override;
    void setBusy(bool) override {}
    void processEvents() override {}
    void showMessage(const std::string& text) override;
    void reportError(const Fault& fault) override;
    // The batch converter never previews: statements run as they are made.
    PreviewDecision showPreview(StatementRunner&) override { return PreviewDecision::RunAll; }

  private:
    void drawBar(bool force);
    void clearBar();

    std::vector<std::string> files_;
    ConversionOptions options_;
    std::FILE* err_;
    bool interactive_;
    int percent_ = 0;
    std::string text_;
    std::string lastLine_;
    bool barShown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace varrowmere::cli
