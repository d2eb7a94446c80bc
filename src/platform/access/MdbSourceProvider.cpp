#include "MdbSourceProvider.h"

#include "AccessFileCheck.h"
#include "MdbCatalog.h"
#include "MdbHandles.h"
#include "MdbSourceDatabase.h"
#include "crypto/AccessProtection.h"

#include <fstream>

namespace varrowmere {

namespace {

// The file's protection is verified before libmdb reads it. libmdb reads pages itself, so only
// files whose pages are stored plain (a database password at most) go on to it.
void verifyProtection(const std::string& path, const AccessFileInfo& info,
                      const std::vector<std::string>& passwords) {
    std::vector<std::uint8_t> header(static_cast<std::size_t>(info.pageSize));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    if (in.gcount() != static_cast<std::streamsize>(header.size()))
        throw SourceError("Cannot read the header page of '" + path + "'.");
    if (unlockAccessFile(header, passwords, path))
        throw SourceRefused("'" + path +
                            "' is encrypted; its password is right, but encrypted pages cannot "
                            "be read yet.");
}

} // namespace

std::unique_ptr<SourceDatabase> MdbSourceProvider::open(const std::string& path,
                                                        const std::vector<std::string>& passwords) {
    const AccessFileInfo info = AccessFileCheck::inspect(path);
    verifyProtection(path, info, passwords);
    MdbHandlePtr mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) throw SourceRefused("Unrecognized database format '" + path + "'.");
    SharedMdbHandle shared = shareMdbHandle(std::move(mdb));
    auto catalog = MdbCatalog::read(shared, path);
    return std::make_unique<MdbSourceDatabase>(shared, std::move(catalog), path);
}

} // namespace varrowmere
