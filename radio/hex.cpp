/*
 * Writes memory blocks as Intel HEX data records and reads them back. writeHexLines emits a block
 * line by line; readBlock expects the records in strict address order and checks length, header
 * and checksum before it converts a line. filterReceivedText prepares raw received text: it cuts
 * off what precedes the first record found by findDataStart and drops the CRs, leaving LF as the
 * line end that readLine looks for.
 */
#include "radio/hex.h"

#include "tv/msgbox.h"

#include <cctype>
#include <cstring>

namespace {

const char hexDigits[] = "0123456789ABCDEF";
constexpr int headerLength = 9;  // ":10" AAAA "00"
constexpr int dataDigits = 2 * hexLineBytes;
constexpr int checksumDigits = 2;

// Fills the digits from the last to the first, drops higher digits that do not fit, and writes no
// NUL; the returned pointer is where the next field starts.
char* putHex(char* out, unsigned value, int digits) {
    for (int i = digits - 1; i >= 0; --i) out[i] = hexDigits[value & 0xF], value >>= 4;
    return out + digits;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads one line up to its LF, keeping its first maxReceivedLine characters in `line`; returns
// the line's full length, or -1 when the text has ended (the stream then has failed).
long readLine(std::istream& in, char* line) {
    // With true the sentry skips no leading white space, so an empty line is returned as length 0
    // instead of vanishing.
    std::istream::sentry ok(in, true);
    if (!ok) return -1;
    std::streambuf* sb = in.rdbuf();
    long n = 0;
    for (;;) {
        const int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without LF is still delivered; only an end with nothing read sets
            // failbit. The next call then fails at the sentry.
            in.setstate(n ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return n ? n : -1;
        }
        if (c == '\n') return n;
        // Characters beyond the limit are counted but not stored, so the caller can tell from the
        // length that the line was cut.
        if (n < maxReceivedLine) line[n] = static_cast<char>(c);
        ++n;
    }
}

// `expected` comes from putHex in upper case; raising the received character lets lower-case
// digits match.
bool sameHeader(const char* line, const char* expected) {
    for (int i = 0; i < headerLength; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != expected[i]) return false;
    return true;
}

// The data and checksum digits after a header that matched the one of `address`: all hexadecimal digits, and
// the low byte of the sum of the count, the address's two bytes, the type, the data and the checksum is 0.
bool checksumFits(const char* line, unsigned address) {
    // The header already matched, so its bytes are added from known values; the type is 0 and adds
    // nothing.
    unsigned sum = hexLineBytes + (address >> 8) + (address & 0xFF);
    for (int i = headerLength; i < headerLength + dataDigits + checksumDigits; i += 2) {
        const int high = hexValue(line[i]), low = hexValue(line[i + 1]);
        if (high < 0 || low < 0) return false;
        sum += static_cast<unsigned>(high << 4 | low);
    }
    return (sum & 0xFF) == 0;
}

}  // namespace

// Stops at the first character that is not a hexadecimal digit and returns what it has, so "1G"
// gives 1. The result cannot signal an error, which is why readBlock runs checksumFits first.
int parseHexByte(const char* text, int offset, int len) {
    if (offset < 0) return 0;
    int value = 0;
    for (int i = 0; i < len && i < 8; ++i) {
        const int d = hexValue(text[offset + i]);
        if (d < 0) break;
        value = value << 4 | d;
    }
    return value;
}

// Writes 45 characters including CR and LF, without a NUL.
int writeHexLine(char* out, uint16_t address, const uint8_t* bytes) {
    char* p = out;
    *p++ = ':';
    p = putHex(p, hexLineBytes, 2);
    p = putHex(p, address, 4);
    p = putHex(p, 0, 2);
    unsigned sum = hexLineBytes + (address >> 8) + (address & 0xFF);
    for (int i = 0; i < hexLineBytes; ++i) {
        p = putHex(p, bytes[i], 2);
        sum += bytes[i];
    }
    // The checksum brings the sum to 0 modulo 256. At 0x8000 with sixteen 0xFF bytes the sum is
    // 0x90 + 0xFF0 = 0x1080, so the checksum is 0x80.
    p = putHex(p, (0u - sum) & 0xFF, 2);
    *p++ = '\r';
    *p++ = '\n';
    return static_cast<int>(p - out);
}

// `bytes` must hold whole lines: a count of 20 reads 32 bytes.
int writeHexLines(char* out, uint16_t address, const uint8_t* bytes, int count) {
    int written = 0;
    for (int i = 0; i < count; i += hexLineBytes)
        written += writeHexLine(out + written, static_cast<uint16_t>(address + i), bytes + i);
    return written;
}

// `to` is exclusive. Lines before a failing one have already been stored in `dest` when 1 is
// returned.
int readBlock(uint8_t* dest, uint16_t from, uint16_t to, std::istream& in) {
    // The counter is wider than 16 bits, so stepping past 0xFFFF ends the loop instead of wrapping
    // to 0.
    for (unsigned a = from; a < to; a += hexLineBytes) {
        char expected[headerLength];
        char* p = expected;
        *p++ = ':';
        p = putHex(p, hexLineBytes, 2);
        p = putHex(p, a, 4);
        putHex(p, 0, 2);

        char line[maxReceivedLine] = {};
        const long n = readLine(in, line);
        if (n < 0) return 1;
        // The length is tested first, so the later checks look only at characters that were
        // received.
        if (n < headerLength + dataDigits + checksumDigits || n > maxReceivedLine || !sameHeader(line, expected) ||
            !checksumFits(line, a)) {
            messageBox(dataConversionErrorText, mfError | mfOKButton);
            return 1;
        }
        for (int i = 0; i < hexLineBytes; ++i)
            dest[i] = static_cast<uint8_t>(parseHexByte(line, headerLength + 2 * i, 2));
        dest += hexLineBytes;
    }
    return 0;
}

long findDataStart(const char* text, std::size_t length) {
    static const char start[] = ":108000";
    const std::size_t n = sizeof start - 1;
    // A match within the first ten characters is not considered, so a result is at least 10.
    for (std::size_t i = 10; i + n <= length; ++i)
        if (std::memcmp(text + i, start, n) == 0) return static_cast<long>(i);
    return -1;
}

long filterReceivedText(const char* text, std::size_t length, char* out) {
    const long start = findDataStart(text, length);
    if (start < 0) return -1;
    long n = 0;
    for (std::size_t i = static_cast<std::size_t>(start); i < length; ++i) {
        const char c = text[i];
        // That minimum start also keeps text[i - 1] inside the text.
        if (c == '\r' || (c == '\n' && text[i - 1] == '\n')) continue;
        out[n++] = c;
    }
    // `out` needs room for this NUL too, at most length - 9 characters in all.
    out[n] = 0;
    return n;
}
