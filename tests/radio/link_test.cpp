// The radio link: key call check, the whole image text, reading it back.
#include "radio/codes.h"
#include "radio/hex.h"
#include "radio/link.h"

#include "tests/support/box_recorder.h"
#include "tests/support/document.h"
#include "tests/support/files.h"
#include "tests/support/random_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the link object made by Document::link() in both directions. A Document is filled by hand
// or from a seed, buildImageText() turns it into Intel HEX text in textBuffer, and readImageText()
// decodes such text into the document that the reading link came from. The Received fixture sends
// reshaped or damaged text through filterReceivedText() before reading it. BoxRecorder collects
// the message boxes, so tests can tell a quiet stop from a reported one. The last test leaves the
// judgement to srec_cat instead of the program's own reader.
TEST(RadioLink, KeyCallOfKeyAMustNameACallInUse) {
    struct Case {
        int32_t keyACall, keyBCall;
        int usedCall;  // index of the one call in use, -1 for none
        int missing;
    };
    // Key call numbers count from 1 while usedCall is an index, so {3, 0, 2, 0} finds its call at
    // index 2 and {3, 0, 1, 1} misses it. Zero means no call and is not missing; 101 and -1 lie
    // outside 1 to 100 and are missing whatever is in use.
    const Case cases[] = {
        {0, 0, -1, 0},   {3, 0, 2, 0},    {3, 0, 1, 1},  {1, 0, 0, 0},   {100, 0, 99, 0},
        {100, 0, -1, 1}, {101, 0, 99, 1}, {-1, 0, 0, 1}, {0, 7, -1, 0},  // key B is not checked
    };
    for (const Case& c : cases) {
        Document doc;
        doc.features.keyACall = c.keyACall;
        doc.features.keyBCall = c.keyBCall;
        if (c.usedCall >= 0) doc.calls[c.usedCall].type = callTrunk;
        auto link = doc.link();
        EXPECT_EQ(link->keyCallMissing, c.missing) << c.keyACall;
        EXPECT_EQ(link->systemDefinitionError, 0);
        EXPECT_EQ(link->callWritten, 0);
        EXPECT_NE(link->textBuffer, nullptr);
    }
}

std::vector<std::string> linesOf(const char* text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the LF but keeps the CR, so putting the LF back gives each line exactly as
    // hexLine() makes it.
    for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
    return lines;
}

std::string hexLine(uint16_t address, const uint8_t* bytes) {
    char out[hexLineLength];
    writeHexLine(out, address, bytes);
    return std::string(out, hexLineLength);
}

TEST(ImageText, OnePositionInUseSendsBlankBlocksForTheOthers) {
    Document doc;
    doc.place(0, 4, sysTrunk);
    doc.slots[1].recIndex = 4;  // a free position naming a record in use: still blank
    doc.slots[2] = {};
    doc.slots[3].recIndex = 77;  // an index from a file that names no record
    doc.slots[3].type = sysTrunk;
    doc.calls[0].type = callTrunk;
    doc.calls[0].sysPos = 0;
    doc.calls[1].type = 0x10001;  // not a type: blank
    auto link = doc.link();
    const int length = link->buildImageText();
    EXPECT_EQ(length, imageTextLength);
    EXPECT_EQ(std::strlen(link->textBuffer), static_cast<std::size_t>(imageTextLength));
    EXPECT_EQ(link->textPtr, link->textBuffer);
    // Call 1 has a type other than callFree, yet only call 0 counts as written.
    EXPECT_EQ(link->callWritten, 1);

    const std::vector<std::string> lines = linesOf(link->textBuffer);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(imageLines));
    // Encoding again fills trunkSysImage with the block expected for record 4. Six lines of 16
    // bytes make one 96-byte system block.
    link->encodeTrunkSystem(4);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i], hexLine(0x8000 + 16 * i, link->trunkSysImage.bytes + 16 * i)) << i;
    for (int i = 6; i < 300; ++i) EXPECT_EQ(lines[i], hexLine(0x8000 + 16 * i, link->blankSysImage.bytes)) << i;
    EXPECT_EQ(lines[299].substr(0, 9), ":1092B000");
    EXPECT_EQ(lines[300].substr(0, 9), ":1092C000");
    link->encodeTrunkCall(0);
    EXPECT_EQ(lines[300], hexLine(0x92C0, link->trunkCallImage.bytes));
    EXPECT_EQ(lines[301], hexLine(0x92D0, link->blankCallImage.bytes));
    EXPECT_EQ(lines[400], hexLine(0x9900, TFeatureImage().bytes));
}

