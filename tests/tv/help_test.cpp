#include "tv/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/dosfs.h"
#include "tests/pc/temp_drive.h"
#include "tv/app.h"
#include "tv/headless.h"
#include "tv/helpfmt.h"
#include "tv/streams.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own, made the current directory (drive C: is the host root).
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qhelpXXXXXX";
        dir = ::mkdtemp(tmpl);
        old = fs::current_path();
        fs::current_path(dir);
        ASSERT_EQ(dos::init(), 1);
    }
    void TearDown() override {
        fs::current_path(old);
        fs::remove_all(dir);
        dos::init();
    }
    void writeFile(const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    THelpFile* open(const char* dosName) {
        return new THelpFile(*new fpstream(dosName, std::ios::in | std::ios::binary));
    }
    fs::path dir, old;
};

std::string longTopic() {
    std::string text = "Long topic";
    for (int i = 1; i <= 60; ++i) text += "\n Line " + std::to_string(i);
    return text;
}

}  // namespace

TEST_F(HelpTest, HelpFileFindsTopicsByContextWithoutRegardToCase) {
    writeFile("TOPICS.HLP", helpfmt::build({{3, "Open a document\nText of three."}, {500, "Using help\nx"}}));
    std::unique_ptr<THelpFile> f(open("topics.hlp"));
    ASSERT_TRUE(f->ok());
    EXPECT_EQ(f->topic(3), "Open a document\nText of three.");
    EXPECT_EQ(f->topic(500), "Using help\nx");
    EXPECT_EQ(f->topic(4).rfind("No help", 0), 0u);
}

TEST_F(HelpTest, MissingOrForeignFileIsNotAHelpFile) {
    writeFile("JUNK.HLP", std::string("MZ\x90\x00 not a help file", 20));
    writeFile("EMPTY.HLP", "");
    std::string huge = helpfmt::build({{1, "One\nx"}});
    huge.resize(helpfmt::maxFileSize + 1, ' ');  // a good index, but larger than any help file of ours
    writeFile("HUGE.HLP", huge);
    ASSERT_EQ(::mkfifo((dir / "PIPE.HLP").c_str(), 0644), 0);  // would wait in open() for a writer
    fs::create_directory(dir / "DIR.HLP");
    HangGuard guard;
    for (const char* name : {"MISSING.HLP", "JUNK.HLP", "EMPTY.HLP", "HUGE.HLP", "PIPE.HLP", "DIR.HLP"}) {
        std::unique_ptr<THelpFile> f(open(name));
        EXPECT_FALSE(f->ok()) << name;
        EXPECT_EQ(f->topic(0).rfind("No help", 0), 0u) << name;
    }
}

TEST_F(HelpTest, WindowShowsTheTopicScrollsAndEscCloses) {
    writeFile("T.HLP", helpfmt::build({{7, longTopic()}}));
    THeadless screen;
    TApplication app;
    screen.then([&] {
        EXPECT_TRUE(screen.contains("Long topic"));
        EXPECT_TRUE(screen.contains("Line 1 "));
        EXPECT_FALSE(screen.contains("Line 60"));
    });
    screen.key(kbPgDn);
    screen.then([&] {
        EXPECT_FALSE(screen.contains("Long topic"));
        EXPECT_TRUE(screen.contains("Line 20"));
    });
    screen.key(kbEnd);
    screen.then([&] { EXPECT_TRUE(screen.contains("Line 60")); });
    screen.key(kbHome);
    screen.then([&] { EXPECT_TRUE(screen.contains("Long topic")); });
    screen.key(kbDown);
    screen.then([&] { EXPECT_FALSE(screen.contains("Long topic")); });
    screen.key(kbEsc);
    auto* w = new THelpWindow(open("T.HLP"), 7);
    EXPECT_EQ(TProgram::application->execView(w), cmCancel);
    destroy(w);
    EXPECT_FALSE(screen.starved());
    EXPECT_FALSE(screen.contains("Long topic"));
}
