// Setup, Add System and About on the headless screen.
#include <gtest/gtest.h>

#include "dialogs/aboutdlg.h"
#include "dialogs/addsysdlg.h"
#include "dialogs/commands.h"
#include "dialogs/setupdlg.h"
#include "tests/dialogs2/fixture.h"

namespace {

class SmallDialogTest : public DialogFixture {
protected:
    // Whether the radio button in front of an item text carries a mark (the marker stands two columns
    // after the item's opening bracket, three before its text).
    bool marked(const char* item) {
        const TPoint p = find(item);
        EXPECT_GE(p.x, 3) << item << " not on the screen";
        return p.x >= 3 && screen.charAt(p.x - 3, p.y) != ' ';
    }
};

TEST_F(SmallDialogTest, SetupMarksThePortAndStoresOnlyOnOk) {
    struct Case {
        const char* name;
        int16_t port;
        bool toCom1;  // Tab to the ports, Up twice
        char button;
        ushort end;
        int16_t stored;
    };
    const Case cases[] = {
        {"OK keeps the port", 2, false, 'o', cmOK, 2},
        {"COM 1 and OK", 2, true, 'o', cmOK, 0},
        {"COM 1 and Cancel", 2, true, 'c', cmCancel, 2},
        {"a port from a file that names no button", 7, false, 'o', cmOK, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TComSetting setting;
        setting.port = c.port;
        screen.then([&] {
            EXPECT_TRUE(screen.contains("Setup"));
            EXPECT_EQ(marked("COM 3"), c.port == 2);
            EXPECT_FALSE(marked("COM 1"));
            EXPECT_FALSE(marked("COM 2"));
            EXPECT_FALSE(marked("COM 4"));
        });
        if (c.toCom1) {
            screen.key(kbTab);
            screen.key(kbUp);
            screen.key(kbUp);
            screen.then([&] { EXPECT_TRUE(marked("COM 1")); });
        }
        screen.alt(c.button);
        EXPECT_EQ(runDialog(new TSetupDialog(&setting)), c.end);
        EXPECT_EQ(setting.port, c.stored);
    }
}

TEST_F(SmallDialogTest, AddSystemStartsAtAfterAndWritesTheCellOnlyForAKind) {
    struct Case {
        const char* name;
        bool before;  // Tab to the choice, Up to Before
        char button;
        ushort end;
        int16_t cell;
    };
    const Case cases[] = {
        {"Trunking after", false, 't', cmTrunkSystem, 1},
        {"Conventional before", true, 'v', cmConvSystem, 0},
        {"Cancel", true, 'c', cmCancel, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t cell = c.end == cmCancel ? 5 : 0;  // 5: to see that Cancel writes nothing
        screen.then([&] {
            EXPECT_TRUE(marked("Add System After the current System"));
            EXPECT_FALSE(marked("Add System Before the current System"));
        });
        if (c.before) {
            for (int i = 0; i < 3; ++i) screen.key(kbTab);  // Cancel, Trunking, Conventional, the choice
            screen.key(kbUp);
        }
        screen.alt(c.button);
        EXPECT_EQ(runDialog(new TAddSysDialog(nullptr, nullptr, 0, nullptr, &cell)), c.end);
        EXPECT_EQ(cell, c.cell);
    }
    int16_t cell = 1;
    screen.key(kbEsc);
    EXPECT_EQ(runDialog(new TAddSysDialog(nullptr, nullptr, 0, nullptr, &cell)), cmCancel);
    EXPECT_EQ(cell, 1);
}

TEST_F(SmallDialogTest, AboutStaysAtColumnSixRowSixOfTheDesktop) {
    screen.then([&] {
        const int top = TProgram::deskTop->origin.y + 6;
        EXPECT_EQ(screen.textAt(6 + 17, top + 3, 32), "QVR530 - Ostrel Radio Programmer");
        EXPECT_EQ(screen.textAt(6 + 23, top + 5, 12), "Version 1.06");
        EXPECT_NE(screen.row(top).find("About"), std::string::npos);
        EXPECT_NE(screen.charAt(6, top), ' ');  // the frame's corner
    });
    screen.key(kbSpace);  // the focused OK button
    EXPECT_EQ(runDialog(new TAboutDialog), cmOK);
}

}  // namespace
