#pragma once
// Collects the error reports a window would show.

#include "convert/ErrorTrap.h"

#include <string>
#include <vector>

namespace varrowmere::test {

struct RecordedReports {
    struct Report {
        std::string description;
        std::string location;
        int line;
    };
    std::vector<Report> reports;
    ErrorReporter reporter() {
        return [this](const std::string& d, const std::string& l, int n) {
            reports.push_back({d, l, n});
        };
    }
};

} // namespace varrowmere::test
