// The emulated PC: the 8259, four UARTs, the vector table, the interrupt flag and the BIOS tick.
//
// Concurrency: the devices (8259, UARTs, their wires) are guarded by one device lock. The "CPU" is a
// flag guarded by its own mutex: a thread holds it while it has interrupts disabled, and interrupt
// handlers run only while holding it, so a handler never runs beside another handler nor while the
// program has interrupts disabled, and everything a handler shares with the program is handed over
// through that mutex. The machine thread wakes for the tick, for each character time of a receiving
// UART and for input on the host devices; it delivers an interrupt when the CPU is free, and otherwise
// the thread holding the CPU delivers it in `enable`. Lock order: CPU, then devices.
#include "pc/machine.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pc/clock.h"
#include "pc/irq.h"
#include "pc/pic.h"
#include "pc/ports.h"
#include "pc/serialdev.h"
#include "pc/uart.h"

namespace pc {

namespace {

const std::uint16_t picCommand = 0x20, picMask = 0x21;
const std::array<std::uint16_t, 4> uartBase = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
const std::array<int, 4> uartIrq = {4, 3, 4, 3};
// The BIOS tick: 1,193,182 Hz / 65,536, about 18.2 a second.
const std::chrono::nanoseconds tickPeriod(54925493);

thread_local bool holdsCpu = false;     // this thread has interrupts disabled
thread_local bool inInterrupt = false;  // this thread is running interrupt handlers
thread_local std::uint64_t interruptsSeen = 0;
thread_local std::array<std::uint64_t, 256> vectorRunsSeen{};
thread_local bool onMachineThread = false;  // the machine's thread looks at its devices after each pass

// The BIOS routines behind the vectors at start.
void biosIret() {}
void biosIrqAcknowledge() { outportb(picCommand, 0x20); }
void biosTimer() {  // INT 08h: the user tick, then the end of interrupt
    if (InterruptHandler user = getvect(0x1C))
        user();
    outportb(picCommand, 0x20);
}

class Machine {
public:
    static Machine& get() {
        static Machine machine;
        return machine;
    }

    std::uint8_t read(std::uint16_t port);
    void write(std::uint16_t port, std::uint8_t value);
    InterruptHandler vector(int n) const { return vectors_[n & 0xFF].load(); }
    void setVector(int n, InterruptHandler h) { vectors_[n & 0xFF].store(h); }
    void disable();
    void enable();
    void waitForInterrupt();
    void waitForInterrupt(int vector);
    void wake();
    void attachWire(int com, std::shared_ptr<SerialWire> wire);
    DeviceFailure failure(std::uint16_t base);
    void setTrace(PortTrace trace);

private:
    Machine();
    ~Machine();
    void run();
    void deliverPending();  // the calling thread holds the CPU
    bool deliverIfCpuFree();  // on the machine thread: false while the program has interrupts disabled
    void releaseCpu();
    // Waits up to `wait` for the wake event (fds[0], then consumed) or input on the other host devices.
    void idle(Clock::duration wait, pollfd* fds, nfds_t count);
    bool interruptPending();
    void afterAccess(bool pending);
    void updateLine(int uart);  // device lock held
    void traced(bool write, std::uint16_t port, std::uint8_t value);

    std::mutex devices_;
    Pic8259 pic_;
    std::array<Uart8250, 4> uarts_;
    std::array<std::atomic<InterruptHandler>, 256> vectors_;

    std::mutex cpuMutex_;
    std::condition_variable cpuFree_;
    bool cpuHeld_ = false;

    std::mutex haltMutex_;
    std::condition_variable interrupted_;
    std::uint64_t delivered_ = 0;
    std::condition_variable vectorRan_;              // for the threads waiting on one vector
    std::array<std::uint64_t, 256> vectorRuns_{};    // deliveries per vector
    std::array<int, 256> vectorWaiters_{};

