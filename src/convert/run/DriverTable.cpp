// The table scope of a run: one user table of the file, its definition, rows and design.

#include "convert/run/DriverRun.h"

#include "convert/design/ComplexFields.h"

#include <algorithm>

namespace varrowmere {

void ConversionDriver::Run::convertTable(SourceDatabase& database, const std::string& name) {
    table_ = name;
    row_ = 0;
    rejectedInTable_ = 0;
    struct LeaveTable {
        Run& run;
        ~LeaveTable() { run.table_.clear(), run.row_ = 0, run.field_.clear(); }
    } leaveTable{*this};
    std::unique_ptr<RowSource> rows;
    try {
        rows = database.openTable(name);
    } catch (const std::exception& e) {
        // A table in the catalog that cannot be opened is damage: the file says it is there.
        ++summary_.tablesDamaged;
        fault(FaultKind::TableDamaged, e.what());
        return;
    }
    ++summary_.tables;
    try {
        std::vector<std::string> complexFields;
        if (options_.carryBinary)
            rows = expandComplexFields(database, name, std::move(rows), complexFields);
        fillTable(database, name, *rows, complexFields);
    } catch (const DocumentError&) {
        // The document takes no further statement (disk full, folder gone): the file ends.
        fault(std::current_exception());
        throw FileAbandoned{};
    } catch (const std::exception&) {
        fault(std::current_exception()); // the rest of this table is not carried
        return;
    }
    rows.reset();
    previewTable();
}

void ConversionDriver::Run::fillTable(SourceDatabase& database, const std::string& name,
                                      RowSource& rows,
                                      const std::vector<std::string>& complexFields) {
    host_.tableStarted(name, rows.recordCount());
    if (options_.preview == PreviewMode::PerTable) {
        state_.statements.clear();
        previewBinaryBytes_ = 0;
        state_.datatypes.clear();
        madeTables_.clear();
        shownTable_.reset();
    }
    readDesign(database, name);
    const int firstDatatype = state_.datatypes.count() + 1;
    const TableSchema schema = describe(name, rows.fields(), mappingOptions(options_, dialect_));
    noteNumbersAsText(schema);
    design_.markDatatypes(state_.datatypes, firstDatatype, schema);
    reportFieldsNotCarried(name, rows.fields());
    if (!schema.hasColumns()) {
        fault(FaultKind::TableNotCarried,
              "Table " + name + " has no field that can be transferred; it is skipped.");
        return;
    }
    // A table the document refuses to create is reported once and not counted as carried;
    // its rows are not tried, since every one would be refused too.
    if (!deliver(design_.createTableStatement(schema), false) &&
        options_.preview == PreviewMode::Off) {
        --summary_.tables;
        reportDesignNotes();
        return;
    }
    madeTable(schema);
    reportDesignNotes();
    // With its own primary key, the table's key goes with its complex fields' values.
    ParentKeys parentKeys;
    if (!complexFields.empty() && design_.primaryKeyCarried())
        parentKeys = ParentKeys(schema.fields, design_.design().primaryKey, complexFields);
    copyRows(rows, schema, true, &parentKeys);
    reportUnlistedRejections();
    carryAfterRows(database, name, schema, complexFields, parentKeys);
}

// A design that cannot be read leaves the table to be converted without it.
void ConversionDriver::Run::readDesign(SourceDatabase& database, const std::string& name) {
    try {
        design_.readTable(database, name);
    } catch (const std::exception&) {
        fault(std::current_exception());
        design_.clearTable();
    }
}

TableSchema ConversionDriver::Run::describe(const std::string& name,
                                            const std::vector<Field>& fields,
                                            MappingOptions mapping) {
    TableSchema schema = describeTable(name, fields, state_.datatypes, mapping, &tableNames_);
    for (const std::string& text : schema.notes)
        note(NoteKind::NameChanged, text);
    return schema;
}

// Indexes and field rules come after the rows: a rule the stored rows break is left out on
// its own and costs no row.
void ConversionDriver::Run::carryAfterRows(SourceDatabase& database, const std::string& name,
                                           const TableSchema& schema,
                                           const std::vector<std::string>& complexFields,
                                           ParentKeys& parentKeys) {
    const std::vector<DesignStep> after = design_.afterRows(schema);
    reportDesignNotes();
    stop_.reached(RunStage::Keys);
    for (const DesignStep& step : after)
        deliverDesign(step);
    keepForForm(schema);
    TableAppearance appearance = design_.appearance(schema);
    // In a table's own preview the table may yet be skipped: how Base shows it waits until
    // its statements ran.
    if (options_.preview == PreviewMode::PerTable)
        shownTable_ = std::move(appearance);
    else if (document_)
        document_->addTableAppearance(std::move(appearance));
    for (const std::string& field : complexFields)
        copyComplexValues(database, name, field, parentKeys);
}

// The table's own preview, when the run shows one per table. Returns once every statement ran
// or the table was skipped; leaving it otherwise skips the file or stops the run (see
// showPreview).
void ConversionDriver::Run::previewTable() {
    if (options_.preview != PreviewMode::PerTable) return;
    const PreviewResult result = showPreview(true);
    if (result.decision == PreviewDecision::SkipTable) {
        skipTable(result);
        return;
    }
    if (shownTable_ && document_) document_->addTableAppearance(std::move(*shownTable_));
    shownTable_.reset();
}

// In a table's own preview, the tables made for it, with the items of the list making them.
void ConversionDriver::Run::madeTable(const TableSchema& schema) {
    if (options_.preview != PreviewMode::PerTable) return;
    madeTables_.push_back({schema.name, schema.quotedName, state_.statements.count()});
}

// The table shown was skipped in its preview: it is left out of the document. A run stopped at
// a rejected statement may have made it and some of its rows already: what was made is dropped
// again (its complex fields' tables first), so that no part of it remains. The design carrier
// forgets it: relationships naming it are said not to be carried, and nothing is said of it
// as a table of the document.
void ConversionDriver::Run::skipTable(const PreviewResult& result) {
    const std::string table = table_;
    shownTable_.reset();
    std::erase_if(formTables_, [&](const FormTable& t) { return t.sourceName == table; });
    for (auto made = madeTables_.rbegin(); made != madeTables_.rend(); ++made) {
        design_.skipTable(made->name);
        const bool ran = std::find(result.definitionsRun.begin(), result.definitionsRun.end(),
                                   made->item) != result.definitionsRun.end();
        if (!ran) continue;
        const std::string drop = "DROP TABLE " + made->quotedName;
        statement_ = &drop;
        try {
            if (!document_) throw DocumentError("No document is open.");
            document_->statement().execute(drop);
        } catch (const SqlError&) {
            statement_ = nullptr;
            fault(std::current_exception()); // the part that ran stays: said so
            ++summary_.statementsRejected;
            continue;
        } catch (const DocumentError&) {
            statement_ = nullptr;
            fault(std::current_exception());
            throw FileAbandoned{};
        }
        statement_ = nullptr;
    }
    madeTables_.clear();
    --summary_.tables;
    note(NoteKind::TableSkipped,
         "table \"" + table + "\": skipped in the SQL Preview; it is not in the document");
}

// With attachment or multi-value fields, the table's rows with each such field expanded into
// the text of its values and its key (see ComplexFields.h); `carried` names the fields whose
// values will follow in tables of their own.
std::unique_ptr<RowSource> ConversionDriver::Run::expandComplexFields(
    SourceDatabase& database, const std::string& table, std::unique_ptr<RowSource> rows,
    std::vector<std::string>& carried) {
    std::map<size_t, std::map<int64_t, std::string>> joined;
    const std::vector<Field>& fields = rows->fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].readable() || fields[i].complex == ComplexKind::None) continue;
        try {
            auto values = database.openComplexValues(table, fields[i].name);
            joined[i] = joinComplexValues(*values);
            carried.push_back(fields[i].name);
        } catch (const SourceError&) {
            fault(std::current_exception()); // the field's values are not carried
        }
    }
    if (joined.empty()) return rows;
    return std::make_unique<ExpandedRows>(std::move(rows), std::move(joined));
}

