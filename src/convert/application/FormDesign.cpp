#include "convert/application/FormDesign.h"

#include <algorithm>
#include <cctype>

namespace varrowmere {

namespace {

const FormTable* findTable(const std::vector<FormTable>& tables, const std::string& sourceName) {
    for (const FormTable& t : tables)
        if (t.sourceName == sourceName) return &t;
    return nullptr;
}

// The document's column of a source field; empty when the field was not carried.
std::string columnOf(const FormTable& table, const std::string& field) {
    for (size_t i = 0; i < table.fields.size() && i < table.columnNames.size(); ++i)
        if (table.fields[i].name == field) return table.columnNames[i];
    return {};
}

// The control for a column whose values are written as `form`; Binary columns get none.
bool kindOf(ValueForm form, const FieldDesign* design, FormControlKind& kind) {
    switch (form) {
    case ValueForm::Number:
        kind = design && design->autoNumber == AutoNumberKind::Increment
                   ? FormControlKind::AutoNumber
                   : FormControlKind::Number;
        return true;
    case ValueForm::Boolean: kind = FormControlKind::CheckBox; return true;
    case ValueForm::Date: kind = FormControlKind::Date; return true;
    case ValueForm::Timestamp: kind = FormControlKind::DateTime; return true;
    case ValueForm::Text: kind = FormControlKind::Text; return true;
    case ValueForm::Memo: kind = FormControlKind::Memo; return true;
    default: return false;
    }
}

// The column a lookup shows from the table it looks up: its first text column other than
// the key, else the key itself.
std::string shownColumn(const FormTable& looked, const std::string& keyField) {
    for (size_t i = 0; i < looked.fields.size() && i < looked.columnNames.size(); ++i) {
        const Field& f = looked.fields[i];
        if (f.name != keyField && !looked.columnNames[i].empty() && f.type == FieldType::Text)
            return looked.columnNames[i];
    }
    return columnOf(looked, keyField);
}

// One name of a row source: [Name] or Name, with a table's name before a dot left out.
bool readName(const std::string& text, size_t& at, std::string& name) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    name.clear();
    if (at < text.size() && text[at] == '[') {
        const size_t end = text.find(']', at);
        if (end == std::string::npos) return false;
        name = text.substr(at + 1, end - at - 1);
        at = end + 1;
    } else {
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) ||
                                    text[at] == '_'))
            name += text[at++];
    }
    if (at < text.size() && text[at] == '.') return readName(text, ++at, name);
    return !name.empty();
}

bool readWord(const std::string& text, size_t& at, const char* word) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    const std::string w = word;
    if (text.size() - at < w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != w[i]) return false;
    at += w.size();
    return true;
}

// A row source "SELECT [Key], [Shown] FROM Table ...": the key Access stores (its first
// column) and the text it shows (the second).
bool readRowSource(const std::string& text, std::string& key, std::string& shown,
                   std::string& table) {
    size_t at = 0;
    return readWord(text, at, "SELECT") && readName(text, at, key) && readWord(text, at, ",") &&
           readName(text, at, shown) && readWord(text, at, "FROM") && readName(text, at, table);
}

// A list box for a lookup field over a table of the document: its row source's first two
// columns, or else the table a one-column relationship refers to.
bool lookUp(const FormTable& table, const Field& field,
            const std::vector<FormTable>& tables, const std::vector<Relationship>& relationships,
            FormControl& control) {
    const FieldDesign* design = table.design.field(field.name);
    if (!design || design->rowSource.empty()) return false;
    std::string keyField, shownField, lookedName;
    if (readRowSource(design->rowSource, keyField, shownField, lookedName)) {
        for (const FormTable& looked : tables) {
            if (looked.sourceName != lookedName) continue;
            const std::string key = columnOf(looked, keyField);
            const std::string shown = columnOf(looked, shownField);
            if (key.empty() || shown.empty()) break;
            control = {FormControlKind::ListBox, control.label, control.column,
                       looked.documentName, shown, key};
            return true;
        }
    }
    for (const Relationship& r : relationships) {
        if (r.table != table.sourceName || r.columns.size() != 1 || r.columns[0] != field.name)
            continue;
        const FormTable* looked = findTable(tables, r.referencedTable);
        if (!looked) continue;
        const std::string key = columnOf(*looked, r.referencedColumns[0]);
        if (key.empty()) continue;
        control.kind = FormControlKind::ListBox;
        control.listTable = looked->documentName;
        control.listKey = key;
        control.listShown = shownColumn(*looked, r.referencedColumns[0]);
        return true;
    }
    return false;
}

} // namespace

std::vector<FormDesign> designForms(const std::vector<FormTable>& tables,
                                    const std::vector<Relationship>& relationships) {
    std::vector<FormDesign> forms;
    for (const FormTable& table : tables) {
        FormDesign form;
        form.name = table.documentName;
        form.table = table.documentName;
        const size_t count = std::min({table.fields.size(), table.columnNames.size(),
                                       table.forms.size()});
        for (size_t i = 0; i < count; ++i) {
            const Field& field = table.fields[i];
            const FieldDesign* design = table.design.field(field.name);
            FormControl control;
            if (table.columnNames[i].empty() || !kindOf(table.forms[i], design, control.kind))
                continue;
            control.column = table.columnNames[i];
            control.label = design && !design->caption.empty() ? design->caption : field.name;
            lookUp(table, field, tables, relationships, control);
            form.controls.push_back(std::move(control));
        }
        if (form.controls.empty()) continue;
        forms.push_back(std::move(form));
    }
    return forms;
}

} // namespace varrowmere
