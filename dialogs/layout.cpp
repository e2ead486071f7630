/*
 * Builds dialog contents from tables: each entry becomes a new view, gets its help context and
 * goes straight into the group, so table order is insertion order. Button titles follow from the
 * commands, and cluster texts become a linked TSItem list.
 */
#include "dialogs/layout.h"

#include "dialogs/commands.h"
#include "dialogs/tinptfld.h"

namespace {

const char* buttonTitle(ushort command) {
    switch (command) {
    case cmOK: return "~O~K";
    case cmCancel: return "~C~ancel";
    case cmNext: return "~N~ext";
    case cmPrev: return "~P~revious";
    case cmAddSystem: return "~A~ddSystem";
    case cmEditCall: return "~E~ditCall";
    case cmAddNewCall: return "~A~ddNewCall";
    case cmDeleteSystem:
    case cmDeleteCall: return "~D~elete";
    default: return "";
    }
}

TView* makeControl(const ControlSpec& c) {
    switch (c.kind) {
    case ControlSpec::text: return new TStaticText(c.bounds, c.texts.at(0));
    case ControlSpec::radio: return new TRadioButtons(c.bounds, items(c.texts));
    case ControlSpec::check: return new TCheckBoxes(c.bounds, items(c.texts));
    case ControlSpec::line: return new TInputLine(c.bounds, c.maxLen);
    // TInputNum holds one character less than maxLen, so 4 allows three digits.
    case ControlSpec::number: return new TInputNum(c.bounds, c.maxLen, 0, c.maxValue);
    }
    return nullptr;
}

}  // namespace

TSItem* items(const std::vector<const char*>& texts) {
    TSItem* list = nullptr;
    // Runs backwards because a TSItem is given its successor: for "A", "B" it makes B first, then
    // A pointing to B. No texts give null.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) list = new TSItem(*it, list);
    return list;
}

void insertButtons(TGroup& group, std::initializer_list<EditorButton> row, ushort focused) {
    TButton* selected = nullptr;
    for (const EditorButton& b : row) {
        auto* button = withHelp(new TButton(b.bounds, buttonTitle(b.command), b.command, bfNormal), b.helpCtx);
        group.insert(button);
        if (b.command == focused) selected = button;
    }
    // Selected after the whole row is in, so that later inserts do not move the selection; without
    // a match it is left alone.
    if (selected) selected->select();
}

void insertControls(TGroup& group, const std::vector<ControlSpec>& table) {
    for (const ControlSpec& c : table) group.insert(withHelp(makeControl(c), c.helpCtx));
}
