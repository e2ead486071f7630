// Program Write and Program Read end to end: the application on the headless screen, its COM 1 on a
// pseudo-terminal with the radio simulator at the other end, the emulated clock sped up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/myapp.h"
#include "dialogs/commands.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "pc/dosfs.h"
#include "pc/irq.h"
#include "pc/ports.h"
#include "pc/serialdev.h"
#include "radio/hex.h"
#include "radio/link.h"
#include "tests/sim/radiosim.h"
#include "tests/support/box_recorder.h"
#include "tests/support/files.h"
#include "tests/support/images.h"
#include "tests/support/temp_drive.h"
#include "tv/headless.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The emulated clock's speed-up. A write only paces its bytes. A read ends when the line has been
// quiet for 5 ticks, and drains its ring of 246 bytes at every tick, which brings 53 of them: the
// quiet window and the room left (190 character times) must stay well above the host's scheduling
// delays on a loaded machine (about 65 ms here).
const double writeRate = 20, readRate = 3;
const char* const reset = "Reset Radio";
const char* const dataConversion = "Data Conversion Error - Make a read again";
const std::string writeCommands = "*INI\r\n*BNK\r\n3\r*ERA\r\n3\r*HEX\r\n";

// Text as a text-mode file stores it: each LF as CR LF.
std::string asTextFile(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::vector<std::string> progressTexts() {
    std::vector<std::string> texts;
    for (const pc::ConsoleText& t : pc::recentConsoleTexts()) {
        EXPECT_EQ(t.col, 60);
        EXPECT_EQ(t.row, 1);
        texts.push_back(t.text);
    }
    return texts;
}

void otherVector() {}

// The bytes the program writes into COM 1's transmitter (port 0x3F8 while the divisor latch is off),
// each with the time it was written.
class SentBytes {
public:
    using Clock = std::chrono::steady_clock;
    SentBytes() {
        pc::setPortTrace([this](const pc::PortAccess& a) {
            if (!a.write) return;
            if (a.port == 0x3FB) lcr_ = a.value;
            if (a.port == 0x3F8 && !(lcr_ & 0x80)) {
                bytes_ += char(a.value);
                times_.push_back(Clock::now());
            }
        });
    }
    ~SentBytes() { pc::setPortTrace({}); }
    // Stops recording; afterwards the results can be read.
    void stop() { pc::setPortTrace({}); }
    const std::string& bytes() const { return bytes_; }
    Clock::time_point timeOf(std::size_t i) const { return times_.at(i); }

private:
    std::uint8_t lcr_ = 0;
    std::string bytes_;
    std::vector<Clock::time_point> times_;
};

class Transfer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(radio->ok());
        ASSERT_EQ(dos::init(), 1);
        useRadio(*radio);
        boxes.reply = [this](const ShownBox& box) {
            if (box.text == reset && stopAtReset) screen->requestStop();
            return box.text == reset && cancelReset ? cmCancel : cmOK;
        };
        pc::clearConsoleTexts();
        setvect(0x0C, otherVector);
        setvect(0x1C, otherVector);
        screen = std::make_unique<THeadless>();
        app = std::make_unique<TMyApp>();
    }
    void TearDown() override {
        app.reset();
        screen.reset();
        pc::setClockRate(1);
        ::unsetenv("QVR530_COM1");
    }

    static void useRadio(const sim::RadioSimulator& r) { ::setenv("QVR530_COM1", r.slaveName().c_str(), 1); }

    void load(const Document& doc) {
        std::copy(doc.systems, doc.systems + numSystems, app->systems);
        std::copy(doc.slots, doc.slots + numSystems, app->slots);
        std::copy(doc.calls, doc.calls + numCalls, app->calls);
        *app->features = doc.features;
    }
    // The application's document as a Document of the radio tests.
    std::unique_ptr<Document> document() const {
        auto doc = std::make_unique<Document>();
        std::copy(app->systems, app->systems + numSystems, doc->systems);
        std::copy(app->slots, app->slots + numSystems, doc->slots);
        std::copy(app->calls, app->calls + numCalls, doc->calls);
        doc->features = *app->features;
        return doc;
    }

    // The document as a Read may change it: the file image (records, COM setting, path) and the cells
    // of the current system, the insert position and the pending new system.
    std::string state() const {
        return app->documentBytes() + std::to_string(app->currentSystem) + "," + std::to_string(*app->insertAfter) +
               "," + std::to_string(app->newSystemFlag);
    }
    // A document of the session that no radio of these tests holds, named, with a system other than the
    // first current, the insert position "after" and a new system pending.
    void seed() {
        load(*fullDocument(99));
        std::memcpy(app->fileName, "C:\\RADIO\\FLEET.FPD", 19);
        app->currentSystem = 7;
        *app->insertAfter = 1;
        app->newSystemFlag = 1;
    }

    // One command through the application's event handling; afterwards the port and the timer are
    // as they were before the transfer.
    void run(ushort command, double rate = 0) {
        pc::setClockRate(rate > 0 ? rate : command == cmReadRadio ? readRate : writeRate);
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = nullptr;
        app->handleEvent(e);
        EXPECT_TRUE(inportb(0x21) & 0x10) << "IRQ 4 masked again";
        EXPECT_EQ(getvect(0x0C), &otherVector);
        EXPECT_EQ(getvect(0x1C), &otherVector);
        EXPECT_EQ(app->link, nullptr);
    }

    fs::path file(const char* name) const { return root / name; }

    std::unique_ptr<sim::RadioSimulator> radio = std::make_unique<sim::RadioSimulator>();
    std::unique_ptr<THeadless> screen;
    std::unique_ptr<TMyApp> app;
    BoxRecorder boxes;
    bool cancelReset = false;
    bool stopAtReset = false;  // "Reset Radio" is answered as the program is told to end at once
    TempFolder folder;  // the current directory, where the copies go
    const fs::path root = folder.root;
};

