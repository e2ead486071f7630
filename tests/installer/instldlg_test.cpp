// The installation dialog on the headless screen, with a temporary folder mapped as drive C:.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "installer/myapp.h"
#include "pc/dosfs.h"
#include "tv/headless.h"
#include "tv/msgbox.h"
#include "tests/support/box_recorder.h"
#include "tests/support/files.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const char* const enterStatus = "Enter destination drive and directory and press Install button to continue.";
const char* const failedStatus = "Missing components.\nPlease contact Ostrel ZQH technical support!";
const char* const thanksStatus = "Thank you for using the QVR530 installation software.";
const char* const overwrite =
    "The install path already exists and files may be overwritten.  Do you want to continue anyway?";
const ushort errorBox = 0x0401, infoBox = 0x0402, confirmBox = 0x0303;

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Bytes that a text-mode copy or a copy that stops at a ^Z would change.
std::string binaryBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s = "MZ\r\n\x1a\n\r\0\xff"s;
    while (s.size() < n) s += char(gen() & 0xFF);
    return s;
}

// Maps the drives (every other drive letter unmapped), enters `cwd` and lets the DOS layer start there.
void startWith(const std::vector<std::pair<char, fs::path>>& drives, const fs::path& cwd) {
    for (char c = 'A'; c <= 'Z'; ++c) ::unsetenv((std::string("QVR530_DRIVE_") + c).c_str());
    for (const auto& [letter, folder] : drives)
        ::setenv((std::string("QVR530_DRIVE_") + letter).c_str(), folder.c_str(), 1);
    fs::current_path(cwd);
    ASSERT_EQ(dos::init(), 1) << dos::startError();
}

// Puts `dest` into the destination line and presses Install (Alt+I). The line is reached with Shift+Tab
// from the Install button, which has the focus at first, and shows its text selected; Del clears it.
void tryDest(THeadless& screen, const std::string& dest) {
    screen.key(kbShiftTab);
    screen.key(kbDel);
    screen.type(dest);
    screen.alt('i');
}

std::string statusOf(TMyApp& app) {
    char text[256] = {};
    app.dialog->statusText->getText(text);
    return text;
}

// The dialog is waiting for input: Install and Cancel there, Close hidden.
void expectWaiting(TMyApp& app, const std::string& status) {
    EXPECT_EQ(statusOf(app), status);
    EXPECT_NE(app.dialog->installButton, nullptr);
    EXPECT_NE(app.dialog->cancelButton, nullptr);
    EXPECT_TRUE(app.dialog->destInput->getState(sfVisible));
    EXPECT_FALSE(app.dialog->closeButton->getState(sfVisible));
}
// ... for another try, with the destination line focused.
void expectRetry(TMyApp& app, const std::string& status) {
    expectWaiting(app, status);
    EXPECT_EQ(app.dialog->current, app.dialog->destInput);
}

