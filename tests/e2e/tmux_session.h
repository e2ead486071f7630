// A tmux server of the test's own (its own socket) running one program in an 80 by 25 terminal, driven as a
// user at a terminal would: keys, text, the screen read back.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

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
    Session(const std::filesystem::path& dir, const std::string& program) {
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
        return waitUntil([&] { return screen().find(what) != std::string::npos; });
    }
    bool waitForExit() const {
        return waitUntil([&] { return !running(); });
    }
    // Waits until done() holds (true) or 10 s have passed (false).
    template <class F>
    static bool waitUntil(F done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }

private:
    std::string tmux;
};

}  // namespace
