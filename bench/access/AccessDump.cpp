// access_dump FILE...
// Prints everything the conversion reads from each Access file through the engine's source
// provider: the catalog, every table's fields, rows and read faults, the values of complex
// fields, the designs, relationships and saved queries, one line each. Two readers are
// compared by diffing their dumps of the same files. Not a test.

#include "convert/design/SourceDatabase.h"
#include "platform/engine/EngineFactory.h"

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace varrowmere;

// Escapes each byte as a backslash and two lowercase hex digits: every byte when binary, otherwise
// only bytes below 0x20 and the backslash itself. For example, a newline (0x0a) becomes \0a and a
// backslash becomes \5c. This keeps every dumped value on one line, and a literal backslash can't
// be mistaken for an escape.
std::string escaped(const std::string& bytes, bool binary) {
    std::string out;
    static constexpr char Hex[] = "0123456789abcdef";
    for (unsigned char c : bytes) {
        if (binary || c < 0x20 || c == '\\') {
            out += '\\';
            // The high nibble comes first, then the low one: byte 0xab gives 'a' then 'b'.
            out += Hex[c >> 4];
            out += Hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Renders one value as a single token. Null prints as a bare NULL while text is quoted, so an
// empty string shows as '' and stays distinct from a null.
std::string textOf(const Value& v) {
    char buffer[96];
    switch (v.kind) {
    case Value::Kind::Null:
        return "NULL";
    case Value::Kind::Integer:
    case Value::Kind::Boolean:
    case Value::Kind::Currency:
        // Booleans and currency print the raw integer the value holds, with no decimal point
        // added.
        return std::to_string(v.integer);
    case Value::Kind::Single:
    case Value::Kind::Double:
        // %.17g gives enough significant digits to round-trip a double, so two readers whose
        // values differ only in the last bit produce different lines.
        std::snprintf(buffer, sizeof buffer, "%.17g", v.real);
        return buffer;
    case Value::Kind::DateTime:
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d+%d", v.date.year,
                      v.date.month, v.date.day, v.date.hour, v.date.minute, v.date.second,
                      v.date.millisecond, v.date.tick);
        return buffer;
    case Value::Kind::Binary:
        return "0x" + escaped(v.text, true);
    default:
        // Every kind not listed above, text included, is quoted and escaped.
        return "'" + escaped(v.text, false) + "'";
    }
}

// Prints the field metadata, the record count, then each row in turn while advancing the cursor.
// The cursor is consumed, so it can be dumped only once.
void dumpRows(RowSource& rows) {
    for (const Field& f : rows.fields())
        std::printf("  field %s type %d size %d digits %d.%d time %d calc %d complex %d problem "
                    "'%s'\n",
                    f.name.c_str(), typeCode(f.type), f.definedSize, f.precision, f.scale,
                    f.hasTimeOfDay, f.calculated, int(f.complex), f.problem.c_str());
    std::printf("  recordCount %" PRId64 "\n", rows.recordCount());
    for (long long n = 1; !rows.atEnd(); rows.moveNext(), ++n) {
        std::string line;
        for (const Value& v : rows.row())
            line += " | " + textOf(v);
        std::printf("  row%s\n", line.c_str());
        // Faults are listed after each row, so a fault shows up next to the row that was being
        // read when it was reported.
        for (const ReadFault& f : rows.readFaults())
            std::printf("  fault %d row %lld field %d: %s\n", int(f.loss), f.row, f.field,
                        f.cause.c_str());
    }
    // Listed again after the loop so faults reported only when the cursor reaches the end also
    // appear, including for a table with no rows.
    for (const ReadFault& f : rows.readFaults())
        std::printf("  fault %d row %lld field %d: %s\n", int(f.loss), f.row, f.field,
                    f.cause.c_str());
}

void dumpDesign(const TableDesign& d) {
    std::printf("  design '%s' rule '%s' '%s' key %s:", escaped(d.description, false).c_str(),
                d.validationRule.c_str(), d.validationText.c_str(), d.primaryKeyName.c_str());
    for (const auto& c : d.primaryKey)
        std::printf(" %s", c.c_str());
    std::printf("\n");
    for (const IndexDesign& i : d.indexes) {
        std::printf("  index %s unique %d nulls %d required %d:", i.name.c_str(), i.unique,
                    i.ignoreNulls, i.required);
        // descending may be shorter than columns. The bounds check treats any missing entry as
        // ascending.
        for (size_t k = 0; k < i.columns.size(); ++k)
            std::printf(" %s%s", i.columns[k].c_str(), k < i.descending.size() && i.descending[k] ? " desc" : "");
        std::printf("\n");
    }
    for (const FieldDesign& f : d.fields)
        std::printf("  fielddesign %s auto %d req %d default '%s' desc '%s' caption '%s' format "
                    "'%s' rule '%s' '%s' source '%s' '%s' zero %d places %d width %d hidden %d\n",
                    f.name.c_str(), int(f.autoNumber), f.required,
                    escaped(f.defaultValue.value_or("<none>"), false).c_str(),
                    escaped(f.description, false).c_str(), escaped(f.caption, false).c_str(),
                    escaped(f.format, false).c_str(), escaped(f.validationRule, false).c_str(),
                    escaped(f.validationText, false).c_str(), escaped(f.rowSource, false).c_str(),
                    f.rowSourceType.c_str(), f.allowZeroLength, f.decimalPlaces, f.columnWidth,
                    f.columnHidden);
}

// Turns a std::exception from one step into a "failed" line, so one unreadable part doesn't stop
// the rest of this file or the files after it.
template <typename F> void guarded(const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        std::printf("  %s failed: %s\n", what, e.what());
    }
}

void dumpFile(SourceProvider& provider, const std::string& path) {
    std::printf("file %s\n", path.c_str());
    std::unique_ptr<SourceDatabase> db;
    try {
        // Catch clauses are tried in order, so a more specific type must stay above any base it
        // derives from. Any other exception leaves dumpFile uncaught and ends the program.
        db = provider.open(path);
    } catch (const PasswordRefused& e) {
        std::printf("  refused (password, wrong %d): %s\n", e.wrongPassword(), e.what());
        return;
    } catch (const SourceRefused& e) {
        std::printf("  refused: %s\n", e.what());
        return;
    } catch (const DamagedSourceError& e) {
        std::printf("  damaged: %s\n", e.what());
        return;
    } catch (const SourceError& e) {
        std::printf("  error: %s\n", e.what());
        return;
    }
    std::vector<TableEntry> tables;
    // If the catalog can't be read, tables stays empty and only relationships and queries are
    // attempted.
    guarded("tables", [&] { tables = db->tables(); });
    for (const TableEntry& t : tables) {
        std::printf(" table %s (%s)\n", t.name.c_str(), t.type.c_str());
        // Only plain tables and MSysObjects get rows and a design. Every other entry is listed by
        // name and type only.
        if (t.type != "TABLE" && t.name != "MSysObjects") continue;
        guarded("rows", [&] {
            auto rows = db->openTable(t.name);
            // Copied before dumpRows consumes the cursor, so the complex fields can still be found
            // afterwards.
            const std::vector<Field> fields = rows->fields();
            dumpRows(*rows);
            for (const Field& f : fields)
                if (f.complex != ComplexKind::None)
                    guarded("complex values", [&] {
                        std::printf("  complex %s\n", f.name.c_str());
                        dumpRows(*db->openComplexValues(t.name, f.name));
                    });
        });
        // The design is read even when the rows failed, because it sits outside the rows guard.
        guarded("design", [&] { dumpDesign(db->tableDesign(t.name)); });
    }
    guarded("relationships", [&] {
        for (const Relationship& r : db->relationships()) {
            std::printf(" relationship %s %s -> %s enforced %d %d %d %d:", r.name.c_str(),
                        r.table.c_str(), r.referencedTable.c_str(), r.enforced, r.cascadeUpdate,
                        r.cascadeDelete, r.cascadeNull);
            for (size_t k = 0; k < r.columns.size(); ++k)
                std::printf(" %s=%s", r.columns[k].c_str(), r.referencedColumns[k].c_str());
            std::printf("\n");
        }
    });
    guarded("queries", [&] {
        for (const SavedQuery& q : db->savedQueries()) {
            std::printf(" query %s kind %d hidden %d\n", q.name.c_str(), int(q.kind), q.hidden);
            for (const QueryPart& p : q.parts)
                std::printf("  part %d '%s' %d %" PRId64 " '%s' '%s'\n", p.attribute,
                            escaped(p.expression.value_or("<null>"), false).c_str(),
                            p.flag.value_or(-1), p.extra.value_or(-1),
                            escaped(p.name1.value_or("<null>"), false).c_str(),
                            escaped(p.name2.value_or("<null>"), false).c_str());
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: access_dump FILE...\n");
        // Exit status 2 means a usage error, separate from the 0 of a normal run.
        return 2;
    }
    // One provider opens every file in turn.
    auto provider = varrowmere::makeConversionEngine().openSources();
    for (int i = 1; i < argc; ++i)
        dumpFile(*provider, argv[i]);
    return 0;
}
