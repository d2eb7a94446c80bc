#include "platform/office/HsqldbDocument.h"

#include "platform/office/EmbeddedDatabase.h"
#include "platform/office/OdbPackage.h"

#include "convert/StopRequest.h"

namespace varrowmere {

HsqldbDocument::HsqldbDocument(std::string outputPath)
    : outputPath_((OdbPackage::checkWritable(outputPath), std::move(outputPath))),
      database_(std::make_unique<EmbeddedDatabase>()), statement_(outputPath_) {
    // Nothing is written at the output path until the document is finished: a file there stays
    // as it was when this document is abandoned, dropped or the process dies.
    statement_.attach(&database_->connection());
}

HsqldbDocument::~HsqldbDocument() = default;

void HsqldbDocument::finish() {
    commit();
}

void HsqldbDocument::abandon() {
    if (!database_) throw DocumentError("The document " + outputPath_ + " is already finished");
    statement_.attach(nullptr);
    database_.reset(); // closed unwritten, its folder removed
}

void HsqldbDocument::commit() {
    if (!database_) throw DocumentError("The document " + outputPath_ + " is already finished");
    statement_.attach(nullptr);
    // Whatever happens below, the database and its folder are gone afterwards.
    const std::unique_ptr<EmbeddedDatabase> database = std::move(database_);
    StopRequest::holdAt("checkpoint");
    StopRequest::throwIfRaised();
    database->shutdown();
    OdbPackage::write(outputPath_, database->folder(), queries(), tables());
}

} // namespace varrowmere