// ---- Write

TEST_F(Transfer, WriteSendsTheDialogueAndTheWholeImage) {
    auto doc = fullDocument(11);
    const std::string image = imageOf(*doc);
    ASSERT_EQ(image.size(), std::size_t(imageTextLength));
    load(*doc);
    const std::string before = app->documentBytes();
    termios lineBefore{};
    ASSERT_EQ(tcgetattr(radio->slaveFd(), &lineBefore), 0);

    SentBytes sent;
    const auto start = SentBytes::Clock::now();
    run(cmWriteRadio);
    sent.stop();

    EXPECT_THAT(boxes.texts(), ElementsAre(reset, "Write Succcessful"));
    ASSERT_TRUE(radio->waitForLines(408));
    EXPECT_TRUE(radio->received() == writeCommands + image + "*RST\r\n") << radio->received().substr(0, 200);
    EXPECT_EQ(radio->hexLinesStored(), 401u);
    EXPECT_EQ(radio->badHexLines(), 0u);
    EXPECT_TRUE(radio->memory() == memoryOf(image));

    // The pauses: each step starts no sooner than its bytes (1 ms each, 2 ms in the image) and the
    // wait after them allow, from the start of the step before (less the 10 ms by which a paced
    // delay may count from the previous deadline). The first waits 3 s.
    ASSERT_TRUE(sent.bytes() == writeCommands + image + "*RST\r\n");
    struct Step {
        std::string text;
        int msPerByte, waitAfter;
    };
    const Step steps[] = {{"*INI\r\n", 1, 500}, {"*BNK\r\n", 1, 500}, {"3\r", 1, 500}, {"*ERA\r\n", 1, 500},
                          {"3\r", 1, 2000},       {"*HEX\r\n", 1, 500}, {image, 2, 500},  {"*RST\r\n", 1, 0}};
    auto emulatedMs = [](SentBytes::Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() * writeRate;
    };
    EXPECT_GE(emulatedMs(sent.timeOf(0) - start), 3000);
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < std::size(steps); ++i) {
        const std::size_t next = at + steps[i].text.size();
        const double least = double(steps[i].text.size()) * steps[i].msPerByte + steps[i].waitAfter - 10;
        EXPECT_GE(emulatedMs(sent.timeOf(next) - sent.timeOf(at)), least) << "step " << i;
        at = next;
    }

    const std::string copy = readFile(file("write.hex"));
    EXPECT_EQ(copy.size(), 401u * 46);
    EXPECT_TRUE(copy == asTextFile(image));  // lines end CR CR LF
    EXPECT_EQ(copy.substr(43, 3), "\r\r\n");

    EXPECT_THAT(progressTexts(), ElementsAre("Initializing...     ", "Programming radio...", "Radio Programmed.   "));
    EXPECT_EQ(screen->textAt(59, 0, 20), "Radio Programmed.   ");
    EXPECT_TRUE(app->documentBytes() == before) << "a write leaves the document unchanged";

    termios lineAfter{};
    ASSERT_EQ(tcgetattr(radio->slaveFd(), &lineAfter), 0);
    EXPECT_EQ(lineAfter.c_cflag, lineBefore.c_cflag);
    EXPECT_EQ(lineAfter.c_lflag, lineBefore.c_lflag);
    EXPECT_EQ(lineAfter.c_iflag, lineBefore.c_iflag);
}

