#include "platform/office/HsqldbDocument.h"

#include "platform/office/EmbeddedDatabase.h"
#include "platform/office/OdbPackage.h"

namespace varrowmere {

HsqldbDocument::HsqldbDocument(std::string outputPath)
    : outputPath_(std::move(outputPath)), database_(std::make_unique<EmbeddedDatabase>()),
      statement_(outputPath_) {
    // A document without database entries is a new, empty embedded database to the office, as
    // in a Base document stored before its first connection.
    OdbPackage::write(outputPath_);
    statement_.attach(&database_->connection());
}

HsqldbDocument::~HsqldbDocument() = default;

void HsqldbDocument::finish() {
    commit();
}

void HsqldbDocument::abandon() {
    commit();
}

void HsqldbDocument::commit() {
    if (!database_) throw DocumentError("The document " + outputPath_ + " is already finished");
    statement_.attach(nullptr);
    // Whatever happens below, the database and its folder are gone afterwards.
    const std::unique_ptr<EmbeddedDatabase> database = std::move(database_);
    database->shutdown();
    OdbPackage::write(outputPath_, database->folder());
}

} // namespace varrowmere
