/*
 * Builds a modal dialog from an option word, runs it on the desktop, or on the application when
 * there is no desktop, and returns the command it ended with. An installed hook answers first,
 * before any view is touched. The box is sized from the button row and the wrapped text before it
 * is created, because the positions inside derive from that size.
 */
#include "tv/msgbox.h"

#include <algorithm>
#include <utility>

#include "tv/app.h"
#include "tv/controls.h"

namespace {
MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

struct ButtonKind {
    ushort flag;
    const char* title;
    ushort command;
};
// Table order is the left-to-right order on screen and decides which button counts as first.
const ButtonKind buttonKinds[] = {
    {mfYesButton, "~Y~es", cmYes}, {mfNoButton, "~N~o", cmNo}, {mfOKButton, "O~K~", cmOK}, {mfCancelButton, "Cancel", cmCancel}};
const char* const titles[] = {"Warning", "Error", "Information", "Confirm"};
const int buttonWidth = 10, buttonGap = 2;
}  // namespace

void setMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

ushort messageBox(const char* text, ushort options) {
    if (hook()) return hook()(text, options);
    TGroup* host = TProgram::deskTop ? static_cast<TGroup*>(TProgram::deskTop) : TProgram::application;
    if (!host) return cmCancel;  // no screen to show it on

    int buttons = 0;
    for (const ButtonKind& k : buttonKinds)
        if (options & k.flag) buttons++;
    // Yes, No and Cancel take 3 * 10 + 2 * 2 = 34 columns, so the width stays 40 and the row
    // starts at column 3.
    int rowWidth = buttons * buttonWidth + std::max(buttons - 1, 0) * buttonGap;
    // 40 columns like the classic box; wider when the text would need more than four lines.
    int width = std::max(40, rowWidth + 4);
    // Must match the width of the text view below, which spans columns 3 to width - 2.
    int lines = int(wrapText(text, width - 5).size());
    if (lines > 4) {
        width = std::max(width, std::min(host->size.x, 60));
        lines = int(wrapText(text, width - 5).size());
    }
    int height = std::min(std::max(lines + 6, 9), std::max(host->size.y, 7));

    // Low bytes above 3 fall back to the last title.
    TDialog* d = new TDialog(TRect(0, 0, width, height), titles[std::min<ushort>(options & 0xFF, 3)]);
    d->options |= ofCentered;
    d->insert(new TStaticText(TRect(3, 2, width - 2, height - 3), text));
    int x = (width - rowWidth) / 2;
    // The first button (or No, with mfDefaultNo) is the default one and has the focus: Enter presses it.
    const ushort defaultFlag = (options & mfDefaultNo) && (options & mfNoButton) ? mfNoButton : 0;
    bool first = true;
    for (const ButtonKind& k : buttonKinds) {
        if (!(options & k.flag)) continue;
        const bool isDefault = defaultFlag ? k.flag == defaultFlag : first;
        auto* button = new TButton(TRect(x, height - 3, x + buttonWidth, height - 1), k.title, k.command,
                                   isDefault ? bfDefault : bfNormal);
        d->insert(button);
        if (isDefault) button->select();
        first = false;
        x += buttonWidth + buttonGap;
    }
    ushort result = host->execView(d);
    destroy(d);
    return result;
}
