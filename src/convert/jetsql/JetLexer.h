#pragma once
// Splits Jet expression text into tokens: numbers, "text" and 'text' literals, #date# literals,
// names (bare or [bracketed]) and operators.

#include <string>
#include <vector>

namespace varrowmere {

struct JetToken {
    enum class Kind : uint8_t { Number, Text, Date, Word, Bracketed, Symbol, End };
    Kind kind = Kind::End;
    std::string text; // literals without their quotes; symbols as written
    size_t position = 0;

    // A bare word equal to `keyword`, letter case ignored.
    bool is(const char* keyword) const;
    bool isSymbol(const char* symbol) const { return kind == Kind::Symbol && text == symbol; }
};

// Throws JetSyntaxError for an unclosed literal or bracket.
std::vector<JetToken> jetTokens(const std::string& text);

} // namespace varrowmere
