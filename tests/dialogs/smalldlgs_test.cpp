// Setup, Add System and About, opened from the menus as a user does.
#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"

namespace {

using SmallDialogTest = AppFixture;

// Each pass of the loop queues input and checks, and runApp then plays the whole queue against one
// running application. The cases therefore follow one another on the same port setting, and what a
// case needs must be set in a queued step. A changed choice reaches comSetting when the dialog
// ends with cmOK, while Cancel leaves the old port.
TEST_F(SmallDialogTest, SetupMarksThePortAndStoresOnlyOnOk) {
    struct Case {
        const char* name;
        int16_t port;
        bool toCom1;  // Tab to the ports, Up twice
        char button;
        ushort end;
        int16_t stored;
    };
    static const Case cases[] = {
        {"OK keeps the port", 2, false, 'o', cmOK, 2},
        {"COM 1 and OK", 2, true, 'o', cmOK, 0},
        {"COM 1 and Cancel", 2, true, 'c', cmCancel, 2},
        {"a port from a file that names no button", 7, false, 'o', cmOK, 7},
    };
    for (const Case& c : cases) {
        // Queued rather than assigned directly: direct assignments would all happen before runApp,
        // so the first dialog would already see the last case's port 7.
        screen.then([&] { app->comSetting->port = c.port; });
        config();
        screen.then([&] {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(screen.contains("Setup"));
            // Ports count from 0, so 2 marks COM 3. Port 7 matches no button: nothing is marked,
            // and OK must hand the 7 back unchanged.
            EXPECT_EQ(marked("COM 3"), c.port == 2);
            EXPECT_FALSE(marked("COM 1"));
            EXPECT_FALSE(marked("COM 2"));
            EXPECT_FALSE(marked("COM 4"));
        });
        if (c.toCom1) {
            screen.key(kbTab);
            screen.key(kbUp);
            // From COM 3 (index 2) the two Ups pass index 1 and reach index 0, the value that OK
            // then stores.
            screen.key(kbUp);
            screen.then([&] { EXPECT_TRUE(marked("COM 1")) << c.name; });
        }
        screen.alt(c.button);
        screen.then([&] {
            SCOPED_TRACE(c.name);
            EXPECT_FALSE(screen.contains("COM Port"));
            EXPECT_EQ(app->dialogEndCommand, c.end);
            EXPECT_EQ(app->comSetting->port, c.stored);
        });
    }
    runApp();
}

TEST_F(SmallDialogTest, AddSystemStartsAtAfterAndWritesTheCellOnlyForAKind) {
    // With a system in record 0 the insert honours the choice: After puts the new system at position 1,
    // Before at position 0. Its editor's Cancel removes it again, leaving a free position in its place.
    struct Case {
        const char* name;
        // 1 stands for After and 0 for Before. The first case starts with 0 and still finds After
        // marked, so the opening choice does not come from the cell.
        int16_t cell;  // before the dialog opens
        bool before;   // Tab to the choice, Up to Before
        char button;
        ushort end;
        int16_t cellAfter;
        int newPos;  // -1: none
    };
    static const Case cases[] = {
        {"Trunking after, the cell holding 0", 0, false, 't', cmTrunkSystem, 1, 1},
        {"Trunking before", 1, true, 't', cmTrunkSystem, 0, 0},
        {"Cancel after choosing Before", 1, true, 'c', cmCancel, 1, -1},
    };
    for (const Case& c : cases) {
        screen.then([&] {
            // Removes what the previous case left. After "Trunking before" the old system sits at
            // position 1 and position 0 is free, so the next case would open the wrong position.
            for (int p = 0; p < numSystems; ++p) app->slots[p].clear();
            for (int r = 0; r < numSystems; ++r) app->systems[r].clear();
            putTrunkSystem(0, 0);
            *app->insertAfter = c.cell;
        });
        editSystem();    // the editor of the system at position 0
        screen.alt('a');  // its AddSystem button
        screen.then([&] {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(marked("Add System After the current System"));
            EXPECT_FALSE(marked("Add System Before the current System"));
        });
        if (c.before) {
            for (int i = 0; i < 3; ++i) screen.key(kbTab);  // Cancel, Trunking, Conventional, the choice
            screen.key(kbUp);
        }
        screen.alt(c.button);
        screen.then([&] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(app->systemEndCommand, c.end);
            EXPECT_EQ(*app->insertAfter, c.cellAfter);
            // After Cancel no system editor is on screen: the editor that the dialog was opened
            // from is gone as well.
            EXPECT_EQ(screen.contains("Trunking System"), c.newPos >= 0);
            if (c.newPos >= 0) {
                EXPECT_EQ(app->currentSystem, c.newPos);
                EXPECT_EQ(app->newSystemFlag, 1);
                EXPECT_EQ(app->slots[c.newPos].type, sysTrunk);
                // Positions 0 and 1 are in use, so 1 - newPos is the other one: newPos 0 gives 1.
                // Its record index is still 0, so inserting moved the slot and not the record.
                EXPECT_EQ(app->slots[1 - c.newPos].recIndex, 0) << "the first system moved aside";
            }
        });
        if (c.newPos >= 0) screen.alt('c');  // the new system's editor
        screen.then([&] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(app->newSystemFlag, 0);
            if (c.newPos >= 0) {
                EXPECT_EQ(app->slots[c.newPos].type, sysFree);
            }
            // Cancelling the new system does not close the gap. After newPos 0 the first system
            // stays at position 1; in the other cases it is at 0.
            EXPECT_EQ(app->slots[c.newPos == 0 ? 1 : 0].type, sysTrunk);
        });
    }
    runApp();
}

// With no system to edit, the command leads straight to the Add System dialog, and its opening
// choice is Before, not After. Esc must leave the cell at 0 and all positions free.
TEST_F(SmallDialogTest, AddSystemCancelOnAnEmptyDocumentAddsNothing) {
    editSystem();
    screen.then([&] { EXPECT_TRUE(screen.contains("Add System Before the current System")); });
    screen.key(kbEsc);
    runApp();
    EXPECT_EQ(app->systemEndCommand, cmCancel);
    EXPECT_EQ(*app->insertAfter, 0);
    for (int p = 0; p < numSystems; ++p) EXPECT_EQ(app->slots[p].type, sysFree) << p;
    EXPECT_EQ(app->newSystemFlag, 0);
}

TEST_F(SmallDialogTest, AboutStaysAtColumnSixRowSixOfTheDesktop) {
    about();
    screen.then([&] {
        // Screen rows count from the top of the screen but the dialog is placed relative to the
        // desktop, so the desktop's own first row is added.
        const int top = TProgram::deskTop->origin.y + 6;
        EXPECT_EQ(screen.textAt(6 + 17, top + 3, 32), "QVR530 - Ostrel Radio Programmer");
        EXPECT_EQ(screen.textAt(6 + 23, top + 5, 12), "Version 1.06");
        EXPECT_NE(screen.row(top).find("About"), std::string::npos);
        EXPECT_NE(screen.charAt(6, top), ' ');  // the frame's corner
    });
    screen.key(kbSpace);  // the focused OK button
    screen.then([&] { EXPECT_FALSE(screen.contains("Version 1.06")); });
    runApp();
    EXPECT_EQ(app->dialogEndCommand, cmOK);
}

}  // namespace
