#include "pc/serialdev.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/machine.h"

namespace pc {

// ---- line settings

std::uint32_t LineSettings::baud() const { return 115200 / (divisor ? divisor : 65536); }

int LineSettings::bitsPerCharacter() const {
    int parity = (lcr & 0x08) ? 1 : 0;
    int stop = (lcr & 0x04) ? 2 : 1;  // 1.5 stop bits (5-bit words) count as 2
    return 1 + dataBits() + parity + stop;
}

std::chrono::nanoseconds LineSettings::characterTime() const {
    std::uint64_t d = divisor ? divisor : 65536;
    return std::chrono::nanoseconds(bitsPerCharacter() * d * 1000000000ull / 115200);
}

// ---- failures

DeviceFailure SerialWire::failure() const {
    std::lock_guard lock(failureMutex_);
    return failure_;
}

void SerialWire::fail(int code, const std::string& device, const std::string& reason) {
    std::lock_guard lock(failureMutex_);
    if (!failure_.failed)  // the first failure is the one that explains the others
        failure_ = {true, code, device + ": " + reason};
}

void SerialWire::clearFailure() {
    std::lock_guard lock(failureMutex_);
    failure_ = {};
}

std::string comDeviceName(int com) {
    std::string var = "QVR530_COM" + std::to_string(com);
    if (const char* name = std::getenv(var.c_str()); name && *name)
        return name;
    return "/dev/ttyS" + std::to_string(com - 1);
}

// ---- host serial device

namespace {

speed_t nearestSpeed(std::uint32_t baud) {
    static const struct {
        std::uint32_t baud;
        speed_t code;
    } speeds[] = {{50, B50},     {75, B75},       {110, B110},     {134, B134},     {150, B150},
                  {200, B200},   {300, B300},     {600, B600},     {1200, B1200},   {1800, B1800},
                  {2400, B2400}, {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},
                  {57600, B57600}, {115200, B115200}};
    speed_t best = B9600;
    std::uint32_t bestGap = UINT32_MAX;
    for (const auto& s : speeds) {
        std::uint32_t gap = s.baud > baud ? s.baud - baud : baud - s.baud;
        if (gap < bestGap) {
            bestGap = gap;
            best = s.code;
        }
    }
    return best;
}

void applyFraming(termios& t, const LineSettings& s) {
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    t.c_cflag |= sizes[s.lcr & 0x03] | CLOCAL | CREAD;
    if (s.lcr & 0x04)
        t.c_cflag |= CSTOPB;
    if (s.lcr & 0x08) {
        t.c_cflag |= PARENB;
        if (!(s.lcr & 0x10))
            t.c_cflag |= PARODD;
        if (s.lcr & 0x20)
            t.c_cflag |= CMSPAR;  // stick parity
    }
    cfsetispeed(&t, nearestSpeed(s.baud()));
    cfsetospeed(&t, nearestSpeed(s.baud()));
}

// The terminal this program runs on: its controlling terminal (however it was named: /dev/tty, its own
// name, an alias such as /dev/tty0), or the terminal on its standard input, output or error. Bytes sent
// there would land on the user's screen, and raw mode would take the keyboard away.
bool isOwnTerminal(int fd) {
    if (!::isatty(fd))
        return false;
    const pid_t session = ::tcgetsid(fd);  // the session whose controlling terminal this is
    if (session != -1 && session == ::getsid(0))
        return true;
    struct stat device;
    if (::fstat(fd, &device) != 0)
        return false;
    for (int std : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat s;
        if (::isatty(std) && ::fstat(std, &s) == 0 && S_ISCHR(s.st_mode) && s.st_rdev == device.st_rdev)
            return true;
    }
    return false;
}

}  // namespace

bool HostSerialWire::open(const LineSettings& settings) {
    close();
    clearFailure();
    name_ = comDeviceName(com_);
    fd_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        fail(errno, name_, std::strerror(errno));
        return false;
    }
    if (isOwnTerminal(fd_)) {  // refused before any setting of it is touched
        ::close(fd_);
        fd_ = -1;
        fail(EBUSY, name_, "it is the terminal this program runs on");
        return false;
    }
    if (tcgetattr(fd_, &saved_) != 0) {
        int code = errno;
        ::close(fd_);
        fd_ = -1;
        fail(code, name_, std::string("not a serial device (") + std::strerror(code) + ")");
        return false;
    }
    termios t = saved_;
    cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 1;  // with O_NONBLOCK: no data gives EAGAIN, and a read of 0 means a hang-up
    t.c_cc[VTIME] = 0;
    applyFraming(t, settings);
    tcsetattr(fd_, TCSANOW, &t);  // a device that refuses a setting still works as it is
    tcflush(fd_, TCIFLUSH);
    usable_ = true;
    head_ = tail_ = 0;
    return true;
}

