// The terminal backend end to end: a small program on it, driven in tmux.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tv/tv.h"
#include "tests/support/files.h"
#include "tests/support/temp_drive.h"
#include "tests/support/tmux_session.h"

namespace {

const ushort cmDialog = 300, cmProgress = 301, cmWork = 302;
std::string markPath;

// How many times a wait looks, 50 ms apart: a minute, generous for loaded and sanitized builds.
constexpr int looks = 1200;

bool waitForFile(const std::string& path) {
    for (int i = 0; i < looks; i++) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void markFile(const std::string& path, const char* text) {
    std::ofstream(path) << text;
}

struct DemoApp : TApplication {
    DemoApp() : TProgInit(&DemoApp::statusLineOf, &DemoApp::menuBarOf, &TProgram::initDeskTop) {}
    static TStatusLine* statusLineOf(TRect r) {
        r.a.y = r.b.y - 1;
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~F10~ Menu", kbF10, cmMenu) +
                                      *new TStatusItem("~Alt-X~ Quit", kbAltX, cmQuit));
    }
    static TMenuBar* menuBarOf(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) + *new TMenuItem("~D~ialog...", cmDialog, kbF3, 0, "F3") +
                                   *new TMenuItem("~P~rogress", cmProgress, kbNoKey) +
                                   *new TMenuItem("~W~ork", cmWork, kbF4, 0, "F4") + newLine() +
                                   *new TMenuItem("~Q~uit", cmQuit, kbAltX, 0, "Alt+X"));
    }
    void handleEvent(TEvent& e) override {
        TApplication::handleEvent(e);
        if (e.what != evCommand) return;
        if (e.message.command == cmDialog) {
            TDialog* d = new TDialog(TRect(0, 0, 40, 9), "Demo");
            d->options |= ofCentered;
            TInputLine* line = new TInputLine(TRect(3, 2, 30, 3), 20);
            d->insert(line);
            d->insert(new TButton(TRect(3, 5, 13, 7), "O~K~", cmOK, bfDefault));
            d->insert(new TButton(TRect(15, 5, 25, 7), "Cancel", cmCancel, bfNormal));
            if (deskTop->execView(d) == cmOK) messageBox((std::string("You typed ") + line->data).c_str(), mfInformation | mfOKButton);
            destroy(d);
            clearEvent(e);
        } else if (e.message.command == cmProgress) {
            writeScreenText(59, 1, "Written 50%");
            clearEvent(e);
        } else if (e.message.command == cmWork) {
            // Long work that does not turn the event loop, like a radio transfer: it goes on until the test
            // says it is done, or until the program is told to end at once.
            markFile(markPath + ".working", "working");
            for (int i = 0; i < looks && !std::filesystem::exists(markPath + ".done"); i++) {
                if (stopRequested()) {
                    markFile(markPath + ".stopped", "stopped");
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            markFile(markPath + ".worked", "worked");
            clearEvent(e);
        }
    }
};

// Runs only when the tmux test below starts this test program inside tmux.
TEST(TerminalDemo, Run) {
    const char* mark = std::getenv("QVR_TV_DEMO");
    if (!mark) GTEST_SKIP() << "started by Terminal.RunsInTmux";
    markPath = mark;
    markFile(markPath + ".pid", std::to_string(getpid()).c_str());
    setLeaveNotice("DEMO LEFT");
    setTerminationHandler([] {
        if (std::filesystem::exists(markPath + ".hold")) {  // the saving lasts until the test says
            markFile(markPath + ".saving", "saving");
            waitForFile(markPath + ".go");
        }
        markFile(markPath + ".saved", "saved");
    });
    {
        DemoApp app;
        app.run();
        app.shutDown();
    }
    markFile(markPath + ".exit", "exit");
}

std::string selfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

struct Terminal : ::testing::Test {
    void SetUp() override {
        if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
    }
    void TearDown() override { tmux.reset(); }
    // The demo in a shell that says when it has ended and then keeps the pane open.
    void start(const char* locale) {
        // A fresh server for each start, on a socket of its own: one just told to end may still hold its
        // socket.
        tmux.reset();
        // The terminal's modes are written down before and after the demo (stty -g), and so are its error
        // stream and its exit status.
        tmux = std::make_unique<Session>(Session::Command{
            "stty -g >" + mark + ".tty0; env TERM=tmux-256color LANG=" + std::string(locale) + " LC_ALL=" + locale +
            " QVR_TV_DEMO=" + mark + " " + selfPath() + " --gtest_filter=TerminalDemo.Run >/dev/null 2>" + mark +
            ".err; echo $? >" + mark + ".status; stty -g >" + mark + ".tty1; echo DEMO ENDED; sleep 60"});
        ASSERT_TRUE(tmux->waitFor("Alt-X Quit")) << tmux->screen();
        std::ifstream(mark + ".pid") >> pid;
        ASSERT_GT(pid, 0);
    }
    void signal(int sig) { kill(pid, sig); }
    // The terminal was given back: normal screen, no mouse reporting, cursor shown, the modes it had before
    // (echo, line editing, CR and LF mapping).
    void expectRestored() {
        ASSERT_TRUE(tmux->waitFor("DEMO ENDED")) << tmux->screen();
        EXPECT_EQ(tmux->format("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{cursor_flag}"), "0 0 0 1\n");
        std::string before, after;
        std::ifstream(mark + ".tty0") >> before;
        std::ifstream(mark + ".tty1") >> after;
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(after, before);
    }
    std::string slurp(const char* suffix) {
        return readFile(mark + suffix);
    }
    // Ready for the next start: the server gone, the marks of the run removed.
    void next() {
        tmux.reset();
        for (const char* f : {".pid", ".hold", ".saving", ".go", ".saved", ".exit", ".err", ".status", ".working",
                              ".done", ".stopped", ".worked"})
            std::filesystem::remove(mark + f);
    }
    std::string line(int y) {
        std::string s = tmux->screen();
        std::size_t at = 0;
        for (int i = 0; i < y && at != std::string::npos; i++) at = s.find('\n', at) + 1;
        return at == std::string::npos ? "" : s.substr(at, s.find('\n', at) - at);
    }
    pid_t pid = 0;
    ScratchFolder scratch;
    const std::filesystem::path dir = scratch.root;
    const std::string mark = (dir / "mark").string();
    std::unique_ptr<Session> tmux;
};

// CPU time (user and system, in clock ticks) that a process has used so far.
long cpuTicks(pid_t pid) {
    const std::string s = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t at = s.rfind(')');
    if (at == std::string::npos) return -1;
    std::istringstream rest(s.substr(at + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; i++) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

TEST_F(Terminal, MenusDialogsResizeAndQuit) {
    start("C.UTF-8");
    long before = cpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(cpuTicks(pid) - before, 2) << "waiting for input must not spin";
    std::string s = tmux->screen();
    EXPECT_NE(s.find("  File"), std::string::npos);
    EXPECT_NE(s.find("\u2591\u2591\u2591"), std::string::npos);  // the desktop in box characters
    tmux->keys("M-f");
    ASSERT_TRUE(tmux->waitFor("Dialog...  F3")) << tmux->screen();
    tmux->keys("Escape");
    ASSERT_TRUE(tmux->waitFor("Dialog...", true));
    tmux->keys("F3");
    ASSERT_TRUE(tmux->waitFor(" Demo ")) << tmux->screen();
    tmux->keys("hello Enter");
    ASSERT_TRUE(tmux->waitFor("You typed hello")) << tmux->screen();
    tmux->keys("Enter");
    ASSERT_TRUE(tmux->waitFor("You typed hello", true));
    tmux->keys("F10 Down Down Enter");  // Progress: written straight onto the screen
    ASSERT_TRUE(tmux->waitFor("Written 50%")) << tmux->screen();
    EXPECT_EQ(line(1).find("Written 50%"), 59u * 3);  // column 60 of row 1, after 59 desktop cells
    EXPECT_EQ(line(0).find("Written"), std::string::npos);
    tmux->run("resize-window -x 60 -y 20");
    ASSERT_TRUE(tmux->waitFor("please make the window larger")) << tmux->screen();
    EXPECT_NE(tmux->screen().find("columns by 25 rows"), std::string::npos) << tmux->screen();  // broken between words
    tmux->run("resize-window -x 100 -y 30");
    ASSERT_TRUE(tmux->waitFor("Alt-X Quit")) << tmux->screen();
    EXPECT_NE(line(29).find("Alt-X Quit"), std::string::npos) << tmux->screen();
    EXPECT_EQ(line(28).size(), 100 * 3);  // the desktop reaches the new edge (3 bytes a character)
    tmux->keys("M-x");
    expectRestored();
    EXPECT_TRUE(std::filesystem::exists(mark + ".exit"));
    EXPECT_FALSE(std::filesystem::exists(mark + ".saved"));
}

// What the program sends is piped to a file: the cursor style sequences follow the input line's mode, and
// the terminal's own style comes back at the end.
TEST_F(Terminal, CursorShapeFollowsTheEditingMode) {
    start("C.UTF-8");
    std::string out = (dir / "output").string();
    tmux->run("pipe-pane -O 'cat >" + out + "'");
    std::size_t from = 0;
    auto waitForOutput = [&](const std::string& seq) {
        for (int i = 0; i < looks; i++) {
            const std::string s = readFile(out);
            if (std::size_t at = s.find(seq, from); at != std::string::npos) {
                from = at + seq.size();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    tmux->keys("F3");
    ASSERT_TRUE(tmux->waitFor(" Demo ")) << tmux->screen();
    EXPECT_TRUE(waitForOutput("\x1b[4 q"));  // insert mode: the underline
    tmux->keys("IC");
    EXPECT_TRUE(waitForOutput("\x1b[2 q"));  // overwrite mode: the block
    tmux->keys("IC");
    EXPECT_TRUE(waitForOutput("\x1b[4 q"));
    tmux->keys("Escape");
    ASSERT_TRUE(tmux->waitFor(" Demo ", true));
    tmux->keys("M-x");
    expectRestored();
    EXPECT_TRUE(waitForOutput("\x1b[0 q"));
}

TEST_F(Terminal, AsciiWithoutUtf8) {
    start("C");
    std::string s = tmux->screen();
    EXPECT_EQ(s.find("\u2591"), std::string::npos);
    tmux->keys("F3");
    ASSERT_TRUE(tmux->waitFor("+-")) << tmux->screen();
    tmux->keys("Escape");
    ASSERT_TRUE(tmux->waitFor("+-", true)) << tmux->screen();
    tmux->keys("M-x");
    expectRestored();
}

TEST_F(Terminal, TerminationSignalsSaveThenShutDownNormally) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        start("C.UTF-8");
        tmux->keys("F3");  // inside a modal dialog
        ASSERT_TRUE(tmux->waitFor(" Demo "));
        signal(sig);
        EXPECT_TRUE(waitForFile(mark + ".saved"));
        EXPECT_TRUE(waitForFile(mark + ".exit"));
        expectRestored();
        EXPECT_EQ(slurp(".status"), "0\n");
        EXPECT_EQ(slurp(".err"), "");
        next();
    }
}

// The first signal lets long work finish before the program saves and ends; the next one stops it at once,
// and the program still saves and ends the normal way.
TEST_F(Terminal, ASecondSignalStopsLongWorkAndTheProgramStillSaves) {
    struct Case {
        int first, second;  // second 0: the work is let finish
    } cases[] = {{SIGTERM, 0}, {SIGTERM, SIGTERM}, {SIGINT, SIGHUP}, {SIGHUP, SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        start("C.UTF-8");
        tmux->keys("F4");
        ASSERT_TRUE(waitForFile(mark + ".working"));
        signal(c.first);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(std::filesystem::exists(mark + ".worked")) << "the first signal stopped the work";
        EXPECT_FALSE(std::filesystem::exists(mark + ".saved")) << "saved while the work went on";
        if (c.second)
            signal(c.second);
        else
            markFile(mark + ".done", "done");
        EXPECT_TRUE(waitForFile(mark + ".exit"));
        EXPECT_EQ(std::filesystem::exists(mark + ".stopped"), c.second != 0);
        EXPECT_TRUE(std::filesystem::exists(mark + ".saved"));
        expectRestored();
        EXPECT_EQ(slurp(".status"), "0\n");
        next();
    }
}

// A signal that comes while the program is saving after the first: it leaves at once, with the leave
// notice on the error stream and status 1, unless it is a SIGHUP (the kernel's on a hang-up that a read
// found first, or one sent along with SIGTERM as a session ends), which lets the saving finish. The
// terminal is given back either way.
TEST_F(Terminal, ASignalDuringTheSavingLeavesAtOnceUnlessItIsAHangUp) {
    struct Case {
        int first, second;
        bool saved;
    } cases[] = {{SIGHUP, SIGHUP, true}, {SIGTERM, SIGHUP, true}, {SIGTERM, SIGTERM, false}, {SIGHUP, SIGINT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        start("C.UTF-8");
        markFile(mark + ".hold", "hold");
        signal(c.first);
        ASSERT_TRUE(waitForFile(mark + ".saving"));
        signal(c.second);  // pending before the program can see the go-ahead
        markFile(mark + ".go", "go");
        expectRestored();
        EXPECT_EQ(std::filesystem::exists(mark + ".saved"), c.saved);
        EXPECT_EQ(std::filesystem::exists(mark + ".exit"), c.saved);
        EXPECT_EQ(slurp(".status"), c.saved ? "0\n" : "1\n");
        EXPECT_EQ(slurp(".err"), c.saved ? "" : "DEMO LEFT\n");
        next();
    }
}

TEST_F(Terminal, QuitAndCrashSignalsGiveTheTerminalBack) {
    for (int sig : {SIGQUIT, SIGSEGV}) {
        SCOPED_TRACE(sig);
        start("C.UTF-8");
        signal(sig);
        expectRestored();
        EXPECT_FALSE(std::filesystem::exists(mark + ".exit"));
        next();
    }
}

}  // namespace
