#include "convert/ConversionDriver.h"
#include "convert/Product.h"

#include <gtest/gtest.h>

using namespace varrowmere;

TEST(Product, ShortenedTitle) {
    EXPECT_EQ(shortenedTitle("Varrowmere"), "Varrowmere");                // nothing to cut at
    const std::string forty = "Access To Base Converter Deluxe Edition!"; // 40 characters
    ASSERT_EQ(forty.size(), 40u);
    EXPECT_EQ(shortenedTitle(forty), "Access To Base Converter Deluxe");
    EXPECT_EQ(shortenedTitle("A very long product title that keeps going on and on"),
              "A very long product title that keeps");
}

TEST(Help, FourParagraphsSeparatedByOneBlankLineEach) {
    EXPECT_EQ(helpText(),
              "Make sure the MS Access file is not password protected before using.\r\r"
              "This software transfers text-based and numeric fields, and binary / pictures "
              "fields when \"Carry pictures, files and attachments\" is chosen.\r\n\r\n"
              "Use SQL Preview if your tables contains less than 32767 rows.\r\n\r\n"
              "Questions? Please contact Team Quenlow at https://varrowmere.example.org/contact");
}
