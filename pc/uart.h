// An 8250-compatible UART: registers, interrupt identification and the interrupt output (gated by
// OUT2), with the line behind it a SerialWire. Received characters are taken in at most one per
// character time of the configured speed, into the one-byte receive buffer; while that is full the
// next character waits in the line (the host device's buffer), so a program that is slow to read
// (or a host that preempts it) loses nothing and there is no overrun. Transmission is not timed:
// THR is empty again at once and the wire buffers (the callers pace their bytes themselves).
// Line-status and modem-status interrupts are not modelled.
#pragma once

#include <cstdint>
#include <memory>

#include "pc/clock.h"
#include "pc/serialdev.h"

namespace pc {

class Uart8250 {
public:
    void attach(std::shared_ptr<SerialWire> wire);  // closes the old wire when it is open

    std::uint8_t read(int reg);
    void write(int reg, std::uint8_t value);

    // The interrupt output: an enabled interrupt condition, with OUT2 set.
    bool interruptLine() const;
    // Takes in the next character of the wire when a character time has passed since the last one.
    void service(Clock::time_point now);
    // When service wants to run again: at once (now), at the next character time, or when `fd`
    // (set to the wire's descriptor, else -1) becomes readable (time_point::max()).
    Clock::time_point nextService(Clock::time_point now, int& fd) const;

    DeviceFailure failure() const { return wire_ ? wire_->failure() : DeviceFailure{}; }
    LineSettings settings() const { return {dll_ | (std::uint32_t(dlm_) << 8), std::uint8_t(lcr_ & 0x3F)}; }

private:
    bool dlab() const { return lcr_ & 0x80; }
    std::uint8_t identify() const;  // IIR without side effects
    void lineControlWritten();
    void modemControlWritten();

    std::shared_ptr<SerialWire> wire_;
    bool wireOpen_ = false;
    LineSettings applied_;
    std::uint8_t rbr_ = 0, ier_ = 0, lcr_ = 0, mcr_ = 0, scr_ = 0, dll_ = 0, dlm_ = 0;
    bool dataReady_ = false, thrEmptyPending_ = false;
    Clock::time_point nextRx_{};
};

}  // namespace pc
