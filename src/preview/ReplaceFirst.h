#pragma once
// The text change of Find and Replace, for one row.

#include <QString>
#include <optional>

namespace varrowmere {

// `row` with the first occurrence of `find` (letter case ignored) replaced by `replacement` as
// typed. Empty when `find` is empty or does not occur: the row stays as it is.
std::optional<QString> replaceFirst(const QString& row, const QString& find,
                                    const QString& replacement);

} // namespace varrowmere
