// A writer-made file's saved queries converted into real documents of both engines: the queries
// the engine takes are stored and return the rows asked of the data, the others are named in
// the run's notes. With Firebird the table and field whose names are longer than 31 bytes are
// shortened in the document, and the query that reads them reads the shortened names.

#include "Fixtures.h"
#include "ScriptedHost.h"
#include "convert/run/ConversionDriver.h"
#include "convert/run/QueryCarrier.h"
#include "jetwriter/DatabasePlan.h"
#include "platform/access/AccessSourceProvider.h"
#include "platform/engine/EngineFactory.h"
#include "support/FirebirdOdb.h"
#include "support/OdbDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

std::vector<BaseQuery> storedQueries; // the queries of the last document finished

// The real document, keeping a copy of the queries it stores.
class QueryKeepingDocument : public BaseDocument {
  public:
    explicit QueryKeepingDocument(std::unique_ptr<BaseDocument> inner) : inner_(std::move(inner)) {}
    Statement& statement() override { return inner_->statement(); }
    void finish() override {
        storedQueries = queries();
        for (const BaseQuery& q : queries())
            inner_->addQuery(q);
        inner_->finish();
    }
    void abandon() override { inner_->abandon(); }

  private:
    std::unique_ptr<BaseDocument> inner_;
};

class QueryKeepingOffice : public Office {
  public:
    explicit QueryKeepingOffice(DocumentEngine engine) : office_(makeOffice(engine)) {}
    std::unique_ptr<BaseDocument> createDocument(const std::string& outputPath) override {
        return std::make_unique<QueryKeepingDocument>(office_->createDocument(outputPath));
    }

  private:
    std::unique_ptr<Office> office_;
};

// The first column of every row the statement returns in the finished document, sorted.
std::vector<std::string> firstColumn(DocumentEngine engine, const std::string& path,
                                     const std::string& sql) {
    std::vector<std::string> values;
    if (engine == DocumentEngine::Firebird) {
        for (const Row& row : FirebirdOdb::open(path).query(sql))
            values.push_back(row.at(0).isNull() ? "NULL" : row.at(0).text);
    } else {
        for (const TextRow& row : OdbDatabase::open(path).query(sql))
            values.push_back(row.at(0).value_or("NULL"));
    }
    std::sort(values.begin(), values.end());
    return values;
}

class SavedQueryConversion : public ::testing::TestWithParam<DocumentEngine> {};

