// Tests: records every message box shown while it lives and answers it as the test says.
#pragma once

#include "tv/msgbox.h"
#include "tv/types.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct ShownBox {
    std::string text;
    ushort options;
    friend bool operator==(const ShownBox&, const ShownBox&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const ShownBox& b) {
    return os << '{' << '"' << b.text << "\", 0x" << std::hex << b.options << std::dec << '}';
}

// A box is answered by `reply` when the test set one; else by the next of `answers` while there are any;
// else with `confirm` when it has a Yes button, and with OK when it has none.
struct BoxRecorder {
    std::vector<ShownBox> shown;  // in the order shown
    std::vector<ushort> answers;
    ushort confirm = cmYes;
    std::function<ushort(const ShownBox&)> reply;

    BoxRecorder() {
        setMessageBoxHook([this](const char* text, ushort options) -> ushort {
            shown.push_back({text, options});
            if (reply) return reply(shown.back());
            if (!answers.empty()) {
                const ushort answer = answers.front();
                answers.erase(answers.begin());
                return answer;
            }
            return (options & mfYesButton) ? confirm : ushort(cmOK);
        });
    }
    ~BoxRecorder() { setMessageBoxHook(nullptr); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    // The texts of the boxes shown, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const ShownBox& b : shown) t.push_back(b.text);
        return t;
    }
};
