// Port input and output, as a PC's I/O bus gave them: an 8250-compatible UART at each of 0x3F8, 0x2F8,
// 0x3E8 and 0x2E8 and the master 8259 interrupt controller at 0x20 (command) and 0x21 (mask).
// Any other port reads 0xFF and ignores writes.
#pragma once

#include <cstdint>
#include <functional>

std::uint8_t inportb(std::uint16_t port);
void outportb(std::uint16_t port, std::uint8_t value);

namespace pc {

struct PortAccess {
    bool write;
    std::uint16_t port;
    std::uint8_t value;
    bool fromInterrupt;  // made by an interrupt handler (the BIOS tick's end of interrupt, say)
};
// Tests: while set, called for every port access as it happens, one call at a time.
// An empty function stops the trace.
using PortTrace = std::function<void(const PortAccess& access)>;
void setPortTrace(PortTrace trace);

}  // namespace pc
