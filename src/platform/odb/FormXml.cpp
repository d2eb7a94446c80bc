/*
 * Renders a FormDesign as the content.xml of a Writer text document holding one data form.
 * FormWriter walks the controls once. For each control it writes a fixed-text label and a bound
 * control into the form element, and it appends two draw:control shapes to shapes_ at the current
 * y_. content calls write before reading shapes(), so the shapes exist when they are placed after
 * office:forms in the body.
 */
#include "platform/odb/FormXml.h"

#include "platform/odb/OdbXml.h"

#include <cstdio>

namespace varrowmere {

namespace {


// Wraps a name in double quotes for SQL and doubles any quote inside: ab"c becomes "ab""c".
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Lengths as text with two decimals and the unit: 0.5 gives "0.50cm".
std::string cm(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fcm", value);
    return text;
}

// Collects the form elements and the shapes that place their controls on the page.
class FormWriter {
  public:
    explicit FormWriter(std::string schema) : schema_(std::move(schema)) {}

    std::string write(const FormDesign& form) {
        // The form command is the table name, qualified by the schema when one is given: schema S
        // and table T give S.T, without quotes.
        const std::string command = schema_.empty() ? form.table : schema_ + "." + form.table;
        std::string forms = "<form:form form:name=\"MainForm\" form:command=\"" +
                            xmlAttribute(command) +
                            "\" form:command-type=\"table\" form:apply-filter=\"true\""
                            " form:control-implementation=\"ooo:com.sun.star.form.component.Form\">";
        for (const FormControl& control : form.controls)
            forms += controlWithLabel(control);
        forms += "</form:form>";
        return forms;
    }
    const std::string& shapes() const { return shapes_; }

  private:
    // Ids count from control1 per FormWriter, so each label takes an odd id and its control the
    // even id that follows.
    std::string newId() { return "control" + std::to_string(++ids_); }

    void place(const std::string& id, double x, double width, double height) {
        // Every shape is anchored to page 1; y_ is read here, so place must run before y_
        // advances.
        shapes_ += "<draw:control text:anchor-type=\"page\" text:anchor-page-number=\"1\""
                   " svg:x=\"" + cm(x) + "\" svg:y=\"" + cm(y_) + "\" svg:width=\"" + cm(width) +
                   "\" svg:height=\"" + cm(height) + "\" draw:control=\"" + id + "\"/>";
    }

    static std::string implementation(const char* component) {
        return std::string(" form:control-implementation=\"ooo:com.sun.star.form.component.") +
               component + "\"";
    }

    std::string controlWithLabel(const FormControl& c) {
        const std::string labelId = newId();
        const std::string id = newId();
        // The label's form:for points at the control's id, which is taken before either element is
        // written.
        std::string xml = "<form:fixed-text form:name=\"Label " + xmlAttribute(c.column) + "\"" +
                          implementation("FixedText") + " xml:id=\"" + labelId + "\" form:id=\"" +
                          labelId + "\" form:label=\"" + xmlAttribute(c.label) + "\" form:for=\"" + id +
                          "\"/>";
        const std::string common = " form:name=\"" + xmlAttribute(c.column) + "\" xml:id=\"" + id +
                                   "\" form:id=\"" + id + "\" form:data-field=\"" +
                                   xmlAttribute(c.column) + "\"";
        // Defaults for a one-line control; Memo makes it 2.0 by 10.0 cm and CheckBox narrows it to
        // 0.6 cm.
        double height = 0.6;
        double width = 6.0;
        switch (c.kind) {
        case FormControlKind::Text:
            xml += "<form:text" + implementation("TextField") + common +
                   " form:convert-empty-to-null=\"true\"/>";
            break;
        case FormControlKind::Memo:
            height = 2.0, width = 10.0;
            xml += "<form:textarea" + implementation("TextField") + common +
                   " form:convert-empty-to-null=\"true\"><form:properties>"
                   "<form:property form:property-name=\"MultiLine\" office:value-type=\"boolean\""
                   " office:boolean-value=\"true\"/></form:properties></form:textarea>";
            break;
        case FormControlKind::Number:
        case FormControlKind::DateTime:
            xml += "<form:formatted-text" + implementation("FormattedField") + common +
                   " form:convert-empty-to-null=\"true\"/>";
            break;
        // An AutoNumber column gets the same formatted field, made read-only.
        case FormControlKind::AutoNumber:
            xml += "<form:formatted-text" + implementation("FormattedField") + common +
                   " form:readonly=\"true\" form:convert-empty-to-null=\"true\"/>";
            break;
        case FormControlKind::Date:
            xml += "<form:date" + implementation("DateField") + common +
                   "><form:properties><form:property form:property-name=\"Dropdown\""
                   " office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
                   "</form:properties></form:date>";
            break;
        case FormControlKind::CheckBox:
            width = 0.6;
            xml += "<form:checkbox" + implementation("CheckBox") + common + " form:label=\"\"/>";
            break;
        case FormControlKind::ListBox:
            // The list's SQL comes from listSource and is escaped as an attribute.
            xml += "<form:listbox" + implementation("ListBox") + common +
                   " form:dropdown=\"true\" form:bound-column=\"1\" form:list-source-type=\"sql\""
                   " form:list-source=\"" + xmlAttribute(listSource(c)) + "\"/>";
            break;
        }
        // Each row puts the label at x 0.5 cm, 4.5 cm wide, and the control at x 5.2 cm; the next
        // row starts 0.3 cm below the control. Starting at y 0.5, a Text row moves y_ to 1.4, and
        // a Memo row after it moves y_ to 3.7.
        place(labelId, 0.5, 4.5, 0.6);
        place(id, 5.2, width, height);
        y_ += height + 0.3;
        return xml;
    }

    std::string tableName(const std::string& table) const {
        // With schema S and table T this gives "S"."T", each part quoted on its own.
        return schema_.empty() ? quoted(table) : quoted(schema_) + "." + quoted(table);
    }

    std::string listSource(const FormControl& c) const {
        // Shown text first, then the key, sorted by shown text: SELECT "Name", "ID" FROM "T" ORDER
        // BY "Name".
        return "SELECT " + quoted(c.listShown) + ", " + quoted(c.listKey) + " FROM " +
               tableName(c.listTable) + " ORDER BY " + quoted(c.listShown);
    }

    std::string schema_;
    std::string shapes_;
    double y_ = 0.5;
    int ids_ = 0;
};

} // namespace

std::string FormXml::content(const FormDesign& form, const std::string& schema) {
    FormWriter writer(schema);
    const std::string forms = writer.write(form);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document-content"
           " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
           " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
           " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
           " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
           " xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\""
           " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
           " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
           " xmlns:ooo=\"http://openoffice.org/2004/office\""
           " office:version=\"1.2\">"
           // Writer reads the forms of a page only after the automatic styles, even none.
           "<office:automatic-styles/>"
           "<office:body><office:text>"
           "<office:forms form:automatic-focus=\"false\" form:apply-design-mode=\"false\">" +
           forms + "</office:forms>" + writer.shapes() +
           "<text:p/></office:text></office:body></office:document-content>";
}

} // namespace varrowmere
