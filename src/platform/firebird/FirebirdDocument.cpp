#include "platform/firebird/FirebirdDocument.h"

#include "platform/firebird/FirebirdBackupStream.h"
#include "platform/firebird/FirebirdDatabase.h"
#include "platform/firebird/FirebirdRowWriter.h"
#include "platform/odb/OdbXml.h"

#include <filesystem>
#include <stdexcept>

namespace varrowmere {

namespace {

// A table's row batches through one prepared INSERT. A row the engine refuses (or whose value
// does not fit) is left out and named in the result; the others stay in the table.
class FirebirdRowInserter : public RowInserter {
  public:
    FirebirdRowInserter(FirebirdDatabase& database, const TableSchema& schema)
        : writer_(database, schema) {}
    std::vector<size_t> insert(const RowBatch& batch) override {
        std::vector<size_t> rejected;
        for (size_t i = 0; i < batch.rows(); ++i) {
            try {
                writer_.insert(batch, i);
            } catch (const SqlError&) {
                rejected.push_back(i);
            } catch (const std::invalid_argument&) {
                rejected.push_back(i);
            }
        }
        return rejected;
    }

  private:
    FirebirdRowWriter writer_;
};

} // namespace

void writeFirebirdPackage(const std::string& outputPath, const std::string& backupFile) {
    std::vector<OdbPackage::Entry> entries;
    if (!backupFile.empty())
        entries.push_back({FirebirdDocument::backupEntry, backupFile, false, {}});
    OdbPackage::write(outputPath, OdbXml::content(OdbXml::firebirdConnection), entries);
}

void FirebirdStatement::execute(const std::string& sql) {
    if (!database_) PackagedDocument::throwFinished(outputPath_);
    database_->execute(sql);
}

std::vector<std::string> FirebirdStatement::columnValues(const std::string& sql) {
    if (!database_) PackagedDocument::throwFinished(outputPath_);
    std::vector<std::string> values;
    for (const Row& row : database_->query(sql)) {
        if (row.empty() || row[0].isNull()) continue;
        const Value& v = row[0];
        switch (v.kind) {
        case Value::Kind::Text:
        case Value::Kind::Decimal:
            values.push_back(v.text);
            break;
        case Value::Kind::Double:
        case Value::Kind::Single:
            values.push_back(std::to_string(v.real));
            break;
        default:
            values.push_back(std::to_string(v.integer));
            break;
        }
    }
    return values;
}

void FirebirdStatement::checkQuery(const std::string& sql) {
    if (!database_) PackagedDocument::throwFinished(outputPath_);
    database_->checkQuery(sql);
}

std::unique_ptr<RowInserter> FirebirdStatement::prepareRows(const RowBatch& shape) {
    if (!database_) PackagedDocument::throwFinished(outputPath_);
    return std::make_unique<FirebirdRowInserter>(*database_, shape.schema());
}

namespace {

std::string copyOf(const std::string& newDatabase, const std::string& folder) {
    const std::string path = folder + "/firebird.fdb";
    std::error_code error;
    if (!std::filesystem::copy_file(newDatabase, path, error)) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored); // no half copy stays behind
        const std::uintmax_t size = std::filesystem::file_size(newDatabase, ignored);
        if (error == std::errc::no_space_on_device || (!ignored && roomBelow(folder, size)))
            throw DocumentError("The temporary folder is full: no room for a Firebird database "
                                "in " + folder + " (set TMPDIR to a folder with room)");
        throw DocumentError("Cannot start a Firebird database in " + folder + ": " +
                            error.message());
    }
    return path;
}

} // namespace

FirebirdDocument::FirebirdDocument(std::string outputPath, const std::string& newDatabase,
                                   StopToken& stop)
    : PackagedDocument(std::move(outputPath), stop), folder_("varrowmere-fb"),
      database_(FirebirdDatabase::attach(copyOf(newDatabase, folder_.path()), &stop)),
      statement_(this->outputPath()) {
    // Nothing is written at the output path until the document is finished: a file there stays
    // as it was when this document is abandoned, dropped or the process dies.
    statement_.attach(database_.get());
}

FirebirdDocument::~FirebirdDocument() {
    statement_.attach(nullptr);
    database_.reset(); // detached before its folder goes
}

void FirebirdDocument::discard() {
    statement_.attach(nullptr);
    database_.reset(); // detached unwritten; its folder goes with the document
}

void FirebirdDocument::commit() {
    statement_.attach(nullptr);
    const std::unique_ptr<FirebirdDatabase> database = std::move(database_);
    // Every row is committed before the backup starts. The database stays attached until the
    // package is written (its destructor detaches it): the backup's own attachment then shares
    // the open database instead of opening the file again, which for a small document is a
    // good part of its time.
    database->commitRows();
    // The backup goes into the package while the engine makes it: compressing it runs beside
    // the engine, and no backup file is written (only a FIFO in the document's own folder). A
    // failure of either ends the other (the stream's destructor waits for the engine to
    // finish) and leaves no document.
    FirebirdBackupStream backup(database->path(), folder_.path() + "/firebird.fbk", &stopToken());
    writeEmbeddedPackage(
        OdbXml::firebirdConnection,
        {{FirebirdDocument::backupEntry, {}, false, [&backup](char* buffer, size_t size) {
              return backup.read(buffer, size);
          }}});
}

} // namespace varrowmere
