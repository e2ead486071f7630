#include "tv/terminput.h"

#include <algorithm>
#include <ncursesw/curses.h>

#include "tv/cp437.h"

// ---------------------------------------------------------------- tables

const TControlKey controlKeys[] = {
    {0x08, kbBack}, {0x7F, kbBack}, {0x09, kbTab}, {0x0D, kbEnter}, {0x0A, kbEnter}, {0x1B, kbEsc},
};
const std::size_t controlKeyCount = std::size(controlKeys);

const TTerminfoKey terminfoKeys[] = {
    {"kcuu1", kbUp},   {"kcud1", kbDown},  {"kcub1", kbLeft},  {"kcuf1", kbRight},      {"khome", kbHome},
    {"kend", kbEnd},   {"kpp", kbPgUp},    {"knp", kbPgDn},    {"kich1", kbIns},        {"kdch1", kbDel},
    {"kcbt", kbShiftTab}, {"kent", kbEnter}, {"kf1", kbF1},    {"kf2", kbF2},           {"kf3", kbF3},
    {"kf4", kbF4},     {"kf5", kbF5},      {"kf6", kbF6},      {"kf7", kbF7},           {"kf8", kbF8},
    {"kf9", kbF9},     {"kf10", kbF10},    {"kLFT5", kbCtrlLeft}, {"kRIT5", kbCtrlRight}, {"kbs", kbBack},
};
const std::size_t terminfoKeyCount = std::size(terminfoKeys);

const TCursesKey cursesKeys[] = {
    {KEY_UP, kbUp},       {KEY_DOWN, kbDown},   {KEY_LEFT, kbLeft},   {KEY_RIGHT, kbRight},
    {KEY_HOME, kbHome},   {KEY_END, kbEnd},     {KEY_PPAGE, kbPgUp},  {KEY_NPAGE, kbPgDn},
    {KEY_IC, kbIns},      {KEY_DC, kbDel},      {KEY_BTAB, kbShiftTab}, {KEY_ENTER, kbEnter},
    {KEY_BACKSPACE, kbBack}, {KEY_F(1), kbF1},  {KEY_F(2), kbF2},     {KEY_F(3), kbF3},
    {KEY_F(4), kbF4},     {KEY_F(5), kbF5},     {KEY_F(6), kbF6},     {KEY_F(7), kbF7},
    {KEY_F(8), kbF8},     {KEY_F(9), kbF9},     {KEY_F(10), kbF10},
};
const std::size_t cursesKeyCount = std::size(cursesKeys);

std::vector<TKeySequence> builtinSequences() {
    return {
        // Cursor keys, normal and application mode; Home and End in their several spellings.
        {"\x1bOA", kbUp}, {"\x1bOB", kbDown}, {"\x1bOC", kbRight}, {"\x1bOD", kbLeft},
        {"\x1bOH", kbHome}, {"\x1bOF", kbEnd}, {"\x1b[1~", kbHome}, {"\x1b[4~", kbEnd},
        {"\x1b[7~", kbHome}, {"\x1b[8~", kbEnd}, {"\x1b[2~", kbIns}, {"\x1b[3~", kbDel},
        {"\x1b[5~", kbPgUp}, {"\x1b[6~", kbPgDn}, {"\x1bOM", kbEnter},
        // Function keys: xterm, rxvt and the Linux console.
        {"\x1bOP", kbF1}, {"\x1bOQ", kbF2}, {"\x1bOR", kbF3}, {"\x1bOS", kbF4},
        {"\x1b[11~", kbF1}, {"\x1b[12~", kbF2}, {"\x1b[13~", kbF3}, {"\x1b[14~", kbF4},
        {"\x1b[[A", kbF1}, {"\x1b[[B", kbF2}, {"\x1b[[C", kbF3}, {"\x1b[[D", kbF4}, {"\x1b[[E", kbF5},
        {"\x1b[15~", kbF5}, {"\x1b[17~", kbF6}, {"\x1b[18~", kbF7}, {"\x1b[19~", kbF8},
        {"\x1b[20~", kbF9}, {"\x1b[21~", kbF10},
        // Ctrl+Left and Ctrl+Right of rxvt (the CSI forms with modifiers are parsed).
        {"\x1bOd", kbCtrlLeft}, {"\x1bOc", kbCtrlRight},
    };
}

