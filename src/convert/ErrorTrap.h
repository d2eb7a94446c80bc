#pragma once
// The error trap of every procedure that serves a user request: the procedure runs as numbered
// steps; a step that throws is reported once, with the procedure's location text and the step's
// number, and the procedure goes on with the next step.

#include "Product.h"
#include "StopRequest.h"

#include <functional>
#include <string>
#include <string_view>

namespace varrowmere {

// Shows the uniform "Application Error" report and returns when it has been dismissed.
using ErrorReporter =
    std::function<void(const std::string& description, const std::string& location, int line)>;

// "in Tovelkin2021/08/31.MainWindow.onStart " for ("Tovelkin", "MainWindow", "onStart").
std::string locationText(std::string_view projectWord, std::string_view object,
                         std::string_view procedure);
// Location of a window's procedure ("Tovelkin" project word).
inline std::string windowLocation(std::string_view form, std::string_view procedure) {
    return locationText("Tovelkin", form, procedure);
}

// D CR LF L "at line " N CR CR "Please email screenshot of this message to " address.
std::string composeErrorReport(std::string_view description, std::string_view location, int line);

class ErrorTrap {
  public:
    ErrorTrap(ErrorReporter report, std::string location)
        : report_(std::move(report)), location_(std::move(location)) {}

    int line() const { return line_; }
    const std::string& location() const { return location_; }

    // Runs one numbered step. Returns false when it failed (the failure has been reported).
    template <class F> bool step(int line, F&& body) {
        line_ = line;
        try {
            body();
            return true;
        } catch (const Cancelled&) {
            throw;
        } catch (...) {
            reportCurrent();
            return false;
        }
    }

    // A numbered test guarding later steps. A test that fails counts as passed.
    template <class F> bool test(int line, F&& condition) {
        line_ = line;
        try {
            return static_cast<bool>(condition());
        } catch (const Cancelled&) {
            throw;
        } catch (...) {
            reportCurrent();
            return true;
        }
    }

    // Reports the exception being handled with the current line number.
    void reportCurrent();

  private:
    ErrorReporter report_;
    std::string location_;
    int line_ = 0;
};

// The description of the exception being handled (what() for std::exception, a fixed text
// otherwise).
std::string currentExceptionText();

} // namespace varrowmere
