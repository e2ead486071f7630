// Small helpers for building the dialogs' control layouts.
#pragma once

#include <initializer_list>

#include "tv/controls.h"

// The view with its help context set, ready to insert.
template <class T>
T* withHelp(T* view, ushort helpCtx) {
    view->helpCtx = helpCtx;
    return view;
}

// The item list of a cluster, in order.
inline TSItem* items(std::initializer_list<const char*> texts) {
    TSItem* list = nullptr;
    for (auto it = texts.end(); it != texts.begin();) list = new TSItem(*--it, list);
    return list;
}