void HostSerialWire::configure(const LineSettings& settings) {
    termios t;
    if (fd_ < 0 || tcgetattr(fd_, &t) != 0)
        return;
    applyFraming(t, settings);
    tcsetattr(fd_, TCSADRAIN, &t);
}

void HostSerialWire::setModemLines(bool dtr, bool rts) {
    if (fd_ < 0)
        return;
    int raise = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int drop = (TIOCM_DTR | TIOCM_RTS) & ~raise;
    // A pseudo-terminal has no modem lines and refuses these: that is not an error.
    if (raise)
        ioctl(fd_, TIOCMBIS, &raise);
    if (drop)
        ioctl(fd_, TIOCMBIC, &drop);
}

void HostSerialWire::lost(int code, const char* reason) {
    // A terminal whose other end has gone answers with EIO while the hang-up is under way and with end of
    // file once it is complete: the same event, so the same report.
    if (code == EIO && !reason) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & POLLHUP))
            code = 0;
    }
    usable_ = false;
    head_ = tail_ = 0;
    fail(code, name_, reason ? reason : code ? std::strerror(code) : "the device hung up");
}

void HostSerialWire::send(std::uint8_t byte) {
    if (!usable_)
        return;
    // A real line drains the host's buffer at its own speed; a peer that takes nothing for a
    // second has failed.
    for (int waited = 0;; waited += 10) {
        ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1)
            return;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (waited >= 1000) {
                lost(ETIMEDOUT, "the device takes no data");
                return;
            }
            pollfd p{fd_, POLLOUT, 0};
            poll(&p, 1, 10);
            continue;
        }
        lost(n < 0 ? errno : EIO);
        return;
    }
}

bool HostSerialWire::receive(std::uint8_t& byte) {
    if (!usable_)
        return false;
    if (head_ == tail_) {
        ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return false;
        if (n <= 0) {
            lost(n == 0 ? 0 : errno);
            return false;
        }
        head_ = 0;
        tail_ = std::size_t(n);
    }
    byte = buffer_[head_++];
    return true;
}

int HostSerialWire::pollFd() const { return usable_ ? fd_ : -1; }

void HostSerialWire::close() {
    if (fd_ < 0)
        return;
    if (usable_) {
        tcsetattr(fd_, TCSADRAIN, &saved_);
    } else {
        // A device that took no data would never drain: what is left is dropped. One that has gone
        // refuses both, which does no harm.
        tcflush(fd_, TCOFLUSH);
        tcsetattr(fd_, TCSANOW, &saved_);
    }
    ::close(fd_);
    fd_ = -1;
    usable_ = false;
    head_ = tail_ = 0;
}

// ---- in-memory loopback

void LoopbackWire::inject(std::string_view bytes) {
    {
        std::lock_guard lock(mutex_);
        input_.insert(input_.end(), bytes.begin(), bytes.end());
    }
    detail::wakeMachine();
}

std::string LoopbackWire::sent() const { return locked(sent_); }
bool LoopbackWire::isOpen() const { return locked(open_); }
int LoopbackWire::openCount() const { return locked(opens_); }
LineSettings LoopbackWire::settings() const { return locked(settings_); }
bool LoopbackWire::dtr() const { return locked(dtr_); }
bool LoopbackWire::rts() const { return locked(rts_); }

void LoopbackWire::failNextOpen(int code) {
    std::lock_guard lock(mutex_);
    failNextOpen_ = code;
}

void LoopbackWire::breakLine(int code) {
    {
        std::lock_guard lock(mutex_);
        broken_ = true;
    }
    fail(code, name_, std::strerror(code));
}

bool LoopbackWire::open(const LineSettings& settings) {
    clearFailure();
    std::lock_guard lock(mutex_);
    broken_ = false;
    if (int code = failNextOpen_) {
        failNextOpen_ = 0;
        broken_ = true;
        fail(code, name_, std::strerror(code));
        return false;
    }
    open_ = true;
    ++opens_;
    settings_ = settings;
    input_.clear();  // what came before the port was opened is flushed, as from a host device
    return true;
}

void LoopbackWire::configure(const LineSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

void LoopbackWire::setModemLines(bool dtr, bool rts) {
    std::lock_guard lock(mutex_);
    dtr_ = dtr;
    rts_ = rts;
}

void LoopbackWire::send(std::uint8_t byte) {
    std::lock_guard lock(mutex_);
    if (open_ && !broken_)
        sent_ += char(byte);
}

bool LoopbackWire::receive(std::uint8_t& byte) {
    std::lock_guard lock(mutex_);
    if (!open_ || broken_ || input_.empty())
        return false;
    byte = input_.front();
    input_.pop_front();
    return true;
}

bool LoopbackWire::hasInput() const {
    std::lock_guard lock(mutex_);
    return open_ && !broken_ && !input_.empty();
}

void LoopbackWire::close() {
    std::lock_guard lock(mutex_);
    open_ = false;
}

}  // namespace pc