// The end state: only Close is left, and it has the focus.
void expectEnded(TMyApp& app, const std::string& status) {
    EXPECT_EQ(statusOf(app), status);
    EXPECT_EQ(app.dialog->installButton, nullptr);
    EXPECT_EQ(app.dialog->cancelButton, nullptr);
    EXPECT_FALSE(app.dialog->destInput->getState(sfVisible));
    EXPECT_TRUE(app.dialog->closeButton->getState(sfVisible));
    EXPECT_EQ(app.dialog->current, app.dialog->closeButton);
}

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class InstallerTest : public ::testing::Test {
protected:
    fs::path home = fs::current_path();
    ScratchFolder scratch;
    const fs::path root = scratch.root;  // drive C:
    fs::path source;
    std::string exeBytes = binaryBytes(70000, 1), hlpBytes = binaryBytes(5000, 2);
    BoxRecorder boxes;  // the overwrite question is answered boxes.confirm
    // Where the installer starts: each run starts there afresh, as a new process would.
    std::vector<std::pair<char, fs::path>> drives;
    fs::path startDir;
    void startIn(const std::vector<std::pair<char, fs::path>>& d, const fs::path& dir) {
        drives = d;
        startDir = dir;
    }

    void SetUp() override {
        source = root / "SRC";
        fs::create_directories(source);
        writeAll(source / "QVR530.EXE", exeBytes);
        writeAll(source / "QVR530.HLP", hlpBytes);
        fs::permissions(source / "QVR530.EXE", fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add);
        startIn({{'C', root}}, source);
    }
    void TearDown() override { fs::current_path(home); }

    // One run of the installer on a fresh screen: `script` adds the input, which ends the dialog.
    void run(const std::function<void(THeadless&, TMyApp&)>& script) {
        startWith(drives, startDir);
        THeadless screen;
        TMyApp app;
        script(screen, app);
        app.run();
        EXPECT_FALSE(screen.starved());
        EXPECT_EQ(screen.pending(), 0u);
    }
    // Installs into `dest` and checks the outcome on the dialog; Enter then closes it.
    void install(const std::string& dest, const std::string& status) {
        run([&](THeadless& screen, TMyApp& app) {
            tryDest(screen, dest);
            screen.then([&] { expectEnded(app, status); });
            screen.key(kbEnter);
        });
    }
    // Tries `dest`, which is refused: the dialog waits for another try, with the destination line focused.
    void refused(const std::string& dest) {
        run([&](THeadless& screen, TMyApp& app) {
            tryDest(screen, dest);
            screen.then([&] { expectRetry(app, enterStatus); });
            screen.key(kbEsc);
        });
    }
    // Byte for byte, with the source's permissions (the program stays executable).
    bool installedIn(const fs::path& dir) {
        auto sameMode = [&](const char* name) {
            return fs::status(dir / name).permissions() == fs::status(source / name).permissions();
        };
        return readFile(dir / "QVR530.EXE") == exeBytes && readFile(dir / "QVR530.HLP") == hlpBytes &&
               sameMode("QVR530.EXE") && sameMode("QVR530.HLP");
    }
};

const std::vector<ShownBox> complete = {{"Installation complete.", infoBox}};
std::vector<ShownBox> failed(const char* first) { return {{first, errorBox}, {"Installation failed!", errorBox}}; }

TEST(ShortenPath, ShowsDriveLeadingFoldersAndLastPart) {
    const std::pair<std::string, std::string> cases[] = {
        {"A:\\", "A:\\"},
        {"C:\\QVR530", "C:\\QVR530"},
        {"C:\\" + std::string(36, 'X'), "C:\\" + std::string(36, 'X')},  // 39: whole
        {"C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD.DDD", "C:\\AAAAAAAA\\BBBBBBBB\\...\\DDDDDDDD.DDD"},
        {"C:\\AAAAAAAAAAAAAAAAAAAAA\\B\\CCCCCCCCCCCCCC", "C:\\AAAAAAAAAAAAAAAAAAAAA\\...\\CCCCCCCCCCCCCC"},
        {"C:\\AAAAAAAAAAAAAAAAAAAAAA\\BBBBBBBBBBBBBBBB", "C:\\...\\BBBBBBBBBBBBBBBB"},
        {"C:\\A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N\\O\\P\\Q\\R\\S\\T", "C:\\A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\...\\T"},
    };
    for (const auto& [path, shown] : cases) EXPECT_EQ(shortenPath(path), shown) << path;
}

TEST_F(InstallerTest, ShowsItsLayoutAndCancelLeavesEverythingAsItWas) {
    run([&](THeadless& screen, TMyApp& app) {
        screen.then([&] {
            // The dialog stands at 6, 2 on the desktop, which starts below the menu bar.
            EXPECT_NE(screen.row(3).find("QVR530 Installation Software v.1.0"), std::string::npos);
            EXPECT_EQ(screen.textAt(12, 6, 13), "Install from:");
            EXPECT_EQ(screen.textAt(27, 6, 7), "C:\\SRC ");
            EXPECT_EQ(screen.textAt(12, 8, 11), "Install to:");
            EXPECT_EQ(screen.textAt(27, 8, 10), "C:\\QVR530 ");
            EXPECT_TRUE(screen.contains("Enter destination drive and directory"));
            EXPECT_TRUE(screen.contains("Install"));
            EXPECT_TRUE(screen.contains("Cancel"));
            EXPECT_FALSE(screen.contains("Close"));
            expectWaiting(app, enterStatus);
            EXPECT_EQ(app.dialog->current, app.dialog->installButton);  // Install has the focus at first
        });
        screen.key(kbEsc);
    });
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(listing(root), std::vector<std::string>{"SRC"});
}

