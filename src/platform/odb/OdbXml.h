#pragma once
// The XML parts of a Base document with an embedded database (HSQLDB unless told otherwise),
// or of a front-end document on a database server.

#include "convert/run/BaseDocument.h"
#include "convert/design/TableAppearance.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varrowmere {

// `text` with the characters XML reserves, and line breaks and tabs, written as references:
// fit for an attribute value or element text.
std::string xmlAttribute(const std::string& text);

struct OdbXml {
    static const char* const mimeType;
    static constexpr std::string_view hsqldbConnection = "sdbc:embedded:hsqldb";
    static constexpr std::string_view firebirdConnection = "sdbc:embedded:firebird";
    // office:database with one data source reached at `connection`, the saved queries, and
    // the tables' column help texts, formats, widths and hidden columns.
    static std::string content(std::string_view connection = hsqldbConnection,
                               const std::vector<BaseQuery>& queries = {},
                               const std::vector<TableAppearance>& tables = {},
                               const std::string& forms = {});
    // office:database of a front-end document: a data source on a database server reached at
    // `connection` ("sdbc:postgresql:host=... dbname=..."), logging in as `user` (the
    // password from the driver's own places, never stored), showing the tables and views of
    // `schema` only; `tables` named as Base names them there (schema.table).
    static std::string serverContent(const std::string& connection, const std::string& user,
                                     const std::string& schema,
                                     const std::vector<BaseQuery>& queries = {},
                                     const std::vector<TableAppearance>& tables = {},
                                     const std::string& forms = {});
    static std::string settings();
    // Lists "/", content.xml, settings.xml and every other entry given.
    static std::string manifest(const std::vector<std::string>& otherEntries);
    // The same with each entry's media type ("" for none).
    static std::string manifest(
        const std::vector<std::pair<std::string, std::string>>& otherEntries);
    // The db:forms element listing each form by name with its folder in the package
    // ("forms/Obj1"); empty when there is none.
    static std::string formsElement(
        const std::vector<std::pair<std::string, std::string>>& namesAndFolders);
};

} // namespace varrowmere
