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
#include <sstream>
#include <string>
#include <thread>

#include "tv/tv.h"

namespace {

const ushort cmDialog = 300, cmProgress = 301;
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
                                   *new TMenuItem("~P~rogress", cmProgress, kbNoKey) + newLine() +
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
        }
    }
};

// Runs only when the tmux test below starts this test program inside tmux.
TEST(TerminalDemo, Run) {
    const char* mark = std::getenv("QVR_TV_DEMO");
    if (!mark) GTEST_SKIP() << "started by Terminal.RunsInTmux";
    markPath = mark;
    markFile(markPath + ".pid", std::to_string(getpid()).c_str());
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

struct Tmux {
    std::string socket;  // the server's socket, in the test's own folder
    std::string run(const std::string& args) {
        std::string cmd = "tmux -S '" + socket + "' -f /dev/null " + args + " 2>/dev/null";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            std::size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            pclose(p);
        }
        return out;
    }
    std::string screen() { return run("capture-pane -p -t demo"); }
    std::string format(const char* f) { return run(std::string("display-message -p -t demo '") + f + "'"); }
    // Waits for the screen to show text (or, with gone set, to no longer show it).
    bool waitFor(const std::string& text, bool gone = false) {
        for (int i = 0; i < looks; i++) {
            if ((screen().find(text) != std::string::npos) != gone) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void keys(const std::string& k) { run("send-keys -t demo " + k); }
    ~Tmux() {
        if (!socket.empty()) run("kill-server");
    }
};

std::string selfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

struct Terminal : ::testing::Test {
    void SetUp() override {
        if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
        char tmpl[] = "/tmp/qvrtvXXXXXX";  // nothing left over from an earlier run
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        mark = (dir / "mark").string();
    }
    void TearDown() override {
        if (!tmux.socket.empty()) tmux.run("kill-server");
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // The demo in a shell that says when it has ended and then keeps the pane open.
    void start(const char* locale) {
        // A fresh server for each start: one just told to end may still hold its socket.
        tmux.socket = (dir / ("tmux-" + std::to_string(++starts))).string();
        // The terminal's modes are written down before and after the demo (stty -g).
        tmux.run("new-session -d -s demo -x 80 -y 25 \"stty -g >" + mark + ".tty0; env TERM=tmux-256color LANG=" +
                 std::string(locale) + " LC_ALL=" + locale + " QVR_TV_DEMO=" + mark + " " + selfPath() +
                 " --gtest_filter=TerminalDemo.Run >/dev/null; stty -g >" + mark +
                 ".tty1; echo DEMO ENDED; sleep 60\"");
        ASSERT_TRUE(tmux.waitFor("Alt-X Quit")) << tmux.screen();
        std::ifstream(mark + ".pid") >> pid;
        ASSERT_GT(pid, 0);
    }
    void signal(int sig) { kill(pid, sig); }
    // The terminal was given back: normal screen, no mouse reporting, cursor shown, the modes it had before
    // (echo, line editing, CR and LF mapping).
    void expectRestored() {
        ASSERT_TRUE(tmux.waitFor("DEMO ENDED")) << tmux.screen();
        EXPECT_EQ(tmux.format("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{cursor_flag}"), "0 0 0 1\n");
        std::string before, after;
        std::ifstream(mark + ".tty0") >> before;
        std::ifstream(mark + ".tty1") >> after;
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(after, before);
    }
    std::string line(int y) {
        std::string s = tmux.screen();
        std::size_t at = 0;
        for (int i = 0; i < y && at != std::string::npos; i++) at = s.find('\n', at) + 1;
        return at == std::string::npos ? "" : s.substr(at, s.find('\n', at) - at);
    }
    pid_t pid = 0;
    int starts = 0;
    std::filesystem::path dir;
    std::string mark;
    Tmux tmux;
};

// CPU time (user and system, in clock ticks) that a process has used so far.
long cpuTicks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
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
    std::string s = tmux.screen();
    EXPECT_NE(s.find("  File"), std::string::npos);
    EXPECT_NE(s.find("\u2591\u2591\u2591"), std::string::npos);  // the desktop in box characters
    tmux.keys("M-f");
    ASSERT_TRUE(tmux.waitFor("Dialog...  F3")) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitFor("Dialog...", true));
    tmux.keys("F3");
    ASSERT_TRUE(tmux.waitFor(" Demo ")) << tmux.screen();
    tmux.keys("hello Enter");
    ASSERT_TRUE(tmux.waitFor("You typed hello")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitFor("You typed hello", true));
    tmux.keys("F10 Down Down Enter");  // Progress: written straight onto the screen
    ASSERT_TRUE(tmux.waitFor("Written 50%")) << tmux.screen();
    EXPECT_EQ(line(1).find("Written 50%"), 59u * 3);  // column 60 of row 1, after 59 desktop cells
    EXPECT_EQ(line(0).find("Written"), std::string::npos);
    tmux.run("resize-window -t demo -x 60 -y 20");
    ASSERT_TRUE(tmux.waitFor("please make the window larger")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("columns by 25 rows"), std::string::npos) << tmux.screen();  // broken between words
    tmux.run("resize-window -t demo -x 100 -y 30");
    ASSERT_TRUE(tmux.waitFor("Alt-X Quit")) << tmux.screen();
    EXPECT_NE(line(29).find("Alt-X Quit"), std::string::npos) << tmux.screen();
    EXPECT_EQ(line(28).size(), 100 * 3);  // the desktop reaches the new edge (3 bytes a character)
    tmux.keys("M-x");
    expectRestored();
    EXPECT_TRUE(std::filesystem::exists(mark + ".exit"));
    EXPECT_FALSE(std::filesystem::exists(mark + ".saved"));
}

TEST_F(Terminal, AsciiWithoutUtf8) {
    start("C");
    std::string s = tmux.screen();
    EXPECT_EQ(s.find("\u2591"), std::string::npos);
    tmux.keys("F3");
    ASSERT_TRUE(tmux.waitFor("+-")) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.waitFor("+-", true)) << tmux.screen();
    tmux.keys("M-x");
    expectRestored();
}

