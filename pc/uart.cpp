#include "pc/uart.h"

namespace pc {

namespace {
// Register offsets from the base address.
enum { RBR = 0, IER = 1, IIR = 2, LCR = 3, MCR = 4, LSR = 5, MSR = 6, SCR = 7 };
const std::uint8_t mcrDtr = 0x01, mcrRts = 0x02, mcrOut2 = 0x08;
const std::uint8_t mcrLines = mcrDtr | mcrRts | mcrOut2;  // the wire is open while one of these is set
}  // namespace

void Uart8250::attach(std::shared_ptr<SerialWire> wire) {
    if (wire_ && wireOpen_)
        wire_->close();
    wire_ = std::move(wire);
    wireOpen_ = false;
    if (wire_ && (mcr_ & mcrLines))
        modemControlWritten();
}

std::uint8_t Uart8250::identify() const {
    if ((ier_ & 0x01) && dataReady_)
        return 0x04;
    if ((ier_ & 0x02) && thrEmptyPending_)
        return 0x02;
    return 0x01;
}

bool Uart8250::interruptLine() const { return (mcr_ & mcrOut2) && identify() != 0x01; }

std::uint8_t Uart8250::read(int reg) {
    switch (reg & 7) {
    case RBR:
        if (dlab())
            return dll_;
        dataReady_ = false;
        return rbr_;
    case IER:
        return dlab() ? dlm_ : ier_;
    case IIR: {
        std::uint8_t id = identify();
        if (id == 0x02)
            thrEmptyPending_ = false;  // reading IIR acknowledges the THR-empty interrupt
        return id;
    }
    case LCR:
        return lcr_;
    case MCR:
        return mcr_;
    case LSR:
        return 0x60 | (dataReady_ ? 0x01 : 0);
    case MSR:
        return wireOpen_ ? 0xB0 : 0x00;  // CTS, DSR and carrier while the line is up
    default:
        return scr_;
    }
}

void Uart8250::write(int reg, std::uint8_t value) {
    switch (reg & 7) {
    case RBR:
        if (dlab()) {
            dll_ = value;
        } else {
            if (wireOpen_)
                wire_->send(value & ((1u << applied_.dataBits()) - 1));
            thrEmptyPending_ = true;
        }
        break;
    case IER:
        if (dlab()) {
            dlm_ = value;
        } else {
            if (!(ier_ & 0x02) && (value & 0x02))
                thrEmptyPending_ = true;
            ier_ = value & 0x0F;
        }
        break;
    case LCR:
        lcr_ = value;
        lineControlWritten();
        break;
    case MCR:
        mcr_ = value & 0x1F;
        modemControlWritten();
        break;
    case SCR:
        scr_ = value;
        break;
    default:
        break;  // IIR (no FIFO on an 8250), LSR and MSR are read-only
    }
}

void Uart8250::lineControlWritten() {
    if (dlab() || settings() == applied_)
        return;
    applied_ = settings();
    if (wireOpen_)
        wire_->configure(applied_);
}

void Uart8250::modemControlWritten() {
    bool up = mcr_ & mcrLines;
    if (up && !wireOpen_ && wire_) {
        applied_ = settings();
        wireOpen_ = wire_->open(applied_);
        nextRx_ = {};
    } else if (!up && wireOpen_) {
        wire_->setModemLines(false, false);
        wire_->close();
        wireOpen_ = false;
        return;
    }
    if (wireOpen_)
        wire_->setModemLines(mcr_ & mcrDtr, mcr_ & mcrRts);
}

void Uart8250::service(Clock::time_point now) {
    std::uint8_t byte;
    if (!wireOpen_ || dataReady_ || now < nextRx_ || !wire_->receive(byte))
        return;
    rbr_ = byte & ((1u << applied_.dataBits()) - 1);
    dataReady_ = true;
    // The next character at the earliest one character time later; a late wake-up keeps the pace
    // of the characters before it rather than adding its lateness.
    auto span = hostSpan(applied_.characterTime());
    nextRx_ = (now - nextRx_ < span ? nextRx_ : now) + span;
}

Clock::time_point Uart8250::nextService(Clock::time_point now, int& fd) const {
    fd = -1;
    if (!wireOpen_)
        return Clock::time_point::max();
    if (dataReady_)
        return Clock::time_point::max();  // reading RBR wakes the machine
    if (now < nextRx_)
        return nextRx_;
    if (wire_->hasInput())
        return now;
    fd = wire_->pollFd();
    return Clock::time_point::max();
}

}  // namespace pc
