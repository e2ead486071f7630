/*
 * Checks and edits the conventional calls of one repeater. The tone functions turn a text into a
 * number and look it up in the rows of toneTable that belong to the mode; convCallError joins them
 * with the name rule. The dialog runs these checks on a copy of its controls, so a refused entry
 * never reaches the call record. The frequencies come from the system record through txFreq and
 * rxFreq, which must stay valid while the dialog lives, and are copied into a call whenever it is
 * marked.
 */
#include "dialogs/convcall.h"

#include <cstdlib>
#include <cstring>

#include "dialogs/commands.h"
#include "dialogs/layout.h"
#include "help/helpctx.h"
#include "radio/codes.h"
#include "tv/msgbox.h"

float toneValue(const char* text) {
    int i = 0;
    while (i < toneTextSize && text[i] == ' ') ++i;
    const bool negative = i < toneTextSize && text[i] == '-';
    if (i < toneTextSize && (text[i] == '-' || text[i] == '+')) ++i;
    // At most six digits: the mantissa and its power of ten are exact, so one division rounds the decimal
    // number correctly, as the tones of the table are rounded (and with no locale's decimal point in the way).
    int32_t mantissa = 0, scale = 1;
    bool point = false;
    // "103.5" gives mantissa 1035 and scale 10. In "1.2.3" the second point ends the loop, leaving
    // 12 over 10, or 1.2.
    for (; i < toneTextSize; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            if (point) scale *= 10;
        } else {
            break;
        }
    }
    // Without digits this is 0 / 1, so scale is never zero.
    const double value = static_cast<double>(mantissa) / scale;
    return static_cast<float>(negative ? -value : value);
}

// Each mode searches a half-open range of rows, so a CTCSS tone is not accepted in DCS mode merely
// because it stands elsewhere in the table.
bool toneFits(int mode, const char* text) {
    int first = 0, end = 0;
    switch (mode) {
    case toneCtcss:
    case toneCtcssShifted:
        first = 0, end = numCtcssTones;
        break;
    case toneDcs:
        first = firstDcsRow, end = numTones;
        break;
    default:
        return true;
    }
    // Both sides are rounded to float before the exact comparison; a decimal kept in double on one
    // side could differ in its last bits. An empty text reads as 0 and passes only if the range
    // has a row with tone 0.
    const float tone = toneValue(text);
    for (int row = first; row < end; ++row)
        if (static_cast<float>(toneTable[row].tone) == tone) return true;
    return false;
}

const char* convCallError(const TConvCallData& d) {
    if (const char* e = callNameError(d.name, d.callType)) return e;
    if (!toneFits(d.txCode, d.txTone)) return "Tx Tone Out of Range";
    if (!toneFits(d.rxCode, d.rxTone)) return "Rx Tone Out of Range";
    return nullptr;
}

namespace {

// A frequency text of the system record into a call's copy: at most 8 characters, the rest of the field NUL.
void copyFreqText(char* to, const char* from) {
    // Clearing the whole field first leaves no remains of a longer text behind a shorter one, and
    // keeps the last byte NUL even when the source fills its field.
    std::memset(to, 0, freqTextSize);
    std::memcpy(to, from, strnlen(from, freqTextSize - 1));
}

void showFreqText(TParamText* view, const char* field) {
    char text[freqTextSize];
    copyFreqText(text, field);
    // The local copy guarantees the NUL that "%s" needs, and passing the text as an argument keeps
    // a percent sign in it from acting as a format.
    view->setText("%s", text);
}

}  // namespace

