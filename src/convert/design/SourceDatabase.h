#pragma once
// The conversion engine's view of an Access database: a table list, and per table its fields
// and rows. Implemented by the Access reader in platform/access; tests may use any
// implementation.

#include "convert/jetsql/SavedQuery.h"
#include "convert/design/CodeModules.h"
#include "convert/design/TableDesign.h"
#include "convert/values/Value.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace varrowmere {

// A source that cannot be opened or read. what() names the file and says why.
class SourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file is not one this program reads: not an Access database, or one protected by a
// password or encrypted. Converting it again as it is gives the same answer.
class SourceRefused : public SourceError {
  public:
    using SourceError::SourceError;
};

// The file is protected by a database password or encrypted, and none of the passwords given
// opens it. wrongPassword(): some were given (each was wrong); false: none was given.
class PasswordRefused : public SourceRefused {
  public:
    PasswordRefused(const std::string& what, bool wrongPassword)
        : SourceRefused(what), wrongPassword_(wrongPassword) {}
    bool wrongPassword() const { return wrongPassword_; }

  private:
    bool wrongPassword_;
};

// The file is damaged: a table, its definition or the catalog does not hold what the file says
// it holds (rows missing, pages past the file's end, an empty catalog in a file of many pages).
// what() names the file, and the table when one is concerned.
class DamagedSourceError : public SourceError {
  public:
    using SourceError::SourceError;
};

// One catalog object, as ADO's table schema rowset lists it.
struct TableEntry {
    std::string name;
    // "TABLE" for user tables; "SYSTEM TABLE", "LINK", "VIEW", "ACCESS TABLE" otherwise.
    std::string type;
};

// Something in a table's stored rows that could not be read, and what it cost: one value (it
// reads as Null) or one row (it is passed over). Rows are numbered from 1 in the table's stored
// order, passed-over rows included. Only a damaged definition or page map ends a table.
struct ReadFault {
    enum class Loss : uint8_t { Value, Row };
    Loss loss = Loss::Value;
    long long row = 0;
    int field = -1;    // the field whose value was lost (an index into fields()); -1 for a row
    std::string cause; // why, in words for the report ("a Memo value is damaged")
};

// The rows of one table, positioned on its first row when opened (ADO's static cursor).
class RowSource {
  public:
    virtual ~RowSource() = default;
    // Fields in table order. Date fields carry hasTimeOfDay.
    virtual const std::vector<Field>& fields() const = 0;
    virtual int64_t recordCount() const = 0;
    virtual bool atEnd() const = 0;
    // The current row: one value per field, in field order. Valid until moveNext().
    virtual const Row& row() const = 0;
    // Throws SourceError when the table cannot be read further (its definition or page map
    // is damaged).
    virtual void moveNext() = 0;
    // What could not be read on the way to the current row and in it, or at the end after the
    // last row. Valid until moveNext().
    virtual const std::vector<ReadFault>& readFaults() const {
        static const std::vector<ReadFault> none;
        return none;
    }
};

class SourceDatabase {
  public:
    virtual ~SourceDatabase() = default;
    // Catalog objects in ADO's order: by type, then by name with letter case ignored.
    virtual std::vector<TableEntry> tables() = 0;
    // Opens a table by its exact name. Throws SourceError.
    virtual std::unique_ptr<RowSource> openTable(const std::string& name) = 0;
    // The values of an attachment or multi-value field of a table, one row per value: first the
    // key that the table's rows hold in that field (Integer), then for attachments the file's
    // name, its type (extension) and its bytes (Binary), for multi-value fields the value.
    // Throws SourceError.
    virtual std::unique_ptr<RowSource> openComplexValues(const std::string& table,
                                                         const std::string& field) {
        throw SourceError("The values of field '" + field + "' of table '" + table +
                          "' cannot be read.");
    }
    // The keys, indexes and field rules of a table, by its exact name. A source that keeps
    // none gives an empty design. Throws SourceError when the design cannot be read.
    virtual TableDesign tableDesign(const std::string& /*name*/) { return {}; }
    // The relationships between the file's tables, enforced or not.
    virtual std::vector<Relationship> relationships() { return {}; }
    // The saved queries of the file, hidden ones included, in catalog order. Throws SourceError
    // when the query parts cannot be read.
    virtual std::vector<SavedQuery> savedQueries() { return {}; }
    // The Visual Basic code of the file's modules, forms and reports. Never throws: a module
    // that cannot be read carries its fault, a project that cannot be read the project's.
    virtual CodeProject codeModules() { return {}; }
};

// Opens source databases; one per run.
class SourceProvider {
  public:
    virtual ~SourceProvider() = default;
    // Opens the Access file at `path`; a protected file is opened with the first of `passwords`
    // that is its password. Throws SourceError naming the file and the cause (PasswordRefused
    // when the file is protected and no password given opens it).
    virtual std::unique_ptr<SourceDatabase> open(const std::string& path,
                                                 const std::vector<std::string>& passwords = {}) = 0;
};

} // namespace varrowmere
