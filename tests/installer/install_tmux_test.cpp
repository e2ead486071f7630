// The real INSTALL.EXE in a tmux terminal, installing into a temporary folder mapped as drive C:.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many times a wait looks, 50 ms apart: a minute, generous for loaded and sanitized builds.
constexpr int looks = 1200;

// Waits for a file to hold a whole line, and returns what it holds.
std::string waitForFile(const fs::path& p) {
    for (int i = 0; i < looks; ++i) {
        std::string text = readAll(p);
        if (!text.empty() && text.back() == '\n') return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

// A tmux server of our own (its own socket, in the test's folder), killed when the test ends.
class Tmux {
public:
    explicit Tmux(const fs::path& dir) : socket((dir / "tmux").string()) { ::unsetenv("TMUX"); }
    ~Tmux() { run({"kill-server"}); }

    std::string run(const std::vector<std::string>& args) {
        std::string cmd = "tmux -f /dev/null -S " + quote(socket);
        for (const std::string& a : args) cmd += " " + quote(a);
        cmd += " 2>/dev/null";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            ::pclose(p);
        }
        return out;
    }
    std::string screen() { return run({"capture-pane", "-p", "-t", "inst"}); }
    // Waits for the text to appear on the screen.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < looks; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string socket;
};

TEST(InstallerInTmux, InstallsFromItsFolderIntoAMappedDrive) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    fs::path bin = QVR_BIN_DIR;
    ASSERT_TRUE(fs::exists(bin / "INSTALL.EXE"));
    fs::path tmp = fs::temp_directory_path() / ("qvr-install-tmux-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{tmp};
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

    {
        Tmux tmux(tmp);
        // The shell around the program writes its exit status into a file (tmux itself may not report it).
        std::string command = "env TERM=xterm LANG=C.UTF-8 QVR530_DRIVE_C=" + quote((tmp / "C").string()) +
                              " QVR530_DRIVE_D=" + quote(from.string()) + " " +
                              quote((bin / "INSTALL.EXE").string()) + "; echo $? >" + quote(status.string());
        tmux.run({"new-session", "-d", "-s", "inst", "-x", "80", "-y", "25", "-c", from.string(), command});
        ASSERT_TRUE(tmux.waitFor("Install to:")) << tmux.screen();
        EXPECT_NE(tmux.screen().find("D:\\"), std::string::npos) << tmux.screen();
        // Shift+Tab reaches the destination line with its text selected; Tab goes on to Install.
        tmux.run({"send-keys", "-t", "inst", "BTab"});
        tmux.run({"send-keys", "-t", "inst", "-l", "C:\\TOOLS\\QVR"});
        tmux.run({"send-keys", "-t", "inst", "Tab", "Enter"});
        ASSERT_TRUE(tmux.waitFor("Installation complete.")) << tmux.screen();
        tmux.run({"send-keys", "-t", "inst", "Enter"});
        ASSERT_TRUE(tmux.waitFor("Thank you for using")) << tmux.screen();
        tmux.run({"send-keys", "-t", "inst", "Enter"});  // Close
        EXPECT_EQ(waitForFile(status), "0\n") << tmux.screen();
    }
    fs::path dest = tmp / "C" / "TOOLS" / "QVR";
    EXPECT_EQ(readAll(dest / "QVR530.EXE"), readAll(from / "QVR530.EXE"));
    EXPECT_EQ(readAll(dest / "QVR530.HLP"), readAll(from / "QVR530.HLP"));
}

}  // namespace
