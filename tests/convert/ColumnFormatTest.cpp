// Access display formats as the data styles Base shows columns in, and the content.xml parts
// that carry them with the columns' help texts, widths and hidden columns.

#include "convert/design/ColumnFormat.h"

#include "convert/design/TableAppearance.h"
#include "support/TestFields.h"

#include <gtest/gtest.h>

using namespace varrowmere;
using varrowmere::test::field;

// dataStyle takes a field, an Access format, a decimal-place setting, the style name to use and an
// out-parameter for the reason. It returns an optional holding the data style's XML.
TEST(ColumnFormat, AccessFormatsBecomeDataStyles) {
    struct Case {
        FieldType type;
        const char* format;
        // AutoDecimalPlaces lets the format decide. With it, "$#,##0.00" gives 2 decimals, while
        // an empty format gives no style at all; an empty format with 2 decimal places still gives
        // a number style.
        int decimalPlaces;
        const char* style; // empty: no data style
    };
    // In these cases the currency format's negative section in parentheses is left out of the
    // style. In dd-mmm-yyyy, dd becomes a long day, mmm a textual month and yyyy a long year, with
    // each "-" kept as text. Short Time becomes long hours and minutes.
    const std::vector<Case> cases = {
        {FieldType::Currency, "$#,##0.00;($#,##0.00)", AutoDecimalPlaces,
         "<number:currency-style "
         "style:name=\"N\"><number:currency-symbol>$</number:currency-symbol>"
         "<number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\" "
         "number:grouping=\"true\"/></number:currency-style>"},
        {FieldType::Double, "Percent", 1,
         "<number:percentage-style style:name=\"N\"><number:number number:decimal-places=\"1\" "
         "number:min-integer-digits=\"1\"/><number:text>%</number:text></number:percentage-style>"},
        {FieldType::Integer, "General Number", AutoDecimalPlaces,
         "<number:number-style style:name=\"N\"><number:number number:min-integer-digits=\"1\"/>"
         "</number:number-style>"},
        {FieldType::Double, "Fixed", 3,
         "<number:number-style style:name=\"N\"><number:number number:decimal-places=\"3\" "
         "number:min-integer-digits=\"1\"/></number:number-style>"},
        {FieldType::Double, "", 2,
         "<number:number-style style:name=\"N\"><number:number number:decimal-places=\"2\" "
         "number:min-integer-digits=\"1\"/></number:number-style>"},
        {FieldType::DateTime, "dd-mmm-yyyy", AutoDecimalPlaces,
         "<number:date-style style:name=\"N\"><number:day number:style=\"long\"/>"
         "<number:text>-</number:text><number:month number:textual=\"true\"/>"
         "<number:text>-</number:text><number:year number:style=\"long\"/></number:date-style>"},
        {FieldType::DateTime, "Short Time", AutoDecimalPlaces,
         "<number:time-style style:name=\"N\"><number:hours number:style=\"long\"/>"
         "<number:text>:</number:text><number:minutes number:style=\"long\"/>"
         "</number:time-style>"},
        {FieldType::Boolean, "Yes/No", AutoDecimalPlaces,
         "<number:boolean-style style:name=\"N\"><number:boolean/></number:boolean-style>"},
        {FieldType::Double, "", AutoDecimalPlaces, ""},
        {FieldType::DateTime, "", AutoDecimalPlaces, ""},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto style =
            ColumnFormat::dataStyle(field("F", c.type, 8), c.format, c.decimalPlaces, "N", &why);
        // value_or("") makes "no style" equal to an empty expected string.
        EXPECT_EQ(style.value_or(""), c.style) << c.format;
        // A carried format, or a missing one, leaves the reason empty.
        EXPECT_EQ(why, "") << c.format;
    }
    // Formats Base has no data style for are named.
    std::string why;
    // A colour section has no Base data style, so no style is returned and the reason names the
    // number format as given.
    EXPECT_FALSE(ColumnFormat::dataStyle(field("F", FieldType::Double, 8), "#,##0 [Red]",
                                         AutoDecimalPlaces, "N", &why));
    EXPECT_EQ(why, "number format #,##0 [Red] not carried");
    // A text field's ">" format is refused the same way, with "text" in place of "number" in the
    // reason.
    EXPECT_FALSE(
        ColumnFormat::dataStyle(field("F", FieldType::Text, 8), ">", AutoDecimalPlaces, "N", &why));
    EXPECT_EQ(why, "text format > not carried");
}

// TableAppearance holds a table name and its columns. Each column gives its name, help text,
// data-style XML, data-style name, width, and whether it is hidden.
TEST(ColumnFormat, TableRepresentationsNameEachColumnsStyleHelpAndVisibility) {
    std::vector<TableAppearance> tables = {
        {"Plain", {}},
        {"Order \"Lines\"",
         {{"Price", "Unit price & tax", "<number:number-style style:name=\"N1\"/>", "N1", 1440,
           false},
          {"Secret", "", "", "", 0, true}}}};
    // The column's data-style XML is copied once, followed by a table-column style co1 that refers
    // to it. The width 1440 becomes 1.0000in, which is 1440 per inch. The hidden column, with no
    // style and width 0, adds no style.
    EXPECT_EQ(appearanceStyles(tables),
              "<number:number-style style:name=\"N1\"/><style:style style:name=\"co1\" "
              "style:family=\"table-column\" style:data-style-name=\"N1\">"
              "<style:table-column-properties style:column-width=\"1.0000in\"/></style:style>");
    // The table with no columns is left out. Quotes and & in names and help texts are escaped. The
    // hidden column carries only db:visible="false".
    EXPECT_EQ(tableRepresentations(tables),
              "<db:table-representations><db:table-representation db:name=\"Order "
              "&quot;Lines&quot;\"><db:columns><db:column db:name=\"Price\" db:style-name=\"co1\" "
              "db:help-message=\"Unit price &amp; tax\"/><db:column db:name=\"Secret\" "
              "db:visible=\"false\"/></db:columns></db:table-representation>"
              "</db:table-representations>");
    // When no table has columns, the result is an empty string rather than an empty wrapper
    // element.
    EXPECT_EQ(tableRepresentations({{"Plain", {}}}), "");
}

