// The printed report: every call, every system in the order of the system order table and the radio
// general features, as plain text. A coded field whose value has no wording writes no line.
#include "app/document.h"

#include "pc/dosfs.h"
#include "tv/msgbox.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// The round brackets matter: they ask for 56 copies of '-', while braces would make a string of
// the two characters numbered 56 and '-'.
const std::string separator(56, '-');

// A line's leading blanks and text.
struct Choice {
    // The indent is kept per wording because choices of one field may differ in it, as with the
    // trunking PLL steps at 12 and 11 blanks.
    int blanks;
    const char* text;
};

// Gathers the whole report in memory. The section functions below append to it in print order, and
// reportText hands over the finished string, so no file is touched while the records are being
// read.
class Report {
public:
    void line(int blanks, std::string_view text) {
        // The count must not be negative, since the cast would turn it into a huge size and the
        // append would throw.
        out.append(std::size_t(blanks), ' ');
        out += text;
        out += '\n';
    }
    // Every line already ends with its newline, so a count of 2 here gives two blank lines.
    void empty(int count) { out.append(std::size_t(count), '\n'); }
    // The line for a coded value: choices[value], none when the value has no wording.
    void choice(long value, std::initializer_list<Choice> choices) {
        // The range test has to come before the indexing because a record may hold any value. With
        // two wordings, 0 and 1 print and 2 or -1 writes nothing.
        if (value >= 0 && value < long(choices.size())) line(choices.begin()[value].blanks, choices.begin()[value].text);
    }
    void flag(int blanks, bool set, const char* ifSet, const char* ifClear) { line(blanks, set ? ifSet : ifClear); }

    std::string out;
};

// A text field as stored, up to its NUL or the end of the field.
template <std::size_t N>
std::string_view text(const char (&field)[N]) {
    // strnlen never looks past the field, so a 9-character frequency filling all of its array is
    // read without a NUL. The result points into the record, and callers copy it into a string
    // before joining it to a label.
    return std::string_view(field, strnlen(field, N));
}

// Both the 16-bit and the 32-bit record fields widen to long, so one function serves them all.
std::string num(long v) { return std::to_string(v); }

// Frequency texts that leave their line out: those beginning with a blank, and empty ones.
template <std::size_t N>
bool freqShown(const char (&field)[N]) {
    return field[0] != ' ' && field[0] != '\0';
}

void trunkCall(Report& r, const TCallRecord& call, int number) {
    const TTrunkCallData& d = call.trunk;
    r.line(10, separator);
    r.line(10, "Call Name :" + std::string(text(d.name)));
    r.line(10, "Trunking Call : Call Number " + num(number));
    r.empty(2);
    // sysPos counts from 0 and the report from 1, so position 0 prints as 1. This matches the
    // System Number that reportText gives the same position.
    r.line(10, "System attached to :" + num(call.sysPos + 1));
    r.choice(d.callType, {{10, "Call Type : Phone "}, {10, "Call Type : Dispatch "}});
    // Each option is tested by its own bit: callOptions 5 is 1 + 4, which prints Call Alert and
    // Queuing as set and Talk Around as not set.
    r.flag(11, d.callOptions & 1, "Call Alert : Set ", "Call Alert : Not Set ");
    r.flag(11, d.callOptions & 2, "Talk Around : Set ", "Talk Around : Not Set ");
    r.flag(11, d.callOptions & 4, "Queuing : Set ", "Queuing : Not Set ");
    r.choice(d.txPower, {{11, "TX Power Set Low "}, {11, "TX Power Set High "}});
    r.line(10, "LTR Rx ID " + num(d.rxId));
    r.line(10, "LTR Tx ID " + num(d.txId));
    // The indent is 0 because the text brings its own tabs.
    r.line(0, "\t  \t\t\t" + separator);
}

void convCall(Report& r, const TCallRecord& call, int number) {
    const TConvCallData& d = call.conv;
    r.line(0, "\t\t\t\t" + separator);
    r.line(11, "Call Name : " + std::string(text(d.name)));
    r.line(10, "Conventional Call : Call Number " + num(number));
    r.empty(2);
    r.line(10, "System attached to :" + num(call.sysPos + 1));
    // Unlike sysPos, this number is already stored counting from 1 and is printed as it is.
    r.line(10, "Repeater attached to :" + num(d.repeaterNo));
    r.flag(10, d.callOptions & 1, "Call Alert : Set", "Call Alert : Not Set");
    r.flag(10, d.callOptions & 2, "Talk Around : Set", "Talk Around : Not Set");
    r.choice(d.callType, {{10, "Call Type : Phone"}, {10, "Call Type : Dispatch"}});
    r.choice(d.txPower, {{10, "Tx Power Set Low "}, {10, "Tx Power Set High"}});
    r.choice(d.txCode, {{11, "CSQ Set on transmit "},
                        {11, "CTCSS (Turn Off : Enable) Set on transmit"},
                        {11, "CTCSS (Turn Off :Disable) Set on transmit "},
                        {11, "DCS Set on transmit"}});
    r.choice(d.rxCode, {{11, "CSQ Set on receive"},
                        {11, "CTCSS (120 Degree) Set on receive"},
                        {11, "CTCSS (180 Degree) Set on receive"},
                        {11, "DCS Set on receive"}});
    if (d.rxCode != 0) {  // both tone lines follow the receive code alone
        r.line(11, "Tx Tone Encode " + std::string(text(d.txTone)));
        r.line(11, "Rx Tone Decode " + std::string(text(d.rxTone)));
    }
    r.empty(1);
    r.line(10, separator);
}

