#include "FileWriter.h"

#include "ByteOrder.h"
#include "DataPage.h"

#include <array>
#include <cstring>

namespace varrowmere::jet {

namespace {

// The header block of page 0 is stored RC4-encrypted with a fixed key.
void rc4(std::uint8_t* data, std::size_t size) {
    const std::uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    std::uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = std::uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (std::size_t n = 0, i = 0, j = 0; n < size; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

constexpr std::size_t kHeaderBlock = 0x18, kHeaderBlockSize = 128;

} // namespace

FileWriter::FileWriter(const std::filesystem::path& path, Format format)
    : format_(format), file_(path) {
    for (std::uint32_t p = 0; p <= Catalog::kDefinitionPage; ++p)
        file_.allocate();
}

void FileWriter::beginTable(const std::string& name, const std::vector<Column>& columns,
                            bool system) {
    if (closed_) throw JetWriterError("file already closed");
    if (table_) throw JetWriterError("table \"" + table_->layout().tableName() + "\" still open");
    if (!system) catalog_.checkName(name);
    table_ = std::make_unique<TableWriter>(file_, TableLayout(name, columns), false);
    catalog_.addTable(name, table_->definitionPage(), system);
}

void FileWriter::addRow(const std::vector<Cell>& cells) {
    if (!table_) throw JetWriterError("no table open");
    try {
        table_->addRow(cells);
    } catch (const JetWriterError& e) {
        throw JetWriterError("table \"" + table_->layout().tableName() + "\", row " +
                             std::to_string(table_->rowCount() + 1) + ": " + e.what());
    }
}

std::uint64_t FileWriter::rowCount() const {
    return table_ ? table_->rowCount() : 0;
}

void FileWriter::endTable() {
    if (!table_) throw JetWriterError("no table open");
    table_->finish();
    table_.reset();
}

void FileWriter::close() {
    if (closed_) return;
    if (table_) endTable();
    catalog_.write(file_);
    writeHeaderPage();
    DataPage empty(Catalog::kDefinitionPage);
    file_.write(1, empty.bytes());
    file_.close();
    closed_ = true;
}

void FileWriter::writeHeaderPage() {
    std::array<std::uint8_t, kPageSize> page{};
    page[1] = 0x01;
    const char* engine = format_ == Format::Jet4 ? "Standard Jet DB" : "Standard ACE DB";
    std::memcpy(page.data() + 4, engine, std::strlen(engine) + 1);
    put32(page.data() + 0x14, format_ == Format::Jet4 ? 0x01 : 0x02);
    std::uint8_t* block = page.data() + kHeaderBlock;
    put16(page.data() + 0x3C, 1252);   // code page
    put32(page.data() + 0x3E, 0);      // database key: 0, pages are not encrypted
    put32(page.data() + 0x6E, 0x0409); // sort order
    rc4(block, kHeaderBlockSize);
    file_.write(0, page.data());
}

} // namespace varrowmere::jet