TEST_F(InstallerTest, ShowsTheSourceFolderShortenedAndAsPlainText) {
    fs::path deep = root / "AAAAAAAA" / "BBBBBBBB" / "CCCCCCCC" / "DDDD%s%n%x";
    fs::create_directories(deep);
    startIn({{'C', root}}, deep);
    run([&](THeadless& screen, TMyApp&) {
        screen.then([&] { EXPECT_EQ(screen.textAt(27, 6, 36), "C:\\AAAAAAAA\\BBBBBBBB\\...\\DDDD%s%n%x "); });
        screen.key(kbEsc);
    });
}

TEST_F(InstallerTest, RefusesDestinationsThatAreNoFolderPath) {
    struct Case {
        const char* dest;
        std::vector<std::string> made;  // folders made before the walk failed stay
    };
    // Q: and 1: name no drive: the walk does not start, so nothing is made on the current drive either.
    const Case cases[] = {
        {"C:\\", {}},   {"C:", {}},          {"C:/X", {}},     {"CC:\\X", {}}, {"", {}},
        {"Q:\\X", {}}, {"1:\\X", {}}, {"C:\\X\\\\", {"X"}}, {"C:\\A\\\\B", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        boxes.shown.clear();
        refused(c.dest);
        EXPECT_EQ(boxes.shown, (std::vector<ShownBox>{{"Invalid drive or directory!", errorBox}}));
        std::vector<std::string> expected = c.made;
        expected.push_back("SRC");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listing(root), expected);
        EXPECT_EQ(listing(source), (std::vector<std::string>{"QVR530.EXE", "QVR530.HLP"}));
        for (const std::string& f : c.made) fs::remove_all(root / f);
    }
}

