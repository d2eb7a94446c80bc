#include "platform/odb/PackagedDocument.h"

#include "platform/odb/OdbXml.h"

namespace varrowmere {

PackagedDocument::PackagedDocument(std::string outputPath)
    : outputPath_((OdbPackage::checkWritable(outputPath), std::move(outputPath))) {}

void PackagedDocument::finish() {
    if (done_) throw DocumentError("The document " + outputPath_ + " is already finished");
    done_ = true;
    commit();
}

void PackagedDocument::abandon() {
    if (done_) throw DocumentError("The document " + outputPath_ + " is already finished");
    done_ = true;
    discard();
}

void PackagedDocument::throwFinished(const std::string& outputPath) {
    throw DocumentError("The document " + outputPath +
                        " has been finished: no more statements can run in it");
}

void PackagedDocument::writeEmbeddedPackage(
    std::string_view connection, const std::vector<OdbPackage::Entry>& databaseEntries) const {
    OdbPackage::write(outputPath_, OdbXml::content(connection, queries(), tables()),
                      databaseEntries);
}

} // namespace varrowmere
