#pragma once
// Inserts row batches into a document's database through our Java RowInserter: one prepared
// INSERT per table, and one call into Java per batch, whatever its size. Every value crosses in
// its own type, one slot per value in arrays of primitives: its binding (see Binding), a 64-bit
// number (an integer, a double's bits, a date and time's fields) and a 32-bit one (a scale, the
// nanoseconds, a length); texts as UTF-16 in one char array, bytes in one byte array. Java binds
// each value with the setter of its type, never as statement text.

#include "convert/run/BaseDocument.h"
#include "platform/office/JniGlobalRef.h"

#include <jni.h>
#include <string>
#include <vector>

namespace varrowmere {

class JdbcApi;
struct Value;
struct ColumnMapping;

class HsqldbRowInserter : public RowInserter {
  public:
    // How a value is bound; the numbers are RowInserter.java's.
    enum class Binding : jbyte {
        Null = 0,
        Integer = 1,    // the number: an Integer when it fits 32 bits, else a Long
        Real = 2,       // the number holds a double's bits
        Scaled = 3,     // a BigDecimal: the number unscaled, the scale beside it
        NumberText = 4, // a number literal's text, read as the statement text's literal is
        Date = 5,       // the number is yyyymmdd
        Timestamp = 6,  // the number is yyyymmddhhmmss, the nanoseconds beside it
        Text = 7,
        Bytes = 8,
        Refused = 9, // a value the engine would refuse as a literal's text: the row is rejected
    };

    // Prepares the batch's INSERT on `connection` (a global reference). Throws SqlError when
    // the engine refuses it, DocumentError otherwise.
    HsqldbRowInserter(JdbcApi& api, jobject connection, const RowBatch& shape);
    ~HsqldbRowInserter() override;
    HsqldbRowInserter(const HsqldbRowInserter&) = delete;
    HsqldbRowInserter& operator=(const HsqldbRowInserter&) = delete;

    std::vector<size_t> insert(const RowBatch& batch) override;

  private:
    // Puts one value into the arrays below.
    void append(const Value& value, const ColumnMapping& column, bool exact);

    JdbcApi& api_;
    JniGlobalRef<> inserter_;
    std::vector<bool> exact_; // per parameter: the column keeps decimals exactly
    // Reused for every batch, one slot per value, row by row.
    std::vector<jbyte> bindings_;
    std::vector<jlong> numbers_;
    std::vector<jint> extras_; // a scale, nanoseconds, or a text's or bytes' length
    std::u16string text_;
    std::string bytes_;
    std::string literal_; // scratch
};

} // namespace varrowmere
