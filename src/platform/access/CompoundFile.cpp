/*
 * Parses a compound file held whole in memory into a StorageNode tree. CompoundFileReader::read
 * runs its steps in a fixed order. The header gives the sector size and the first sectors of each
 * structure, the file allocation table is gathered from the header and the DIFAT chain, and the
 * directory entries are read from their chain. Only then can the root entry's chain be read as the
 * mini stream and the mini sector table be loaded. The sibling trees of the directory are walked
 * from the root, and each stream's bytes are copied from regular sectors or mini sectors according
 * to its size. Each inconsistency found ends the read with DamagedCompoundFile, and
 * readCompoundFile turns short reads of the byte cursor into the same error.
 */
#include "CompoundFile.h"

#include "ByteCursor.h"
#include "convert/values/Utf.h"

#include <array>
#include <vector>

namespace varrowmere {

namespace {

// The eight bytes a compound file begins with, compared one by one in readHeader.
constexpr std::array<uint8_t, 8> Signature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t HeaderSize = 512;
constexpr size_t HeaderFatSectors = 109;
constexpr size_t DirectoryEntrySize = 128;
// Sector numbers above this are markers, not sectors, and sector() refuses them.
constexpr uint32_t LastRegularSector = 0xFFFFFFFA;
// Ends a chain in both the allocation table and the mini sector table.
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
// Marks an absent left, right or child link in the directory tree.
constexpr uint32_t NoEntry = 0xFFFFFFFF;
constexpr int StorageEntry = 1;
constexpr int StreamEntry = 2;
constexpr int RootEntry = 5;
// Storages inside storages deeper than this are not a tree a program wrote.
constexpr int MaxDepth = 64;

// One 128-byte directory record as readDirectory decodes it. Left and right are the links of a
// binary tree of the entries under one storage, child is the root of the tree inside a storage,
// start is a stream's first sector or mini sector, and size is its length in bytes.
struct DirectoryEntry {
    std::string name;
    int type = 0;
    uint32_t left = NoEntry, right = NoEntry, child = NoEntry;
    uint32_t start = 0;
    uint64_t size = 0;
};

class CompoundFileReader {
  public:
    explicit CompoundFileReader(std::span<const uint8_t> bytes)
        : file_(bytes, "the compound file") {}

    // The mini stream and the mini table must wait for the FAT and the directory: the root entry
    // names the mini stream's chain, and both are read through the FAT.
    StorageNode read() {
        readHeader();
        readFat();
        readDirectory();
        if (entries_.empty() || entries_[0].type != RootEntry)
            throw DamagedCompoundFile("the compound file has no root storage");
        miniStream_ = chain(entries_[0].start, entries_[0].size, "the mini stream");
        miniFat_ = sectorNumbers(chainOfSectors(firstMiniFatSector_, "the mini sector table"));
        std::vector<bool> visited(entries_.size(), false);
        // Marking the root visited makes any link back to it fail as a directory that is not a
        // tree.
        visited[0] = true;
        StorageNode root;
        root.name = entries_[0].name;
        addChildren(root, entries_[0].child, visited, 0);
        return root;
    }

  private:
    void readHeader() {
        if (!file_.fits(0, HeaderSize))
            throw DamagedCompoundFile("the compound file is shorter than its header");
        for (size_t i = 0; i < Signature.size(); ++i)
            if (file_.u8(i) != Signature[i])
                throw DamagedCompoundFile("the bytes are not a compound file (no signature)");
        const unsigned shift = file_.u16(0x1E);
        const unsigned miniShift = file_.u16(0x20);
        // Only 512- and 4096-byte sectors with 64-byte mini sectors are accepted; a shift of 9
        // gives 512, and 12 gives 4096.
        if ((shift != 9 && shift != 12) || miniShift != 6)
            throw DamagedCompoundFile("the compound file's sector size is not 512 or 4096");
        sectorSize_ = size_t{1} << shift;
        // Streams shorter than this cutoff live in the mini stream (see addEntry).
        miniCutoff_ = file_.u32(0x38);
        firstDirectorySector_ = file_.u32(0x30);
        firstMiniFatSector_ = file_.u32(0x3C);
        fatSectorCount_ = file_.u32(0x2C);
        firstDifatSector_ = file_.u32(0x44);
    }

    // The count of whole sectors after the header slot; a trailing partial sector is not counted.
    // With 512-byte sectors, a 2,048-byte file has 3 sectors, numbered 0 to 2.
    size_t sectorCount() const { return file_.size() / sectorSize_ - 1; }

