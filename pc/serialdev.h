// The lines behind the emulated UARTs: a host serial device (the product) or an in-memory loopback
// (unit tests), each behind the small SerialWire interface.
//
// COM n (n = 1 to 4) uses the host device named by the environment variable QVR530_COMn, by default
// /dev/ttyS0 to /dev/ttyS3, read when the device is opened. The UART opens its wire when the program
// raises DTR, RTS or OUT2 in MCR (MCR & 0x0B leaves 0) and closes it when all three drop again; speed
// and framing follow the divisor latch and LCR whenever LCR is written with DLAB clear.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace pc {

// Speed and framing as the UART's divisor latch and line control register hold them.
struct LineSettings {
    std::uint32_t divisor = 12;  // 115200 / baud; 0 stands for 65536
    std::uint8_t lcr = 0x03;     // bits 0-1 word length - 5, bit 2 extra stop bit, bits 3-5 parity

    std::uint32_t baud() const;
    int dataBits() const { return 5 + (lcr & 0x03); }
    int bitsPerCharacter() const;  // start, data, parity and stop bits
    // One character on the line, in emulated time.
    std::chrono::nanoseconds characterTime() const;
    bool operator==(const LineSettings&) const = default;
};

// A line's failure: the device and the system's reason, e.g. "/dev/ttyS0: Permission denied".
struct DeviceFailure {
    bool failed = false;
    int code = 0;  // the errno (EACCES or EPERM: the user may not use the device)
    std::string text;
};

// One line behind a UART. The machine calls it one call at a time (under its device lock).
class SerialWire {
public:
    virtual ~SerialWire() = default;
    // False when the device cannot be used; failure() then says why.
    virtual bool open(const LineSettings& settings) = 0;
    virtual void configure(const LineSettings& settings) = 0;
    virtual void setModemLines(bool dtr, bool rts) = 0;
    virtual void send(std::uint8_t byte) = 0;
    // Takes the next byte from the far end, if one is waiting.
    virtual bool receive(std::uint8_t& byte) = 0;
    // A byte can be taken at once (no need to wait on pollFd).
    virtual bool hasInput() const = 0;
    // A descriptor that becomes readable when bytes arrive, or -1 (the wire wakes the machine itself).
    virtual int pollFd() const { return -1; }
    virtual void close() = 0;

    // The failure since the last open (also one that happened while the line was in use).
    DeviceFailure failure() const;

protected:
    void fail(int code, const std::string& device, const std::string& reason);
    void clearFailure();

private:
    mutable std::mutex failureMutex_;
    DeviceFailure failure_;
};

// The name of COM n's host device: $QVR530_COMn, or /dev/ttyS(n-1).
std::string comDeviceName(int com);

// COM n's host serial device: opened without becoming the controlling terminal, raw, local line,
// receiver on, pending input flushed; its own settings are restored at close. Speed and modem-line
// settings that the device refuses (a pseudo-terminal) are not errors. The terminal the program runs
// on (its controlling terminal, or one on standard input, output or error) is refused.
class HostSerialWire : public SerialWire {
public:
    explicit HostSerialWire(int com) : com_(com) {}
    ~HostSerialWire() override { close(); }
    bool open(const LineSettings& settings) override;
    void configure(const LineSettings& settings) override;
    void setModemLines(bool dtr, bool rts) override;
    void send(std::uint8_t byte) override;
    bool receive(std::uint8_t& byte) override;
    bool hasInput() const override { return head_ < tail_; }
    int pollFd() const override;
    void close() override;

private:
    void lost(int code, const char* reason = nullptr);  // the device failed in use: stop using it
    int com_;
    int fd_ = -1;
    bool usable_ = false;
    std::string name_;
    termios saved_{};
    unsigned char buffer_[512];
    std::size_t head_ = 0, tail_ = 0;
};

// An in-memory line for unit tests: the test plays the far end.
class LoopbackWire : public SerialWire {
public:
    explicit LoopbackWire(std::string name = "loopback") : name_(std::move(name)) {}

    // The far end sends these bytes; the UART takes them in one per character time.
    void inject(std::string_view bytes);
    std::string sent() const;  // every byte the UART has sent
    bool isOpen() const;
    int openCount() const;
    LineSettings settings() const;  // as last opened or configured
    bool dtr() const;
    bool rts() const;
    // The next open fails with this errno (EACCES: permission denied, ENOENT: no such device).
    void failNextOpen(int code);
    // The line fails now, like a pulled USB adapter.
    void breakLine(int code);

    bool open(const LineSettings& settings) override;
    void configure(const LineSettings& settings) override;
    void setModemLines(bool dtr, bool rts) override;
    void send(std::uint8_t byte) override;
    bool receive(std::uint8_t& byte) override;
    bool hasInput() const override;
    void close() override;

private:
    template <class T>
    T locked(const T& field) const {
        std::lock_guard lock(mutex_);
        return field;
    }

    mutable std::mutex mutex_;
    std::string name_;
    std::deque<std::uint8_t> input_;
    std::string sent_;
    LineSettings settings_;
    bool open_ = false, dtr_ = false, rts_ = false, broken_ = false;
    int opens_ = 0, failNextOpen_ = 0;
};

// Puts a wire behind COM n (1 to 4) in place of its host device; null gives the host device back.
// A wire that is open is closed first.
void attachWire(int com, std::shared_ptr<SerialWire> wire);

// The failure of the wire behind the UART at this base address (nothing for another address).
DeviceFailure serialDeviceFailure(std::uint16_t base);

}  // namespace pc
