/*
 * Checks the two preview lists. StatementList holds editable statement texts numbered from 1, and
 * an index of 0 or past count() throws std::out_of_range. DatatypeList holds one row per table
 * entry whose three sub-items are filled by position.
 */
#include "convert/values/PreviewSession.h"

#include <gtest/gtest.h>

using namespace varrowmere;

TEST(StatementList, ItemsAreNumberedFromOneAndEditable) {
    StatementList list;
    list.append("CREATE TABLE \"T\"( \"A\" BIGINT  )");
    list.append("INSERT 1");
    ASSERT_EQ(list.count(), 2);
    list.setText(2, "INSERT 2");
    EXPECT_EQ(list.text(2), "INSERT 2");
    EXPECT_FALSE(list.checked(1));
    EXPECT_THROW(list.text(0), std::out_of_range);
    EXPECT_THROW(list.text(3), std::out_of_range);
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

TEST(DatatypeList, SubItemsOfTheLastRow) {
    DatatypeList list;
    list.append("Customers");
    // Passing count() as the row addresses the row just appended. Sub-item numbers 1 to 3 land in
    // subItems[0] to [2], and those not set stay empty.
    list.setSubItem(list.count(), 1, "ID");
    list.setSubItem(list.count(), 3, "BIGINT");
    EXPECT_EQ(list.row(1).table, "Customers");
    EXPECT_EQ(list.row(1).subItems[0], "ID");
    EXPECT_EQ(list.row(1).subItems[1], "");
    EXPECT_EQ(list.row(1).subItems[2], "BIGINT");
    EXPECT_THROW(list.setSubItem(1, 4, "x"), std::out_of_range);
}
