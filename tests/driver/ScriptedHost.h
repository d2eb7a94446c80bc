#pragma once
// A conversion host for tests: a file list and options set by the test, and a record of
// everything the driver shows. The preview window is a callback the test supplies.

#include "convert/ConversionHost.h"
#include "convert/ErrorTrap.h"

#include <functional>
#include <string>
#include <vector>

namespace varrowmere::test {

struct Report {
    std::string description;
    std::string location;
    int line;
};

class ScriptedHost : public ConversionHost {
  public:
    std::vector<std::string> files;
    // Numbers and dates as text, as earlier versions wrote them: what most driver tests were
    // written for. Tests of the typed columns (the program's default) switch it off.
    ConversionOptions opts{.textMapping = true};
    std::function<void()> onProcessEvents;
    // Acts the preview out; without it the preview is left with "< Back".
    std::function<PreviewDecision(StatementRunner&)> onShowPreview;
    std::function<bool()> onStopRequested;

    std::vector<int> progressValues;
    std::vector<std::string> progressTexts;
    std::vector<std::string> messages;
    std::vector<std::string> notes;
    std::vector<Report> reports;
    std::vector<Fault> faults;
    std::vector<bool> busyChanges;
    std::vector<std::string> fieldsNotCarried;

    int fileCount() override { return static_cast<int>(files.size()); }
    std::string fileAt(int index) override { return files.at(static_cast<size_t>(index - 1)); }
    ConversionOptions options() override { return opts; }
    void setProgressValue(int percent) override { progressValues.push_back(percent); }
    void setProgressText(const std::string& text) override { progressTexts.push_back(text); }
    void setBusy(bool busy) override { busyChanges.push_back(busy); }
    void processEvents() override {
        if (onProcessEvents) onProcessEvents();
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void reportError(const Fault& fault) override {
        reports.push_back({fault.cause, fault.location, fault.line});
        faults.push_back(fault);
    }
    void reportNote(const std::string& text) override { notes.push_back(text); }
    bool stopRequested() override { return onStopRequested && onStopRequested(); }
    PreviewDecision showPreview(StatementRunner& runner) override {
        return onShowPreview ? onShowPreview(runner) : PreviewDecision::Stop;
    }
    void reportFieldNotCarried(const std::string& text) override {
        fieldsNotCarried.push_back(text);
    }
};

} // namespace varrowmere::test
