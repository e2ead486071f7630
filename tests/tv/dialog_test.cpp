// Dialogs on the headless screen: focus order, data transfer, modal runs, buttons and hot keys, input lines,
// clusters, palettes and the starvation guard.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "tv/tv.h"
#include "tv/headless.h"

namespace {

struct Tv : ::testing::Test {
    THeadless screen;
    TApplication app;
};

// Name (TInputLine of 9 bytes), Port (two-column radio buttons), Flags (check boxes), OK (default), Cancel.
struct Form {
    TDialog* d;
    TInputLine* name;
    TRadioButtons* port;
    TCheckBoxes* flags;
    TButton* ok;
    TButton* cancel;
};

#pragma pack(push, 1)
struct FormData {
    char name[9];
    ushort port;
    ushort flags;
};
#pragma pack(pop)

Form makeForm() {
    Form f;
    f.d = new TDialog(TRect(0, 0, 50, 14), "Form");
    f.d->options |= ofCentered;
    f.d->insert(new TStaticText(TRect(2, 1, 10, 2), "Name"));
    f.d->insert(f.name = new TInputLine(TRect(10, 1, 22, 2), 9));
    f.d->insert(f.port = new TRadioButtons(TRect(2, 3, 30, 5), new TSItem("COM 1", new TSItem("COM 2",
                                                               new TSItem("COM 3", new TSItem("COM 4", nullptr))))));
    f.d->insert(f.flags = new TCheckBoxes(TRect(2, 6, 30, 8), new TSItem("~S~can", new TSItem("~V~ox", nullptr))));
    f.d->insert(f.ok = new TButton(TRect(10, 10, 20, 12), "~O~K", cmOK, bfDefault));
    f.d->insert(f.cancel = new TButton(TRect(22, 10, 32, 12), "~C~ancel", cmCancel, bfNormal));
    return f;
}

TEST_F(Tv, TabWalksSelectableViewsInInsertionOrderAndWraps) {
    Form f = makeForm();
    std::vector<TView*> seen;
    auto record = [&] { seen.push_back(f.d->current); };
    screen.then(record);
    for (int i = 0; i < 5; i++) {
        screen.key(kbTab);
        screen.then(record);
    }
    screen.key(kbShiftTab);
    screen.then(record);
    screen.key(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmCancel);
    std::vector<TView*> want = {f.name, f.port, f.flags, f.ok, f.cancel, f.name, f.cancel};
    EXPECT_EQ(seen, want);
    EXPECT_FALSE(screen.starved());
    destroy(f.d);
}

TEST_F(Tv, DataTransferFollowsInsertionOrder) {
    Form f = makeForm();
    EXPECT_EQ(f.d->dataSize(), sizeof(FormData));
    FormData in;
    std::memcpy(in.name, "450.1250", 9);
    in.port = 2;
    in.flags = 2;
    f.d->setData(&in);
    FormData out;
    std::memset(&out, 0xAA, sizeof out);
    f.d->getData(&out);
    EXPECT_STREQ(out.name, "450.1250");
    EXPECT_EQ(+out.port, 2);
    EXPECT_EQ(+out.flags, 2);
    // A text without its NUL is cut at the buffer's end.
    std::memset(in.name, 'x', 9);
    f.d->setData(&in);
    f.d->getData(&out);
    EXPECT_STREQ(out.name, "xxxxxxxx");
    destroy(f.d);
}

TEST_F(Tv, EnterPressesDefaultButtonAndFocusedButtonTakesItOver) {
    Form f = makeForm();
    screen.key(kbEnter);  // focus on the name line: the default button (OK) answers
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmOK);
    f.cancel->select();
    screen.key(kbEnter);  // a focused button takes Enter over
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmCancel);
    f.ok->select();
    f.name->select();  // the default comes back to OK when the focus leaves Cancel
    screen.key(kbEnter);
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmOK);
    EXPECT_FALSE(screen.starved());
    destroy(f.d);
}

