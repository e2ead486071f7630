// Drives the real QVR530.EXE in a tmux session of 80 by 25 cells, as a user at a terminal would.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string capture(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

// One tmux server of the test's own, with the program as the only window.
class Session {
public:
    Session(const fs::path& dir, const std::string& program) {
        tmux = "tmux -L qvr_e2e_" + std::to_string(::getpid()) + " -f /dev/null ";
        std::string cmd = "cd " + shellQuote(dir.string()) + " && exec env LANG=C.UTF-8 TERM=xterm " +
                          shellQuote(program);
        std::system((tmux + "new-session -d -x 80 -y 25 " + shellQuote(cmd)).c_str());
    }
    ~Session() { std::system((tmux + "kill-server 2>/dev/null").c_str()); }

    std::string screen() const { return capture(tmux + "capture-pane -p 2>/dev/null"); }
    bool running() const { return std::system((tmux + "has-session 2>/dev/null").c_str()) == 0; }
    int pid() const { return std::atoi(capture(tmux + "display-message -p '#{pane_pid}'").c_str()); }
    void closeWindow() const { std::system((tmux + "kill-session 2>/dev/null").c_str()); }
    void keys(const std::string& k) const { std::system((tmux + "send-keys " + k).c_str()); }
    void text(const std::string& t) const { std::system((tmux + "send-keys -l " + shellQuote(t)).c_str()); }

    // Waits until the screen shows `what` (true) or 10 s have passed (false).
    bool waitFor(const std::string& what) const {
        return poll([&] { return screen().find(what) != std::string::npos; });
    }
    bool waitForExit() const {
        return poll([&] { return !running(); });
    }

private:
    template <class F>
    static bool poll(F done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }
    std::string tmux;
};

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
        ASSERT_TRUE(s.waitFor("Alt-X Quit")) << s.screen();
        ASSERT_TRUE(fs::exists(docs / "CAR.FPD")) << s.screen();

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
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_NE(::kill(pid, 0), 0) << how << ": the program did not end";
        EXPECT_EQ(fs::file_size(start / "CONFIG.FPD"), 49332u) << how;
    }
}
