// The editor commands through the menus: Edit System, the system editors' end commands, Add System, and
// the order table and calls they leave behind.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/app_fixture.h"

namespace {

const char* const trunkEditor = "Trunking System";
const char* const convEditor = "Conventional System";

class EditorChainTest : public AppFixture {
protected:
    // The system number that the open system editor of that title shows, or 0 when none is open.
    int shownSystem(const char* title) const {
        if (!screen.contains(title)) return 0;
        const std::string label = "System Number";
        const TPoint p = find(label);
        std::string rest = screen.textAt(p.x + int(label.size()), p.y, 10);
        std::size_t i = rest.find_first_not_of(' ');
        return i == std::string::npos || !std::isdigit(static_cast<unsigned char>(rest[i])) ? 0 : std::stoi(rest.substr(i));
    }
    // Checks at this point of the script that the editor of that title is open on system `number`
    // (1-based) and no other dialog is; with a null title, that no dialog is open at all.
    void expectEditor(const char* title, int number, const char* where) {
        screen.then([=, this] {
            SCOPED_TRACE(where);
            EXPECT_EQ(shownSystem(trunkEditor), title == trunkEditor ? number : 0);
            EXPECT_EQ(shownSystem(convEditor), title == convEditor ? number : 0);
            EXPECT_FALSE(screen.contains("Add System Before"));
            if (title) {
                EXPECT_EQ(app->currentSystem, number - 1);
            }
        });
    }
    void expectNoEditor(const char* where) { expectEditor(nullptr, 0, where); }
    void putConvSystem(int pos, int record) {
        app->systems[record].clear();
        app->systems[record].type = sysConv;
        app->slots[pos].recIndex = int16_t(record);
        app->slots[pos].type = sysConv;
    }
    void putCall(int record, int32_t type, int sysPos) {
        app->calls[record].type = type;
        app->calls[record].sysPos = int16_t(sysPos);
    }
};

TEST_F(EditorChainTest, EditSystemOpensTheEditorOfTheFirstPosition) {
    for (const char* title : {trunkEditor, convEditor}) {
        screen.then([&, title] {
            if (title == trunkEditor) putTrunkSystem(0, 4); else putConvSystem(0, 4);
            putTrunkSystem(3, 0);
            app->currentSystem = 3;
        });
        editSystem();
        expectEditor(title, 1, title);
        screen.alt('c');
        expectNoEditor("after Cancel");
    }
    runApp();
    EXPECT_EQ(app->slots[0].type, sysConv);
    EXPECT_EQ(app->slots[0].recIndex, 4);
}

TEST_F(EditorChainTest, AllTheSystemsUsedUpOpensNothing) {
    for (int p = 0; p < numSystems; ++p) putTrunkSystem(p, p);
    editSystem();
    screen.alt('a');  // AddSystem in the editor of system 1
    screen.then([&] { EXPECT_TRUE(marked("Add System After the current System")); });
    screen.alt('t');
    expectNoEditor("after the refused add");
    screen.then([&] {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "All the systems are used up");
        EXPECT_EQ(boxes.shown[0].options, 0x0401);
        EXPECT_EQ(app->newSystemFlag, 0);
    });
    editSystem();
    expectEditor(trunkEditor, 1, "Edit System again");
    screen.alt('c');  // no system is pending, so Cancel removes nothing
    runApp();
    for (int p = 0; p < numSystems; ++p) {
        EXPECT_EQ(app->slots[p].type, sysTrunk) << p;
        EXPECT_EQ(app->slots[p].recIndex, p) << p;
    }
}