TEST_F(Terminal, TermAndHangUpSaveThenShutDownNormally) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        start("C.UTF-8");
        tmux.keys("F3");  // inside a modal dialog
        ASSERT_TRUE(tmux.waitFor(" Demo "));
        signal(sig);
        EXPECT_TRUE(waitForFile(mark + ".saved"));
        EXPECT_TRUE(waitForFile(mark + ".exit"));
        expectRestored();
        tmux.run("kill-server");
        std::filesystem::remove(mark + ".pid");
        std::filesystem::remove(mark + ".saved");
        std::filesystem::remove(mark + ".exit");
    }
}

// A signal that comes while the program is saving after SIGTERM or SIGHUP: a SIGHUP (the kernel's on a
// hang-up that a read found first, or one sent along with SIGTERM as a session ends) lets the saving
// finish; a second SIGTERM leaves at once, and the terminal is given back either way.
TEST_F(Terminal, ASignalDuringTheSavingEndsItOnlyWhenItIsASecondTerm) {
    struct Case {
        int first, second;
        bool saved;
    } cases[] = {{SIGHUP, SIGHUP, true}, {SIGTERM, SIGHUP, true}, {SIGTERM, SIGTERM, false}};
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
        tmux.run("kill-server");
        for (const char* f : {".pid", ".hold", ".saving", ".go", ".saved", ".exit"}) std::filesystem::remove(mark + f);
    }
}

TEST_F(Terminal, InterruptAndCrashSignalsGiveTheTerminalBack) {
    for (int sig : {SIGINT, SIGSEGV}) {
        SCOPED_TRACE(sig);
        start("C.UTF-8");
        signal(sig);
        expectRestored();
        EXPECT_FALSE(std::filesystem::exists(mark + ".exit"));
        tmux.run("kill-server");
        std::filesystem::remove(mark + ".pid");
    }
}

}  // namespace