    std::span<const uint8_t> sector(uint32_t number) const {
        if (number > LastRegularSector || number >= sectorCount())
            throw DamagedCompoundFile("the compound file refers to sector " +
                                      std::to_string(number) + ", past its end");
        // Sector n begins one sector in, because the header fills the first sector-sized slot.
        // With 512-byte sectors, sector 0 starts at byte 512 and sector 2 at byte 1,536.
        return file_.bytes((size_t(number) + 1) * sectorSize_, sectorSize_);
    }

    // The sector numbers of the file allocation table: 109 in the header, the rest in a chain
    // of DIFAT sectors, each ending with the number of the next.
    void readFat() {
        std::vector<uint32_t> fatSectors;
        // Stops at the declared FAT count, so unused header slots are never taken as sectors.
        for (size_t i = 0; i < HeaderFatSectors && fatSectors.size() < fatSectorCount_; ++i)
            fatSectors.push_back(file_.u32(0x4C + 4 * i));
        uint32_t difat = firstDifatSector_;
        for (size_t steps = 0; fatSectors.size() < fatSectorCount_; ++steps) {
            // More steps than the file has sectors means the chain revisits a sector.
            if (steps > sectorCount())
                throw DamagedCompoundFile("the compound file's DIFAT chain runs in a loop");
            const std::span<const uint8_t> s = sector(difat);
            // Each DIFAT sector holds sectorSize/4 - 1 numbers, which is 127 for 512-byte sectors,
            // because `at + 4 < sectorSize_` leaves the last four bytes for the next DIFAT
            // sector's number.
            for (size_t at = 0; at + 4 < sectorSize_ && fatSectors.size() < fatSectorCount_;
                 at += 4)
                fatSectors.push_back(le32(s.data() + at));
            difat = le32(s.data() + sectorSize_ - 4);
        }
        // Each FAT sector adds sectorSize/4 entries; entry n is the number of the sector that
        // follows sector n in its chain.
        for (const uint32_t number : fatSectors) {
            const std::span<const uint8_t> s = sector(number);
            for (size_t at = 0; at < sectorSize_; at += 4)
                fat_.push_back(le32(s.data() + at));
        }
    }

    // The sectors of a chain in the file allocation table, from `first` to its end.
    std::vector<uint32_t> chainOfSectors(uint32_t first, const char* what) const {
        std::vector<uint32_t> sectors;
        // A chain that starts at EndOfChain is empty. Markers and numbers past the table fail the
        // first test. A chain with more sectors than the table has entries must loop, and it fails
        // the second.
        for (uint32_t at = first; at != EndOfChain;) {
            if (at >= fat_.size() || sectors.size() > fat_.size())
                throw DamagedCompoundFile(std::string(what) + " has a broken sector chain");
            sectors.push_back(at);
            at = fat_[at];
        }
        return sectors;
    }

    // Concatenates the 4-byte numbers of all the given sectors, which is how the mini sector table
    // is laid out.
    std::vector<uint32_t> sectorNumbers(const std::vector<uint32_t>& sectors) const {
        std::vector<uint32_t> numbers;
        for (const uint32_t number : sectors) {
            const std::span<const uint8_t> s = sector(number);
            for (size_t at = 0; at < sectorSize_; at += 4)
                numbers.push_back(le32(s.data() + at));
        }
        return numbers;
    }

    std::string chain(uint32_t first, uint64_t size, const char* what) const {
        std::string data;
        for (const uint32_t number : chainOfSectors(first, what)) {
            const std::span<const uint8_t> s = sector(number);
            data.append(reinterpret_cast<const char*>(s.data()), s.size());
        }
        // The last sector is usually only partly used, so after this check the bytes are trimmed
        // to the recorded size.
        if (data.size() < size)
            throw DamagedCompoundFile(std::string(what) + " is shorter than its size");
        data.resize(static_cast<size_t>(size));
        return data;
    }

    std::string miniChain(uint32_t first, uint64_t size, const std::string& what) const {
        constexpr size_t MiniSectorSize = 64;
        std::string data;
        size_t steps = 0;
        // The loop also stops once size bytes are gathered, so a chain longer than needed is not
        // followed to its end; a size of 0 reads nothing.
        for (uint32_t at = first; at != EndOfChain && data.size() < size; at = miniFat_[at]) {
            // Each index must lie in the mini table, the step count bounds loops, and mini sector
            // n (the 64 bytes at n*64) must lie inside the mini stream. For example, index 3 needs
            // a stream of at least 256 bytes.
            if (at >= miniFat_.size() || ++steps > miniFat_.size() ||
                (size_t(at) + 1) * MiniSectorSize > miniStream_.size())
                throw DamagedCompoundFile(what + " has a broken mini sector chain");
            data.append(miniStream_, size_t(at) * MiniSectorSize, MiniSectorSize);
        }
        if (data.size() < size) throw DamagedCompoundFile(what + " is shorter than its size");
        data.resize(static_cast<size_t>(size));
        return data;
    }

