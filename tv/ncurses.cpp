// The terminal backend of the product: ncurses draws the cells; input is read from the terminal by our own
// parser (tv/terminput.h) while the loop blocks in poll() on the terminal and a wake-up pipe.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tv/backend.h"
#include "tv/cp437.h"
#include "tv/screen.h"
#include "tv/terminput.h"

namespace {

const int minCols = 80, minRows = 25;
const int maxUnwind = 1000;

// ---- State shared with the signal handlers (only plain data, written and read async-signal-safely).
volatile sig_atomic_t resizeSignal = 0, contSignal = 0, termSignal = 0;
// Set by the termination signal after the first one, and when the termination handler starts.
volatile sig_atomic_t stopNow = 0;
volatile sig_atomic_t handlerDone = 0;  // the termination handler has returned
char leaveNotice[256];
volatile sig_atomic_t leaveNoticeLength = 0;
int wakeFds[2] = {-1, -1};
int ttyFd = -1;
bool haveSavedTermios = false;
struct termios savedTermios;
char leaveSequence[256];  // what gives the terminal back: mouse off, keypad off, normal cursor and colours
std::size_t leaveLength = 0;
volatile sig_atomic_t restored = 1;
void (*terminationHandler)() = nullptr;

void wakeFromAnywhere() {
    if (wakeFds[1] >= 0) {
        char c = 0;
        [[maybe_unused]] ssize_t n = write(wakeFds[1], &c, 1);
    }
}

// Async-signal-safe: only write() and tcsetattr().
void emergencyRestore() {
    if (restored) return;
    restored = 1;
    if (ttyFd >= 0 && leaveLength) {
        [[maybe_unused]] ssize_t n = write(ttyFd, leaveSequence, leaveLength);
    }
    if (ttyFd >= 0 && haveSavedTermios) tcsetattr(ttyFd, TCSAFLUSH, &savedTermios);
}

// Ends the program at once from a signal handler, with the terminal given back.
void leaveAtOnce() {
    emergencyRestore();
    if (!handlerDone && leaveNoticeLength) {
        [[maybe_unused]] ssize_t n = write(STDERR_FILENO, leaveNotice, std::size_t(leaveNoticeLength));
    }
    _exit(1);
}

void onSignal(int sig) {
    switch (sig) {
    case SIGWINCH: resizeSignal = 1; break;
    case SIGCONT: contSignal = 1; break;
    case SIGTERM: case SIGINT: case SIGHUP:
        // Each one moves the ending a step on: wind down, then stop at once, then leave. A SIGHUP never
        // makes the program leave: the kernel sends it on a hang-up that a read may have found first, and
        // a session that ends sends it along with SIGTERM. It must not cut the saving short.
        if (!termSignal)
            termSignal = sig;
        else if (!stopNow)
            stopNow = 1;
        else if (sig != SIGHUP)
            leaveAtOnce();
        break;
    default:  // SIGQUIT and the crash signals: give the terminal back, then the default action
        emergencyRestore();
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    wakeFromAnywhere();
}

long nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void appendLeave(const char* s) {
    if (!s || s == reinterpret_cast<char*>(-1)) return;
    std::size_t n = std::strlen(s);
    if (leaveLength + n >= sizeof leaveSequence) return;
    std::memcpy(leaveSequence + leaveLength, s, n);
    leaveLength += n;
}

const char mouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
const char mouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// DOS colour numbers (blue 1, red 4) to curses ones (red 1, blue 4).
const short dosToCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                              COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class TTerminal : public TBackend {
public:
    TTerminal() {
        std::setlocale(LC_CTYPE, "");
        utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        inFile = isatty(STDIN_FILENO) ? stdin : std::fopen("/dev/tty", "r");
        outFile = isatty(STDOUT_FILENO) ? stdout : std::fopen("/dev/tty", "w");
        // The terminal's own modes, taken before newterm: it already turns echo and line mapping off.
        if (inFile) {
            ttyFd = fileno(inFile);
            haveSavedTermios = tcgetattr(ttyFd, &savedTermios) == 0;
        }
        if (!inFile || !outFile || !(screen = newterm(nullptr, outFile, inFile))) {
            std::fprintf(stderr, "This program needs a terminal (TERM=%s).\n", std::getenv("TERM") ? std::getenv("TERM") : "");
            std::exit(1);
        }
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);  // the keys then send what terminfo says they send
        meta(stdscr, TRUE);
        curs_set(0);
        if (has_colors()) start_color();
        // The way back, also for a signal handler: mouse off, keypad off, normal cursor and colours, the
        // normal screen.
        appendLeave(mouseOff);
        appendLeave(tigetstr("rmkx"));
        appendLeave(tigetstr("sgr0"));
        if ((shapeCap = capability("Ss"))) appendLeave(tiparm(shapeCap, 0));  // the terminal's own cursor shape
        appendLeave(tigetstr("cnorm"));
        appendLeave(tigetstr("rmcup"));
        writeRaw(mouseOn);
        restored = 0;
        input = TTermInput(keySequences());

        if (pipe(wakeFds) == 0) {
            for (int fd : wakeFds) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK), fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        fcntl(ttyFd, F_SETFL, fcntl(ttyFd, F_GETFL) | O_NONBLOCK);
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        for (int sig : {SIGWINCH, SIGCONT, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(sig, &sa, nullptr);
        sa.sa_flags = SA_RESETHAND;
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
        std::atexit([] { if (auto* t = dynamic_cast<TTerminal*>(currentBackend())) t->restore(); });
        readSize();
    }

    ~TTerminal() override { restore(); }

    TPoint screenSize() override { return logical; }

    void writeCells(int x, int y, const ushort* src, int count) override {
        if (y < 0 || y >= logical.y) return;
        for (int i = 0; i < count; i++) {
            int cx = x + i;
            if (cx < 0 || cx >= logical.x) continue;
            cells[y * logical.x + cx] = src[i];
            if (!tooSmall() && cx < real.x && y < real.y) put(cx, y, src[i]);
        }
    }

    ushort cellAt(int x, int y) override {
        if (x < 0 || y < 0 || x >= logical.x || y >= logical.y) return 0x0720;
        return cells[y * logical.x + x];
    }

    void setCursor(int x, int y, bool visible, bool block) override {
        cursor = {x, y};
        cursorOn = visible;
        cursorBlock = block;
    }

    void flush() override {
        if (restored) return;
        bool on = false;
        if (tooSmall()) {
            showTooSmall();
        } else {
            on = cursorOn && cursor.x >= 0 && cursor.y >= 0 && cursor.x < real.x && cursor.y < real.y;
            curs_set(on ? (cursorBlock ? 2 : 1) : 0);
            if (on) move(cursor.y, cursor.x);
        }
        refresh();
        if (on) showCursorShape(cursorBlock ? blockShape : underlineShape);
    }

    bool stopRequested() override { return stopNow != 0; }

    bool waitEvent(TEvent& event, int timeoutMs) override {
        long deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
        for (;;) {
            if (unwinding || termSignal) return unwind(event);
            if (contSignal) resume();
            if (resizeSignal) {
                resizeSignal = 0;
                readSize();
                return false;  // the program looks at the new size
            }
            long now = nowMs();
            while (input.next(event, now)) {
                if (!tooSmall()) return true;  // while the screen cannot be seen, input is dropped
            }
            long wake = input.wakeAt();
            long until = deadline;
            if (wake >= 0) until = until < 0 ? wake : std::min(until, wake);
            int wait = until < 0 ? -1 : int(std::max(0L, until - now));
            pollfd fds[2] = {{ttyFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
            int n = poll(fds, wakeFds[0] >= 0 ? 2 : 1, wait);
            if (n <= 0) {
                // A time-out or a signal: the caller's time is up, or a pending Esc or repeat is due.
                if (deadline >= 0 && nowMs() >= deadline) {
                    while (input.next(event, nowMs()))
                        if (!tooSmall()) return true;
                    return false;
                }
                continue;
            }
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
            if (wakeFds[0] >= 0 && (fds[1].revents & POLLIN)) {
                char drain[64];
                while (read(wakeFds[0], drain, sizeof drain) > 0) {
                }
                if (!termSignal && !resizeSignal && !contSignal) return false;  // woken from elsewhere
            }
        }
    }

    void wake() override { wakeFromAnywhere(); }

    void restore() override {
        if (restored) return;
        writeRaw(mouseOff);
        if (shapeSet) writeRaw(tiparm(shapeCap, 0));
        endwin();
        restored = 1;
        if (haveSavedTermios) tcsetattr(ttyFd, TCSAFLUSH, &savedTermios);
    }

private:
    static std::vector<TKeySequence> keySequences() {
        std::vector<TKeySequence> seqs;
        for (std::size_t i = 0; i < terminfoKeyCount; i++) {
            const char* s = tigetstr(terminfoKeys[i].capName);
            if (s && s != reinterpret_cast<char*>(-1)) seqs.push_back({s, terminfoKeys[i].keyCode});
        }
        for (std::size_t i = 0; i < cursesKeyCount; i++) {
            if (char* s = keybound(cursesKeys[i].cursesCode, 0)) {
                seqs.push_back({s, cursesKeys[i].keyCode});
                std::free(s);
            }
        }
        return seqs;
    }

    static const char* capability(const char* name) {
        const char* s = tigetstr(name);
        return s == reinterpret_cast<char*>(-1) ? nullptr : s;
    }

    // curs_set(2) shows a block only on some terminals (the Linux console); where terminfo has the cursor
    // style capability (xterm, tmux and most others), the shape is set with it: an underline for the normal
    // cursor and a block for overwrite mode, as on a PC screen.
    enum { blockShape = 2, underlineShape = 4 };  // steady block, steady underline
    void showCursorShape(int shape) {
        if (!shapeCap || shape == shownShape) return;
        shownShape = shape;
        shapeSet = true;
        writeRaw(tiparm(shapeCap, shape));
    }

    void writeRaw(const char* s) {
        std::fflush(outFile);
        [[maybe_unused]] ssize_t n = write(fileno(outFile), s, std::strlen(s));
    }

    bool tooSmall() const { return real.x < minCols || real.y < minRows; }

    void readSize() {
        winsize ws;
        TPoint r = real;
        if (ioctl(fileno(outFile), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
            r = {ws.ws_col, ws.ws_row};
        else if (r.x == 0)
            r = {COLS, LINES};
        if (r != real) {
            real = r;
            resizeterm(real.y, real.x);
        }
        TPoint l = {std::max(real.x, minCols), std::max(real.y, minRows)};
        if (l != logical) {
            std::vector<ushort> old = cells;
            TPoint oldSize = logical;
            logical = l;
            cells.assign(std::size_t(l.x) * l.y, 0x0720);
            for (int y = 0; y < std::min(oldSize.y, l.y); y++)
                for (int x = 0; x < std::min(oldSize.x, l.x); x++) cells[y * l.x + x] = old[y * oldSize.x + x];
        }
        repaint();
    }

    void repaint() {
        erase();
        if (tooSmall()) {
            showTooSmall();
        } else {
            for (int y = 0; y < std::min(real.y, logical.y); y++)
                for (int x = 0; x < std::min(real.x, logical.x); x++) put(x, y, cells[y * logical.x + x]);
        }
        clearok(curscr, TRUE);
        flush();
    }

    void showTooSmall() {
        erase();
        curs_set(0);
        attrset(A_NORMAL);
        std::vector<std::string> lines = tooSmallMessage(real.x, real.y, minCols, minRows);
        for (int y = 0; y < std::min(int(lines.size()), real.y); y++) mvaddnstr(y, 0, lines[y].c_str(), real.x);
    }

    void resume() {
        contSignal = 0;
        shownShape = -1;  // whatever ran meanwhile may have set its own
        reset_prog_mode();
        writeRaw(mouseOn);
        readSize();
    }

    void readInput() {
        char bytes[512];
        for (;;) {
            ssize_t n = read(ttyFd, bytes, sizeof bytes);
            if (n > 0) {
                input.feed(std::string_view(bytes, std::size_t(n)), nowMs());
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                // The terminal is gone: wind down as on a hang-up.
                if (!termSignal) termSignal = SIGHUP;
            }
            return;
        }
    }

    // After a termination signal: the program's hook saves what it must, then cmCancel and cmQuit commands
    // end every modal run and the event loop, so the program shuts down the normal way. From here on the
    // program ends at once, so a further signal leaves.
    bool unwind(TEvent& event) {
        if (!unwinding) {
            unwinding = true;
            stopNow = 1;
            if (terminationHandler) terminationHandler();
            handlerDone = 1;
        }
        if (++unwindCount > maxUnwind) {
            restore();
            std::exit(1);
        }
        event = messageEvent(evCommand, (unwindCount % 2) ? cmCancel : cmQuit);
        return true;
    }

    int colorPair(uchar attr, attr_t& extra) {
        extra = 0;
        int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
        bool sixteen = COLORS >= 16 && COLOR_PAIRS > 256;
        if (attr == tvscreen::shadowAttr && (!has_colors() || (!sixteen && COLOR_PAIRS <= 64))) {
            // Dark grey on black cannot be had (black on black is the default pair there): a shadow is dim.
            extra |= A_DIM;
            return 0;
        }
        if (!has_colors()) {
            if (bg != 0 && bg != 1) extra |= A_REVERSE;
            if (fg & 8) extra |= A_BOLD;
            return 0;
        }
        int index = sixteen ? (attr & 0x7F) + 1 : bg * 8 + (fg & 7);
        if (!sixteen && (fg & 8)) extra |= A_BOLD;
        if (!sixteen && COLOR_PAIRS <= 64 && index == 0) return 0;
        if (!sixteen && COLOR_PAIRS > 64) index++;
        if (index >= COLOR_PAIRS) return 0;
        if (!pairMade[index]) {
            short f = dosToCurses[fg & 7], b = dosToCurses[bg];
            if (sixteen && (fg & 8)) f += 8;
            init_pair(short(index), f, b);
            pairMade[index] = true;
        }
        return index;
    }

    void put(int x, int y, ushort cell) {
        uchar ch = cell & 0xFF;
        attr_t extra;
        int pair = colorPair(cell >> 8, extra);
        wchar_t w[2] = {utf8 ? wchar_t(cp437ToUnicode(ch)) : wchar_t(uchar(cp437ToAscii(ch))), 0};
        cchar_t c;
        setcchar(&c, w, extra, short(pair), nullptr);
        mvadd_wch(y, x, &c);
    }

    SCREEN* screen = nullptr;
    FILE* inFile = nullptr;
    FILE* outFile = nullptr;
    bool utf8 = false;
    TPoint real, logical;
    std::vector<ushort> cells;
    TPoint cursor;
    bool cursorOn = false, cursorBlock = false;
    const char* shapeCap = nullptr;  // terminfo's Ss, or null
    int shownShape = -1;             // the shape last set with it (-1: none yet or not known)
    bool shapeSet = false;           // set at least once: the terminal's own shape comes back at the end
    TTermInput input;
    bool unwinding = false;
    int unwindCount = 0;
    bool pairMade[257] = {};
};

}  // namespace

std::unique_ptr<TBackend> makeTerminalBackend() { return std::make_unique<TTerminal>(); }

void setTerminationHandler(void (*handler)()) { terminationHandler = handler; }

void setLeaveNotice(const char* line) {
    // Written whole before the handler can use it, so a signal never sees half a line.
    leaveNoticeLength = 0;
    std::size_t n = line ? std::min(std::strlen(line), sizeof leaveNotice - 2) : 0;
    if (n) {
        std::memcpy(leaveNotice, line, n);
        leaveNotice[n++] = '\n';
    }
    leaveNoticeLength = sig_atomic_t(n);
}
