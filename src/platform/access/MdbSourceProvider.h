#pragma once
// Opens Access files (.mdb, .accdb) with mdbtools' libmdb, after checking that the file is one
// libmdb may read: a database with a password is refused.

#include "convert/SourceDatabase.h"

namespace varrowmere {

class MdbSourceProvider : public SourceProvider {
  public:
    std::unique_ptr<SourceDatabase> open(const std::string& path,
                                         const std::vector<std::string>& passwords = {}) override;
};

} // namespace varrowmere
