/*
 * Checks the error helpers: the text of a location and of a report, and an ErrorTrap that hands
 * each exception thrown in a step or test to its callback with that step's number, then lets the
 * later steps run.
 */
#include "convert/ErrorTrap.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace varrowmere;

TEST(ErrorTrap, ReportTextLayout) {
    const std::string location = windowLocation("MainWindow", "onStart");
    EXPECT_EQ(location, "in Tovelkin2021/08/31.MainWindow.onStart ");
    EXPECT_EQ(locationText("Mistlow", "AddFolder", "GetSubDirectories2016"),
              "in Mistlow2021/08/31.AddFolder.GetSubDirectories2016 ");
    EXPECT_EQ(composeErrorReport("Disk full", location, 112),
              "Disk full\r\nin Tovelkin2021/08/31.MainWindow.onStart at line 112\r\r"
              "Please email screenshot of this message to support@varrowmere.example.org");
    // An empty description still leaves the line break, so the report starts with the location.
    EXPECT_EQ(composeErrorReport("", location, 100).substr(0, 5), "\r\nin ");
}

TEST(ErrorTrap, StepsGoOnAfterAFailureAndFailedTestsCountAsPassed) {
    std::vector<std::pair<std::string, int>> reports;
    ErrorTrap trap(
        [&](const std::string& d, const std::string&, int n) { reports.emplace_back(d, n); },
        "in X ");
    std::vector<int> ran;
    trap.step(100, [&] { throw std::runtime_error("first"); });
    // A test that throws is reported and counts as true, so step 104 still runs.
    if (trap.test(102, [&]() -> bool { throw std::runtime_error("test"); }))
        trap.step(104, [&] { ran.push_back(104); });
    // Each pass throws and is reported on its own, all under the same number 106.
    for (int i = 0; i < 3; ++i)
        trap.step(106, [&] {
            ran.push_back(i);
            throw std::runtime_error("row " + std::to_string(i));
        });
    EXPECT_EQ(ran, (std::vector<int>{104, 0, 1, 2}));
    const std::vector<std::pair<std::string, int>> expected = {
        {"first", 100}, {"test", 102}, {"row 0", 106}, {"row 1", 106}, {"row 2", 106}};
    EXPECT_EQ(reports, expected);
}