TEST_P(SavedQueryConversion, StoredQueriesReturnTheRowsAskedForAndTheOthersAreNamed) {
    ScratchFolder in, out;
    const jet::DatabasePlan plan = jet::savedQueryDatabase();
    const std::string source = (in.path() / "Queries.mdb").string();
    jet::writeDatabase(plan, source, plan.format);

    ScriptedHost host;
    host.files = {source};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = GetParam();
    PreviewSession state;
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    [](const ConversionOptions& o, StopToken&) {
                                        return std::make_unique<QueryKeepingOffice>(o.engine);
                                    }});
    storedQueries.clear();
    driver.run(host);
    EXPECT_TRUE(host.faults.empty());

    // What Access returns for each query that can be carried (parameters left empty).
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Orders of a Customer", {}},
        {"Customer Totals", {"Alfa", "Bravo"}},
        {"Top Sellers", {"Ann"}},
    };
    const std::string path = (out.path() / "Queries.odb").string();
    ASSERT_EQ(storedQueries.size(), expected.size());
    for (const BaseQuery& query : storedQueries) {
        SCOPED_TRACE(query.name + ": " + query.command);
        const auto rows = expected.find(query.name);
        ASSERT_NE(rows, expected.end());
        EXPECT_EQ(firstColumn(GetParam(), path, QueryCarrier::withParametersAsNull(query.command)),
                  rows->second);
    }
    // The two that cannot be carried are named, each with its reason.
    auto noted = [&](const std::string& text) {
        return std::any_of(host.notes.begin(), host.notes.end(), [&](const std::string& note) {
            return note.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(noted("query \"Top Quarter of Orders\" (SELECT) not carried: cannot be translated"));
    EXPECT_TRUE(noted("query \"Archived Orders\" (SELECT) not carried: cannot be translated"));
    // The datatype view lists every query with its kind and whether it was carried.
    std::map<std::string, std::string> listed;
    for (int i = 1; i <= state.datatypes.count(); ++i) {
        const DatatypeRow& row = state.datatypes.row(i);
        if (row.subItems[0] == "(saved query)")
            listed[row.table] = row.subItems[1] + " / " + row.subItems[2];
    }
    EXPECT_EQ(listed, (std::map<std::string, std::string>{
                          {"Archived Orders", "Query: SELECT / Not carried"},
                          {"Customer Totals", "Query: SELECT / Base query"},
                          {"Orders of a Customer", "Query: SELECT / Base query"},
                          {"Top Quarter of Orders", "Query: SELECT / Not carried"},
                          {"Top Sellers", "Query: SELECT / Base query"}}));
    if (GetParam() == DocumentEngine::Firebird) {
        EXPECT_TRUE(noted("Table Quarterly Order Totals by Salesperson is named"));
        const auto topSellers = std::find_if(storedQueries.begin(), storedQueries.end(),
                                             [](const BaseQuery& q) { return q.name == "Top Sellers"; });
        ASSERT_NE(topSellers, storedQueries.end());
        EXPECT_EQ(topSellers->command.find("Quarterly Order Totals by Salesperson\""),
                  std::string::npos)
            << "the long name itself is not in the document";
    }
}

// The SQL Preview lists the queries after the file's other statements; a query edited there is
// checked when it runs and stored as edited.
TEST_P(SavedQueryConversion, QueriesAreListedInThePreviewAndStoredAsEdited) {
    ScratchFolder in, out;
    const jet::DatabasePlan plan = jet::savedQueryDatabase();
    const std::string source = (in.path() / "Queries.mdb").string();
    jet::writeDatabase(plan, source, plan.format);

    ScriptedHost host;
    host.files = {source};
    host.opts.outputFolder = out.asFolderText();
    host.opts.engine = GetParam();
    host.opts.preview = PreviewMode::PerFile;
    PreviewSession state;
    std::vector<std::string> listedQueries;
    std::string edited;
    host.onShowPreview = [&](StatementRunner& runner) {
        StatementList& list = state.statements;
        for (int i = 1; i <= list.count(); ++i) {
            if (list.kind(i) != StatementKind::Query) {
                EXPECT_TRUE(listedQueries.empty()) << "a statement after the queries: " << list.text(i);
                continue;
            }
            listedQueries.push_back(list.queryName(i));
            if (list.queryName(i) == "Top Sellers") {
                // Every seller instead of those above 100.
                const std::string text = list.text(i);
                edited = text.substr(0, text.find(" WHERE "));
                list.setText(i, edited);
            }
        }
        runner.executeRange(1, list.count());
        return PreviewDecision::RunAll;
    };
    ConversionDriver driver(state, {[] { return std::make_unique<AccessSourceProvider>(); },
                                    [](const ConversionOptions& o, StopToken&) {
                                        return std::make_unique<QueryKeepingOffice>(o.engine);
                                    }});
    storedQueries.clear();
    driver.run(host);
    EXPECT_TRUE(host.faults.empty());

    EXPECT_EQ(listedQueries, (std::vector<std::string>{"Orders of a Customer", "Customer Totals",
                                                       "Top Sellers"}));
    const auto topSellers = std::find_if(storedQueries.begin(), storedQueries.end(),
                                         [](const BaseQuery& q) { return q.name == "Top Sellers"; });
    ASSERT_NE(topSellers, storedQueries.end());
    EXPECT_EQ(topSellers->command, edited);
    const std::string path = (out.path() / "Queries.odb").string();
    EXPECT_EQ(firstColumn(GetParam(), path, topSellers->command),
              (std::vector<std::string>{"Ann", "Bob"}));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, SavedQueryConversion,
                         ::testing::Values(DocumentEngine::Hsqldb, DocumentEngine::Firebird),
                         [](const auto& info) {
                             return info.param == DocumentEngine::Firebird ? "Firebird" : "Hsqldb";
                         });

} // namespace
