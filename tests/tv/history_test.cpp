/*
 * Checks the history lists that historyAdd fills, where index 0 is the newest entry. The lists
 * outlive a test, so each test fills an id of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "tv/controls.h"

TEST(History, RemembersEntriesMostRecentFirstWithoutDuplicates) {
    const uchar id = 201;
    EXPECT_EQ(historyCount(id), 0);
    EXPECT_EQ(historyStr(id, 0), nullptr);
    historyAdd(id, "A.FPD");
    historyAdd(id, "B.FPD");
    historyAdd(id, "A.FPD");  // moves to the front
    historyAdd(id, "   ");    // blank: not kept
    historyAdd(id, nullptr);
    ASSERT_EQ(historyCount(id), 2);
    EXPECT_STREQ(historyStr(id, 0), "A.FPD");
    EXPECT_STREQ(historyStr(id, 1), "B.FPD");
    EXPECT_EQ(historyStr(id, 2), nullptr);
    EXPECT_EQ(historyStr(id, -1), nullptr);
    // This is id 202, which the next test fills, so this check has to run before it.
    EXPECT_EQ(historyCount(id + 1), 0);  // lists are kept apart
}

TEST(History, KeepsTheNewestTwenty) {
    const uchar id = 202;
    for (int i = 0; i < 30; ++i) historyAdd(id, ("F" + std::to_string(i)).c_str());
    ASSERT_EQ(historyCount(id), 20);
    EXPECT_STREQ(historyStr(id, 0), "F29");
    EXPECT_STREQ(historyStr(id, 19), "F10");
}
