#include "platform/office/HsqldbDocument.h"

#include "platform/odb/OdbXml.h"
#include "platform/office/EmbeddedDatabase.h"

namespace varrowmere {

HsqldbDocument::HsqldbDocument(std::string outputPath, StopToken& stop)
    : PackagedDocument(std::move(outputPath), stop),
      database_(std::make_unique<EmbeddedDatabase>(&stop)),
      statement_(this->outputPath()) {
    // Nothing is written at the output path until the document is finished: a file there stays
    // as it was when this document is abandoned, dropped or the process dies.
    statement_.attach(&database_->connection());
}

HsqldbDocument::~HsqldbDocument() = default;

void HsqldbDocument::discard() {
    statement_.attach(nullptr);
    database_.reset(); // closed unwritten, its folder removed
}

void HsqldbDocument::commit() {
    statement_.attach(nullptr);
    // Whatever happens below, the database and its folder are gone afterwards.
    const std::unique_ptr<EmbeddedDatabase> database = std::move(database_);
    stopToken().reached(RunStage::Checkpoint);
    stopToken().throwIfRaised();
    database->shutdown();
    writeEmbeddedPackage(OdbXml::hsqldbConnection, OdbPackage::hsqldbEntries(database->folder()));
}

} // namespace varrowmere
