#include "tv/backend.h"

#include <memory>

namespace {
TBackend* installed = nullptr;
std::unique_ptr<TBackend>& terminal() {
    static std::unique_ptr<TBackend> t;
    return t;
}
}  // namespace

TBackend& backend() {
    if (installed) return *installed;
    if (!terminal()) terminal() = makeTerminalBackend();
    return *terminal();
}

void setBackend(TBackend* b) { installed = b; }

TBackend* currentBackend() { return installed ? installed : terminal().get(); }
