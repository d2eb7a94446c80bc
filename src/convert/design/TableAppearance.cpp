/*
 * Writes the content.xml fragments that make Base show the columns' appearance: automatic styles
 * for formatted, sized and right-aligned columns, and a table representation for each table with
 * something to show. Both functions walk the same tables and columns in the same order and number
 * each styled column co1, co2, and so on. Because of this, the db:style-name written in a
 * representation matches the style that appearanceStyles wrote for that column. One cell style
 * serves every right-aligned column.
 */
#include "convert/design/TableAppearance.h"

#include "convert/design/ColumnFormat.h"

#include <algorithm>
#include <cstdio>

namespace varrowmere {

namespace {

// Only a named data style or a width needs a table-column style; help text, hiding and alignment
// go on the representation's column.
bool hasStyle(const ColumnAppearance& column) {
    return !column.dataStyleName.empty() || column.widthTwips > 0;
}

// The column styles are numbered in the order of the tables and their columns.
std::string columnStyleName(size_t number) {
    return "co" + std::to_string(number);
}

// There are 1440 twips to an inch: 2160 twips give "1.5000in".
std::string inches(int twips) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4fin", twips / 1440.0);
    return text;
}

// The cell style of every right-aligned column: Base reads a column's alignment from the
// paragraph properties of its default cell style ("end" is right in a left-to-right locale).
const char* const rightCellStyle = "ceRight";

bool anyAlignedRight(const std::vector<TableAppearance>& tables) {
    return std::any_of(tables.begin(), tables.end(), [](const TableAppearance& table) {
        return std::any_of(table.columns.begin(), table.columns.end(),
                           [](const ColumnAppearance& c) { return c.alignedRight; });
    });
}

bool shown(const TableAppearance& table) {
    return std::any_of(table.columns.begin(), table.columns.end(),
                       [](const ColumnAppearance& c) { return !c.empty(); });
}

} // namespace

std::string appearanceStyles(const std::vector<TableAppearance>& tables) {
    std::string out;
    size_t number = 0;
    for (const TableAppearance& table : tables)
        for (const ColumnAppearance& column : table.columns) {
            if (!hasStyle(column)) continue;
            // The column's data style element comes first, followed by the column style that names
            // it.
            out += column.dataStyle;
            out += "<style:style style:name=\"" + columnStyleName(++number) +
                   "\" style:family=\"table-column\"";
            if (!column.dataStyleName.empty())
                out += " style:data-style-name=\"" + xmlEscaped(column.dataStyleName) + "\"";
            // A width needs a child properties element, so the style is closed after it; without a
            // width the element closes itself.
            if (column.widthTwips > 0)
                out += "><style:table-column-properties style:column-width=\"" +
                       inches(column.widthTwips) + "\"/></style:style>";
            else
                out += "/>";
        }
    // Written once, however many columns are right-aligned.
    if (anyAlignedRight(tables))
        out += std::string("<style:style style:name=\"") + rightCellStyle +
               "\" style:family=\"table-cell\"><style:paragraph-properties fo:text-align=\"end\"/>"
               "</style:style>";
    return out;
}

std::string tableRepresentations(const std::vector<TableAppearance>& tables) {
    std::string out;
    size_t number = 0;
    for (const TableAppearance& table : tables) {
        // A table with nothing to show still advances the numbering by its styled columns, so the
        // style names of later tables stay in step with appearanceStyles.
        if (!shown(table)) {
            for (const ColumnAppearance& column : table.columns)
                number += hasStyle(column) ? 1 : 0;
            continue;
        }
        out += "<db:table-representation db:name=\"" + xmlEscaped(table.name) + "\"><db:columns>";
        for (const ColumnAppearance& column : table.columns) {
            if (column.empty()) continue;
            out += "<db:column db:name=\"" + xmlEscaped(column.name) + "\"";
            if (hasStyle(column)) out += " db:style-name=\"" + columnStyleName(++number) + "\"";
            if (column.alignedRight)
                out += std::string(" db:default-cell-style-name=\"") + rightCellStyle + "\"";
            if (!column.helpText.empty())
                out += " db:help-message=\"" + xmlEscaped(column.helpText) + "\"";
            if (column.hidden) out += " db:visible=\"false\"";
            out += "/>";
        }
        out += "</db:columns></db:table-representation>";
    }
    // When no table is shown, the wrapping element is left out too, so the result is an empty
    // string.
    return out.empty() ? out : "<db:table-representations>" + out + "</db:table-representations>";
}

} // namespace varrowmere
