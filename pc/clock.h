// Emulated time: `delay`, the BIOS tick (about 18.2 a second) and the UARTs' character times.
// The product runs in real time; tests may run the emulated clock faster.
#pragma once

#include <chrono>

// Waits ms milliseconds of emulated time, to an absolute deadline on the monotonic clock. A delay that
// follows the previous one of this thread within a few milliseconds counts from that one's deadline,
// so a paced loop (a byte, then 2 ms) keeps its pace however long the work between delays takes.
void delay(unsigned ms);

namespace pc {

using Clock = std::chrono::steady_clock;

// Tests: the emulated clock runs `rate` times as fast as the host's (1 by default; values <= 0 ignored).
void setClockRate(double rate);
double clockRate();

// A span of emulated time in host time at the current rate.
Clock::duration hostSpan(std::chrono::nanoseconds emulatedSpan);

// Sleeps to an absolute deadline on the monotonic clock, retried after a signal.
void sleepUntil(Clock::time_point deadline);

}  // namespace pc
