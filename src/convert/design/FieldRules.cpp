/*
 * Turns an Access table's validation and zero-length rules into CHECK constraint steps and its
 * descriptions into COMMENT statements. It also reads lookup fields' row sources for the report.
 * fieldRuleStatements passes each rule to a CheckWriter, which claims the constraint's name from
 * the shared DocumentNames. On Firebird the CheckWriter follows each CHECK with an UPDATE that
 * rewrites breaking rows, carrying the DROP CONSTRAINT as its undo. Rules are translated with
 * JetExpressionParser and JetExpressionTranslator; a syntax or translation error turns a rule into
 * a note instead of a step.
 */
#include "convert/design/FieldRules.h"

#include "convert/jetsql/JetExpressionParser.h"
#include "convert/jetsql/JetExpressionTranslator.h"
#include "convert/values/SqlText.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace varrowmere {

namespace {

// Only these three types get the rule that the text is not empty.
bool holdsText(const Field& field) {
    return field.type == FieldType::Text || field.type == FieldType::FixedText ||
           field.type == FieldType::Memo;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A name as Jet SQL writes it: [Order Details] or Orders, a trailing ';' dropped.
std::string nameAt(const std::string& text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && text[at] == '[') {
        const size_t end = text.find(']', at + 1);
        return end == std::string::npos ? std::string() : text.substr(at + 1, end - at - 1);
    }
    size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
           text[end] != ';' && text[end] != ',' && text[end] != ')')
        ++end;
    return text.substr(at, end - at);
}

// Whether a relationship joins `field` of `table` to `source`, in either direction.
bool joined(const Relationship& r, const std::string& table, const std::string& field,
            const std::string& source) {
    // The field must be in the column list on `table`'s side of the relationship. `table` is
    // compared exactly and `source` with letter case ignored.
    auto has = [&](const std::vector<std::string>& columns) {
        return std::find(columns.begin(), columns.end(), field) != columns.end();
    };
    const std::string sourceKey = lowered(source);
    return (r.table == table && lowered(r.referencedTable) == sourceKey && has(r.columns)) ||
           (r.referencedTable == table && lowered(r.table) == sourceKey &&
            has(r.referencedColumns));
}

// A Jet number kept in a text column (the text mapping): a rule reads it as a number.
bool numberAsText(const Field& field, const ColumnMapping& column) {
    if (column.form != ValueForm::Text) return false;
    switch (field.type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::LongInteger:
    case FieldType::LargeNumber:
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Decimal:
        return true;
    default:
        return false;
    }
}

const std::string& columnOf(const TableSchema& schema, size_t i) {
    return schema.columnNames.size() > i && !schema.columnNames[i].empty() ? schema.columnNames[i]
                                                                           : schema.fields[i].name;
}

// Builds the CHECK constraints of one table, naming each by its rule for the report.
class CheckWriter {
  public:
    // Steps collect in out_ in the order added; take moves them out, leaving the writer empty.
    CheckWriter(const TableSchema& schema, DocumentNames& names, DesignNotes* notes)
        : schema_(schema), names_(names), notes_(notes) {}

    // `base` names the constraint (shortened where the engine needs it; `what` then says
    // which: "the rule that Name is not empty"), `rule` is how the report names the rule
    // ("Products.Price: validation rule >=0"); `column` is a column of the table the rule
    // reads.
    void add(const std::string& base, const std::string& what, const std::string& condition,
             const std::string& rule, const std::string& column) {
        const std::string name = names_.claim(base);
        if (notes_ && names_.tooLong(base))
            notes_->renamed.push_back("Table " + schema_.documentName + ": " + what + " is named " +
                                      name + " in the document (at most " +
                                      std::to_string(names_.maxBytes()) + " bytes).");
        const std::string table = schema_.quotedName;
        out_.push_back({"ALTER TABLE " + table + " ADD CONSTRAINT " +
                            sql::quotedIdentifier(name) + " CHECK (" + condition + ")",
                        rule});
        // HSQLDB and PostgreSQL check the stored rows when the constraint is added, and refuse it
        // when one breaks it. Firebird checks only the rows written after the constraint:
        // rewriting the stored rows that break the rule has it refuse them, and the constraint
        // is then taken out again.
        if (schema_.dialect != SqlDialect::Firebird || column.empty()) return;
        const std::string quoted = sql::quotedIdentifier(column);
        // Setting the column to itself changes no value but makes Firebird check the new
        // constraint on the breaking rows. Rows where the condition is NULL are not touched, as a
        // CHECK also lets those pass.
        out_.push_back(
            {"UPDATE " + table + " SET " + quoted + " = " + quoted + " WHERE NOT (" + condition +
                 ")",
             rule, "ALTER TABLE " + table + " DROP CONSTRAINT " + sql::quotedIdentifier(name)});
    }
    void note(const std::string& what) {
        if (notes_) notes_->notCarried.push_back(what);
    }
    std::vector<DesignStep> take() { return std::move(out_); }

