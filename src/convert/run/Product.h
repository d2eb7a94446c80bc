#pragma once
// The product's own names and addresses, shown in captions, reports, Help and mail links.

#include <string>
#include <string_view>

namespace varrowmere {

inline constexpr std::string_view ProductTitle = "Varrowmere";
// The maker's support address that ends every error report and receives mailed errors.
inline constexpr std::string_view SupportAddress = "support@varrowmere.example.org";
// The maker's contact page named at the end of the Help text.
inline constexpr std::string_view ContactPage = "https://varrowmere.example.org/contact";

// The shortened title used as the caption of message boxes that name none: the text before
// its last blank, cut again until it is at most 40 characters long. A title without a blank
// cannot be cut and stays whole.
std::string shortenedTitle(std::string_view title);

} // namespace varrowmere
