#pragma once
// The .odb container: a zip package with the mimetype first and stored, the XML parts, and the
// embedded database's files under database/ (HSQLDB's db.script becomes database/script, ...).

#include <string>
#include <vector>

namespace varrowmere {

class OdbPackage {
  public:
    // The HSQLDB file suffixes kept in a document, in package order.
    static const std::vector<std::string>& databaseParts();

    // Writes a document holding those of the database's files in `databaseFolder` that exist
    // (none for an empty folder name: the office then starts an empty database).
    // The package is written to a temporary file beside `outputPath`, flushed to disk and then
    // renamed over it, so the path holds either the old file or the whole new one. Throws
    // DocumentError.
    static void write(const std::string& outputPath, const std::string& databaseFolder = {});

    // A file that goes into the package as `name` ("database/firebird.fbk").
    struct Entry {
        std::string name;
        std::string file;
    };
    // The same for any embedded engine: content.xml as given, the database entries as listed.
    static void write(const std::string& outputPath, const std::string& contentXml,
                      const std::vector<Entry>& databaseEntries);

    // Copies one entry of a document into `file`. Returns false when the document has no such
    // entry; throws DocumentError when the file is not a readable package.
    static bool extractEntry(const std::string& odbPath, const std::string& name,
                             const std::string& file);

    // Copies the database/ entries of a document into `folder` under HSQLDB's names. Returns how
    // many were found. Throws DocumentError when the file is not a readable package.
    static int extractDatabase(const std::string& odbPath, const std::string& folder);
};

} // namespace varrowmere
