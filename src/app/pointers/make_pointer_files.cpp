// Writes the program's own pointer pictures: the hand shown over push buttons (a Windows .cur
// file with its hot spot on the finger tip) and the file list's drag pointer (an .ico file).
// Usage: make_pointer_files <HAND-M.CUR path> <drag.ico path>

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int Size = 32;
using Picture = std::vector<std::string>; // '#' black, '.' white, ' ' transparent

const Picture Hand = {
    "      ##",           "     #..#",          "     #..#",          "     #..#",
    "     #..#",          "     #..###",        "     #..#..###",     "     #..#..#..##",
    " ##  #..#..#..#.#",  "#..# #........#..#", "#...##...........#", " #...#...........#",
    "  #..............#", "  #..............#", "   #............#",  "   #............#",
    "    #..........#",   "    #..........#",   "     #........#",    "     ##########",
};

const Picture UpDownArrow = {
    "       #",      "      #.#",     "     #...#", "    #.....#",   "   #.......#",
    "  #.........#", "  ####...####", "     #...#", "     #...#",    "     #...#",
    "     #...#",    "     #...#",    "     #...#", "  ####...####", "  #.........#",
    "   #.......#",  "    #.....#",   "     #...#", "      #.#",     "       #",
};

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<uint8_t>& out, unsigned v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

char pixel(const Picture& picture, int x, int y, int left, int top) {
    const int row = y - top;
    const int column = x - left;
    if (row < 0 || row >= int(picture.size()) || column < 0) return ' ';
    return column < int(picture[row].size()) ? picture[row][column] : ' ';
}

// One 32x32 32-bit image in an icon (type 1) or cursor (type 2) container.
std::vector<uint8_t> iconFile(const Picture& picture, int type, int left, int top, int hotX,
                              int hotY) {
    const unsigned maskRowBytes = 4;
    const unsigned imageBytes = 40 + Size * Size * 4 + Size * maskRowBytes;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, type);
    put16(out, 1);
    out.push_back(Size);
    out.push_back(Size);
    out.push_back(0); // colour count
    out.push_back(0); // reserved
    put16(out, type == 2 ? hotX : 1);
    put16(out, type == 2 ? hotY : 32);
    put32(out, imageBytes);
    put32(out, 22);
    // BITMAPINFOHEADER: the height counts the colour and mask halves.
    put32(out, 40);
    put32(out, Size);
    put32(out, Size * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, Size * Size * 4 + Size * maskRowBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = Size - 1; y >= 0; --y) // rows bottom-up, pixels BGRA
        for (int x = 0; x < Size; ++x) {
            const char c = pixel(picture, x, y, left, top);
            const uint8_t shade = c == '.' ? 0xff : 0x00;
            out.insert(out.end(), {shade, shade, shade, uint8_t(c == ' ' ? 0x00 : 0xff)});
        }
    for (int y = Size - 1; y >= 0; --y) {
        std::array<uint8_t, 4> mask{};
        for (int x = 0; x < Size; ++x)
            if (pixel(picture, x, y, left, top) == ' ') mask[x / 8] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), mask.begin(), mask.end());
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_pointer_files HAND-M.CUR drag.ico\n";
        return 2;
    }
    // The hand's finger tip is its hot spot.
    const bool ok = writeFile(argv[1], iconFile(Hand, 2, 8, 4, 8 + 6, 4)) &&
                    writeFile(argv[2], iconFile(UpDownArrow, 1, 9, 6, 0, 0));
    if (!ok) std::cerr << "make_pointer_files: cannot write the pointer files\n";
    return ok ? 0 : 1;
}
