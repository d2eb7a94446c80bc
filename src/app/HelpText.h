#pragma once
// What the program does, each of its options, where documents go and whom to ask: the text of
// the help window and of "varrowmere --help" (from which the manual page is made), so both say
// the same things.

#include <QString>
#include <vector>

namespace varrowmere {

struct HelpSection {
    QString heading;
    std::vector<QString> paragraphs;
};

std::vector<HelpSection> helpSections();
// The sections as HTML, for the help window.
QString helpHtml();
// The sections as plain text, wrapped for a terminal.
QString helpPlainText();

} // namespace varrowmere
