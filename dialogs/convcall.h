// The conventional call editor: edits the conventional calls of one repeater of one conventional system in
// place in the document's 100 call records, one call at a time, and steps through them, adds and deletes
// calls (see dialogs/calllist.h). The conventional system editor opens it from a repeater's "Calls" button.
#pragma once

#include "app/records.h"
#include "dialogs/calleditor.h"

// A tone text (a 6-byte field that may lack its NUL) read as a decimal number in single precision: leading
// blanks, a sign, digits with one point; the reading stops at the first other character, and a text that is
// no number reads as 0.
float toneValue(const char* text);

// Whether a tone text fits its tone mode (txCode or rxCode): for the CTCSS modes it must be one of the
// CTCSS tones of toneTable, for DCS the digits of one of its DCS codes (023 reads as 23), compared in single
// precision. CSQ, and a mode that names no tone, check nothing.
bool toneFits(int mode, const char* text);

// The first rule of the editor that the shown part of a call breaks (its message), or null when it passes:
// the name rule for Phone calls, then the Tx tone, then the Rx tone.
const char* convCallError(const TConvCallData& d);

class TConvCallDialog : public TCallEditor {
public:
    // Picks the call of repeater channelText ("1" to "20") of the system at position pos, making one when the
    // repeater has none; txFreq and rxFreq are the repeater's frequency texts inside the system record (9-byte
    // fields), shown and copied into each call stored. When every record is in use it shows "All calls have
    // been used" and is not valid (valid(cmValid) fails), so that validView refuses it.
    TConvCallDialog(TCallRecord* calls, int pos, char* txFreq, char* rxFreq, const char* channelText);

    void handleEvent(TEvent& event) override;
    void refresh() override;  // shows calls[current], the repeater number and its frequencies

    char* txFreq;
    char* rxFreq;
    TParamText* repeaterText = nullptr;
    TParamText* txFreqText = nullptr;
    TParamText* rxFreqText = nullptr;
    char channelDigits[3];  // the repeater number as text; its decimal value is the group's repeater
    const char* channelText;

protected:
    void mark(TCallRecord& r) const override;  // a call of the repeater, with its frequency texts
    const char* ruleError() override;
};
