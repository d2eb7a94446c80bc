/*
 * Checks shortenedTitle: a one-word title is kept whole, and longer titles lose their last words
 * at a space. The forty-character title drops "Edition!" and the long one drops "going on and on".
 */
#include "convert/run/Product.h"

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
