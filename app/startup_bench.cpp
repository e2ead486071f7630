// Start-up to the first drawn screen, and quit: the real QVR530.EXE on a pseudo-terminal of 80 by 25, and
// the application object on the headless screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/myapp.h"
#include "pc/dosfs.h"
#include "tv/headless.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for the benchmark's CONFIG.FPD, made current for the run.
struct TempFolder {
    TempFolder() {
        char tmpl[] = "/tmp/qbenchXXXXXX";
        path = ::mkdtemp(tmpl);
        old = fs::current_path();
        fs::current_path(path);
        dos::init();
    }
    ~TempFolder() {
        fs::current_path(old);
        fs::remove_all(path);
        dos::init();
    }
    fs::path path, old;
};

// Reads from fd until `what` has been seen; false on the end of the output or after 5 s.
bool readUntil(int fd, const std::string& what, std::string& seen) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        char buf[4096];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, static_cast<std::size_t>(n));
        if (seen.find(what) != std::string::npos) return true;
    }
}

void BM_ProgramStartDrawQuit(benchmark::State& state) {
    TempFolder folder;
    std::string program = std::string(QVR_BIN_DIR) + "/QVR530.EXE";
    for (auto _ : state) {
        int master = -1;
        winsize ws{25, 80, 0, 0};
        pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
        if (pid == 0) {
            ::setenv("TERM", "xterm", 1);
            ::setenv("LANG", "C.UTF-8", 1);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string seen;
        bool drawn = readUntil(master, "Quit", seen);  // the status line is drawn last
        if (drawn) {
            (void)!::write(master, "\x1bx", 2);  // Alt-X
            while (readUntil(master, "\x01", seen)) {}  // drain until the program closes the terminal
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(master);
        if (!drawn || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not draw its screen or did not quit cleanly");
            break;
        }
    }
}
BENCHMARK(BM_ProgramStartDrawQuit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AppStartDrawQuit(benchmark::State& state) {
    TempFolder folder;
    for (auto _ : state) {
        THeadless screen;
        bool drawn = false;
        screen.then([&] { drawn = screen.contains("Alt-X Quit"); });
        screen.key(kbAltX);
        {
            TMyApp app;
            if (app.valid(cmValid)) app.run();
            app.shutDown();
        }
        if (!drawn) {
            state.SkipWithError("the first screen was not drawn");
            break;
        }
    }
}
BENCHMARK(BM_AppStartDrawQuit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
