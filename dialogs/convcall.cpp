#include "dialogs/convcall.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/commands.h"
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
    const double value = static_cast<double>(mantissa) / scale;
    return static_cast<float>(negative ? -value : value);
}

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

template <class T>
T* withHelp(T* view, ushort help) {
    view->helpCtx = help;
    return view;
}

// A frequency text of the system record into a call's copy: at most 8 characters, the rest of the field NUL.
void copyFreqText(char* to, const char* from) {
    std::memset(to, 0, freqTextSize);
    std::memcpy(to, from, strnlen(from, freqTextSize - 1));
}

void showFreqText(TParamText* view, const char* field) {
    char text[freqTextSize];
    copyFreqText(text, field);
    view->setText("%s", text);
}

}  // namespace

TConvCallDialog::TConvCallDialog(TCallRecord* aCalls, int aPos, char* aTxFreq, char* aRxFreq,
                                 const char* aChannelText)
    : TWindowInit(&TDialog::initFrame),
      TDialog(TRect(2, 0, 78, 24), "Conventional Call"),
      current(-1),
      pos(static_cast<int16_t>(aPos)),
      txFreq(aTxFreq),
      rxFreq(aRxFreq),
      channelText(aChannelText),
      calls(aCalls) {
    options |= ofCentered;
    std::memset(channelDigits, 0, sizeof channelDigits);
    std::memcpy(channelDigits, channelText, strnlen(channelText, sizeof channelDigits - 1));
    repeater = std::atoi(channelDigits);
    // Repeater 0 would stand for every repeater of the system: only a real repeater number opens the editor.
    if (repeater >= 1 && repeater <= numRepeaters) {
        bool made = false;
        current = static_cast<int16_t>(pickCall(calls, group(), &made));
        if (current < 0)
            messageBox("All calls have been used", mfError | mfOKButton);
        else if (made)
            takeRepeater(calls[current]);
    }

    callNumberText = new TParamText(TRect(65, 1, 72, 2));
    insert(callNumberText);
    insert(new TStaticText(TRect(51, 1, 63, 2), "Call Number"));
    char number[16];
    std::snprintf(number, sizeof number, "%d", pos + 1);
    insert(new TStaticText(TRect(17, 1, 21, 2), number));
    insert(new TStaticText(TRect(1, 1, 15, 2), "System Number"));
    insert(withHelp(new TInputLine(TRect(15, 5, 28, 6), 11), 116));
    insert(new TStaticText(TRect(4, 5, 14, 6), "Call Name"));
    insert(new TStaticText(TRect(23, 1, 38, 2), "Repeater Number"));
    repeaterText = new TParamText(TRect(41, 1, 50, 2));
    insert(repeaterText);
    insert(new TStaticText(TRect(2, 3, 14, 4), "Tx Frequency"));
    txFreqText = new TParamText(TRect(16, 3, 25, 4));
    insert(txFreqText);
    insert(new TStaticText(TRect(30, 3, 42, 4), "Rx Frequency"));
    rxFreqText = new TParamText(TRect(45, 3, 54, 4));
    insert(rxFreqText);
    insert(withHelp(new TCheckBoxes(TRect(55, 5, 72, 7), new TSItem("Call Alert", new TSItem("Talk Around", nullptr))),
                    117));
    insert(withHelp(new TRadioButtons(TRect(21, 7, 36, 9), new TSItem("Phone", new TSItem("Dispatch", nullptr))),
                    119));
    insert(new TStaticText(TRect(21, 6, 32, 7), "Call Type"));
    insert(withHelp(new TRadioButtons(TRect(38, 7, 49, 9), new TSItem("Low", new TSItem("High", nullptr))), 121));
    insert(new TStaticText(TRect(38, 6, 48, 7), "Tx Power"));
    insert(withHelp(new TRadioButtons(TRect(4, 10, 36, 14),
                                      new TSItem("CSQ", new TSItem("CTCSS (Turn Off : Enable)",
                                                                   new TSItem("CTCSS (Turn Off : Disable)",
                                                                              new TSItem("DCS", nullptr))))),
                    123));
    insert(new TStaticText(TRect(4, 9, 12, 10), "Tx Code"));
    insert(withHelp(new TRadioButtons(TRect(38, 10, 62, 14),
                                      new TSItem("CSQ", new TSItem("CTCSS (120 degree)",
                                                                   new TSItem("CTCSS (180 degree)",
                                                                              new TSItem("DCS", nullptr))))),
                    127));
    insert(new TStaticText(TRect(38, 9, 46, 10), "Rx Code"));
    insert(withHelp(new TInputLine(TRect(23, 15, 32, 16), toneTextSize), 131));
    insert(new TStaticText(TRect(4, 15, 21, 16), "Tx - Tone Encode"));
    insert(withHelp(new TInputLine(TRect(56, 15, 65, 16), toneTextSize), 132));
    insert(new TStaticText(TRect(38, 15, 55, 16), "Rx - Tone Decode"));
    insert(new TButton(TRect(36, 18, 50, 20), "~D~elete", cmDeleteCall, bfNormal));
    insert(new TButton(TRect(52, 18, 64, 20), "~P~revious", cmPrev, bfNormal));
    insert(new TButton(TRect(64, 18, 74, 20), "~N~ext", cmNext, bfNormal));
    insert(new TButton(TRect(37, 21, 51, 23), "~A~ddNewCall", cmAddNewCall, bfNormal));
    TButton* ok = withHelp(new TButton(TRect(53, 21, 63, 23), "~O~K", cmOK, bfNormal), 114);
    insert(ok);
    ok->select();

    if (current >= 0) refresh();
}

