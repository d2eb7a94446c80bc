#pragma once
// The statements that carry a table's design into the document, in the dialect of the table's
// schema (HSQLDB 1.8 or Firebird 3), with the document's names of tables and columns.
// HSQLDB gets the primary key in CREATE TABLE: Access rarely stores rows that break a primary
// key, and adding one to a filled HSQLDB table makes the engine copy the whole table (twice for
// an identity column); a row that does break it takes the key out then (see DesignCarrier).
// Firebird builds a key's index over a filled table in one pass, cheaper than keeping it up row
// by row: there the key is the first statement after the rows.
// Everything else (NOT NULL, defaults, unique constraints, indexes, the identity's next value,
// foreign keys) runs after the table's rows, foreign keys after every table of the file, so a
// rule the stored rows break is refused on its own and costs no row.

#include "convert/values/Statements.h"
#include "convert/design/TableDesign.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varrowmere {

// Index and constraint names share one name space per document. Hands out names that are
// valid (quoted, any characters), at most `maxBytes` bytes long (0: any length) and not yet
// used, letter case ignored.
class DocumentNames {
  public:
    explicit DocumentNames(size_t maxBytes = 0) : maxBytes_(maxBytes) {}
    // The names an engine takes: Firebird's at most 31 bytes, PostgreSQL's 63, HSQLDB's any.
    static DocumentNames of(SqlDialect dialect) {
        return DocumentNames(nameBytes(dialect));
    }
    // `base` itself when free and short enough, else base_2, base_3, ..., cut as the length
    // limit needs (see fittedName).
    std::string claim(const std::string& base);
    // True when `base` is too long to be a name as it is.
    bool tooLong(const std::string& base) const { return maxBytes_ && base.size() > maxBytes_; }
    size_t maxBytes() const { return maxBytes_; }
    void clear() { taken_.clear(); }

  private:
    size_t maxBytes_ = 0;
    std::set<std::string> taken_;
};

// A default value as the source keeps it, sorted into what can be carried.
struct DefaultLiteral {
    enum class Kind { Number, Text, Boolean, Clock, Expression };
    Kind kind = Kind::Expression;
    // Number: the decimal text; Text: the unquoted text; Boolean: TRUE/FALSE; Clock:
    // CURRENT_TIMESTAMP, CURRENT_DATE or CURRENT_TIME; Expression: the stored text.
    std::string text;
};
// With or without a leading "=": "12", "-3.5" → Number; "\"abc\"" or "'abc'" → Text;
// True/False/Yes/No/On/Off → Boolean; Now(), Date(), Time() → Clock; everything else (1+2,
// [Field], DateAdd(...)) → Expression, not carried.
DefaultLiteral parseDefaultValue(const std::string& stored);

// A column added to a table that has no primary key: ID, or ID1, ID2... when a field is named so.
std::string addedKeyColumnName(const std::vector<Field>& fields);
// The identity column definition that goes first into CREATE TABLE for such a table.
std::string addedKeyColumnDefinition(const std::string& name, SqlDialect dialect);

// Whether a table's own primary key is added after its rows (Firebird, PostgreSQL: one index
// build over the copied rows) rather than declared in CREATE TABLE (HSQLDB).
inline bool primaryKeyAfterRows(SqlDialect dialect) {
    return dialect != SqlDialect::Hsqldb;
}

// True when the table has a primary key whose fields are all transferred into columns the
// engine can index (not Firebird's BLOB columns).
bool carriesPrimaryKey(const TableSchema& schema, const TableDesign& design);

// What carrying a table's design leaves out or changes, for the run's report.
struct DesignNotes {
    std::vector<std::string> notCarried; // "Orders.Placed: default value =Now() not carried"
    // Constraint and index names shortened for the engine: "Table T: index ByName is named
    // T_ByName_2 in the document (at most 31 bytes)."
    std::vector<std::string> renamed;
};

// One statement that carries part of the design, with what the run needs to know of it when the
// document refuses it.
struct DesignStep {
    std::string statement;
    // The rule it gives that stored rows can break, as the report names it: "Orders.PrimaryKey:
    // primary key", "Orders.ByName: unique index", "Orders.Name: required field",
    // "Orders.CustomersOrders: relationship to Customers". Empty for a statement no stored row
    // can break (a default, a plain index, the identity's next value).
    std::string rule = {};
    // For a statement that finds stored rows breaking a rule already added (Firebird's check of
    // a new CHECK constraint), the statement that takes that rule out again; empty otherwise.
    std::string undo = {};
    // It adds the table's own primary key after the rows: refused, the table has no key.
    bool primaryKey = false;

    bool givesRule() const { return !rule.empty(); }
};

// CREATE TABLE with the table's primary key as a named constraint (or, where the key comes after
// the rows, its columns NOT NULL), its autonumber key as an identity column (numbering from the
// value set after the rows), or, with addKeyColumn and no key of its own, an added identity key
// column first.
std::string designedCreateTableStatement(const TableSchema& schema, const TableDesign& design,
                                         DocumentNames& names, bool addKeyColumn,
                                         DesignNotes* notes = nullptr);

// The identity column a design gets: an incrementing autonumber that is the whole primary key
// (the engine allows an identity column only as the primary key). Empty otherwise.
std::optional<size_t> identityField(const TableSchema& schema, const TableDesign& design);

// The statements for one filled table, in the order they run: the primary key where it comes
// after the rows, the identity's next value, NOT NULL, defaults, unique constraints, indexes,
// field rules, descriptions. `nextIdentity` is one past the largest value stored in the
// identity column (1 for an empty table). Fields that are not transferred and indexes over them
// are passed over.
std::vector<DesignStep> tableDesignStatements(const TableSchema& schema, const TableDesign& design,
                                               int64_t nextIdentity, DocumentNames& names,
                                               DesignNotes* notes = nullptr);

// ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY ... REFERENCES ... [ON DELETE CASCADE / SET NULL]
// [ON UPDATE CASCADE]; empty for a relationship whose integrity is not enforced. The
// relationship's tables and columns are given by their names in the document; its own name
// (or FK_table without one) is the base of the constraint's name; its rule is the
// relationship.
DesignStep foreignKeyStatement(const Relationship& relationship, DocumentNames& names,
                                DesignNotes* notes = nullptr);

} // namespace varrowmere