TEST_F(Tv, DialogIsCentredOnDesktopAndRemovedAfterItsRun) {
    Form f = makeForm();
    screen.then([&] {
        EXPECT_EQ(f.d->owner, TProgram::deskTop);
        EXPECT_EQ(f.d->origin.x, 15);
        EXPECT_EQ(f.d->origin.y, 4);
        EXPECT_EQ(screen.textAt(37, 5, 6), " Form ");  // the title on the top frame row (row 1 + 4)
        EXPECT_TRUE(f.d->getState(sfModal));
    });
    screen.key(kbEsc);
    TProgram::deskTop->execView(f.d);
    EXPECT_EQ(f.d->owner, nullptr);
    EXPECT_FALSE(f.d->getState(sfModal));
    EXPECT_FALSE(screen.contains("Form"));
    destroy(f.d);
}

TEST_F(Tv, HotLetters) {
    struct Case {
        const char* what;
        bool focusName;
        std::function<void()> keys;
        ushort end;
        const char* name;
    };
    const Case cases[] = {
        {"Alt+C presses Cancel from the input line", true, [&] { screen.alt('c'); }, cmCancel, ""},
        {"plain C goes into the input line", true, [&] { screen.type("c"); screen.key(kbEnter); }, cmOK, "c"},
        {"plain C presses Cancel when a button has the focus", false, [&] { screen.type("c"); }, cmCancel, ""},
        {"plain V toggles the check box item", false, [&] { screen.type("v"); screen.key(kbEnter); }, cmOK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f = makeForm();
        (c.focusName ? static_cast<TView*>(f.name) : f.ok)->select();
        c.keys();
        EXPECT_EQ(TProgram::deskTop->execView(f.d), c.end);
        EXPECT_STREQ(f.name->data, c.name);
        if (std::strstr(c.what, "check box")) {
            EXPECT_EQ(f.flags->value, 2);
        }
        destroy(f.d);
    }
    EXPECT_FALSE(screen.starved());
}

TEST_F(Tv, HiddenButtonsTakeNoHotKeys) {
    Form f = makeForm();
    TButton* hiddenOne = new TButton(TRect(34, 10, 44, 12), "~X~ Hidden", cmYes, bfNormal);
    f.d->insert(hiddenOne);
    hiddenOne->hide();
    f.ok->select();
    screen.alt('x');
    screen.type("x");
    screen.key(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmCancel);
    EXPECT_FALSE(screen.starved());
    destroy(f.d);
}

TEST_F(Tv, MouseClickPressesButton) {
    Form f = makeForm();
    screen.then([&] {
        TPoint p = f.cancel->makeGlobal({2, 0});
        screen.click(p.x, p.y);
    });
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmCancel);
    EXPECT_FALSE(screen.starved());
    destroy(f.d);
}

TEST_F(Tv, InputLineSelectsAllOnFocusSoTypingReplaces) {
    Form f = makeForm();
    FormData in{};
    std::strcpy(in.name, "old");
    in.port = 0;
    f.d->setData(&in);
    f.ok->select();
    screen.key(kbTab);  // Cancel
    screen.key(kbTab);  // round to the name line
    screen.then([&] {
        EXPECT_EQ(f.d->current, f.name);
        EXPECT_EQ(f.name->selStart, 0);
        EXPECT_EQ(f.name->selEnd, 3);
        EXPECT_EQ(screen.cursorPos(), f.name->makeGlobal({4, 0}));
        EXPECT_TRUE(screen.cursorVisible());
    });
    screen.type("new12345678");  // longer than the 8 characters the line holds
    screen.key(kbLeft);
    screen.key(kbBack);
    screen.key(kbEnter);
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmOK);
    EXPECT_STREQ(f.name->data, "new1235");
    destroy(f.d);
}

