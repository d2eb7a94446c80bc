// Index definitions, autonumber flags, field properties and relationships as libmdb's schema
// export reads them from the files the writer makes, and what the writer refuses.
#include "jetwriter/DatabasePlan.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace varrowmere::jet {
namespace {

using T = ColumnType;

// The process id in the name keeps parallel test runs from sharing a file, and the extension
// follows the format.
std::filesystem::path tempFile(const std::string& name, Format format) {
    return std::filesystem::temp_directory_path() /
           ("jetwriter-design-" + name + "-" + std::to_string(::getpid()) + fileExtension(format));
}

// The lines of the export that carry the design: keys, indexes, NOT NULL, defaults,
// autonumbers (SERIAL) and relationships.
std::vector<std::string> designLines(const std::filesystem::path& file) {
    // Runs mdb-schema with the postgres backend. The 60-second wait is only checked, so whatever
    // output exists is read either way.
    QProcess p;
    p.start("mdb-schema", {"--indexes", "--relations", "--not-null", "--default-values",
                           QString::fromStdString(file.string()), "postgres"});
    EXPECT_TRUE(p.waitForFinished(60000));
    std::vector<std::string> lines;
    for (const QByteArray& raw : p.readAllStandardOutput().split('\n')) {
        // simplified() trims and collapses whitespace, so indentation in the export does not
        // affect the comparison.
        const std::string line = raw.simplified().toStdString();
        // The break keeps a line only once, even when it carries several of the marks.
        for (const char* mark : {"PRIMARY KEY", "INDEX ", "FOREIGN KEY", "does not enforce",
                                 "NOT NULL", "DEFAULT", "SERIAL"})
            if (line.find(mark) != std::string::npos) {
                lines.push_back(line);
                break;
            }
    }
    return lines;
}

// Parameterised by format, so one expected list must hold for both the .mdb and the .accdb file.
class DesignSchema : public ::testing::TestWithParam<Format> {};

TEST_P(DesignSchema, SchemaExportShowsTheDesign) {
    // Only the first design fixture is exported.
    const DatabasePlan plan = designFixtureDatabases().front();
    const auto file = tempFile(plan.name, GetParam());
    writeDatabase(plan, file, GetParam());
    // EXPECT_EQ compares whole vectors, so both the lines and their order must match: column
    // lines, then each table's indexes and key, with relationships last.
    const std::vector<std::string> expected = {
        R"("id" SERIAL,)",
        R"("name" VARCHAR (50) NOT NULL,)",
        R"("credit" NUMERIC(15,2) DEFAULT 0,)",
        R"("status" VARCHAR (20) DEFAULT 'new',)",
        R"("joined" TIMESTAMP WITHOUT TIME ZONE DEFAULT =Now(),)",
        R"("active" BOOLEAN NOT NULL DEFAULT TRUE,)",
        R"("visits" INTEGER DEFAULT -1.5)",
        // Indexes in the order Access stores them: by name.
        R"(CREATE INDEX "customers_country_idx" ON "customers" ("country");)",
        R"(CREATE UNIQUE INDEX "customers_email_idx" ON "customers" ("email");)",
        R"(ALTER TABLE "customers" ADD CONSTRAINT "customers_pkey" PRIMARY KEY ("id");)",
        R"("orderid" SERIAL,)",
        R"("customerid" INTEGER NOT NULL,)",
        R"(CREATE INDEX "orders_customerid_idx" ON "orders" ("customerid");)",
        R"(ALTER TABLE "orders" ADD CONSTRAINT "orders_pkey" PRIMARY KEY ("orderid");)",
        R"("qty" INTEGER NOT NULL DEFAULT 1)",
        R"(ALTER TABLE "orderlines" ADD CONSTRAINT "orderlines_pkey" PRIMARY KEY ("orderid", "line");)",
        R"(ALTER TABLE "Orders" ADD CONSTRAINT "orders_customerid_fk" FOREIGN KEY ("customerid") REFERENCES "Customers"("id") ON UPDATE CASCADE ON DELETE CASCADE DEFERRABLE INITIALLY IMMEDIATE;)",
        R"(ALTER TABLE "OrderLines" ADD CONSTRAINT "orderlines_orderid_fk" FOREIGN KEY ("orderid") REFERENCES "Orders"("orderid") DEFERRABLE INITIALLY IMMEDIATE;)",
        R"(ALTER TABLE "Visits" ADD CONSTRAINT "visits_customerid_fk" FOREIGN KEY ("customerid") REFERENCES "Customers"("id") ON DELETE CASCADE DEFERRABLE INITIALLY IMMEDIATE;)",
        R"(-- Relationship from "Tags" ("customerid") to "Customers"("id") does not enforce integrity.)",
    };
    EXPECT_EQ(designLines(file), expected);
    std::filesystem::remove(file);
}

// The parameter names become the test name suffixes "mdb" and "accdb".
INSTANTIATE_TEST_SUITE_P(Formats, DesignSchema, ::testing::Values(Format::Jet4, Format::Ace12),
                         [](const auto& info) {
                             return info.param == Format::Jet4 ? "mdb" : "accdb";
                         });

TEST(DesignSchema, WriterRefusesDesignsThatDoNotFitTheTable) {
    // Two plain columns, each misused by one case below.
    const std::vector<Column> two{{"ID", T::Long}, {"Name", T::Text, 5}};
    // Each case pairs an action with text that must appear in the writer's error message.
    const std::vector<std::pair<std::function<void(AccessWriter&)>, std::string>> cases = {
        {[&](AccessWriter& w) {
             w.beginTable("T", two, {{{"K", {"Nope"}, true, true}}, {}});
         },
         "index \"K\": no column \"Nope\""},
        {[&](AccessWriter& w) {
             w.beginTable("T", two, {{{"A", {"ID"}, true, true}, {"B", {"Name"}, true, true}}, {}});
         },
         "index \"B\": a second primary key"},
        {[&](AccessWriter& w) {
             // An index with no columns at all.
             w.beginTable("T", two, {{{"K", {}, false, false}}, {}});
         },
         "an index has 1 to 10 columns"},
        {[&](AccessWriter& w) {
             w.beginTable("T", two, {{}, {{"Nope", true, ""}}});
         },
         "rule for no column \"Nope\""},
        {[&](AccessWriter& w) {
             // A relationship that names "X" on one side and no columns on the other.
             w.addRelationship({"R", "A", {"X"}, "B", {}, true, false, false});
         },
         "needs a name, both tables and pairs of columns"},
    };
    for (const auto& [act, message] : cases) {
        const auto file = tempFile("refused", Format::Jet4);
        // Both the constructor and the action run inside the try, so a JetWriterError from either
        // is checked. Any other exception escapes and fails the test.
        try {
            AccessWriter w(file, Format::Jet4);
            act(w);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const JetWriterError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        // Whether the case was refused or not, no file may be left at the path.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

} // namespace
} // namespace varrowmere::jet