    std::mutex traceMutex_;
    PortTrace trace_;
    std::atomic<bool> tracing_{false};

    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

Machine::Machine() {
    for (auto& v : vectors_)
        v.store(nullptr);
    vectors_[0x08].store(biosTimer);
    for (int n = 0x09; n <= 0x0F; ++n)
        vectors_[n].store(biosIrqAcknowledge);
    vectors_[0x1C].store(biosIret);
    for (int i = 0; i < 4; ++i)
        uarts_[i].attach(std::make_shared<HostSerialWire>(i + 1));
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { run(); });
}

Machine::~Machine() {
    stopping_ = true;
    wake();
    thread_.join();
    std::lock_guard lock(devices_);
    for (auto& u : uarts_)
        u.attach(nullptr);  // closes the wires: host devices get their settings back
    ::close(wakeFd_);
}

void Machine::wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void Machine::updateLine(int i) { pic_.setLine(uartIrq[i], 1u << i, uarts_[i].interruptLine()); }

static int uartAt(std::uint16_t port) {
    for (int i = 0; i < 4; ++i)
        if (port >= uartBase[i] && port < uartBase[i] + 8)
            return i;
    return -1;
}

std::uint8_t Machine::read(std::uint16_t port) {
    std::uint8_t value = 0xFF;
    bool pending;
    {
        std::lock_guard lock(devices_);
        if (port == picCommand || port == picMask) {
            value = pic_.read(port);
        } else if (int i = uartAt(port); i >= 0) {
            value = uarts_[i].read(port - uartBase[i]);
            updateLine(i);
            if (port == uartBase[i] && !onMachineThread)
                wake();  // the receive buffer may have room for the next character now
        }
        pending = pic_.pending();
    }
    traced(false, port, value);
    afterAccess(pending);
    return value;
}

void Machine::write(std::uint16_t port, std::uint8_t value) {
    bool pending;
    {
        std::lock_guard lock(devices_);
        if (port == picCommand || port == picMask) {
            pic_.write(port, value);
        } else if (int i = uartAt(port); i >= 0) {
            uarts_[i].write(port - uartBase[i], value);
            updateLine(i);
        }
        pending = pic_.pending();
    }
    traced(true, port, value);
    afterAccess(pending);
}

// An access that makes an interrupt pending (an unmasked IRQ, an end of interrupt) while
// interrupts are enabled: the processor takes it before the next instruction.
void Machine::afterAccess(bool pending) {
    if (pending && !holdsCpu && !inInterrupt) {
        disable();
        enable();
    }
}

void Machine::traced(bool write, std::uint16_t port, std::uint8_t value) {
    if (!tracing_)
        return;
    std::lock_guard lock(traceMutex_);
    if (trace_)
        trace_({write, port, value, inInterrupt});
}

void Machine::setTrace(PortTrace trace) {
    std::lock_guard lock(traceMutex_);
    trace_ = std::move(trace);
    tracing_ = bool(trace_);
}

bool Machine::interruptPending() {
    std::lock_guard lock(devices_);
    return pic_.pending();
}

void Machine::deliverPending() {
    bool outer = inInterrupt;
    inInterrupt = true;
    for (;;) {
        int n;
        {
            std::lock_guard lock(devices_);
            n = pic_.acknowledge();
        }
        if (n < 0)
            break;
        if (InterruptHandler h = vector(n))
            h();
        bool waitedFor;
        {
            std::lock_guard lock(haltMutex_);
            ++delivered_;
            ++vectorRuns_[n & 0xFF];
            waitedFor = vectorWaiters_[n & 0xFF] > 0;
        }
        interrupted_.notify_all();
        if (waitedFor)
            vectorRan_.notify_all();
    }
    inInterrupt = outer;
}

void Machine::disable() {
    if (inInterrupt || holdsCpu)
        return;
    std::unique_lock lock(cpuMutex_);
    cpuFree_.wait(lock, [this] { return !cpuHeld_; });
    cpuHeld_ = true;
    holdsCpu = true;
}

void Machine::enable() {
    if (inInterrupt || !holdsCpu)
        return;
    deliverPending();  // what arrived while interrupts were disabled
    holdsCpu = false;
    releaseCpu();
    if (interruptPending())  // one that came after the last delivery: the machine thread takes it
        wake();
}

void Machine::releaseCpu() {
    {
        std::lock_guard lock(cpuMutex_);
        cpuHeld_ = false;
    }
    cpuFree_.notify_all();
}

void Machine::waitForInterrupt() {
    if (holdsCpu || inInterrupt)
        return;
    std::unique_lock lock(haltMutex_);
    interrupted_.wait(lock, [this] { return delivered_ != interruptsSeen; });
    interruptsSeen = delivered_;
}

void Machine::waitForInterrupt(int n) {
    if (holdsCpu || inInterrupt)
        return;
    n &= 0xFF;
    std::unique_lock lock(haltMutex_);
    ++vectorWaiters_[n];
    vectorRan_.wait(lock, [&] { return vectorRuns_[n] != vectorRunsSeen[n]; });
    --vectorWaiters_[n];
    vectorRunsSeen[n] = vectorRuns_[n];
}

void Machine::attachWire(int com, std::shared_ptr<SerialWire> wire) {
    if (com < 1 || com > 4)
        return;
    std::lock_guard lock(devices_);
    uarts_[com - 1].attach(wire ? std::move(wire) : std::make_shared<HostSerialWire>(com));
    updateLine(com - 1);
}

DeviceFailure Machine::failure(std::uint16_t base) {
    std::lock_guard lock(devices_);
    for (int i = 0; i < 4; ++i)
        if (uartBase[i] == base)
            return uarts_[i].failure();
    return {};
}

void Machine::run() {
    onMachineThread = true;
    auto nextTick = Clock::now() + hostSpan(tickPeriod);
    std::array<pollfd, 5> fds;
    while (!stopping_) {
        auto now = Clock::now();
        auto deadline = Clock::time_point::max();
        nfds_t count = 1;
        fds[0] = {wakeFd_, POLLIN, 0};
        bool pending;
        {
            std::lock_guard lock(devices_);
            auto period = hostSpan(tickPeriod);
            if (now >= nextTick) {
                pic_.pulse(0);
                nextTick = (now - nextTick < period ? nextTick : now) + period;
            } else if (nextTick - now > period) {
                nextTick = now + period;  // the clock was made faster
            }
            deadline = nextTick;
            for (int i = 0; i < 4; ++i) {
                uarts_[i].service(now);
                updateLine(i);
                int fd;
                deadline = std::min(deadline, uarts_[i].nextService(now, fd));
                if (fd >= 0)
                    fds[count++] = {fd, POLLIN, 0};
            }
            pending = pic_.pending();
        }
        // While the program has interrupts disabled, its `enable` delivers them (and wakes us for any that
        // come after).
        if (pending && deliverIfCpuFree()) continue;
        idle(std::max(deadline - now, Clock::duration::zero()), fds.data(), count);
    }
}

bool Machine::deliverIfCpuFree() {
    {
        std::lock_guard lock(cpuMutex_);
        if (cpuHeld_) return false;
        cpuHeld_ = true;
    }
    deliverPending();
    releaseCpu();
    return true;
}

void Machine::idle(Clock::duration wait, pollfd* fds, nfds_t count) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    ppoll(fds, count, &ts, nullptr);
    if (fds[0].revents & POLLIN) {
        std::uint64_t n;
        [[maybe_unused]] ssize_t r = ::read(wakeFd_, &n, sizeof n);
    }
}

}  // namespace

namespace detail {
void wakeMachine() { Machine::get().wake(); }
}  // namespace detail

void setPortTrace(PortTrace trace) { Machine::get().setTrace(std::move(trace)); }
void waitForInterrupt() { Machine::get().waitForInterrupt(); }
void waitForInterrupt(int vector) { Machine::get().waitForInterrupt(vector); }
void attachWire(int com, std::shared_ptr<SerialWire> wire) { Machine::get().attachWire(com, std::move(wire)); }
DeviceFailure serialDeviceFailure(std::uint16_t base) { return Machine::get().failure(base); }

}  // namespace pc

std::uint8_t inportb(std::uint16_t port) { return pc::Machine::get().read(port); }
void outportb(std::uint16_t port, std::uint8_t value) { pc::Machine::get().write(port, value); }
InterruptHandler getvect(int vector) { return pc::Machine::get().vector(vector); }
void setvect(int vector, InterruptHandler handler) { pc::Machine::get().setVector(vector, handler); }
void disable() { pc::Machine::get().disable(); }
void enable() { pc::Machine::get().enable(); }
