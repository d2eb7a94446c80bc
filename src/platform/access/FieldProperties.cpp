/*
 * Decodes a property blob into maps from block name to property name to value. After the four-byte
 * tag checked by parseFieldProperties, the blob is a run of chunks, each led by a 4-byte length
 * that includes its 6-byte head and a 2-byte type. A names chunk fills the list that later value
 * chunks index into, and each value chunk adds one named block. How each text is decoded depends
 * on whether the blob is Jet 3 or Jet 4.
 */
#include "FieldProperties.h"

#include "ByteCursor.h"
#include "JetText.h"

#include <vector>

namespace varrowmere {

namespace {

constexpr int BooleanProperty = 0x01;
constexpr int TextProperty = 0x0A;
constexpr int MemoProperty = 0x0C;
constexpr int NamesChunk = 0x80;
constexpr int LastValuesChunk = 0x02; // chunks 0x00 to 0x02 hold blocks of values

using Properties = std::map<std::string, std::map<std::string, std::string>>;

class BlobReader {
  public:
    BlobReader(const std::string& blob, bool jet3, int codePage)
        : b_(std::span(reinterpret_cast<const uint8_t*>(blob.data()), blob.size()),
             "a property blob"),
          jet3_(jet3), codePage_(codePage) {}

    // Reads chunks until the blob ends or is damaged.
    void read(Properties& out) {
        // Chunks start after the four tag bytes.
        size_t at = 4;
        try {
            while (at + 6 <= b_.size()) {
                const size_t length = b_.u32(at);
                const int type = b_.u16(at + 4);
                // A length under 6 or one past the blob's end ends the read and keeps what was
                // gathered; chunk types other than names and values are skipped by their length. A
                // chunk of length 20 at offset 4 has its body at 10 to 24, and the next chunk
                // starts at 24.
                if (length < 6 || !b_.fits(at, length)) return;
                const size_t end = at + length;
                if (type == NamesChunk)
                    readNames(at + 6, end);
                else if (type <= LastValuesChunk)
                    readBlock(at + 6, end, out);
                at = end;
            }
        } catch (const TruncatedBytes&) {
            // What was read before the damage stays.
        }
    }

  private:
    std::string text(size_t at, size_t length) const {
        std::string out;
        const auto bytes = b_.bytes(at, length);
        if (jet3_)
            decodeJet3Text(bytes.data(), bytes.size(), codePage_, out);
        else
            decodeJet4Text(bytes.data(), bytes.size(), out);
        return out;
    }

    void readNames(size_t at, size_t end) {
        // A later names chunk replaces the list, so a value block indexes the names chunk that
        // came before it.
        names_.clear();
        while (at + 2 <= end) {
            const size_t size = b_.u16(at);
            if (at + 2 + size > end) break;
            names_.push_back(text(at + 2, size));
            at += 2 + size;
        }
    }

    // One block of values: its name (empty for the table's own) and name-index → value
    // entries.
    void readBlock(size_t from, size_t end, Properties& out) {
        if (from + 6 > end) return;
        // The bytes from+0 to from+3 are not used here; the block name's length sits at from+4.
        const size_t nameLength = b_.u16(from + 4);
        size_t at = from + 6;
        if (at + nameLength > end) return;
        // Blocks with the same name merge into one map, and later values replace earlier ones of
        // the same property.
        auto& values = out[text(at, nameLength)];
        at += nameLength;
        while (at + 8 <= end) {
            const size_t length = b_.u16(at);
            const int type = b_.u8(at + 3);
            const size_t nameIndex = b_.u16(at + 4);
            const size_t size = b_.u16(at + 6);
            // The block ends at the first entry that is too short, runs past the block, holds a
            // value longer than itself, or names an index outside the names list.
            if (length < 8 || at + length > end || 8 + size > length || nameIndex >= names_.size())
                return;
            std::string value;
            if (type == BooleanProperty) {
                // A Boolean of size 0 reads as "no".
                value = size > 0 && b_.u8(at + 8) ? "yes" : "no";
            } else if (type == TextProperty || type == MemoProperty) {
                value = text(at + 8, size);
            } else {
                const auto raw = b_.bytes(at + 8, size);
                value.assign(raw.begin(), raw.end());
            }
            values[names_[nameIndex]] = std::move(value);
            at += length;
        }
    }

    ByteCursor b_;
    bool jet3_;
    int codePage_;
    std::vector<std::string> names_;
};

} // namespace

Properties parseFieldProperties(const std::string& blob, int codePage) {
    Properties out;
    if (blob.size() < 4) return out;
    const bool jet4 = blob.compare(0, 4, std::string("MR2\0", 4)) == 0;
    const bool jet3 = blob.compare(0, 4, std::string("KKD\0", 4)) == 0;
    if (!jet3 && !jet4) return out;
    BlobReader(blob, jet3, codePage).read(out);
    return out;
}

} // namespace varrowmere
