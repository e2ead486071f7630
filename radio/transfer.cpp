// The radio transfers: the write and read command dialogues over the serial port, their progress
// texts, the copies of the text in the current directory and the outcome messages.
#include "radio/link.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/console.h"
#include "pc/dosfs.h"
#include "pc/irq.h"
#include "radio/hex.h"
#include "radio/serial.h"
#include "tv/app.h"
#include "tv/menus.h"
#include "tv/backend.h"
#include "tv/msgbox.h"
#include "tv/types.h"

namespace {

// COM 1 to COM 4 by the setting's port number; anything else is COM 1's address.
struct ComAddress {
    uint16_t base;
    int irq;
};

ComAddress comAddress(int port) {
    static const ComAddress table[] = {{0x3F8, 4}, {0x2F8, 3}, {0x3E8, 4}, {0x2E8, 3}};
    return port >= 0 && port < 4 ? table[port] : table[0];
}

const int timerVector = 0x08;  // IRQ 0, whose routine calls the user tick (INT 1Ch)

// Progress texts stand at column 60 of the top row.
void progress(const char* text) { pc::consoleWriteAt(60, 1, text); }

bool lineFailed() { return comPort.deviceError() != nullptr; }

// The transfer cannot go on: the device failed, or the program was asked to end at once (it then
// ends like a failed device, without a message of its own).
bool mustStop() { return lineFailed() || stopRequested(); }

// delay(ms) a tick's time at a time; false as soon as the program is asked to end at once.
bool pause(unsigned ms) {
    const unsigned tickMs = 55;
    while (ms > 0) {
        const unsigned step = std::min(ms, tickMs);
        delay(step);
        ms -= step;
        if (stopRequested()) return false;
    }
    return true;
}

void endTransfer() {
    comPort.close();
    tickTimer.remove();
}

// A host device that cannot be opened: its name and the system's reason, and what to do about a
// permission error.
void showOpenFailure() {
    std::string text = std::string("Cannot open the COM port: ") + comPort.deviceError() + ".";
    const int code = comPort.deviceErrorCode();
    if (code == EACCES || code == EPERM)
        text += " Your user must be in the dialout group to use it.";
    messageBox(text.c_str(), mfError | mfOKButton);
}

// A device that failed while the transfer used it (a cable pulled, the line closed). Once the message
// has been read, the menu bar takes the top row back from the progress text, which would say the
// transfer is still going.
void showLineFailure() {
    const std::string text =
        std::string("The COM port failed: ") + comPort.deviceError() + ". The transfer was stopped.";
    messageBox(text.c_str(), mfError | mfOKButton);
    if (TProgram::menuBar) TProgram::menuBar->drawView();
}

// The start both transfers share: the buffers, the port and the timer, a device that works, and the
// user's "Reset Radio". 1 with the port open and the timer installed; 0 with everything restored.
int beginTransfer(TRadioLink& link) {
    const ComAddress com = comAddress(link.comSetting->port);
    if (!comPort.reset() || !link.textBuffer) {
        messageBox("Memory allocation error!", mfWarning | mfOKButton);
        return 0;
    }
    comPort.open(com.base, com.irq, 9600, 8, 0, 1);
    tickTimer.install();
    if (lineFailed()) {
        endTransfer();
        showOpenFailure();
        return 0;
    }
    if (messageBox("Reset Radio", mfWarning | mfOKCancel) == cmCancel) {
        endTransfer();
        return 0;
    }
    link.textPtr = link.textBuffer;
    return 1;
}

// A copy of a transfer's text in the current directory, in text mode (each LF stored as CR LF).
// A copy that cannot be made is left out without a message.
void writeCopy(dos::File& file, const char* text, std::size_t length) {
    if (!file.isOpen()) return;
    file.write(text, length);
    file.close();
}

void writeCopy(const char* name, const char* text, std::size_t length) {
    dos::File file(name, dos::openWrite | dos::openText);
    writeCopy(file, text, length);
}

// The received text that drain stored in the text buffer: rxIndex bytes, at most the buffer's capacity.
std::size_t receivedLength() { return std::min<std::size_t>(comPort.rxIndex, textBufferSize - 1); }

const uint16_t fewestReceived = 100;  // fewer bytes than this from a dump: the radio did not answer

}  // namespace

void TRadioLink::sendString(const char* text, int slow) {
    for (const char* p = text; *p; ++p) {
        if (mustStop()) return;  // nothing more reaches the radio
        comPort.sendByte(static_cast<uint8_t>(*p));
        if (slow) delay(1);
    }
}