TEST_F(EditorChainTest, NextInTheOnlySystemClosesItAndPreviousReopensIt) {
    putTrunkSystem(0, 0);
    editSystem();
    expectEditor(trunkEditor, 1, "Edit System");
    screen.alt('n');
    expectNoEditor("Next with no other system");
    editSystem();
    screen.alt('p');
    expectEditor(trunkEditor, 1, "Previous with no other system");
    screen.alt('c');
    runApp();
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorChainTest, RefusedDeleteReopensTheSameSystem) {
    putTrunkSystem(0, 0);
    putTrunkSystem(1, 1);
    putCall(0, callTrunk, 1);
    editSystem();
    screen.alt('n');
    expectEditor(trunkEditor, 2, "Next");
    screen.alt('d');
    expectEditor(trunkEditor, 2, "Delete refused");
    screen.then([&] {
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].text, "Are you sure you want to delete");
        EXPECT_EQ(boxes.shown[1].text, " Delete the linked calls before deleting system");
    });
    screen.alt('c');
    runApp();
    EXPECT_EQ(app->slots[1].type, sysTrunk);
    EXPECT_EQ(app->calls[0].sysPos, 1);
}

// Adding, stepping, deleting and cancelling a new system through the dialogs leaves the order table, the
// records and the calls as the order operations, called directly on a copy of the document, leave them.
TEST_F(EditorChainTest, TheChainKeepsTheOrderTableAndTheCallsInStep) {
    putTrunkSystem(0, 0);
    putTrunkSystem(1, 1);
    putTrunkSystem(2, 2);
    putCall(0, callTrunk, 0);
    putCall(1, callTrunk, 2);
    putCall(2, callTrunk, 2);
    TDocument model;
    auto copyInto = [&](TDocument& d) {
        for (int i = 0; i < numSystems; ++i) d.systems[i] = app->systems[i], d.slots[i] = app->slots[i];
        for (int i = 0; i < numCalls; ++i) d.calls[i] = app->calls[i];
    };
    copyInto(model);

    editSystem();
    expectEditor(trunkEditor, 1, "Edit System");
    screen.alt('n');
    expectEditor(trunkEditor, 2, "Next");
    screen.alt('a');
    screen.alt('t');  // after system 2
    expectEditor(trunkEditor, 3, "the new system");
    screen.then([&] { EXPECT_EQ(app->newSystemFlag, 1); });
    // The new system's home repeater 1 needs both frequencies, its TAC repeater 1 a TAC ID.
    screen.key(kbTab);  // from Cancel round to repeater 1
    screen.type("460.0000");
    screen.key(kbTab);
    screen.type("465.0000");
    screen.click(60, 15);  // the TAC ID field: (56,14) in the editor, which stands at (3,1) on the screen
    screen.type("7");
    screen.alt('o');
    expectNoEditor("OK ends the chain");
    screen.then([&] {
        EXPECT_EQ(app->newSystemFlag, 0);
        const TSysRecord& added = app->systems[app->slots[2].recIndex];
        EXPECT_STREQ(added.trunk.repeater[0].txFreq, "460.0000");
        EXPECT_EQ(added.trunk.tacId, 7);
    });

    editSystem();
    screen.alt('p');
    expectEditor(trunkEditor, 4, "Previous from the first system wraps round");
    screen.alt('d');
    expectEditor(trunkEditor, 4, "its calls keep it");
    screen.alt('p');
    expectEditor(trunkEditor, 3, "Previous");
    screen.alt('d');
    expectEditor(trunkEditor, 3, "the system that followed the deleted one");
    screen.alt('a');
    for (int i = 0; i < 3; ++i) screen.key(kbTab);
    screen.key(kbUp);
    screen.alt('t');  // before system 3
    expectEditor(trunkEditor, 3, "the second new system");
    screen.alt('c');  // removes it again: its position stays free
    expectNoEditor("Cancel of a new system");

    editSystem();
    screen.alt('n');
    expectEditor(trunkEditor, 2, "Next");
    screen.alt('n');
    expectEditor(trunkEditor, 4, "Next skips the free position");
    screen.alt('o');
    runApp();

    // The same steps on the copy, by the order operations alone.
    *model.insertAfter = 0;
    model.currentSystem = 0;
    EXPECT_EQ(model.nextSystem(), sysTrunk);
    *model.insertAfter = 1;
    EXPECT_EQ(model.insertTrunkSystem(), sysTrunk);
    model.currentSystem = 0;
    EXPECT_EQ(model.prevSystem(), sysTrunk);
    EXPECT_EQ(model.deleteTrunkSystem(), sysTrunk);  // refused: the calls of system 4
    EXPECT_EQ(model.prevSystem(), sysTrunk);
    EXPECT_EQ(model.deleteTrunkSystem(), sysTrunk);
    *model.insertAfter = 0;
    EXPECT_EQ(model.insertTrunkSystem(), sysTrunk);
    const int cancelled = model.currentSystem;  // the editor's Cancel of a new system
    model.systems[model.slots[cancelled].recIndex].clear();
    model.slots[cancelled].type = sysFree;
    model.currentSystem = 0;
    EXPECT_EQ(model.nextSystem(), sysTrunk);
    EXPECT_EQ(model.nextSystem(), sysTrunk);

    EXPECT_EQ(app->currentSystem, model.currentSystem);
    for (int p = 0; p < numSystems; ++p) {
        EXPECT_EQ(app->slots[p].type, model.slots[p].type) << "position " << p;
        EXPECT_EQ(app->slots[p].recIndex, model.slots[p].recIndex) << "position " << p;
        EXPECT_EQ(app->systems[p].type, model.systems[p].type) << "record " << p;
    }
    for (int i = 0; i < numCalls; ++i) {
        EXPECT_EQ(app->calls[i].sysPos, model.calls[i].sysPos) << "call " << i;
        EXPECT_EQ(app->calls[i].type, model.calls[i].type) << "call " << i;
    }
    // What the steps come to, spelled out: systems 1 and 2, a free position, then the third system with
    // its calls.
    EXPECT_EQ(app->slots[2].type, sysFree);
    EXPECT_EQ(app->slots[3].recIndex, 2);
    EXPECT_EQ(app->calls[0].sysPos, 0);
    EXPECT_EQ(app->calls[1].sysPos, 3);
    EXPECT_EQ(app->calls[2].sysPos, 3);
}