TEST(ImageText, IsBuiltAlsoWhenTheOutcomeWillRefuseIt) {
    BoxRecorder boxes;
    Document doc;
    // Adjacent systems are numbered from 1: the value 2 names position 1, which holds a sysConv
    // system and so does not count as an existing neighbour. The message likewise calls position 0
    // system 1.
    doc.place(0, 0, sysTrunk).trunk.adjacent[0] = 2;
    doc.place(1, 1, sysConv);
    auto link = doc.link();
    EXPECT_EQ(link->buildImageText(), imageTextLength);
    EXPECT_EQ(link->systemDefinitionError, 1);
    EXPECT_EQ(link->callWritten, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Error in Trunking system 1. Adjacent system 2 does not exists");
}

// ---- Random documents ----

// What a read of the image of `doc` must give: positions in order, each record at its position.
void expectReadBack(const Document& doc, const Document& back, int seed) {
    const TSysRecord cleared;
    for (int p = 0; p < numSystems; ++p) {
        // An ASSERT here returns from this helper only; the calling test goes on with its next
        // step. The unary plus used on fields hands gtest a copied value instead of a reference
        // into the record.
        const int16_t type = doc.slots[p].type;
        ASSERT_EQ(+back.slots[p].type, type) << "seed " << seed << " position " << p;
        const TSysRecord& got = back.systems[p];
        ASSERT_EQ(+got.type, type);
        if (type == sysFree) {
            ASSERT_EQ(std::memcmp(&got, &cleared, sizeof got), 0) << "seed " << seed << " position " << p;
            continue;
        }
        ASSERT_EQ(+back.slots[p].recIndex, p);
        // The writer's record may sit at any index, so it is found through its slot, while the
        // reader stores what it decodes under the position number itself.
        const TSysRecord& sent = doc.systems[doc.slots[p].recIndex];
        if (type == sysTrunk) {
            ASSERT_EQ(std::memcmp(&got.trunk, &sent.trunk, sizeof got.trunk), 0) << "seed " << seed << " position " << p;
            ASSERT_EQ(std::memcmp(&got.conv, &cleared.conv, sizeof got.conv), 0);
        } else {
            ASSERT_EQ(std::memcmp(&got.conv, &sent.conv, sizeof got.conv), 0) << "seed " << seed << " position " << p;
            ASSERT_EQ(std::memcmp(&got.trunk, &cleared.trunk, sizeof got.trunk), 0);
        }
    }
    const TCallRecord clearedCall;
    for (int c = 0; c < numCalls; ++c) {
        const TCallRecord& sent = doc.calls[c];
        const TCallRecord& got = back.calls[c];
        ASSERT_EQ(+got.type, +sent.type) << "seed " << seed << " call " << c;
        if (sent.type == callFree) {
            // (Clearing empties the repeater texts by their first byte only.)
            ASSERT_EQ(std::memcmp(&got, &clearedCall, offsetof(TCallRecord, repTxFreq)), 0);
            // The OR is zero only when both texts start with a zero byte, that is, when both are
            // empty strings.
            ASSERT_EQ(got.repTxFreq[0] | got.repRxFreq[0], 0);
            ASSERT_EQ(+got.sysPos, freeSysPos);
            continue;
        }
        ASSERT_EQ(+got.sysPos, +sent.sysPos);
        if (sent.type == callTrunk) {
            ASSERT_EQ(std::memcmp(&got.trunk, &sent.trunk, sizeof got.trunk), 0) << "seed " << seed << " call " << c;
            ASSERT_EQ(std::memcmp(&got.conv, &clearedCall.conv, sizeof got.conv), 0);
        } else {
            ASSERT_EQ(std::memcmp(&got.conv, &sent.conv, sizeof got.conv), 0) << "seed " << seed << " call " << c;
            ASSERT_EQ(std::memcmp(&got.trunk, &clearedCall.trunk, sizeof got.trunk), 0);
        }
    }
    ASSERT_EQ(std::memcmp(&back.features, &doc.features, sizeof doc.features), 0) << "seed " << seed;
}

TEST(ImageText, RandomDocumentsReadBackEqual) {
    BoxRecorder boxes;
    for (int seed = 1; seed <= 2000; ++seed) {
        auto doc = std::make_unique<Document>();
        RandomDocument(seed).fill(*doc);
        auto writer = doc->link();
        // The feature image is set separately from the document's features and must be in place
        // before buildImageText() writes its line.
        writer->featureImage = TFeatureImage(doc->features);
        const int length = writer->buildImageText();
        ASSERT_EQ(length, imageTextLength);
        ASSERT_EQ(writer->systemDefinitionError, 0);

        auto back = std::make_unique<Document>();
        auto reader = back->link();
        ASSERT_EQ(reader->readImageText(writer->textBuffer, length), imageComplete) << "seed " << seed;
        expectReadBack(*doc, *back, seed);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// ---- Reading received text ----

struct Received : ::testing::Test {
    BoxRecorder boxes;
    std::unique_ptr<Document> doc = std::make_unique<Document>();
    std::unique_ptr<Document> back = std::make_unique<Document>();
    std::string text;  // the written image text, CR LF lines

    void SetUp() override {
        RandomDocument(7).fill(*doc);
        auto writer = doc->link();
        writer->featureImage = TFeatureImage(doc->features);
        text.assign(writer->textBuffer, writer->buildImageText());
    }
    // As received: the dialogue's echo in front, then the text changed by `change`.
    int read(std::string received) {
        received = "*DMP\r\n8000,990F,10\r\n" + received;
        // Source and destination are the same buffer, so the text is filtered in place; the
        // parameter is a copy, which leaves the fixture's text intact. A negative result means no
        // image start was found, and read() returns -1 without calling the reader.
        const long n = filterReceivedText(received.data(), received.size(), received.data());
        if (n < 0) return -1;
        return back->link()->readImageText(received.data(), static_cast<std::size_t>(n));
    }
    static std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text, so a replacement that contains the searched
        // string is not replaced again.
        for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
        return s;
    }
};

TEST_F(Received, CrLfDoubledLfAndLowercaseTextsDecode) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& received : {text, replaceAll(text, "\r\n", "\n"), replaceAll(text, "\r\n", "\n\n"), lower}) {
        *back = Document();
        ASSERT_EQ(read(received), imageComplete);
        expectReadBack(*doc, *back, 7);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Received, TextEndingEarlyKeepsWhatWasDecoded) {
    // Cut before call record 10's line: systems and calls 0..9 decode, features from the defaults.
    EXPECT_EQ(read(text.substr(0, 310 * hexLineLength)), imageStoppedQuietly);
    EXPECT_TRUE(boxes.shown.empty());
    for (int p = 0; p < numSystems; ++p) EXPECT_EQ(+back->slots[p].type, +doc->slots[p].type);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(+back->calls[c].type, +doc->calls[c].type);
    for (int c = 10; c < numCalls; ++c) EXPECT_EQ(+back->calls[c].type, callFree);
    TFeatureRecord fromDefaults;
    // The expected flags are 128 + 256 + 512 + 1024 + 4096 = 6016; the other fields keep the
    // values a new TFeatureRecord has.
    fromDefaults.featureFlags = 1 << 7 | 1 << 8 | 1 << 9 | 1 << 10 | 1 << 12;
    EXPECT_EQ(std::memcmp(&back->features, &fromDefaults, sizeof fromDefaults), 0);

    // A line cut short cannot hold its bytes: the message, and the call is not taken.
    *back = Document();
    // Twenty characters of call 10's line remain: nine of header and eleven of data, which is five
    // bytes and one lone digit.
    EXPECT_EQ(read(text.substr(0, 310 * hexLineLength + 20)), imageStoppedBoxed);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(+back->calls[10].type, callFree);
}

TEST_F(Received, ALineForAnotherAddressStopsItsLoopWithTheMessage) {
    std::string bad = text;
    // Only the nine header characters change: the count of 0x10 stays and the address becomes
    // 0x9901 where 0x9900 is due.
    bad.replace(400 * hexLineLength, 9, ":10990100");  // the features line
    EXPECT_EQ(read(bad), imageStoppedBoxed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Data Conversion Error - Make a read again");
    for (int c = 0; c < numCalls; ++c) EXPECT_EQ(+back->calls[c].type, +doc->calls[c].type);

    // A bad system line: the positions before it are kept, the system loop ends there.
    boxes.shown.clear();
    *back = Document();
    bad = text;
    bad.replace(6 * 3 * hexLineLength + 2 * hexLineLength, 9, ":10808000");  // in position 3
    EXPECT_EQ(read(bad), imageStoppedBoxed);
    EXPECT_FALSE(boxes.shown.empty());
    for (int p = 0; p < 3; ++p) EXPECT_EQ(+back->slots[p].type, +doc->slots[p].type);
    for (int p = 3; p < numSystems; ++p) EXPECT_EQ(+back->slots[p].type, sysFree);
}

TEST_F(Received, LinesWithoutLfOrWithoutImageStartDoNotDecode) {
    // The start of the image is still found here, so the text reaches the reader and fails there.
    // In the next check the changed first address hides the start, and the filter itself gives up.
    EXPECT_EQ(read(replaceAll(text, "\r\n", "")), imageStoppedBoxed);
    EXPECT_EQ(read(replaceAll(text, ":108000", ":108001")), -1);
}

TEST(ReadImage, KindMarksOfReceivedBlocks) {
    BoxRecorder boxes;
    Document doc;
    auto link = doc.link();
    // Positions 0..4 with byte 0 of 0xE0, 0x40, 0xE1, 0xFF, 0x7F; calls 0..3 with 0x80, 0xB2, 0xF1, 0x00.
    const uint8_t sysMarks[] = {0xE0, 0x40, 0xE1, 0xFF, 0x7F};
    const uint8_t callMarks[] = {0x80, 0xB2, 0xF1, 0x00};
    std::string text;
    for (int p = 0; p < numSystems; ++p) {
        TSysImage block = link->blankSysImage;
        if (p < 5) block.bytes[0] = sysMarks[p];
        for (int i = 0; i < 6; ++i) text += hexLine(sysImageAddress(p) + 16 * i, block.bytes + 16 * i);
    }
    for (int c = 0; c < numCalls; ++c) {
        TCallImage block = link->blankCallImage;
        if (c < 4) block.bytes[0] = callMarks[c];
        text += hexLine(callImageAddress(c), block.bytes);
    }
    text += hexLine(featureImageAddress, TFeatureImage().bytes);
    ASSERT_EQ(link->readImageText(text.data(), text.size()), imageComplete);
    const int16_t sysTypes[] = {sysConv, sysTrunk, sysFree, sysFree, sysTrunk};
    for (int p = 0; p < 5; ++p) EXPECT_EQ(+doc.slots[p].type, sysTypes[p]) << p;
    const int32_t callTypes[] = {callConv, callFree, callConv, callTrunk};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(+doc.calls[c].type, callTypes[c]) << c;
    // The low six bits of 0xF1 are 0x31, that is 49, the last position. In 0xB2 they are 0x32, or
    // 50, one past it, and that call comes out free.
    EXPECT_EQ(+doc.calls[2].sysPos, 49);
    EXPECT_EQ(+doc.calls[1].sysPos, freeSysPos);
    EXPECT_TRUE(boxes.shown.empty());
}

// ---- An outside Intel HEX reader ----

TEST(ImageText, OutsideIntelHexReaderSeesTheContiguousImage) {
    if (std::system("command -v srec_cat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "srec_cat (Debian package srecord) is not installed";
    BoxRecorder boxes;
    auto doc = std::make_unique<Document>();
    RandomDocument(11).fill(*doc);
    auto link = doc->link();
    link->featureImage = TFeatureImage(doc->features);
    const int length = link->buildImageText();

    // The image as the blocks give it, in address order.
    std::string image;
    for (int p = 0; p < numSystems; ++p) {
        const TSysSlot& s = doc->slots[p];
        const uint8_t* bytes = link->blankSysImage.bytes;
        if (s.type == sysTrunk) {
            link->encodeTrunkSystem(s.recIndex);
            bytes = link->trunkSysImage.bytes;
        } else if (s.type == sysConv) {
            link->encodeConvSystem(s.recIndex);
            bytes = link->convSysImage.bytes;
        }
        image.append(reinterpret_cast<const char*>(bytes), sysImageSize);
    }
    for (int c = 0; c < numCalls; ++c) {
        const uint8_t* bytes = link->blankCallImage.bytes;
        if (doc->calls[c].type == callTrunk) {
            link->encodeTrunkCall(c);
            bytes = link->trunkCallImage.bytes;
        } else if (doc->calls[c].type == callConv) {
            link->encodeConvCall(c);
            bytes = link->convCallImage.bytes;
        }
        image.append(reinterpret_cast<const char*>(bytes), callImageSize);
    }
    image.append(reinterpret_cast<const char*>(link->featureImage.bytes), featureImageSize);
    // 50 systems of 96 bytes, 100 calls of 16 and one feature block of 16 make 4800 + 1600 + 16 =
    // 6416, which ends at 0x990F.
    ASSERT_EQ(image.size(), 6416u);

    const std::string dir = ::testing::TempDir() + "qvr_radio_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const std::string hexPath = dir + "/qvr_image.hex", binPath = dir + "/qvr_image.bin", infoPath = dir + "/qvr_image.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before srec_cat opens it.
    std::ofstream(hexPath, std::ios::binary).write(link->textBuffer, length);
    // srec_cat checks every checksum and fails on a bad one.
    const std::string convert =
        "srec_cat '" + hexPath + "' -Intel -offset -0x8000 -o '" + binPath + "' -Binary >'" + infoPath + "' 2>&1";
    const std::string info = "srec_info '" + hexPath + "' -Intel >'" + infoPath + "' 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0) << readFile(infoPath);
    ASSERT_EQ(std::system(info.c_str()), 0) << readFile(infoPath);

    const std::string report = readFile(infoPath);
    EXPECT_NE(report.find("Data:   8000 - 990F"), std::string::npos) << report;  // one contiguous range
    const std::string read = readFile(binPath);
    // The offset of -0x8000 in the command moves the image to the start of the binary file; at its
    // own address it would have a gap of 32768 bytes in front.
    EXPECT_EQ(read.size(), 6416u);
    EXPECT_TRUE(read == image);

    // A wrong checksum is refused by the outside reader.
    std::string broken(link->textBuffer, length);
    // A line has 9 header characters and 32 data digits, so offset 41 is the first checksum digit.
    // The swap gives another valid digit in each case, leaving the checksum wrong but the line
    // well formed.
    broken[hexLineLength * 5 + 41] = broken[hexLineLength * 5 + 41] == '0' ? '1' : '0';
    std::ofstream(hexPath, std::ios::binary | std::ios::trunc) << broken;
    EXPECT_NE(std::system(convert.c_str()), 0);
    EXPECT_NE(readFile(infoPath).find("checksum mismatch"), std::string::npos);
    for (const std::string& path : {hexPath, binPath, infoPath}) std::remove(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace
