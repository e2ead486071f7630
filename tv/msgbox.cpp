#include "tv/msgbox.h"

#include <utility>

namespace {
MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}
}  // namespace

void setMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

ushort messageBox(const char* text, ushort options) {
    if (hook()) return hook()(text, options);
    return 11;  // cmCancel: no screen yet
}
