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

// A named topic gives one constant in the header and the same help file as without its name; a name that is
// no identifier, a keyword or a name twice is refused, and then neither file is written.
TEST(HelpCompiler, NamedTopicsMakeTheHeaderAndNothingElse) {
    namespace fs = std::filesystem;
    const ScratchFolder scratch;
    const fs::path dir = scratch.root;
    const std::string hc = std::string(QVR_BIN_DIR) + "/../tools/qvrhc";
    auto compile = [&](const std::string& source, const std::string& out, bool header) {
        std::ofstream(dir / "in.txt") << source;
        fs::remove(dir / out);
        fs::remove(dir / "ctx.h");
        std::string cmd = hc + " " + (dir / "in.txt").string() + " " + (dir / out).string() +
                          (header ? " " + (dir / "ctx.h").string() : "") + " 2>/dev/null";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(compile(".topic 5 Five\nx\n.topic 6 Six\ny\n", "plain.hlp", false), 0);
    ASSERT_EQ(compile(".topic hcFive=5 Five\nx\n.topic 6 Six\ny\n", "named.hlp", true), 0);
    EXPECT_EQ(readFile(dir / "named.hlp"), readFile(dir / "plain.hlp"));
    const std::string header = readFile(dir / "ctx.h");
    EXPECT_NE(header.find("constexpr unsigned short hcFive = 5;"), std::string::npos) << header;
    EXPECT_EQ(header.find("constexpr", header.find("hcFive")), std::string::npos) << "one constant only\n" << header;

    const char* bad[] = {
        ".topic hcA=1 One\nx\n.topic hcA=2 Two\ny\n",  // a name twice
        ".topic 1a=1 One\nx\n",                        // no identifier
        ".topic int=1 One\nx\n",                       // a keyword
        ".topic =1 One\nx\n",                          // empty
        ".topic _X=1 One\nx\n",                        // reserved
        ".topic a-b=1 One\nx\n",                       // no identifier
    };
    for (const char* source : bad) {
        EXPECT_NE(compile(source, "out.hlp", true), 0) << source;
        EXPECT_FALSE(fs::exists(dir / "out.hlp")) << source;
        EXPECT_FALSE(fs::exists(dir / "ctx.h")) << source;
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
