// Writes Firebird documents for the LibreOffice acceptance test, which opens them in the office.
//
//   firebird_probe sample <out.odb>   the sample tables, every value form
//   firebird_probe keys <out.odb>     a table with a primary key and an identity column
//   firebird_probe shortened <out.odb> tables and fields whose names were too long for
//                                      Firebird, written as a conversion writes them
//
// Exit status: 0 done, 2 DocumentError, 3 SqlError, 1 usage or anything else.

#include "convert/design/KeyStatements.h"
#include "convert/values/RowBatch.h"
#include "convert/values/Statements.h"
#include "platform/firebird/FirebirdOffice.h"

#include <iostream>
#include <stdexcept>
#include <string>

using namespace varrowmere;

namespace {

// Writes two tables that cover the value forms. The first has a name with a doubled quote, text
// beyond ASCII, a null and dates. The second table's quoted name holds doubled quotes, so the
// stored name itself contains quote characters; it adds a boolean, a large double, a text blob and
// a timestamp with a fraction of a second. finish() comes last, after every statement.
void writeSample(const std::string& path) {
    FirebirdOffice office;
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    statement.execute(
        R"(CREATE TABLE "Customers"( "ID" BIGINT , "Name" VARCHAR(75) , "Born" DATE  ))");
    statement.execute(
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (1, 'Smith', DATE '1970-01-02' ))");
    statement.execute(
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (2, 'O''Brien', Null ))");
    statement.execute(
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (3, 'Zoë 😀', DATE '2001-12-31' ))");
    statement.execute(
        R"(CREATE TABLE "Odd ""Names"""( "Flag" BOOLEAN , "Amount" DOUBLE PRECISION , )"
        R"("Note" BLOB SUB_TYPE TEXT , "At" TIMESTAMP  ))");
    // The blob literal is split between a raw string and an ordinary one so that "\r\n" becomes a
    // real carriage return and line feed inside the SQL text; a raw string would keep the
    // backslashes as written.
    statement.execute(
        R"(INSERT INTO "Odd ""Names"""( "Flag", "Amount", "Note", "At" ) VALUES (TRUE, 1e+20, 'line one)"
        "\r\nline two', TIMESTAMP '1999-12-31 23:59:00.5' )");
    statement.execute(
        R"(INSERT INTO "Odd ""Names"""( "Flag", "Amount", "Note", "At" ) VALUES (FALSE, -2.5, Null, Null ))");
    document->finish();
}

void writeKeys(const std::string& path) {
    FirebirdOffice office;
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    // The identity column is declared with the Firebird clause, but both inserts give their own
    // numbers, 1 and 5, leaving a gap as stored autonumbers can.
    statement.execute("CREATE TABLE \"Keyed\"( \"ID\" BIGINT " +
                      identityClause(SqlDialect::Firebird) + " NOT NULL, \"Name\" VARCHAR(25)  )");
    statement.execute(R"(INSERT INTO "Keyed"( "ID", "Name" ) VALUES (1, 'one' ))");
    statement.execute(R"(INSERT INTO "Keyed"( "ID", "Name" ) VALUES (5, 'five' ))");
    statement.execute(addPrimaryKeyStatement("Keyed", "PK_Keyed", {"ID"}));
    // Restarts the identity at the largest stored number, 5. The Firebird form passes the value as
    // given, and the keys test shows the next generated number is one past it, so a row added in
    // the office gets 6.
    statement.execute(restartIdentityStatement("Keyed", "ID", 5, SqlDialect::Firebird));
    document->finish();
}

// Returns the builder's text only when build succeeded; a false result becomes invalid_argument,
// which main reports with exit status 1. The returned reference points into the builder, so it is
// read before the builder is used again.
const std::string& built(InsertBuilder& builder, const Row& row) {
    if (!builder.build(row)) throw std::invalid_argument("a value does not fit its column");
    return builder.text();
}

// A Text field of defined size 20, the only text form the shortened tables need.
Field textField(std::string name) {
    Field f;
    f.name = std::move(name);
    f.type = FieldType::Text;
    f.definedSize = 20;
    return f;
}

// A LongInteger field of defined size 4, used for each table's ID.
Field longField(std::string name) {
    Field f;
    f.name = std::move(name);
    f.type = FieldType::LongInteger;
    f.definedSize = 4;
    return f;
}

// The long table name begins with the characters of `fits`, and `fits` is reserved in `tables`
// before either table is described. Both tables then go through the same name scope and datatype
// list, so the long name and the two long field names are described the way a conversion describes
// them.
void writeShortened(const std::string& path) {
    FirebirdOffice office;
    auto document = office.createDocument(path);
    const std::string fits = "Customer addresses of the north";
    NameScope tables;
    tables.reserve(fits);
    DatatypeList datatypes;
    const TableSchema first =
        describeTable("Customer addresses of the northern region",
                      {longField("ID"), textField("Telephone number of the contact person"),
                       textField("Telephone number of the contact person, mobile")},
                      datatypes, {.textMapping = true, .dialect = SqlDialect::Firebird},
                      &tables);
    const TableSchema second = describeTable(fits, {longField("ID")}, datatypes,
                                             {.textMapping = true, .dialect = SqlDialect::Firebird},
                                             &tables);
    document->statement().execute(createTableStatement(first));
    document->statement().execute(createTableStatement(second));
    // The first table's rows go through a prepared batch insert. The same Row object is filled
    // twice, and the second time its third field is set to null. insert returns the rows it
    // rejected, and any rejection ends the run with runtime_error and exit status 1.
    RowBatch batch(first);
    auto rows = document->statement().prepareRows(batch);
    Row row(3);
    row[0].setInteger(1);
    row[1].setText("555-1");
    row[2].setText("0170-1");
    batch.add(row);
    row[0].setInteger(2);
    row[1].setText("555-2");
    row[2].setNull();
    batch.add(row);
    if (!rows->insert(batch).empty()) throw std::runtime_error("a row was rejected");
    Row other(1);
    other[0].setInteger(3);
    // The second table gets a single INSERT built from its schema instead of a batch, so both
    // insert paths meet the shortened names.
    InsertBuilder otherText(second);
    document->statement().execute(built(otherText, other));
    document->finish();
}

} // namespace

// Needs exactly a mode and an output path. The catch clauses are tried in order, so SqlError (3)
// and DocumentError (2) are matched before the general std::exception handler gives 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: firebird_probe sample|keys|shortened <out.odb>\n";
        return 1;
    }
    const std::string mode = argv[1];
    try {
        if (mode == "sample")
            writeSample(argv[2]);
        else if (mode == "keys")
            writeKeys(argv[2]);
        else if (mode == "shortened")
            writeShortened(argv[2]);
        else {
            std::cerr << "unknown mode " << mode << "\n";
            return 1;
        }
    } catch (const SqlError& error) {
        std::cerr << "SqlError: " << error.what() << "\n";
        return 3;
    } catch (const DocumentError& error) {
        std::cerr << "DocumentError: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
