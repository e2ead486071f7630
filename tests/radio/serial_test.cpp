// The serial port driver on the emulated UART, register by register, with an in-memory line.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/radio/com1_fixture.h"

namespace {

struct Access {
    bool write;
    std::uint16_t port;
    std::uint8_t value;
    // What a read returns depends on the state before; what open and close write does not.
    bool operator==(const Access& o) const {
        return write == o.write && port == o.port && (!write || value == o.value);
    }
};
std::ostream& operator<<(std::ostream& os, const Access& a) {
    return os << (a.write ? "out " : "in ") << std::hex << a.port << " " << int(a.value);
}

class Trace {
public:
    Trace() {
        pc::setPortTrace([this](const pc::PortAccess& a) {
            std::lock_guard lock(mutex_);
            if (!a.fromInterrupt)  // the tick's end of interrupt may come at any time
                accesses_.push_back({a.write, a.port, a.value});
        });
    }
    ~Trace() { pc::setPortTrace({}); }
    std::vector<Access> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(accesses_, {});
    }

private:
    std::mutex mutex_;
    std::vector<Access> accesses_;
};

void sentinel() {}

}  // namespace

TEST_F(Com1Test, OpenAndCloseProgramTheUartAndTheControllerInOrder) {
    setvect(0x0C, sentinel);
    std::uint8_t mask = inportb(0x21);
    ASSERT_TRUE(mask & 0x10) << "IRQ 4 is masked between transfers";
    Trace trace;
    open();
    const std::vector<Access> opening = {
        {true, 0x3F9, 0x01},                 // IER: received data only
        {false, 0x21, 0},                    // the IRQ unmasked
        {true, 0x21, std::uint8_t(mask & ~0x10)},
        {true, 0x3FB, 0x83},                 // DLAB, 8N1
        {true, 0x3F8, 0x0C},                 // divisor 12
        {true, 0x3F9, 0x00},
        {true, 0x3FB, 0x03},
        {true, 0x3FC, 0x0F},                 // DTR, RTS, OUT1, OUT2
        {false, 0x3F8, 0}, {false, 0x3F9, 0}, {false, 0x3FA, 0}, {false, 0x3FD, 0},  // RBR IER IIR LSR
        {true, 0x20, 0x20},                  // end of interrupt
    };
    EXPECT_EQ(trace.take(), opening);
    EXPECT_EQ(getvect(0x0C), &TSerialPort::receiveHandler);
    EXPECT_EQ(comPort.oldVector, &sentinel);
    EXPECT_EQ(comPort.irqVector, 0x0C);
    EXPECT_EQ(comPort.irqMask, 0x10);
    EXPECT_TRUE(wire->isOpen());
    EXPECT_EQ(wire->settings(), (pc::LineSettings{12, 0x03}));
    EXPECT_TRUE(wire->dtr() && wire->rts());
    EXPECT_EQ(comPort.deviceError(), nullptr);

    comPort.close();
    opened = false;
    const std::vector<Access> closing = {
        {true, 0x3F9, 0x00}, {true, 0x3FC, 0x00},
        {false, 0x21, 0}, {true, 0x21, mask},
    };
    EXPECT_EQ(trace.take(), closing);
    EXPECT_EQ(getvect(0x0C), &sentinel);
    EXPECT_FALSE(wire->isOpen());
    EXPECT_FALSE(wire->dtr() || wire->rts());
}

TEST_F(Com1Test, Com2UsesIrq3) {
    auto wire2 = std::make_shared<pc::LoopbackWire>();
    pc::attachWire(2, wire2);
    std::uint8_t mask = inportb(0x21);
    comPort.open(0x2F8, 3, 9600, 8, 0, 1);
    EXPECT_EQ(inportb(0x21), mask & ~0x08);
    EXPECT_EQ(getvect(0x0B), &TSerialPort::receiveHandler);
    EXPECT_TRUE(wire2->isOpen());
    comPort.close();
    EXPECT_EQ(inportb(0x21), mask);
    pc::attachWire(2, nullptr);
}