TEST_F(Transfer, WriteOutcomesThatSendNothing) {
    struct Case {
        const char* name;
        void (*prepare)(Document&);
        bool cancel;
        std::vector<std::string> boxes;  // after "Reset Radio"
        bool copy;                       // "write.hex" made
    };
    const Case cases[] = {
        {"no call", [](Document& d) { for (TCallRecord& c : d.calls) c.clear(); d.features.keyACall = 0; }, false,
         {" No Call to write to the radio"}, true},
        {"key call missing", [](Document& d) { d.calls[2].clear(); d.features.keyACall = 3; }, false,
         {" Key Call Selected does not exists"}, true},
        {"system definition error",
         [](Document& d) {
             for (TSysSlot& s : d.slots) s.clear();
             d.place(0, 0, sysTrunk).trunk.adjacent[0] = 2;
             d.place(1, 1, sysConv);
         },
         false,
         {"Error in Trunking system 1. Adjacent system 2 does not exists",
          " System definition Error write to the radio failed"},
         true},
        {"cancel at Reset Radio", [](Document&) {}, true, {}, false},
    };
    SentBytes sent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = fullDocument(12);
        c.prepare(*doc);
        load(*doc);
        boxes.shown.clear();
        cancelReset = c.cancel;
        fs::remove(file("write.hex"));

        run(cmWriteRadio);

        std::vector<std::string> expected = {reset};
        expected.insert(expected.end(), c.boxes.begin(), c.boxes.end());
        EXPECT_EQ(boxes.texts(), expected);
        EXPECT_EQ(fs::exists(file("write.hex")), c.copy);
        if (c.copy) {
            EXPECT_TRUE(readFile(file("write.hex")) == asTextFile(imageOf(*doc)));
        }
    }
    sent.stop();
    EXPECT_EQ(sent.bytes(), "") << "nothing reaches the radio";
}

TEST_F(Transfer, BadComSettingBecomesCom1AndRunsNothing) {
    for (ushort command : {cmWriteRadio, cmReadRadio}) {
        load(*fullDocument(13));
        app->comSetting->port = static_cast<int16_t>(command == cmWriteRadio ? 4 : -1);
        const std::string before = app->documentBytes();
        boxes.shown.clear();
        SentBytes sent;
        run(command);
        sent.stop();
        EXPECT_EQ(sent.bytes(), "");
        EXPECT_THAT(boxes.texts(), ElementsAre("Check your comport selection"));
        EXPECT_EQ(app->comSetting->port, 0);
        app->comSetting->port = static_cast<int16_t>(command == cmWriteRadio ? 4 : -1);
        EXPECT_TRUE(app->documentBytes() == before) << "a Read does not clear the document then";
    }
}

// ---- Read

TEST_F(Transfer, ReadFillsTheDocumentSoThatWritingItAgainSendsTheSameLines) {
    auto doc = fullDocument(21);
    const std::string image = imageOf(*doc);
    const std::vector<std::uint8_t> memory = memoryOf(image);
    radio->setMemory(sim::memoryStart, memory);
    seed();  // replaced entirely by what the radio holds

    run(cmReadRadio);

    EXPECT_THAT(boxes.texts(), ElementsAre(reset, "Read Successful"));
    EXPECT_THAT(radio->lines(), ElementsAre("*INI", "*BNK", "3", "*DMP", "8000,990F,10"));
    EXPECT_THAT(progressTexts(), ElementsAre("Initializing...    ", "Receiving...       ", "Data received.  ",
                                             "Converting Data.   "));
    // The copies hold the text from its first line on: the request's echo left out, CR LF lines.
    const std::string reply = sim::RadioSimulator::dumpReply(memory);
    const std::string filtered = reply.substr(reply.find(":108000"));
    EXPECT_TRUE(readFile(file("TEST.TXT")) == filtered);
    EXPECT_TRUE(readFile(file("read.hex")) == filtered);
    EXPECT_EQ(app->currentSystem, 0);
    EXPECT_EQ(*app->insertAfter, 0);
    EXPECT_EQ(app->newSystemFlag, 0);
    EXPECT_TRUE(imageOf(*document()) == image);

    // Written again, the document sends the same 401 lines.
    sim::RadioSimulator second;
    ASSERT_TRUE(second.ok());
    useRadio(second);
    boxes.shown.clear();
    run(cmWriteRadio);
    EXPECT_THAT(boxes.texts(), ElementsAre(reset, "Write Succcessful"));
    ASSERT_TRUE(second.waitForLines(408));
    EXPECT_TRUE(second.received() == writeCommands + image + "*RST\r\n");
}

