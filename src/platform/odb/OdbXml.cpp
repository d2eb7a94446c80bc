/*
 * Builds the XML text of a Base package as plain strings: content.xml for an embedded or server
 * data source, settings.xml, the manifest and the db:forms element. content() and serverContent()
 * both call dataSourceContent with a connection, a login element and a table filter, and it
 * appends automatic styles, the data source, forms, queries and table representations. Query
 * column styles are numbered by queryColumnStyles and named again by queriesElement, so both must
 * walk queries and columns in the same order. Query, form, user and filter values pass through
 * xmlAttribute.
 */
#include "platform/odb/OdbXml.h"

namespace varrowmere {

const char* const OdbXml::mimeType = "application/vnd.oasis.opendocument.base";

// Each character is copied or replaced by its reference; newline, carriage return and tab become
// numeric references because a parser turns literal ones in an attribute into spaces. Example: a"b
// becomes a&quot;b.
std::string xmlAttribute(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// Prefixed to each generated XML part.
const char* const header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";


// A query's formatted columns name table-column styles "qc1", "qc2", ... in the order of the
// queries and their columns; each names the data style of its table's column.
std::string queryColumnStyleName(size_t number) {
    // Example: queries with two and one formatted columns give qc1, qc2 and qc3.
    return "qc" + std::to_string(number);
}

std::string queryColumnStyles(const std::vector<BaseQuery>& queries) {
    std::string text;
    // The counter runs across all queries, not per query, matching the numbering in
    // queriesElement.
    size_t number = 0;
    for (const BaseQuery& q : queries)
        for (const auto& [column, dataStyle] : q.columnStyles)
            text += "<style:style style:name=\"" + queryColumnStyleName(++number) +
                    "\" style:family=\"table-column\" style:data-style-name=\"" +
                    xmlAttribute(dataStyle) + "\"/>";
    return text;
}

std::string queriesElement(const std::vector<BaseQuery>& queries) {
    // No queries gives no element at all rather than an empty db:queries.
    if (queries.empty()) return {};
    std::string text = "<db:queries>";
    // Restarts at 0 and counts in the same query and column order as queryColumnStyles, so each
    // db:column names the style made for it.
    size_t number = 0;
    for (const BaseQuery& q : queries) {
        text += "<db:query db:name=\"" + xmlAttribute(q.name) + "\" db:command=\"" +
                xmlAttribute(q.command) + "\"" +
                (q.escapeProcessing ? "" : " db:escape-processing=\"false\"");
        // A query without formatted columns is closed as an empty element.
        if (q.columnStyles.empty()) {
            text += "/>";
            continue;
        }
        text += "><db:columns>";
        for (const auto& [column, dataStyle] : q.columnStyles)
            text += "<db:column db:name=\"" + xmlAttribute(column) + "\" db:style-name=\"" +
                    queryColumnStyleName(++number) + "\"/>";
        text += "</db:columns></db:query>";
    }
    return text + "</db:queries>";
}

} // namespace

namespace {

// The data source reached at `connection`: `login` its db:login element, `substituteNames` for
// drivers that take only "?" parameters, `tablePattern` the tables it shows, then the saved
// queries and the tables' column help texts, formats, widths and hidden columns.
std::string dataSourceContent(const std::string& connection, const std::string& login,
                              bool substituteNames, const std::string& tablePattern,
                              const std::vector<BaseQuery>& queries,
                              const std::vector<TableAppearance>& tables,
                              const std::string& forms) {
    // Table styles come before query column styles in one automatic-styles block; when both are
    // empty a self-closing element is written instead.
    const std::string styles = appearanceStyles(tables) + queryColumnStyles(queries);
    return std::string(header) +
           "<office:document-content"
           " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
           " xmlns:db=\"urn:oasis:names:tc:opendocument:xmlns:database:1.0\""
           " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
           " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
           " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
           " office:version=\"1.2\">"
           "<office:scripts/><office:font-face-decls/>" +
           (styles.empty() ? std::string("<office:automatic-styles/>")
                           : "<office:automatic-styles>" + styles + "</office:automatic-styles>") +
           "<office:body><office:database><db:data-source>"
           "<db:connection-data>"
           "<db:connection-resource xlink:href=\"" +
           xmlAttribute(connection) +
           "\" xlink:type=\"simple\"/>" + login +
           "</db:connection-data>"
           "<db:driver-settings db:system-driver-settings=\"\" db:base-dn=\"\""
           " db:parameter-name-substitution=\"" +
           (substituteNames ? "true" : "false") + "\"/>"
           "<db:application-connection-settings db:is-table-name-length-limited=\"false\""
           " db:append-table-alias-name=\"false\" db:max-row-count=\"100\">"
           "<db:table-filter><db:table-include-filter>"
           "<db:table-filter-pattern>" + xmlAttribute(tablePattern) + "</db:table-filter-pattern>"
           "</db:table-include-filter></db:table-filter>"
           "</db:application-connection-settings>"
           "</db:data-source>" +
           // In the order LibreOffice writes them: forms, queries, the tables' representations.
           forms + queriesElement(queries) + tableRepresentations(tables) +
           "</office:database></office:body>"
           "</office:document-content>";
}

} // namespace

// An embedded database needs no password, and the filter "%" shows every table.
std::string OdbXml::content(std::string_view connection, const std::vector<BaseQuery>& queries,
                            const std::vector<TableAppearance>& tables, const std::string& forms) {
    // Firebird's driver takes only "?" parameters: Base turns named ones into those.
    return dataSourceContent(std::string(connection), "<db:login db:is-password-required=\"false\"/>",
                             connection == firebirdConnection, "%", queries, tables, forms);
}

// Example: schema "public" gives the filter "public.%"; parameter substitution stays off.
std::string OdbXml::serverContent(const std::string& connection, const std::string& user,
                                  const std::string& schema,
                                  const std::vector<BaseQuery>& queries,
                                  const std::vector<TableAppearance>& tables,
                                  const std::string& forms) {
    // Base names a server's tables schema.table in its filter. PostgreSQL's driver reads the
    // password from ~/.pgpass or PGPASSWORD when none is asked for.
    return dataSourceContent(connection,
                             "<db:login db:user-name=\"" + xmlAttribute(user) +
                                 "\" db:is-password-required=\"false\"/>",
                             false, schema + ".%", queries, tables, forms);
}

std::string OdbXml::formsElement(
    const std::vector<std::pair<std::string, std::string>>& namesAndFolders) {
    // No forms gives an empty string, so nothing is inserted into content.xml.
    if (namesAndFolders.empty()) return {};
    std::string text = "<db:forms>";
    for (const auto& [name, folder] : namesAndFolders)
        text += "<db:component db:name=\"" + xmlAttribute(name) + "\" xlink:href=\"" +
                xmlAttribute(folder) + "\" xlink:type=\"simple\" db:as-template=\"false\"/>";
    return text + "</db:forms>";
}

// Pairs each name with an empty media type and defers to the typed overload.
std::string OdbXml::manifest(const std::vector<std::string>& otherEntries) {
    std::vector<std::pair<std::string, std::string>> typed;
    for (const std::string& entry : otherEntries)
        typed.emplace_back(entry, "");
    return manifest(typed);
}

// Only the root element with its namespaces: a document with no settings.
std::string OdbXml::settings() {
    return std::string(header) +
           "<office:document-settings"
           " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
           " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
           " office:version=\"1.2\"/>";
}

std::string OdbXml::manifest(
    const std::vector<std::pair<std::string, std::string>>& otherEntries) {
    // The root, settings.xml and content.xml are always listed first; the given entries follow in
    // their order.
    std::string xml = std::string(header) +
                      "<manifest:manifest"
                      " xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
                      " manifest:version=\"1.2\">\n"
                      " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\""
                      " manifest:media-type=\"" +
                      mimeType +
                      "\"/>\n"
                      " <manifest:file-entry manifest:full-path=\"settings.xml\""
                      " manifest:media-type=\"text/xml\"/>\n"
                      " <manifest:file-entry manifest:full-path=\"content.xml\""
                      " manifest:media-type=\"text/xml\"/>\n";
    for (const auto& [entry, mediaType] : otherEntries) {
        // Entry names are fixed ASCII names chosen by the writer: nothing to escape.
        xml += " <manifest:file-entry manifest:full-path=\"" + entry +
               "\" manifest:media-type=\"" + mediaType + "\"/>\n";
    }
    xml += "</manifest:manifest>\n";
    return xml;
}

} // namespace varrowmere
