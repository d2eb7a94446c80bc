/*
 * Splits a Jet expression into tokens from left to right, skipping whitespace. The tokens are
 * quoted texts in either quote character, #…# dates, […] names, numbers, words and symbols, and
 * each one records its start offset. Texts, dates and brackets are read by helpers that move the
 * offset past their closing character. An unclosed one throws JetSyntaxError with a 1-based
 * position and the whole text. The list always ends with one extra token whose position is the
 * text's length.
 */
#include "convert/jetsql/JetLexer.h"

#include "convert/jetsql/JetExpression.h"

#include <cctype>
#include <strings.h>

namespace varrowmere {

// Matches only Word tokens, ignoring letter case, so a quoted or bracketed "And" never counts as a
// keyword.
bool JetToken::is(const char* keyword) const {
    return kind == Kind::Word && strcasecmp(text.c_str(), keyword) == 0;
}

namespace {

// Bytes from 0x80 count as name characters, so multi-byte letters stay inside one word.
bool isNameChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

// The offset is 0-based, and the message reports it plus one.
[[noreturn]] void unclosed(const std::string& text, size_t at, const char* what) {
    throw JetSyntaxError("Unclosed " + std::string(what) + " at " + std::to_string(at + 1) +
                         " in: " + text);
}

// A quoted literal from `at` (on its opening quote); doubled quotes stand for one.
std::string quoted(const std::string& text, size_t& at) {
    const char quote = text[at];
    std::string value;
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != quote) {
            value += text[i];
            continue;
        }
        // A doubled quote stands for one: 'It''s' reads as It's. The other quote character is
        // ordinary text inside.
        if (i + 1 < text.size() && text[i + 1] == quote) {
            value += quote;
            ++i;
            continue;
        }
        at = i + 1;
        return value;
    }
    unclosed(text, at, "text");
}

// There is no escape here: the first close character ends the value, and neither delimiter is
// kept.
std::string enclosed(const std::string& text, size_t& at, char close, const char* what) {
    const size_t end = text.find(close, at + 1);
    if (end == std::string::npos) unclosed(text, at, what);
    std::string value = text.substr(at + 1, end - at - 1);
    at = end + 1;
    return value;
}

// Takes digits and points in any number, so "1.2.3" is one token. An exponent is taken only when a
// digit follows E and its optional sign, so "2e" ends after "2" and leaves "e" for a word.
size_t numberEnd(const std::string& text, size_t at) {
    size_t i = at;
    while (i < text.size() && (std::isdigit((unsigned char)text[i]) || text[i] == '.'))
        ++i;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && std::isdigit((unsigned char)text[j])) {
            i = j;
            while (i < text.size() && std::isdigit((unsigned char)text[i]))
                ++i;
        }
    }
    return i;
}

} // namespace

std::vector<JetToken> jetTokens(const std::string& text) {
    std::vector<JetToken> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = text[i];
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        JetToken token;
        token.position = i;
        if (c == '"' || c == '\'') {
            token.kind = JetToken::Kind::Text;
            token.text = quoted(text, i);
        } else if (c == '#') {
            token.kind = JetToken::Kind::Date;
            token.text = enclosed(text, i, '#', "date");
        } else if (c == '[') {
            token.kind = JetToken::Kind::Bracketed;
            token.text = enclosed(text, i, ']', "bracket");
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < text.size() && std::isdigit((unsigned char)text[i + 1]))) {
            token.kind = JetToken::Kind::Number;
            const size_t end = numberEnd(text, i);
            token.text = text.substr(i, end - i);
            i = end;
        } else if (isNameChar(c)) {
            token.kind = JetToken::Kind::Word;
            const size_t start = i;
            while (i < text.size() && isNameChar((unsigned char)text[i]))
                ++i;
            token.text = text.substr(start, i - start);
        } else {
            token.kind = JetToken::Kind::Symbol;
            // Only <>, <= and >= are joined into one token; every other character is a symbol of
            // its own.
            const std::string two = text.substr(i, 2);
            const bool pair = two == "<>" || two == "<=" || two == ">=";
            token.text = pair ? two : std::string(1, char(c));
            i += token.text.size();
        }
        tokens.push_back(std::move(token));
    }
    // The end token keeps its default kind and empty text.
    JetToken end;
    end.position = text.size();
    tokens.push_back(end);
    return tokens;
}

} // namespace varrowmere
