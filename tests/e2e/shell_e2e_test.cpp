// Drives the real QVR530.EXE in a tmux session of 80 by 25 cells, as a user at a terminal would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/document.h"
#include "tests/sim/radiosim.h"
#include "tests/support/images.h"
#include "tests/support/files.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

class ShellE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        fs::create_directories(start);
        fs::create_directories(docs);
        program = std::string(QVR_BIN_DIR) + "/QVR530.EXE";
    }
    // A host folder in DOS form, on drive C: (the host root).
    static std::string onC(const fs::path& folder) {
        std::string dos = "C:" + folder.string();
        for (char& c : dos)
            if (c == '/') c = '\\';
        return dos;
    }
    ScratchFolder scratch;
    const fs::path root = scratch.root, start = root / "start", docs = root / "docs";
    std::string program;
};

// The process has ended: it is gone, or a zombie nobody has reaped yet (once tmux has gone, the program's
// new parent may be slow to reap it, or never do so).
bool ended(pid_t pid) {
    if (::kill(pid, 0) != 0) return true;
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t at = stat.rfind(')');
    return at == std::string::npos || stat.compare(at, 3, ") Z") == 0;
}

// How a terminal cell looks: its character (UTF-8) and the SGR state it is drawn in.
struct StyledCell {
    std::string text;
    std::string fg, bg;  // SGR colour codes ("37", "90", "38;5;8"); empty for the default
    bool bold = false, dim = false;
};

// The rows of a screen captured with its SGR sequences (which carry over from one row to the next).
std::vector<std::vector<StyledCell>> parseStyled(const std::string& s) {
    std::vector<std::vector<StyledCell>> rows(1);
    StyledCell style;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '\n') {
            rows.emplace_back();
            i++;
        } else if (s.compare(i, 2, "\x1b[") == 0) {
            std::size_t end = s.find('m', i);
            if (end == std::string::npos) break;
            std::vector<std::string> codes;
            std::string params = s.substr(i + 2, end - i - 2);
            for (std::size_t at = 0;;) {
                std::size_t semi = params.find(';', at);
                codes.push_back(params.substr(at, semi - at));
                if (semi == std::string::npos) break;
                at = semi + 1;
            }
            for (std::size_t k = 0; k < codes.size(); k++) {
                int c = codes[k].empty() ? 0 : std::atoi(codes[k].c_str());
                if (c == 0) {
                    style = StyledCell();
                } else if (c == 1) {
                    style.bold = true;
                } else if (c == 2) {
                    style.dim = true;
                } else if (c == 22) {
                    style.bold = style.dim = false;
                } else if ((c == 38 || c == 48) && k + 2 < codes.size() && codes[k + 1] == "5") {
                    (c == 38 ? style.fg : style.bg) = codes[k] + ";5;" + codes[k + 2];
                    k += 2;
                } else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) {
                    style.fg = codes[k];
                } else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) {
                    style.bg = codes[k];
                } else if (c == 39) {
                    style.fg.clear();
                } else if (c == 49) {
                    style.bg.clear();
                }
            }
            i = end + 1;
        } else {
            std::size_t len = 1;
            while (i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) len++;
            StyledCell cell = style;
            cell.text = s.substr(i, len);
            rows.back().push_back(cell);
            i += len;
        }
    }
    return rows;
}

}  // namespace