  private:
    const TableSchema& schema_;
    DocumentNames& names_;
    DesignNotes* notes_;
    std::vector<DesignStep> out_;
};

// The table's first transferred column; empty when none is.
std::string firstColumn(const TableSchema& schema) {
    for (size_t i = 0; i < schema.fields.size(); ++i)
        if (schema.columns[i].transferable()) return columnOf(schema, i);
    return {};
}

// A field's validation rule as a condition on its column. Throws JetSyntaxError,
// UntranslatableExpression.
std::string fieldRuleCondition(const TableSchema& schema, size_t i, const std::string& rule) {
    JetExpressionTranslator translator(schema.dialect);
    const std::string& column = columnOf(schema, i);
    // Only this field's own column is marked as a number kept as text.
    if (numberAsText(schema.fields[i], schema.columns[i])) translator.setNumbersAsText({column});
    return translator.translate(JetExpressionParser::parseRule(rule, column));
}

// A table's validation rule over its fields ("[Shipped]>=[Ordered]") as a condition on their
// columns. Throws JetSyntaxError, UntranslatableExpression.
std::string tableRuleCondition(const TableSchema& schema, const std::string& rule) {
    JetExpressionTranslator translator(schema.dialect);
    std::set<std::string> asText;
    for (size_t i = 0; i < schema.fields.size(); ++i)
        if (numberAsText(schema.fields[i], schema.columns[i])) asText.insert(columnOf(schema, i));
    translator.setNumbersAsText(asText);
    // Maps [Field] and [ThisTable].[Field], letter case ignored, to the quoted document column.
    // Another table's name, an unknown field or an untransferred field throws, so the whole rule
    // is only noted.
    translator.setNameWriter([&schema](const std::vector<std::string>& parts) {
        // [Field] or [Table].[Field] of this table.
        const bool qualified = parts.size() == 2 && lowered(parts[0]) == lowered(schema.name);
        if (parts.size() == 1 || qualified)
            for (size_t i = 0; i < schema.fields.size(); ++i)
                if (lowered(schema.fields[i].name) == lowered(parts.back())) {
                    if (!schema.columns[i].transferable()) break;
                    return sql::quotedIdentifier(columnOf(schema, i));
                }
        throw UntranslatableExpression("the name " + parts.back() +
                                       " is no transferred field of the table");
    });
    return translator.translate(JetExpressionParser::parse(rule));
}

} // namespace

std::vector<DesignStep> fieldRuleStatements(const TableSchema& schema, const TableDesign& design,
                                             DocumentNames& names, DesignNotes* notes) {
    CheckWriter checks(schema, names, notes);
    const std::string& table = schema.documentName;
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const Field& field = schema.fields[i];
        const FieldDesign* rules = design.field(field.name);
        if (!rules) continue;
        const std::string named = schema.name + "." + field.name + ": ";
        const std::string& column = columnOf(schema, i);
        if (!rules->validationRule.empty()) {
            const std::string rule = named + "validation rule " + rules->validationRule;
            try {
                // An untransferred field is thrown as untranslatable, so it gets the same "not
                // carried" note as a rule that fails to translate.
                if (!schema.columns[i].transferable())
                    throw UntranslatableExpression("the field is not transferred");
                // The name base is table_column_Rule, e.g. Products_Price_Rule.
                checks.add(table + "_" + column + "_Rule", "the validation rule of " + column,
                           fieldRuleCondition(schema, i, rules->validationRule), rule, column);
            } catch (const JetSyntaxError& error) {
                checks.note(rule + " not carried: " + error.what());
            } catch (const UntranslatableExpression& error) {
                checks.note(rule + " not carried: " + error.what());
            }
        }
        if (!rules->validationText.empty())
            checks.note(named + "validation text \"" + rules->validationText +
                        "\" not carried (Base shows the database's message)");
        // Only text fields that disallow zero-length text and are transferred get the check. NULL
        // still passes it, since NULL <> '' is not false.
        if (rules->allowZeroLength || !holdsText(field) || !schema.columns[i].transferable())
            continue;
        checks.add(table + "_" + column + "_NotEmpty", "the rule that " + column + " is not empty",
                   sql::quotedIdentifier(column) + " <> ''",
                   named + "rule that the text is not empty", column);
    }
    if (!design.validationRule.empty()) {
        const std::string rule = schema.name + ": table validation rule " + design.validationRule;
        try {
            // The table rule names firstColumn as the column Firebird's UPDATE rewrites.
            checks.add(table + "_Rule", "the table's validation rule",
                       tableRuleCondition(schema, design.validationRule), rule,
                       firstColumn(schema));
        } catch (const JetSyntaxError& error) {
            checks.note(rule + " not carried: " + error.what());
        } catch (const UntranslatableExpression& error) {
            checks.note(rule + " not carried: " + error.what());
        }
    }
    if (!design.validationText.empty())
        checks.note(schema.name + ": table validation text \"" + design.validationText +
                    "\" not carried (Base shows the database's message)");
    return checks.take();
}

