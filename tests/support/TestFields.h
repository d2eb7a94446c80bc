#pragma once
// A field of an Access table as the reader describes it, for tests that build schemas by hand.

#include "convert/values/Value.h"

#include <cstdint>
#include <string>
#include <utility>

namespace varrowmere::test {

inline Field field(std::string name, FieldType type, int32_t size, bool timeOfDay = false) {
    Field f;
    f.name = std::move(name);
    f.type = type;
    f.definedSize = size;
    f.hasTimeOfDay = timeOfDay;
    return f;
}

} // namespace varrowmere::test