struct ReadCase {
    const char* name;
    sim::Fault fault;
    std::size_t amount;
    std::vector<std::string> boxes;  // after "Reset Radio"
    const char* lastProgress;
    bool replaced;  // the radio's image took the document's place; otherwise the document is as before
    bool testTxt, readHex;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const char* const corrupted = "Data Corrupted.    ";
const char* const converting = "Converting Data.   ";
const ReadCase readCases[] = {
    {"LowercaseHex", sim::Fault::lowercase, 0, {"Read Successful"}, converting, true, true, true},
    {"LfLf", sim::Fault::lfLf, 0, {"Read Successful"}, converting, true, true, true},
    {"MoreThanTheTextBufferHolds", sim::Fault::flood, 25000, {"Read Successful"}, converting, true, true, true},
    {"SilentRadio", sim::Fault::silent, 0, {"Read Failed"}, corrupted, false, false, false},
    {"Noise", sim::Fault::noise, 2000, {"Read Failed"}, corrupted, false, true, false},
    {"DumpStopsEarly", sim::Fault::stopEarly, 100, {dataConversion}, converting, false, true, true},
    {"DumpOfOneLine", sim::Fault::stopEarly, 1, {"Read Failed"}, "Receiving...       ", false, false, true},
    {"CrLfCrLf", sim::Fault::crLfCrLf, 0, {dataConversion, dataConversion, dataConversion}, converting, false, true,
     true},
    {"LinesWithoutLf", sim::Fault::noLf, 0, {dataConversion}, converting, false, true, true},
    // Line 200 (in system position 33) with one digit changed: the system loop stops there, and the call and
    // features loops each meet a line of the wrong address.
    {"OneLineDamaged", sim::Fault::damagedLine, 200, {dataConversion, dataConversion, dataConversion}, converting,
     false, true, true},
};

// Each case on its own, so that the slow ones run side by side.
class ReadOutcome : public Transfer, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadOutcome, OfARadioThatMisbehaves) {
    const ReadCase& c = GetParam();
    auto doc = fullDocument(31);
    const std::string image = imageOf(*doc);
    radio->setMemory(sim::memoryStart, memoryOf(image));
    radio->setFault(c.fault, c.amount);
    seed();
    const std::string before = state();

    run(cmReadRadio);

    std::vector<std::string> expected = {reset};
    expected.insert(expected.end(), c.boxes.begin(), c.boxes.end());
    EXPECT_EQ(boxes.texts(), expected);
    const std::vector<std::string> progress = progressTexts();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), c.lastProgress);
    if (c.fault == sim::Fault::noise) {
        EXPECT_THAT(progress, ::testing::Contains("Data corrupted!    "));
        EXPECT_EQ(readFile(file("TEST.TXT")), "") << "the copy stays empty";
    }
    EXPECT_EQ(fs::exists(file("TEST.TXT")), c.testTxt);
    EXPECT_EQ(fs::exists(file("read.hex")), c.readHex);
    if (c.testTxt && c.readHex) {
        EXPECT_TRUE(readFile(file("TEST.TXT")) == readFile(file("read.hex")));
    }
    if (c.fault == sim::Fault::flood) {
        // The text buffer filled up: the copy holds more than one image, cut at the buffer's end.
        EXPECT_GT(readFile(file("read.hex")).size(), std::size_t(imageTextLength));
        EXPECT_LT(readFile(file("read.hex")).size(), textBufferSize);
    }

    if (c.replaced) {
        EXPECT_TRUE(imageOf(*document()) == image);
        EXPECT_EQ(app->documentPath().substr(0, 19), "C:\\RADIO\\FLEET.FPD") << "the path stays";
        EXPECT_EQ(app->currentSystem, 0);
        EXPECT_EQ(*app->insertAfter, 0);
        EXPECT_EQ(app->newSystemFlag, 0);
    } else {
        EXPECT_TRUE(state() == before) << "a read that did not succeed leaves the document as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Transfer, ReadOutcome, ::testing::ValuesIn(readCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(Transfer, ReadCancelledAtResetRadioLeavesTheDocumentAsItWas) {
    radio->setMemory(sim::memoryStart, memoryOf(imageOf(*fullDocument(33))));
    seed();
    const std::string before = state();
    cancelReset = true;
    run(cmReadRadio);
    EXPECT_THAT(boxes.texts(), ElementsAre(reset));
    EXPECT_TRUE(state() == before);
    EXPECT_THAT(radio->lines(), ElementsAre()) << "nothing was asked of the radio";
}

