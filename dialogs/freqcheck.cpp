/*
 * Turns a repeater's frequency text into a number in units of 100 Hz and tests it in order:
 * entered at all, inside the band, on the tuning grid. The first test that fails picks the
 * message, and checkRepeaterFreq shows that message in a box.
 */
#include "dialogs/freqcheck.h"

#include <cstring>

#include "app/records.h"
#include "radio/codes.h"
#include "tv/msgbox.h"

namespace {

constexpr int32_t lowestFreq = 4450000;   // 445.0000 MHz
constexpr int32_t highestFreq = 5120000;  // 512.0000 MHz
constexpr int32_t tenKHz = 100;

}  // namespace

const char* repeaterFreqError(const char* text, int pllStep, bool transmit, bool checkUnentered) {
    if (!checkUnentered && (text[0] == ' ' || text[0] == 0 || text[0] == '0')) return nullptr;
    char scratch[freqTextSize];  // freqValue may pad the text; the field keeps what was typed
    // Copies freqTextSize bytes whatever the text's length, so the caller must pass a whole field
    // buffer.
    std::memcpy(scratch, text, sizeof scratch);
    const int32_t f = freqValue(scratch);
    if (f < lowestFreq || f > highestFreq) return transmit ? "Tx Frequency Out of range" : " Rx Frequency Out of range";
    // 445.0125 MHz is 4450125, which leaves 25 over 100, so it needs bit 0 of pllStep set.
    const bool tunable = freqOnRadioGrid(f) && ((pllStep & 1) != 0 || f % tenKHz == 0);
    if (!tunable) return transmit ? "Wrong Tx Frequency" : "Wrong Rx Frequency";
    return nullptr;
}

bool checkRepeaterFreq(const char* text, int pllStep, bool transmit, bool checkUnentered) {
    const char* e = repeaterFreqError(text, pllStep, transmit, checkUnentered);
    if (e) messageBox(e, mfError | mfOKButton);
    return e == nullptr;
}
