/*
 * Builds the location and report texts that an ErrorTrap's reporter shows, and turns the exception
 * being handled into the description that ErrorTrap::reportCurrent passes on with the trap's
 * location and current step number.
 */
#include "ErrorTrap.h"

#include <exception>

namespace varrowmere {

std::string locationText(std::string_view projectWord, std::string_view object,
                         std::string_view procedure) {
    std::string text = "in ";
    text.append(projectWord).append("2021/08/31.").append(object).append(".");
    text.append(procedure).append(" ");
    return text;
}

std::string composeErrorReport(std::string_view description, std::string_view location, int line) {
    std::string text(description);
    text.append("\r\n").append(location).append("at line ").append(std::to_string(line));
    text.append("\r\rPlease email screenshot of this message to ").append(SupportAddress);
    return text;
}

std::string currentExceptionText() {
    try {
        // Rethrows the exception in flight so it can be sorted by type; called with no exception
        // being handled, this ends the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

void ErrorTrap::reportCurrent() {
    const std::string description = currentExceptionText();
    // With no reporter set the failure goes unshown, yet step still returns false and test still
    // returns true.
    if (report_) report_(description, location_, line_);
}

} // namespace varrowmere
