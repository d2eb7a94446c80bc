/*
 * Builds the bytes of OLE object fields. wrap writes a header naming the object, then an OLE 1.0
 * embedded-object stream around native data. oleWrappedBitmap wraps a BMP file directly, while
 * olePackagedFile first builds package native data around a file's name and contents. smallBitmap
 * produces a 24-bit BMP whose pixels depend only on its size and seed.
 */
#include "jetwriter/OleObject.h"

#include "ByteOrder.h"

namespace varrowmere::jet {

namespace {

constexpr std::uint16_t kAccessObjectSignature = 0x1C15;
constexpr std::uint32_t kEmbeddedObject = 2;
constexpr std::uint32_t kOle1Version = 0x0501;
constexpr std::uint32_t kOle1Embedded = 2;
constexpr std::uint16_t kPackageSignature = 2;
constexpr std::uint32_t kPackagedEmbeddedFile = 0x00030000;
// The OLE 1.0 stream that follows the native data: an empty presentation object.
const std::uint8_t kEndMarker[] = {0x01, 0x05, 0x00, 0x00, 0x00, 0x00,
                                   0x00, 0x00, 0x01, 0xAD, 0x05, 0xFE};

// Strings are written as raw bytes followed by a NUL terminator.
void appendText(Cell::Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void appendLengthPrefixed(Cell::Bytes& out, const std::string& text) {
    // The count includes the terminator: "PBrush" gets 7.
    append32(out, std::uint32_t(text.size() + 1));
    appendText(out, text);
}

// The Access header naming the object, then the OLE 1.0 object around `native`.
Cell::Bytes wrap(const std::string& displayName, const std::string& className,
                 const Cell::Bytes& native) {
    Cell::Bytes out;
    // The fixed part is 20 bytes (2+2+4+2+2+2+2+4); for "Bitmap Image" and "PBrush" the header is
    // 20 + 13 + 7 = 40.
    const std::size_t headerSize = 20 + displayName.size() + 1 + className.size() + 1;
    append16(out, kAccessObjectSignature);
    append16(out, std::uint16_t(headerSize));
    append32(out, kEmbeddedObject);
    append16(out, std::uint16_t(displayName.size() + 1));
    append16(out, std::uint16_t(className.size() + 1));
    append16(out, 20);                                        // where the display name starts
    // Both name lengths include terminators, so for the bitmap the class name starts at 20 + 13 =
    // 33.
    append16(out, std::uint16_t(20 + displayName.size() + 1)); // where the class name starts
    append32(out, 0xFFFFFFFFu);
    appendText(out, displayName);
    appendText(out, className);
    append32(out, kOle1Version);
    append32(out, kOle1Embedded);
    appendLengthPrefixed(out, className);
    append32(out, 0); // topic name: empty
    append32(out, 0); // item name: empty
    append32(out, std::uint32_t(native.size()));
    out.insert(out.end(), native.begin(), native.end());
    out.insert(out.end(), std::begin(kEndMarker), std::end(kEndMarker));
    return out;
}

} // namespace

Cell::Bytes oleWrappedBitmap(const Cell::Bytes& bmpFile) {
    return wrap("Bitmap Image", "PBrush", bmpFile);
}

Cell::Bytes olePackagedFile(const std::string& fileName, const Cell::Bytes& contents) {
    // Every package names the file under one fixed folder.
    const std::string path = "C:\\Users\\Public\\" + fileName;
    Cell::Bytes native;
    append16(native, kPackageSignature);
    appendText(native, fileName);
    appendText(native, path);
    append32(native, kPackagedEmbeddedFile);
    appendLengthPrefixed(native, path);
    append32(native, std::uint32_t(contents.size()));
    native.insert(native.end(), contents.begin(), contents.end());
    // The same names again in UTF-16 (ASCII names here): temporary path, name, path.
    for (const std::string* s : {&path, &fileName, &path}) {
        append32(native, std::uint32_t(s->size()));
        for (char ch : *s)
            append16(native, std::uint8_t(ch));
    }
    return wrap("Package", "Package", native);
}

Cell::Bytes smallBitmap(int width, int height, int seed) {
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and is stored as 16.
    const std::uint32_t rowBytes = std::uint32_t((width * 3 + 3) & ~3);
    const std::uint32_t pixelBytes = rowBytes * std::uint32_t(height);
    Cell::Bytes out;
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header; it is also the offset of the
    // pixels.
    append32(out, 54 + pixelBytes);
    append32(out, 0);
    append32(out, 54);
    append32(out, 40);
    append32(out, std::uint32_t(width));
    // A positive height means BMP stores the rows bottom-up.
    append32(out, std::uint32_t(height));
    append16(out, 1);
    // One plane and 24 bits per pixel; the next field, 0, means no compression.
    append16(out, 24);
    append32(out, 0);
    append32(out, pixelBytes);
    // Resolution fields, in pixels per metre, for both directions.
    append32(out, 2835);
    append32(out, 2835);
    append32(out, 0);
    append32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Three bytes per pixel, a pattern of x, y and seed that wraps modulo 256.
            out.push_back(std::uint8_t(x * 7 + seed));
            out.push_back(std::uint8_t(y * 13 + seed * 3));
            out.push_back(std::uint8_t((x ^ y) + seed * 5));
        }
        // Zero padding brings each row to rowBytes.
        out.insert(out.end(), rowBytes - std::uint32_t(width * 3), 0);
    }
    return out;
}

} // namespace varrowmere::jet
