// A tmux server of the test's own (its own socket in a fresh folder) running one program in an 80 by 25
// terminal, driven as a user at a terminal would: keys, text, the screen read back.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/files.h"

// A shell word that stands for `s` exactly.
inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One tmux server of the test's own, with the program as the only window.
class Session {
public:
    // How long a wait lasts before it counts as failed: generous, for loaded and sanitized builds.
    static constexpr std::chrono::seconds patience{60};

    // A shell command line of the test's own (its words quoted with shellQuote) as the window's command.
    struct Command {
        std::string line;
    };
    explicit Session(const Command& command) {
        // A socket nobody else can share: not another test, nor a server left over from an earlier run.
        char tmpl[] = "/tmp/qvrtmuxXXXXXX";
        if (::mkdtemp(tmpl)) socketDir = tmpl;
        ::unsetenv("TMUX");
        tmux = "tmux -S " + shellQuote((socketDir / "s").string()) + " -f /dev/null ";
        std::system((tmux + "new-session -d -x 80 -y 25 " + shellQuote(command.line)).c_str());
    }
    // The program started in `dir`. With errorFile, its standard error stream goes into that file; with
    // statusFile, its exit status is written into that file when it ends (then a shell waits for the
    // program); term is the TERM it runs with.
    Session(const std::filesystem::path& dir, const std::string& program, const std::string& errorFile = "",
            const std::string& statusFile = "", const std::string& term = "xterm")
        : Session(Command{"cd " + shellQuote(dir.string()) + " && " + (statusFile.empty() ? "exec " : "") +
                          "env LANG=C.UTF-8 TERM=" + shellQuote(term) + " " + shellQuote(program) +
                          (errorFile.empty() ? "" : " 2>" + shellQuote(errorFile)) +
                          (statusFile.empty() ? "" : "; echo $? >" + shellQuote(statusFile))}) {
        shellFirst = !statusFile.empty();
    }
    ~Session() {
        std::system((tmux + "kill-server 2>/dev/null").c_str());
        if (!socketDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(socketDir, ec);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs a tmux command (its arguments as shell words) on this server and returns what it prints.
    std::string run(const std::string& args) const {
        std::string out;
        FILE* p = ::popen((tmux + args + " 2>/dev/null").c_str(), "r");
        if (!p) return out;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
        return out;
    }
    std::string screen() const { return run("capture-pane -p"); }
    // The screen with the terminal's colour and attribute sequences (SGR) before the cells they change.
    std::string styledScreen() const { return run("capture-pane -e -p"); }
    // A tmux format (such as "#{cursor_flag}") as the pane gives it, with a line feed.
    std::string format(const std::string& f) const { return run("display-message -p " + shellQuote(f)); }
    bool running() const { return std::system((tmux + "has-session 2>/dev/null").c_str()) == 0; }
    // The program's process id (0 until it has started).
    int pid() const {
        const int pane = std::atoi(format("#{pane_pid}").c_str());
        if (!shellFirst || pane <= 0) return pane;
        const std::string p = std::to_string(pane);
        return std::atoi(readFile("/proc/" + p + "/task/" + p + "/children").c_str());
    }
    void closeWindow() const { std::system((tmux + "kill-session 2>/dev/null").c_str()); }
    void keys(const std::string& k) const { std::system((tmux + "send-keys " + k).c_str()); }
    void text(const std::string& t) const { std::system((tmux + "send-keys -l " + shellQuote(t)).c_str()); }

    // Waits until the screen shows `what` (true) or no longer does (gone; true); false after `patience`.
    bool waitFor(const std::string& what, bool gone = false) const {
        return waitUntil([&] { return (screen().find(what) != std::string::npos) != gone; });
    }
    bool waitForExit() const {
        return waitUntil([&] { return !running(); });
    }
    // Waits until done() holds (true) or `patience` has passed (false).
    template <class F>
    static bool waitUntil(F done) {
        auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }

private:
    bool shellFirst = false;
    std::filesystem::path socketDir;
    std::string tmux;
};

// The exit status that the shell wrote down once the program had ended (see statusFile above).
inline std::string exitStatus(const std::filesystem::path& file) {
    Session::waitUntil([&] { return readFile(file).find('\n') != std::string::npos; });
    return readFile(file);
}