TEST_F(Transfer, NoImageInTheAnswerIsToldAlsoWhenNoCopyCanBeMade) {
    fs::create_directory(file("TEST.TXT"));  // the copy cannot be made, so the answer is not looked at then
    radio->setFault(sim::Fault::noise, 2000);
    load(*fullDocument(32));
    run(cmReadRadio);
    EXPECT_THAT(boxes.texts(), ElementsAre(reset, dataConversion));
    EXPECT_EQ(progressTexts().back(), corrupted);
    EXPECT_FALSE(fs::exists(file("read.hex")));
}

// ---- Device failures

TEST_F(Transfer, ADeviceThatCannotBeOpenedIsNamedAndNothingIsSent) {
    seed();
    const std::string before = state();
    const std::string missing = (root / "ttyMissing").string();
    ::setenv("QVR530_COM1", missing.c_str(), 1);
    for (ushort command : {cmWriteRadio, cmReadRadio}) {
        boxes.shown.clear();
        SentBytes sent;
        run(command);
        sent.stop();
        EXPECT_THAT(boxes.texts(),
                    ElementsAre("Cannot open the COM port: " + missing + ": No such file or directory."));
        EXPECT_EQ(sent.bytes(), "");
        EXPECT_TRUE(state() == before);
    }
    EXPECT_FALSE(fs::exists(file("write.hex")));

    auto wire = std::make_shared<pc::LoopbackWire>("/dev/ttyS0");
    pc::attachWire(1, wire);
    wire->failNextOpen(EACCES);
    boxes.shown.clear();
    load(*fullDocument(41));
    run(cmWriteRadio);
    EXPECT_THAT(boxes.texts(), ElementsAre("Cannot open the COM port: /dev/ttyS0: Permission denied. Your user must "
                                           "be in the dialout group to use it."));
    EXPECT_EQ(wire->sent(), "");
    EXPECT_FALSE(wire->isOpen());
    EXPECT_FALSE(fs::exists(file("write.hex")));
    pc::attachWire(1, nullptr);
}

TEST_F(Transfer, ADeviceThatFailsDuringAWriteStopsItAndTheProgramGoesOn) {
    load(*fullDocument(42));
    std::thread pull([&] {
        radio->waitForLines(40);  // well into the image
        radio->hangUp();
    });
    const std::string device = radio->slaveName();
    const std::string menuBar = screen->row(0);
    SentBytes sent;
    run(cmWriteRadio, 5);  // slow enough that the hang-up comes long before the image's end
    sent.stop();
    pull.join();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, reset);
    EXPECT_THAT(boxes.shown[1].text, HasSubstr("The COM port failed: " + device + ": "));
    EXPECT_THAT(boxes.shown[1].text, HasSubstr("The transfer was stopped."));
    EXPECT_LT(sent.bytes().size(), writeCommands.size() + imageTextLength) << "the rest is not sent into nothing";
    EXPECT_THAT(progressTexts(), ::testing::Contains("Programming radio..."));
    EXPECT_THAT(progressTexts(), ::testing::Not(::testing::Contains("Radio Programmed.   ")));
    EXPECT_EQ(screen->row(0), menuBar) << "once the message is closed, the menu bar is back";

    // The next transfer, on a radio that works, goes through.
    sim::RadioSimulator second;
    ASSERT_TRUE(second.ok());
    second.setMemory(sim::memoryStart, memoryOf(imageOf(*document())));
    useRadio(second);
    boxes.shown.clear();
    run(cmReadRadio);
    EXPECT_THAT(boxes.texts(), ElementsAre(reset, "Read Successful"));
}