void TConvCallDialog::refresh() {
    callNumberText->setText("%d", current + 1);
    setData(&calls[current].conv);
    repeaterText->setText("%s", channelDigits);
    showFreqText(txFreqText, txFreq);
    showFreqText(rxFreqText, rxFreq);
    drawView();
}

void TConvCallDialog::takeRepeater(TCallRecord& r) const {
    group().mark(r);
    copyFreqText(r.repTxFreq, txFreq);
    copyFreqText(r.repRxFreq, rxFreq);
}

// The controls hold the first convCallEditSize bytes of the conventional part; the rest is set here.
void TConvCallDialog::store() {
    takeRepeater(calls[current]);
    getData(&calls[current].conv);
}

void TConvCallDialog::add() {
    const int added = addCall(calls, current, group());
    if (added < 0) {
        messageBox("All Calls have been used", mfError | mfOKButton);
        return;
    }
    current = static_cast<int16_t>(added);
    takeRepeater(calls[current]);
    refresh();
}

// The shown call is deleted at once after the confirmation. When the repeater has no call left the dialog
// only closes: nothing is checked, and nothing stored into a record that now belongs to another call.
void TConvCallDialog::deleteShown() {
    if (messageBox("Are you sure you want to delete", mfWarning | mfYesNoCancel) != cmYes) return;
    const int next = deleteCall(calls, current, group());
    if (next >= 0) {
        current = static_cast<int16_t>(next);
        refresh();
        return;
    }
    current = -1;
    messageBox("Last Call Deleted", mfWarning | mfOKButton);
    if (getState(sfModal)) endModal(cmDeleteCall);
}

void TConvCallDialog::handleEvent(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmOK && current >= 0) {
        if (valid(cmOK))
            store();  // and TDialog ends the run
        else
            clearEvent(event);
    }
    TDialog::handleEvent(event);
    if (event.what != evCommand || current < 0) return;
    const ushort command = event.message.command;
    switch (command) {
    case cmNext:
    case cmPrev:
    case cmAddNewCall:
        if (valid(command)) {
            store();
            if (command == cmAddNewCall) {
                add();
            } else {
                current = static_cast<int16_t>(command == cmNext ? nextCall(calls, current, group())
                                                                 : prevCall(calls, current, group()));
                refresh();
            }
        }
        clearEvent(event);
        break;
    case cmDeleteCall:
        deleteShown();
        clearEvent(event);
        break;
    }
}

Boolean TConvCallDialog::valid(ushort command) {
    if (current < 0) return command != cmValid;
    if (command != cmValid && command != cmCancel && command != cmDeleteCall) {
        TConvCallData d;
        getData(&d);
        if (const char* e = convCallError(d)) {
            messageBox(e, mfError | mfOKButton);
            return False;
        }
    }
    return TDialog::valid(command);
}
