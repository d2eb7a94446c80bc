/*
 * Reads a locale's monetary conventions through the standard library. named builds the locale,
 * takes its moneypunct facet, and copies the currency symbol. It then takes language and country
 * from the locale's name, and symbol position, spacing and decimals from the pattern for positive
 * values. user keeps the result for the environment's locale in a function-local static, so that
 * locale is read once.
 */
#include "convert/design/CurrencyLocale.h"

#include <algorithm>
#include <locale>
#include <stdexcept>

namespace varrowmere {

namespace {

// "de_DE.UTF-8@euro" -> de, DE. A combined name ("LC_CTYPE=...;LC_MONETARY=...;...") is read
// at its LC_MONETARY part.
void languageAndCountry(std::string name, CurrencyLocale& currency) {
    const std::string part = "LC_MONETARY=";
    // For "LC_CTYPE=C;LC_MONETARY=de_DE.UTF-8;LC_TIME=C" the text after LC_MONETARY= is cut at the
    // next ';', leaving de_DE.UTF-8.
    if (const size_t at = name.find(part); at != std::string::npos) {
        name = name.substr(at + part.size());
        name = name.substr(0, name.find(';'));
    }
    name = name.substr(0, name.find_first_of(".@"));
    const size_t underscore = name.find('_');
    const std::string language = name.substr(0, underscore);
    // The language must be two or three lowercase ASCII letters. Otherwise, as for "C" or "POSIX",
    // neither language nor country is set.
    if (language.size() < 2 || language.size() > 3) return;
    for (const char c : language)
        if (c < 'a' || c > 'z') return;
    currency.language = language;
    if (underscore != std::string::npos) currency.country = name.substr(underscore + 1);
}

} // namespace

CurrencyLocale CurrencyLocale::named(const std::string& localeName) {
    CurrencyLocale currency;
    std::locale locale;
    try {
        // A name the system does not know throws runtime_error, and the default CurrencyLocale
        // with its empty symbol is returned.
        locale = std::locale(localeName.c_str());
    } catch (const std::runtime_error&) {
        return currency;
    }
    const auto& punct = std::use_facet<std::moneypunct<char, false>>(locale);
    currency.symbol = punct.curr_symbol();
    if (currency.symbol.empty()) return CurrencyLocale{}; // "C": no currency of its own
    languageAndCountry(locale.name(), currency);
    const std::money_base::pattern format = punct.pos_format();
    int symbolAt = -1, valueAt = -1, spaceAt = -1;
    for (int i = 0; i < 4; ++i) {
        if (format.field[i] == std::money_base::symbol) symbolAt = i;
        if (format.field[i] == std::money_base::value) valueAt = i;
        if (format.field[i] == std::money_base::space) spaceAt = i;
    }
    // With the field order {sign, value, space, symbol}, valueAt is 1 and symbolAt is 3, so
    // symbolFirst is false. The space at 2 lies between them, so spaced is true.
    currency.symbolFirst = symbolAt < valueAt;
    currency.spaced = spaceAt > std::min(symbolAt, valueAt) && spaceAt < std::max(symbolAt, valueAt);
    // A frac_digits outside 0..4 falls back to 2.
    currency.decimals = punct.frac_digits() >= 0 && punct.frac_digits() <= 4 ? punct.frac_digits() : 2;
    return currency;
}

const CurrencyLocale& CurrencyLocale::user() {
    // An empty name builds the locale from the environment; initialising the static happens once,
    // even with several threads.
    static const CurrencyLocale currency = named("");
    return currency;
}

} // namespace varrowmere