// The conventional editor chains as the trunking one does, and each editor deletes only systems of its kind.
TEST_F(EditorChainTest, ConventionalAndTrunkingEditorsChainByTheKindOfEachSystem) {
    putTrunkSystem(0, 0);
    putConvSystem(1, 1);
    putConvSystem(2, 2);
    putCall(0, callConv, 2);

    editSystem();
    expectEditor(trunkEditor, 1, "Edit System");
    screen.alt('n');
    expectEditor(convEditor, 2, "Next reaches a conventional system");
    screen.alt('d');
    expectEditor(convEditor, 2, "the conventional system that followed the deleted one");
    screen.alt('d');
    expectEditor(convEditor, 2, "its call keeps it");
    screen.then([&] {
        EXPECT_EQ(app->slots[1].recIndex, 2);
        EXPECT_EQ(app->calls[0].sysPos, 1);
    });
    screen.alt('a');
    screen.alt('v');  // after system 2
    expectEditor(convEditor, 3, "the new conventional system");
    screen.then([&] { EXPECT_EQ(app->newSystemFlag, 1); });
    screen.alt('c');
    expectNoEditor("Cancel of the new system");

    editSystem();
    screen.alt('d');  // the only trunking system: none is left for its editor to show
    expectNoEditor("the last trunking system deleted");
    editSystem();
    expectEditor(convEditor, 1, "Edit System with a conventional system first");
    screen.alt('c');
    runApp();

    EXPECT_EQ(app->slots[0].type, sysConv);
    EXPECT_EQ(app->slots[0].recIndex, 2);
    for (int p = 1; p < numSystems; ++p) EXPECT_EQ(app->slots[p].type, sysFree) << "position " << p;
    for (int r = 0; r < numSystems; ++r) EXPECT_EQ(app->systems[r].type, r == 2 ? sysConv : sysFree) << "record " << r;
    EXPECT_EQ(app->calls[0].sysPos, 0);
    EXPECT_EQ(app->calls[0].type, callConv);
}

}  // namespace
