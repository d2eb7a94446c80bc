#include "platform/firebird/FirebirdDocument.h"

#include "platform/firebird/FirebirdDatabase.h"
#include "platform/office/OdbPackage.h"
#include "platform/office/OdbXml.h"

#include <filesystem>

namespace varrowmere {

namespace {

class FirebirdTableRows : public RowWriter {
  public:
    FirebirdTableRows(FirebirdDatabase& database, const TableSchema& schema)
        : writer_(database, schema) {}
    void insert(const Row& row, const std::string& statementText) override {
        writer_.insert(row, statementText);
    }

  private:
    FirebirdRowWriter writer_;
};

} // namespace

void writeFirebirdPackage(const std::string& outputPath, const std::string& backupFile) {
    std::vector<OdbPackage::Entry> entries;
    if (!backupFile.empty()) entries.push_back({FirebirdDocument::backupEntry, backupFile});
    OdbPackage::write(outputPath, OdbXml::content(OdbXml::firebirdConnection), entries);
}

void FirebirdStatement::execute(const std::string& sql) {
    if (!database_) {
        throw DocumentError("The document " + outputPath_ +
                            " has been finished: no more statements can run in it");
    }
    database_->execute(sql);
}

namespace {

std::string copyOf(const std::string& newDatabase, const std::string& folder) {
    const std::string path = folder + "/firebird.fdb";
    std::error_code error;
    if (!std::filesystem::copy_file(newDatabase, path, error))
        throw DocumentError("Cannot start a Firebird database in " + folder + ": " +
                            error.message());
    return path;
}

} // namespace

FirebirdDocument::FirebirdDocument(std::string outputPath, const std::string& newDatabase)
    : outputPath_(std::move(outputPath)), folder_("varrowmere-fb"),
      database_(FirebirdDatabase::attach(copyOf(newDatabase, folder_.path()))),
      statement_(outputPath_) {
    writeFirebirdPackage(outputPath_, {});
    statement_.attach(database_.get());
}

FirebirdDocument::~FirebirdDocument() {
    statement_.attach(nullptr);
    database_.reset(); // detached before its folder goes
}

std::unique_ptr<RowWriter> FirebirdDocument::rowWriter(const TableSchema& schema) {
    if (!database_) return nullptr;
    return std::make_unique<FirebirdTableRows>(*database_, schema);
}

void FirebirdDocument::finish() {
    commit();
}

void FirebirdDocument::abandon() {
    commit();
}

void FirebirdDocument::commit() {
    if (!database_) throw DocumentError("The document " + outputPath_ + " is already finished");
    statement_.attach(nullptr);
    const std::unique_ptr<FirebirdDatabase> database = std::move(database_);
    database->close();
    const std::string backup = folder_.path() + "/firebird.fbk";
    FirebirdDatabase::backup(database->path(), backup);
    writeFirebirdPackage(outputPath_, backup);
}

} // namespace varrowmere
