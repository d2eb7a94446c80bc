#pragma once
// Where an Access file keeps its VBA project, and the project read from there: ACE files
// (.accdb) keep a tree of storages and streams as rows of MSysAccessStorage; Access 2000-2003
// files a compound file cut into the rows of MSysAccessObjects; Access 97 files keep their
// code compiled, in MSysModules and MSysModules2.

#include "StorageTree.h"
#include "convert/design/SourceDatabase.h"

namespace varrowmere {

// The storage tree held in the rows of MSysAccessStorage (Id, ParentId, Name, Type: 1 a
// storage, 2 a stream; Lv: a stream's bytes). Throws DamagedSourceError when the rows do not
// make a tree, SourceError when the table cannot be read.
StorageNode readAccessStorage(SourceDatabase& database);

// The bytes of the compound file whose pieces are the Data values of MSysAccessObjects, in
// the order of their ID, from the first that starts with a compound file's signature (Access
// keeps a short header of its own before it). Throws SourceError.
std::string accessObjectsBytes(SourceDatabase& database);

// That compound file read (an empty tree when the table is empty). Throws DamagedSourceError
// or SourceError.
StorageNode readAccessObjects(SourceDatabase& database);

// The VBA project of the file; never throws (see SourceDatabase::codeModules). `jet3` for
// Access 97 files.
CodeProject readCodeProject(SourceDatabase& database, bool jet3);

} // namespace varrowmere
