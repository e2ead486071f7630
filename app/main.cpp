// QVR530: the radio programming tool. Takes no command-line arguments.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/myapp.h"
#include "pc/cp437.h"
#include "pc/dosfs.h"
#include "tv/backend.h"

namespace {

// The host folder of this program, where the help file is installed beside it.
std::string programFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    std::string dir = exe.substr(0, exe.find_last_of('/'));
    return dir.empty() ? "/" : dir;
}

TMyApp* runningApp = nullptr;

// SIGTERM, SIGINT or SIGHUP (the terminal closed): the document is saved as at a normal exit before the
// framework winds the program down.
void saveOnTermination() {
    if (runningApp) runningApp->saveAtExit();
}

}  // namespace

int main() {
    if (!dos::init()) {
        std::fprintf(stderr, "%s\n", dos::startError().c_str());
        return 1;
    }
    TMyApp::helpFolder = programFolder();
    {
        TMyApp app;
        runningApp = &app;
        const std::string config = app.configPath();
        // The error stream is the host's: DOS names go there in UTF-8.
        setLeaveNotice(cp437TextToUtf8(errorStreamPrefix + ("Could not save " + dos::fullPath(config).value_or(config)) +
                                       ": the program was ended by a signal").c_str());
        setTerminationHandler(&saveOnTermination);
        if (app.valid(cmValid)) app.run();
        app.shutDown();
        setTerminationHandler(nullptr);
        runningApp = nullptr;
    }
    if (TBackend* b = currentBackend()) b->restore();
    // Ended without the document saved to "CONFIG.FPD": said on the error stream, and status 1.
    if (!TMyApp::exitError.empty()) {
        std::fprintf(stderr, "%s\n", cp437TextToUtf8(TMyApp::exitError).c_str());
        return 1;
    }
    return 0;
}
