#pragma once
// The uniform "Application Error" box of every trapped handler.

#include "convert/ErrorTrap.h"
#include "platform/qt/Dialogs.h"

#include <string>

class QWidget;

namespace varrowmere {

inline constexpr const char* ApplicationErrorTitle = "Application Error";

// Shows composeErrorReport's text in a warning box titled "Application Error".
void reportApplicationError(Dialogs& dialogs, QWidget* owner, const std::string& description,
                            const std::string& location, int line);

// A reporter for ErrorTrap that shows the box above, owned by `owner`.
ErrorReporter applicationErrorReporter(Dialogs& dialogs, QWidget* owner);

} // namespace varrowmere
