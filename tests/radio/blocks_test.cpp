// System, call and features blocks byte by byte, and the kind marks the read goes by.
#include "radio/codes.h"
#include "radio/image.h"
#include "radio/link.h"

#include "tests/support/box_recorder.h"
#include "tests/support/document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Widened to int, the bytes compare directly with brace lists of plain numbers such as 44 or 250,
// and a failed check prints them as numbers. There is no bounds check here, so the caller keeps n
// inside the block.
std::vector<int> bytesOf(const uint8_t* b, int n) { return std::vector<int>(b, b + n); }

// ---- System blocks ----

TEST(SystemBlock, ClearedTrunkingRecordGivesTheDefaultHeader) {
    Document doc;
    doc.place(0, 0, sysTrunk);
    auto link = doc.link();
    link->encodeTrunkSystem(0);
    // Byte 0 is 0x40 plus the home repeater, which is 1 in a cleared record. Byte 4 is 0xE0 plus
    // tacRepeater, also 1. Bytes 12 to 15 hold the four adjacent numbers, and 0 there is written
    // as 0xFF.
    const std::vector<int> header = {0x41, 0xFF, 0x00, 0x00, 0xE1, 0x00, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytesOf(link->trunkSysImage.bytes, 16), header);
    // No frequencies, no RIC: receive 7F FF under RIC 0, transmit FF FF.
    for (int r = 0; r < numRepeaters; ++r)
        EXPECT_EQ(bytesOf(link->trunkSysImage.bytes + 16 + 4 * r, 4), (std::vector<int>{0x7F, 0xFF, 0xFF, 0xFF}));
}

// Values too wide for their field lose their high bits instead of being refused or clamped, so a
// neighbouring field in the same byte is not disturbed.
TEST(SystemBlock, TrunkingFieldsAreCutToTheirWidth) {
    Document doc;
    TTrunkSysData& t = doc.place(0, 7, sysTrunk).trunk;
    t.area = 1;
    t.homeRepeater = 33;
    t.txInhibitLow = 300;
    t.txInhibitHigh = 250;
    t.tacRepeater = 20;
    t.tacId = 200;
    t.bandWidth = 0;
    t.pllStep = 0;
    t.txDataPolarity = 0;
    t.repeater[0].ric = 1;
    std::strcpy(t.repeater[0].rxFreq, "445");
    std::strcpy(t.repeater[0].txFreq, "512.0");
    std::strcpy(t.repeater[1].rxFreq, "450.125");
    auto link = doc.link();
    link->encodeTrunkSystem(7);
    const uint8_t* b = link->trunkSysImage.bytes;
    // Home repeater 33 keeps five bits and becomes 1, and area 1 adds 0x20, so byte 0 is 0x40 +
    // 0x20 + 1 = 0x61. The three switches at 0 clear the low three bits of byte 1. The low inhibit
    // limit 300 keeps its low byte, 300 - 256 = 44, and tacRepeater 20 gives 0xE0 + 20 = 0xF4.
    EXPECT_EQ(bytesOf(b, 6), (std::vector<int>{0x61, 0xF8, 44, 250, 0xF4, 200}));
    // 445 MHz has code 0x2D50 and 512 MHz has 0x4240. RIC 1 sets bit 7 of the receive pair, giving
    // AD 50. The transmit pair has that bit set whatever the RIC is, giving C2 40.
    EXPECT_EQ(bytesOf(b + 16, 4), (std::vector<int>{0xAD, 0x50, 0xC2, 0x40}));
    // This repeater's RIC is still 0, so the receive code 0x2EEA goes out with bit 7 clear.
    EXPECT_EQ(bytesOf(b + 20, 2), (std::vector<int>{0x2E, 0xEA}));
    // The encoder pads the record's short texts.
    EXPECT_STREQ(t.repeater[0].txFreq, "512.0000");
    EXPECT_STREQ(t.repeater[1].rxFreq, "450.1250");
    // A text of three digits without a point is encoded as whole MHz but is left unpadded in the
    // record.
    EXPECT_STREQ(t.repeater[0].rxFreq, "445");
}

