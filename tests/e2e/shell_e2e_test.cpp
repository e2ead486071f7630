// Drives the real QVR530.EXE in a tmux session of 80 by 25 cells, as a user at a terminal would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tmux_session.h"

namespace fs = std::filesystem;

namespace {

class ShellE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        char tmpl[] = "/tmp/qe2eXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        start = root / "start";
        docs = root / "docs";
        fs::create_directories(start);
        fs::create_directories(docs);
        program = std::string(QVR_BIN_DIR) + "/QVR530.EXE";
    }
    void TearDown() override {
        if (!root.empty()) fs::remove_all(root);
    }
    fs::path root, start, docs;
    std::string program;
};

// The process has ended: it is gone, or a zombie nobody has reaped yet (once tmux has gone, the program's
// new parent may be slow to reap it, or never do so).
bool ended(pid_t pid) {
    if (::kill(pid, 0) != 0) return true;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = stat.rfind(')');
    return at == std::string::npos || stat.compare(at, 3, ") Z") == 0;
}

}  // namespace

TEST_F(ShellE2E, FirstRunDrawsMenusQuitsWithAltXAndTheSecondRunShowsItsState) {
    // The DOS form of the documents folder on drive C: (the host root).
    std::string docsDos = "C:" + docs.string();
    for (char& c : docsDos)
        if (c == '/') c = '\\';
    {
        Session s(start, program);
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        std::string first = s.screen();
        EXPECT_NE(first.find("File  Radio  Edit  Program  Help"), std::string::npos) << first;
        EXPECT_NE(first.find("F1 Help  F10 Menu  Alt-X Quit"), std::string::npos) << first;

        s.keys("M-f");
        ASSERT_TRUE(s.waitFor("Print to...")) << s.screen();
        std::string menu = s.screen();
        for (const char* item : {"New", "Open...", "F3", "Save", "F2", "Save as...", "Config", "Quit", "Alt+X"})
            EXPECT_NE(menu.find(item), std::string::npos) << item << "\n" << menu;

        // Save as, into the documents folder.
        s.keys("a");
        ASSERT_TRUE(s.waitFor("Save File As")) << s.screen();
        s.text(docsDos + "\\CAR.FPD");
        s.keys("Enter");
        // The status line stays on screen under the dialog: wait for the dialog to go and the file to come.
        ASSERT_TRUE(Session::waitUntil([&] {
            return fs::exists(docs / "CAR.FPD") && s.screen().find("Save File As") == std::string::npos;
        })) << s.screen();

        s.keys("M-x");
        ASSERT_TRUE(s.waitForExit()) << s.screen();
    }
    ASSERT_TRUE(fs::exists(start / "CONFIG.FPD"));
    EXPECT_EQ(fs::file_size(start / "CONFIG.FPD"), 49332u);
    EXPECT_EQ(fs::file_size(docs / "CAR.FPD"), 49332u);

    // The second run restores the document and its folder: Open shows the documents folder with CAR.FPD.
    {
        Session s(start, program);
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        s.keys("F3");
        ASSERT_TRUE(s.waitFor("Open a File")) << s.screen();
        ASSERT_TRUE(s.waitFor("CAR.FPD")) << s.screen();
        EXPECT_NE(s.screen().find(docsDos.substr(0, 20)), std::string::npos) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(Session::waitUntil([&] { return s.screen().find("Open a File") == std::string::npos; }))
            << s.screen();
        s.keys("M-x");
        ASSERT_TRUE(s.waitForExit()) << s.screen();
    }
}

