#pragma once
// The map of the pages a table owns, kept in one row of a data page: either a bitmap of pages
// from a start page (kind 0), or a list of map pages, each a bitmap of its own range of pages
// (kind 1).

#include "JetFile.h"

#include <cstdint>
#include <vector>

namespace varrowmere {

// The pages the map at `mapRow` (page << 8 | row) marks, in ascending order, each below the
// file's page count. Throws DamagedSourceError naming `table` when the map's row cannot be
// found, is of an unknown kind, or names a page past the file's end.
std::vector<uint32_t> readUsageMap(const JetFile& file, uint32_t mapRow, const std::string& table);

} // namespace varrowmere