TEST_F(Tv, InputLineCursorIsABlockInOverwriteMode) {
    Form f = makeForm();
    f.name->select();
    std::vector<std::pair<bool, bool>> seen;  // visible, block
    auto record = [&] { seen.push_back({screen.cursorVisible(), screen.cursorIsBlock()}); };
    screen.then(record);
    screen.key(kbIns);
    screen.then(record);
    screen.key(kbTab);  // the radio buttons
    screen.key(kbShiftTab);
    screen.then(record);
    screen.key(kbIns);
    screen.then(record);
    screen.key(kbEsc);
    TProgram::deskTop->execView(f.d);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {true, true}, {true, false}}));
    destroy(f.d);
}

TEST_F(Tv, TitleBarDragMovesTheDialogAndKeepsItInsideTheDesktop) {
    Form f = makeForm();  // 50 by 14, centred on the desktop (rows 1 to 23): at (15, 4) of it, row 5 on screen
    TProgram::deskTop->insert(f.d);
    ASSERT_EQ(f.d->origin, (TPoint{15, 4}));
    struct Case {
        const char* what;
        TPoint from, to;  // screen positions of the press and the release
        TPoint origin;    // where the dialog is then, in the desktop
    } cases[] = {
        {"by the title", {30, 5}, {35, 8}, {20, 7}},
        {"past the bottom right corner", {30, 8}, {79, 24}, {30, 9}},
        {"past the top left, over the menu bar", {45, 10}, {0, 0}, {0, 0}},
        {"a press on the frame's side moves nothing", {0, 3}, {10, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        screen.mouse(evMouseDown, c.from.x, c.from.y, mbLeftButton);
        screen.mouse(evMouseMove, (c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2, mbLeftButton, meMouseMoved);
        screen.mouse(evMouseMove, c.to.x, c.to.y, mbLeftButton, meMouseMoved);
        screen.mouse(evMouseUp, c.to.x, c.to.y, 0);
        screen.then([&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(f.d->origin, c.origin);
            TPoint corner = f.d->makeGlobal({0, 0});
            EXPECT_EQ(screen.charAt(corner.x, corner.y), 0xC9);  // the frame is drawn where the dialog is
            EXPECT_EQ(screen.charAt(corner.x + 49, corner.y + 13), 0xBC);
            if (corner.x > 0) {
                EXPECT_EQ(screen.charAt(corner.x - 1, corner.y), 0xB0);  // the desktop beside it
            }
        });
    }
    // Nothing is left where it stood first, and it still runs where it was put.
    screen.then([&] { EXPECT_EQ(screen.textAt(55, 10, 3), "\u2591\u2591\u2591"); });
    screen.key(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmCancel);
    EXPECT_FALSE(screen.starved());
    destroy(f.d);
}

TEST_F(Tv, ClustersStandInColumnsAndMoveWithCursorKeys) {
    Form f = makeForm();
    f.port->select();
    screen.then([&] {
        TPoint p = f.port->makeGlobal({0, 0});
        EXPECT_EQ(screen.textAt(p.x, p.y, 21), " (\u2022) COM 1  ( ) COM 3");
        EXPECT_EQ(screen.textAt(p.x, p.y + 1, 21), " ( ) COM 2  ( ) COM 4");
    });
    screen.key(kbRight);  // COM 3
    screen.then([&] { EXPECT_EQ(f.port->value, 2); });
    screen.key(kbDown);  // COM 4
    screen.key(kbRight);  // wraps to the next row of the first column: none, so COM 1
    screen.then([&] { EXPECT_EQ(f.port->value, 0); });
    screen.key(kbUp);  // wraps to COM 4
    screen.key(kbTab);
    screen.key(kbSpace);  // toggles Scan
    screen.key(kbDown);
    screen.key(kbSpace);  // toggles Vox
    screen.key(kbSpace);  // and back
    screen.key(kbEnter);
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmOK);
    EXPECT_EQ(f.port->value, 3);
    EXPECT_EQ(f.flags->value, 1);
    destroy(f.d);
}

TEST_F(Tv, RadioButtonsKeepAValueThatNamesNoItem) {
    Form f = makeForm();
    FormData in{};
    in.port = 7;
    f.d->setData(&in);
    FormData out{};
    f.d->getData(&out);
    EXPECT_EQ(+out.port, 7);
    EXPECT_EQ(f.port->sel, 0);
    destroy(f.d);
}

TEST_F(Tv, PalettesMapThroughOwners) {
    Form f = makeForm();
    TProgram::deskTop->insert(f.d);
    f.ok->select();
    // The input line's entries 1..3 go to dialog entries 19, 19, 20 and on to the application palette.
    EXPECT_EQ(f.name->getColor(1), TProgram::application->getPalette()[32 + 18]);
    EXPECT_EQ(f.name->getColor(3), TProgram::application->getPalette()[32 + 19]);
    EXPECT_EQ(f.name->getColor(0x0301), f.name->getColor(1) | f.name->getColor(3) << 8);
    TPoint p = f.name->makeGlobal({0, 0});
    EXPECT_EQ(screen.attrAt(p.x, p.y), f.name->getColor(1));
    TPoint s = f.d->makeGlobal({3, 1});  // the static text
    EXPECT_EQ(screen.attrAt(s.x, s.y), TProgram::application->getPalette()[32 + 5]);
    EXPECT_EQ(f.name->mapColor(99), 0x4F);  // outside the palette
    destroy(f.d);
}

// A dialog that refuses OK until its line holds text.
struct NeedsText : TDialog {
    TInputLine* line;
    int refused = 0;
    NeedsText() : TDialog(TRect(0, 0, 30, 8), "Needs") {
        insert(line = new TInputLine(TRect(2, 2, 20, 3), 10));
        insert(new TButton(TRect(2, 4, 12, 6), "~O~K", cmOK, bfDefault));
    }
    Boolean valid(ushort command) override {
        if (command == cmOK && !*line->data) {
            refused++;
            return False;
        }
        return TDialog::valid(command);
    }
};

TEST_F(Tv, ValidKeepsTheModalRunGoing) {
    NeedsText* d = new NeedsText;
    screen.key(kbEnter);
    screen.type("x");
    screen.key(kbEnter);
    EXPECT_EQ(TProgram::deskTop->execView(d), cmOK);
    EXPECT_EQ(d->refused, 1);
    EXPECT_EQ(TProgram::application->validView(d), d);
    destroy(d);
}

TEST_F(Tv, InputLineShowsATextThatFillsItWithoutScrolling) {
    // A frequency field: 10 columns for 8 characters; the cursor after the text takes the last column.
    TDialog* d = new TDialog(TRect(0, 0, 30, 8), "Freq");
    TInputLine* line = new TInputLine(TRect(2, 2, 12, 3), 9);
    d->insert(line);
    screen.type("450.1250");
    screen.then([&] {
        TPoint at = line->makeGlobal({0, 0});
        EXPECT_EQ(screen.textAt(at.x, at.y, 10), " 450.1250 ");
        EXPECT_EQ(screen.cursorPos(), (TPoint{at.x + 9, at.y}));
    });
    screen.key(kbEsc);
    TProgram::deskTop->execView(d);
    EXPECT_FALSE(screen.starved());
    destroy(d);
}

TEST_F(Tv, StarvedScriptUnwindsModalRuns) {
    Form f = makeForm();
    screen.type("ab");
    EXPECT_EQ(TProgram::deskTop->execView(f.d), cmCancel);
    EXPECT_TRUE(screen.starved());
    EXPECT_STREQ(f.name->data, "ab");
    destroy(f.d);
    app.run();  // the application's loop ends as well
}

TEST_F(Tv, EndModalFromAHandler) {
    struct Ends : TDialog {
        Ends() : TDialog(TRect(0, 0, 20, 6), "E") {}
        void handleEvent(TEvent& e) override {
            TDialog::handleEvent(e);
            if (e.what == evCommand && e.message.command == 300) {
                endModal(300);
                clearEvent(e);
            }
        }
    };
    Ends* d = new Ends;
    screen.command(300);
    EXPECT_EQ(TProgram::deskTop->execView(d), 300);
    destroy(d);
}

TEST_F(Tv, HidingAndShutDownMoveTheFocus) {
    Form f = makeForm();
    TProgram::deskTop->insert(f.d);
    f.ok->select();
    destroy(f.ok);  // like the installer's end state: the focused button goes
    EXPECT_EQ(f.d->current, f.cancel);
    EXPECT_TRUE(f.cancel->getState(sfFocused));
    f.cancel->hide();
    EXPECT_EQ(f.d->current, f.name);  // the next selectable view after it, wrapping
    EXPECT_TRUE(f.name->getState(sfFocused));
    destroy(f.d);
}

TEST_F(Tv, HelpContextOfTheFocusedChain) {
    Form f = makeForm();
    f.name->helpCtx = 92;
    f.d->helpCtx = 500;
    screen.then([&] { EXPECT_EQ(TProgram::application->getHelpCtx(), 92); });
    screen.key(kbTab);  // the radio buttons carry no context: the dialog's own
    screen.then([&] { EXPECT_EQ(TProgram::application->getHelpCtx(), 500); });
    screen.key(kbEsc);
    TProgram::deskTop->execView(f.d);
    EXPECT_EQ(TProgram::application->getHelpCtx(), hcNoContext);
    destroy(f.d);
}

}  // namespace

namespace {
TEST_F(Tv, HistoryListRemembersEntriesAndFillsTheLine) {
    TDialog* d = new TDialog(TRect(0, 0, 40, 12), "Open");
    TInputLine* line = new TInputLine(TRect(2, 2, 20, 3), 20);
    d->insert(line);
    d->insert(new THistory(TRect(20, 2, 23, 3), line, 100));
    d->insert(new TButton(TRect(2, 8, 12, 10), "O~K~", cmOK, bfDefault));
    historyAdd(100, "A.FPD");
    historyAdd(100, "B.FPD");
    historyAdd(100, "A.FPD");  // again: moves to the top, kept once
    EXPECT_EQ(historyCount(100), 2);
    EXPECT_STREQ(historyStr(100, 0), "A.FPD");
    EXPECT_EQ(historyStr(100, 2), nullptr);
    screen.type("C.FPD");
    screen.key(kbDown);  // opens the list: the typed text is recorded first
    screen.then([&] { EXPECT_TRUE(screen.contains(" B.FPD ")); });
    screen.key(kbDown);
    screen.key(kbDown);
    screen.key(kbEnter);  // B.FPD into the line
    screen.then([&] { EXPECT_STREQ(line->data, "B.FPD"); });
    screen.key(kbEnter);  // OK records the line
    EXPECT_EQ(TProgram::deskTop->execView(d), cmOK);
    EXPECT_STREQ(historyStr(100, 0), "B.FPD");
    EXPECT_STREQ(historyStr(100, 1), "C.FPD");
    EXPECT_FALSE(screen.starved());
    destroy(d);
}
}  // namespace

namespace {
TEST(ViewStream, WriteAndReadKeepTheViewFields) {
    TView v(TRect(3, 4, 13, 5));
    v.helpCtx = 92;
    v.options = ofSelectable | ofFirstClick | 0x1000;
    v.state |= sfCursorVis | sfSelected;
    v.cursor = {2, 0};
    std::stringstream s;
    opstream os(s);
    v.write(os);
    ipstream is(s);
    TView w(streamableInit);
    w.read(is);
    EXPECT_EQ(w.getBounds(), v.getBounds());
    EXPECT_EQ(w.cursor, v.cursor);
    EXPECT_EQ(w.helpCtx, 92);
    EXPECT_EQ(w.options, v.options);
    EXPECT_EQ(w.state, sfVisible | sfCursorVis);  // not selected: it belongs to no group yet
    EXPECT_EQ(w.eventMask, v.eventMask);
    EXPECT_STREQ(w.streamableName(), "TView");
}
}  // namespace