TEST_F(ShellE2E, TerminationSignalsSaveTheDocumentLikeAnExit) {
    for (const char* how : {"SIGTERM", "SIGHUP (the terminal window closes)"}) {
        fs::remove(start / "CONFIG.FPD");
        Session s(start, program);
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << how << "\n" << s.screen();
        ASSERT_EQ(fs::file_size(start / "CONFIG.FPD"), 0u) << how;  // the first run's empty file
        int pid = s.pid();
        ASSERT_GT(pid, 0);
        if (std::string(how) == "SIGTERM")
            ::kill(pid, SIGTERM);
        else
            s.closeWindow();
        EXPECT_TRUE(Session::waitUntil([&] { return ended(pid); })) << how << ": the program did not end";
        EXPECT_EQ(fs::file_size(start / "CONFIG.FPD"), 49332u) << how;
    }
}

// A CONFIG.FPD that is a FIFO would wait in open() for a writer before the screen was ever drawn.
TEST_F(ShellE2E, ConfigThatIsAFifoDoesNotHoldUpTheStart) {
    ASSERT_EQ(::mkfifo((start / "CONFIG.FPD").c_str(), 0644), 0);
    Session s(start, program);
    EXPECT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
    EXPECT_TRUE(fs::is_fifo(start / "CONFIG.FPD"));
}

TEST_F(ShellE2E, ConfigThatCannotBeWrittenAtExitIsOneLineOnTheErrorStream) {
    fs::create_directory(start / "CONFIG.FPD");  // nothing can take its place
    const fs::path errors = root / "stderr.txt";
    {
        Session s(start, program, errors.string());
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        EXPECT_EQ(s.screen().find("Could not save"), std::string::npos) << s.screen();  // no box for it
        s.keys("M-x");
        ASSERT_TRUE(s.waitForExit()) << s.screen();
    }
    std::string startDos = "C:" + start.string();
    for (char& c : startDos)
        if (c == '/') c = '\\';
    std::FILE* f = std::fopen(errors.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
    std::fclose(f);
    EXPECT_EQ(text, "QVR530: Could not save " + startDos + "\\CONFIG.FPD: Is a directory\n");
}

// The program in a folder that lies on no drive (C: is mapped elsewhere) finds the help file beside it.
TEST_F(ShellE2E, HelpBesideAProgramOnNoDriveIsFound) {
    fs::create_directories(root / "C");
    ::setenv("QVR530_DRIVE_C", (root / "C").c_str(), 1);
    ::setenv("QVR530_DRIVE_D", start.c_str(), 1);
    {
        Session s(start, program);
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        s.keys("F1");
        EXPECT_TRUE(s.waitFor("Using QVR530")) << s.screen();
        EXPECT_EQ(s.screen().find("Could not open help file"), std::string::npos) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.waitFor("Using QVR530", true)) << s.screen();
        s.keys("M-x");
        ASSERT_TRUE(s.waitForExit()) << s.screen();
    }
    ::unsetenv("QVR530_DRIVE_C");
    ::unsetenv("QVR530_DRIVE_D");
}

// A name typed with an accented letter is that name on the host, in UTF-8, and Open lists it so.
TEST_F(ShellE2E, AccentedNamesAreUtf8OnTheHost) {
    ::setenv("QVR530_DRIVE_D", docs.c_str(), 1);
    {
        Session s(start, program);
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        s.keys("M-f");
        ASSERT_TRUE(s.waitFor("Print to...")) << s.screen();
        s.keys("a");
        ASSERT_TRUE(s.waitFor("Save File As")) << s.screen();
        s.text("D:\\\u00C4rger.FPD");
        s.keys("Enter");
        ASSERT_TRUE(Session::waitUntil([&] { return fs::exists(docs / "\u00C4rger.FPD"); })) << s.screen();
        s.keys("F3");
        ASSERT_TRUE(s.waitFor("Open a File")) << s.screen();
        s.text("D:\\*.FPD");
        s.keys("Enter");
        EXPECT_TRUE(s.waitFor("\u00C4rger.FPD")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.waitFor("Open a File", true)) << s.screen();
        s.keys("M-x");
        ASSERT_TRUE(s.waitForExit()) << s.screen();
    }
    ::unsetenv("QVR530_DRIVE_D");
    EXPECT_EQ(fs::file_size(docs / "\u00C4rger.FPD"), 49332u);
}
