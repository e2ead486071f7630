#include "radio/serial.h"

#include <new>

#include "pc/clock.h"
#include "pc/ports.h"
#include "pc/serialdev.h"
#include "radio/link.h"

TSerialPort comPort;
TTickTimer tickTimer;

namespace {
const std::size_t ringSize = 256;
const std::size_t ringUsed = 246;
// UART registers (offsets from the base) and the 8259's ports.
enum { RBR = 0, THR = 0, DLL = 0, IER = 1, DLM = 1, IIR = 2, LCR = 3, MCR = 4, LSR = 5, MSR = 6 };
const std::uint16_t picCommand = 0x20, picMask = 0x21;
const std::uint8_t endOfInterrupt = 0x20;
const int userTickVector = 0x1C;

// The ring's bytes are written by the receive handler and read by drain on another thread;
// rxCount orders them.
char loadByte(char* p) { return std::atomic_ref<char>(*p).load(std::memory_order_relaxed); }
void storeByte(char* p, char c) { std::atomic_ref<char>(*p).store(c, std::memory_order_relaxed); }
}  // namespace

TSerialPort::TSerialPort() : bufStart(new (std::nothrow) char[ringSize]) {}

TSerialPort::~TSerialPort() { delete[] bufStart; }

int TSerialPort::reset() {
    if (!bufStart)
        return 0;
    writePtr = readPtr = bufStart;
    bufEnd = bufStart + ringUsed;
    rxCount = 0;
    rxIndex = 0;
    return 1;
}

int TSerialPort::open(std::uint16_t base, int irq, std::uint16_t baud, int dataBits, int parityBits,
                      int stopBits) {
    disable();
    irqVector = std::uint8_t(irq + 8);
    irqMask = std::uint8_t(1u << (irq & 7));
    portBase = base;
    oldVector = getvect(irqVector);
    setvect(irqVector, receiveHandler);
    outportb(base + IER, 0x01);  // received-data interrupt only
    outportb(picMask, inportb(picMask) & ~irqMask);
    std::uint8_t lcr = (parityBits & 0x38) | (((stopBits - 1) & 1) << 2) | ((dataBits - 5) & 3);
    std::uint16_t divisor = baud ? 115200u / baud : 0;
    outportb(base + LCR, 0x80 | lcr);
    outportb(base + DLL, divisor & 0xFF);
    outportb(base + DLM, divisor >> 8);
    outportb(base + LCR, lcr);
    outportb(base + MCR, 0x0F);  // DTR, RTS, OUT1, OUT2 (OUT2 connects the interrupt to the bus)
    inportb(base + RBR);
    inportb(base + IER);
    inportb(base + IIR);
    inportb(base + LSR);
    outportb(picCommand, endOfInterrupt);
    enable();
    return 1;
}

void TSerialPort::close() {
    disable();
    outportb(portBase + IER, 0);
    outportb(portBase + MCR, 0);
    outportb(picMask, inportb(picMask) | irqMask);
    setvect(irqVector, oldVector);
    enable();
}

void TSerialPort::receiveHandler() {
    TSerialPort& p = comPort;
    disable();
    if (inportb(p.portBase + LSR) & 0x01) {
        storeByte(p.writePtr, char(inportb(p.portBase + RBR) & 0x7F));  // 7-bit text
        if (++p.writePtr == p.bufEnd)
            p.writePtr = p.bufStart;
        ++p.rxCount;  // no overrun test: a full ring loses its oldest byte
        inportb(p.portBase + IER);
        inportb(p.portBase + IIR);
        inportb(p.portBase + MSR);
    }
    outportb(picCommand, endOfInterrupt);
    enable();
}

std::uint16_t TSerialPort::drain(char* dest) {
    while (rxCount > 0) {
        char c = loadByte(readPtr);
        if (rxIndex < textBufferSize - 1) {
            // A received 0 is kept as a blank so that it does not end the text before what follows.
            dest[rxIndex] = c ? c : ' ';
            dest[rxIndex + 1] = 0;
        }
        if (++readPtr == bufEnd)
            readPtr = bufStart;
        disable();
        --rxCount;
        if (rxIndex < UINT16_MAX)  // the count stops at its top instead of wrapping to 0
            ++rxIndex;
        enable();
    }
    return rxIndex;
}

void TSerialPort::sendByte(std::uint8_t b) {
    outportb(portBase + THR, b);
    delay(1);
}

void TSerialPort::clearCounters() {
    disable();
    readPtr = writePtr;
    rxCount = 0;
    rxIndex = 0;
    enable();
}

const char* TSerialPort::deviceError() {
    pc::DeviceFailure f = pc::serialDeviceFailure(portBase);
    if (!f.failed)
        return nullptr;
    deviceText_ = f.text;
    return deviceText_.c_str();
}

int TSerialPort::deviceErrorCode() { return pc::serialDeviceFailure(portBase).code; }

void TTickTimer::install() {
    countdown = 0;
    oldVector = getvect(userTickVector);
    setvect(userTickVector, tickHandler);
}

void TTickTimer::setCountdown(std::uint32_t ticks) {
    disable();
    countdown = ticks;
    enable();
}

void TTickTimer::clearCountdown() {
    disable();
    countdown = 0;
    enable();
}

void TTickTimer::remove() { setvect(userTickVector, oldVector); }

void TTickTimer::tickHandler() {
    TTickTimer& t = tickTimer;
    disable();
    if (std::uint32_t left = t.countdown; left != 0)
        t.countdown = left - 1;
    if (t.oldVector)
        t.oldVector();  // the previous INT 1Ch routine
    enable();
}
