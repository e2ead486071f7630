/*
 * Turns the document into the radio's hex text and decodes such text back into the document. Both
 * directions go through scratch blocks in the link, which the next block of the same kind
 * overwrites, so each block is written out or decoded before the next is handled. The read loops
 * share one stream and must run in address order: systems, calls, features. The document belongs
 * to the caller; the link owns only its text buffer.
 */
#include "radio/link.h"

#include "radio/hex.h"
#include "tv/msgbox.h"

#include <cstring>
#include <new>
#include <sstream>
#include <string>

TRadioLink::TRadioLink(TSysRecord* systems, TCallRecord* calls, TFeatureRecord* features,
                       TSysSlot* slots, TComSetting* comSetting, TStatusLine* statusLine)
    : slots(slots), comSetting(comSetting), systems(systems), calls(calls), features(features),
      textPtr(nullptr), textBuffer(nullptr), systemDefinitionError(0), callWritten(0),
      keyCallMissing(0), statusLine(statusLine) {
    // Byte 0 of 0xFF counts as free for systems and calls alike, so a blank block that is sent
    // reads back as unused.
    std::memset(blankSysImage.bytes, 0xFF, sizeof blankSysImage.bytes);
    std::memset(blankCallImage.bytes, 0xFF, sizeof blankCallImage.bytes);
    trunkSysImage = convSysImage = blankSysImage;
    trunkCallImage = convCallImage = blankCallImage;

    textBuffer = new (std::nothrow) char[textBufferSize];
    if (!textBuffer) {
        messageBox("Memory error", mfWarning | mfOKButton);
        return;
    }
    textBuffer[0] = 0;
    // A key call outside 1..100 (only possible from a document file) names no call either.
    const int32_t keyCall = features->keyACall;
    // The range tests come before the lookup, so a number such as 101 is flagged without indexing
    // calls[100].
    if (keyCall != 0 && (keyCall < 1 || keyCall > numCalls || calls[keyCall - 1].type == callFree))
        keyCallMissing = 1;
}

TRadioLink::~TRadioLink() { delete[] textBuffer; }

// buildImageText does no bounds checks and relies on this: 401 lines of 45 characters make 18045,
// and the strict comparison leaves room for the NUL.
static_assert(imageLines * hexLineLength == imageTextLength && imageTextLength < textBufferSize);

int TRadioLink::buildImageText() {
    if (!textBuffer) return 0;
    textPtr = textBuffer;
    char* out = textBuffer;

    for (int p = 0; p < numSystems; ++p) {
        const TSysSlot& slot = slots[p];
        // A slot whose record index is out of range is sent as a blank block, like a free
        // position.
        const bool known = slot.recIndex >= 0 && slot.recIndex < numSystems;
        const TSysImage* source = &blankSysImage;
        if (known && slot.type == sysTrunk) {
            encodeTrunkSystem(slot.recIndex);
            source = &trunkSysImage;
        } else if (known && slot.type == sysConv) {
            encodeConvSystem(slot.recIndex);
            source = &convSysImage;
        }
        // The address comes from the position, the contents from the record: if slot 0 names
        // record 49, that record goes to 0x8000. Each system takes 6 lines, or 270 characters.
        out += writeHexLines(out, sysImageAddress(p), source->bytes, sysImageSize);
    }

    for (int c = 0; c < numCalls; ++c) {
        const TCallImage* source = &blankCallImage;
        if (calls[c].type == callTrunk) {
            encodeTrunkCall(c);
            source = &trunkCallImage;
        } else if (calls[c].type == callConv) {
            encodeConvCall(c);
            source = &convCallImage;
        }
        out += writeHexLine(out, callImageAddress(c), source->bytes);
    }

    // Sent as it stands, so the caller must first assign featureImage from the record if its
    // fields are to reach the radio.
    out += writeHexLine(out, featureImageAddress, featureImage.bytes);
    *out = 0;
    return static_cast<int>(out - textBuffer);
}

int TRadioLink::readSystemBlocks(std::istream& in) {
    for (int p = 0; p < numSystems; ++p) {
        const uint16_t a = sysImageAddress(p);
        // Taken before the read, because a block that proves not to be conventional is read a
        // second time from here.
        const std::streampos start = in.tellg();
        if (readBlock(convSysImage.bytes, a, a + sysImageSize, in)) return 1;
        int kind = blockConv;
        if (convSysImage.bytes[0] != 0xE0) {
            // Read the same lines again into the trunking block: back to where they began.
            in.seekg(start);
            // The result can be ignored, since these same lines have just passed every check.
            readBlock(trunkSysImage.bytes, a, a + sysImageSize, in);
            kind = sysBlockKind(trunkSysImage.bytes[0]);
        }
        // The slot and record stay untouched, so old contents survive unless the document was
        // cleared before the read.
        if (kind == blockFree) continue;
        slots[p].recIndex = static_cast<int16_t>(p);
        slots[p].type = static_cast<int16_t>(kind);
        systems[p].type = static_cast<int16_t>(kind);
        if (kind == blockTrunk)
            decodeTrunkSystem(p);
        else
            decodeConvSystem(p);
    }
    return 0;
}

int TRadioLink::readCallBlocks(std::istream& in) {
    for (int c = 0; c < numCalls; ++c) {
        const uint16_t a = callImageAddress(c);
        const std::streampos start = in.tellg();
        if (readBlock(convCallImage.bytes, a, a + callImageSize, in)) return 1;
        // Examples: 0xC5 has bit 7 set and low bits of 5, so it is conventional; 0x05 is trunking;
        // 0xFF has low bits of 63 and is free.
        const int kind = callBlockKind(convCallImage.bytes[0]);
        if (kind == blockConv) {
            calls[c].type = callConv;
            decodeConvCall(c);
        } else if (kind == blockTrunk) {
            in.seekg(start);
            readBlock(trunkCallImage.bytes, a, a + callImageSize, in);
            calls[c].type = callTrunk;
            decodeTrunkCall(c);
        }
    }
    return 0;
}

int TRadioLink::readFeatureBlock(std::istream& in) {
    const int result = readBlock(featureImage.bytes, featureImageAddress, imageEnd, in);
    // Runs even after a stop, on whatever featureImage then holds.
    decodeFeatures();
    return result;
}

int TRadioLink::readImage(std::istream& in) {
    int result = imageComplete;
    // Once boxed, the result stays boxed: after a bad system line, a later loop that runs out of
    // text does not turn it into a quiet stop.
    auto note = [&](int stopped) {
        // A loop that stopped with the stream still good stopped at a bad line, after its box.
        if (stopped) result = (result == imageStoppedBoxed || !in.fail()) ? imageStoppedBoxed : imageStoppedQuietly;
    };
    note(readSystemBlocks(in));
    note(readCallBlocks(in));
    note(readFeatureBlock(in));
    return result;
}

int TRadioLink::readImageText(const char* text, std::size_t length) {
    std::istringstream in(std::string(text, length));
    return readImage(in);
}
