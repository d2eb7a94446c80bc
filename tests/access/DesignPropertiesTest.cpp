// The field and table properties Access's designer sets (descriptions, captions, formats,
// validation rules, defaults, lookups, required), read from every shared fixture and compared
// with what an independent reader (Jackcess) reads from it: design/NAME.json.

#include "AccessFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

namespace varrowmere::test {
namespace {

// Collects the stem of each .json file in the design folder and sorts them, so test names keep a
// stable order. The error_code overload makes a missing folder give no names instead of throwing;
// the single "(no fixtures)" entry then keeps the suite instantiated so that it can skip.
std::vector<std::string> designFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fixturesDir() / "design", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    if (names.empty()) names.push_back("(no fixtures)");
    return names;
}

// Gives the empty string for a null, absent or non-string value, so a property the independent
// reader left out compares equal to an empty one.
std::string text(const QJsonValue& value) {
    return value.isString() ? value.toString().toStdString() : std::string();
}

class DesignProperties : public ::testing::TestWithParam<std::string> {};

TEST_P(DesignProperties, AsAnIndependentReaderReadsThem) {
    if (!haveFixtures() || GetParam() == "(no fixtures)") GTEST_SKIP() << "no shared fixtures";
    std::filesystem::path source;
    // When both an .mdb and an .accdb exist, the .accdb is used because it is checked last.
    for (const char* ext : {".mdb", ".accdb"})
        if (auto p = accessFixture(GetParam() + ext); std::filesystem::exists(p)) source = p;
    ASSERT_FALSE(source.empty());
    QFile file(
        QString::fromStdString((fixturesDir() / "design" / (GetParam() + ".json")).string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object();
    const auto database = openAccess(source);
    int fieldsCompared = 0;
    for (const QJsonValue& tableValue : expected["tables"].toArray()) {
        const QJsonObject table = tableValue.toObject();
        const std::string name = table["name"].toString().toStdString();
        const TableDesign design = database->tableDesign(name);
        EXPECT_EQ(design.description, text(table["description"])) << name;
        for (const QJsonValue& columnValue : table["columns"].toArray()) {
            const QJsonObject column = columnValue.toObject();
            const std::string where = name + "." + column["name"].toString().toStdString();
            // field() gives null for an unknown column name; the ASSERT stops the test before that
            // pointer is dereferenced.
            const FieldDesign* field = design.field(column["name"].toString().toStdString());
            ASSERT_NE(field, nullptr) << where;
            EXPECT_EQ(field->description, text(column["description"])) << where;
            EXPECT_EQ(field->caption, text(column["caption"])) << where;
            EXPECT_EQ(field->format, text(column["format"])) << where;
            EXPECT_EQ(field->validationRule, text(column["validationRule"])) << where;
            // A multi-value field's list of values is kept with its value table, not read here.
            if (column["type"].toString() != "COMPLEX_TYPE")
                EXPECT_EQ(field->rowSource, text(column["rowSource"])) << where;
            // A missing default compares as the empty string, the same as a default the JSON
            // leaves out.
            EXPECT_EQ(field->defaultValue.value_or(""), text(column["default"])) << where;
            // Required is expected only where the JSON holds the string "true"; any other value, a
            // JSON boolean included, expects it unset.
            EXPECT_EQ(field->required, text(column["required"]) == "true") << where;
            ++fieldsCompared;
        }
    }
    // Fails when tables are listed but no column was compared, and equally when none are listed
    // but one was.
    EXPECT_EQ(fieldsCompared > 0, !expected["tables"].toArray().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DesignProperties, ::testing::ValuesIn(designFiles()),
                         [](const auto& info) {
                             // Parameter names may hold only letters, digits and underscores, so
                             // every other character, such as each hyphen in "v2007-complex",
                             // becomes '_'.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
} // namespace varrowmere::test
