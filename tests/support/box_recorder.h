// Tests: records every message box shown while it lives and answers each with OK.
#pragma once

#include "tv/msgbox.h"

#include <string>
#include <utility>
#include <vector>

struct BoxRecorder {
    std::vector<std::pair<std::string, ushort>> shown;
    BoxRecorder() {
        setMessageBoxHook([this](const char* text, ushort options) {
            shown.emplace_back(text, options);
            return ushort(10);  // cmOK
        });
    }
    ~BoxRecorder() { setMessageBoxHook(nullptr); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
};
