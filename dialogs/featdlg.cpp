/*
 * Edits the radio's features record through a dialog built from one list of controls. The
 * constructor inserts the list and copies the record into it with setData; the record itself stays
 * untouched until cmOK, so Cancel has nothing to undo. On cmOK, valid reads the controls into a
 * temporary record and puts it through featureRuleMessage, and only then does handleEvent write
 * the entries back. The features pointer is kept, so the record must outlive the dialog.
 */
#include "dialogs/featdlg.h"

#include "dialogs/layout.h"
#include "dialogs/tinptfld.h"
#include "help/helpctx.h"
#include "tv/controls.h"
#include "tv/msgbox.h"

namespace {

// Bits 0..13 of featureFlags belong to the check boxes; bits 14 and 15 go back as they came.
constexpr int16_t featureItemBits = 0x3FFF;

// Value of keyA / keyB whose key call is a call number.
constexpr int16_t keyCallSelect = 7;
// Used both as the limit of the two number fields and in the rules, so that they agree. The value
// 0 means that no call is chosen.
constexpr int32_t maxKeyCall = 100;

// The controls before the buttons, in the order of the features record's fields, each cluster or field
// followed by its texts.
std::vector<ControlSpec> controls() {
    using C = ControlSpec;
    // A radio cluster's value is the index of its chosen item, so "5s" is stored as 3. The order
    // of these texts therefore fixes the meaning of the stored numbers, and a text put in the
    // middle would shift those after it.
    const std::vector<const char*> delays = {"0s", "1s", "3s", "5s", "10s", "15s", "20s", "30s", "45s", "60s"};
    // The rules depend on these indexes: TAC to Power are 1 to 6, and Call Select is 7, the value
    // of keyCallSelect.
    const std::vector<const char*> keys = {"Off",      "TAC",           "Scan",  "Dial Memo",
                                           "Key Lock", "Manual Revert", "Power", "Call Select"};
    // setData and getData match controls to fields by order alone, so moving, adding or removing a
    // data control shifts every field after it. The texts carry no data and may stand anywhere. In
    // a check cluster the item's place is its bit: "Scan Menu" is bit 0 and "Electronic Stop" bit
    // 13.
    return {
        {C::check, TRect(1, 1, 26, 15),
         {"Scan Menu", "Memo Dial Menu", "TAC Menu", "Power Menu", "Key Tone Menu", "Key Lock Menu", "VOX Menu",
          "Power On Tone", "Battery Low Tone", "Connect Tone", "Priority Tone", "Priority Scan",
          "Busy channel Lockout", "Electronic Stop"},
         hcRadioOptions},
        {C::radio, TRect(27, 3, 36, 13), delays, hcScanDropDelay},
        {C::text, TRect(27, 1, 37, 2), {"Scan Drop"}},
        {C::text, TRect(27, 2, 37, 3), {"Out Delay"}},
        {C::radio, TRect(37, 3, 46, 13), delays, hcTxDwell},
        {C::text, TRect(38, 1, 47, 2), {"Transmit"}},
        {C::text, TRect(38, 2, 44, 3), {"Dwell"}},
        {C::radio, TRect(47, 3, 56, 6), {"0s", "1s", "2s"}, hcVoxHangTime},
        {C::text, TRect(49, 1, 53, 2), {"VOX"}},
        {C::text, TRect(47, 2, 57, 3), {"Hang Time"}},
        {C::radio, TRect(56, 3, 68, 5), {"Call", "System"}, hcDirectSelect},
        {C::text, TRect(59, 1, 66, 2), {"Direct"}},
        {C::text, TRect(57, 2, 67, 3), {"Selection"}},
        {C::radio, TRect(68, 3, 77, 9), {"0s", "1s", "2s", "3s", "4s", "5s"}, hcDtmfHangTime},
        {C::text, TRect(70, 1, 75, 2), {"DTMF"}},
        {C::text, TRect(67, 2, 77, 3), {"Hang Time"}},
        {C::number, TRect(62, 6, 68, 7), {}, hcSqNarrowOpen, 4, 255},
        {C::text, TRect(46, 6, 61, 7), {"SQ Narrow Open"}},
        {C::number, TRect(62, 7, 68, 8), {}, hcSqNarrowClose, 4, 255},
        {C::text, TRect(46, 7, 62, 8), {"SQ Narrow Close"}},
        {C::number, TRect(62, 8, 68, 9), {}, hcSqWideOpen, 4, 255},
        {C::text, TRect(46, 8, 59, 9), {"SQ Wide Open"}},
        {C::number, TRect(62, 9, 68, 10), {}, hcSqWideClose, 4, 255},
        {C::text, TRect(46, 9, 60, 10), {"SQ Wide Close"}},
        {C::radio, TRect(1, 16, 23, 19), {"No Revert", "Last Call Revert", "Talkback Revert"}, hcRevert},
        {C::text, TRect(2, 15, 19, 16), {"Revert Operation"}},
        {C::check, TRect(1, 20, 19, 21), {"DTMF Redial"}, hcDtmfRedial},
        {C::check, TRect(1, 21, 26, 22), {"DTMF KeyPad Encode"}, hcDtmfKeyPadEncode},
        {C::radio, TRect(27, 16, 38, 23), {"Off", "2min", "3min", "4min", "5min", "8min", "10min"}, hcPhoneTimeOut},
        {C::text, TRect(27, 13, 33, 14), {"Phone"}},
        {C::text, TRect(27, 14, 36, 15), {"Time Out"}},
        {C::text, TRect(27, 15, 33, 16), {"Timer"}},
        {C::radio, TRect(38, 16, 47, 22), {"0s", "15s", "30s", "45s", "60s", "90s"}, hcDispatchTimeOut},
        {C::text, TRect(39, 13, 48, 14), {"Dispatch"}},
        {C::text, TRect(39, 14, 48, 15), {"Time Out"}},
        {C::text, TRect(39, 15, 45, 16), {"Timer"}},
        // Key A's cluster is too narrow for its texts: the texts of key B's cluster name both columns.
        {C::radio, TRect(49, 11, 54, 19), keys, hcKeyFunction},
        {C::text, TRect(49, 10, 55, 11), {"A Key"}},
        {C::radio, TRect(53, 11, 71, 19), keys, hcKeyFunction},
        {C::text, TRect(56, 10, 71, 11), {"B Key Function"}},
        {C::number, TRect(47, 19, 53, 20), {}, hcKeyCall, 4, maxKeyCall},
        {C::number, TRect(54, 19, 60, 20), {}, hcKeyCall, 4, maxKeyCall},
        {C::text, TRect(61, 19, 70, 20), {"Key Call"}},
    };
}

// The key call rules of one key: a call is needed exactly when the key's function is Call Select.
const char* keyCallMessage(int16_t key, int32_t call, const char* needCall, const char* needSelect) {
    // Key 7 with call 0 asks for a call, and key 2 with call 15 asks for Call Select. Key 7 with
    // call 15 passes, as does key 2 with call 0.
    if (key == keyCallSelect && call == 0) return needCall;
    if (key != keyCallSelect && call != 0) return needSelect;
    return nullptr;
}

}  // namespace

