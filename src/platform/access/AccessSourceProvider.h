#pragma once
// Opens Access files (.mdb, .accdb) with this program's own reader: the file's pages through
// one page source, decrypted when the file's password unlocks them.

#include "JetFile.h"
#include "convert/design/SourceDatabase.h"

namespace varrowmere {

class AccessSourceProvider : public SourceProvider {
  public:
    std::unique_ptr<SourceDatabase> open(const std::string& path,
                                         const std::vector<std::string>& passwords = {}) override;

    // The file checked, opened and unlocked, before its catalog is read. Throws SourceError.
    static SharedJetFile openFile(const std::string& path,
                                  const std::vector<std::string>& passwords = {});
};

} // namespace varrowmere