namespace {
bool sharesName(const std::vector<Field>& a, const std::vector<Field>& b) {
    for (const Field& x : a)
        for (const Field& y : b)
            if (x.name == y.name) return true;
    return false;
}
} // namespace

// The table "T_field" of a complex field's values; with the keys of the table's rows, the key
// of the row each value belongs to comes first, and a foreign key to the table follows with
// the file's relationships.
void ConversionDriver::Run::copyComplexValues(SourceDatabase& database, const std::string& table,
                                              const std::string& field,
                                              const ParentKeys& parentKeys) {
    std::unique_ptr<RowSource> values;
    try {
        values = std::make_unique<ComplexValueTable>(database.openComplexValues(table, field),
                                                     field);
    } catch (const SourceError&) {
        fault(std::current_exception());
        return;
    }
    const bool keyed = !parentKeys.empty() && !sharesName(parentKeys.keyFields(), values->fields());
    if (keyed) values = std::make_unique<KeyedValueRows>(std::move(values), parentKeys, field);
    MappingOptions mapping = mappingOptions(options_, dialect_);
    mapping.carryBinary = true; // the files of attachments
    const TableSchema schema = describe(complexTableName(table, field), values->fields(), mapping);
    deliver(createTableStatement(schema), false);
    madeTable(schema);
    rejectedInTable_ = 0;
    copyRows(*values, schema, false);
    reportUnlistedRejections();
    if (keyed) {
        std::vector<std::string> key;
        for (const Field& f : parentKeys.keyFields())
            key.push_back(f.name);
        design_.addDependentTable(schema, key, table);
    }
}