// Returns the text of the first broken rule, or null. It reads nothing but the record it is given,
// so it can judge entries that are not yet stored.
const char* featureRuleMessage(const TFeatureRecord& r) {
    // One text per key function that both keys may not share (TAC .. Power).
    static const char* const bothKeys[] = {
        "Both Key A and Key B cannot have TAC Selected",
        "Both Key A and Key B cannot have Scan Selected",
        "Both Key A and Key B cannot have Dial Memo Selected",
        "Both Key A and Key B cannot have Key Lock Selected",
        "Both Key A and Key B cannot have Manual Revert Selected",
        "Both Key A and Key B cannot have Power Selected",
    };
    // Equal values pass: open 40 with close 40 is accepted, open 41 with close 40 is not.
    if (r.sqNarrowOpen > r.sqNarrowClose) return "SQ Narrow Open is greater than SQ Narrow Close";
    if (r.sqWideOpen > r.sqWideClose) return "SQ Wide Open is greater than SQ Wide Close";
    // The range test also guards the array index: both keys on TAC (1) pick text 0, both on Power
    // (6) text 5. Off (0) and Call Select (7) may be shared by both keys.
    if (r.keyA == r.keyB && r.keyA >= 1 && r.keyA <= 6) return bothKeys[r.keyA - 1];
    if (const char* m = keyCallMessage(r.keyA, r.keyACall, "Select a Key Call for button A",
                                       "Select Call Select for button A"))
        return m;
    if (const char* m = keyCallMessage(r.keyB, r.keyBCall, "Select a Key Call for button B",
                                       "Select Call Select for button B"))
        return m;
    // A call of 0 gets this far only when the key is not Call Select, where it is right; hence the
    // lower test is for negative numbers and not for 0.
    if (r.keyACall < 0 || r.keyACall > maxKeyCall) return "Key Call A should be between 1 to 100";
    if (r.keyBCall < 0 || r.keyBCall > maxKeyCall) return "Key Call B should be between 1 to 100";
    return nullptr;
}

TFeatureDialog::TFeatureDialog(TFeatureRecord* aFeatures)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(1, 0, 79, 24), "Radio Features"), features(aFeatures) {
    options |= ofCentered;
    insertControls(*this, controls());
    insertButtons(*this,
                  {{cmCancel, TRect(56, 21, 66, 23), hcFeaturesCancel}, {cmOK, TRect(66, 21, 76, 23), hcFeaturesOK}},
                  cmCancel);
    // Inserted after the buttons, which is harmless to the data order because a text holds no
    // data.
    insertControls(*this, {{ControlSpec::text, TRect(61, 20, 71, 21), {"Selection"}}});
    // Needs every data control in place, since it hands out the record's bytes control by control.
    setData(features);
}

TFeatureDialog::~TFeatureDialog() = default;

Boolean TFeatureDialog::valid(ushort command) {
    // Cancel must work whatever has been entered, and cmValid, the check at opening, must let in a
    // record that already breaks a rule so that it can be corrected here.
    if (command == cmCancel || command == cmValid) return TDialog::valid(command);
    TFeatureRecord entered;
    getData(&entered);
    // The rules run before the controls' own checks, so the entries may still be outside the
    // limits of the number fields.
    if (const char* msg = featureRuleMessage(entered)) {
        messageBox(msg, mfWarning | mfOKButton);
        return False;
    }
    return TDialog::valid(command);
}

void TFeatureDialog::handleEvent(TEvent& event) {
    // Handled before TDialog sees the event, because TDialog ends the modal run on cmOK.
    if (event.what == evCommand && event.message.command == cmOK) {
        if (valid(cmOK)) {
            // Saved first, since getData overwrites the whole flags field. With old flags 0xC005
            // and boxes giving 0x0003, kept is 0xC000 and the stored result is 0xC003.
            const int16_t kept = features->featureFlags & ~featureItemBits;
            getData(features);
            features->featureFlags = (features->featureFlags & featureItemBits) | kept;
        } else {
            // After a refusal the event must not reach TDialog as cmOK, or it would try to end the
            // dialog.
            clearEvent(event);
        }
    }
    TDialog::handleEvent(event);
}
