#include "MdbSourceProvider.h"

#include "AccessFileCheck.h"
#include "MdbCatalog.h"
#include "MdbHandles.h"
#include "MdbSourceDatabase.h"

namespace varrowmere {

std::unique_ptr<SourceDatabase> MdbSourceProvider::open(const std::string& path,
                                                        const std::vector<std::string>& /*passwords*/) {
    AccessFileCheck::inspect(path);
    MdbHandlePtr mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) throw SourceRefused("Unrecognized database format '" + path + "'.");
    SharedMdbHandle shared = shareMdbHandle(std::move(mdb));
    auto catalog = MdbCatalog::read(shared, path);
    return std::make_unique<MdbSourceDatabase>(shared, std::move(catalog), path);
}

} // namespace varrowmere