namespace {
// The keys of the CSI sequences by their final character (ESC [ A, ESC [ 1 ; 5 C), and with Ctrl held.
const struct {
    char final;
    ushort key, ctrlKey;
} csiFinalKeys[] = {
    {'A', kbUp, kbUp},     {'B', kbDown, kbDown}, {'C', kbRight, kbCtrlRight}, {'D', kbLeft, kbCtrlLeft},
    {'H', kbHome, kbHome}, {'F', kbEnd, kbEnd},   {'Z', kbShiftTab, kbShiftTab},
};

// The keys of the CSI sequences that end in "~", by their first parameter (ESC [ 3 ~).
const struct {
    int n;
    ushort key;
} csiTildeKeys[] = {
    {1, kbHome}, {2, kbIns}, {3, kbDel}, {4, kbEnd}, {5, kbPgUp}, {6, kbPgDn}, {7, kbHome}, {8, kbEnd},
    {11, kbF1},  {12, kbF2}, {13, kbF3}, {14, kbF4}, {15, kbF5},  {17, kbF6},  {18, kbF7},  {19, kbF8},
    {20, kbF9},  {21, kbF10},
};

// The key of a CSI sequence with the parameters `params` (at least one) and the final character `c`; 0 for
// one that names no key.
ushort csiKey(char c, const std::vector<int>& params) {
    if (c == '~') {
        for (const auto& t : csiTildeKeys)
            if (t.n == params[0]) return t.key;
        return 0;
    }
    int mods = params.size() >= 2 ? params[1] - 1 : 0;  // 1 shift, 2 alt, 4 ctrl
    for (const auto& f : csiFinalKeys)
        if (f.final == c) return (mods & 4) ? f.ctrlKey : f.key;
    return 0;
}
}  // namespace

// ---------------------------------------------------------------- parsing

TTermInput::TTermInput(std::vector<TKeySequence> extra) : sequences(std::move(extra)) {
    for (TKeySequence& s : builtinSequences()) sequences.push_back(std::move(s));
    sequences.erase(std::remove_if(sequences.begin(), sequences.end(),
                                   [](const TKeySequence& s) { return s.bytes.size() < 2 || s.bytes[0] != '\x1b'; }),
                    sequences.end());
}

void TTermInput::feed(std::string_view bytes, long nowMs) {
    buf.append(bytes);
    lastFeed = nowMs;
}

void TTermInput::keyEvent(TEvent& event, ushort key) {
    event = TEvent();
    event.what = evKeyDown;
    event.keyDown.keyCode = key;
    event.keyDown.controlKeyState = 0;
}

// The longest table sequence at the start of buf; partial when buf is the start of a longer one.
TTermInput::Match TTermInput::matchSequence(std::size_t& length, ushort& key) const {
    Match m = none;
    length = 0;
    for (const TKeySequence& s : sequences) {
        if (buf.compare(0, s.bytes.size(), s.bytes) == 0) {
            if (s.bytes.size() > length) {
                length = s.bytes.size();
                key = s.keyCode;
                m = full;
            }
        } else if (buf.size() < s.bytes.size() && s.bytes.compare(0, buf.size(), buf) == 0 && m == none) {
            m = partial;
        }
    }
    return m;
}

// CSI sequences parsed by their form: cursor keys with modifiers (ESC [ 1 ; 5 D), keys ending in "~",
// and mouse reports (SGR: ESC [ < b ; x ; y M/m; X10: ESC [ M b x y).
TTermInput::Match TTermInput::parseCsi(std::size_t& length, TEvent& event, long nowMs) {
    if (buf.size() < 2 || buf[1] != '[') return none;
    if (buf.size() >= 3 && buf[2] == 'M') {
        if (buf.size() < 6) return partial;
        length = 6;
        int b = uchar(buf[3]) - 32, x = uchar(buf[4]) - 33, y = uchar(buf[5]) - 33;
        bool release = (b & 3) == 3 && !(b & 64);
        if (!mouseReport(b, x, y, release, (b & 32) != 0, event, nowMs)) event.what = evNothing;
        return full;
    }
    std::size_t i = 2;
    bool sgr = i < buf.size() && buf[i] == '<';
    if (sgr) i++;
    std::vector<int> params(1, 0);
    for (; i < buf.size(); i++) {
        char c = buf[i];
        if (c >= '0' && c <= '9') {
            params.back() = std::min(params.back() * 10 + (c - '0'), 100000);
        } else if (c == ';') {
            params.push_back(0);
        } else if (c >= 0x40 && c <= 0x7E) {
            length = i + 1;
            event.what = evNothing;
            if (sgr) {
                if ((c == 'M' || c == 'm') && params.size() >= 3)
                    if (!mouseReport(params[0], params[1] - 1, params[2] - 1, c == 'm', (params[0] & 32) != 0,
                                     event, nowMs))
                        event.what = evNothing;
                return full;
            }
            if (ushort key = csiKey(c, params)) keyEvent(event, key);
            return full;  // unknown sequences are dropped whole
        } else if (c < 0x20 || c > 0x7E) {
            return none;  // not a CSI sequence after all
        }
    }
    return partial;
}

