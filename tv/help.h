// Context help: a help file of our own format and a window that shows one topic.
#pragma once

#include "tv/views.h"

class fpstream;

class THelpFile {
public:
    explicit THelpFile(fpstream& s);  // takes over the stream
    ~THelpFile();
    // The topic text of a help context; unknown contexts give a "no help" topic.
    std::string topic(ushort context) const;
};

// Shows the topic of `context` with scrolling; Esc closes it (cmCancel).
class THelpWindow : public TWindow {
public:
    THelpWindow(THelpFile* hFile, ushort context);  // takes over the help file
    ~THelpWindow() override;
    void handleEvent(TEvent& event) override;
    TPalette& getPalette() const override;
};
