#pragma once
// How Base shows a table's columns: help texts (the Access field descriptions), display
// formats, widths and hidden columns. LibreOffice keeps them in the document's content.xml as a
// table representation per table, not in the database; the document writers put them there.

#include <string>
#include <vector>

namespace varrowmere {

struct ColumnAppearance {
    std::string name;     // the column's name in the document
    std::string helpText; // shown in Base's table designer and as the column's help
    // An ODF data style element (see ColumnFormat) naming the format Base shows values in;
    // empty for the default format. Its style:name is unique in the document.
    std::string dataStyle;
    std::string dataStyleName;
    int widthTwips = 0; // the datasheet's column width; 0 for Base's default
    bool hidden = false;
    // Values sit at the right of their cells, as Access shows numbers and dates (Base puts
    // every column's values at the left unless told).
    bool alignedRight = false;

    bool empty() const {
        return helpText.empty() && dataStyle.empty() && widthTwips == 0 && !hidden &&
               !alignedRight;
    }
};

struct TableAppearance {
    std::string name; // the table's name in the document
    std::vector<ColumnAppearance> columns;
};

// The automatic styles the columns need: one table-column style per column with a format or a
// width, every data style, and the one cell style of right-aligned columns. `office:automatic-styles` content, empty when none is needed.
std::string appearanceStyles(const std::vector<TableAppearance>& tables);
// The db:table-representations element for the tables with something to show; empty when
// there is none.
std::string tableRepresentations(const std::vector<TableAppearance>& tables);

} // namespace varrowmere
