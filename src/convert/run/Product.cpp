/*
 * Cuts a title at its last blank, at least once and then until it fits in 40 characters, for
 * message-box captions.
 */
#include "convert/run/Product.h"

namespace varrowmere {

std::string shortenedTitle(std::string_view title) {
    std::string text(title);
    do {
        const auto blank = text.rfind(' ');
        if (blank == std::string::npos) break;
        text.erase(blank);
    } while (text.size() > 40);
    return text;
}

} // namespace varrowmere