TEST_F(Com1Test, ReceivedBytesAreStoredAsSevenBitText) {
    open();
    receive(std::string_view("\xC1" "B\0C", 4), 4);
    EXPECT_EQ(comPort.bufStart[0], 0x41);
    std::vector<char> text(textBufferSize, '.');
    EXPECT_EQ(comPort.drain(text.data()), 4);
    // A byte 0 is counted; its place holds a blank so the text goes on after it.
    EXPECT_EQ(std::string(text.data()), "AB C");
    EXPECT_EQ(comPort.rxCount, 0);
}

TEST_F(Com1Test, The247thByteGoesToTheFirstRingPosition) {
    open();
    std::string bytes;
    for (int i = 0; i < 247; ++i)
        bytes += char('A' + i % 26);
    receive(bytes, 247);
    disable();
    EXPECT_EQ(comPort.bufStart[0], bytes[246]);
    EXPECT_EQ(comPort.bufStart[1], bytes[1]);
    EXPECT_EQ(comPort.writePtr, comPort.bufStart + 1);
    EXPECT_EQ(comPort.bufEnd, comPort.bufStart + 246);
    enable();
}

TEST_F(Com1Test, DrainWithNothingWaitingStoresNothing) {
    open();
    receive("AB", 2);
    std::vector<char> text(textBufferSize, '.');
    ASSERT_EQ(comPort.drain(text.data()), 2);
    auto before = text;
    EXPECT_EQ(comPort.drain(text.data()), 2);
    EXPECT_EQ(text, before);
}

TEST_F(Com1Test, DrainCountsButDoesNotStoreBeyondTheTextCapacity) {
    open();
    comPort.rxIndex = textBufferSize - 3;
    receive("WXYZ", 4);
    std::vector<char> text(textBufferSize, '.');  // exactly the capacity: a store beyond it is caught
    EXPECT_EQ(comPort.drain(text.data()), textBufferSize + 1);
    EXPECT_EQ(text[textBufferSize - 3], 'W');
    EXPECT_EQ(text[textBufferSize - 2], 'X');
    EXPECT_EQ(text[textBufferSize - 1], 0);
}

TEST_F(Com1Test, ReceivedCountStopsAtItsTop) {
    open();
    comPort.rxIndex = 65534;
    receive("ABC", 3);
    std::vector<char> text(textBufferSize, '.');
    EXPECT_EQ(comPort.drain(text.data()), 65535);
    EXPECT_EQ(text[0], '.') << "a count past 65535 does not wrap and write over the text";
}

TEST_F(Com1Test, ClearCountersDropsBytesNotYetDrained) {
    open();
    receive("OLD", 3);
    comPort.clearCounters();
    EXPECT_EQ(comPort.rxIndex, 0);
    receive("NEW", 3);
    std::vector<char> text(textBufferSize, 0);
    EXPECT_EQ(comPort.drain(text.data()), 3);
    EXPECT_STREQ(text.data(), "NEW");
}

TEST_F(Com1Test, SendByteWritesTheByteAndWaits) {
    open();
    pc::setClockRate(1);
    auto start = std::chrono::steady_clock::now();
    for (char c : std::string("*INI\r\n"))
        comPort.sendByte(std::uint8_t(c));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6));
    EXPECT_EQ(wire->sent(), "*INI\r\n");
}

