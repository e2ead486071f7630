// The real QVR530.EXE in tmux: a trunking system and one of its calls typed into the editors, saved with
// Save as, and found in the document file after the program has quit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/records.h"
#include "tests/support/files.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// Document file offsets of the order table, the system records and the call records.
constexpr std::size_t slotsAt = 132, systemsAt = 332, callsAt = 40932;

template <class T>
T recordAt(const std::string& file, std::size_t offset) {
    T r;
    std::memcpy(&r, file.data() + offset, sizeof r);
    return r;
}

class EditorInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    }
    ScratchFolder scratch;
    const fs::path dir = scratch.root;
};

TEST_F(EditorInTmux, ASystemAndACallTypedInTheEditorsReachTheSavedDocument) {
    {
        Session s(dir, std::string(QVR_BIN_DIR) + "/QVR530.EXE");
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();

        // Edit, Edit System on the empty document: Add System, then Trunking.
        s.keys("M-e");
        ASSERT_TRUE(s.waitFor("Edit System")) << s.screen();
        s.keys("e");
        ASSERT_TRUE(s.waitFor("Add System After the current System")) << s.screen();
        s.keys("t");
        ASSERT_TRUE(s.waitFor("Trunking System")) << s.screen();

        // Repeater 1 (the home and TAC repeater) gets both frequencies, the TAC repeater a TAC ID.
        s.keys("Tab");
        s.text("450.1250");
        s.keys("Tab");
        s.text("455.1250");
        for (int i = 0; i < 13; ++i) s.keys("BTab");  // back round through the buttons to the TAC ID
        s.text("7");
        ASSERT_TRUE(s.waitFor("TAC ID  7")) << s.screen();

        // EditCall: the system's first call.
        s.keys("M-e");
        ASSERT_TRUE(s.waitFor("Trunking Call")) << s.screen();
        s.keys("Tab Tab");  // from OK round to the name
        s.text("FLEET1");
        s.keys("Tab Tab Tab");
        s.text("12");
        s.keys("Tab");
        s.text("34");
        ASSERT_TRUE(s.waitFor("FLEET1")) << s.screen();
        s.keys("M-o");
        ASSERT_TRUE(s.waitFor("Trunking System")) << s.screen();
        s.keys("M-o");
        ASSERT_TRUE(Session::waitUntil([&] { return s.screen().find("Trunking System") == std::string::npos; }))
            << s.screen();

        // File, Save as.
        s.keys("M-f");
        ASSERT_TRUE(s.waitFor("Save as...")) << s.screen();
        s.keys("a");
        ASSERT_TRUE(s.waitFor("Save File As")) << s.screen();
        s.text("RADIO.FPD");
        s.keys("Enter");
        ASSERT_TRUE(Session::waitUntil([&] { return fs::exists(dir / "RADIO.FPD"); })) << s.screen();

        s.keys("M-x");
        ASSERT_TRUE(s.waitForExit()) << s.screen();
    }

    const std::string saved = readFile(dir / "RADIO.FPD");
    ASSERT_EQ(saved.size(), 49332u);
    const auto slot = recordAt<TSysSlot>(saved, slotsAt);
    EXPECT_EQ(slot.type, sysTrunk);
    ASSERT_GE(slot.recIndex, 0);
    ASSERT_LT(slot.recIndex, numSystems);
    const auto sys = recordAt<TSysRecord>(saved, systemsAt + slot.recIndex * sizeof(TSysRecord));
    EXPECT_EQ(sys.type, sysTrunk);
    EXPECT_STREQ(sys.trunk.repeater[0].txFreq, "450.1250");
    EXPECT_STREQ(sys.trunk.repeater[0].rxFreq, "455.1250");
    EXPECT_EQ(int32_t(sys.trunk.tacId), 7);
    EXPECT_EQ(recordAt<TSysSlot>(saved, slotsAt + sizeof(TSysSlot)).type, sysFree);

    const auto call = recordAt<TCallRecord>(saved, callsAt);
    EXPECT_EQ(int32_t(call.type), callTrunk);
    EXPECT_EQ(int16_t(call.sysPos), 0);
    EXPECT_STREQ(call.trunk.name, "FLEET1");
    EXPECT_EQ(int32_t(call.trunk.rxId), 12);
    EXPECT_EQ(int32_t(call.trunk.txId), 34);
    EXPECT_EQ(int32_t(recordAt<TCallRecord>(saved, callsAt + sizeof(TCallRecord)).type), callFree);

    // Quitting saved the same document into "CONFIG.FPD".
    EXPECT_EQ(readFile(dir / "CONFIG.FPD"), saved);
}

}  // namespace