    void readDirectory() {
        const std::string bytes = [&] {
            std::string all;
            for (const uint32_t number : chainOfSectors(firstDirectorySector_, "the directory")) {
                const std::span<const uint8_t> s = sector(number);
                all.append(reinterpret_cast<const char*>(s.data()), s.size());
            }
            return all;
        }();
        const ByteCursor dir({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                             "the directory");
        // A trailing fragment shorter than a full entry is ignored.
        for (size_t at = 0; at + DirectoryEntrySize <= bytes.size(); at += DirectoryEntrySize) {
            DirectoryEntry entry;
            // The length at 0x40 counts bytes, terminator included, and is capped at the 64-byte
            // name field; the name also ends at its first zero unit.
            const size_t nameBytes = std::min<size_t>(dir.u16(at + 0x40), 64);
            std::u16string name;
            for (size_t i = 0; i + 1 < nameBytes; i += 2) {
                const char16_t unit = dir.u16(at + i);
                if (unit == 0) break;
                name.push_back(unit);
            }
            entry.name = utf16ToUtf8(name);
            entry.type = dir.u8(at + 0x42);
            entry.left = dir.u32(at + 0x44);
            entry.right = dir.u32(at + 0x48);
            entry.child = dir.u32(at + 0x4C);
            entry.start = dir.u32(at + 0x74);
            entry.size = dir.u32(at + 0x78);
            // Only files with 4096-byte sectors take the high 32 bits of the size; with 512-byte
            // sectors that word is ignored.
            if (sectorSize_ == 4096) entry.size |= uint64_t(dir.u32(at + 0x7C)) << 32;
            entries_.push_back(std::move(entry));
        }
    }

    // Adds the entries of the sibling tree rooted at `id` to `parent`, in name order (an
    // in-order walk, kept on a stack of its own: a tree of many siblings may be a long list).
    void addChildren(StorageNode& parent, uint32_t id, std::vector<bool>& visited, int depth) {
        if (depth > MaxDepth)
            throw DamagedCompoundFile("the compound file's storages nest too deep");
        std::vector<uint32_t> pending;
        uint32_t at = id;
        // Descends along left links pushing entries, then emits the top entry and moves to its
        // right subtree. A long chain of siblings therefore grows this vector rather than the call
        // stack.
        while (at != NoEntry || !pending.empty()) {
            while (at != NoEntry) {
                // An index past the directory, or an entry already seen here or under another
                // storage, means shared or cyclic links.
                if (at >= entries_.size() || visited[at])
                    throw DamagedCompoundFile("the compound file's directory is not a tree");
                visited[at] = true;
                pending.push_back(at);
                at = entries_[at].left;
            }
            const DirectoryEntry& entry = entries_[pending.back()];
            pending.pop_back();
            addEntry(parent, entry, visited, depth);
            at = entry.right;
        }
    }

    void addEntry(StorageNode& parent, const DirectoryEntry& entry, std::vector<bool>& visited,
                  int depth) {
        // Other types, such as unused entries, are skipped along with any subtree under their
        // child link; addChildren still walks their left and right siblings.
        if (entry.type != StorageEntry && entry.type != StreamEntry) return;
        StorageNode node;
        node.name = entry.name;
        if (entry.type == StreamEntry) {
            node.isStream = true;
            // With a 4096 cutoff, a 100-byte stream comes from two mini sectors trimmed to 100
            // bytes, while a 5,000-byte stream comes from regular sectors.
            node.data = entry.size < miniCutoff_
                            ? miniChain(entry.start, entry.size, "stream " + entry.name)
                            : chain(entry.start, entry.size, "a stream");
        } else {
            // Recursion happens once per storage level, bounded by MaxDepth in addChildren.
            addChildren(node, entry.child, visited, depth + 1);
        }
        parent.children.push_back(std::move(node));
    }

    ByteCursor file_;
    size_t sectorSize_ = 512;
    uint32_t miniCutoff_ = 4096;
    uint32_t firstDirectorySector_ = EndOfChain;
    uint32_t firstMiniFatSector_ = EndOfChain;
    uint32_t fatSectorCount_ = 0;
    uint32_t firstDifatSector_ = EndOfChain;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::string miniStream_;
    std::vector<DirectoryEntry> entries_;
};

} // namespace

StorageNode readCompoundFile(std::span<const uint8_t> bytes) {
    // Short reads from the byte cursor surface as TruncatedBytes; they are rethrown as
    // DamagedCompoundFile so callers catch a single type.
    try {
        return CompoundFileReader(bytes).read();
    } catch (const TruncatedBytes& e) {
        throw DamagedCompoundFile(std::string("the compound file is damaged: ") + e.what());
    }
}

} // namespace varrowmere
