// A helper program for the tests that need a process of their own: the JVM can be created only
// once per process, so a missing Java or jar is tried here, and the acceptance test gets its
// documents from here.
//
//   office_probe create <out.odb>   create and finish an empty document
//   office_probe nolibjvm           start Java from a libjvm.so that does not exist
//   office_probe sample <out.odb>   write the document the LibreOffice acceptance test checks
//   office_probe initial <out.odb>  create a document and end without finishing it
//   office_probe bulk <out.odb> <n> a table "Bulk" of n rows sent as row batches, the way a
//                                   conversion sends them: ID 1..n, Name, Born, Notes
//
// Exit status: 0 done, 2 DocumentError, 3 SqlError, 1 usage or anything else; the error's text is
// printed on stderr.

#include "convert/values/RowBatch.h"
#include "platform/office/HsqldbOffice.h"
#include "platform/odb/OdbPackage.h"
#include "platform/office/JavaVm.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

using namespace varrowmere;

namespace {

void writeSample(const std::string& path) {
    HsqldbOffice office;
    auto document = office.createDocument(path);
    Statement& statement = document->statement();
    statement.execute(
        R"(CREATE TABLE "Customers"( "ID" BIGINT , "Name" VARCHAR(75) , "Born" DATE  ))");
    statement.execute(
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (1, 'Smith', {d '1970-01-02'} ))");
    statement.execute(
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (2, 'O''Brien', Null ))");
    statement.execute(
        R"(INSERT INTO "Customers"( "ID", "Name", "Born" ) VALUES (3, 'Zoë 😀', {d '2001-12-31'} ))");
    statement.execute(
        R"(CREATE TABLE "Odd ""Names"""( "Flag" BOOLEAN , "Amount" DOUBLE , "Note" LONGVARCHAR , "At" TIMESTAMP  ))");
    statement.execute(
        R"(INSERT INTO "Odd ""Names"""( "Flag", "Amount", "Note", "At" ) VALUES (-1, 1E+20, 'line one)"
        "\r\nline two', {ts '1999-12-31 23:59:00.5'} )");
    statement.execute(
        R"(INSERT INTO "Odd ""Names"""( "Flag", "Amount", "Note", "At" ) VALUES (0, -2.5, Null, Null ))");
    document->finish();
}

void writeBulk(const std::string& path, long rows) {
    std::vector<Field> fields(4);
    fields[0] = {"ID", FieldType::LongInteger, 4};
    fields[1] = {"Name", FieldType::Text, 50};
    fields[2] = {"Born", FieldType::DateTime, 8};
    fields[3] = {"Notes", FieldType::Memo, 0};
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Bulk", fields, datatypes, {.textMapping = true});
    HsqldbOffice office;
    auto document = office.createDocument(path);
    document->statement().execute(createTableStatement(schema));
    RowBatch batch(schema);
    auto inserter = document->statement().prepareRows(batch);
    if (!inserter) throw DocumentError("row batches are not available");
    Row row(4);
    for (long i = 1; i <= rows; ++i) {
        row[0].setInteger(i);
        row[1].setText("Name " + std::to_string(i));
        row[2].setDateTime({1900 + static_cast<int>(i % 120), 1 + static_cast<int>(i % 12), 1});
        row[3].setText(std::string(static_cast<size_t>(i % 7) * 40, 'n'));
        batch.add(row);
        if (batch.rows() == 1000 || i == rows) {
            if (!inserter->insert(batch).empty()) throw DocumentError("a row was rejected");
            batch.clear();
        }
    }
    inserter.reset();
    document->finish();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: office_probe create|initial|nolibjvm|sample [out.odb]\n";
        return 1;
    }
    const std::string mode = argv[1];
    try {
        if (mode == "create" && argc == 3) {
            HsqldbOffice office;
            // A second attempt must fail the same clear way, not crash.
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    office.createDocument(argv[2])->finish();
                    break;
                } catch (const DocumentError& error) {
                    if (attempt == 1) throw;
                    std::cerr << "first attempt: " << error.what() << "\n";
                }
            }
        } else if (mode == "nolibjvm") {
            JavaVm::start(JavaVmOptions{{"/nonexistent/java/lib/server/libjvm.so"},
                                        JavaVm::defaultHsqldbJar()});
        } else if (mode == "initial" && argc == 3) {
            // A document stored before its database was first opened: no database entries.
            OdbPackage::write(argv[2]);
        } else if (mode == "sample" && argc == 3) {
            writeSample(argv[2]);
        } else if (mode == "bulk" && argc == 4) {
            writeBulk(argv[2], std::atol(argv[3]));
        } else {
            std::cerr << "unknown mode " << mode << "\n";
            return 1;
        }
    } catch (const DocumentError& error) {
        std::cerr << "DocumentError: " << error.what() << "\n";
        return 2;
    } catch (const SqlError& error) {
        std::cerr << "SqlError: " << error.what() << "\n";
        return 3;
    }
    return 0;
}
