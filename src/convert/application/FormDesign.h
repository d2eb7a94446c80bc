#pragma once
// A Base form for one table of the document: one labelled control per column, of the kind the
// field asks for, and list boxes for lookup fields. Plain data: the document writes it into its
// package.

#include "convert/design/SourceDatabase.h"
#include "convert/values/Statements.h"
#include "convert/values/TypeMapping.h"

#include <string>
#include <vector>

namespace varrowmere {

enum class FormControlKind {
    Text,       // a text box
    Memo,       // a text box of several lines
    Number,     // a formatted field (numbers, currency)
    Date,       // a date field with a drop-down calendar
    DateTime,   // a formatted field (dates with their time of day)
    CheckBox,   // Yes/No
    AutoNumber, // a formatted field that cannot be edited
    ListBox,    // a lookup: shows the looked-up text, stores the key
};

struct FormControl {
    FormControlKind kind = FormControlKind::Text;
    std::string label;  // the field's caption, else its name
    std::string column; // the column in the document
    // ListBox: the table looked up, the column shown and the column stored.
    std::string listTable;
    std::string listShown;
    std::string listKey;
};

struct FormDesign {
    std::string name;  // the form's name in the document: the table's
    std::string table; // the table in the document
    std::vector<FormControl> controls;
};

// A table as written into the document, with what its form needs to know of it.
struct FormTable {
    std::string sourceName;               // as the Access file names it
    std::string documentName;             // as the document names it
    std::vector<Field> fields;            // the source's fields
    std::vector<std::string> columnNames; // each field's column in the document ("" : none)
    std::vector<ValueForm> forms;         // how each field's values are written there
    TableDesign design;                   // captions, autonumbers, lookups
};

// The form of every table, in the order given; `relationships` as the source reads them
// (source names), used for list boxes of lookup fields whose row source is not a plain
// "SELECT key, text FROM table" but which refer to another table.
std::vector<FormDesign> designForms(const std::vector<FormTable>& tables,
                                    const std::vector<Relationship>& relationships);

} // namespace varrowmere
