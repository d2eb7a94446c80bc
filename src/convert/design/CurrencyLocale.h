#pragma once
// The currency of the user's locale (LC_MONETARY), as Access's named Currency format shows
// values in the currency of the regional settings. A LibreOffice document cannot hold "the
// currency of whoever opens it": an empty currency symbol opens as the locale's legacy currency
// (DM in de_DE), so the symbol of the locale the conversion runs in is written.

#include <string>

namespace varrowmere {

struct CurrencyLocale {
    std::string symbol;   // "€", "$"; empty: LibreOffice picks the opening locale's own
    std::string language; // "de"; empty when the locale names none
    std::string country;  // "DE"
    bool symbolFirst = true;   // "$1.00" rather than "1.00 $"
    bool spaced = false;       // a space between the symbol and the number
    int decimals = 2;          // the currency's decimal places

    // The locale named as setlocale names them ("de_DE.UTF-8", "C"); the empty locale when
    // the name is unknown to the system.
    static CurrencyLocale named(const std::string& localeName);
    // The locale of this process's environment (LC_ALL, LC_MONETARY, LANG), read once.
    static const CurrencyLocale& user();
};

} // namespace varrowmere
