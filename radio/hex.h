// Intel HEX text as the radio exchanges it: data records of 16 bytes, uppercase digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>

constexpr int hexLineBytes = 16;
constexpr int hexLineLength = 45;       // a written line: ":10" AAAA "00" 32 digits, checksum, CR LF
constexpr int receivedLineLength = 44;  // a received line once its CR is gone
constexpr int maxReceivedLine = 131;    // longer received lines are refused

// The box of a read that did not get the whole image.
inline constexpr const char* dataConversionErrorText = "Data Conversion Error - Make a read again";

// Converts up to `len` characters of text + offset (stopping at a NUL) as a base-16 number; the
// first character that is not a hexadecimal digit ends it (a leading one gives 0).
int parseHexByte(const char* text, int offset, int len);

// Writes one data record of the 16 bytes at `address`, with its checksum and CR LF, into `out`:
// exactly hexLineLength characters, no NUL. Returns hexLineLength.
int writeHexLine(char* out, uint16_t address, const uint8_t* bytes);

// Writes `count` bytes (a multiple of 16) as consecutive lines from `address`; returns the
// number of characters written.
int writeHexLines(char* out, uint16_t address, const uint8_t* bytes, int count);

// Reads the lines for the addresses from `from` (inclusive) to `to` (exclusive) in steps of 16
// and stores their data bytes at dest, 16 per line. Returns 0 when every line was read and 1 when
// it stopped: silently at the end of the text (the stream has failed then), or after the box
// "Data Conversion Error - Make a read again" for a line whose header is not the expected one
// (compared without regard to case), that is too short to hold 16 bytes and the checksum, that is
// longer than maxReceivedLine characters, or whose checksum does not fit its bytes (or whose data
// or checksum holds a character that is not a hexadecimal digit). Bytes of the lines read before
// the stop stay in dest; anything after the checksum is not looked at.
int readBlock(uint8_t* dest, uint16_t from, uint16_t to, std::istream& in);

// Received text: where the image starts, the first ":108000" at index 10 or later; -1 when the
// text has none (also when it is shorter than 11 characters).
long findDataStart(const char* text, std::size_t length);

// The filtered text: from findDataStart on, every CR removed and every LF removed whose preceding
// received byte is also a LF. Writes it to `out` (which may be `text` itself: the filter never
// grows the text) followed by a NUL, and returns its length; -1 (nothing written) when the text
// holds no ":108000".
long filterReceivedText(const char* text, std::size_t length, char* out);
