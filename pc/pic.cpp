#include "pc/pic.h"

namespace pc {

void Pic8259::setLine(int irq, unsigned source, bool high) {
    unsigned& s = sources_[irq & 7];
    bool wasHigh = s != 0;
    s = high ? (s | source) : (s & ~source);
    if (!wasHigh && s != 0)
        irr_ |= 1u << (irq & 7);
}

void Pic8259::pulse(int irq) { irr_ |= 1u << (irq & 7); }

std::uint8_t Pic8259::read(std::uint16_t port) {
    if (port & 1)
        return imr_;
    return readIsr_ ? isr_ : irr_;
}

void Pic8259::write(std::uint16_t port, std::uint8_t value) {
    if (port & 1) {
        imr_ = value;
        return;
    }
    if (value & 0x10)
        return;  // ICW1: initialisation is not modelled
    if (value & 0x08) {  // OCW3
        if (value & 0x02)
            readIsr_ = value & 0x01;
        return;
    }
    switch (value & 0xE0) {  // OCW2
    case 0x20:  // non-specific EOI: the highest level in service
        for (int i = 0; i < 8; ++i)
            if (isr_ & (1u << i)) {
                isr_ &= ~(1u << i);
                break;
            }
        break;
    case 0x60:  // specific EOI
        isr_ &= ~(1u << (value & 7));
        break;
    default:
        break;
    }
}

int Pic8259::next() const {
    for (int i = 0; i < 8; ++i) {
        unsigned bit = 1u << i;
        if (isr_ & bit)
            return -1;  // this level and every lower one wait for its end of interrupt
        if (irr_ & bit & ~imr_)
            return i;
    }
    return -1;
}

int Pic8259::acknowledge() {
    int irq = next();
    if (irq < 0)
        return -1;
    irr_ &= ~(1u << irq);
    isr_ |= 1u << irq;
    return vectorBase + irq;
}

}  // namespace pc
