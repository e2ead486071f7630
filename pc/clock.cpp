#include "pc/clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <optional>

#include "pc/machine.h"

namespace pc {

namespace {
std::atomic<double> rate{1.0};
// A delay that starts this soon after the previous deadline counts from that deadline.
const std::chrono::milliseconds paceWindow(10);
}  // namespace

void setClockRate(double r) {
    if (!(r > 0))
        return;
    rate = r;
    detail::wakeMachine();
}

double clockRate() { return rate; }

Clock::duration hostSpan(std::chrono::nanoseconds emulatedSpan) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::nano>(double(emulatedSpan.count()) / rate.load()));
}

void sleepUntil(Clock::time_point deadline) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    // steady_clock is CLOCK_MONOTONIC here; an absolute sleep does not drift with the time it
    // takes to get back to it after a signal.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace pc

void delay(unsigned ms) {
    using namespace pc;
    thread_local std::optional<Clock::time_point> lastDeadline;
    auto now = Clock::now();
    auto base = now;
    if (lastDeadline && now >= *lastDeadline && now - *lastDeadline <= hostSpan(paceWindow))
        base = *lastDeadline;
    auto deadline = base + hostSpan(std::chrono::milliseconds(ms));
    sleepUntil(deadline);
    lastDeadline = deadline;
}