bool TTermInput::mouseReport(int button, int x, int y, bool release, bool motion, TEvent& event, long nowMs) {
    if (button & 64) return false;  // the wheel
    event = TEvent();
    event.mouse.where = {std::max(x, 0), std::max(y, 0)};
    event.mouse.controlKeyState = 0;
    event.mouse.eventFlags = 0;
    uchar which = (button & 3) == 0 ? mbLeftButton : (button & 3) == 2 ? mbRightButton : 0;
    lastPos = event.mouse.where;
    if (release) {
        held = 0;
        nextAuto = -1;
        event.what = evMouseUp;
        event.mouse.buttons = 0;
    } else if (motion) {
        if (!held) return false;  // plain movement is of no interest
        event.what = evMouseMove;
        event.mouse.buttons = held;
        event.mouse.eventFlags = meMouseMoved;
    } else {
        if (!which) return false;  // the middle button
        held |= which;
        event.what = evMouseDown;
        event.mouse.buttons = held;
        bool dbl = !lastWasDouble && nowMs - lastPress <= doubleClickMs && lastPressPos == event.mouse.where;
        if (dbl) event.mouse.eventFlags = meDoubleClick;
        lastWasDouble = dbl;
        lastPress = nowMs;
        lastPressPos = event.mouse.where;
        nextAuto = nowMs + autoFirstMs;
    }
    return true;
}

// One character of text: ASCII, a control character or a UTF-8 sequence (taken as code page 437).
bool TTermInput::decodeText(std::size_t& length, ushort& key) const {
    uchar c = uchar(buf[0]);
    length = 1;
    key = 0;
    if (c < 0x80) {
        for (std::size_t i = 0; i < controlKeyCount; i++)
            if (controlKeys[i].byte == c) key = controlKeys[i].keyCode;
        if (!key) key = c < 0x20 ? ushort(c) : keyCodeOf(c);
        return true;
    }
    int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (n == 1) return true;  // a stray continuation byte: dropped
    if (buf.size() < std::size_t(n)) return false;
    char32_t u = c & (0x3F >> (n - 1));
    for (int i = 1; i < n; i++) {
        uchar k = uchar(buf[i]);
        if ((k & 0xC0) != 0x80) return true;  // broken: drop the lead byte
        u = u << 6 | (k & 0x3F);
    }
    length = n;
    if (uchar cp = unicodeToCp437(u)) key = cp;
    return true;
}

bool TTermInput::next(TEvent& event, long nowMs) {
    while (!buf.empty()) {
        std::size_t length = 0;
        ushort key = 0;
        if (buf[0] == '\x1b') {
            bool waited = nowMs - lastFeed >= escDelayMs;
            Match seq = matchSequence(length, key);
            TEvent csi;
            std::size_t csiLength = 0;
            Match form = parseCsi(csiLength, csi, nowMs);
            if (form == full && (seq != full || csiLength > length)) {
                buf.erase(0, csiLength);
                if (csi.what == evNothing) continue;
                event = csi;
                return true;
            }
            if (seq == full) {
                buf.erase(0, length);
                keyEvent(event, key);
                return true;
            }
            if ((seq == partial || form == partial || buf.size() == 1) && !waited) return false;
            // Esc and a character: Alt and that key; Esc Esc, or Esc alone after the delay: Esc.
            if (buf.size() >= 2 && buf[1] != '\x1b' && getAltCode(buf[1])) {
                key = getAltCode(buf[1]);
                buf.erase(0, 2);
            } else {
                key = kbEsc;
                buf.erase(0, 1);
            }
            keyEvent(event, key);
            return true;
        }
        if (!decodeText(length, key)) return false;  // the rest of a UTF-8 character is on its way
        buf.erase(0, length);
        if (!key) continue;
        keyEvent(event, key);
        return true;
    }
    if (held && nextAuto >= 0 && nowMs >= nextAuto) {
        nextAuto = nowMs + autoRepeatMs;
        event = TEvent();
        event.what = evMouseAuto;
        event.mouse.where = lastPos;
        event.mouse.buttons = held;
        event.mouse.eventFlags = 0;
        event.mouse.controlKeyState = 0;
        return true;
    }
    return false;
}

long TTermInput::wakeAt() const {
    long at = -1;
    if (!buf.empty()) at = lastFeed + escDelayMs;
    if (held && nextAuto >= 0) at = at < 0 ? nextAuto : std::min(at, nextAuto);
    return at;
}
