/*
 * Records each non-null text in a bounded queue, then hands it to the sink; one mutex guards both.
 */
#include "pc/console.h"

#include <deque>
#include <mutex>

namespace pc {

namespace {
const std::size_t kept = 32;
std::mutex mutex;
ConsoleSink sink;
std::deque<ConsoleText> recent;
}  // namespace

void consoleWriteAt(int col, int row, const char* text) {
    if (!text)
        return;
    ConsoleSink target;
    {
        std::lock_guard lock(mutex);
        recent.push_back({col, row, text});
        // The 33rd text pushes out the first.
        if (recent.size() > kept)
            recent.pop_front();
        // Copied under the lock but called after it, so a sink can call recentConsoleTexts without
        // deadlock.
        target = sink;
    }
    if (target)
        target(col, row, text);
}

void setConsoleSink(ConsoleSink s) {
    std::lock_guard lock(mutex);
    sink = std::move(s);
}

std::vector<ConsoleText> recentConsoleTexts() {
    std::lock_guard lock(mutex);
    return {recent.begin(), recent.end()};
}

void clearConsoleTexts() {
    std::lock_guard lock(mutex);
    recent.clear();
}

}  // namespace pc
