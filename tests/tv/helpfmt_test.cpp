#include "tv/helpfmt.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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

TEST(HelpCompiler, JoinsParagraphsAndRefusesBadSources) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("qvrhc_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string hc = std::string(QVR_BIN_DIR) + "/../tools/qvrhc";
    auto compile = [&](const std::string& source) {
        std::ofstream(dir / "in.txt") << source;
        fs::remove(dir / "out.hlp");
        std::string cmd = hc + " " + (dir / "in.txt").string() + " " + (dir / "out.hlp").string() + " 2>/dev/null";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(compile("; comment\n.topic 5 Five\n\nfirst line\nsecond line\n\n table  row\n\n"), 0);
    std::map<std::uint16_t, std::string> topics;
    ASSERT_TRUE(helpfmt::parse(fileBytes(dir / "out.hlp"), topics));
    EXPECT_EQ(topics[5], "Five\nfirst line second line\n\n table  row");

    const char* bad[] = {
        "text first\n.topic 1 One\nx\n",    // text before the first topic
        ".topic 1 One\nx\n.topic 1 Again\ny\n",  // a context twice
        ".topic 70000 Big\nx\n",           // context out of range
        ".topic x Bad\nx\n",               // not a number
        ".topic 1 One\n",                  // no text
        ".topic 1\nx\n",                   // no title
        ".topic 1 One\n\tx\n",             // a tab
        ".topic 1 One\ncaf\xc3\xa9\n",     // not ASCII
    };
    for (const char* source : bad) {
        EXPECT_NE(compile(source), 0) << source;
        EXPECT_FALSE(fs::exists(dir / "out.hlp")) << source;
    }
    fs::remove_all(dir);
}

TEST(HelpFile, BuiltFileHasATopicForEveryHelpContextInUse) {
    std::map<std::uint16_t, std::string> topics;
    ASSERT_TRUE(helpfmt::parse(fileBytes(std::string(QVR_BIN_DIR) + "/QVR530.HLP"), topics));
    const std::uint16_t contexts[] = {
        0,   2,   3,   4,   5,   6,   8,   9,   10,  11,  14,  15,  16,  30,  40,  50,  57,  63,  66,
        68,  74,  75,  76,  77,  78,  86,  88,  89,  90,  92,  93,  94,  95,  97,  99,  100, 101, 103,
        105, 106, 107, 108, 110, 111, 112, 113, 114, 115, 116, 117, 119, 121, 123, 127, 131, 132, 133,
        136, 137, 201, 204, 500, 663, 666, 679, 65283, 65288};
    for (std::uint16_t c : contexts) {
        auto it = topics.find(c);
        ASSERT_NE(it, topics.end()) << "no topic for help context " << c;
        // A title line and at least one sentence of text.
        EXPECT_GT(it->second.size() - it->second.find('\n'), 40u) << "help context " << c;
    }
}
