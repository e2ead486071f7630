// Scratch folders for tests: removed again, with everything in them, when the object goes.
#pragma once

#include "pc/dosfs.h"
#include "tests/support/files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder of the test's own below /tmp: nothing left over from an earlier run.
class ScratchFolder {
public:
    ScratchFolder() {
        char tmpl[] = "/tmp/qvr-test-XXXXXX";
        root = std::filesystem::canonical(::mkdtemp(tmpl)).string();
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The host path of a folder or file below the root.
    std::string host(const std::string& rel) const { return rel.empty() ? root : root + "/" + rel; }
    void put(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(host(rel)).parent_path());
        std::ofstream(host(rel), std::ios::binary) << bytes;
    }
    std::string get(const std::string& rel) const { return readFile(host(rel)); }
    bool exists(const std::string& rel) const { return std::filesystem::exists(host(rel)); }
    // Names in a host folder (to see that no temporary file was left behind).
    std::size_t count(const std::string& rel) const {
        std::size_t n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(host(rel))) ++n;
        return n;
    }

    std::string root;
};

// Tests of file code: the scratch folder made the current directory, with the DOS layer started there (on
// C:, the host root); the working directory is restored when the object goes.
class TempFolder : public ScratchFolder {
public:
    TempFolder() {
        char buf[4096];
        oldCwd = ::getcwd(buf, sizeof buf);
        enter("");
    }
    ~TempFolder() {
        (void)::chdir(oldCwd.c_str());
        dos::init();
    }

    // Makes a host folder below the root the working directory and starts the DOS layer there.
    int enter(const std::string& rel) {
        std::filesystem::create_directories(host(rel));
        if (::chdir(host(rel).c_str()) != 0) return 0;
        return dos::init();
    }

private:
    std::string oldCwd;
};

// The scratch folder mapped as a drive of its own, the mapping removed again when the object goes.
class TempDrive : public TempFolder {
public:
    explicit TempDrive(char letter = 'D') : variable(std::string("QVR530_DRIVE_") + letter) {
        ::setenv(variable.c_str(), root.c_str(), 1);
        enter("");
    }
    ~TempDrive() { ::unsetenv(variable.c_str()); }

private:
    std::string variable;
};

#include <sys/resource.h>

#include <csignal>

// While it lives, no file may grow beyond `bytes`: writes beyond fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
};

// While it lives, a call that waits for good ends the test program (SIGALRM) instead of hanging it.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 10) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};
