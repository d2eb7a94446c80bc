// Damaged files are never read as whole ones: a file cut short, a zeroed page or a lost catalog
// is either refused as damaged or read with the damaged table named, never a silent loss of
// rows. Every case damages a file our own writer made.

#include "AccessFixtures.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"
#include "support/JetPages.h"
#include "support/SalesPlan.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace varrowmere {
namespace {

namespace fs = std::filesystem;

using test::JetPageSize;

// What a reader made of a file: refused as damaged, or per table the rows read or "damaged".
struct Reading {
    bool refusedAsDamaged = false;
    std::string refusal;
    std::map<std::string, std::string> tables; // name -> row count, or "damaged"
};

Reading readAllTables(const fs::path& path) {
    Reading reading;
    AccessSourceProvider provider;
    std::unique_ptr<SourceDatabase> db;
    try {
        db = provider.open(path.string());
    } catch (const DamagedSourceError& error) {
        reading.refusedAsDamaged = true;
        reading.refusal = error.what();
        return reading;
    }
    for (const auto& entry : db->tables()) {
        if (entry.type != "TABLE") continue;
        try {
            auto rows = db->openTable(entry.name);
            int64_t count = 0;
            for (; !rows->atEnd(); rows->moveNext())
                ++count;
            reading.tables[entry.name] = std::to_string(count);
        } catch (const DamagedSourceError& error) {
            reading.tables[entry.name] = "damaged";
            EXPECT_NE(std::string(error.what()).find(entry.name), std::string::npos)
                << error.what();
        }
    }
    return reading;
}

class Damage : public ::testing::TestWithParam<jet::Format> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "varrowmere-damage-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        original_ = folder_ / ("Sales" + jet::fileExtension(GetParam()));
        jet::writeDatabase(test::salesPlan(2000), original_, GetParam()); // Small on one data page
        bytes_ = test::readBytes(original_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path damaged(const std::function<void(std::vector<char>&)>& change) {
        std::vector<char> bytes = bytes_;
        change(bytes);
        const fs::path path = folder_ / ("damaged" + jet::fileExtension(GetParam()));
        test::writeBytes(path, bytes);
        return path;
    }

    fs::path folder_;
    fs::path original_;
    std::vector<char> bytes_;
};

TEST_P(Damage, TheUndamagedFileReadsWhole) {
    const Reading reading = readAllTables(original_);
    ASSERT_FALSE(reading.refusedAsDamaged) << reading.refusal;
    EXPECT_EQ(reading.tables, (std::map<std::string, std::string>{{"Big", "2000"},
                                                                   {"Small", "4"}}));
}

TEST_P(Damage, EveryCutAtAPageBoundaryIsRefusedOrNamesTheDamagedTable) {
    const size_t pages = bytes_.size() / JetPageSize;
    ASSERT_GT(pages, 10u);
    for (size_t keep = 3; keep < pages; ++keep) {
        const Reading reading = readAllTables(
            damaged([&](std::vector<char>& bytes) { bytes.resize(keep * JetPageSize); }));
        if (reading.refusedAsDamaged) continue;
        // Whatever is read is whole, and what is not is named as damaged.
        ASSERT_EQ(reading.tables.size(), 2u) << "cut at page " << keep;
        for (const auto& [name, got] : reading.tables)
            EXPECT_TRUE(got == "damaged" || got == (name == "Big" ? "2000" : "4"))
                << "cut at page " << keep << ": " << name << " read " << got;
        EXPECT_TRUE(reading.tables.at("Big") == "damaged" || reading.tables.at("Small") == "damaged")
            << "cut at page " << keep << " of " << pages << " passed as whole";
    }
}

TEST_P(Damage, ZeroedPagesAreFoundOut) {
    const auto owners = test::dataPagesByOwner(bytes_);
    ASSERT_TRUE(owners.count(test::CatalogDefinitionPage)) << "no catalog data page";
    struct Case {
        std::string what;
        std::function<void(std::vector<char>&)> change;
        bool refused;            // the whole file refused as damaged
        std::string damagedTable; // else: the table reported as damaged
    };
    auto zero = [](size_t page) {
        return [page](std::vector<char>& bytes) { test::zeroPage(bytes, page); };
    };
    // The table with most data pages is Big; the other user table with one page is Small.
    size_t bigPage = 0, smallPage = 0;
    for (const auto& [owner, pages] : owners) {
        if (owner == test::CatalogDefinitionPage) continue;
        if (pages.size() > 5) bigPage = pages[pages.size() / 2];
        else if (!smallPage) smallPage = pages.front();
    }
    ASSERT_NE(bigPage, 0u);
    ASSERT_NE(smallPage, 0u);
    const std::vector<Case> cases = {
        {"a data page of Big in the middle", zero(bigPage), false, "Big"},
        {"the one data page of Small", zero(smallPage), false, "Small"},
        {"every catalog data page (an empty catalog)",
         [&](std::vector<char>& bytes) {
             for (size_t page : owners.at(test::CatalogDefinitionPage))
                 zero(page)(bytes);
         },
         true, ""},
        {"the catalog's definition page", zero(2), true, ""},
    };
    for (const auto& c : cases) {
        const Reading reading = readAllTables(damaged(c.change));
        EXPECT_EQ(reading.refusedAsDamaged, c.refused) << c.what;
        if (c.refused) {
            EXPECT_NE(reading.refusal.find("damaged"), std::string::npos) << reading.refusal;
            continue;
        }
        EXPECT_EQ(reading.tables.at(c.damagedTable), "damaged") << c.what;
        for (const auto& [name, got] : reading.tables)
            if (name != c.damagedTable)
                EXPECT_EQ(got, name == "Big" ? "2000" : "4") << c.what << ": " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Damage, ::testing::Values(jet::Format::Jet4, jet::Format::Ace12),
                         [](const auto& info) {
                             return info.param == jet::Format::Jet4 ? "mdb" : "accdb";
                         });

} // namespace
} // namespace varrowmere