// A received byte reaches the handler only while IER, OUT2 and the 8259 mask allow it; when the
// missing condition is given afterwards, the interrupt line rises and the byte is taken.
TEST_F(Com1Test, ReceiveInterruptNeedsIerOut2AndTheMask) {
    struct Gate {
        const char* name;
        std::uint16_t port;
        std::uint8_t off, on;
    };
    const Gate gates[] = {
        {"IER", 0x3F9, 0x00, 0x01},
        {"OUT2", 0x3FC, 0x07, 0x0F},
        {"8259 mask", 0x21, 0, 0},  // IRQ 4's bit set, then clear again
    };
    open();
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.name);
        std::uint8_t mask = inportb(0x21);
        bool isMask = g.port == 0x21;
        outportb(g.port, isMask ? (mask | 0x10) : g.off);
        wire->inject("Z");
        ASSERT_TRUE(waitUntil([] { return inportb(0x3FD) & 0x01; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(comPort.rxCount, 0);
        outportb(g.port, isMask ? mask : g.on);
        EXPECT_TRUE(waitUntil([] { return comPort.rxCount == 1; }));
        comPort.clearCounters();
    }
}

TEST_F(Com1Test, InterruptArrivingWhileDisabledIsDeliveredByEnable) {
    open();
    disable();
    wire->inject("Q");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(inportb(0x3FD) & 0x01) && std::chrono::steady_clock::now() < end) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(comPort.rxCount, 0);
    enable();
    EXPECT_EQ(comPort.rxCount, 1);
}

TEST(LineSettings, CharacterTimeFollowsDivisorAndFraming) {
    struct Case {
        std::uint32_t divisor;
        std::uint8_t lcr;
        long long nanoseconds;
    } cases[] = {
        {12, 0x03, 1041666},  // 9600 8N1: 10 bits
        {48, 0x03, 4166666},  // 2400 8N1
        {12, 0x1F, 1250000},  // 9600 8E2: 12 bits
        {12, 0x02, 937500},   // 9600 7N1: 9 bits
        {1, 0x03, 86805},     // 115200 8N1
    };
    for (const Case& c : cases) {
        pc::LineSettings s{c.divisor, c.lcr};
        EXPECT_EQ(s.characterTime().count(), c.nanoseconds) << c.divisor << " " << int(c.lcr);
    }
}

TEST_F(Com1Test, UartTakesInOneCharacterPerCharacterTime) {
    open();
    pc::setClockRate(1);
    auto start = std::chrono::steady_clock::now();
    receive(std::string(30, 'x'), 30);
    // The first byte is taken at once, each further one a character time (1.04 ms) later.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(29 * 1041));
}

namespace {
std::mutex seenMutex;
std::vector<std::uint32_t> seen;  // the countdown as each tick left it
void recordTick() {
    std::lock_guard lock(seenMutex);
    seen.push_back(tickTimer.countdown);
}
}  // namespace

TEST(TickTimer, CountsDownFiveTicksToZeroAndChainsToTheOldRoutine) {
    pc::setClockRate(20);
    setvect(0x1C, recordTick);
    tickTimer.install();
    EXPECT_EQ(tickTimer.oldVector, &recordTick);
    disable();
    tickTimer.countdown = 5;
    {
        std::lock_guard lock(seenMutex);
        seen.clear();
    }
    enable();
    EXPECT_TRUE(waitUntil([] {
        std::lock_guard lock(seenMutex);
        return seen.size() >= 7;
    }));
    tickTimer.remove();
    EXPECT_EQ(getvect(0x1C), &recordTick);
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(std::vector<std::uint32_t>(seen.begin(), seen.begin() + 7),
              (std::vector<std::uint32_t>{4, 3, 2, 1, 0, 0, 0}));
    pc::setClockRate(1);
}

