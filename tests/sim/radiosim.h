// A radio on a pseudo-terminal, for tests of the transfers. Point the program's COM port at it with
// setenv("QVR530_COM1", sim.slaveName().c_str(), 1).
//
// It answers the command dialogue: "*INI", "*BNK" and a bank line, "*ERA" and a bank line (erases the
// memory to 0xFF), "*DMP" and a request "first,last,count" in hex (echoes the request with CR LF,
// then sends its memory as Intel HEX lines of `count` bytes, ":10AAAA00<data><checksum>" CR LF),
// "*HEX" followed by Intel HEX lines (stored in its memory when their checksum is right) and "*RST".
// Lines end with CR, LF or both. It keeps the memory 0x8000 to 0x990F, records everything it
// receives, and can be told to misbehave when it serves a dump.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

constexpr std::uint16_t memoryStart = 0x8000;
constexpr std::size_t memorySize = 6416;  // 0x8000 to 0x990F

enum class Fault {
    none,
    silent,     // answers nothing at all
    noise,      // answers a dump with `amount` random bytes (default 2,000)
    stopEarly,  // sends only the first `amount` lines of a dump (default 100)
    lowercase,  // hex digits in lowercase
    lfLf,       // lines end LF LF
    crLfCrLf,   // lines end CR LF CR LF
    noLf,       // lines end CR only
    flood,      // goes on sending lines after the dump until `amount` bytes in all (default 25,000)
    hangUp,     // sends the first `amount` lines of a dump (default 100), then closes the line
    damagedLine,  // line number `amount` of a dump (counted from 0; default 200) has one data digit changed
};

class RadioSimulator {
public:
    RadioSimulator();  // opens the pseudo-terminal; ok() tells whether that worked
    ~RadioSimulator();
    RadioSimulator(const RadioSimulator&) = delete;
    RadioSimulator& operator=(const RadioSimulator&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& slaveName() const { return slaveName_; }
    // The slave side as the simulator keeps it open (for looking at the line's settings).
    int slaveFd() const { return slave_; }

    void setFault(Fault fault, std::size_t amount = 0);

    std::vector<std::uint8_t> memory() const;
    void setMemory(std::uint16_t address, const std::vector<std::uint8_t>& bytes);

    std::string received() const;          // every byte, as it came
    std::vector<std::string> lines() const;  // every non-empty line, without its line end
    std::size_t hexLinesStored() const;
    std::size_t badHexLines() const;       // HEX lines refused (bad form or checksum)
    // Waits until at least n lines have been received; false after `limit`.
    bool waitForLines(std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(60)) const;

    // Closes the pseudo-terminal: the program's device fails as when a cable is pulled.
    void hangUp();
    // Waits until the simulator has closed the line itself (Fault::hangUp); false after `limit`.
    bool waitForHangUp(std::chrono::milliseconds limit = std::chrono::seconds(60)) const;

    // One Intel HEX data line without its line end: ":", count, address, "00", data, checksum.
    static std::string hexLine(std::uint16_t address, const std::uint8_t* bytes, std::size_t count,
                               bool lowercase = false);
    // The full reply to the dump request "8000,990F,10" for this memory, as a good radio sends it.
    static std::string dumpReply(const std::vector<std::uint8_t>& memory);

private:
    enum class Expect { command, bankForBnk, bankForEra, dumpRequest };
    void run();
    std::string lineReceived(const std::string& line);  // the answer; mutex_ held
    std::string dump(const std::string& request);  // mutex_ held
    void storeHex(const std::string& line);      // mutex_ held
    void send(const std::string& bytes);
    void stop();

    int master_ = -1, slave_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::string slaveName_;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable linesChanged_;
    std::vector<std::uint8_t> memory_;
    std::string received_, partial_;
    std::vector<std::string> lines_;
    Expect expect_ = Expect::command;
    bool hexMode_ = false;
    std::size_t hexStored_ = 0, hexBad_ = 0;
    Fault fault_ = Fault::none;
    bool hangUpAfterReply_ = false, hungUp_ = false;
    std::size_t amount_ = 0;
};

}  // namespace sim
