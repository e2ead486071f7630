#include "dialogs/trunkrules.h"

#include "dialogs/calllist.h"
#include "dialogs/freqcheck.h"

const char* trunkSysError(const TTrunkSysData& d) {
    for (const TTrunkRepeater& r : d.repeater) {
        if (const char* e = repeaterFreqError(r.txFreq, d.pllStep, true)) return e;
        if (const char* e = repeaterFreqError(r.rxFreq, d.pllStep, false)) return e;
    }
    const int32_t low = d.txInhibitLow, high = d.txInhibitHigh;
    const int32_t tacId = d.tacId, tac = d.tacRepeater, home = d.homeRepeater;
    if (low < 0 || low > 250 || high < 0 || high > 250) return "TX Inhibit should be 1 to 250";
    if (low != 0 && high == 0) return "TX Inhibit High should be entered";
    if (high != 0 && low == 0) return "TX Inhibit Low should be entered";
    if (low > high) return "TX Inhibit High Low Error";
    if (tacId != 0 && tac == 0) return "Enter TAC Repeater Number";
    if (tacId == 0 && tac != 0) return "Enter TAC ID Number";
    if (tacId > 250 || tacId < 0) return "TAC ID Out of range";
    if (tac < 0 || tac > numRepeaters) return "TAC Repeater Number Out of range";
    if (tac != 0 && d.repeater[tac - 1].txFreq[0] == 0) return "Enter TX Frequency for TAC Repeater";
    if (tac != 0 && d.repeater[tac - 1].rxFreq[0] == 0) return "Enter RX Frequency for TAC Repeater";
    if (home < 0 || home > numRepeaters) return "Home Repeater Number Out of range";
    if (home == 0) return " Enter Home Repeater Number";
    if (d.repeater[home - 1].txFreq[0] == 0) return " Enter TX Frequency for this Home Repeater";
    if (d.repeater[home - 1].rxFreq[0] == 0) return " Enter RX Frequency for this Home Repeater";
    bool gap = false;
    for (int32_t adjacent : d.adjacent) {
        if (adjacent != 0 && gap) return " Fill in the Adjacent system in order ";
        gap = gap || adjacent == 0;
    }
    return nullptr;
}

const char* trunkCallError(const TTrunkCallData& d) {
    if (const char* e = callNameError(d.name, d.callType)) return e;
    if (d.rxId < 1 || d.rxId > 250) return "Rx ID should be 1 to 250";
    return nullptr;
}
