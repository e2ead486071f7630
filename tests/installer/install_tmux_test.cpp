// The real INSTALL.EXE in a tmux terminal, installing into a temporary folder mapped as drive C:.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

TEST(InstallerInTmux, InstallsFromItsFolderIntoAMappedDrive) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    fs::path bin = QVR_BIN_DIR;
    ASSERT_TRUE(fs::exists(bin / "INSTALL.EXE"));
    const ScratchFolder scratch;
    const fs::path tmp = scratch.root;
    fs::create_directories(tmp / "C");
    fs::path status = tmp / "status";
    // The installer copies from the folder it is started in: the build's output folder when the program
    // and its help file are built, else a folder of stand-ins.
    fs::path from = bin;
    if (!fs::exists(bin / "QVR530.EXE") || !fs::exists(bin / "QVR530.HLP")) {
        from = tmp / "SRC";
        fs::create_directories(from);
        std::ofstream(from / "QVR530.EXE", std::ios::binary) << std::string("MZ\r\n\x1a\0program", 16);
        std::ofstream(from / "QVR530.HLP", std::ios::binary) << std::string("help\r\n\x1a\0", 8);
    }

    // The program's drives come from this process's environment, which the test's own tmux server takes.
    ::setenv("QVR530_DRIVE_C", (tmp / "C").c_str(), 1);
    ::setenv("QVR530_DRIVE_D", from.c_str(), 1);
    {
        // The shell around the program writes its exit status into a file (tmux itself may not report it).
        Session s(from, (bin / "INSTALL.EXE").string(), "", status.string());
        ASSERT_TRUE(s.waitFor("Install to:")) << s.screen();
        EXPECT_NE(s.screen().find("D:\\"), std::string::npos) << s.screen();
        // Shift+Tab reaches the destination line with its text selected; Tab goes on to Install.
        s.keys("BTab");
        s.text("C:\\TOOLS\\QVR");
        s.keys("Tab Enter");
        ASSERT_TRUE(s.waitFor("Installation complete.")) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.waitFor("Thank you for using")) << s.screen();
        s.keys("Enter");  // Close
        EXPECT_EQ(exitStatus(status), "0\n") << s.screen();
    }
    ::unsetenv("QVR530_DRIVE_C");
    ::unsetenv("QVR530_DRIVE_D");
    fs::path dest = tmp / "C" / "TOOLS" / "QVR";
    EXPECT_EQ(readFile(dest / "QVR530.EXE"), readFile(from / "QVR530.EXE"));
    EXPECT_EQ(readFile(dest / "QVR530.HLP"), readFile(from / "QVR530.HLP"));
}

}  // namespace
