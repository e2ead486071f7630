// The simulator itself, driven over its pseudo-terminal with plain system calls.
#include "tests/sim/radiosim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The program's end of the line, without the PC layer.
class Client {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
    explicit Client(const std::string& device) : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY)) {}
    ~Client() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // A short write fails the test too. The assertion returns only from send, so the calling test
    // carries on.
    void send(const std::string& text) { ASSERT_EQ(::write(fd_, text.data(), text.size()), ssize_t(text.size())); }
    // Everything that arrives until the line has been quiet for `quiet`.
    std::string receive(int quietMs = 300) {
        std::string got;
        pollfd p{fd_, POLLIN, 0};
        // The timeout starts again after each read, so it limits the silence and not the whole
        // reply. A silent radio costs one timeout and gives an empty string.
        while (poll(&p, 1, quietMs) > 0) {
            char buf[4096];
            ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, std::size_t(n));
        }
        return got;
    }

private:
    int fd_;
};

// The "3" is the bank line after "*BNK" and ends with CR alone, so this also covers mixed line
// ends.
const std::string dumpDialogue = "*INI\r\n*BNK\r\n3\r*DMP\r\n8000,990F,10\r\n";

std::vector<std::string> splitLines(const std::string& text, const std::string& eol) {
    std::vector<std::string> lines;
    // An end mark at the very end adds no empty last element: "a\r\nb\r\n" gives two lines, and
    // empty text gives none.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(eol, at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + eol.size();
    }
    return lines;
}

}  // namespace

TEST(RadioSimulator, ServesItsMemoryAfterAnEchoOfTheDumpRequest) {
    sim::RadioSimulator radio;
    ASSERT_TRUE(radio.ok());
    radio.setMemory(0x8000, {0x12, 0x34});
    // The last address of the memory, so the zero must show up as the last data byte of the last
    // line.
    radio.setMemory(0x990F, {0x00});
    Client client(radio.slaveName());
    ASSERT_TRUE(client.ok());
    client.send(dumpDialogue);
    std::string reply = client.receive();
    EXPECT_EQ(reply, sim::RadioSimulator::dumpReply(radio.memory()));
    auto lines = splitLines(reply, "\r\n");
    // The echo and 6416 / 16 = 401 data lines.
    ASSERT_EQ(lines.size(), 402u);
    EXPECT_EQ(lines[0], "8000,990F,10");
    EXPECT_EQ(lines[1], ":10800000" "1234" + std::string(28, 'F') + "38");
    // The sum is 0x10 + 0x99 + 15 * 0xFF = 0xF9A, and 0x100 - 0x9A gives 0x66.
    EXPECT_EQ(lines[401], ":10990000" + std::string(30, 'F') + "0066");
    // The echo takes 12 characters and CR LF; a data line takes 43 and CR LF.
    EXPECT_EQ(reply.size(), 14u + 401u * 45u);
    EXPECT_EQ(radio.lines(), (std::vector<std::string>{"*INI", "*BNK", "3", "*DMP", "8000,990F,10"}));
}

TEST(RadioSimulator, HexLinesWrittenAfterAnEraseLandInItsMemory) {
    sim::RadioSimulator radio;
    radio.setMemory(0x8100, {0x55});
    Client client(radio.slaveName());
    const std::uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::string good = sim::RadioSimulator::hexLine(0x92C0, bytes, 16);
    std::string badSum = sim::RadioSimulator::hexLine(0x9900, bytes, 16);
    // Changes the last checksum digit whatever it was, so the line keeps its form and fails only
    // on the sum.
    badSum.back() = badSum.back() == '0' ? '1' : '0';
    client.send("*INI\r\n*BNK\r\n3\r*ERA\r\n3\r*HEX\r\n" + good + "\r\n" + badSum + "\r\n*RST\r\n");
    // Nine lines, from "*INI" to "*RST". The worker handles them under the same lock that the wait
    // uses, so the memory and counters are complete once it returns.
    ASSERT_TRUE(radio.waitForLines(9));
    auto memory = radio.memory();
    EXPECT_EQ(memory[0x8100 - 0x8000], 0xFF) << "erased";
    EXPECT_EQ(std::vector<std::uint8_t>(memory.begin() + 0x12C0, memory.begin() + 0x12D0),
              std::vector<std::uint8_t>(bytes, bytes + 16));
    EXPECT_EQ(memory[0x1900], 0xFF) << "a line with a wrong checksum is not stored";
    EXPECT_EQ(radio.hexLinesStored(), 1u);
    EXPECT_EQ(radio.badHexLines(), 1u);
    EXPECT_EQ(radio.lines().back(), "*RST");
    EXPECT_EQ(radio.received().substr(0, 6), "*INI\r\n");
}