TEST_F(ShellE2E, FirstRunDrawsMenusQuitsWithAltXAndTheSecondRunShowsItsState) {
    const std::string docsDos = onC(docs);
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

// The About box (columns 6 to 73, rows 7 to 19) casts its shadow on the desktop: columns 74 and 75 of rows 8
// to 20 and columns 8 to 73 of row 20, in dark grey on black where the terminal has 16 colours, dim where it
// has 8; the desktop's characters stay. Closing the box takes the shadow away.
TEST_F(ShellE2E, AboutBoxCastsAShadowOnTheDesktop) {
    struct Cell {
        int x, y;
        bool shaded;
    } cells[] = {{74, 8, true},  {75, 8, true},  {75, 19, true}, {8, 20, true},  {40, 20, true},
                 {75, 20, true}, {74, 7, false}, {76, 8, false}, {7, 20, false}, {40, 21, false}};
    for (const char* term : {"xterm-256color", "xterm"}) {
        SCOPED_TRACE(term);
        Session s(start, program, "", "", term);
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        // The first cell that does not look as it should, or "" (the terminal may still be drawing).
        auto mismatch = [&](bool open) -> std::string {
            std::vector<std::vector<StyledCell>> rows = parseStyled(s.styledScreen());
            for (const Cell& c : cells) {
                std::string at = std::to_string(c.x) + "," + std::to_string(c.y) + ": ";
                if (rows.size() <= std::size_t(c.y) || rows[c.y].size() <= std::size_t(c.x)) return at + "off the screen";
                const StyledCell& cell = rows[c.y][c.x];
                std::string seen = at + cell.text + " " + cell.fg + " on " + cell.bg + (cell.dim ? " dim" : "");
                bool dark = std::string(term) == "xterm" ? cell.dim : cell.fg == "90" || cell.fg == "38;5;8";
                bool ok = open && c.shaded ? cell.bg == "40" && dark
                                           : cell.fg == "37" && cell.bg == "44" && !cell.dim;
                if (cell.text != "\u2591" || !ok) return seen;
            }
            return "";
        };
        s.keys("M-h");
        ASSERT_TRUE(s.waitFor("About")) << s.screen();
        s.keys("a");
        ASSERT_TRUE(s.waitFor("Version 1.06")) << s.screen();
        Session::waitUntil([&] { return mismatch(true).empty(); });
        EXPECT_EQ(mismatch(true), "") << "with the box";
        s.keys("Escape");
        ASSERT_TRUE(s.waitFor("Version 1.06", true)) << s.screen();
        Session::waitUntil([&] { return mismatch(false).empty(); });
        EXPECT_EQ(mismatch(false), "") << "after it";
        s.keys("M-x");
        ASSERT_TRUE(s.waitForExit()) << s.screen();
    }
}

// Each termination signal saves the session's document (the first run's empty CONFIG.FPD becomes a
// whole document), also while the help window is open, and the program ends with status 0.
TEST_F(ShellE2E, TerminationSignalsSaveTheDocumentLikeAnExit) {
    struct Case {
        const char* how;
        int sig;             // 0: the terminal window closes (SIGHUP)
        const char* keys;    // what is open when the signal comes
        const char* shows;
    } cases[] = {
        {"SIGTERM", SIGTERM, "", ""},
        {"SIGINT", SIGINT, "", ""},
        {"SIGTERM in the help window", SIGTERM, "F1", "Using QVR530"},
        {"SIGINT in the help window", SIGINT, "F1", "Using QVR530"},
        {"SIGHUP (the terminal window closes)", 0, "", ""},
    };
    const fs::path status = root / "status.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove(start / "CONFIG.FPD");
        fs::remove(status);
        Session s(start, program, "", status.string());
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        ASSERT_EQ(fs::file_size(start / "CONFIG.FPD"), 0u);  // the first run's empty file
        if (*c.keys) {
            s.keys(c.keys);
            ASSERT_TRUE(s.waitFor(c.shows)) << s.screen();
        }
        int pid = s.pid();
        ASSERT_GT(pid, 0);
        if (c.sig)
            ::kill(pid, c.sig);
        else
            s.closeWindow();
        EXPECT_TRUE(Session::waitUntil([&] { return ended(pid); })) << "the program did not end";
        EXPECT_EQ(fs::file_size(start / "CONFIG.FPD"), 49332u);
        if (c.sig) {  // a closed window takes the shell along
            EXPECT_EQ(exitStatus(status), "0\n");
        }
    }
}

// A CONFIG.FPD that is a FIFO would wait in open() for a writer before the screen was ever drawn.
TEST_F(ShellE2E, ConfigThatIsAFifoDoesNotHoldUpTheStart) {
    ASSERT_EQ(::mkfifo((start / "CONFIG.FPD").c_str(), 0644), 0);
    Session s(start, program);
    EXPECT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
    EXPECT_TRUE(fs::is_fifo(start / "CONFIG.FPD"));
}

