// How views look on the headless screen: shadows, active and inactive frames, and the message of a terminal
// that is too small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/headless.h"
#include "tv/tv.h"

namespace {

const uchar shadow = 0x08, desktop = 0x17;

struct MenuApp : TApplication {
    MenuApp() : TProgInit(&TProgram::initStatusLine, &MenuApp::menuBarOf, &TProgram::initDeskTop) {}
    static TMenuBar* menuBarOf(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) + *new TMenuItem("~O~pen...", 210, kbF3, 0, "F3") +
                                   *new TMenuItem("~Q~uit", cmQuit, kbAltX, 0, "Alt+X"));
    }
};

struct Draw : ::testing::Test {
    THeadless screen;
    MenuApp app;
    // Runs d on the desktop with `check` called on the screen it shows; Esc ends it. When check opens a
    // modal view in front of d, `inFront` is called on the screen that shows it, and Esc ends that first.
    void run(TDialog* d, const std::function<void()>& check, const std::function<void()>& inFront = nullptr) {
        screen.then(check);
        if (inFront) {
            screen.then(inFront);
            screen.key(kbEsc);
        }
        screen.key(kbEsc);
        TProgram::deskTop->execView(d);
        destroy(d);
        EXPECT_FALSE(screen.starved());
    }
};

struct Cell {
    int x, y;
    bool shaded;
};

// A dialog at columns 10 to 29 and screen rows 5 to 10: its shadow takes columns 30 and 31 of rows 6 to 11
// and columns 12 to 29 of row 11.
TEST_F(Draw, ShadowDimsTheCellsRightAndBelowAndGoesWithTheView) {
    const Cell cells[] = {{30, 5, false}, {30, 6, true},  {31, 6, true},  {32, 6, false}, {31, 10, true},
                          {10, 11, false}, {11, 11, false}, {12, 11, true}, {29, 11, true}, {31, 11, true},
                          {32, 11, false}, {30, 12, false}};
    run(new TDialog(TRect(10, 4, 30, 10), "Box"), [&] {
        for (const Cell& c : cells) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
            EXPECT_EQ(screen.attrAt(c.x, c.y), c.shaded ? shadow : desktop);
            EXPECT_EQ(screen.charAt(c.x, c.y), 0xB0);  // the desktop's character stays
        }
        EXPECT_EQ(screen.charAt(29, 10), 0xBC);  // the dialog itself is not shaded
        EXPECT_NE(screen.attrAt(29, 10), shadow);
    });
    for (const Cell& c : cells) EXPECT_EQ(screen.attrAt(c.x, c.y), desktop) << c.x << "," << c.y;
}

TEST_F(Draw, ShadowFallsOnTheWindowBehindAndKeepsItsCharacters) {
    // A message box of 40 by 9 in the middle of the desktop (columns 20 to 59, rows 8 to 16) over a
    // dialog that fills most of the desktop: the shadow lies on the dialog's cells.
    TDialog* under = new TDialog(TRect(2, 1, 78, 21), "Under");
    under->insert(new TStaticText(TRect(2, 10, 74, 17), std::string(72 * 7, 'x').c_str()));
    std::vector<ushort> before;
    auto cellsAt = [&](const std::vector<TPoint>& points) {
        std::vector<ushort> v;
        for (TPoint p : points) v.push_back(ushort(screen.attrAt(p.x, p.y) << 8 | screen.charAt(p.x, p.y)));
        return v;
    };
    const std::vector<TPoint> shaded = {{60, 9}, {61, 12}, {61, 17}, {22, 17}, {40, 17}};
    run(
        under,
        [&] {
            before = cellsAt(shaded);
            messageBox("Over the dialog", mfInformation | mfOKButton);
            EXPECT_EQ(cellsAt(shaded), before);  // the box and its shadow are gone
        },
        [&] {
            std::vector<ushort> now = cellsAt(shaded);
            for (std::size_t i = 0; i < shaded.size(); i++) {
                SCOPED_TRACE(std::to_string(shaded[i].x) + "," + std::to_string(shaded[i].y));
                EXPECT_EQ(now[i] >> 8, shadow);
                EXPECT_EQ(now[i] & 0xFF, before[i] & 0xFF);
            }
            EXPECT_NE(screen.attrAt(62, 12), shadow);
            EXPECT_NE(screen.attrAt(21, 17), shadow);
        });
}