// A wait on the timer's vector sleeps through the receive interrupts: each return follows a tick.
TEST_F(Com1Test, WaitOnTheTimerVectorIsNotWokenByReceivedBytes) {
    static std::atomic<int> ticks;
    const InterruptHandler old = getvect(0x1C);
    setvect(0x1C, [] { ++ticks; });
    open();
    // The host's own pace: a byte every 1 ms against a tick every 55 ms, so that a busy host still
    // brings many bytes between two ticks.
    pc::setClockRate(1);
    wire->inject(std::string(2000, 'x'));
    ASSERT_TRUE(waitUntil([] { return comPort.rxCount > 0; }));
    pc::waitForInterrupt(0x08);  // the first may return at once for a tick that came before
    ticks = 0;
    const unsigned before = comPort.rxCount;
    for (int i = 0; i < 5; ++i)
        pc::waitForInterrupt(0x08);
    EXPECT_GE(ticks, 4);  // one may have come between the first wait and the reset of the count
    EXPECT_GT(comPort.rxCount, before + 50) << "bytes came in meanwhile";
    setvect(0x1C, old);
}

TEST(Delay, KeepsItsPaceWhateverTheWorkBetweenDelays) {
    using namespace std::chrono;
    // 50 rounds of 0.5 ms of work and a 2 ms delay: paced delays make up for the work and spend 75 ms in
    // all, delays that each wait their full 2 ms spend at least 100 ms. Counting only the time inside the
    // delays, the work may take longer than planned (on a busy host it does) without blurring the
    // answer: the paced delays make up for that too. The emulated clock runs at a quarter of the host's,
    // so that a late wake-up is small beside a round, and the best of a few tries is the one that tells.
    pc::setClockRate(0.25);
    const auto work = pc::hostSpan(microseconds(500));
    auto emulatedMs = [](nanoseconds host) { return duration<double, std::milli>(host).count() * pc::clockRate(); };
    double best = 1e9;  // emulated milliseconds spent in the delays
    for (int attempt = 0; attempt < 10 && best >= 90; ++attempt) {
        // Far enough from the last try's final delay that the first delay does not count from it.
        std::this_thread::sleep_for(pc::hostSpan(milliseconds(50)));
        nanoseconds inDelays{0};
        auto start = steady_clock::now();
        for (int i = 0; i < 50; ++i) {
            auto busy = steady_clock::now() + work;
            while (steady_clock::now() < busy) {
            }
            auto before = steady_clock::now();
            delay(2);
            inDelays += steady_clock::now() - before;
        }
        EXPECT_GE(emulatedMs(steady_clock::now() - start), 100) << "the rounds keep to 2 ms, not less";
        best = std::min(best, emulatedMs(inDelays));
    }
    pc::setClockRate(1);
    EXPECT_LT(best, 90) << "50 x (0.5 ms of work + 2 ms) keeps to 2 ms a round";
}

// A device that cannot be opened, or that fails in use, is reported with its name and the reason.
TEST_F(Com1Test, DeviceFailuresNameTheDeviceAndTheReason) {
    struct Case {
        const char* what;
        const char* device;  // a host device, or null for the loopback line refusing to open
        int code;
        const char* text;
    } cases[] = {
        {"missing", "/nonexistent/ttyUSB9", ENOENT, "/nonexistent/ttyUSB9: No such file or directory"},
        {"not a tty", "/dev/null", ENOTTY, "/dev/null: not a serial device (Inappropriate ioctl for device)"},
        {"refused", nullptr, EACCES, "/dev/ttyS0: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.device) {
            setenv("QVR530_COM1", c.device, 1);
            pc::attachWire(1, nullptr);
        } else {
            pc::attachWire(1, wire);
            wire->failNextOpen(c.code);
        }
        open();
        comPort.sendByte('*');
        ASSERT_NE(comPort.deviceError(), nullptr);
        EXPECT_STREQ(comPort.deviceError(), c.text);
        EXPECT_EQ(comPort.deviceErrorCode(), c.code);
        comPort.close();
        opened = false;
    }
    unsetenv("QVR530_COM1");
    EXPECT_EQ(wire->sent(), "") << "nothing is sent on a line that failed to open";

    pc::attachWire(1, wire);
    open();
    EXPECT_EQ(comPort.deviceError(), nullptr);
    wire->breakLine(EIO);
    EXPECT_STREQ(comPort.deviceError(), "/dev/ttyS0: Input/output error");
}
