#include "tv/backend.h"

// Placeholder until the terminal backend lands: an 80 by 25 screen that is never shown and ends the
// program at once.
namespace {
class TNullTerminal : public TBackend {
public:
    TPoint screenSize() override { return {80, 25}; }
    void writeCells(int, int, const ushort*, int) override {}
    void setCursor(int, int, bool, bool) override {}
    void flush() override {}
    bool waitEvent(TEvent& event, int) override {
        event = TEvent();
        event.what = evCommand;
        event.message.command = (quitNext = !quitNext) ? cmCancel : cmQuit;
        return true;
    }
    bool quitNext = false;
};
}  // namespace

std::unique_ptr<TBackend> makeTerminalBackend() { return std::make_unique<TNullTerminal>(); }
