// The program on the headless screen: message boxes, the menu bar, the status line, the event loop.
#include <gtest/gtest.h>

#include "tv/headless.h"
#include "tv/tv.h"

namespace {

const ushort cmOpenIt = 210, cmSaveIt = 32, cmAboutIt = 204, cmModel = 100;

// An application with a menu bar and status line like the tool's own.
struct MenuApp : TApplication {
    MenuApp() : TProgInit(&MenuApp::statusLineOf, &MenuApp::menuBarOf, &TProgram::initDeskTop) {}
    static TStatusLine* statusLineOf(TRect r) {
        r.a.y = r.b.y - 1;
        return new TStatusLine(r, *new TStatusDef(0, 679) + *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                      *new TStatusItem("~F10~ Menu", kbF10, cmMenu) +
                                      *new TStatusItem("~Alt-X~ Quit", kbAltX, cmQuit));
    }
    static TMenuBar* menuBarOf(TRect) {
        return new TMenuBar(TRect(0, 0, 80, 1),
                            *new TSubMenu("~F~ile", kbAltF, 2) + *new TMenuItem("~N~ew", cmNew, kbNoKey, 0) +
                                *new TMenuItem("~O~pen...", cmOpenIt, kbF3, 3, "F3") +
                                *new TMenuItem("~S~ave", cmSaveIt, kbF2, 65283, "F2") + newLine() +
                                *new TMenuItem("~Q~uit", cmQuit, kbAltX, 65288, "Alt+X") +
                                *new TSubMenu("~R~adio", kbAltR, 8) +
                                *new TMenuItem("~Z~VE309MLQ", cmModel, kbNoKey, 663) +
                                *new TSubMenu("~H~elp", kbAltH, 0) + *new TMenuItem("~A~bout", cmAboutIt, kbNoKey, 204));
    }
    void handleEvent(TEvent& e) override {
        if (e.what == evCommand && e.message.command != cmQuit) commands.push_back(e.message.command);
        TApplication::handleEvent(e);
    }
    std::vector<ushort> commands;
};

struct App : ::testing::Test {
    THeadless screen;
    MenuApp app;
};

TEST_F(App, ScreenLayout) {
    EXPECT_EQ(screen.row(0).substr(0, 20), "  File  Radio  Help ");
    EXPECT_EQ(screen.row(24).substr(0, 29), " F1 Help  F10 Menu  Alt-X Qui");
    EXPECT_EQ(screen.textAt(0, 1, 3), "\u2591\u2591\u2591");
    EXPECT_EQ(TProgram::deskTop->getBounds(), TRect(0, 1, 80, 24));
    EXPECT_EQ(screen.attrAt(2, 24), TProgram::statusLine->getColor(3));  // the hot "F1"
}

TEST_F(App, MenuKeys) {
    struct Case {
        const char* what;
        std::function<void(THeadless&)> keys;
        std::vector<ushort> commands;
    };
    const Case cases[] = {
        {"Alt+F, letter", [](THeadless& s) { s.alt('f'); s.type("o"); }, {cmOpenIt}},
        {"Alt+F, Down, Down, Enter", [](THeadless& s) { s.alt('f'); s.key(kbDown); s.key(kbDown); s.key(kbEnter); },
         {cmSaveIt}},
        {"Up wraps and skips the separator", [](THeadless& s) { s.alt('f'); s.key(kbUp); s.key(kbUp); s.key(kbEnter); },
         {cmSaveIt}},
        {"F10, Right, Enter opens Radio, Enter", [](THeadless& s) { s.key(kbF10); s.key(kbRight); s.key(kbEnter); s.key(kbEnter); },
         {cmMenu, cmModel}},
        {"Alt+F, Right moves to the next menu", [](THeadless& s) { s.alt('f'); s.key(kbRight); s.key(kbEnter); }, {cmModel}},
        {"Esc closes", [](THeadless& s) { s.alt('h'); s.key(kbEsc); s.type("a"); }, {}},
        {"F10, Esc from a box goes back to the bar", [](THeadless& s) { s.key(kbF10); s.key(kbDown); s.key(kbEsc); s.key(kbLeft); s.key(kbEnter); s.key(kbEnter); },
         {cmMenu, cmAboutIt}},
        {"shortcut from anywhere", [](THeadless& s) { s.key(kbF2); s.key(kbF3); }, {cmSaveIt, cmOpenIt}},
        {"shortcut of another menu's item while a menu is open", [](THeadless& s) { s.alt('h'); s.key(kbF3); },
         {cmOpenIt}},
        {"shortcut in a menu dropped down from the bar (F10)", [](THeadless& s) { s.key(kbF10); s.key(kbDown); s.key(kbDown); s.key(kbF2); },
         {cmMenu, cmSaveIt}},
        {"Alt-X on Quit, where the status line shows nothing", [](THeadless& s) { s.alt('f'); s.key(kbUp); s.then([] {}); }, {}},
        {"a key that is no shortcut does nothing", [](THeadless& s) { s.alt('f'); s.key(kbF5); s.key(kbEnter); },
         {cmNew}},
        {"click on the bar and an item", [](THeadless& s) { s.click(3, 0); s.click(3, 3); }, {cmOpenIt}},
        {"click outside closes", [](THeadless& s) { s.click(3, 0); s.click(60, 12); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.commands.clear();
        c.keys(screen);
        screen.key(kbAltX);
        app.run();
        EXPECT_FALSE(screen.starved());
        EXPECT_EQ(app.commands, c.commands);
        EXPECT_EQ(screen.row(2).find("New"), std::string::npos);  // the box is gone
    }
}

TEST_F(App, OpenMenuShowsItemsAndTheStatusLineFollowsTheHighlightedItem) {
    screen.alt('f');
    screen.then([&] {
        EXPECT_EQ(screen.textAt(0, 1, 15), "\u250c\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
                                           "\u2500\u2500\u2500\u2500\u2510");
        EXPECT_EQ(screen.textAt(0, 3, 15), "\u2502 Open...  F3 \u2502");
        EXPECT_EQ(screen.textAt(0, 5, 15), "\u251c\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
                                           "\u2500\u2500\u2500\u2500\u2524");
        EXPECT_EQ(screen.textAt(0, 6, 15), "\u2502 Quit  Alt+X \u2502");
        EXPECT_EQ(TProgram::application->getHelpCtx(), 0);
        EXPECT_NE(screen.row(24).find("F1 Help"), std::string::npos);
    });
    screen.key(kbDown);
    screen.key(kbDown);  // Save: help context 65283
    screen.then([&] {
        EXPECT_EQ(TProgram::application->getHelpCtx(), 65283);
        EXPECT_EQ(screen.row(24), std::string(80, ' '));
    });
    screen.key(kbEsc);
    screen.then([&] { EXPECT_NE(screen.row(24).find("F1 Help"), std::string::npos); });
    screen.key(kbAltX);
    app.run();
    EXPECT_FALSE(screen.starved());
}

TEST_F(App, StatusLineKeysAndClicksSendCommands) {
    screen.key(kbF1);
    screen.click(12, 24);  // "F10 Menu" opens the menu ...
    screen.key(kbEsc);
    screen.mouse(evMouseDown, 22, 24, mbRightButton);  // the right button presses nothing
    screen.mouse(evMouseUp, 22, 24, 0);
    screen.mouse(evMouseDown, 3, 0, mbRightButton);
    screen.mouse(evMouseUp, 3, 0, 0);
    screen.then([&] { EXPECT_EQ(TProgram::application->current, TProgram::deskTop); });
    screen.click(22, 24);  // "Alt-X Quit"
    app.run();
    EXPECT_FALSE(screen.starved());
    EXPECT_EQ(app.commands, (std::vector<ushort>{cmHelp, cmMenu}));
}

TEST_F(App, StatusLineShowsTheDefinitionOfTheHelpContext) {
    TStatusLine line(TRect(0, 0, 40, 1), *new TStatusDef(0, 9, new TStatusItem("~A~ one", kbF5, 300)) +
                                             *new TStatusDef(10, 20, new TStatusItem("~B~ two", kbF6, 301)));
    struct Case {
        ushort ctx;
        const char* first;
    } cases[] = {{0, "~A~ one"}, {9, "~A~ one"}, {10, "~B~ two"}, {20, "~B~ two"}, {21, nullptr}};
    for (const Case& c : cases) {
        line.helpCtx = c.ctx;
        line.findItems();
        EXPECT_EQ(line.items ? line.items->text : nullptr, c.first) << c.ctx;
    }
}

TEST_F(App, PutEventIsReturnedByTheNextGetEvent) {
    TEvent e;
    e.what = evCommand;
    e.message.command = 777;
    TProgram::application->putEvent(e);
    screen.key(kbF2);
    TEvent got;
    TProgram::application->getEvent(got);
    EXPECT_EQ(got.what, evCommand);
    EXPECT_EQ(got.message.command, 777);
    TProgram::application->getEvent(got);
    EXPECT_EQ(got.what, evKeyDown);
}

TEST_F(App, ResizeRedraws) {
    screen.resize(100, 30);
    screen.then([&] {
        EXPECT_EQ(TProgram::application->size, (TPoint{100, 30}));
        EXPECT_NE(screen.row(29).find("F1 Help"), std::string::npos);
        EXPECT_EQ(TProgram::deskTop->getBounds(), TRect(0, 1, 100, 29));
        EXPECT_EQ(screen.textAt(99, 28, 1), "\u2591");
    });
    screen.key(kbAltX);
    app.run();
    EXPECT_FALSE(screen.starved());
}

// Message boxes on screen.
TEST_F(App, MessageBoxes) {
    struct Case {
        ushort options;
        const char* title;
        const char* buttons;  // the button row as shown
        ushort enter, esc;
    } cases[] = {
        {mfError | mfOKButton, "Error", "OK", cmOK, cmCancel},
        {mfWarning | mfOKButton, "Warning", "OK", cmOK, cmCancel},
        {mfInformation | mfOKButton, "Information", "OK", cmOK, cmCancel},
        {mfWarning | mfYesNoCancel, "Warning", "Yes", cmYes, cmCancel},
        {mfConfirmation | mfYesButton | mfNoButton, "Confirm", "Yes", cmYes, cmCancel},
        {mfOKCancel, "Warning", "Cancel", cmOK, cmCancel},
        {mfWarning | mfYesButton | mfNoButton | mfDefaultNo, "Warning", "No", cmNo, cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        for (bool enter : {true, false}) {
            screen.then([&] {
                EXPECT_TRUE(screen.contains(std::string(" ") + c.title + " "));
                EXPECT_TRUE(screen.contains("Are you sure you want to delete"));
                EXPECT_TRUE(screen.contains(c.buttons));
            });
            screen.key(enter ? kbEnter : kbEsc);
            EXPECT_EQ(messageBox("Are you sure you want to delete", c.options), enter ? c.enter : c.esc);
        }
    }
    EXPECT_FALSE(screen.contains("Are you sure"));
    EXPECT_FALSE(screen.starved());
}

TEST_F(App, MessageBoxButtonsByKeyAndTextWrappedAndCentred) {
    const char* text = "The install path already exists and files may be overwritten.  Do you want to continue anyway?";
    screen.then([&] {
        // 40 columns centred on the desktop: columns 20..59, rows 8..16; the text wraps at 35 columns.
        EXPECT_EQ(screen.textAt(20, 8, 1), "\u2554");
        EXPECT_EQ(screen.textAt(59, 16, 1), "\u255d");
        EXPECT_EQ(screen.textAt(23, 10, 35), "The install path already exists and");
        EXPECT_EQ(screen.textAt(23, 11, 35), "files may be overwritten.  Do you  ");
        EXPECT_EQ(screen.textAt(23, 12, 35), "want to continue anyway?           ");
    });
    screen.type("n");
    EXPECT_EQ(messageBox(text, mfConfirmation | mfYesButton | mfNoButton), cmNo);
    screen.alt('y');
    EXPECT_EQ(messageBox(text, mfConfirmation | mfYesButton | mfNoButton), cmYes);
    screen.key(kbTab);
    screen.key(kbSpace);
    EXPECT_EQ(messageBox("%s%n", mfConfirmation | mfYesButton | mfNoButton), cmNo);  // never a format
    // With No the default, the focus is on No as well; Tab moves it on to Yes.
    screen.key(kbSpace);
    EXPECT_EQ(messageBox(text, mfWarning | mfYesButton | mfNoButton | mfDefaultNo), cmNo);
    screen.key(kbTab);
    screen.key(kbSpace);
    EXPECT_EQ(messageBox(text, mfWarning | mfYesButton | mfNoButton | mfDefaultNo), cmYes);
    EXPECT_FALSE(screen.starved());
}

TEST_F(App, MessageBoxHookTakesPrecedence) {
    std::vector<std::string> seen;
    setMessageBoxHook([&](const char* text, ushort options) {
        seen.push_back(text);
        return options == 0x0401 ? cmOK : cmNo;
    });
    EXPECT_EQ(messageBox("Invalid directory", 0x0401), cmOK);
    EXPECT_EQ(messageBox("Overwrite?", 0x0303), cmNo);
    setMessageBoxHook(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"Invalid directory", "Overwrite?"}));
    EXPECT_EQ(screen.pending(), 0u);
    EXPECT_FALSE(screen.contains("Invalid"));
}

TEST(NoProgram, MessageBoxWithoutAScreenCancels) {
    EXPECT_EQ(messageBox("No screen", mfError | mfOKButton), cmCancel);
}

}  // namespace
