#pragma once
// A new HSQLDB file database in a private temporary folder, made the way LibreOffice makes the
// database embedded in a Base document: the same properties (CACHED tables, strict sizes) and
// the same collation. The folder goes away with the object.

#include "platform/office/JdbcConnection.h"
#include "platform/odb/OdbPackage.h"
#include "platform/odb/TempFolder.h"

#include <string>
#include <string_view>

namespace varrowmere {

class EmbeddedDatabase {
  public:
    // The file name HSQLDB gives the database's files: db.script, db.properties, ...
    static constexpr std::string_view fileName = OdbPackage::hsqldbFileName;

    // Creates the database; `stop` (the run's, if any) ends its statements and its shutdown.
    // Throws DocumentError (or SqlError when the engine refuses).
    explicit EmbeddedDatabase(StopToken* stop = nullptr);
    // Shuts an open database down without writing it, closes whatever of its files the engine
    // left open (after a SHUTDOWN that failed), then removes the folder.
    ~EmbeddedDatabase();
    EmbeddedDatabase(const EmbeddedDatabase&) = delete;
    EmbeddedDatabase& operator=(const EmbeddedDatabase&) = delete;

    const std::string& folder() const { return folder_.path(); }
    JdbcConnection& connection() { return connection_; }

    // Closes the database cleanly (SHUTDOWN): its files then hold everything.
    // Throws DocumentError when the files are incomplete afterwards.
    void shutdown();

  private:
    void checkClosedCleanly() const;

    TempFolder folder_;
    JdbcConnection connection_;
    StopToken* stop_;
};

} // namespace varrowmere
