/*
 * Packaging steps shared by documents under construction: checking that the target can be written,
 * refusing to finish twice, and turning forms and Basic library text into package entries for
 * OdbPackage::write. finish() and abandon() each mark the document done and then call commit() or
 * discard(). writeEmbeddedPackage appends the form and Basic entries after the database entries
 * and writes content.xml naming the same form folders.
 */
#include "platform/odb/PackagedDocument.h"

#include "platform/odb/BasicXml.h"
#include "platform/odb/FormXml.h"
#include "platform/odb/OdbXml.h"

namespace varrowmere {

// The comma operator runs checkWritable on the path before it is moved into outputPath_, so a
// target that cannot be written fails construction.
PackagedDocument::PackagedDocument(std::string outputPath, StopToken& stop)
    : outputPath_((OdbPackage::checkWritable(outputPath), std::move(outputPath))), stop_(stop) {}

void PackagedDocument::finish() {
    if (done_) throw DocumentError("The document " + outputPath_ + " is already finished");
    // done_ is set before commit(), so a second finish or abandon throws even if commit() itself
    // threw.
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
    std::vector<OdbPackage::Entry> entries = databaseEntries;
    for (OdbPackage::Entry& entry : formEntries())
        entries.push_back(std::move(entry));
    for (OdbPackage::Entry& entry : basicEntries())
        entries.push_back(std::move(entry));
    OdbPackage::write(outputPath_,
                      OdbXml::content(connection, queries(), tables(), formsElement()), entries,
                      &stop_);
}

namespace {

std::string formFolder(size_t index) {
    // Index 0 gives "forms/Obj1"; formEntries and formsElement both use it, so manifest entries
    // and db:forms name the same folders.
    return "forms/Obj" + std::to_string(index + 1);
}

} // namespace

std::vector<OdbPackage::Entry> PackagedDocument::formEntries(const std::string& schema) const {
    std::vector<OdbPackage::Entry> entries;
    for (size_t i = 0; i < forms().size(); ++i) {
        const std::string folder = formFolder(i);
        // Per form: a folder entry listed only in the manifest, then its content.xml as bytes.
        entries.push_back({folder + "/", {}, false, {}, std::nullopt, FormXml::mediaType});
        entries.push_back({folder + "/content.xml", {}, false, {},
                           FormXml::content(forms()[i], schema), "text/xml"});
    }
    return entries;
}

std::string PackagedDocument::formsElement() const {
    std::vector<std::pair<std::string, std::string>> listed;
    for (size_t i = 0; i < forms().size(); ++i)
        listed.emplace_back(forms()[i].name, formFolder(i));
    return OdbXml::formsElement(listed);
}

std::vector<OdbPackage::Entry> PackagedDocument::basicEntries() const {
    std::vector<OdbPackage::Entry> entries;
    // Each text is moved out of the vector BasicXml::entries returns, which lives only for this
    // loop.
    for (auto& [name, text] : BasicXml::entries(basicLibrary()))
        entries.push_back({name, {}, false, {}, std::move(text), "text/xml"});
    return entries;
}

} // namespace varrowmere