TConvCallDialog::TConvCallDialog(TCallRecord* aCalls, int aPos, char* aTxFreq, char* aRxFreq,
                                 const char* aChannelText)
    : TWindowInit(&TDialog::initFrame),
      TCallEditor(TRect(2, 0, 78, 24), "Conventional Call", aCalls, aPos, callConv),
      txFreq(aTxFreq),
      rxFreq(aRxFreq),
      channelText(aChannelText) {
    addRefusal = "All Calls have been used";
    // Two digits and a NUL fit: "20" is kept whole and gives repeater 20. An empty text gives 0,
    // for which no call is picked. This has to come before pick, which uses repeater for the group
    // and the frequency pointers in mark.
    std::memset(channelDigits, 0, sizeof channelDigits);
    std::memcpy(channelDigits, channelText, strnlen(channelText, sizeof channelDigits - 1));
    repeater = std::atoi(channelDigits);
    // Repeater 0 would stand for every repeater of the system: only a real repeater number opens the editor.
    if (repeater >= 1 && repeater <= numRepeaters) pick();

    insertNumbers(TRect(65, 1, 72, 2), TRect(51, 1, 63, 2), TRect(17, 1, 21, 2), TRect(1, 1, 15, 2));
    insertControls(*this, {
        {ControlSpec::line, TRect(15, 5, 28, 6), {}, hcCallName, 11},
        {ControlSpec::text, TRect(4, 5, 14, 6), {"Call Name"}},
        {ControlSpec::text, TRect(23, 1, 38, 2), {"Repeater Number"}},
    });
    repeaterText = new TParamText(TRect(41, 1, 50, 2));
    insert(repeaterText);
    insert(new TStaticText(TRect(2, 3, 14, 4), "Tx Frequency"));
    txFreqText = new TParamText(TRect(16, 3, 25, 4));
    insert(txFreqText);
    insert(new TStaticText(TRect(30, 3, 42, 4), "Rx Frequency"));
    rxFreqText = new TParamText(TRect(45, 3, 54, 4));
    insert(rxFreqText);
    // getData and setData go through the controls in the order of insertion. The name, the
    // options, call type, power, the two codes and the two tones must therefore stay in the order
    // of the fields in TConvCallData; the texts between them carry no data.
    insertControls(*this, {
        {ControlSpec::check, TRect(55, 5, 72, 7), {"Call Alert", "Talk Around"}, hcConvCallOptions},
        {ControlSpec::radio, TRect(21, 7, 36, 9), {"Phone", "Dispatch"}, hcCallType},
        {ControlSpec::text, TRect(21, 6, 32, 7), {"Call Type"}},
        {ControlSpec::radio, TRect(38, 7, 49, 9), {"Low", "High"}, hcTxPower},
        {ControlSpec::text, TRect(38, 6, 48, 7), {"Tx Power"}},
        {ControlSpec::radio, TRect(4, 10, 36, 14),
         {"CSQ", "CTCSS (Turn Off : Enable)", "CTCSS (Turn Off : Disable)", "DCS"}, hcTxCode},
        {ControlSpec::text, TRect(4, 9, 12, 10), {"Tx Code"}},
        {ControlSpec::radio, TRect(38, 10, 62, 14), {"CSQ", "CTCSS (120 degree)", "CTCSS (180 degree)", "DCS"},
         hcRxCode},
        {ControlSpec::text, TRect(38, 9, 46, 10), {"Rx Code"}},
        {ControlSpec::line, TRect(23, 15, 32, 16), {}, hcTxTone, toneTextSize},
        {ControlSpec::text, TRect(4, 15, 21, 16), {"Tx - Tone Encode"}},
        {ControlSpec::line, TRect(56, 15, 65, 16), {}, hcRxTone, toneTextSize},
        {ControlSpec::text, TRect(38, 15, 55, 16), {"Rx - Tone Decode"}},
    });
    insertButtons(*this,
                  {{cmDeleteCall, TRect(36, 18, 50, 20)},
                   {cmPrev, TRect(52, 18, 64, 20)},
                   {cmNext, TRect(64, 18, 74, 20)},
                   {cmAddNewCall, TRect(37, 21, 51, 23)},
                   {cmOK, TRect(53, 21, 63, 23), hcOK}},
                  cmOK);

    // Comes last because refresh writes to the text views made above; without a call it would
    // index calls with -1.
    if (current >= 0) refresh();
}

void TConvCallDialog::refresh() {
    callNumberText->setText("%d", current + 1);
    setData(&calls[current].conv);
    repeaterText->setText("%s", channelDigits);
    // The frequencies shown are the system record's present ones, not the copies in the call,
    // which may be older until the call is stored again.
    showFreqText(txFreqText, txFreq);
    showFreqText(rxFreqText, rxFreq);
    drawView();
}

// The controls hold the first convCallEditSize bytes of the conventional part; the repeater number and the
// repeater's frequency texts are set here.
void TConvCallDialog::mark(TCallRecord& r) const {
    // pick reaches this override even from the constructor, because the base class is complete by
    // then and the frequency pointers are already set.
    TCallEditor::mark(r);
    copyFreqText(r.repTxFreq, txFreq);
    copyFreqText(r.repRxFreq, rxFreq);
}

void TConvCallDialog::handleEvent(TEvent& event) {
    // The order matters: cmOK must be stored or cleared before TDialog can end the run, while
    // callCommand acts on what TDialog has left uncleared.
    okCommand(event);
    TDialog::handleEvent(event);
    callCommand(event);
}

const char* TConvCallDialog::ruleError() {
    // Fields beyond the controls stay unset in this copy; convCallError reads only fields that the
    // controls fill.
    TConvCallData d;
    getData(&d);
    return convCallError(d);
}
