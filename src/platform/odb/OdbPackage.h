#pragma once
// The .odb container: a zip package with the mimetype first and stored, the XML parts, and the
// embedded database's files under database/ (HSQLDB's db.script becomes database/script, ...).

#include "convert/run/BaseDocument.h"
#include "convert/design/TableAppearance.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varrowmere {

class OdbPackage {
  public:
    // The file name an embedded HSQLDB database has outside the package (db.script,
    // db.properties, ...), and the file suffixes kept in a document, in package order.
    static constexpr std::string_view hsqldbFileName = "db";
    static const std::vector<std::string>& databaseParts();

    // Writes an HSQLDB document holding hsqldbEntries(databaseFolder) (none for an empty folder
    // name: the office then starts an empty database).
    // The package is written to a temporary file beside `outputPath` (".NAME.odb.PID.XXXXXX",
    // named after it and this process's id; libzip writes it through a file of its own beside
    // it), flushed to disk and then renamed over it, so the path holds either the old file or
    // the whole new one. Throws DocumentError; throws Cancelled when `stop` (the run's, if any)
    // is raised while the package is written (the path then keeps its old file).
    static void write(const std::string& outputPath, const std::string& databaseFolder = {},
                      StopToken* stop = nullptr);

    // Reads the next bytes of an entry's data into `buffer` (at most `size`); returns 0 at
    // the end. Throws (DocumentError) when the data cannot be had: no document is written then.
    using Reader = std::function<size_t(char* buffer, size_t size)>;

    // A file that goes into the package as `name` ("database/firebird.fbk"), or with `read`
    // set, data read while the package is written (its size need not be known).
    struct Entry {
        std::string name;
        std::string file;
        bool stored = false; // kept as it is (already compressed), not compressed again
        Reader read;
        // The entry's bytes when they are at hand (a form's content.xml). A name ending in "/"
        // with no data is a folder listed in the manifest only (an embedded document).
        std::optional<std::string> data = std::nullopt;
        std::string mediaType = {}; // in the manifest
    };
    // The package entries of those of an HSQLDB database's files in `databaseFolder` that
    // exist (none for an empty folder name).
    static std::vector<Entry> hsqldbEntries(const std::string& databaseFolder);
    // Writes a document as above for any engine: content.xml as given, the database entries
    // as listed.
    static void write(const std::string& outputPath, const std::string& contentXml,
                      const std::vector<Entry>& databaseEntries, StopToken* stop = nullptr);

    // Copies one entry of a document into `file`. Returns false when the document has no such
    // entry; throws DocumentError when the file is not a readable package.
    static bool extractEntry(const std::string& odbPath, const std::string& name,
                             const std::string& file);

    // Throws DocumentError, naming the folder, when no document can be written at `outputPath`
    // (no such folder, not writable). Writes nothing there; removes the temporary files that
    // processes that are gone left in that folder (see Leftovers).
    static void checkWritable(const std::string& outputPath);

    // True when `path` is a Base document: a zip package whose mimetype entry names a database.
    static bool isBaseDocument(const std::string& path);

    // Copies the database/ entries of a document into `folder` under HSQLDB's names. Returns how
    // many were found. Throws DocumentError when the file is not a readable package.
    static int extractDatabase(const std::string& odbPath, const std::string& folder);
};

} // namespace varrowmere
