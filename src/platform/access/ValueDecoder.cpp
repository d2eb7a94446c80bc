/*
 * Decodes one field of a stored row into a typed Value, and returns empty text on success or the
 * reason it failed. decode first settles three cases: fields that are not readable, ordinary
 * Yes/No columns (whose value is the null-mask bit itself), and fields that are absent or null.
 * Only then does it hand the field's bytes to decodeStored or decodeCalculated. decodeCalculated
 * unwraps a calculated result and, for most types, passes the inner bytes back to decodeStored.
 * Long values are fetched through LongValueReader into the raw_ and calculated_ buffers, which are
 * kept across calls.
 */
#include "ValueDecoder.h"

#include "ByteCursor.h"
#include "JetText.h"
#include "JetValues.h"

#include <cstring>

namespace varrowmere {

namespace {

template <typename T> T load(const uint8_t* p) {
    return loadLittleEndian<T>(p);
}

// Gives the fewest bytes each fixed-size type needs. Text, Memo, Binary, Complex, OLE Object and
// unknown types give 0, so the check in decodeStored lets them through; Complex is checked on its
// own.
unsigned neededBytes(int jetType) {
    switch (jetType) {
    case JetType::Byte:
        return 1;
    case JetType::Integer:
        return 2;
    case JetType::LongInteger:
    case JetType::Single:
        return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::DateTime:
    case JetType::BigInt:
        return 8;
    case JetType::ReplicationId:
        return 16;
    case JetType::Decimal:
        return 17;
    case JetType::DateTimeExtended:
        return 42;
    default:
        return 0;
    }
}

} // namespace

std::string ValueDecoder::decode(const JetColumn& column, const FieldSpan& span, const uint8_t* row,
                                 Value& out) {
    // An unreadable field becomes Null without a fault.
    if (!column.field.readable()) {
        out.setNull();
        return {};
    }
    // A stored Yes/No value has no bytes; its value is the mask bit, so such a column is never
    // Null. Calculated Yes/No values carry a wrapper and go on.
    if (column.jetType == JetType::Boolean && !column.calculated) {
        out.setBoolean(span.maskBit);
        return {};
    }
    // An absent field, or one whose mask bit is clear, is Null, and this is not a fault.
    if (!span.present || !span.maskBit) {
        out.setNull();
        return {};
    }
    if (column.calculated) return decodeCalculated(column, row + span.offset, span.length, out);
    return decodeStored(column, row + span.offset, span.length, out);
}

std::string ValueDecoder::decodeStored(const JetColumn& column, const uint8_t* p, uint32_t n,
                                       Value& out) {
    // For example, a Double given only 6 bytes is reported, and the caller in TableRows then sets
    // the value to Null.
    if (n < neededBytes(column.jetType)) return "a value is shorter than its type";

    switch (column.jetType) {
    case JetType::Byte:
        out.setInteger(p[0]);
        break;
    case JetType::Integer:
        out.setInteger(load<int16_t>(p));
        break;
    case JetType::LongInteger:
        out.setInteger(load<int32_t>(p));
        break;
    case JetType::BigInt:
        out.setInteger(load<int64_t>(p));
        break;
    case JetType::Currency:
        out.setCurrency(load<int64_t>(p));
        break;
    case JetType::Single:
        out.setSingle(load<float>(p));
        break;
    case JetType::Double:
        out.setDouble(load<double>(p));
        break;
    case JetType::DateTime: {
        const auto date = dateTimeFromJet(load<double>(p));
        if (!date) return "a date lies outside the years 100 to 9999";
        out.setDateTime(*date);
        break;
    }
    case JetType::DateTimeExtended: {
        const auto date = extendedDateTimeFromJet(p);
        if (!date) return "a Date/Time Extended value is damaged";
        out.setDateTime(*date);
        break;
    }
    case JetType::ReplicationId:
        out.setGuid(guidTextFromJet(p));
        break;
    case JetType::Decimal:
        // The scale comes from the field's description; calculated Decimals take a separate path
        // that keeps a scale for each value.
        out.setDecimal(decimalTextFromJet(p, column.field.scale));
        break;
    case JetType::Text:
        out.kind = Value::Kind::Text;
        // Jet3 text is decoded with the file's code page; Jet4 text needs none.
        if (jet3_)
            decodeJet3Text(p, n, codePage_, out.text);
        else
            decodeJet4Text(p, n, out.text);
        break;
    case JetType::Memo:
        // The stored bytes refer to a long value. Its contents are read into raw_ and then decoded
        // like Text.
        if (!longValues_.read(p, n, raw_)) return "a Memo value is damaged";
        out.kind = Value::Kind::Text;
        if (jet3_)
            decodeJet3Text(reinterpret_cast<const uint8_t*>(raw_.data()), raw_.size(), codePage_,
                           out.text);
        else
            decodeJet4Text(reinterpret_cast<const uint8_t*>(raw_.data()), raw_.size(), out.text);
        break;
    case JetType::Complex: // the key of the row's values in the column's value table
        // neededBytes gives 0 for Complex, so the 4-byte key is checked here.
        if (n < 4) return "a value is shorter than its type";
        out.setInteger(load<int32_t>(p));
        break;
    case JetType::OleObject:
        out.kind = Value::Kind::Binary;
        // OLE Object contents go into out.text as they are, with no text decoding.
        if (!longValues_.read(p, n, out.text)) return "an OLE Object value is damaged";
        break;
    default: // Binary and unknown kinds: the bytes as stored
        out.setBinary(std::string_view(reinterpret_cast<const char*>(p), n));
        break;
    }
    return {};
}

// A calculated field stores its result inside a wrapper: a 16-byte header, the result's length
// (4 bytes, little-endian), then the result as an ordinary value of the field's type. Memo
// results are long values whose contents are the wrapper.
std::string ValueDecoder::decodeCalculated(const JetColumn& column, const uint8_t* p, uint32_t n,
                                           Value& out) {
    constexpr uint32_t Header = 16;
    // For a Memo, p and n are replaced by the long value's contents, so every check below applies
    // to the wrapper inside it.
    if (column.jetType == JetType::Memo) {
        if (!longValues_.read(p, n, calculated_)) return "a calculated Memo value is damaged";
        p = reinterpret_cast<const uint8_t*>(calculated_.data());
        n = static_cast<uint32_t>(calculated_.size());
    }
    // The wrapper needs at least its 16-byte header and 4-byte length.
    if (n < Header + 4) return "a calculated value is damaged";
    const uint32_t length = load<uint32_t>(p + Header);
    // The subtraction cannot wrap because n is at least 20. For example, with n = 28 the result
    // may be at most 8 bytes.
    if (length > n - Header - 4) return "a calculated value is damaged";
    const uint8_t* value = p + Header + 4;
    switch (column.jetType) {
    case JetType::Boolean: // one byte; an empty result is No
        // An empty result is No here, not Null.
        out.setBoolean(length > 0 && value[0] != 0);
        return {};
    case JetType::Text:
    case JetType::Memo:
        out.kind = Value::Kind::Text;
        // Calculated text is always decoded as Jet4 text, whatever the file's version.
        decodeJet4Text(value, length, out.text);
        return {};
    case JetType::Decimal: {
        if (length == 0) {
            out.setNull();
            return {};
        }
        // The result carries its own digits and scale, which is why it does not go through
        // decodeStored's Decimal path.
        const auto text = calculatedDecimalTextFromJet(value, length);
        if (!text) return "a calculated value is damaged";
        out.setDecimal(*text);
        return {};
    }
    default:
        // An empty result (an expression without a value) is Null.
        if (length == 0) {
            out.setNull();
            return {};
        }
        // The inner result re-enters decodeStored, so its length must still meet the type's size.
        // For example, a calculated Double reads the 8 bytes that follow the 20-byte prefix.
        return decodeStored(column, value, length, out);
    }
}

} // namespace varrowmere