TEST(RadioSimulator, MisbehavesAsToldWhenServingADump) {
    struct Case {
        sim::Fault fault;
        std::size_t amount;
        const char* name;
        std::function<void(const std::string&)> check;
    } cases[] = {
        {sim::Fault::silent, 0, "silent", [](const std::string& r) { EXPECT_EQ(r, ""); }},
        {sim::Fault::noise, 3000, "noise",
         [](const std::string& r) {
             EXPECT_EQ(r.size(), 3000u);
             EXPECT_EQ(r.find(":108000"), std::string::npos);
         }},
        {sim::Fault::stopEarly, 10, "stop early",
         [](const std::string& r) { EXPECT_EQ(splitLines(r, "\r\n").size(), 11u); }},
        {sim::Fault::lowercase, 0, "lowercase",
         [](const std::string& r) { EXPECT_EQ(splitLines(r, "\r\n")[401], ":10990000" + std::string(32, 'f') + "67"); }},
        {sim::Fault::lfLf, 0, "LF LF",
         [](const std::string& r) {
             // The search starts behind the 14-byte echo, which keeps its CR LF under this fault.
             EXPECT_EQ(r.find('\r', 14), std::string::npos);
             EXPECT_EQ(r.size(), 14u + 401u * 45u);
             // A data line is 43 characters, so the two LF and the colon of the next line follow
             // there.
             EXPECT_EQ(r.substr(14 + 43, 3), "\n\n:");
         }},
        {sim::Fault::crLfCrLf, 0, "CR LF CR LF",
         [](const std::string& r) { EXPECT_EQ(splitLines(r.substr(14), "\r\n\r\n").size(), 401u); }},
        {sim::Fault::noLf, 0, "no LF",
         [](const std::string& r) {
             EXPECT_EQ(r.find('\n', 14), std::string::npos);
             // One byte less per line than a good dump, as each ends with CR alone.
             EXPECT_EQ(r.size(), 14u + 401u * 44u);
         }},
        {sim::Fault::damagedLine, 5, "damaged line",
         [](const std::string& r) {
             const std::string good = sim::RadioSimulator::dumpReply(std::vector<std::uint8_t>(sim::memorySize, 0xFF));
             ASSERT_EQ(r.size(), good.size());
             const std::size_t at = 14 + 5 * 45 + 9;  // line 5's first data digit
             EXPECT_EQ(r.substr(0, at), good.substr(0, at));
             // The erased memory has F here, which the fault turns into 0; the rest, checksum
             // included, must match the good reply.
             EXPECT_EQ(r[at], '0');
             EXPECT_EQ(r.substr(at + 1), good.substr(at + 1));
         }},
        {sim::Fault::flood, 0, "flood",
         [](const std::string& r) {
             EXPECT_GT(r.size(), 19456u);
             // The flood repeats only after a complete pass, so the reply has to begin with a
             // whole good dump.
             EXPECT_EQ(r.substr(0, 14 + 401 * 45), sim::RadioSimulator::dumpReply(std::vector<std::uint8_t>(sim::memorySize, 0xFF)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new simulator for each case starts with erased memory and no dialogue state left from
        // the case before.
        sim::RadioSimulator radio;
        radio.setFault(c.fault, c.amount);
        Client client(radio.slaveName());
        client.send(dumpDialogue);
        c.check(client.receive());
    }
}
