/*
 * Checks that console text reaches the installed sink with its column and row and is also kept in
 * a list.
 */
#include <gtest/gtest.h>

#include "pc/console.h"

TEST(Console, TextsGoToTheSinkAndAreKept) {
    std::string got;
    pc::setConsoleSink([&](int col, int row, const char* text) {
        got = std::to_string(col) + "," + std::to_string(row) + ":" + text;
    });
    pc::consoleWriteAt(60, 1, "Initializing...     ");
    EXPECT_EQ(got, "60,1:Initializing...     ");
    pc::setConsoleSink({});
    pc::consoleWriteAt(60, 1, "Programming radio...");
    auto texts = pc::recentConsoleTexts();
    // Both writes count, with and without a sink, so the list must be empty when the test starts.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "Programming radio...");
    EXPECT_EQ(texts[1].col, 60);
    EXPECT_EQ(texts[1].row, 1);
    pc::clearConsoleTexts();
    EXPECT_TRUE(pc::recentConsoleTexts().empty());
}
