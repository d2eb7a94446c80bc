// One text form per value, so that what was written and what each reader returns compare
// exactly. Where a reader cannot tell values apart, the expectation says so:
// libmdb reads zero-length Text, Memo and Binary as Null, ends Binary values at their first
// zero byte, shows characters beyond U+FFFF as "??", and prints Double with 16 significant
// digits.
#pragma once

#include "ReaderDump.h"
#include "jetwriter/Column.h"

#include <QJsonValue>

namespace varrowmere::jet::test {

Value canonicalWritten(const Column& column, const Cell& cell, Reader reader);
// A field of mdb-export's CSV (quoted or not).
Value canonicalLibmdb(const Column& column, const std::string& text, bool quoted);
Value canonicalMdbReader(const Column& column, const QJsonValue& value);

} // namespace varrowmere::jet::test