// The Tx and Rx lines of one repeater.
template <class Repeater>
void frequencies(Report& r, const Repeater& rep, int j) {
    // Each direction is tested by itself, so a repeater may print both lines, one or none. The
    // number j is the repeater's place in the array counted from 1, and skipped repeaters still
    // use up theirs.
    if (freqShown(rep.txFreq)) r.line(12, "Tx Frequency " + num(j) + " : " + std::string(text(rep.txFreq)));
    if (freqShown(rep.rxFreq)) r.line(12, "Rx Frequency " + num(j) + " : " + std::string(text(rep.rxFreq)));
}

void systemHeading(Report& r, const char* kind, int number) {
    r.line(10, separator);
    r.line(10, std::string(kind) + " System : System Number " + num(number));
    r.empty(2);
    r.line(10, "System Data");
}

void trunkSystem(Report& r, const TTrunkSysData& d, int number) {
    systemHeading(r, "Trunking", number);
    for (int j = 0; j < numRepeaters; ++j) {
        frequencies(r, d.repeater[j], j + 1);
        // This line carries no repeater number; only its place right after that repeater's
        // frequencies ties it to them, so it must stay inside the loop.
        if (d.repeater[j].ric != 0) r.line(12, "RIC Flag Set");
    }
    r.line(12, "Home Repeater Number " + num(d.homeRepeater));
    r.line(12, "TAC Repeater Number " + num(d.tacRepeater));
    r.line(12, "TAC ID " + num(d.tacId));
    r.line(11, "TX Inhibit " + num(d.txInhibitLow) + " - " + num(d.txInhibitHigh));
    std::string adjacent = "Adjacent System Number ";
    // All four entries are printed, including 0 for none: 3, 0, 0, 0 gives "1) 3 2) 0 3) 0 4) 0"
    // after the label.
    for (int k = 0; k < 4; ++k) adjacent += " " + num(k + 1) + ") " + num(d.adjacent[k]);
    r.line(12, adjacent);
    r.choice(d.area, {{12, "Area is 0"}, {12, "Area is 1"}});
    r.choice(d.pllStep, {{12, "PLL Steps is 10KHz"}, {11, "PLL Steps is 12.5KHz"}});
    r.choice(d.txDataPolarity, {{12, "Tx Data Polarity is Normal"}, {12, "Tx Data Polarity is Invert"}});
    r.choice(d.bandWidth, {{12, "BandWidth is Narrow"}, {12, "BandWidth is Wide"}});
    r.line(10, separator);
}

void convSystem(Report& r, const TConvSysData& d, int number) {
    systemHeading(r, "Conventional", number);
    for (int j = 0; j < numRepeaters; ++j) frequencies(r, d.repeater[j], j + 1);
    r.choice(d.bandWidth, {{10, "BandWidth is Wide"}, {10, "BandWidth is Narrow"}});
    r.choice(d.pllStep, {{10, "PLL Steps is 10KHz"}, {10, "PLL Steps is 12.5KHz"}});
    r.choice(d.txData, {{10, "TX Data is Normal"}, {10, "TX Data is Inverted"}});
    r.line(10, separator);
}

// A time line: value 0 has its own text with 14 blanks, values 1.. take "label" and the list's entry.
void timeLine(Report& r, long value, const char* zeroText, const char* label, std::initializer_list<const char*> times) {
    // Zero is handled apart, so the list starts at value 1 and the index is value - 1. With the
    // list 1s, 3s, value 2 prints 3s, while 3 or a negative value prints nothing.
    if (value == 0)
        r.line(14, zeroText);
    else if (value > 0 && value <= long(times.size()))
        r.line(13, std::string(label) + times.begin()[value - 1]);
}

void keyLine(Report& r, long value, char key, const char* dialMemo, long keyCall) {
    // The position in this array is the stored key code. The fourth entry comes from the caller
    // because keys A and B word it differently.
    const char* names[] = {"Off", "TAC", "Scan", dialMemo, "Key Lock", "Manual Revert", "Power", "Call Select"};
    // Must stay ahead of the lookup and in step with the eight names, or names[value] could be
    // read out of bounds.
    if (value < 0 || value > 7) return;
    std::string prefix = std::string("Key ") + key + " : ";
    r.line(13, prefix + names[value]);
    // Only code 7, Call Select, uses the call number, so it alone gets a second line.
    if (value == 7) r.line(13, prefix + "Key Call Selection is " + num(keyCall));
}

