/*
 * Plays a radio at the master end of a pseudo-terminal, with one worker thread that reads and
 * answers. Bytes go from run to lineReceived, which follows the dialogue and hands a line to dump
 * or storeHex; a reply travels back to run, which passes it to send after releasing the mutex.
 * Test threads see the same memory, line log and counters under mutex_ and wait on linesChanged_.
 * The descriptors are outside that lock, so hangUp joins the worker before it closes them. A fault
 * has to be set before the dump request arrives.
 */
#include "tests/sim/radiosim.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <utility>

namespace sim {

namespace {

const char* digitsFor(bool lowercase) { return lowercase ? "0123456789abcdef" : "0123456789ABCDEF"; }

// Most significant digit first: four digits use the shifts 12, 8, 4 and 0. Bits above the
// requested digits are dropped.
void putHex(std::string& out, unsigned value, int digits, bool lowercase) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += digitsFor(lowercase)[(value >> shift) & 0xF];
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast matters for bytes above 0x7F, which are negative where char is signed; toupper is
    // undefined for those.
    c = char(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The value of `digits` hex digits at text[at], or -1.
long hexField(const std::string& text, std::size_t at, int digits) {
    if (at + digits > text.size())
        return -1;
    long v = 0;
    for (int i = 0; i < digits; ++i) {
        int d = hexValue(text[at + i]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

RadioSimulator::RadioSimulator() : memory_(memorySize, 0xFF) {
    char name[256];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    slaveName_ = name;
    termios t;
    tcgetattr(slave_, &t);
    cfmakeraw(&t);  // no echo and no line editing before the program sets the line up
    tcsetattr(slave_, TCSANOW, &t);
    // With a non-blocking master a full line gives EAGAIN, so send can wait for room and for the
    // stop pipe together instead of hanging inside write.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) {
        ::close(master_);
        ::close(slave_);
        master_ = slave_ = -1;
        return;
    }
    // Started last, because run uses both the master and the stop pipe from its first pass.
    thread_ = std::thread([this] { run(); });
}

RadioSimulator::~RadioSimulator() {
    hangUp();
    for (int fd : stopPipe_)
        if (fd >= 0)
            ::close(fd);
}

void RadioSimulator::stop() {
    // Not joinable after an earlier stop or a failed constructor, so a repeated call does nothing.
    if (thread_.joinable()) {
        char c = 0;
        // Nobody reads this byte. The pipe therefore stays readable, and whichever poll the worker
        // reaches next, in run or in send, sees it.
        [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &c, 1);
        thread_.join();
    }
}

void RadioSimulator::hangUp() {
    stop();
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

void RadioSimulator::setFault(Fault fault, std::size_t amount) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
    amount_ = amount;
}

std::vector<std::uint8_t> RadioSimulator::memory() const {
    std::lock_guard lock(mutex_);
    return memory_;
}

void RadioSimulator::setMemory(std::uint16_t address, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    // The sum is wider than 16 bits and cannot wrap. Bytes outside the memory are dropped: two
    // bytes at 0x990F store only the first.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::size_t at = address + i;
        if (at >= memoryStart && at < memoryStart + memorySize)
            memory_[at - memoryStart] = bytes[i];
    }
}

std::string RadioSimulator::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> RadioSimulator::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t RadioSimulator::hexLinesStored() const {
    std::lock_guard lock(mutex_);
    return hexStored_;
}

std::size_t RadioSimulator::badHexLines() const {
    std::lock_guard lock(mutex_);
    return hexBad_;
}

bool RadioSimulator::waitForLines(std::size_t n, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so lines that came earlier count too.
    return linesChanged_.wait_for(lock, limit, [&] { return lines_.size() >= n; });
}

bool RadioSimulator::waitForHangUp(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Only the worker sets hungUp_, after a dump under Fault::hangUp; calling hangUp() does not
    // satisfy this wait.
    return linesChanged_.wait_for(lock, limit, [&] { return hungUp_; });
}

std::string RadioSimulator::hexLine(std::uint16_t address, const std::uint8_t* bytes, std::size_t count,
                                    bool lowercase) {
    std::string line = ":";
    putHex(line, unsigned(count), 2, lowercase);
    putHex(line, address, 4, lowercase);
    line += "00";
    unsigned sum = unsigned(count) + (address >> 8) + (address & 0xFF);
    for (std::size_t i = 0; i < count; ++i) {
        putHex(line, bytes[i], 2, lowercase);
        sum += bytes[i];
    }
    // The checksum brings the sum of all bytes to 0 modulo 256. For 12 34 and fourteen FF at
    // 0x8000 the sum is 0xEC8, so it is 0x100 - 0xC8 = 0x38. The outer mask turns 0x100 into 00.
    putHex(line, (0x100 - (sum & 0xFF)) & 0xFF, 2, lowercase);
    return line;
}

std::string RadioSimulator::dumpReply(const std::vector<std::uint8_t>& memory) {
    std::string reply = "8000,990F,10\r\n";
    for (std::size_t at = 0; at + 16 <= memory.size(); at += 16)
        reply += hexLine(std::uint16_t(memoryStart + at), &memory[at], 16) + "\r\n";
    return reply;
}

void RadioSimulator::run() {
    std::string reply;
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        // Looked at before the data, so a stop wins over input still waiting.
        if (fds[1].revents)
            return;
        char buf[512];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && errno == EAGAIN)
                continue;
            // Nobody has the slave open any more (the simulator keeps it open, so only at the end).
            return;
        }
        {
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) {
                char c = buf[i];
                received_ += c;
                if (c == '\r' || c == '\n') {
                    // CR LF ends a line once, since the LF finds partial_ empty. A line split over
                    // two reads stays in partial_ until its end arrives.
                    if (!partial_.empty()) {
                        std::string line;
                        line.swap(partial_);
                        lines_.push_back(line);
                        reply += lineReceived(line);
                    }
                } else {
                    partial_ += c;
                }
            }
        }
        linesChanged_.notify_all();
        if (!reply.empty()) {
            // Sent without the mutex: a slow reader can hold this up for long, and tests must
            // still be able to call lines() or memory().
            send(reply);
            reply.clear();
        }
        bool closing;
        {
            std::lock_guard lock(mutex_);
            // Taken over only after send has returned, so the line closes behind the reply and not
            // in the middle of it.
            closing = hungUp_ = hangUpAfterReply_;
        }
        if (closing) {
            ::close(master_);
            ::close(slave_);
            master_ = slave_ = -1;  // read by hangUp only after this thread has been joined
            linesChanged_.notify_all();
            return;
        }
    }
}