TEST_F(InstallerTest, AFolderDeeperThanDosAllowsSaysSoWithTheLimit) {
    // Each part adds 11 characters to "C:\\": the sixth would make 68. A single long part is over 79 at once.
    const std::string part = "A123456789";
    struct Case {
        std::string dest;
        int made;  // folders made before the one too deep; they stay, the too deep one is not made
    } cases[] = {
        {"C:\\" + part + "\\" + part + "\\" + part + "\\" + part + "\\" + part + "\\" + part, 5},
        {"C:\\" + std::string(100, 'L'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        boxes.shown.clear();
        refused(c.dest);
        EXPECT_EQ(boxes.shown,
                  (std::vector<ShownBox>{{"The name is too long: a folder has at most 66 characters", errorBox}}));
        fs::path deepest = root;
        for (int i = 0; i < c.made; ++i) deepest /= part;
        EXPECT_EQ(listing(deepest), c.made ? std::vector<std::string>{} : std::vector<std::string>{"SRC"});
        if (c.made) fs::remove_all(root / part);
    }
}

TEST_F(InstallerTest, InstallsTheFilesByteForByteIntoTheTypedFolder) {
    struct Case {
        const char* dest;
        fs::path folder;
    };
    const Case cases[] = {
        {"C:\\QVR530", root / "QVR530"},
        {"C:\\QVR530\\", root / "QVR530"},
        {"c:\\qvr530", root / "qvr530"},
        {"C:\\A\\B\\C", root / "A" / "B" / "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        boxes.shown.clear();
        install(c.dest, thanksStatus);
        EXPECT_EQ(boxes.shown, complete);
        EXPECT_TRUE(installedIn(c.folder));
        EXPECT_EQ(listing(c.folder), (std::vector<std::string>{"QVR530.EXE", "QVR530.HLP"}));
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename() != "SRC") fs::remove_all(e.path());
    }
}

TEST_F(InstallerTest, ReadsTheSourceFromTheRootOfADrive) {
    startIn({{'C', root}, {'A', source}}, source);
    run([&](THeadless& screen, TMyApp& app) {
        screen.then([&] { EXPECT_EQ(screen.textAt(27, 6, 4), "A:\\ "); });
        tryDest(screen, "C:\\QVR530");
        screen.then([&] { expectEnded(app, thanksStatus); });
        screen.key(kbEnter);
    });
    EXPECT_EQ(boxes.shown, complete);
    EXPECT_TRUE(installedIn(root / "QVR530"));
}

TEST_F(InstallerTest, AsksOnceBeforeOverwritingAndNoLeavesTheInstalledFiles) {
    fs::path dest = root / "QVR530";
    install("C:\\QVR530", thanksStatus);
    writeAll(dest / "QVR530.EXE", "old program");
    writeAll(dest / "QVR530.HLP", "old help");
    boxes.shown.clear();
    boxes.confirm = cmNo;
    run([&](THeadless& screen, TMyApp& app) {
        tryDest(screen, "C:\\QVR530");
        screen.then([&] {
            expectRetry(app, "Please select different drive or directory.");
            EXPECT_EQ(boxes.shown, (std::vector<ShownBox>{{overwrite, confirmBox}}));
            EXPECT_EQ(readFile(dest / "QVR530.EXE"), "old program");
            EXPECT_EQ(readFile(dest / "QVR530.HLP"), "old help");
            boxes.shown.clear();
            boxes.confirm = cmYes;
        });
        screen.alt('i');  // another try, into the same folder
        screen.then([&] { expectEnded(app, thanksStatus); });
        screen.key(kbEnter);
    });
    // The help file is replaced without a question.
    EXPECT_EQ(boxes.shown, (std::vector<ShownBox>{{overwrite, confirmBox}, complete[0]}));
    EXPECT_TRUE(installedIn(dest));
}

TEST_F(InstallerTest, InstallingIntoTheSourceFolderKeepsTheFiles) {
    install("C:\\SRC", thanksStatus);
    EXPECT_EQ(boxes.shown, (std::vector<ShownBox>{{overwrite, confirmBox}, complete[0]}));
    EXPECT_TRUE(installedIn(source));
}

TEST_F(InstallerTest, AMissingSourceFileFailsTheInstallation) {
    for (const char* missing : {"QVR530.EXE", "QVR530.HLP"}) {
        SCOPED_TRACE(missing);
        boxes.shown.clear();
        fs::remove_all(root / "QVR530");
        writeAll(source / "QVR530.EXE", exeBytes);
        writeAll(source / "QVR530.HLP", hlpBytes);
        fs::permissions(source / "QVR530.EXE", fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add);
        fs::remove(source / missing);
        install("C:\\QVR530", failedStatus);
        EXPECT_EQ(boxes.shown, failed("Cannot find source file."));
        EXPECT_FALSE(fs::exists(root / "QVR530" / missing));
    }
}

TEST_F(InstallerTest, AFailedWriteLeavesNoPartialFileAndIsReported) {
    fs::path dest = root / "QVR530";
    // The help file cannot be created: a folder has its name.
    fs::create_directories(dest / "QVR530.HLP");
    install("C:\\QVR530", failedStatus);
    EXPECT_EQ(boxes.shown, failed("Cannot copy file."));
    EXPECT_EQ(readFile(dest / "QVR530.EXE"), exeBytes);

    // The disk fills up while the program file is written over an older installation.
    fs::remove_all(dest);
    fs::create_directories(dest);
    writeAll(dest / "QVR530.EXE", "old program");
    boxes.shown.clear();
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 20000;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    install("C:\\QVR530", failedStatus);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(boxes.shown, (std::vector<ShownBox>{{overwrite, confirmBox}, {"Cannot copy file.", errorBox},
                                                   {"Installation failed!", errorBox}}));
    EXPECT_EQ(listing(dest), std::vector<std::string>{"QVR530.EXE"});
    EXPECT_EQ(readFile(dest / "QVR530.EXE"), "old program");
}

}  // namespace
