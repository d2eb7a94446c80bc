#pragma once
// The mailto link that hands a rejected statement's error text to the user's mail program.

#include <QString>

namespace varrowmere {

// Percent-encodes a header value of a mailto link: every byte of the UTF-8 form except the
// unreserved characters (letters, digits, "-", ".", "_", "~"). Line breaks (CR LF, CR or LF)
// become "%0D%0A" when `lineBreaksAsCrLf` is set, as a mail body needs.
QString percentEncodeMailValue(const QString& value, bool lineBreaksAsCrLf = false);

// "mailto:" support address "?subject=" product title "&body=" "Here is the error message
// that I get: " LF error text, with the subject and the body percent-encoded.
QString errorMailLink(const QString& errorText);

} // namespace varrowmere
