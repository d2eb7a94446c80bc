/*
 * Opens an Access file in two stages. openFile sizes a page source from the checked format, reads
 * and parses page 0, then installs the cipher that unlockPages derives from that page and the
 * passwords. open then reads the catalog through the shared file and hands both to an
 * AccessSourceDatabase.
 */
#include "AccessSourceProvider.h"

#include "AccessFileCheck.h"
#include "AccessSourceDatabase.h"
#include "Catalog.h"
#include "FileProtection.h"
#include "JetFile.h"

namespace varrowmere {

SharedJetFile AccessSourceProvider::openFile(const std::string& path,
                                             const std::vector<std::string>& passwords) {
    const AccessFileInfo info = AccessFileCheck::inspectFormat(path);
    auto pages = std::make_unique<PageSource>(path, static_cast<size_t>(info.pageSize));
    std::vector<uint8_t> headerPage;
    // A failed or short read of page 0 stops here, before the header is parsed or any cipher is
    // chosen.
    if (!pages->read(0, headerPage)) throw SourceError("Cannot read the header of '" + path + "'.");
    const JetHeader header = JetHeader::read(headerPage);
    // Nothing but the header is read before the file's protection is checked.
    pages->useCipher(unlockPages(headerPage, passwords, path));
    return std::make_shared<const JetFile>(std::move(pages), header, path);
}

std::unique_ptr<SourceDatabase>
AccessSourceProvider::open(const std::string& path, const std::vector<std::string>& passwords) {
    SharedJetFile file = openFile(path, passwords);
    auto catalog = Catalog::read(file);
    return std::make_unique<AccessSourceDatabase>(file, std::move(catalog));
}

} // namespace varrowmere
