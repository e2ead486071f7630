// The serial port driver and the timer hook that the radio transfers use: an interrupt-driven
// receiver with a small ring and a paced byte sender on one 8250 UART, and a countdown on the user
// timer-tick interrupt (INT 1Ch). Each exists once, as `comPort` and `tickTimer`; both work only while
// a transfer has installed them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "pc/irq.h"

class TSerialPort {
public:
    TSerialPort();
    ~TSerialPort();
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // Empties the ring and the counters; 0 when there is no ring buffer.
    int reset();
    // Sets the UART up (interrupts disabled meanwhile): receive handler on vector irq + 8, IER 0x01,
    // the IRQ unmasked, divisor 115200 / baud, LCR from the framing, MCR 0x0F. Always 1; a host device
    // that cannot be opened shows in deviceError().
    int open(std::uint16_t base, int irq, std::uint16_t baud, int dataBits, int parityBits, int stopBits);
    // IER and MCR 0, the IRQ masked, the old vector back.
    void close();
    // Moves every byte waiting in the ring into dest, the link's text buffer (textBufferSize bytes,
    // radio/link.h), at position rxIndex, keeping the text NUL-terminated; returns rxIndex.
    std::uint16_t drain(char* dest);
    // Writes b to THR, then waits 1 ms.
    void sendByte(std::uint8_t b);
    // Starts counting again: the counters are 0 and bytes not yet drained are dropped.
    void clearCounters();

    // Null while the port's host device works; after a failed open, or once the device has failed
    // in use (a pseudo-terminal closed, a USB adapter pulled), a text naming the device and the
    // system's reason, e.g. "/dev/ttyS0: Permission denied". It stays until the next open.
    const char* deviceError();
    // The errno of that failure: EACCES or EPERM when the user may not open the device.
    int deviceErrorCode();

    // The receive handler (acts on comPort).
    static void receiveHandler();

    char* bufStart;              // the ring: 256 bytes from the heap
    char* bufEnd = nullptr;      // bufStart + 246: the ring uses 246 of them
    char* writePtr = nullptr;    // next byte the receive handler writes
    char* readPtr = nullptr;     // next byte drain reads
    InterruptHandler oldVector = nullptr;
    std::uint16_t portBase = 0;
    std::uint8_t irqVector = 0;  // IRQ + 8
    std::uint8_t irqMask = 0;    // 1 << IRQ in the 8259 mask
    std::atomic<std::uint16_t> rxCount{0};  // bytes in the ring not yet drained
    std::uint16_t rxIndex = 0;   // bytes drained since clearCounters; where drain stores the next

private:
    std::string deviceText_;
};

class TTickTimer {
public:
    void install();
    void setCountdown(std::uint32_t ticks);
    void clearCountdown();
    void remove();

    // The tick handler on INT 1Ch: counts the countdown down to 0, then calls the old routine.
    static void tickHandler();

    InterruptHandler oldVector = nullptr;
    std::atomic<std::uint32_t> countdown{0};  // ticks left
};

extern TSerialPort comPort;
extern TTickTimer tickTimer;
