// The radio link: one object per radio transfer, working on the document through pointers.
#pragma once

#include "app/records.h"
#include "radio/image.h"

#include <cstddef>
#include <cstdint>
#include <istream>

class TStatusLine;

constexpr std::size_t textBufferSize = 19456;

// Results of readImage.
enum : int {
    imageComplete = 0,       // every block was read
    imageStoppedBoxed = 1,   // a loop stopped and "Data Conversion Error - Make a read again" was shown
    imageStoppedQuietly = 2  // a loop stopped at the end of the text; no box was shown
};

class TRadioLink {
public:
    TSysImage blankSysImage;     // all 0xFF: sent for a free position
    TCallImage blankCallImage;   // all 0xFF: sent for a free call record
    TSysImage trunkSysImage;     // scratch block of a trunking system
    TSysImage convSysImage;      // scratch block of a conventional system; reads go here first
    TCallImage trunkCallImage;   // scratch block of a trunking call
    TCallImage convCallImage;    // scratch block of a conventional call; reads go here first
    TFeatureImage featureImage;  // defaults until the Write command or a read replaces it
    TSysSlot* slots;             // the 50-entry system order table
    TComSetting* comSetting;
    TSysRecord* systems;         // 50
    TCallRecord* calls;          // 100
    TFeatureRecord* features;
    char* textPtr;               // the text being sent or received; textBuffer during a transfer
    char* textBuffer;            // textBufferSize bytes owned by the link; null when it could not be had
    int16_t systemDefinitionError;  // a trunking system names an adjacent system that is not trunking
    int16_t callWritten;            // at least one call block was encoded
    int16_t keyCallMissing;         // key A's call names no call in use
    TStatusLine* statusLine;

    // Stores the pointers and allocates textBuffer ("Memory error" box when that fails); then,
    // when key A has a call, sets keyCallMissing if that call record is free or the number is
    // outside 1 to 100.
    TRadioLink(TSysRecord* systems, TCallRecord* calls, TFeatureRecord* features, TSysSlot* slots,
               TComSetting* comSetting, TStatusLine* statusLine);
    ~TRadioLink();
    TRadioLink(const TRadioLink&) = delete;
    TRadioLink& operator=(const TRadioLink&) = delete;

    // System blocks. The encoders take a record index and build trunkSysImage / convSysImage;
    // encodeTrunkSystem runs the adjacent system check (one 0x0401 box per bad entry, sets
    // systemDefinitionError). Both pad short frequency texts of the record in place. The
    // decoders fill the trunk / conv part of systems[pos] from the scratch block. Indices out of
    // range do nothing.
    void encodeTrunkSystem(int recIndex);
    void encodeConvSystem(int recIndex);
    void decodeTrunkSystem(int pos);
    void decodeConvSystem(int pos);

    // Call blocks of calls[callIndex] in trunkCallImage / convCallImage; the encoders set
    // callWritten. The decoders fill sysPos and the trunk / conv part (not `type`).
    void encodeTrunkCall(int callIndex);
    void encodeConvCall(int callIndex);
    void decodeTrunkCall(int callIndex);
    void decodeConvCall(int callIndex);

    // Fills *features from featureImage; codes without meaning keep the record's values.
    void decodeFeatures();

    // The whole image text in textBuffer: the 300 system lines in system order (encoding each
    // system in use, blank blocks for free positions), the 100 call lines, the features line,
    // then a NUL. Sets textPtr = textBuffer. Returns the length (imageTextLength), 0 when there is
    // no buffer. The flags are left for the caller's outcome rules.
    int buildImageText();

    // Read side, over the filtered received text (filterReceivedText). Each loop returns as
    // readBlock does: 0 when all its lines were read, 1 when it stopped early.
    // Systems: positions 0..49 from 0x8000; slot p = {p, type}, systems[p].type set, decoded.
    int readSystemBlocks(std::istream& in);
    // Calls: records 0..99 from 0x92C0; calls[c].type set, decoded.
    int readCallBlocks(std::istream& in);
    // Features: the line at 0x9900 into featureImage, then decodeFeatures in every case.
    int readFeatureBlock(std::istream& in);
    // All three in turn (a loop that stops does not stop the next ones); returns imageComplete,
    // imageStoppedBoxed or imageStoppedQuietly.
    int readImage(std::istream& in);
    int readImageText(const char* text, std::size_t length);

    // The transfers and their command dialogues (radio/transfer.cpp).
    int writeRadio();
    int readRadio();
    int writeDialogue(char* text);
    int readDialogue(char* text);
    void sendString(const char* text, int slow);
    uint16_t receiveUntilQuiet();
};