std::vector<std::string> descriptionStatements(const TableSchema& schema, const TableDesign& design,
                                               DesignNotes* notes) {
    std::vector<std::string> out;
    // On HSQLDB only a table description is noted. Field descriptions are dropped without a note.
    if (schema.dialect == SqlDialect::Hsqldb) {
        if (notes && !design.description.empty())
            notes->notCarried.push_back(schema.name + ": table description \"" +
                                        design.description +
                                        "\" not carried (HSQLDB keeps no table descriptions)");
        return out;
    }
    auto comment = [&](const std::string& what, const std::string& text) {
        std::string statement = "COMMENT ON " + what + " IS ";
        sql::appendTextLiteral(statement, text);
        out.push_back(std::move(statement));
    };
    if (!design.description.empty()) comment("TABLE " + schema.quotedName, design.description);
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const FieldDesign* field = design.field(schema.fields[i].name);
        if (!field || field->shownDescription().empty() || !schema.columns[i].transferable())
            continue;
        // The same fallback as columnOf: an empty or missing document name uses the field name.
        const std::string& column = schema.columnNames.size() > i && !schema.columnNames[i].empty()
                                        ? schema.columnNames[i]
                                        : schema.fields[i].name;
        comment("COLUMN " + schema.quotedName + "." + sql::quotedIdentifier(column),
                field->shownDescription());
    }
    return out;
}

std::string lookupSourceTable(const FieldDesign& field) {
    // A row source of another stated type, such as a value list, gives no table.
    if (field.rowSource.empty()) return {};
    if (!field.rowSourceType.empty() && field.rowSourceType != "Table/Query") return {};
    const std::string text = lowered(field.rowSource);
    // rfind with position 0 tests for a prefix. A row source that is not a query is taken as a
    // table or query name.
    if (text.rfind("select", 0) != 0 && text.rfind("transform", 0) != 0)
        return nameAt(field.rowSource, 0);
    // Takes the first "from" standing as a word, with a space or start before and a space or '['
    // after. "SELECT ID FROM [Customers];" gives Customers, while "fromage" is passed over. The
    // name is read from the original text, so its letter case is kept.
    for (size_t at = text.find("from"); at != std::string::npos; at = text.find("from", at + 4)) {
        const bool before = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
        const bool after =
            at + 4 < text.size() &&
            (std::isspace(static_cast<unsigned char>(text[at + 4])) || text[at + 4] == '[');
        if (before && after) return nameAt(field.rowSource, at + 4);
    }
    return {};
}

std::vector<std::string> lookupNotes(const std::string& table, const TableDesign& design,
                                     const std::vector<Relationship>& relationships) {
    std::vector<std::string> out;
    // Each lookup field gets one note. A second note is added when its source table is known and
    // no relationship joins the field to it.
    for (const FieldDesign& field : design.fields) {
        if (field.rowSource.empty()) continue;
        const std::string kind = field.rowSourceType.empty() ? "Table/Query" : field.rowSourceType;
        out.push_back(table + "." + field.name + ": lookup field (" + kind + ": " +
                      field.rowSource +
                      "); the column keeps the stored values, Base shows no list");
        const std::string source = lookupSourceTable(field);
        if (source.empty()) continue;
        const bool related =
            std::any_of(relationships.begin(), relationships.end(), [&](const Relationship& r) {
                return joined(r, table, field.name, source);
            });
        if (!related)
            out.push_back(table + "." + field.name + ": its row source is table " + source +
                          ", and no relationship joins the field to it");
    }
    return out;
}

} // namespace varrowmere
