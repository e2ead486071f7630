// The call list rules over the 100 call records, as tables: each case starts from a list written as
// "position tag" tokens (record 0 upward, the rest free) and compares the list afterwards.
#include "dialogs/calllist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// "3a" is a trunking call of position 3 named "a"; "3a:2" a conventional call of repeater 2.
struct Calls {
    TCallRecord r[numCalls];

    explicit Calls(const std::string& spec) {
        std::istringstream in(spec);
        std::string tok;
        for (int i = 0; in >> tok; ++i) {
            size_t p = 0;
            r[i].sysPos = static_cast<int16_t>(std::stoi(tok, &p));
            r[i].type = callTrunk;
            r[i].trunk.name[0] = tok[p];
            if (p + 1 < tok.size() && tok[p + 1] == ':') {
                r[i].type = callConv;
                r[i].trunk.name[0] = 0;
                r[i].conv.name[0] = tok[p];
                r[i].conv.repeaterNo = static_cast<int16_t>(std::stoi(tok.substr(p + 2)));
            }
        }
    }
    // All records in use: 100 calls of positions 0..9, ten each.
    static Calls full() {
        std::string s;
        for (int i = 0; i < numCalls; ++i) s += std::to_string(i / 10) + "x ";
        return Calls(s);
    }
    // The used records as tokens; a record made by the rules has no name and shows as "?".
    std::string list() const {
        std::string s;
        for (const TCallRecord& c : r) {
            if (c.type == callFree) continue;
            if (!s.empty()) s += ' ';
            s += std::to_string(c.sysPos) + (c.trunk.name[0] ? c.trunk.name[0] : c.conv.name[0] ? c.conv.name[0] : '?');
            if (c.type == callConv) s += ":" + std::to_string(c.conv.repeaterNo);
        }
        return s;
    }
};

}  // namespace

TEST(CallList, Pick) {
    struct Case {
        const char* start;
        int pos;
        int expect;
        bool made;
        const char* after;
    } cases[] = {
        {"0a 0b 1c", 0, 0, false, "0a 0b 1c"},
        {"0a 0b 1c", 1, 2, false, "0a 0b 1c"},
        // before the calls of the next position (records 5..7), which move up
        {"0a 0b 0c 0d 0e 2f 2g 2h", 1, 5, true, "0a 0b 0c 0d 0e 1? 2f 2g 2h"},
        // the next position has no calls: the first free record, even after a later system's calls
        {"0a 3b", 1, 2, true, "0a 3b 1?"},
        {"", 0, 0, true, "0?"},
        // a conventional call at the position is not a trunking call of it
        {"1a:1 2b", 1, 1, true, "1a:1 1? 2b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " pick " + std::to_string(c.pos));
        Calls calls(c.start);
        bool made = !c.made;
        EXPECT_EQ(pickCall(calls.r, {c.pos, callTrunk}, &made), c.expect);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(calls.list(), c.after);
    }
}

TEST(CallList, PickMakesADefaultCallEvenFromALeftoverFreeRecord) {
    Calls calls("0a");
    std::strcpy(calls.r[1].trunk.name, "OLD");  // free, but not cleared
    calls.r[1].trunk.rxId = 77;
    ASSERT_EQ(pickCall(calls.r, {4, callTrunk}), 1);
    const TCallRecord& made = calls.r[1];
    EXPECT_EQ(int(made.sysPos), 4);
    EXPECT_EQ(int(made.type), callTrunk);
    EXPECT_STREQ(made.trunk.name, "");
    EXPECT_EQ(int(made.trunk.rxId), 0);
    EXPECT_EQ(int(made.trunk.callType), 1);
    EXPECT_EQ(int(made.trunk.txPower), 1);
}

TEST(CallList, PickWithEveryRecordInUse) {
    Calls calls = Calls::full();
    const std::string before = calls.list();
    EXPECT_EQ(pickCall(calls.r, {20, callTrunk}), -1);
    EXPECT_EQ(calls.list(), before);
    EXPECT_EQ(pickCall(calls.r, {3, callTrunk}), 30);  // a system that has calls still opens
}

TEST(CallList, PickWithRepeater) {
    Calls calls("0a:1 0b:3 1c:1");
    EXPECT_EQ(pickCall(calls.r, {0, callConv, 3}), 1);
    bool made = false;
    EXPECT_EQ(pickCall(calls.r, {0, callConv, 2}, &made), 2);
    EXPECT_TRUE(made);
    EXPECT_EQ(calls.list(), "0a:1 0b:3 0?:2 1c:1");
    EXPECT_EQ(pickCall(calls.r, {0, callConv, 2}, &made), 2);  // found again by its repeater
    EXPECT_FALSE(made);
}

TEST(CallList, StepWrapsBothWays) {
    Calls calls("2x 3a 3b 3c 4y 3d:1");
    const CallGroup g{3, callTrunk};
    struct Case {
        int from, next, prev;
    } cases[] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(nextCall(calls.r, c.from, g), c.next);
        EXPECT_EQ(prevCall(calls.r, c.from, g), c.prev);
    }
    Calls one("2x 3a 4y");
    EXPECT_EQ(nextCall(one.r, 1, g), 1);
    EXPECT_EQ(prevCall(one.r, 1, g), 1);
    // at the ends of the array
    Calls full = Calls::full();
    EXPECT_EQ(nextCall(full.r, 99, {9, callTrunk}), 90);
    EXPECT_EQ(prevCall(full.r, 90, {9, callTrunk}), 99);
}

