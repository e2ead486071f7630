// Small helpers for building the dialogs' control layouts.
#pragma once

#include <initializer_list>
#include <vector>

#include "tv/controls.h"
#include "tv/views.h"

// The view with its help context set, ready to insert.
template <class T>
T* withHelp(T* view, ushort helpCtx) {
    view->helpCtx = helpCtx;
    return view;
}

// The item list of a cluster, in order.
TSItem* items(const std::vector<const char*>& texts);

// One button of an editor's row: the command it sends (which gives its title), where it stands and its
// help context.
struct EditorButton {
    ushort command;  // cmOK, cmCancel, cmNext, cmPrev, cmAddSystem, cmDeleteSystem, cmEditCall, cmAddNewCall,
                     // cmDeleteCall
    TRect bounds;
    ushort helpCtx = hcNoContext;
};

// Inserts an editor's row of buttons in the order given and selects the one that sends `focused`.
void insertButtons(TGroup& group, std::initializer_list<EditorButton> row, ushort focused);

// One control of a dialog's table: its kind, its bounds, its texts (a static text's text, a cluster's items)
// and its help context; an input line's or a number field's length, and a number field's largest value (its
// smallest is 0).
struct ControlSpec {
    enum Kind { text, radio, check, line, number } kind;
    TRect bounds;
    std::vector<const char*> texts;
    ushort helpCtx = hcNoContext;
    int maxLen = 0;
    int32_t maxValue = 0;
};

// Inserts the controls of a table in its order.
void insertControls(TGroup& group, const std::vector<ControlSpec>& table);
