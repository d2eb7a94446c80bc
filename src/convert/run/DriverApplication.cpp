// What a file holds beside its tables and queries: its forms, reports, macros and modules are
// each named in the run's notes, carried or not; and a Base form is made for each table.

#include "convert/run/DriverRun.h"

#include "convert/application/ApplicationObjects.h"

#include <set>

namespace varrowmere {

namespace {

std::string whyNotCarried(AccessObjectKind kind) {
    switch (kind) {
    case AccessObjectKind::Module:
        return "not carried (its Visual Basic code is not read into the document)";
    case AccessObjectKind::Macro:
        return "not carried (Access macros do not run in Base)";
    default:
        return "not carried (Access keeps its design in a form this program does not read)";
    }
}

} // namespace

// A table just written, as its form will show it.
void ConversionDriver::Run::keepForForm(const TableSchema& schema) {
    if (!options_.makeForms) return;
    FormTable table;
    table.sourceName = schema.name;
    table.documentName = schema.documentName;
    table.fields = schema.fields;
    table.columnNames = schema.columnNames;
    for (const ColumnMapping& column : schema.columns)
        table.forms.push_back(column.form);
    table.design = design_.design();
    formTables_.push_back(std::move(table));
}

// The forms of the file's tables, added to the document. Returns their names.
std::vector<std::string> ConversionDriver::Run::makeForms(SourceDatabase& database) {
    std::vector<std::string> names;
    if (!options_.makeForms || !document_ || formTables_.empty()) return names;
    std::vector<Relationship> relationships;
    try {
        relationships = database.relationships();
    } catch (const SourceError&) {
        // The forms go without list boxes and subforms; the relationships' own loss is told
        // where they are carried.
    }
    for (FormDesign& form : designForms(formTables_, relationships)) {
        names.push_back(form.name);
        document_->addForm(std::move(form));
    }
    formTables_.clear();
    return names;
}

void ConversionDriver::Run::carryApplication(SourceDatabase& database) {
    table_.clear();
    const std::vector<std::string> made = makeForms(database);
    const std::set<std::string> forms(made.begin(), made.end());
    ApplicationInventory inventory;
    try {
        inventory = readApplicationInventory(database);
    } catch (const SourceError& e) {
        note(NoteKind::ObjectNotCarried,
             std::string("the file's forms, reports, macros and modules could not be listed: ") +
                 e.what());
        return;
    }
    for (const AccessObject& object : inventory.objects) {
        std::string text = std::string(objectKindName(object.kind)) + " \"" + object.name +
                           "\": " + whyNotCarried(object.kind);
        if (object.kind == AccessObjectKind::Form && forms.count(object.name))
            text += "; the document's form \"" + object.name + "\" shows table " + object.name;
        note(NoteKind::ObjectNotCarried, text);
    }
    if (inventory.hidden > 0)
        note(NoteKind::ObjectNotCarried,
             std::to_string(inventory.hidden) +
                 " hidden or system forms, reports, macros or modules: not carried");
}

} // namespace varrowmere