TEST_F(Transfer, ADeviceThatFailsDuringAReadStopsIt) {
    radio->setMemory(sim::memoryStart, memoryOf(imageOf(*fullDocument(43))));
    seed();
    const std::string before = state();
    radio->setFault(sim::Fault::hangUp, 100);  // a quarter of the dump, then the line is gone
    const std::string device = radio->slaveName();
    const std::string menuBar = screen->row(0);
    run(cmReadRadio);
    EXPECT_TRUE(radio->waitForHangUp());
    EXPECT_THAT(progressTexts(), ::testing::Contains("Receiving...       "));
    EXPECT_EQ(screen->row(0), menuBar) << "once the message is closed, the menu bar is back";
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, reset);
    EXPECT_THAT(boxes.shown[1].text, HasSubstr("The COM port failed: " + device + ": "));
    EXPECT_FALSE(fs::exists(file("TEST.TXT")));
    EXPECT_FALSE(fs::exists(file("read.hex")));
    EXPECT_TRUE(state() == before);
}

// The program told to end at once (a second termination signal): the transfer stops at its next tick, sends
// nothing more, gives the port, the timer and the device's settings back and says nothing, least of all
// that it succeeded.
TEST_F(Transfer, AStopRequestEndsATransferAtItsNextTickWithoutAMessage) {
    struct Case {
        const char* name;
        ushort command;
        double rate;
        bool atReset;              // told at "Reset Radio", so the first pause is cut short
        std::size_t afterSent;      // else after this many bytes sent (0: never)
        std::size_t afterReceived;  // or received
    };
    const Case cases[] = {
        {"write, at its first pause", cmWriteRadio, 1, true, 0, 0},
        {"write, inside the image", cmWriteRadio, writeRate, false, writeCommands.size() + 1000, 0},
        {"read, while receiving", cmReadRadio, readRate, false, 0, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::RadioSimulator peer;
        ASSERT_TRUE(peer.ok());
        useRadio(peer);
        screen = std::make_unique<THeadless>();  // no stop asked yet
        auto doc = fullDocument(44);
        load(*doc);
        peer.setMemory(sim::memoryStart, memoryOf(imageOf(*doc)));
        boxes.shown.clear();
        pc::clearConsoleTexts();
        fs::remove(file("read.hex"));
        fs::remove(file("TEST.TXT"));
        stopAtReset = c.atReset;
        termios lineBefore{};
        ASSERT_EQ(tcgetattr(peer.slaveFd(), &lineBefore), 0);

        std::size_t sentCount = 0, receivedCount = 0;
        std::uint8_t lcr = 0;
        pc::setPortTrace([&](const pc::PortAccess& a) {
            if (a.port == 0x3FB && a.write) lcr = a.value;
            if (a.port != 0x3F8 || (lcr & 0x80)) return;
            const bool due = a.write ? ++sentCount == c.afterSent
                                     : a.fromInterrupt && ++receivedCount == c.afterReceived;
            if (due) screen->requestStop();
        });
        const auto start = std::chrono::steady_clock::now();
        run(c.command, c.rate);
        const auto took = std::chrono::steady_clock::now() - start;
        pc::setPortTrace({});

        EXPECT_THAT(boxes.texts(), ElementsAre(reset));
        if (c.atReset) {
            EXPECT_EQ(sentCount, 0u);
            EXPECT_LT(took, std::chrono::milliseconds(500)) << "the write's first pause alone is 1 s";
        }
        if (c.afterSent) {
            EXPECT_EQ(sentCount, c.afterSent) << "not a byte after the stop";
        }
        EXPECT_EQ(peer.received().find("*RST"), std::string::npos);
        EXPECT_THAT(progressTexts(), ::testing::Not(::testing::Contains("Radio Programmed.   ")));
        EXPECT_FALSE(fs::exists(file("read.hex")));
        EXPECT_FALSE(fs::exists(file("TEST.TXT")));
        termios lineAfter{};
        ASSERT_EQ(tcgetattr(peer.slaveFd(), &lineAfter), 0);
        EXPECT_EQ(lineAfter.c_cflag, lineBefore.c_cflag);
        EXPECT_EQ(lineAfter.c_lflag, lineBefore.c_lflag);
        EXPECT_EQ(lineAfter.c_iflag, lineBefore.c_iflag);
    }
    stopAtReset = false;
}

}  // namespace
