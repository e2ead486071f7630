// Program Read in the real QVR530.EXE in tmux: the COM device and a termination while the radio is
// being asked for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

class ReadE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        program = std::string(QVR_BIN_DIR) + "/QVR530.EXE";
        // The session's document: no name yet, COM 1, every other byte of it something a Read would change.
        seed.assign(49332, '\0');
        for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = char(i * 7 + 3);
        seed.replace(0, 80, std::string(80, ' '));
        seed[80] = seed[81] = 0;
        std::ofstream(dir / "CONFIG.FPD", std::ios::binary) << seed;
    }
    void TearDown() override {
        ::unsetenv("QVR530_COM1");
    }
    std::string config() const {
        return readFile(dir / "CONFIG.FPD");
    }
    static void programRead(const Session& s) {
        s.keys("M-p");
        ASSERT_TRUE(s.waitFor("Write")) << s.screen();
        s.keys("r");
    }

    ScratchFolder scratch;
    const fs::path dir = scratch.root;
    std::string program, seed;
};

}  // namespace

TEST_F(ReadE2E, TheProgramsOwnTerminalIsNoComDevice) {
    ::setenv("QVR530_COM1", "/dev/tty", 1);
    Session s(dir, program);
    ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
    programRead(s);
    ASSERT_TRUE(s.waitFor("Cannot open the COM port")) << s.screen();
    const std::string screen = s.screen();
    EXPECT_NE(screen.find("/dev/tty:"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Reset Radio"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("*INI"), std::string::npos) << screen;
    s.keys("Enter");
    ASSERT_TRUE(s.waitFor("Cannot open the COM port", true)) << s.screen();
    s.keys("M-x");
    ASSERT_TRUE(s.waitForExit()) << s.screen();
    EXPECT_TRUE(config() == seed) << "the document is as it was";
}

TEST_F(ReadE2E, TerminationAtResetRadioKeepsTheDocument) {
    // A line nobody answers on: the program gets as far as asking for the radio's reset.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    ::setenv("QVR530_COM1", ::ptsname(master), 1);
    {
        Session s(dir, program);
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        const int pid = s.pid();
        ASSERT_GT(pid, 0);
        programRead(s);
        ASSERT_TRUE(s.waitFor("Reset Radio")) << s.screen();
        ::kill(pid, SIGTERM);
        EXPECT_TRUE(Session::waitUntil([&] { return ::kill(pid, 0) != 0 || !s.running(); }));
    }
    ::close(master);
    EXPECT_TRUE(config() == seed) << "the document is as it was";
}