int TRadioLink::writeDialogue(char* text) {
    // Each step sends its text and then waits; false once the transfer must stop.
    auto step = [this](const char* command, unsigned wait, int slow = 0) {
        sendString(command, slow);
        return !mustStop() && pause(wait);
    };
    progress("Initializing...     ");
    if (!pause(1000)) return 0;
    comPort.clearCounters();
    if (!(pause(2000) && step("*INI\r\n", 500) && step("*BNK\r\n", 500) && step("3\r", 500) &&
          step("*ERA\r\n", 500) && step("3\r", 2000) && step("*HEX\r\n", 500)))
        return 0;
    progress("Programming radio...");
    if (!step(text, 500, 1)) return 0;
    if (!step("*RST\r\n", 0)) return 0;
    progress("Radio Programmed.   ");
    pause(1000);  // everything has gone out: a stop here takes nothing from the write
    return 1;
}

int TRadioLink::writeRadio() {
    if (!beginTransfer(*this)) return 0;
    const int length = buildImageText();
    writeCopy("write.hex", textBuffer, static_cast<std::size_t>(length));

    // The encoders have run (with their own boxes); the first rule that applies decides.
    bool failed = false;
    if (systemDefinitionError == 1) {
        messageBox(" System definition Error write to the radio failed", mfError | mfOKButton);
    } else {
        if (callWritten == 1 && keyCallMissing != 1) {
            if (writeDialogue(textBuffer))
                messageBox("Write Succcessful", mfInformation | mfOKButton);
            else
                failed = true;
        } else if (callWritten != 1) {
            messageBox(" No Call to write to the radio", mfError | mfOKButton);
        } else {
            messageBox(" Key Call Selected does not exists", mfError | mfOKButton);
        }
        callWritten = 0;
        systemDefinitionError = 0;
    }
    endTransfer();
    if (failed && lineFailed()) showLineFailure();  // once the port and the timer are back
    return 1;
}

uint16_t TRadioLink::receiveUntilQuiet() {
    uint16_t last = 0;
    tickTimer.setCountdown(5);
    for (;;) {
        // Drain at every tick; in between the processor halts. A tick brings about 53 bytes at
        // 9600 baud, well inside the ring's 246.
        while (tickTimer.countdown > 0 && !stopRequested()) {
            comPort.drain(textPtr);
            pc::waitForInterrupt(timerVector);
        }
        tickTimer.clearCountdown();
        const uint16_t n = comPort.drain(textPtr);
        if (n == last || stopRequested()) return n;
        last = n;
        tickTimer.setCountdown(5);
    }
}

int TRadioLink::readDialogue(char* text) {
    progress("Initializing...    ");
    if (!pause(1000)) return 0;
    comPort.clearCounters();
    for (const char* command : {"*INI\r\n", "*BNK\r\n", "3\r", "*DMP\r\n"}) {
        sendString(command, 0);
        if (mustStop() || !pause(500)) return 0;
    }
    progress("Receiving...       ");
    sendString("8000,990F,10\r\n", 0);
    if (mustStop()) return 0;
    textPtr = text;
    const uint16_t received = receiveUntilQuiet();
    if (mustStop() || received < fewestReceived) return 0;
    progress("Data received.  ");

    dos::File copy("TEST.TXT", dos::openWrite | dos::openText);
    if (!copy.isOpen()) return 1;
    const std::size_t stored = receivedLength();
    std::vector<char> filtered(stored + 1);
    const long length = filterReceivedText(text, stored, filtered.data());
    if (length < 0) {
        progress("Data corrupted!    ");
        return 0;  // the copy stays empty
    }
    writeCopy(copy, filtered.data(), static_cast<std::size_t>(length));
    return 1;
}

int TRadioLink::readRadio() {
    if (!beginTransfer(*this)) return 0;
    const int answered = readDialogue(textBuffer);
    if (mustStop()) {
        endTransfer();
        if (lineFailed()) showLineFailure();
        return 0;
    }
    if (answered)
        progress("Converting Data.   ");
    else
        messageBox("Read Failed", mfWarning | mfOKButton);

    // The filtered text takes the place of the received text it comes from (it is never longer).
    const long length = filterReceivedText(textBuffer, receivedLength(), textBuffer);
    if (length < 0) {
        endTransfer();
        progress("Data Corrupted.    ");
        // No image start came; unless "Read Failed" said so, the user is told.
        if (answered) messageBox(dataConversionErrorText, mfError | mfOKButton);
        return 0;
    }
    const int image = readImageText(textBuffer, static_cast<std::size_t>(length));
    writeCopy("read.hex", textBuffer, static_cast<std::size_t>(length));
    endTransfer();

    // Only a read that got the whole image is a success; a read that did not says so once.
    if (answered && image == imageComplete) {
        messageBox("Read Successful", mfInformation | mfOKButton);
        return 1;
    }
    if (answered && image == imageStoppedQuietly)
        messageBox(dataConversionErrorText, mfError | mfOKButton);
    return 0;
}