TEST(CallList, StepKeepsToTheRepeater) {
    Calls calls("0a:1 0b:3 0c:1 0d:3");
    EXPECT_EQ(nextCall(calls.r, 2, {0, callConv, 1}), 0);
    EXPECT_EQ(prevCall(calls.r, 0, {0, callConv, 1}), 2);
}

TEST(CallList, AddFollowsTheShownCall) {
    Calls calls("0a 1b 1c 2d");
    EXPECT_EQ(addCall(calls.r, 1, {1, callTrunk}), 2);
    EXPECT_EQ(calls.list(), "0a 1b 1? 1c 2d");
    EXPECT_EQ(addCall(calls.r, 4, {2, callTrunk}), 5);
    EXPECT_EQ(calls.list(), "0a 1b 1? 1c 2d 2?");

    Calls full = Calls::full();
    const std::string before = full.list();
    EXPECT_EQ(addCall(full.r, 5, {0, callTrunk}), -1);
    EXPECT_EQ(full.list(), before);
}

TEST(CallList, DeleteAndTheCallShownNext) {
    struct Case {
        const char* start;
        int current;
        int expect;
        const char* after;
    } cases[] = {
        // second of three: the old record 5 moves to 4 and is shown
        {"0x 0x 0x 3a 3b 3c 4y", 4, 4, "0x 0x 0x 3a 3c 4y"},
        // second of four: the record after the one that moved in is shown
        {"0x 0x 0x 3a 3b 3c 3d", 4, 5, "0x 0x 0x 3a 3c 3d"},
        // the last of the system: back to its first
        {"3a 3b 3c 4y", 2, 0, "3a 3b 4y"},
        {"2x 3a 4y", 1, -1, "2x 4y"},
        // not a call of the system: nothing is deleted
        {"2x 3a 4y", 0, 1, "2x 3a 4y"},
        {"2x 4y", 0, -1, "2x 4y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " delete " + std::to_string(c.current));
        Calls calls(c.start);
        EXPECT_EQ(deleteCall(calls.r, c.current, {3, callTrunk}), c.expect);
        EXPECT_EQ(calls.list(), c.after);
    }
}

TEST(CallList, DeleteAtTheTopOfAFullList) {
    Calls calls = Calls::full();
    EXPECT_EQ(deleteCall(calls.r, 99, {9, callTrunk}), 90);
    EXPECT_TRUE(isFreeCall(calls.r[99]));
    EXPECT_EQ(int(calls.r[99].sysPos), freeSysPos);
    EXPECT_EQ(deleteCall(calls.r, 98, {9, callTrunk}), 90);
}

TEST(CallList, DeleteKeepsToTheRepeater) {
    // the only call of repeater 2 while repeater 5 has calls
    Calls calls("0a:5 0b:2 0c:5");
    EXPECT_EQ(deleteCall(calls.r, 1, {0, callConv, 2}), -1);
    EXPECT_EQ(calls.list(), "0a:5 0c:5");
}

TEST(CallList, DeleteAllCallsOfAGroup) {
    struct Case {
        const char* start;
        CallGroup g;
        int deleted;
        const char* after;
    } cases[] = {
        {"0x 1a 1b 1c:2 1d 2y", {1, callTrunk}, 3, "0x 1c:2 2y"},
        // a conventional group without a repeater takes every repeater of the position
        {"0x:1 1a:1 1b:4 1c 2y:1", {1, callConv}, 2, "0x:1 1c 2y:1"},
        {"0x 2y", {1, callTrunk}, 0, "0x 2y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Calls calls(c.start);
        EXPECT_EQ(deleteCalls(calls.r, c.g), c.deleted);
        EXPECT_EQ(calls.list(), c.after);
    }
    Calls full = Calls::full();
    EXPECT_EQ(deleteCalls(full.r, {9, callTrunk}), 10);
    EXPECT_EQ(deleteCalls(full.r, {0, callTrunk}), 10);
    EXPECT_EQ(full.list().substr(0, 5), "1x 1x");
    EXPECT_TRUE(isFreeCall(full.r[80]));
}
