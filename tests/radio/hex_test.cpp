/*
 * Checks the text form in which memory images travel: writing a record, reading a range of records
 * back into bytes, and cleaning received text before it is read. Written lines end in CR LF, while
 * the reader is fed lines ending in LF alone, which is what the filter leaves behind. The reader
 * takes 16 bytes per line, insists on the expected address, and stops at the first line that does
 * not fit. Bad content raises a message box, whereas running out of text only gives the error
 * result.
 */
#include "radio/hex.h"

#include "tests/support/box_recorder.h"
#include "tests/support/document.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

namespace {

std::string line(uint16_t address, const uint8_t* bytes) {
    char out[hexLineLength];
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a string.
    EXPECT_EQ(writeHexLine(out, address, bytes), hexLineLength);
    return std::string(out, hexLineLength);
}

std::string receivedLine(uint16_t address, const uint8_t* bytes) {
    std::string l = line(address, bytes);
    // A record is 43 characters plus CR and LF. Removing the one before the last leaves 44, ending
    // in LF.
    l.erase(l.size() - 2, 1);  // CR gone
    return l;
}

const uint8_t ones[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const uint8_t counting[16] = {0x00, 0x01, 0x02, 0x0A, 0x10, 0x7F, 0x80, 0xAB,
                              0xC0, 0xCD, 0xE0, 0xEF, 0xF1, 0xFE, 0xFF, 0x5A};

TEST(HexLine, IsOneUppercaseDataRecordWithItsChecksum) {
    // The bytes before the checksum add up to 0x10 + 0x99 + 16 * 0xFF = 0x1099. The low byte is
    // 0x99, and 0x100 - 0x99 = 0x67.
    EXPECT_EQ(line(0x9900, ones), ":10990000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF67\r\n");
    EXPECT_EQ(line(0x8000, counting), ":108000000001020A107F80ABC0CDE0EFF1FEFF5A05\r\n");
    // The checksum makes the sum of all bytes of the record 0 modulo 256.
    const std::string l = line(0x92B0, counting);
    unsigned sum = 0;
    // Index 0 is the colon. The 21 pairs after it are the count, two address bytes, the type, 16
    // data bytes and the checksum.
    for (int i = 1; i < 43; i += 2) sum += std::stoul(l.substr(i, 2), nullptr, 16);
    EXPECT_EQ(sum % 256, 0u);
}

TEST(HexLine, ParseHexByteStopsAtTheFirstNonDigit) {
    struct Case {
        const char* text;
        int offset, len, value;
    };
    // Signs and blanks count as non-digits, so "-1" and " F" give 0. A text shorter than len ends
    // at its NUL, so "7" gives 7.
    const Case cases[] = {
        {"FF", 0, 2, 255}, {"ab", 0, 2, 171}, {"x0A", 1, 2, 10}, {"1G", 0, 2, 1},
        {"G1", 0, 2, 0},   {" F", 0, 2, 0},   {"-1", 0, 2, 0},   {"7", 0, 2, 7},
        {"", 0, 2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parseHexByte(c.text, c.offset, c.len), c.value) << c.text;
}

std::string lowercase(std::string s) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(ReadBlock, ReadsLinesInOrderIgnoringCase) {
    BoxRecorder boxes;
    std::istringstream in(receivedLine(0x8000, ones) + lowercase(receivedLine(0x8010, counting)));
    uint8_t dest[32];
    // The end address is exclusive: 0x8000 to 0x8020 is 32 bytes, or two lines.
    EXPECT_EQ(readBlock(dest, 0x8000, 0x8020, in), 0);
    EXPECT_EQ(std::memcmp(dest, ones, 16), 0);
    EXPECT_EQ(std::memcmp(dest + 16, counting, 16), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(ReadBlock, ALineWhoseChecksumDoesNotFitIsRefused) {
    const std::string good = receivedLine(0x8010, counting);
    auto changed = [&](std::size_t at, char c) {
        std::string l = good;
        l[at] = c;
        return l;
    };
    struct Case {
        const char* name;
        std::string line;
        bool accepted;
    };
    // The G replaces the first digit of a data byte that is 00. Read as 0 it would leave the sum
    // correct, so that line can only be refused by checking the digits themselves.
    const Case cases[] = {
        {"good", good, true},
        {"lowercase good", lowercase(good), true},
        {"one data digit changed", changed(12, '3'), false},
        {"last data digit changed", changed(40, 'B'), false},
        {"checksum digit changed", changed(42, good[42] == '0' ? '1' : '0'), false},
        {"data digit that is not a digit", changed(9, 'G'), false},
        {"checksum missing", good.substr(0, 41) + "\n", false},
    };
    for (const Case& c : cases) {
        BoxRecorder boxes;
        std::istringstream in(receivedLine(0x8000, ones) + c.line + receivedLine(0x8020, ones));
        uint8_t dest[48] = {};
        EXPECT_EQ(readBlock(dest, 0x8000, 0x8030, in), c.accepted ? 0 : 1) << c.name << ": " << c.line;
        // The bytes of the line before the refused one stay in the destination.
        EXPECT_EQ(std::memcmp(dest, ones, 16), 0) << c.name;
        if (c.accepted) {
            EXPECT_EQ(std::memcmp(dest + 16, counting, 16), 0) << c.name;
            EXPECT_TRUE(boxes.shown.empty()) << c.name;
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
            EXPECT_EQ(boxes.shown[0].text, "Data Conversion Error - Make a read again");
        }
    }
}

TEST(ReadBlock, FeaturesRangeReadsExactlyOneLine) {
    BoxRecorder boxes;
    std::istringstream in(receivedLine(0x9900, counting) + receivedLine(0x9910, ones));
    uint8_t dest[17];
    // A guard byte just behind the 16 bytes of the range shows any write past its end.
    dest[16] = 0x33;
    EXPECT_EQ(readBlock(dest, 0x9900, 0x9910, in), 0);
    EXPECT_EQ(dest[16], 0x33);
    std::string rest;
    std::getline(in, rest);
    // The following line must still be unread in the stream, so a caller can go on from there.
    EXPECT_EQ(rest.substr(0, 9), ":10991000");
}

TEST(ReadBlock, StopsAtABadLineWithTheMessageAndKeepsWhatCameBefore) {
    const std::string good = receivedLine(0x8000, counting);
    std::string shortLine = receivedLine(0x8010, ones).substr(0, 30) + "\n";
    std::string longLine = receivedLine(0x8010, ones);
    // Position 43 is just before the LF, so the line grows to 143 characters and keeps its ending.
    longLine.insert(43, 100, 'F');
    std::string nulLine = receivedLine(0x8010, ones);
    nulLine[5] = '\0';
    const std::string cases[] = {
        receivedLine(0x8020, ones),      // another address
        ":00801000" + std::string(34, 'F') + "\n",  // another byte count
        shortLine,                       // too short to hold 16 bytes
        longLine,                        // longer than 131 characters
        "\n",                            // empty line
        nulLine,                         // a NUL inside the header
    };
    for (const std::string& bad : cases) {
        BoxRecorder boxes;
        std::istringstream in(good + bad + receivedLine(0x8020, ones));
        uint8_t dest[48];
        std::memset(dest, 0, sizeof dest);
        EXPECT_EQ(readBlock(dest, 0x8000, 0x8030, in), 1) << bad;
        EXPECT_EQ(std::memcmp(dest, counting, 16), 0);
        // The first byte behind the good line is still 0, so nothing of the bad line has been
        // stored there.
        EXPECT_EQ(dest[16], 0);
        ASSERT_EQ(boxes.shown.size(), 1u) << bad;
        EXPECT_EQ(boxes.shown[0].text, "Data Conversion Error - Make a read again");
        EXPECT_EQ(boxes.shown[0].options, 0x0401);
        // A bad line, even an overlong one, leaves the stream usable. Only the end of the text
        // sets the fail state, as the next test shows.
        EXPECT_FALSE(in.fail());
    }
}

TEST(ReadBlock, EndOfTextStopsWithoutMessage) {
    BoxRecorder boxes;
    std::istringstream in(receivedLine(0x8000, counting));
    uint8_t dest[32];
    EXPECT_EQ(readBlock(dest, 0x8000, 0x8020, in), 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(in.fail());
    // The last line may lack its LF.
    std::string last = receivedLine(0x9900, counting);
    // The pop removes the LF, so the record ends with the stream and must still be accepted.
    last.pop_back();
    std::istringstream end(last);
    EXPECT_EQ(readBlock(dest, 0x9900, 0x9910, end), 0);
    EXPECT_EQ(std::memcmp(dest, counting, 16), 0);
}

TEST(ReadBlock, AddressesDoNotWrapAtTheTopOfMemory) {
    BoxRecorder boxes;
    std::istringstream in(receivedLine(0xFFF0, ones));
    uint8_t dest[16];
    // After this line the next address is 0x10000. Kept in 16 bits it would wrap to 0, lie below
    // the end address again and make the reader ask for a second line that is not there.
    EXPECT_EQ(readBlock(dest, 0xFFF0, 0xFFFF, in), 0);
}

TEST(ReceivedText, FilterStartsAtTheImageAndDropsCrAndDoubledLf) {
    struct Case {
        std::string received;
        std::string filtered;  // "-" when no image start is found
    };
    // The image starts at the first ":108000" found at index 10 or later. An LF is dropped only if
    // the received character right before it is also an LF, so CR LF CR LF still leaves two, while
    // three LFs in a row leave one.
    const Case cases[] = {
        {"*DMP\r\n8000,990F,10\r\n:1080000011\r\n:1080100022\r\n", ":1080000011\n:1080100022\n"},
        {"0123456789:1080000011\n\n:10801000\n", ":1080000011\n:10801000\n"},
        {"0123456789:108000\r\n\r\n:1080\n\n\n", ":108000\n\n:1080\n"},
        {"012345678:108000", "-"},      // starts at index 9: too early
        {":108000 and more text", "-"},
        {"short", "-"},
        {"0123456789:108000:108000", ":108000:108000"},
    };
    for (const Case& c : cases) {
        std::string buffer = c.received;
        // Source and destination are the same buffer, so the filter must work in place and never
        // write ahead of what it has read.
        const long n = filterReceivedText(buffer.data(), buffer.size(), buffer.data());
        if (c.filtered == "-") {
            // Without an image start the buffer has to come back unchanged.
            EXPECT_EQ(n, -1) << c.received;
            EXPECT_EQ(buffer, c.received);
        } else {
            ASSERT_GE(n, 0) << c.received;
            EXPECT_EQ(std::string(buffer.data(), n), c.filtered);
            // The result is ended with a NUL that the returned length does not count.
            EXPECT_EQ(buffer[n], 0);
        }
    }
}

}  // namespace