// Right-aligned columns in different tables point to a single ceRight cell style, and that style
// is written only once.
TEST(ColumnFormat, RightAlignedColumnsShareOneCellStyle) {
    ColumnAppearance price{"Price", "", "", "", 0, false};
    price.alignedRight = true;
    ColumnAppearance day{"Day", "", "", "", 0, false};
    day.alignedRight = true;
    const std::vector<TableAppearance> tables = {{"A", {price}}, {"B", {day}}};
    EXPECT_EQ(appearanceStyles(tables),
              "<style:style style:name=\"ceRight\" style:family=\"table-cell\">"
              "<style:paragraph-properties fo:text-align=\"end\"/></style:style>");
    EXPECT_EQ(tableRepresentations(tables),
              "<db:table-representations><db:table-representation db:name=\"A\"><db:columns>"
              "<db:column db:name=\"Price\" db:default-cell-style-name=\"ceRight\"/></db:columns>"
              "</db:table-representation><db:table-representation db:name=\"B\"><db:columns>"
              "<db:column db:name=\"Day\" db:default-cell-style-name=\"ceRight\"/></db:columns>"
              "</db:table-representation></db:table-representations>");
}

// Access's named Currency format shows the currency of the regional settings.
TEST(ColumnFormat, CurrencyFormatShowsTheLocalesCurrency) {
    // A CurrencyLocale is given as symbol, language, country, symbol-first, spaced and the
    // currency's decimals, in that order.
    struct Case {
        const char* what;
        CurrencyLocale currency;
        int decimalPlaces;
        const char* body; // inside the currency style
    };
    // When the symbol follows the number and the locale is spaced, a text space separates them.
    // The field's 0 decimals override the locale's 2. With AutoDecimalPlaces the locale's own 0 is
    // used. An empty locale gives a bare currency symbol and 2 decimals.
    const std::vector<Case> cases = {
        {"symbol after the number, spaced", {"\xE2\x82\xAC", "de", "DE", false, true, 2},
         AutoDecimalPlaces,
         "<number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\" "
         "number:grouping=\"true\"/><number:text> </number:text><number:currency-symbol "
         "number:language=\"de\" number:country=\"DE\">\xE2\x82\xAC</number:currency-symbol>"},
        {"symbol first, the field's decimals", {"$", "en", "US", true, false, 2}, 0,
         "<number:currency-symbol number:language=\"en\" number:country=\"US\">$"
         "</number:currency-symbol><number:number number:decimal-places=\"0\" "
         "number:min-integer-digits=\"1\" number:grouping=\"true\"/>"},
        {"the currency's own decimals", {"\xEF\xBF\xA5", "ja", "JP", true, false, 0},
         AutoDecimalPlaces,
         "<number:currency-symbol number:language=\"ja\" number:country=\"JP\">\xEF\xBF\xA5"
         "</number:currency-symbol><number:number number:decimal-places=\"0\" "
         "number:min-integer-digits=\"1\" number:grouping=\"true\"/>"},
        {"no locale: LibreOffice's own", {}, AutoDecimalPlaces,
         "<number:currency-symbol/><number:number number:decimal-places=\"2\" "
         "number:min-integer-digits=\"1\" number:grouping=\"true\"/>"},
    };
    // The reason pointer may be null when it is not needed.
    for (const Case& c : cases)
        EXPECT_EQ(ColumnFormat::dataStyle(field("F", FieldType::Currency, 8), "Currency",
                                          c.decimalPlaces, "N", nullptr, c.currency)
                      .value_or(""),
                  std::string("<number:currency-style style:name=\"N\">") + c.body +
                      "</number:currency-style>")
            << c.what;
}

// named reads an installed system locale. An empty symbol is taken to mean the locale is not
// installed, which skips the test rather than failing it.
TEST(CurrencyLocale, ReadsTheSystemsLocales) {
    const CurrencyLocale german = CurrencyLocale::named("de_DE.UTF-8");
    const CurrencyLocale american = CurrencyLocale::named("en_US.UTF-8");
    if (german.symbol.empty() || american.symbol.empty())
        GTEST_SKIP() << "de_DE.UTF-8 or en_US.UTF-8 is not installed (locales-all)";
    EXPECT_EQ(german.symbol, "\xE2\x82\xAC");
    EXPECT_EQ(german.language + "_" + german.country, "de_DE");
    EXPECT_FALSE(german.symbolFirst);
    EXPECT_TRUE(german.spaced);
    EXPECT_EQ(american.symbol, "$");
    EXPECT_EQ(american.language + "_" + american.country, "en_US");
    EXPECT_TRUE(american.symbolFirst);
    EXPECT_FALSE(american.spaced);
    EXPECT_EQ(american.decimals, 2);
    // The C locale has no currency; an unknown name is no locale at all.
    EXPECT_EQ(CurrencyLocale::named("C").symbol, "");
    EXPECT_EQ(CurrencyLocale::named("xx_NOWHERE.UTF-8").language, "");
}
