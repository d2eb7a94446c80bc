#pragma once
// Turns the bytes of one field of a stored row into the engine's typed value.

#include "JetColumn.h"
#include "LongValueReader.h"

#include <string>

namespace varrowmere {

class ValueDecoder {
  public:
    explicit ValueDecoder(const JetFile& file)
        : longValues_(file), jet3_(file.jet3()), codePage_(file.codePage()) {}

    // Fills `out` from the field at `span` of `row`. Returns an empty text on success, else
    // why the stored value cannot be read.
    std::string decode(const JetColumn& column, const FieldSpan& span, const uint8_t* row,
                       Value& out);

  private:
    std::string decodeStored(const JetColumn& column, const uint8_t* p, uint32_t n, Value& out);
    std::string decodeCalculated(const JetColumn& column, const uint8_t* p, uint32_t n, Value& out);

    LongValueReader longValues_;
    bool jet3_;
    int codePage_;
    std::string raw_;
    std::string calculated_;
};

} // namespace varrowmere
