#pragma once
// The content.xml of a Base form document (a text document holding a data form) for a
// FormDesign: labels and controls one under the other, list boxes on their lookup tables.

#include "convert/application/FormDesign.h"

#include <string>

namespace varrowmere {

struct FormXml {
    static constexpr const char* mediaType = "application/vnd.oasis.opendocument.text";
    // `schema`: the schema that qualifies table names in list boxes (a server's document);
    // empty for an embedded database.
    static std::string content(const FormDesign& form, const std::string& schema = {});
};

} // namespace varrowmere