void featuresSection(Report& r, const TFeatureRecord& f) {
    // Entry n names bit n of featureFlags, so the order must not change, and the count must match
    // the loop below.
    static const char* const bitNames[14] = {
        "Scan Menu",     "Memo Dial Menu", "TAC Menu",     "Power Menu",    "Key Tone Menu",
        "Key lock Menu", "VOX Menu",       "Power On Tone", "Battery Low Tone", "Connect Tone",
        "Priority Tone", "Priority Scan",  "Busy Channel Lockout", "Electronic Stop"};
    r.line(12, separator);
    r.line(12, "Radio General Features ");
    for (int bit = 0; bit < 14; ++bit) {
        bool set = (f.featureFlags >> bit) & 1;
        std::string state = set ? " : Set " : " : Not Set ";
        if (bit == 12) state.pop_back();  // this one ends without a blank
        r.line(13, bitNames[bit] + state);
    }
    r.choice(f.revert, {{13, "No Revert"}, {13, "Last Call Revert"}, {13, "TalkBack Revert"}});
    r.choice(f.directSelect, {{14, "Direct Selection : Call"}, {13, "Direct Selection : System"}});
    // A named list keeps its strings' array alive until the function ends, so two time lines can
    // share it. Value 4 prints 10s.
    const std::initializer_list<const char*> scanTimes = {"1s", "3s", "5s", "10s", "15s", "20s", "30s", "45s", "60s"};
    timeLine(r, f.scanDropDelay, "Scan Drop out delay : 0s", "Scan Drop out delay : ", scanTimes);
    timeLine(r, f.txDwell, "Transmit Dwell : 0s", "Transmit Dwell : ", scanTimes);
    timeLine(r, f.voxHangTime, "VOX Hang Time : 0s", "VOX Hang Time : ", {"1s", "3s"});
    // Any value other than 1 counts as not set here, whereas a choice line would be left out for
    // an unknown value.
    if (f.dtmfRedial == 1)
        r.line(14, "DTMF Redial : Set");
    else
        r.line(13, "DTMF Redial : Not Set");
    r.line(13, f.dtmfKeyPadEncode == 1 ? "DTMF KeyPad Encode : Set" : "DTMF KeyPad Encode : Not Set");
    timeLine(r, f.dtmfHangTime, "DTMF Hang Time : 0s", "DTMF Hang Time : ", {"1s", "2s", "3s", "4s", "5s"});
    timeLine(r, f.phoneTimeOut, "Phone Time Out Timer: 0s", "Phone Time Out Timer : ",
             {"2min", "3min", "4min", "5min", "8min", "10min"});
    timeLine(r, f.dispatchTimeOut, "Dispatch Time Out Timer: 0s", "Dispatch Time Out Timer : ",
             {"15s", "30s", "45s", "60s", "90s"});
    keyLine(r, f.keyA, 'A', "Dial Memo", f.keyACall);
    keyLine(r, f.keyB, 'B', "Dial Menu", f.keyBCall);
    r.line(12, "Radio squelch narrow open level is " + num(f.sqNarrowOpen));
    r.line(12, "Radio squelch narrow close level is " + num(f.sqNarrowClose));
    r.line(12, "Radio squelch wide open level is " + num(f.sqWideOpen));
    r.line(12, "Radio squelch wide close level is " + num(f.sqWideClose));
    r.line(12, separator);
}

}  // namespace

// Calls come first, then systems, then features. A free call matches neither type and is skipped,
// but numbers stay tied to the array: calls[4] is always Call Number 5.
std::string TDocument::reportText() const {
    Report r;
    for (int i = 0; i < numCalls; ++i) {
        if (calls[i].type == callTrunk) trunkCall(r, calls[i], i + 1);
        if (calls[i].type == callConv) convCall(r, calls[i], i + 1);
    }
    r.empty(2);
    for (int p = 0; p < numSystems; ++p) {
        // The slot's position gives the printed number and recIndex the data, so slot 0 with
        // recIndex 7 prints systems[7] as System Number 1.
        int record = slots[p].recIndex;
        if (record < 0 || record >= numSystems) continue;  // names no record: nothing to show
        // The slot's type, not the record's own, picks which half of the record is printed; a free
        // slot prints nothing.
        if (slots[p].type == sysTrunk) trunkSystem(r, systems[record].trunk, p + 1);
        if (slots[p].type == sysConv) convSystem(r, systems[record].conv, p + 1);
    }
    r.empty(2);
    featuresSection(r, *features);
    return r.out;
}

// The report takes the place of the file only when it is complete; any failure is shown in a box (text
// sent to the error stream would vanish under the full-screen display) and leaves the file as it was.
void TDocument::printReport(const char* path) {
    // The path may later be turned into a string for the message, which a null pointer would not
    // allow.
    if (!path) path = "";
    dos::File f(path, dos::openReplace | dos::openText);
    if (f.isOpen()) {
        f.write(reportText());
        // Success is decided by close, not by the write. A failed close falls through to the same
        // message as a failed open.
        if (f.close()) return;
    }
    // Shows the full path where it can be worked out, otherwise the path as given.
    std::string text = "Could not print to " + dos::fullPath(path).value_or(path) + ": " + f.error();
    messageBox(text.c_str(), mfError | mfOKButton);
}
