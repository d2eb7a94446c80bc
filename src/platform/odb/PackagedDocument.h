#pragma once
// What the Base documents of every engine share: the output path is checked when the document
// starts and written only when it is finished, in one step (see OdbPackage::write); a document
// is finished or abandoned once; the package's content.xml carries the document's saved
// queries and table appearances.

#include "convert/run/BaseDocument.h"
#include "platform/odb/OdbPackage.h"

#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

class PackagedDocument : public BaseDocument {
  public:
    // Throws DocumentError when the document was already finished or abandoned; otherwise
    // commit(), once, even when it fails.
    void finish() override;
    // Throws DocumentError when the document was already finished or abandoned; otherwise
    // discard().
    void abandon() override;

    const std::string& outputPath() const { return outputPath_; }

    // Thrown by a document's statement object once its document is finished or abandoned.
    [[noreturn]] static void throwFinished(const std::string& outputPath);

  protected:
    // Throws DocumentError, naming the folder, when no document can be written at `outputPath`;
    // writes nothing there. `stop`: the run's stop token (it outlives the document), which
    // ends the writing of the package.
    PackagedDocument(std::string outputPath, StopToken& stop);

    StopToken& stopToken() const { return stop_; }

    // Writes the database into the document at the output path (the statement object is
    // no longer usable afterwards, whatever happens).
    virtual void commit() = 0;
    // Drops the database unwritten; the output path keeps what it held.
    virtual void discard() = 0;

    // Writes the package of an embedded database reached at `connection` (OdbXml's
    // hsqldbConnection, firebirdConnection), holding `databaseEntries`, with this document's
    // queries and tables in its content.xml.
    void writeEmbeddedPackage(std::string_view connection,
                              const std::vector<OdbPackage::Entry>& databaseEntries) const;

    // The package entries of this document's forms (forms/Obj1/content.xml, ...), list boxes
    // naming tables in `schema` (empty: unqualified), and the db:forms element of content.xml
    // that lists them.
    std::vector<OdbPackage::Entry> formEntries(const std::string& schema = {}) const;
    std::string formsElement() const;
    // The package entries of this document's Basic library (none when it has none).
    std::vector<OdbPackage::Entry> basicEntries() const;

  private:
    std::string outputPath_;
    StopToken& stop_;
    bool done_ = false;
};

} // namespace varrowmere
