/*
 * Writes help files into a temporary folder, opens them through THelpFile by DOS name and checks
 * the topics that come back, then shows them in a THelpWindow. The window tests work from a
 * script: keys, mouse events and checks are queued on the headless screen and run in that order
 * once execView turns the event loop. A check therefore sees what the events queued before it have
 * done, and the closing Esc comes last because it ends execView.
 */
#include "tv/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/dosfs.h"
#include "tests/support/temp_drive.h"
#include "tv/app.h"
#include "tv/headless.h"
#include "tv/helpfmt.h"
#include "tv/streams.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own, made the current directory (drive C: is the host root).
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(dos::init(), 1); }
    void writeFile(const char* name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before open() looks for them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    THelpFile* open(const char* dosName) {
        return new THelpFile(*new fpstream(dosName, std::ios::in | std::ios::binary));
    }
    TempFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    const fs::path dir = folder.root;
};

// The title and 60 numbered lines, 61 in all. The leading space matters: helpfmt::wrap keeps
// indented lines apart instead of joining them into a paragraph.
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
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the notice.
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

TEST_F(HelpTest, ScrollBarInTheFrameScrollsWithArrowsPageAreasAndThumb) {
    writeFile("T.HLP", helpfmt::build({{7, longTopic()}}));  // 61 lines, 17 shown: the top line is 0 to 44
    THeadless screen;
    TApplication app;
    auto* w = new THelpWindow(open("T.HLP"), 7);
    w->options |= ofCentered;
    TProgram::application->insert(w);  // centred: the frame's right side is column 72, rows 3 to 21
    // The thumb has the 15 rows from 5 to 19 for tops 0 to 44. The rows expected below fit 5 + top
    // * 14 / 44 with the quotient rounded to nearest: top 3 gives 0.95, so row 6, and top 20 gives
    // 6.36, so row 11.
    const int x = 72, upArrow = 4, downArrow = 20;
    auto thumbRow = [&] {
        for (int y = upArrow + 1; y < downArrow; y++)
            if (screen.charAt(x, y) == 0xFE) return y;
        return -1;
    };
    auto press = [&](int y, int repeats = 0) {
        screen.mouse(evMouseDown, x, y, mbLeftButton);
        for (int i = 0; i < repeats; i++) screen.mouse(evMouseAuto, x, y, mbLeftButton);
        screen.mouse(evMouseUp, x, y, 0);
    };
    auto expectTop = [&](int top, int thumb) {
        // top and thumb are copied because the check runs after expectTop has returned; what is
        // captured by reference lives as long as the test.
        screen.then([&, top, thumb] {
            EXPECT_EQ(w->viewer->top, top);
            EXPECT_EQ(thumbRow(), thumb);
        });
    };
    screen.then([&] {
        EXPECT_EQ(screen.charAt(x, upArrow), 0x1E);
        EXPECT_EQ(screen.charAt(x, upArrow + 2), 0xB1);  // the page area below the thumb
        EXPECT_EQ(screen.charAt(x, downArrow), 0x1F);
        EXPECT_EQ(screen.attrAt(x, upArrow + 2), w->getColor(4));
    });
    expectTop(0, upArrow + 1);
    press(downArrow);
    screen.then([&] { EXPECT_FALSE(screen.contains("Long topic")); });
    expectTop(1, upArrow + 1);
    press(upArrow + 1);  // a click on the thumb moves nothing
    expectTop(1, upArrow + 1);
    press(downArrow, 2);  // held: each repeat steps again
    expectTop(4, upArrow + 2);
    press(downArrow - 1);  // the page area below the thumb: a page of 16 lines
    expectTop(20, upArrow + 7);
    press(upArrow + 1);    // the page area above it
    expectTop(4, upArrow + 2);
    press(upArrow);
    expectTop(3, upArrow + 2);
    // The thumb dragged to the end and beyond the top of the bar.
    screen.mouse(evMouseDown, x, upArrow + 2, mbLeftButton);
    screen.mouse(evMouseMove, x, downArrow - 1, mbLeftButton, meMouseMoved);
    screen.then([&] {
        EXPECT_EQ(w->viewer->top, 44);
        EXPECT_TRUE(screen.contains("Line 60"));
    });
    // Row 0 is above the bar, so the top has to stop at 0 and not go negative.
    screen.mouse(evMouseMove, x, 0, mbLeftButton, meMouseMoved);
    screen.mouse(evMouseUp, x, 0, 0);
    expectTop(0, upArrow + 1);
    screen.key(kbEnd);  // keys move the thumb too
    expectTop(44, downArrow - 1);
    screen.key(kbEsc);
    EXPECT_EQ(TProgram::application->execView(w), cmCancel);
    EXPECT_FALSE(screen.starved());
    destroy(w);
}

TEST_F(HelpTest, WindowIsDraggedByItsTitleAndStaysOffTheMenuBarAndStatusLine) {
    writeFile("T.HLP", helpfmt::build({{7, longTopic()}}));
    THeadless screen;
    TApplication app;  // the help window runs on the application itself, as the program runs it
    auto* w = new THelpWindow(open("T.HLP"), 7);
    TProgram::application->insert(w);  // 66 by 19 at (7, 3)
    std::string menuBar, statusLine;
    // Queued ahead of the drags, so both rows are recorded before a drag compares against them.
    screen.then([&] {
        menuBar = screen.row(0);
        statusLine = screen.row(24);
    });
    auto drag = [&](TPoint from, TPoint to, TPoint origin) {
        screen.mouse(evMouseDown, from.x, from.y, mbLeftButton);
        screen.mouse(evMouseMove, to.x, to.y, mbLeftButton, meMouseMoved);
        screen.mouse(evMouseUp, to.x, to.y, 0);
        screen.then([&, origin] {
            EXPECT_EQ(w->origin, origin);
            EXPECT_EQ(screen.row(0), menuBar);
            EXPECT_EQ(screen.row(24), statusLine);
            EXPECT_TRUE(screen.contains("Long topic"));
        });
    };
    // Gripped 13 columns into the title, the window would go to (-3, 0); it stops at the left edge
    // and under the menu bar.
    drag({20, 3}, {10, 0}, {0, 1});
    // The grip is on row 1, where the first drag left the title. The pointer asks for row 24, but
    // 19 rows starting at row 5 end on row 23, just above the status line.
    drag({20, 1}, {30, 24}, {10, 5});
    screen.key(kbEsc);
    EXPECT_EQ(TProgram::application->execView(w), cmCancel);
    destroy(w);
}
