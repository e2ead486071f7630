#include "dialogs/featdlg.h"

#include "dialogs/layout.h"
#include "dialogs/tinptfld.h"
#include "tv/controls.h"
#include "tv/msgbox.h"

namespace {

// Bits 0..13 of featureFlags belong to the check boxes; bits 14 and 15 go back as they came.
constexpr int16_t featureItemBits = 0x3FFF;

// Value of keyA / keyB whose key call is a call number.
constexpr int16_t keyCallSelect = 7;
constexpr int32_t maxKeyCall = 100;

TSItem* delayItems() { return items({"0s", "1s", "3s", "5s", "10s", "15s", "20s", "30s", "45s", "60s"}); }

TSItem* keyItems() {
    return items({"Off", "TAC", "Scan", "Dial Memo", "Key Lock", "Manual Revert", "Power", "Call Select"});
}

// The key call rules of one key: a call is needed exactly when the key's function is Call Select.
const char* keyCallMessage(int16_t key, int32_t call, const char* needCall, const char* needSelect) {
    if (key == keyCallSelect && call == 0) return needCall;
    if (key != keyCallSelect && call != 0) return needSelect;
    return nullptr;
}

}  // namespace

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
    if (r.sqNarrowOpen > r.sqNarrowClose) return "SQ Narrow Open is greater than SQ Narrow Close";
    if (r.sqWideOpen > r.sqWideClose) return "SQ Wide Open is greater than SQ Wide Close";
    if (r.keyA == r.keyB && r.keyA >= 1 && r.keyA <= 6) return bothKeys[r.keyA - 1];
    if (const char* m = keyCallMessage(r.keyA, r.keyACall, "Select a Key Call for button A",
                                       "Select Call Select for button A"))
        return m;
    if (const char* m = keyCallMessage(r.keyB, r.keyBCall, "Select a Key Call for button B",
                                       "Select Call Select for button B"))
        return m;
    if (r.keyACall < 0 || r.keyACall > maxKeyCall) return "Key Call A should be between 1 to 100";
    if (r.keyBCall < 0 || r.keyBCall > maxKeyCall) return "Key Call B should be between 1 to 100";
    return nullptr;
}

TFeatureDialog::TFeatureDialog(TFeatureRecord* aFeatures)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(1, 0, 79, 24), "Radio Features"), features(aFeatures) {
    options |= ofCentered;

    auto add = [this](TView* v, ushort help) {
        insert(withHelp(v, help));
        return v;
    };
    auto text = [this](int ax, int ay, int bx, int by, const char* s) {
        insert(new TStaticText(TRect(ax, ay, bx, by), s));
    };
    auto radio = [&](int ax, int ay, int bx, int by, TSItem* list, ushort help) {
        add(new TRadioButtons(TRect(ax, ay, bx, by), list), help);
    };
    auto check = [&](int ax, int ay, int bx, int by, TSItem* list, ushort help) {
        add(new TCheckBoxes(TRect(ax, ay, bx, by), list), help);
    };
    auto number = [&](int ax, int ay, int bx, int by, int32_t maxValue, ushort help) {
        add(new TInputNum(TRect(ax, ay, bx, by), 4, 0, maxValue), help);
    };

    check(1, 1, 26, 15,
          items({"Scan Menu", "Memo Dial Menu", "TAC Menu", "Power Menu", "Key Tone Menu", "Key Lock Menu",
                    "VOX Menu", "Power On Tone", "Battery Low Tone", "Connect Tone", "Priority Tone",
                    "Priority Scan", "Busy channel Lockout", "Electronic Stop"}),
          16);
    radio(27, 3, 36, 13, delayItems(), 30);
    text(27, 1, 37, 2, "Scan Drop");
    text(27, 2, 37, 3, "Out Delay");
    radio(37, 3, 46, 13, delayItems(), 40);
    text(38, 1, 47, 2, "Transmit");
    text(38, 2, 44, 3, "Dwell");
    radio(47, 3, 56, 6, items({"0s", "1s", "2s"}), 63);
    text(49, 1, 53, 2, "VOX");
    text(47, 2, 57, 3, "Hang Time");
    radio(56, 3, 68, 5, items({"Call", "System"}), 66);
    text(59, 1, 66, 2, "Direct");
    text(57, 2, 67, 3, "Selection");
    radio(68, 3, 77, 9, items({"0s", "1s", "2s", "3s", "4s", "5s"}), 68);
    text(70, 1, 75, 2, "DTMF");
    text(67, 2, 77, 3, "Hang Time");
    number(62, 6, 68, 7, 255, 74);
    text(46, 6, 61, 7, "SQ Narrow Open");
    number(62, 7, 68, 8, 255, 75);
    text(46, 7, 62, 8, "SQ Narrow Close");
    number(62, 8, 68, 9, 255, 76);
    text(46, 8, 59, 9, "SQ Wide Open");
    number(62, 9, 68, 10, 255, 77);
    text(46, 9, 60, 10, "SQ Wide Close");
    radio(1, 16, 23, 19, items({"No Revert", "Last Call Revert", "Talkback Revert"}), 11);
    text(2, 15, 19, 16, "Revert Operation");
    check(1, 20, 19, 21, items({"DTMF Redial"}), 14);
    check(1, 21, 26, 22, items({"DTMF KeyPad Encode"}), 15);
    radio(27, 16, 38, 23, items({"Off", "2min", "3min", "4min", "5min", "8min", "10min"}), 50);
    text(27, 13, 33, 14, "Phone");
    text(27, 14, 36, 15, "Time Out");
    text(27, 15, 33, 16, "Timer");
    radio(38, 16, 47, 22, items({"0s", "15s", "30s", "45s", "60s", "90s"}), 57);
    text(39, 13, 48, 14, "Dispatch");
    text(39, 14, 48, 15, "Time Out");
    text(39, 15, 45, 16, "Timer");
    // Key A's cluster is too narrow for its texts: the texts of key B's cluster name both columns.
    radio(49, 11, 54, 19, keyItems(), 78);
    text(49, 10, 55, 11, "A Key");
    radio(53, 11, 71, 19, keyItems(), 78);
    text(56, 10, 71, 11, "B Key Function");
    number(47, 19, 53, 20, maxKeyCall, 86);
    number(54, 19, 60, 20, maxKeyCall, 86);
    text(61, 19, 70, 20, "Key Call");
    add(new TButton(TRect(56, 21, 66, 23), "~C~ancel", cmCancel, bfNormal), 88)->select();
    add(new TButton(TRect(66, 21, 76, 23), "~O~K", cmOK, bfNormal), 89);
    text(61, 20, 71, 21, "Selection");

    setData(features);
}

TFeatureDialog::~TFeatureDialog() = default;

Boolean TFeatureDialog::valid(ushort command) {
    if (command == cmCancel || command == cmValid) return TDialog::valid(command);
    TFeatureRecord entered;
    getData(&entered);
    if (const char* msg = featureRuleMessage(entered)) {
        messageBox(msg, mfWarning | mfOKButton);
        return False;
    }
    return TDialog::valid(command);
}

void TFeatureDialog::handleEvent(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmOK) {
        if (valid(cmOK)) {
            const int16_t kept = features->featureFlags & ~featureItemBits;
            getData(features);
            features->featureFlags = (features->featureFlags & featureItemBits) | kept;
        } else {
            clearEvent(event);
        }
    }
    TDialog::handleEvent(event);
}
