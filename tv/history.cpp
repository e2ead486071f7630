// History lists: the texts entered earlier in input lines, kept per history id for the whole run.
#include <algorithm>
#include <array>
#include <deque>
#include <string>

#include "tv/controls.h"

namespace {

const std::size_t maxEntries = 20;   // per list; the oldest goes first
const std::size_t maxTextLen = 255;  // an input line holds no more

// Most recent entry first.
std::array<std::deque<std::string>, 256>& lists() {
    static std::array<std::deque<std::string>, 256> all;
    return all;
}

}  // namespace

void historyAdd(uchar id, const char* text) {
    if (!text) return;
    std::string s(text, std::find(text, text + maxTextLen, '\0'));
    if (s.find_first_not_of(' ') == std::string::npos) return;  // blank texts are not worth keeping
    auto& list = lists()[id];
    list.erase(std::remove(list.begin(), list.end(), s), list.end());  // an old copy moves to the front
    list.push_front(std::move(s));
    if (list.size() > maxEntries) list.pop_back();
}

int historyCount(uchar id) { return static_cast<int>(lists()[id].size()); }

const char* historyStr(uchar id, int index) {
    const auto& list = lists()[id];
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].c_str();
}
