// Every select and union query of the shared fixtures, as Jackcess prints its Jet SQL
// (design/NAME.json), is read by our parser: the hidden queries of forms and reports too, which
// hold most of the shapes. Skips when the fixtures are absent.

#include "convert/jetsql/JetExpressionParser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <gtest/gtest.h>

namespace varrowmere::test {
namespace {

// The statement without its PARAMETERS declaration.
std::string withoutParameters(std::string sql) {
    if (sql.rfind("PARAMETERS ", 0) != 0) return sql;
    // The declaration ends at the first ";" outside brackets.
    int depth = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] == '[')
            ++depth;
        else if (sql[i] == ']')
            --depth;
        else if (sql[i] == ';' && depth == 0)
            return sql.substr(i + 1);
    }
    return sql;
}

TEST(JetSqlCorpusTest, EverySelectAndUnionOfTheFixturesIsRead) {
    const std::filesystem::path design = std::filesystem::path(VARROWMERE_FIXTURES_DIR) / "design";
    if (!std::filesystem::is_directory(design)) GTEST_SKIP() << "no fixtures at " << design;
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(design)) {
        QFile file(QString::fromStdString(entry.path().string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        for (const QJsonValue& value : root.value("queries").toArray()) {
            const QJsonObject query = value.toObject();
            const QString type = query.value("type").toString();
            if (type != "SELECT" && type != "UNION") continue;
            std::string sql = withoutParameters(query.value("sql").toString().toStdString());
            SCOPED_TRACE(entry.path().filename().string() + ": " +
                         query.value("name").toString().toStdString());
            EXPECT_NO_THROW({
                try {
                    JetExpressionParser::parseUnion(sql);
                } catch (const JetSyntaxError& error) {
                    ADD_FAILURE() << error.what();
                    throw;
                }
            });
            ++read;
        }
    }
    EXPECT_GT(read, 40); // the Northwind sample alone holds more
}

} // namespace
} // namespace varrowmere::test
