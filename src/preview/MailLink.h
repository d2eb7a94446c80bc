#pragma once
// The mailto link that hands a rejected statement's error text to the user's mail program.

#include <QString>

namespace varrowmere {

// "mailto:" support address "?subject=" product title "&body=" "Here is the error message
// that I get: " LF error text, with the subject and the body percent-encoded (every byte of
// their UTF-8 form but letters, digits, "-", ".", "_" and "~"); every line break of the body
// (CR LF, CR or LF) travels as CR LF, as a mail body needs.
QString errorMailLink(const QString& errorText);

} // namespace varrowmere