std::string RadioSimulator::lineReceived(const std::string& line) {
    // run passes no empty lines, so line[0] exists. The first line without a colon ends HEX mode
    // and is then treated as a command.
    if (hexMode_ && line[0] == ':') {
        storeHex(line);
        return {};
    }
    hexMode_ = false;
    // Resetting to command first makes an expectation last for exactly one line: after "*BNK" the
    // "3" is swallowed, and the next "*DMP" is a command again.
    switch (std::exchange(expect_, Expect::command)) {
    case Expect::bankForBnk:
        return {};
    case Expect::bankForEra:
        std::fill(memory_.begin(), memory_.end(), 0xFF);
        return {};
    case Expect::dumpRequest:
        return dump(line);
    case Expect::command:
        break;
    }
    if (line == "*BNK")
        expect_ = Expect::bankForBnk;
    else if (line == "*ERA")
        expect_ = Expect::bankForEra;
    else if (line == "*DMP")
        expect_ = Expect::dumpRequest;
    else if (line == "*HEX")
        hexMode_ = true;
    // "*INI", "*RST" and anything else need no answer.
    return {};
}

std::string RadioSimulator::dump(const std::string& request) {
    if (fault_ == Fault::silent)
        return {};
    if (fault_ == Fault::noise) {
        // A fixed seed gives the same noise in every run.
        std::mt19937 random(530);
        std::string out;
        for (std::size_t i = 0, count = amount_ ? amount_ : 2000; i < count; ++i)
            out += char(random() & 0xFF);
        return out;
    }
    std::string out = request + "\r\n";  // the radio echoes the request
    long first = -1, last = -1, perLine = -1;
    char a[8], b[8], c[8];
    // The width 7 leaves room for the terminating null in the 8-byte buffers.
    if (std::sscanf(request.c_str(), "%7[0-9A-Fa-f],%7[0-9A-Fa-f],%7[0-9A-Fa-f]", a, b, c) == 3) {
        first = std::strtol(a, nullptr, 16);
        last = std::strtol(b, nullptr, 16);
        perLine = std::strtol(c, nullptr, 16);
    }
    // A request that makes no sense gets the echo alone. The limit of 255 comes from the two-digit
    // count field of a HEX line.
    if (first < 0 || last < first || last > 0xFFFF || perLine < 1 || perLine > 255)
        return out;
    const char* eol = fault_ == Fault::lfLf       ? "\n\n"
                      : fault_ == Fault::crLfCrLf ? "\r\n\r\n"
                      : fault_ == Fault::noLf     ? "\r"
                                                  : "\r\n";
    const bool cut = fault_ == Fault::stopEarly || fault_ == Fault::hangUp;
    std::size_t lineLimit = cut ? (amount_ ? amount_ : 100) : SIZE_MAX;
    hangUpAfterReply_ = fault_ == Fault::hangUp;
    std::size_t floodTo = fault_ == Fault::flood ? (amount_ ? amount_ : 25000) : 0;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(perLine));
    std::size_t sent = 0;
    for (long at = first; sent < lineLimit; at += perLine) {
        if (at > last) {
            // The size is checked only at the end of a pass. One pass over 0x8000 to 0x990F makes
            // 14 + 401 * 45 = 18059 bytes, below 25000, so a default flood sends a second whole
            // pass and ends at 36104. Without a flood, floodTo is 0 and the first pass is the
            // last.
            if (out.size() >= floodTo)
                break;
            at = first;  // a flood sends the memory again
        }
        for (long i = 0; i < perLine; ++i) {
            long address = at + i;
            bool inside = address >= memoryStart && address < long(memoryStart + memorySize);
            bytes[i] = inside ? memory_[address - memoryStart] : 0xFF;
        }
        std::string line = hexLine(std::uint16_t(at), bytes.data(), bytes.size(), fault_ == Fault::lowercase);
        // The checksum is already in the line and stays as it was, so the receiver's check fails.
        if (fault_ == Fault::damagedLine && sent == (amount_ ? amount_ : 200))
            line[9] = line[9] == '0' ? '1' : '0';  // the first data digit, as line noise would change it
        out += line + eol;
        ++sent;
    }
    return out;
}

