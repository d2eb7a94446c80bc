// An ACE file whose VBA project holds a module of each kind, for the tests of carrying code.

#include "jetwriter/DatabasePlan.h"
#include "jetwriter/VbaProject.h"

namespace varrowmere::jet {

namespace {

// A standard module longer than one compressed chunk (4096 bytes), with text that repeats
// (copy tokens) and characters XML and the code page treat specially.
std::string utilitiesSource() {
    // The header part holds non-ASCII UTF-8 bytes in a comment, and Quoted doubles its quote
    // characters and puts & and angle brackets in a trailing comment.
    std::string source = "Option Compare Database\nOption Explicit\n\n"
                         "' Prices in \xE2\x82\xAC, names like Caf\xC3\xA9 M\xC3\xBCller\n"
                         "Public Function Between(a As Long, b As Long, c As Long) As Boolean\n"
                         "    Between = (a <= b And b < c) Or a = c\n"
                         "End Function\n\n"
                         "Public Function Quoted(s As String) As String\n"
                         "    Quoted = \"\"\"\" & Replace(s, \"\"\"\", \"\"\"\"\"\") & \"\"\"\" "
                         "' \"a & <b>\"\n"
                         "End Function\n";
    for (int i = 1; i <= 60; ++i) {
        const std::string n = std::to_string(i);
        source += "\nPublic Function Rate" + n +
                  "(amount As Currency) As Currency\n"
                  "    If amount > " +
                  std::to_string(i * 100) +
                  " Then\n"
                  "        Rate" +
                  n + " = amount * " + std::to_string(i) +
                  " / 100\n"
                  "    Else\n"
                  "        Rate" +
                  n +
                  " = 0\n"
                  "    End If\n"
                  "End Function\n";
    }
    return source;
}

} // namespace

// Builds the "Ledger" project with one standard module, one class module and two document modules.
// vbaProjectDatabase takes its storage table from this same plan.
VbaProjectPlan vbaProjectFixture() {
    VbaProjectPlan project;
    project.name = "Ledger";
    // Each entry is name, kind and source text. The document modules carry their object's prefix
    // and a space in the name, and the form's code has a non-ASCII character inside a string
    // literal.
    project.modules = {
        {"Utilities", VbaModuleKind::Standard, utilitiesSource()},
        {"InvoiceRules", VbaModuleKind::Class,
         "Option Compare Database\n\nPrivate mTotal As Currency\n\n"
         "Public Property Get Total() As Currency\n    Total = mTotal\nEnd Property\n\n"
         "Public Sub Add(amount As Currency)\n    mTotal = mTotal + amount\nEnd Sub\n"},
        {"Form_Customer Entry", VbaModuleKind::Document,
         "Option Compare Database\n\nPrivate Sub Form_Load()\n"
         "    Me.Caption = \"Customers \xE2\x80\x93 \" & Date\nEnd Sub\n"},
        {"Report_Sales Summary", VbaModuleKind::Document,
         "Option Compare Database\n\nPrivate Sub Report_NoData(Cancel As Integer)\n"
         "    MsgBox \"Nothing to print\"\n    Cancel = True\nEnd Sub\n"},
    };
    return project;
}

DatabasePlan vbaProjectDatabase() {
    using T = ColumnType;
    // One project value feeds accessStorageTable, so the stored VBA comes from exactly these
    // modules.
    const VbaProjectPlan project = vbaProjectFixture();
    // The plan is named "vba-project" in ACE format, with a two-row Customers table beside the
    // storage table; the two braces after the tables stay empty.
    DatabasePlan plan{"vba-project",
                      Format::Ace12,
                      {listedTable("Customers", {{"ID", T::Long}, {"Name", T::Text, 50}},
                                   {{Cell::integer(1), Cell::text("Quenlow Gardens")},
                                    {Cell::integer(2), Cell::text("Ashby Nursery")}}),
                       accessStorageTable(project)},
                      {},
                      {}};
    // Pairs each object name with a number. Both code modules share -32761, while the form and
    // report appear without their "Form_" and "Report_" prefixes, each with its own number.
    plan.applicationObjects = {{"Utilities", -32761},
                               {"InvoiceRules", -32761},
                               {"Customer Entry", -32768},
                               {"Sales Summary", -32764}};
    return plan;
}

} // namespace varrowmere::jet