// With RIC 1 the empty receive code 7F FF gains bit 7 and becomes FF FF, so the repeater's four
// bytes look just like unwritten ones. With RIC 0 an empty repeater still differs from them in one
// bit. Repeater 3 starts at 16 + 3 * 4 = 28.
TEST(SystemBlock, EmptyTrunkingRepeaterWithRicIsAllOnes) {
    Document doc;
    doc.place(0, 0, sysTrunk).trunk.repeater[3].ric = 1;
    auto link = doc.link();
    link->encodeTrunkSystem(0);
    EXPECT_EQ(bytesOf(link->trunkSysImage.bytes + 16 + 12, 4), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(SystemBlock, AdjacentNumbersAreWrittenAndReadBack) {
    BoxRecorder boxes;
    Document doc;
    // Every position gets a trunking system, so all the adjacent numbers used below exist and no
    // message box may appear.
    for (int p = 0; p < numSystems; ++p) doc.place(p, p, sysTrunk);
    TTrunkSysData& t = doc.systems[0].trunk;
    const int32_t adjacent[4] = {0, 1, 50, 2};
    std::memcpy(t.adjacent, adjacent, sizeof adjacent);
    auto link = doc.link();
    link->encodeTrunkSystem(0);
    // A number n is stored as n - 1 in the low six bits with the top two bits set: 1 gives 0xC0,
    // 50 gives 0xC0 + 49 = 0xF1. No neighbour, 0, becomes -1, which cut to six bits is 63 and
    // gives 0xFF.
    EXPECT_EQ(bytesOf(link->trunkSysImage.bytes + 12, 4), (std::vector<int>{0xFF, 0xC0, 0xF1, 0xC1}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(link->systemDefinitionError, 0);

    doc.systems[1].clear();
    // Encoder and decoder share trunkSysImage, so this reads back what record 0 just wrote and
    // puts it into record 1. Clearing record 1 first makes sure the numbers come from the block.
    link->decodeTrunkSystem(1);
    EXPECT_EQ(std::memcmp(doc.systems[1].trunk.adjacent, adjacent, sizeof adjacent), 0);
}

// Adjacent numbers are positions counted from 1, while the encoder is given a record index. The
// message must therefore name system 3, for position 2, although record 9 is being encoded. A bad
// number raises the box and the error mark, but is still written to the block.
TEST(SystemBlock, AdjacentSystemThatIsNotTrunkingIsReported) {
    struct Case {
        int32_t adjacent;
        const char* text;  // nullptr: no box
        int byte12;        // the number cut to the block field's six bits
    };
    // The trunking system is at position 2, record 9; position 4 is conventional, 6 free,
    // 0 trunking. Positions 7..49 are free slots whose recIndex is 0.
    const Case cases[] = {
        {5, "Error in Trunking system 3. Adjacent system 5 does not exists", 0xC4},
        {7, "Error in Trunking system 3. Adjacent system 7 does not exists", 0xC6},
        {1, nullptr, 0xC0},
        {3, nullptr, 0xC2},  // itself
        {51, "Error in Trunking system 3. Adjacent system 51 does not exists", 0xF2},
        {-1, "Error in Trunking system 3. Adjacent system -1 does not exists", 0xFE},
        {64, "Error in Trunking system 3. Adjacent system 64 does not exists", 0xFF},
        {INT32_MIN, "Error in Trunking system 3. Adjacent system -2147483648 does not exists", 0xFF},
    };
    // Recorder, document and link are built anew for each case, so one case's box or error mark
    // cannot satisfy the next.
    for (const Case& c : cases) {
        BoxRecorder boxes;
        Document doc;
        doc.place(0, 3, sysTrunk);
        doc.place(1, 4, sysConv);
        doc.place(2, 9, sysTrunk).trunk.adjacent[0] = c.adjacent;
        // Record 0 is a trunking system, and the free slots also carry recIndex 0. A check that
        // followed the index of a free slot would land here and accept adjacent system 7, so the
        // lookup has to see first that the position is in use.
        doc.place(3, 0, sysTrunk);
        doc.place(4, 1, sysConv);
        auto link = doc.link();
        link->encodeTrunkSystem(9);
        // The cut also applies to numbers out of range: -1 is stored as -2, whose low six bits are
        // 62, giving 0xFE. Number 64 becomes 63 and so ends up as 0xFF, the same byte as no
        // neighbour.
        EXPECT_EQ(link->trunkSysImage.bytes[12], c.byte12) << c.adjacent;
        if (!c.text) {
            EXPECT_TRUE(boxes.shown.empty()) << c.adjacent;
            EXPECT_EQ(link->systemDefinitionError, 0);
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u) << c.adjacent;
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].options, 0x0401);
        EXPECT_EQ(link->systemDefinitionError, 1);
    }
}

// To name the system, the encoder has to find the position that holds the record. Searching for
// recIndex 0 alone would stop at free position 0 and report system 1 instead of 6.
TEST(SystemBlock, AdjacentErrorNamesThePositionInUseNotAFreeSlot) {
    BoxRecorder boxes;
    Document doc;
    // Record 0 sits at position 5; positions 0..4 are free slots whose recIndex is also 0.
    TTrunkSysData& t = doc.place(5, 0, sysTrunk).trunk;
    t.adjacent[0] = 2;
    // System 6 is the system itself, which counts as an existing trunking system, so only the
    // entries 2 and 3 are reported.
    t.adjacent[1] = 6;
    t.adjacent[2] = 3;
    auto link = doc.link();
    link->encodeTrunkSystem(0);
    ASSERT_EQ(boxes.shown.size(), 2u);  // one box per bad entry
    EXPECT_EQ(boxes.shown[0].text, "Error in Trunking system 6. Adjacent system 2 does not exists");
    EXPECT_EQ(boxes.shown[1].text, "Error in Trunking system 6. Adjacent system 3 does not exists");
    EXPECT_EQ(bytesOf(link->trunkSysImage.bytes + 12, 4), (std::vector<int>{0xC1, 0xC5, 0xC2, 0xFF}));
}

// A conventional repeater gets bit 7 in both pairs with no RIC being set, so 445 MHz is AD 50 here
// as well.
TEST(SystemBlock, ConventionalBlockSetsBit7OfEveryFrequencyPair) {
    Document doc;
    TConvSysData& v = doc.place(0, 2, sysConv).conv;
    v.bandWidth = 0;
    v.txData = 0;
    std::strcpy(v.repeater[0].rxFreq, "445.0000");
    std::strcpy(v.repeater[0].txFreq, "512.0000");
    auto link = doc.link();
    link->encodeConvSystem(2);
    const uint8_t* b = link->convSysImage.bytes;
    // Byte 0 is the fixed mark 0xE0. In byte 1, bandWidth and txData at 0 clear bits 0 and 2,
    // while pllStep keeps its cleared value 1, which the decode below confirms.
    EXPECT_EQ(bytesOf(b, 16), (std::vector<int>{0xE0, 0xFA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytesOf(b + 16, 4), (std::vector<int>{0xAD, 0x50, 0xC2, 0x40}));
    EXPECT_EQ(bytesOf(b + 20, 4), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));  // empty as in a blank block

    doc.systems[3].clear();
    // Decoding goes by record index alone, so record 3 needs no position in the document.
    link->decodeConvSystem(3);
    EXPECT_STREQ(doc.systems[3].conv.repeater[0].rxFreq, "445.0000");
    EXPECT_STREQ(doc.systems[3].conv.repeater[0].txFreq, "512.0000");
    // The unary plus promotes the field to int, so a failure prints a number instead of a
    // character. It also hands the macro a temporary, not a reference to the field.
    EXPECT_EQ(+doc.systems[3].conv.repeater[1].txFreq[0], 0);
    EXPECT_EQ(+doc.systems[3].conv.bandWidth, 0);
    EXPECT_EQ(+doc.systems[3].conv.pllStep, 1);
    EXPECT_EQ(+doc.systems[3].conv.txData, 0);
}

// Valid record indices are 0 to 49, so 50 is the first one past the end. The images must still
// equal the blank block afterwards, which shows that the encoders returned before writing.
TEST(SystemBlock, IndicesOutOfRangeTouchNothing) {
    Document doc;
    auto link = doc.link();
    for (int index : {-1, 50, 32767}) {
        link->encodeTrunkSystem(index);
        link->encodeConvSystem(index);
        link->decodeTrunkSystem(index);
        link->decodeConvSystem(index);
    }
    EXPECT_EQ(std::memcmp(link->trunkSysImage.bytes, link->blankSysImage.bytes, sysImageSize), 0);
    EXPECT_EQ(std::memcmp(link->convSysImage.bytes, link->blankSysImage.bytes, sysImageSize), 0);
}

// ---- Call blocks ----

TEST(BlockKind, ByteZeroOfSystemAndCallBlocks) {
    // Conventional calls: bit 7 set and a system position up to 49 (the encoder writes 0xC0 to 0xF1).
    struct Case {
        int byte0, system, call;
    };
    // A system block is trunking from 0x40 to 0x7F and conventional at exactly 0xE0. A call block
    // is trunking whenever bit 7 is clear. With bit 7 set, the low six bits decide: 0xB1 and 0xF1
    // hold 49 and are conventional, 0xB2 and 0xF2 hold 50 and are free. Bit 6 plays no part for
    // calls, so 0x80 counts like 0xC0.
    const Case cases[] = {
        {0x00, blockFree, blockTrunk}, {0x3F, blockFree, blockTrunk}, {0x40, blockTrunk, blockTrunk},
        {0x43, blockTrunk, blockTrunk}, {0x7F, blockTrunk, blockTrunk}, {0x80, blockFree, blockConv},
        {0xB1, blockFree, blockConv},  {0xB2, blockFree, blockFree},  {0xBF, blockFree, blockFree},
        {0xC0, blockFree, blockConv},  {0xDF, blockFree, blockConv},  {0xE0, blockConv, blockConv},
        {0xE1, blockFree, blockConv},  {0xF1, blockFree, blockConv},  {0xF2, blockFree, blockFree},
        {0xFF, blockFree, blockFree},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sysBlockKind(static_cast<uint8_t>(c.byte0)), c.system) << c.byte0;
        EXPECT_EQ(callBlockKind(static_cast<uint8_t>(c.byte0)), c.call) << c.byte0;
    }
}

// Byte 0 is 0x40 plus the system position, here 3. Unset IDs and an empty name leave 0xFF from
// byte 4 on, and a completed encode sets callWritten.
TEST(CallBlock, ClearedTrunkingCall) {
    Document doc;
    doc.calls[5].type = callTrunk;
    doc.calls[5].sysPos = 3;
    auto link = doc.link();
    link->encodeTrunkCall(5);
    EXPECT_EQ(bytesOf(link->trunkCallImage.bytes, 16),
              (std::vector<int>{0x43, 0x1E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF}));
    EXPECT_EQ(link->callWritten, 1);
}

TEST(CallBlock, ConventionalPhoneCallWithName) {
    Document doc;
    TCallRecord& call = doc.calls[0];
    call.type = callConv;
    call.sysPos = 0;
    call.conv.callType = 0;
    call.conv.callOptions = 1;
    call.conv.txPower = 0;
    call.conv.repeaterNo = 20;
    std::strcpy(call.conv.name, "ABC");
    auto link = doc.link();
    EXPECT_EQ(link->callWritten, 0);
    link->encodeConvCall(0);
    // Position 0 gives 0xC0, and repeater 20 gives 0xE0 + 20 = 0xF4 in byte 2. Bytes 4 and 5 are
    // the tone bytes, 0xFF for no tone. The name starts at byte 6 and is filled up with 0xFF to
    // ten characters.
    EXPECT_EQ(bytesOf(link->convCallImage.bytes, 16),
              (std::vector<int>{0xC0, 0xCF, 0xF4, 0xFF, 0xFF, 0xFF, 0x41, 0x42, 0x43, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF}));
    EXPECT_EQ(link->callWritten, 1);
}

TEST(CallBlock, NamesEndAtTheirFirstNul) {
    Document doc;
    TTrunkCallData& t = doc.calls[1].trunk;
    // Copied with memcpy because strcpy would stop at the inner NUL. The letters behind it stay in
    // the field and must not reach the block. The escape ends at \0, since E is not an octal
    // digit.
    std::memcpy(t.name, "ABC\0EFGHIJ", 11);
    auto link = doc.link();
    link->encodeTrunkCall(1);
    EXPECT_EQ(bytesOf(link->trunkCallImage.bytes + 6, 10),
              (std::vector<int>{0x41, 0x42, 0x43, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    std::memcpy(t.name, "ABCDEFGHIJK", 11);  // eleven characters, no NUL: ten are written
    link->encodeTrunkCall(1);
    EXPECT_EQ(std::memcmp(link->trunkCallImage.bytes + 6, "ABCDEFGHIJ", 10), 0);
    // The Z occupies the place of the terminator, so the comparison below holds only if the
    // decoder writes the NUL itself.
    doc.calls[2].trunk.name[10] = 'Z';
    link->decodeTrunkCall(2);
    EXPECT_STREQ(doc.calls[2].trunk.name, "ABCDEFGHIJ");
}

TEST(CallBlock, TrunkingCallDecodes) {
    Document doc;
    TCallRecord& call = doc.calls[9];
    call.type = callTrunk;
    call.sysPos = 49;
    call.trunk.callType = 0;
    call.trunk.callOptions = 7;
    call.trunk.txPower = 0;
    call.trunk.rxId = 250;
    call.trunk.txId = 0;
    std::strcpy(call.trunk.name, "DISPATCH 1");
    auto link = doc.link();
    link->encodeTrunkCall(9);
    // Position 49 gives 0x40 + 49 = 0x71. The call options 7 fill the top three bits of byte 1,
    // and transmit ID 0 is written as 0xFF.
    EXPECT_EQ(bytesOf(link->trunkCallImage.bytes, 6), (std::vector<int>{0x71, 0xEF, 0xFF, 0xFF, 250, 0xFF}));
    link->decodeTrunkCall(10);
    // This is a reference into the document, so the checks after the second decode see the new
    // values without fetching the record again.
    const TCallRecord& back = doc.calls[10];
    EXPECT_EQ(+back.sysPos, 49);
    EXPECT_EQ(std::memcmp(&back.trunk, &call.trunk, sizeof call.trunk), 0);
    // IDs keep their low byte; 255 reads back as "none".
    call.trunk.rxId = 0x1FF;
    call.trunk.txId = 0x105;
    // The link reads the record when it encodes, so IDs changed after the link was made are picked
    // up. 0x1FF is cut to 0xFF, the mark for no ID, and 0x105 is cut to 5.
    link->encodeTrunkCall(9);
    link->decodeTrunkCall(10);
    EXPECT_EQ(+back.trunk.rxId, 0);
    EXPECT_EQ(+back.trunk.txId, 5);
}

TEST(CallBlock, ConventionalCallDecodesTones) {
    Document doc;
    TCallRecord& call = doc.calls[0];
    call.type = callConv;
    call.sysPos = 12;
    call.conv.callOptions = 2;
    call.conv.rxCode = toneCtcssShifted;
    std::strcpy(call.conv.rxTone, "254.1");
    call.conv.txCode = toneDcs;
    // The text is in the form the decoder writes. "023" would give the same tone byte, 128, but
    // would fail the byte comparison of the two records at the end.
    std::strcpy(call.conv.txTone, "23.00");
    call.conv.repeaterNo = 7;
    auto link = doc.link();
    link->encodeConvCall(0);
    // Position 12 gives 0xC0 + 12 = 0xCC and repeater 7 gives 0xE7. Tone 254.1 is CTCSS code 41,
    // and the shifted mode adds 64, which makes 105.
    EXPECT_EQ(bytesOf(link->convCallImage.bytes, 6), (std::vector<int>{0xCC, 0x3F, 0xE7, 0xFF, 105, 128}));
    link->decodeConvCall(1);
    EXPECT_EQ(+doc.calls[1].sysPos, 12);
    EXPECT_EQ(std::memcmp(&doc.calls[1].conv, &call.conv, sizeof call.conv), 0);
}

// Valid call indices are 0 to 99. callWritten must stay 0 too, because it marks a call block that
// has really been encoded.
TEST(CallBlock, IndicesOutOfRangeTouchNothing) {
    Document doc;
    auto link = doc.link();
    for (int index : {-1, 100, 1000}) {
        link->encodeTrunkCall(index);
        link->encodeConvCall(index);
        link->decodeTrunkCall(index);
        link->decodeConvCall(index);
    }
    EXPECT_EQ(link->callWritten, 0);
    EXPECT_EQ(std::memcmp(link->trunkCallImage.bytes, link->blankCallImage.bytes, callImageSize), 0);
}

// ---- Features block ----

const std::vector<int> defaultBlock = {0xFF, 0xFF, 0x80, 0xFF, 0xC4, 0xF2, 0xFF, 0xE5,
                                       0xFF, 0xFF, 0x0C, 0x32, 0x2F, 0x6D, 0xFF, 0xFF};

// An image built without a record, and the one a new link holds, differ from the image of a
// default record in bytes 3 and 4: the four tone bits and flag 12 are set in them.
TEST(FeaturesBlock, DefaultsAndTheDefaultRecord) {
    EXPECT_EQ(bytesOf(TFeatureImage().bytes, 16), defaultBlock);
    Document doc;
    EXPECT_EQ(bytesOf(doc.link()->featureImage.bytes, 16), defaultBlock);
    EXPECT_EQ(bytesOf(TFeatureImage(TFeatureRecord()).bytes, 16),
              (std::vector<int>{0xFF, 0xFF, 0x80, 0xF0, 0xC0, 0xF2, 0xFF, 0xE5, 0xFF, 0xFF, 0x0C, 0x32, 0x2F, 0x6D,
                                0xFF, 0xFF}));
}

TEST(FeaturesBlock, DefaultBlockDecodesToTheRecordDefaultsWithItsTones) {
    Document doc;
    auto link = doc.link();
    link->decodeFeatures();
    TFeatureRecord expected;
    // Flags 7 to 10 come from the low half of byte 3, which is 0xF in the default block, and flag
    // 12 from bit 2 of byte 4, which is 0xC4.
    expected.featureFlags = 1 << 7 | 1 << 8 | 1 << 9 | 1 << 10 | 1 << 12;
    EXPECT_EQ(std::memcmp(&doc.features, &expected, sizeof expected), 0);
}

TEST(FeaturesBlock, FieldsAndTheirCodes) {
    struct Case {
        const char* what;
        void (*set)(TFeatureRecord&);
        int byte, value;
    };
    // Most values that are 0 or outside their range become all ones in their bits, but a drop
    // delay of -1 falls back to 2. Fields share bytes: VOX 2 and DTMF hang 5 give 0xE0 + 5 * 4 + 2
    // = 0xF6. Key A 7 is written as 0 in the high half of byte 9, and off is written as 0xF. Key
    // calls are stored less one, so call 100 is 0x63.
    const Case cases[] = {
        {"revert 2", [](TFeatureRecord& f) { f.revert = 2; }, 1, 0xFE},
        {"revert 0", [](TFeatureRecord& f) { f.revert = 0; }, 1, 0xFF},
        {"revert 3 (outside)", [](TFeatureRecord& f) { f.revert = 3; }, 1, 0xFF},
        {"vox 2, dtmf hang 5", [](TFeatureRecord& f) { f.voxHangTime = 2, f.dtmfHangTime = 5; }, 7, 0xF6},
        {"vox 0, dtmf hang 0", [](TFeatureRecord& f) { f.voxHangTime = 0, f.dtmfHangTime = 0; }, 7, 0xFF},
        {"key A call select, key B off", [](TFeatureRecord& f) { f.keyA = 7, f.keyB = 0; }, 9, 0x0F},
        {"key A 8 (outside)", [](TFeatureRecord& f) { f.keyA = 8, f.keyB = 3; }, 9, 0xF3},
        {"dwell 9, drop 0", [](TFeatureRecord& f) { f.txDwell = 9, f.scanDropDelay = 0; }, 5, 0x9F},
        {"dwell 10 (outside)", [](TFeatureRecord& f) { f.txDwell = 10, f.scanDropDelay = -1; }, 5, 0xF2},
        {"time-outs 5 and 6", [](TFeatureRecord& f) { f.dispatchTimeOut = 5, f.phoneTimeOut = 6; }, 6, 0x56},
        {"time-outs outside", [](TFeatureRecord& f) { f.dispatchTimeOut = 6, f.phoneTimeOut = 7; }, 6, 0xFF},
        {"menus", [](TFeatureRecord& f) { f.featureFlags = 0x7F; }, 2, 0xFF},
        {"tones", [](TFeatureRecord& f) { f.featureFlags = 1 << 7 | 1 << 10; }, 3, 0xF9},
        {"scan bits", [](TFeatureRecord& f) { f.featureFlags = 1 << 13 | 1 << 11; }, 4, 0xC3},
        {"switches take bit 0", [](TFeatureRecord& f) { f.dtmfRedial = 3, f.dtmfKeyPadEncode = 2, f.directSelect = 1; }, 4, 0xE8},
        {"squelch low byte", [](TFeatureRecord& f) { f.sqWideClose = 0x1FF; }, 13, 0xFF},
        {"key call A 100", [](TFeatureRecord& f) { f.keyACall = 100; }, 14, 0x63},
        {"key call A 1", [](TFeatureRecord& f) { f.keyACall = 1; }, 14, 0x00},
        {"key call B 101 names no call", [](TFeatureRecord& f) { f.keyBCall = 101; }, 15, 0xFF},
        {"key call B -5 names no call", [](TFeatureRecord& f) { f.keyBCall = -5; }, 15, 0xFF},
    };
    for (const Case& c : cases) {
        // Starting from a default record, the half of a shared byte that a case does not set keeps
        // its default.
        TFeatureRecord f;
        c.set(f);
        EXPECT_EQ(TFeatureImage(f).bytes[c.byte], c.value) << c.what;
    }
}

TEST(FeaturesBlock, CodesWithoutMeaningKeepTheClearedRecord) {
    Document doc;
    auto link = doc.link();
    uint8_t* b = link->featureImage.bytes;
    b[1] = 0xFC;  // revert code 0
    b[5] = 0x0A;  // dwell code 0, drop-out code 10
    b[6] = 0x07;  // dispatch 0, phone 7
    // This byte is 0xF8, so both hang times hold codes without a meaning and read back as 1, their
    // cleared value.
    b[7] = 0xE0 | 6 << 2 | 0;  // DTMF hang 6, VOX 0
    b[9] = 0x8E;  // key A 8, key B 14
    b[14] = 99;
    b[15] = 0xFE;
    link->decodeFeatures();
    const TFeatureRecord cleared;
    const TFeatureRecord& f = doc.features;
    EXPECT_EQ(+f.revert, +cleared.revert);
    EXPECT_EQ(+f.txDwell, +cleared.txDwell);
    EXPECT_EQ(+f.scanDropDelay, 2);
    EXPECT_EQ(+f.dispatchTimeOut, +cleared.dispatchTimeOut);
    EXPECT_EQ(+f.phoneTimeOut, +cleared.phoneTimeOut);
    EXPECT_EQ(+f.dtmfHangTime, 1);
    EXPECT_EQ(+f.voxHangTime, 1);
    EXPECT_EQ(+f.keyA, 0);
    EXPECT_EQ(+f.keyB, 0);
    EXPECT_EQ(+f.keyACall, 100);
    // Key calls are read as the byte plus one, without the limit of 100 the encoder applies: 0xFE
    // gives 255. Only 0xFF reads as no call.
    EXPECT_EQ(+f.keyBCall, 255);
}

TEST(FeaturesBlock, KeysReadBack) {
    Document doc;
    doc.features.keyA = 7;
    doc.features.keyB = 0;
    doc.features.keyACall = 100;
    doc.features.keyBCall = 0;
    auto link = doc.link();
    // A new link starts with the default block, not with the document's features, so the image is
    // put in by hand. It has to be built before the record is reset in the next step.
    link->featureImage = TFeatureImage(doc.features);
    doc.features = TFeatureRecord();
    // Values different from the encoded ones, so that decoding has to overwrite them and cannot
    // pass by leaving them alone.
    doc.features.keyA = 3;
    doc.features.keyACall = 5;
    link->decodeFeatures();
    EXPECT_EQ(+doc.features.keyA, 7);
    EXPECT_EQ(+doc.features.keyB, 0);
    EXPECT_EQ(+doc.features.keyACall, 100);
    EXPECT_EQ(+doc.features.keyBCall, 0);
}

}  // namespace
