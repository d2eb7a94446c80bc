#pragma once
// Owners for the handles that libmdb hands out. Every libmdb object that must be released lives
// in one of these from the moment it is created.

#include "LibMdb.h"

#include <memory>

namespace varrowmere {

struct MdbHandleCloser {
    void operator()(MdbHandle* handle) const { mdb_close(handle); }
};
// An open database file with its catalog.
using MdbHandlePtr = std::unique_ptr<MdbHandle, MdbHandleCloser>;

struct MdbTableDefFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
// A table definition with its columns (mdb_free_tabledef also frees the columns).
using MdbTableDefPtr = std::unique_ptr<MdbTableDef, MdbTableDefFreer>;

} // namespace varrowmere

namespace varrowmere {
// The database handle shared by a database and the row sources opened on it, so that a row
// source never outlives the file it reads.
using SharedMdbHandle = std::shared_ptr<MdbHandle>;
inline SharedMdbHandle shareMdbHandle(MdbHandlePtr handle) {
    return SharedMdbHandle(handle.release(), MdbHandleCloser{});
}
} // namespace varrowmere