void ConversionDriver::Run::reportFieldsNotCarried(const std::string& table,
                                                   const std::vector<Field>& fields) {
    for (const Field& field : fields) {
        if (field.readable()) continue;
        const std::string text =
            "table \"" + table + "\", field \"" + field.name + "\": not transferred, " + field.problem;
        const Note record{NoteKind::FieldNotCarried, source_, text, table, field.name};
        note(record);
        summary_.fieldsNotCarried.push_back(record);
    }
}

// Number fields whose columns hold their numbers as text: queries compute with them as numbers.
void ConversionDriver::Run::noteNumbersAsText(const TableSchema& schema) {
    for (size_t i = 0; i < schema.fields.size() && i < schema.columns.size(); ++i) {
        const FieldType type = schema.fields[i].type;
        const bool number = type == FieldType::Integer || type == FieldType::LongInteger ||
                            type == FieldType::Single || type == FieldType::Double ||
                            type == FieldType::Currency || type == FieldType::Byte ||
                            type == FieldType::LargeNumber || type == FieldType::Decimal;
        if (number && schema.columns[i].form == ValueForm::Text)
            numbersAsText_.insert(schema.fields[i].name);
    }
    // Queries name the table and its columns as the source does.
    CatalogTable table{schema.name, schema.documentName, {}};
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const Field& f = schema.fields[i];
        const std::string column = i < schema.columnNames.size() && !schema.columnNames[i].empty()
                                       ? schema.columnNames[i]
                                       : f.name;
        const bool number = numbersAsText_.count(f.name) && i < schema.columns.size() &&
                            schema.columns[i].form == ValueForm::Text;
        table.fields.push_back({f.name, column,
                                f.type == FieldType::Text || f.type == FieldType::Memo ||
                                    f.type == FieldType::FixedText,
                                number});
    }
    queryCatalog_.addTable(std::move(table));
    renamedNames_.addTable(schema.name, schema.documentName);
    for (size_t i = 0; i < schema.fields.size() && i < schema.columnNames.size(); ++i)
        if (!schema.columnNames[i].empty())
            renamedNames_.addColumn(schema.name, schema.fields[i].name, schema.columnNames[i]);
}

} // namespace varrowmere
