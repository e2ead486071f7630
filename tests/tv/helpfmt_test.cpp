#include "tv/helpfmt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

void putLong(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(HelpFormat, TopicsRoundTrip) {
    std::string bytes = helpfmt::build({{7, "Seven\nText"}, {65535, "Last\n x"}, {0, "Zero\n"}});
    std::map<std::uint16_t, std::string> topics;
    ASSERT_TRUE(helpfmt::parse(bytes, topics));
    EXPECT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[7], "Seven\nText");
    EXPECT_EQ(topics[65535], "Last\n x");
    EXPECT_EQ(topics[0], "Zero\n");
}

TEST(HelpFormat, UntrustedBytesNeverReadOutsideTheFile) {
    std::string good = helpfmt::build({{1, "One\nText one"}, {2, "Two\nText two"}});
    std::map<std::uint16_t, std::string> topics;
    // Every cut of a good file: a header cut is refused, an entry pointing past the end is dropped.
    for (std::size_t n = 0; n < good.size(); ++n) {
        bool ok = helpfmt::parse(good.substr(0, n), topics);
        EXPECT_EQ(ok, n >= helpfmt::headerSize + 2 * helpfmt::entrySize) << n;
        for (auto& [ctx, text] : topics) EXPECT_LE(text.size(), n) << n;
    }
    // Offsets and lengths that overflow or point outside are dropped, the rest is kept.
    std::string bad = good;
    putLong(bad, helpfmt::headerSize + 2, 0xFFFFFFF0u);  // entry 1 offset
    putLong(bad, helpfmt::headerSize + helpfmt::entrySize + 6, 0xFFFFFFFFu);  // entry 2 length
    ASSERT_TRUE(helpfmt::parse(bad, topics));
    EXPECT_TRUE(topics.empty());
    // A count larger than the index that fits, a wrong magic or version: not a help file.
    std::string badCount = good;
    badCount[10] = '\x40';
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badVersion = good;
    badVersion[8] = 2;
    for (const std::string& b : {badCount, badMagic, badVersion}) {
        EXPECT_FALSE(helpfmt::parse(b, topics));
        EXPECT_TRUE(topics.empty());
    }
}

TEST(HelpFormat, ControlAndHighBytesShowAsQuestionMarks) {
    std::map<std::uint16_t, std::string> topics;
    ASSERT_TRUE(helpfmt::parse(helpfmt::build({{3, std::string("T\n\0a\x1b\xff\tb", 8)}}), topics));
    EXPECT_EQ(topics[3], "T\n?a???b");
}

TEST(HelpFormat, WrapFillsParagraphsAndKeepsIndentedLines) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Title\none two three four", 9, {"Title", "one two", "three", "four"}},
        {"a  b\n\n table   row", 20, {"a b", "", " table   row"}},
        {" indented line is cut", 10, {" indented "}},
        {"abcdefghijkl x", 5, {"abcde", "fghij", "kl x"}},
        {"", 10, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(helpfmt::wrap(c.text, c.width), c.lines) << c.text;
}
