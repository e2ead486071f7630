#include <cstdio>

#include "installer/myapp.h"
#include "pc/dosfs.h"

int main() {
    // The source folder is the current directory in DOS form: it must lie on a drive.
    if (!dos::init()) {
        std::fprintf(stderr, "%s\n", dos::startError().c_str());
        return 1;
    }
    TMyApp* app = new TMyApp;
    if (app->valid(cmValid)) app->run();
    app->shutDown();
    delete app;
    return 0;
}