void RadioSimulator::storeHex(const std::string& line) {
    long count = hexField(line, 1, 2), address = hexField(line, 3, 4), type = hexField(line, 7, 2);
    // 11 counts the colon, count, address, type and checksum; 16 data bytes make 43 characters.
    // The length is then odd, so the pairs read from index 1 end exactly at the end.
    if (count < 0 || address < 0 || type < 0 || line.size() != std::size_t(11 + 2 * count)) {
        ++hexBad_;
        return;
    }
    unsigned sum = 0;
    for (std::size_t at = 1; at < line.size(); at += 2) {
        long v = hexField(line, at, 2);
        if (v < 0) {
            ++hexBad_;
            return;
        }
        sum += unsigned(v);
    }
    // The checksum is part of the sum, so a good line gives 0 in the low byte.
    if ((sum & 0xFF) != 0) {
        ++hexBad_;
        return;
    }
    // Other record types pass the checks but count neither as stored nor as bad.
    if (type != 0)
        return;
    for (long i = 0; i < count; ++i) {
        long at = address + i;
        // Bytes outside the memory are skipped, yet the line still counts as stored.
        if (at >= memoryStart && at < long(memoryStart + memorySize))
            memory_[at - memoryStart] = std::uint8_t(hexField(line, 9 + 2 * i, 2));
    }
    ++hexStored_;
}

void RadioSimulator::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            // A write may take only part of the reply; the loop goes on from there.
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        // The line is full (the program reads one character per character time): wait for room.
        pollfd fds[2] = {{master_, POLLOUT, 0}, {stopPipe_[0], POLLIN, 0}};
        poll(fds, 2, -1);
        // Without this way out, stop would wait forever in join when a test never reads the reply.
        if (fds[1].revents)
            return;
    }
}

}  // namespace sim
