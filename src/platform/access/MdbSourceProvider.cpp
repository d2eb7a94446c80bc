#include "MdbSourceProvider.h"

#include "AccessFileCheck.h"
#include "MdbHandles.h"
#include "MdbSourceDatabase.h"

namespace varrowmere {

std::unique_ptr<SourceDatabase> MdbSourceProvider::open(const std::string& connectionString) {
    const std::string path = dataSourceOf(connectionString);
    AccessFileCheck::inspect(path);
    MdbHandlePtr mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) throw SourceError("Unrecognized database format '" + path + "'.");
    if (!mdb_read_catalog(mdb.get(), MDB_ANY) || !mdb->catalog)
        throw SourceError("Cannot read '" + path + "': its list of tables is damaged.");
    return std::make_unique<MdbSourceDatabase>(shareMdbHandle(std::move(mdb)), path);
}

} // namespace varrowmere
