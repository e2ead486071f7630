/*
 * Implements a scrolling list of texts and a file dialog built around it. The list reports focus
 * and selection to its owner by broadcast, and the dialog answers by filling the input line,
 * entering a folder or ending with cmFileOpen. valid turns the typed text into a full path: it
 * either changes the folder or wildcard and keeps the dialog open, or stores fileName and accepts.
 * readDirectory refills the list and isFolder together, and the two must keep matching index for
 * index.
 */
#include "tv/stddlg.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/dosfs.h"
#include "tv/controls.h"
#include "tv/msgbox.h"

// ---------------------------------------------------------------- TListViewer

TListViewer::TListViewer(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast;
}

TPalette& TListViewer::getPalette() const {
    // Normal text (active), normal text (inactive), focused item, selected item, divider.
    static TPalette palette("\x1A\x1A\x1B\x1C\x1D", 5);
    return palette;
}

void TListViewer::setState(ushort aState, Boolean enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfFocused)) drawView();
}

// Sends no broadcast, so refilling the list leaves the dialog's input line alone; the callers of
// readDirectory set that text themselves.
void TListViewer::newList(std::vector<std::string> aItems) {
    items = std::move(aItems);
    focused = 0;
    topItem = 0;
    drawView();
}

void TListViewer::draw() {
    bool active = getState(sfSelected) && getState(sfActive);
    uchar normal = static_cast<uchar>(getColor(active ? 1 : 2));
    uchar focusColor = static_cast<uchar>(getColor(3));
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        int i = topItem + y;
        uchar attr = (i == focused && i < count() && active) ? focusColor : normal;
        b.moveChar(0, ' ', attr, static_cast<ushort>(size.x));
        if (i < count()) {
            // Column 0 is a margin and the last column is kept for the scroll arrows: 34 columns
            // show up to 32 characters.
            std::string text = items[static_cast<std::size_t>(i)].substr(0, static_cast<std::size_t>(std::max(0, size.x - 2)));
            b.moveStr(1, text.c_str(), attr);
        }
        if (y == 0 && topItem > 0) b.moveChar(static_cast<ushort>(size.x - 1), '\x1E', normal, 1);
        if (y == size.y - 1 && topItem + size.y < count())
            b.moveChar(static_cast<ushort>(size.x - 1), '\x1F', normal, 1);
        writeLine(0, static_cast<short>(y), static_cast<short>(size.x), 1, b);
    }
    if (focused >= topItem && focused < topItem + size.y) setCursor(1, focused - topItem);
}

void TListViewer::focusItem(int item) {
    if (count() == 0) return;
    item = std::clamp(item, 0, count() - 1);
    focused = item;
    if (focused < topItem) topItem = focused;
    // Scrolls just far enough: with 11 rows and topItem 0, item 11 gives topItem 1 and stands on
    // the last row.
    if (focused >= topItem + size.y) topItem = focused - size.y + 1;
    drawView();
    if (owner) message(owner, evBroadcast, cmListItemFocused, this);
}

void TListViewer::selectItem(int item) {
    if (item < 0 || item >= count()) return;
    // The message carries the viewer, not the item, so a receiver reads focused.
    if (owner) message(owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        if (event.mouse.eventFlags & meDoubleClick) {
            TPoint p = makeLocal(event.mouse.where);
            // A double click that lands on another row than the focused one is handled as a plain
            // press.
            if (topItem + p.y == focused) {
                selectItem(focused);
                clearEvent(event);
                return;
            }
        }
        // Follow the mouse while the button is held; above or below the list it scrolls.
        do {
            TPoint p = makeLocal(event.mouse.where);
            // The clamp limits the overshoot to one row past either edge, so a held mouse scrolls
            // one row per event; focusItem brings -1 back to 0.
            int item = topItem + std::clamp(p.y, -1, size.y);
            if (item != focused) focusItem(item);
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        ushort key = ctrlToArrow(event.keyDown.keyCode);
        if (key == kbEnter)
            selectItem(focused);
        else if (auto item = scrollKeyTarget(key, focused, size.y, count() - 1))
            focusItem(*item);
        else
            return;
        clearEvent(event);
    }
}

// ---------------------------------------------------------------- TFileDialog

namespace {

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// A folder and a name within it, with one backslash between them.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

std::string currentFolder() {
    char buf[dos::maxPath];
    return dos::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("C:\\");
}

std::string trim(const char* s) {
    std::string t = s ? s : "";
    std::size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    std::size_t b = t.find_last_not_of(' ');
    return t.substr(a, b - a + 1);
}

// Refuses a typed path: a name too long says so with the limit, anything else names no drive or directory.
Boolean refusePath(int err) {
    std::string text = err == ENAMETOOLONG ? dos::tooLongText(false) : std::string("Invalid drive or directory");
    messageBox(text.c_str(), mfError | mfOKButton);
    return False;
}

void setInputText(TInputLine* line, const std::string& text) {
    // Longer text is cut to maxLen, and data needs one byte more for the NUL.
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(0, line->maxLen)));
    std::memcpy(line->data, text.data(), n);
    line->data[n] = '\0';
    line->selectAll(True);
    line->drawView();
}

}  // namespace

