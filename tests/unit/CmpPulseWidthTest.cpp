/*
 * Checks that the eight combo items and their pulse-width values map to each other both ways, that
 * indices outside 0 to 7 give 0, and which item an unlisted value shows.
 */
#include <gtest/gtest.h>

#include <climits>

#include "axispages/CmpPulseWidth.h"

TEST(CmpPulseWidth, EachItemStoresItsValueAndShowsAgainAsItself) {
    const int values[] = {0, 1, 10, 20, 100, 300, 600, 1000};
    for (int index = 0; index < 8; ++index) {
        EXPECT_EQ(ComboIdx2CmpPwidth(index), values[index]) << index;
        EXPECT_EQ(CmpPwidth2ComboIdx(values[index]), index) << index;
    }
    for (int index : {-1, 8, INT_MIN, INT_MAX})
        EXPECT_EQ(ComboIdx2CmpPwidth(index), 0) << index;
}

TEST(CmpPulseWidth, AValueOutsideTheListShowsTheItemOfTheLargestListedValueBelowIt) {
    // Values below 1, negatives included, show item 1 rather than item 0.
    const struct {
        int value, index;
    } cases[] = {
        {INT_MIN, 1}, {-3, 1},  {-1, 1},  {2, 1},   {9, 1},   {11, 2},   {19, 2},   {50, 3},
        {99, 3},      {101, 4}, {299, 4}, {599, 5}, {999, 6}, {1001, 7}, {5000, 7}, {INT_MAX, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CmpPwidth2ComboIdx(c.value), c.index) << c.value;
}
