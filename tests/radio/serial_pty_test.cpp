// The serial port driver on a real pseudo-terminal with the radio simulator at the other end.
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "pc/clock.h"
#include "pc/irq.h"
#include "pc/serialdev.h"
#include "radio/link.h"
#include "radio/serial.h"
#include "tests/sim/radiosim.h"

namespace {

// Runs comPort and tickTimer, the program's global port and timer, against pseudo-terminals. The
// fixture points QVR530_COM1 at the simulator's terminal, then resets and opens the port, so
// send() reaches the simulated radio and receiveUntilQuiet() gathers its reply. The environment
// variable, the clock rate and the port are shared by the whole process, so TearDown() puts them
// back and expects an open port. The last two tests make their own terminals, to try a peer that
// never reads and the terminals the program itself runs on.
class PortOnSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(radio.ok());
        setenv("QVR530_COM1", radio.slaveName().c_str(), 1);
        pc::setClockRate(8);
        ASSERT_EQ(comPort.reset(), 1);
        comPort.open(0x3F8, 4, 9600, 8, 0, 1);
        tickTimer.install();
    }
    void TearDown() override {
        comPort.close();
        tickTimer.remove();
        pc::setClockRate(1);
        unsetenv("QVR530_COM1");
    }
    void send(const std::string& text) {
        for (char c : text)
            comPort.sendByte(std::uint8_t(c));
    }
    // Drains until the line has been quiet for one countdown of 5 ticks.
    std::uint16_t receiveUntilQuiet(char* text) {
        // drain() returns the running total since the counters were cleared, not the bytes it just
        // took, so two equal totals mean a quiet window. A first window with no bytes already
        // equals this 0 and ends the wait.
        std::uint16_t last = 0;
        tickTimer.setCountdown(5);
        for (;;) {
            while (tickTimer.countdown > 0) {
                // Draining at every wake-up, not just at the end of a window, keeps the small
                // receive ring from being overwritten during a long dump.
                comPort.drain(text);
                pc::waitForInterrupt();
            }
            tickTimer.clearCountdown();
            std::uint16_t n = comPort.drain(text);
            if (n == last)
                return n;
            last = n;
            tickTimer.setCountdown(5);
        }
    }

    sim::RadioSimulator radio;
};

}  // namespace

TEST_F(PortOnSimulator, BytesSentReachTheRadio) {
    ASSERT_EQ(comPort.deviceError(), nullptr);
    send("*INI\r\n*BNK\r\n3\r");
    // Bytes cross the terminal asynchronously, so the three lines are awaited before the
    // comparison; the last one ends in a bare CR.
    ASSERT_TRUE(radio.waitForLines(3));
    EXPECT_EQ(radio.received(), "*INI\r\n*BNK\r\n3\r");
}

TEST_F(PortOnSimulator, TheRadiosDumpReachesTheText) {
    std::vector<std::uint8_t> memory(sim::memorySize);
    // Steps of 7 run through all 256 byte values before repeating, so a lost or shifted line of
    // the dump changes the text.
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = std::uint8_t(i * 7);
    radio.setMemory(sim::memoryStart, memory);
    comPort.clearCounters();
    send("*INI\r\n*BNK\r\n3\r*DMP\r\n8000,990F,10\r\n");
    // The dots show whether drain() ended the text with a zero: without one, the string comparison
    // would run on into them.
    std::vector<char> text(textBufferSize, '.');
    std::uint16_t n = receiveUntilQuiet(text.data());
    std::string expected = sim::RadioSimulator::dumpReply(memory);
    EXPECT_EQ(n, expected.size());
    EXPECT_EQ(std::string(text.data()), expected);
    EXPECT_EQ(comPort.deviceError(), nullptr);
}

TEST_F(PortOnSimulator, ASilentRadioEndsTheWaitAfterOneWindow) {
    radio.setFault(sim::Fault::silent);
    send("*DMP\r\n8000,990F,10\r\n");
    std::vector<char> text(textBufferSize, 0);
    EXPECT_EQ(receiveUntilQuiet(text.data()), 0);
}