TFileDialog::TFileDialog(const char* aWildCard, const char* aTitle, const char* inputName, ushort aOptions,
                         uchar histId)
    : TDialog(TRect(0, 0, 52, 20), aTitle),
      wildCard(aWildCard ? aWildCard : "*.*"),
      historyId(histId) {
    options |= ofCentered;

    fileLine = new TInputLine(TRect(3, 3, 37, 4), dos::maxPath);
    insert(fileLine);
    insert(new TLabel(TRect(2, 2, 3 + cstrlen(inputName), 3), inputName, fileLine));
    insert(new THistory(TRect(37, 3, 40, 4), fileLine, histId));

    fileList = new TListViewer(TRect(3, 6, 37, 17));
    insert(fileList);
    insert(new TLabel(TRect(2, 5, 10, 6), "~F~iles", fileList));

    const char* okText = (aOptions & fdOpenButton) ? "~O~pen" : "~O~K";
    insert(new TButton(TRect(40, 3, 50, 5), okText, cmFileOpen, bfDefault));
    insert(new TButton(TRect(40, 6, 50, 8), "Cancel", cmCancel, bfNormal));

    folderText = new TParamText(TRect(2, 18, 50, 19));
    insert(folderText);

    // Fills fileList and folderText, so it has to come after both are created.
    readDirectory(currentFolder());
    setInputText(fileLine, wildCard);
    fileLine->select();
}

TFileDialog::~TFileDialog() = default;

void TFileDialog::readDirectory(const std::string& folder) {
    directory = folder;
    std::vector<std::string> files, folders;
    std::vector<bool> fileFlags, folderFlags;
    std::string full = dos::fullPath(folder).value_or(folder);
    bool root = full.size() <= 3;  // "C:\"
    if (!root) folders.push_back("..\\");
    if (auto entries = dos::listDirectory(full.c_str(), "*")) {
        for (const dos::DirEntry& e : *entries) {
            // Folders are listed whatever the wildcard is; the trailing backslash marks them in
            // the list and is cut off before they are entered.
            if (e.isDirectory)
                folders.push_back(e.name + "\\");
            else if (dos::matchWildcard(wildCard, e.name))
                files.push_back(e.name);
        }
    }
    // The flags follow the order of the list, files first: two files and three folders give two
    // false, then three true.
    isFolder.assign(files.size(), false);
    isFolder.insert(isFolder.end(), folders.size(), true);
    files.insert(files.end(), folders.begin(), folders.end());
    fileList->newList(std::move(files));

    std::string shown = joinPath(directory, wildCard);
    const std::size_t width = 48;
    // Keeps the end of a long path: of 60 characters the last 45 follow the dots, 48 in total.
    if (shown.size() > width) shown = "..." + shown.substr(shown.size() - (width - 3));
    // Passed through %s so that a percent sign in a path is not read as a format.
    folderText->setText("%s", shown.c_str());
    folderText->drawView();
}

// With directory C:\GAMES, a typed CARS is looked up as C:\GAMES\CARS and a typed \CARS as
// C:\CARS, before fullPath has its say.
std::string TFileDialog::resolve(const std::string& typed) const {
    std::string path;
    if (typed.size() >= 2 && typed[1] == ':')
        path = typed;  // a drive of its own (its current directory when the path is relative)
    else if (!typed.empty() && typed[0] == '\\')
        path = directory.substr(0, 2) + typed;  // the root of the folder's drive
    else
        path = joinPath(directory, typed);
    auto full = dos::fullPath(path);
    return full ? *full : std::string();
}

