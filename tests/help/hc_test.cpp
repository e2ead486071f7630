// The help compiler and the help file it builds from the help source.
#include "tv/helpfmt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_drive.h"

TEST(HelpCompiler, JoinsParagraphsAndRefusesBadSources) {
    namespace fs = std::filesystem;
    const ScratchFolder scratch;
    const fs::path dir = scratch.root;
    std::string hc = std::string(QVR_BIN_DIR) + "/../tools/qvrhc";
    auto compile = [&](const std::string& source) {
        std::ofstream(dir / "in.txt") << source;
        fs::remove(dir / "out.hlp");
        std::string cmd = hc + " " + (dir / "in.txt").string() + " " + (dir / "out.hlp").string() + " 2>/dev/null";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(compile("; comment\n.topic 5 Five\n\nfirst line\nsecond line\n\n table  row\n\n"), 0);
    std::map<std::uint16_t, std::string> topics;
    ASSERT_TRUE(helpfmt::parse(readFile(dir / "out.hlp"), topics));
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
}

TEST(HelpFile, BuiltFileHasATopicForEveryHelpContextInUse) {
    std::map<std::uint16_t, std::string> topics;
    ASSERT_TRUE(helpfmt::parse(readFile(std::string(QVR_BIN_DIR) + "/QVR530.HLP"), topics));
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
