// Object streams: little-endian words and longs, length-prefixed strings, and objects written as a mark,
// their registered class name and their own data, so that a reader can rebuild them by name.
#include "tv/streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "pc/dosfs.h"

namespace {

// An object on the stream: objMark, the class name as a string, the object's data, objEnd.
// A null object is the single byte nullMark.
const uchar nullMark = 0x00;
const uchar objMark = '[';
const uchar objEnd = ']';
const uchar nullString = 0xFF;

std::map<std::string, TStreamableClass::Builder>& registry() {
    static std::map<std::string, TStreamableClass::Builder> classes;
    return classes;
}

}  // namespace

TStreamableClass::TStreamableClass(const char* aName, Builder builder, int /*delta*/)
    : name(aName), build(builder) {
    if (aName && builder) registry().emplace(aName, builder);
}

TStreamableClass::Builder TStreamableClass::lookup(const char* aName) {
    if (!aName) return nullptr;
    auto it = registry().find(aName);
    return it == registry().end() ? nullptr : it->second;
}

// ---- opstream

opstream::opstream(std::ostream& s) : os(s) {}

opstream& opstream::writeByte(uchar b) {
    os.put(static_cast<char>(b));
    return *this;
}

opstream& opstream::writeWord(ushort w) {
    writeByte(static_cast<uchar>(w & 0xFF));
    return writeByte(static_cast<uchar>(w >> 8));
}

opstream& opstream::writeLong(std::int32_t l) {
    auto u = static_cast<std::uint32_t>(l);
    writeWord(static_cast<ushort>(u & 0xFFFF));
    return writeWord(static_cast<ushort>(u >> 16));
}

opstream& opstream::writeBytes(const void* data, std::size_t n) {
    if (n) os.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
    return *this;
}

opstream& opstream::writeString(const char* s) {
    if (!s) return writeByte(nullString);
    std::size_t n = std::strlen(s);
    if (n > 254) n = 254;  // 0xFF marks the null string
    writeByte(static_cast<uchar>(n));
    return writeBytes(s, n);
}

opstream& opstream::operator<<(TStreamable& t) {
    writeByte(objMark);
    writeString(t.streamableName());
    t.write(*this);
    return writeByte(objEnd);
}

opstream& opstream::operator<<(TStreamable* t) {
    if (!t) return writeByte(nullMark);
    return *this << *t;
}

bool opstream::good() const { return os.good(); }

// ---- ipstream

ipstream::ipstream(std::istream& s) : is(s) {}

uchar ipstream::readByte() {
    int c = is.get();
    return c == std::char_traits<char>::eof() ? 0 : static_cast<uchar>(c);
}

ushort ipstream::readWord() {
    ushort lo = readByte();
    ushort hi = readByte();
    return static_cast<ushort>(lo | (hi << 8));
}

std::int32_t ipstream::readLong() {
    std::uint32_t lo = readWord();
    std::uint32_t hi = readWord();
    return static_cast<std::int32_t>(lo | (hi << 16));
}

void ipstream::readBytes(void* data, std::size_t n) {
    if (!n) return;
    is.read(static_cast<char*>(data), static_cast<std::streamsize>(n));
    auto got = static_cast<std::size_t>(is.gcount());
    if (got < n) std::memset(static_cast<char*>(data) + got, 0, n - got);  // a short stream reads zeros
}

char* ipstream::readString() {
    uchar len = readByte();
    if (len == nullString || !good()) return nullptr;
    char* s = new char[len + 1u];
    readBytes(s, len);
    s[len] = '\0';
    return s;
}

char* ipstream::readString(char* buf, unsigned maxLen) {
    uchar len = readByte();
    if (!buf || maxLen == 0) {
        if (len != nullString) is.ignore(len);
        return buf;
    }
    if (len == nullString || !good()) {
        buf[0] = '\0';
        return buf;
    }
    unsigned keep = len < maxLen - 1 ? len : maxLen - 1;
    readBytes(buf, keep);
    buf[keep] = '\0';
    if (len > keep) is.ignore(len - keep);  // the rest does not fit the buffer
    return buf;
}

ipstream& ipstream::operator>>(TStreamable*& t) {
    t = nullptr;
    uchar mark = readByte();
    if (!good() || mark == nullMark) return *this;
    char name[256];
    if (mark != objMark || !good() || !readString(name, sizeof name) || !good()) {
        is.setstate(std::ios::failbit);
        return *this;
    }
    TStreamableClass::Builder build = TStreamableClass::lookup(name);
    if (!build) {  // a class this program does not know: the rest of the stream cannot be read
        is.setstate(std::ios::failbit);
        return *this;
    }
    TStreamable* obj = build();
    if (obj) obj->read(*this);
    if (!obj || !good() || readByte() != objEnd) {
        delete obj;
        is.setstate(std::ios::failbit);
        return *this;
    }
    t = obj;
    return *this;
}

bool ipstream::good() const { return is.good(); }

// ---- fpstream

fpstream::fpstream(const char* dosPath, std::ios::openmode mode) : ipstream(file), opstream(file) {
    std::optional<std::string> host;
    if (dosPath) host = dos::toHostPath(dosPath);
    if (host) openRegularFile(*host, mode);
    if (!file.is_open()) file.setstate(std::ios::failbit);
}

// Only a regular file, and without waiting on a FIFO or a device: the file is checked and opened by
// descriptor first, and the stream then opens that very file through it.
void fpstream::openRegularFile(const std::string& hostPath, std::ios::openmode mode) {
    using std::ios;
    bool writes = (mode & (ios::out | ios::app)) != 0;
    bool creates = writes && (!(mode & ios::in) || (mode & (ios::trunc | ios::app)));
    int flags = !writes ? O_RDONLY : (mode & ios::in) ? O_RDWR : O_WRONLY;
    int fd = dos::openRegular(hostPath, flags | (creates ? O_CREAT : 0));
    if (fd < 0) return;
    file.open("/proc/self/fd/" + std::to_string(fd), mode);
    if (!file.is_open()) file.open(hostPath, mode);  // no /proc: the path, just checked
    ::close(fd);
}

fpstream::fpstream(const HostPath& host, std::ios::openmode mode) : ipstream(file), opstream(file) {
    openRegularFile(host.path, mode);
    if (!file.is_open()) file.setstate(std::ios::failbit);
}

bool fpstream::good() const { return file.good(); }