void TFileDialog::getFileName(char* s) {
    // Until a file has been accepted the typed text is resolved instead; s must have room for
    // dos::maxPath bytes, and a failed resolve gives an empty string.
    std::string name = fileName.empty() ? resolve(trim(fileLine->data)) : fileName;
    std::size_t n = std::min<std::size_t>(name.size(), dos::maxPath - 1);
    std::memcpy(s, name.data(), n);
    s[n] = '\0';
}

void TFileDialog::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmFileOpen) {
        endModal(cmFileOpen);
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.infoPtr == fileList) {
        int i = fileList->focused;
        // focused stays 0 in an empty list, so the index is checked before items and isFolder are
        // read.
        if (i < 0 || i >= fileList->count()) return;
        const std::string& item = fileList->items[static_cast<std::size_t>(i)];
        bool folder = isFolder[static_cast<std::size_t>(i)];
        if (event.message.command == cmListItemFocused) {
            // A file's name, or the folder with the wildcard, so that OK opens it.
            setInputText(fileLine, folder ? item + wildCard : item);
            clearEvent(event);
        } else if (event.message.command == cmListItemSelected) {
            clearEvent(event);
            if (folder) {
                // Without its backslash "..\" becomes "..", which resolves to the parent. The
                // target is built before readDirectory runs, because that call replaces the list
                // that item refers to.
                std::string target = resolve(item.substr(0, item.size() - 1));
                if (!target.empty() && dos::isDirectory(target.c_str())) readDirectory(target);
                setInputText(fileLine, wildCard);
            } else {
                setInputText(fileLine, item);
                endModal(cmFileOpen);
            }
        }
    }
}

Boolean TFileDialog::valid(ushort command) {
    if (command != cmFileOpen) return TDialog::valid(command);
    std::string typed = trim(fileLine->data);
    if (typed.empty()) return False;
    // A wildcard in the last part: a new wildcard, in the folder before it.
    std::size_t slash = typed.find_last_of("\\:");
    // The colon counts as a separator too, so D:*.TXT splits into D: and *.TXT.
    std::string last = slash == std::string::npos ? typed : typed.substr(slash + 1);
    if (hasWildcard(last)) {
        std::string folderPart = slash == std::string::npos ? std::string() : typed.substr(0, slash + 1);
        std::string folder = folderPart.empty() ? directory : resolve(folderPart);
        if (folder.empty()) return refusePath(errno);
        if (!dos::isDirectory(folder.c_str())) return refusePath(ENOENT);
        wildCard = last;
        readDirectory(folder);
        setInputText(fileLine, wildCard);
        return False;
    }
    std::string path = resolve(typed);
    // Saved at once, since the calls below may change errno before refusePath needs it.
    int err = errno;
    // Tested before an extension is added, so a folder named CAR is entered instead of becoming a
    // file name.
    if (!path.empty() && dos::isDirectory(path.c_str())) {
        readDirectory(path);
        setInputText(fileLine, wildCard);
        return False;
    }
    // A name without an extension takes the wildcard's when that one is no pattern ("car" is "car.FPD").
    std::size_t dot = wildCard.find_last_of('.');
    // From *.FPD the suffix is .FPD, while *.* gives a suffix that is itself a pattern and adds
    // nothing; a typed name that has a dot is left as it is.
    if (!path.empty() && last.find('.') == std::string::npos && dot != std::string::npos &&
        dot + 1 < wildCard.size() && !hasWildcard(wildCard.substr(dot))) {
        path = resolve(typed + wildCard.substr(dot));
        err = errno;
    }
    if (path.empty()) return refusePath(err);
    std::size_t cut = path.find_last_of('\\');
    // For C:\CAR.FPD cut is 2 and three characters are kept, since C: alone would mean the drive's
    // current directory; C:\A\CAR.FPD has cut 4 and gives C:\A.
    std::string folder = path.substr(0, cut <= 2 ? 3 : cut);  // "C:\" for a file in the root
    if (!dos::isDirectory(folder.c_str())) return refusePath(ENOENT);
    // Up to here the folder must exist, but the file is not looked for. The base class is asked
    // before anything is stored, so a refusal leaves fileName and the history alone.
    if (!TDialog::valid(command)) return False;
    fileName = path;
    historyAdd(historyId, typed.c_str());
    return True;
}
