#include "IndexLayout.h"

#include "ByteOrder.h"
#include "PageFile.h"
#include "TextCodec.h"
#include "jetwriter/AccessWriter.h"

#include <set>

namespace varrowmere::jet {

namespace {

constexpr std::size_t kRealEntrySize = 52;
constexpr std::size_t kLogicalEntrySize = 28;
constexpr std::size_t kMaxKeyColumns = 10;
constexpr std::uint8_t kUniqueFlag = 0x01, kRequiredFlag = 0x08;
constexpr std::uint8_t kPrimaryKeyType = 0x01;
constexpr std::size_t kFirstLeafEntry = 0x1E0;

std::u16string folded(std::u16string s) {
    for (auto& c : s)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return s;
}

void appendName(std::vector<std::uint8_t>& out, const std::u16string& name) {
    append16(out, std::uint16_t(2 * name.size()));
    TextCodec::appendUtf16(name, out);
}

} // namespace

IndexDefinitions::IndexDefinitions(const std::string& tableName,
                                   const std::vector<IndexPlan>& plans,
                                   const std::vector<std::string>& columnNames) {
    std::set<std::u16string> names;
    bool primary = false;
    for (const IndexPlan& plan : plans) {
        const auto fail = [&](const std::string& what) {
            throw JetWriterError("table \"" + tableName + "\", index \"" + plan.name +
                                 "\": " + what);
        };
        IndexLayout l;
        l.plan = plan;
        l.name16 = TextCodec::toUtf16(plan.name);
        if (l.name16.empty() || l.name16.size() > 64) fail("name must have 1 to 64 characters");
        if (!names.insert(folded(l.name16)).second) fail("duplicate index name");
        if (plan.columns.empty() || plan.columns.size() > kMaxKeyColumns)
            fail("an index has 1 to 10 columns");
        if (plan.primaryKey && primary) fail("a second primary key");
        primary |= plan.primaryKey;
        for (const std::string& column : plan.columns) {
            std::size_t k = 0;
            while (k < columnNames.size() && columnNames[k] != column)
                ++k;
            if (k == columnNames.size()) fail("no column \"" + column + "\"");
            l.columnNumbers.push_back(std::uint16_t(k));
        }
        indexes_.push_back(std::move(l));
    }
}

void IndexDefinitions::appendCounts(std::vector<std::uint8_t>& d, std::uint32_t rowCount) const {
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        append32(d, 0);
        append32(d, rowCount);
        append32(d, 0);
    }
}

void IndexDefinitions::appendDefinitions(std::vector<std::uint8_t>& d,
                                         const std::vector<std::uint32_t>& firstPages) const {
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        const IndexLayout& l = indexes_[i];
        std::uint8_t e[kRealEntrySize] = {};
        for (std::size_t k = 0; k < kMaxKeyColumns; ++k) {
            std::uint8_t* slot = e + 4 + 3 * k;
            if (k < l.columnNumbers.size()) {
                put16(slot, l.columnNumbers[k]);
                slot[2] = 0x01; // ascending
            } else {
                put16(slot, 0xFFFF);
            }
        }
        put32(e + 38, i < firstPages.size() ? firstPages[i] : 0);
        std::uint8_t flags = 0;
        if (l.plan.unique || l.plan.primaryKey) flags |= kUniqueFlag;
        if (l.plan.primaryKey) flags |= kRequiredFlag;
        e[46] = flags;
        d.insert(d.end(), e, e + kRealEntrySize);
    }
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        std::uint8_t e[kLogicalEntrySize] = {};
        put32(e, 1625);
        put32(e + 4, std::uint32_t(i)); // logical number
        put32(e + 8, std::uint32_t(i)); // the real index it uses
        e[23] = indexes_[i].plan.primaryKey ? kPrimaryKeyType : 0x00;
        d.insert(d.end(), e, e + kLogicalEntrySize);
    }
    for (const IndexLayout& l : indexes_)
        appendName(d, l.name16);
}

std::vector<std::uint8_t> IndexDefinitions::emptyLeafPage(std::uint32_t definitionPage) {
    std::vector<std::uint8_t> page(kPageSize, 0);
    page[0] = 0x04;
    page[1] = 0x01;
    put16(page.data() + 2, std::uint16_t(kPageSize - kFirstLeafEntry));
    put32(page.data() + 4, definitionPage);
    return page;
}

} // namespace varrowmere::jet