// A CONFIG.FPD that cannot be written: Alt-X asks, and Yes ends the program; a signal cannot ask. Either
// way one line on the error stream after the screen is gone, and status 1.
TEST_F(ShellE2E, ConfigThatCannotBeWrittenAtExitIsOneLineOnTheErrorStreamAndStatus1) {
    fs::create_directory(start / "CONFIG.FPD");  // nothing can take its place
    const fs::path errors = root / "stderr.txt", status = root / "status.txt";
    for (bool signal : {false, true}) {
        SCOPED_TRACE(signal ? "SIGTERM" : "Alt-X, then Yes");
        fs::remove(status);
        {
            Session s(start, program, errors.string(), status.string());
            ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
            if (signal) {
                ::kill(s.pid(), SIGTERM);
            } else {
                s.keys("M-x");
                ASSERT_TRUE(s.waitFor("anyway?")) << s.screen();
                EXPECT_NE(s.screen().find("Could not save"), std::string::npos) << s.screen();
                s.keys("y");
            }
            ASSERT_TRUE(s.waitForExit()) << s.screen();
        }
        EXPECT_EQ(readFile(errors), "QVR530: Could not save " + onC(start) + "\\CONFIG.FPD: Is a directory\n");
        EXPECT_EQ(exitStatus(status), "1\n");
    }
}

// A write to the radio on a pseudo-terminal: the first signal lets it go on; the second stops it within
// about a second, gives the device its settings back, and the document is saved; the write is not
// finished and the program ends with status 0.
TEST_F(ShellE2E, ASecondSignalDuringAWriteStopsItGivesTheDeviceBackAndSaves) {
    const auto seeded = fullDocument(7);
    TDocument doc;
    std::copy(seeded->systems, seeded->systems + numSystems, doc.systems);
    std::copy(seeded->slots, seeded->slots + numSystems, doc.slots);
    std::copy(seeded->calls, seeded->calls + numCalls, doc.calls);
    *doc.features = seeded->features;
    const std::string bytes = doc.documentBytes();  // on COM 1
    const fs::path status = root / "status.txt";
    struct Case {
        int first, second;
    } cases[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        sim::RadioSimulator radio;
        ASSERT_TRUE(radio.ok());
        termios before{};
        ASSERT_EQ(tcgetattr(radio.slaveFd(), &before), 0);
        std::ofstream(start / "CONFIG.FPD", std::ios::binary) << bytes;
        fs::remove(status);
        ::setenv("QVR530_COM1", radio.slaveName().c_str(), 1);
        Session s(start, program, "", status.string());
        ::unsetenv("QVR530_COM1");
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        fs::resize_file(start / "CONFIG.FPD", 0);  // so that the save at the end shows
        s.keys("M-p");
        ASSERT_TRUE(s.waitFor("Read")) << s.screen();
        s.keys("w");
        ASSERT_TRUE(s.waitFor("Reset Radio")) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(radio.waitForLines(6 + 10)) << "the image is on its way";
        const int pid = s.pid();
        ::kill(pid, c.first);
        const std::size_t at = radio.lines().size();
        EXPECT_TRUE(radio.waitForLines(at + 10)) << "the write goes on after the first signal";
        EXPECT_EQ(fs::file_size(start / "CONFIG.FPD"), 0u) << "saved while the write went on";
        const auto stopped = std::chrono::steady_clock::now();
        ::kill(pid, c.second);
        EXPECT_TRUE(Session::waitUntil([&] { return ended(pid); })) << "the program did not end";
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(3));
        EXPECT_TRUE(readFile(start / "CONFIG.FPD") == bytes) << "the document was not saved";
        EXPECT_EQ(exitStatus(status), "0\n");
        EXPECT_EQ(radio.received().find("*RST"), std::string::npos) << "the write went to its end";
        EXPECT_LT(radio.hexLinesStored(), 401u);
        termios after{};
        ASSERT_EQ(tcgetattr(radio.slaveFd(), &after), 0);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
    }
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
