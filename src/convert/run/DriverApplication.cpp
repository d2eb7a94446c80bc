// What a file holds beside its tables and queries: its forms, reports, macros and modules are
// each named in the run's notes, carried or not; a Base form is made for each table, and the
// file's VBA code goes into the document's Basic library.

#include "convert/application/ApplicationObjects.h"
#include "convert/application/BasicLibrary.h"
#include "convert/run/DriverRun.h"
#include "convert/run/Paths.h"

#include <set>

namespace varrowmere {

namespace {

// Why a module of the inventory is not in the document, when the file's code was not read
// into it.
std::string whyModuleNotCarried(const CodeProject& project, bool carryModules) {
    if (!carryModules) return "not carried (modules are left out by the run's options)";
    if (!project.fault.empty()) return "not carried (the file's VBA project cannot be read)";
    if (project.store == CodeProject::Store::Access97)
        return "not carried (Access 97 keeps its code in MSysModules2, in a form this program "
               "does not read)";
    return "not carried (the file's VBA project holds no code for it)";
}

std::string whyNotCarried(AccessObjectKind kind) {
    switch (kind) {
    case AccessObjectKind::Macro:
        return "not carried (Access macros do not run in Base)";
    default:
        return "not carried (Access keeps its design in a form this program does not read)";
    }
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string fileStem(const std::string& path) {
    const std::string name = fileNameOf(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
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

CodeProject ConversionDriver::Run::carryModules(SourceDatabase& database) {
    if (!options_.carryModules) return {};
    CodeProject project = database.codeModules();
    if (!project.fault.empty())
        note(NoteKind::ObjectNotCarried,
             "the file's Visual Basic code could not be read: " + project.fault);
    if (!document_) return project;
    BasicLibrary library = basicLibraryFor(fileStem(source_), project.modules);
    size_t made = 0;
    for (const CodeModule& module : project.modules) {
        const std::string what =
            std::string(codeModuleKindName(module.kind)) + " \"" + module.objectName + "\"";
        if (!module.fault.empty()) {
            note(NoteKind::ObjectNotCarried,
                 (module.kind == CodeModuleKind::Standard || module.kind == CodeModuleKind::Class
                      ? what
                      : "the code of " + what) +
                     ": not carried (" + module.fault + ")");
            continue;
        }
        const std::string& basicModule = library.modules[made++].name;
        note(NoteKind::ObjectCarried,
             (module.kind == CodeModuleKind::Standard || module.kind == CodeModuleKind::Class
                  ? what
                  : "the code of " + what) +
                 ": carried into Basic module " + library.name + "." + basicModule +
                 " (it does not run by itself; Access-specific calls need porting)");
    }
    summary_.modulesCarried += static_cast<int>(library.modules.size());
    if (!library.empty()) document_->setBasicLibrary(std::move(library));
    return project;
}

void ConversionDriver::Run::carryApplication(SourceDatabase& database) {
    table_.clear();
    const std::vector<std::string> made = makeForms(database);
    const std::set<std::string> forms(made.begin(), made.end());
    const CodeProject project = carryModules(database);
    std::set<std::string> carriedModules;
    for (const CodeModule& module : project.modules)
        if (module.fault.empty() &&
            (module.kind == CodeModuleKind::Standard || module.kind == CodeModuleKind::Class))
            carriedModules.insert(lowered(module.objectName));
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
        if (object.kind == AccessObjectKind::Module) {
            // A module whose code was carried was named with it.
            if (document_ && carriedModules.count(lowered(object.name))) continue;
            note(NoteKind::ObjectNotCarried,
                 "module \"" + object.name +
                     "\": " + whyModuleNotCarried(project, options_.carryModules));
            continue;
        }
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
