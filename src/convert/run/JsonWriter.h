#pragma once
// A small writer of JSON text: objects, arrays, strings, numbers and booleans, in the order
// they are written. Strings are written as valid UTF-8 whatever bytes they hold (a byte that
// is not part of a UTF-8 character becomes U+FFFD), control characters escaped.

#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

class JsonWriter {
  public:
    void beginObject(std::string_view key = {});
    void endObject();
    void beginArray(std::string_view key = {});
    void endArray();

    void value(std::string_view key, std::string_view text);
    void value(std::string_view key, const char* text) { value(key, std::string_view(text)); }
    void value(std::string_view key, long long number);
    void value(std::string_view key, int number) { value(key, static_cast<long long>(number)); }
    void value(std::string_view key, bool flag);
    void null(std::string_view key);

    // The text written so far, ending with a line break once the outermost value is closed.
    const std::string& text() const { return text_; }

    static std::string quoted(std::string_view text);

  private:
    // Before a member: the comma, the line break and indent, and the key inside an object.
    void member(std::string_view key);
    void open(std::string_view key, char bracket);
    void close(char bracket);

    std::string text_;
    std::vector<bool> empty_; // per open level: nothing written in it yet
};

} // namespace varrowmere