TEST_F(Draw, ShadowOutsideTheDesktopIsClippedAndNothingMoves) {
    std::string statusAttrs;
    for (int x = 0; x < 80; x++) statusAttrs += char(screen.attrAt(x, 24));
    auto statusLineKept = [&] {
        std::string now;
        for (int x = 0; x < 80; x++) now += char(screen.attrAt(x, 24));
        EXPECT_EQ(now, statusAttrs);
    };
    // On the desktop's last row and at the right edge: no shadow row on the status line, none past the edge.
    run(new TDialog(TRect(60, 17, 80, 23), "Corner"), [&] {
        statusLineKept();
        EXPECT_EQ(screen.charAt(79, 23), 0xBC);
    });
    // Taller than the room below it: the dialog keeps its place, its bottom row cut by the status line.
    TDialog* tall = new TDialog(TRect(10, 20, 40, 26), "Tall");
    run(tall, [&] {
        statusLineKept();
        EXPECT_EQ(tall->getBounds(), TRect(10, 20, 40, 26));
        EXPECT_EQ(screen.attrAt(41, 23), shadow);
    });
}

TEST_F(Draw, PulledDownMenuCastsAShadow) {
    int right = -1;  // the column of the box's right edge
    screen.alt('f');
    screen.then([&] {
        std::string top = screen.row(1);
        for (int x = 0; x < 80; x++)
            if (screen.charAt(x, 1) == 0xBF) right = x;
        ASSERT_GT(right, 0) << top;
        EXPECT_EQ(screen.attrAt(right + 1, 1), desktop);
        EXPECT_EQ(screen.attrAt(right + 1, 2), shadow);
        EXPECT_EQ(screen.attrAt(right + 2, 2), shadow);
        EXPECT_EQ(screen.charAt(right + 2, 2), 0xB0);
        EXPECT_EQ(screen.attrAt(right + 3, 2), desktop);
    });
    screen.key(kbEsc);
    screen.then([&] { EXPECT_EQ(screen.attrAt(right + 1, 2), desktop); });
    screen.key(kbAltX);
    app.run();
    EXPECT_FALSE(screen.starved());
}

// The top row of a dialog at screen columns 10 to 49 and rows 1 to 10, above the modal windows in front.
struct FrameLook {
    uchar corner;       // top left
    std::string icon;   // columns 12 to 14 of the top row
    uchar titleAttr;    // of the "F" of " Form "
};

TEST_F(Draw, WindowUnderAModalWindowDrawsItsFrameInactiveUntilItIsOnTopAgain) {
    auto look = [&] { return FrameLook{screen.charAt(10, 1), screen.textAt(12, 1, 3), screen.attrAt(28, 1)}; };
    struct Case {
        const char* over;
        std::function<void()> open;  // runs a modal window in front of the dialog; Enter or Esc ends it
    } cases[] = {
        {"message box on the desktop", [] { messageBox("In front", mfError | mfOKButton); }},
        {"window on the application, as the help window runs",
         [] {
             TView* w = new THelpWindow(nullptr, 0);
             TProgram::application->execView(w);
             destroy(w);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        TDialog* d = new TDialog(TRect(10, 0, 50, 10), "Form");
        FrameLook active;
        run(
            d,
            [&] {
                active = look();
                EXPECT_EQ(active.corner, 0xC9);
                EXPECT_EQ(active.icon, "[\u25a0]");
                EXPECT_EQ(active.titleAttr, d->frame->mapColor(4));
                c.open();
                FrameLook again = look();
                EXPECT_EQ(again.corner, 0xC9);
                EXPECT_EQ(again.icon, "[\u25a0]");
                EXPECT_EQ(again.titleAttr, active.titleAttr);
            },
            [&] {
                FrameLook under = look();
                EXPECT_EQ(under.corner, 0xDA);
                EXPECT_EQ(under.icon, "\u2500\u2500\u2500");
                EXPECT_EQ(under.titleAttr, d->frame->mapColor(2));
                EXPECT_NE(under.titleAttr, active.titleAttr);
                // The modal window in front is the active one: double lines.
                EXPECT_TRUE(screen.contains("\u2554")) << screen.text();
            });
    }
}

TEST(TooSmallTerminal, MessageWrapsBetweenWords) {
    struct Case {
        int cols;
        std::vector<std::string> lines;
    } cases[] = {
        {200, {"The terminal is 200 by 10. This program needs at least 80 columns by 25 rows: please make the "
               "window larger."}},
        {60, {"The terminal is 60 by 10. This program needs at least 80", "columns by 25 rows: please make the window larger."}},
        {25, {"The terminal is 25 by 10.", "This program needs at", "least 80 columns by 25", "rows: please make the",
              "window larger."}},
        {5, {"The", "termi", "nal", "is 5", "by", "10.", "This", "progr", "am", "needs", "at", "least", "80", "colum",
             "ns by", "25", "rows:", "pleas", "e", "make", "the", "windo", "w", "large", "r."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cols);
        EXPECT_EQ(tooSmallMessage(c.cols, 10, 80, 25), c.lines);
    }
}

}  // namespace
