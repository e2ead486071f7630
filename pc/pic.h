// The master 8259 interrupt controller: edge-triggered requests, mask register, in-service levels,
// fixed priorities (IRQ 0 highest) and the end-of-interrupt commands. Initialisation words are not
// modelled (the controller stays as the BIOS set it up: vectors 8 to 15).
#pragma once

#include <array>
#include <cstdint>

namespace pc {

class Pic8259 {
public:
    static constexpr int vectorBase = 8;

    // A device's output on an IRQ line; several devices may share a line (`source` tells them apart).
    // A rising edge of the line latches a request.
    void setLine(int irq, unsigned source, bool high);
    // A pulse on an IRQ line: the timer's edge.
    void pulse(int irq);

    std::uint8_t read(std::uint16_t port);  // 0x20: IRR (or ISR after OCW3 0x0B), 0x21: mask
    void write(std::uint16_t port, std::uint8_t value);

    // An interrupt the processor would take now.
    bool pending() const { return next() >= 0; }
    // Takes it: moves its request into service and returns its vector, or -1 when there is none.
    int acknowledge();

private:
    int next() const;
    std::uint8_t irr_ = 0, isr_ = 0, imr_ = 0xB8;  // the BIOS leaves IRQ 3, 4, 5 and 7 masked
    bool readIsr_ = false;
    std::array<unsigned, 8> sources_{};
};

}  // namespace pc