TEST_F(PortOnSimulator, TheLinesSettingsAreSetAndRestored) {
    termios t;
    ASSERT_EQ(tcgetattr(radio.slaveFd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    comPort.close();
    // Before the port was opened the line was the simulator's: raw at its default speed.
    sim::RadioSimulator other;
    termios before;
    ASSERT_EQ(tcgetattr(other.slaveFd(), &before), 0);
    // 1200 baud with parity differs from the 9600 8N1 that open() sets, so the later comparison
    // fails unless close() really restores the line.
    cfsetspeed(&before, B1200);
    before.c_cflag |= PARENB;
    ASSERT_EQ(tcsetattr(other.slaveFd(), TCSANOW, &before), 0);
    // tcsetattr() succeeds when it could make any of the changes, so the settings are read back to
    // compare with what the terminal really took.
    ASSERT_EQ(tcgetattr(other.slaveFd(), &before), 0);
    setenv("QVR530_COM1", other.slaveName().c_str(), 1);
    comPort.open(0x3F8, 4, 9600, 8, 0, 1);
    ASSERT_EQ(comPort.deviceError(), nullptr);
    comPort.close();
    termios after;
    ASSERT_EQ(tcgetattr(other.slaveFd(), &after), 0);
    EXPECT_EQ(cfgetospeed(&after), B1200);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    comPort.open(0x3F8, 4, 9600, 8, 0, 1);  // for TearDown
}

TEST_F(PortOnSimulator, ADeviceThatVanishesIsReported) {
    ASSERT_EQ(comPort.deviceError(), nullptr);
    radio.hangUp();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The hang-up is noticed some time after hangUp() returns; the 60 seconds only bound the wait
    // if it never is.
    while (!comPort.deviceError() && std::chrono::steady_clock::now() < end)
        pc::waitForInterrupt();
    ASSERT_NE(comPort.deviceError(), nullptr);
    EXPECT_EQ(std::string(comPort.deviceError()), radio.slaveName() + ": the device hung up");
    send("*RST\r\n");  // sending on a failed line neither blocks nor crashes
}

TEST(PortOnPseudoTerminal, APeerThatTakesNothingIsAFailureNotAHang) {
    int master, slave;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios before;
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    setenv("QVR530_COM1", name, 1);
    // A send waits at least 1 ms of emulated time, so 200000 bytes would take 200 seconds or more
    // at rate 1; at 1000 that shrinks to some 0.2 seconds.
    pc::setClockRate(1000);
    ASSERT_EQ(comPort.reset(), 1);
    comPort.open(0x3F8, 4, 9600, 8, 0, 1);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200000 && !comPort.deviceError(); ++i)
        comPort.sendByte('x');  // nobody reads the master: the line fills up
    ASSERT_NE(comPort.deviceError(), nullptr);
    EXPECT_EQ(std::string(comPort.deviceError()), std::string(name) + ": the device takes no data");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    comPort.close();
    termios after;  // the device's own settings are back, though the line failed
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    pc::setClockRate(1);
    unsetenv("QVR530_COM1");
    close(master);
    close(slave);
}

// In a child made the leader of a new session: one pseudo-terminal becomes its controlling terminal,
// another its standard input; a third is just a device. Each is tried as COM 1.
TEST(PortOnPseudoTerminal, TheTerminalTheProgramRunsOnIsRefused) {
    struct Pty {
        int master = -1, slave = -1;
        char name[256] = {};
        Pty() { EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0); }
        ~Pty() {
            close(master);
            close(slave);
        }
    } controlling, input, other;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        std::string out;
        // The order matters: setsid() leaves the child without a controlling terminal and makes it
        // session leader, and TIOCSCTTY needs both.
        if (setsid() < 0 || ioctl(controlling.slave, TIOCSCTTY, 0) != 0 || dup2(input.slave, STDIN_FILENO) < 0)
            out = "no terminal of its own\n";
        termios before{}, after{};
        tcgetattr(controlling.slave, &before);
        for (const char* device : {"/dev/tty", static_cast<const char*>(controlling.name),
                                   static_cast<const char*>(input.name), static_cast<const char*>(other.name)}) {
            setenv("QVR530_COM1", device, 1);
            pc::HostSerialWire wire(1);
            out += wire.open(pc::LineSettings{}) ? std::string(device) + ": opened" : wire.failure().text;
            out += "\n";
            wire.close();
        }
        tcgetattr(controlling.slave, &after);
        if (after.c_lflag != before.c_lflag || after.c_iflag != before.c_iflag)
            out += "the terminal's settings changed\n";
        (void)!write(report[1], out.data(), out.size());
        // _exit() skips the destructors and the exit handlers, which are the parent's to run.
        _exit(0);
    }
    // While the parent holds a write end, read() would never report the end of the data, and the
    // loop below would wait forever.
    close(report[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;)
        out.append(buf, std::size_t(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    const std::string refused = ": it is the terminal this program runs on\n";
    EXPECT_EQ(out, "/dev/tty" + refused + controlling.name + refused + input.name + refused + other.name +
                       ": opened\n");
}
