// Console output at a screen position. The text goes to the sink that the framework layer installs
// (so that it reaches the screen the terminal library manages); the last texts are kept for tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pc {

// Column and row count from 1, the top left corner being (1, 1).
void consoleWriteAt(int col, int row, const char* text);

using ConsoleSink = std::function<void(int col, int row, const char* text)>;
// The framework installs its screen writer here; an empty function leaves the texts recorded only.
void setConsoleSink(ConsoleSink sink);

struct ConsoleText {
    int col;
    int row;
    std::string text;
};
// The last texts written (up to 32, oldest first), whatever the sink.
std::vector<ConsoleText> recentConsoleTexts();
void clearConsoleTexts();

}  // namespace pc
