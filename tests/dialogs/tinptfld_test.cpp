// The input fields in a dialog on the headless backend, edited with keys and the mouse.
#include "dialogs/tinptfld.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sstream>

#include "tests/support/uitest.h"

namespace {

// Four fields and an OK button in one dialog, in Tab order: num, other, text, yn, OK. The helpers
// below act on a field at once, while keys, clicks and screen.then steps are queued and take
// effect inside run(dialog), so a queued Esc or OK has to end the run. The length argument counts
// the closing NUL: 4 gives 3 characters and 7 gives 6.
struct InputFields : UiTest {
    TDialog* dialog = new TDialog(TRect(0, 0, 40, 10), "Fields");
    TInputNum* num = new TInputNum(TRect(2, 2, 8, 3), 4, 0, 255);  // 3 characters
    TInputNum* other = new TInputNum(TRect(2, 4, 8, 5), 4, 0, 255);
    TInputField* text = new TInputField(TRect(10, 2, 20, 3), 7);  // 6 characters
    TInputYN* yn = new TInputYN(TRect(10, 4, 15, 5));

    InputFields() {
        dialog->insert(num);
        dialog->insert(other);
        dialog->insert(text);
        dialog->insert(yn);
        dialog->insert(new TButton(TRect(25, 6, 35, 8), "~O~K", cmOK, bfNormal));
        place(dialog);
        // Tests that type without selecting a field first rely on num having the focus.
        num->select();
    }
    ~InputFields() override { delete dialog; }

    void setNum(TInputNum* f, int32_t v) { f->setData(&v); }
    int32_t numOf(TInputNum* f) {
        // A start value that the tests do not expect, so a getData that writes nothing shows up as
        // -7 and not as a plausible 0.
        int32_t v = -7;
        f->getData(&v);
        return v;
    }
    void setText(const char* s) {
        // Seven bytes match the field's data size: at most 6 characters are copied, and the zero
        // fill supplies the NUL.
        char buf[7] = {};
        std::memcpy(buf, s, std::min<size_t>(std::strlen(s), 6));
        text->setData(buf);
    }
};

}  // namespace

// A number field shows 0 as blank, so a blank must read back as 0. It passes without a message
// because 0 lies within 0 to 255.
TEST_F(InputFields, EmptyNumberReadsZeroAndPasses) {
    setNum(num, 0);
    EXPECT_STREQ(num->text(), "");
    EXPECT_EQ(numOf(num), 0);
    EXPECT_TRUE(num->valid(cmOK));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InputFields, TypingReplacesTheSelectedTextAndLettersChangeNothing) {
    setNum(num, 7);
    setNum(other, 123);
    // Tab leaves num because its 7 is in range; an invalid number would hold the focus there.
    screen.key(kbTab);  // into `other`, whose whole text is then selected
    screen.then([&] {
        EXPECT_TRUE(other->getState(sfFocused));
        EXPECT_EQ(other->selStart, 0);
        EXPECT_EQ(other->selEnd, 3);
    });
    screen.type("5");
    screen.then([&] { EXPECT_STREQ(other->text(), "5"); });
    screen.type("abc");
    screen.then([&] { EXPECT_STREQ(other->text(), "5"); });
    screen.key(kbEsc);
    run(dialog);
    EXPECT_EQ(numOf(other), 5);
}

// A number field does not consume letters but leaves them to the dialog, which matches them with
// its buttons. OK can then end the dialog because the untouched fields pass their checks.
TEST_F(InputFields, LettersGoToTheOwner) {
    screen.type("o");  // presses the OK button, whose hot letter it is
    EXPECT_EQ(run(dialog), cmOK);
    EXPECT_EQ(numOf(num), 0);
}

TEST_F(InputFields, OutOfRangeRefusesTabAndEnterAndKeepsTheFocus) {
    screen.type("1");
    // The minus has to come after a digit: typed into an empty field, a lone sign vanishes. Home
    // puts the cursor before the 1, which gives "-1".
    screen.key(kbHome);
    screen.type("-");
    screen.key(kbTab);
    screen.then([&] {
        EXPECT_STREQ(num->text(), "-1");
        EXPECT_TRUE(num->getState(sfFocused));
        EXPECT_EQ(num->selEnd, 2);  // the whole text selected again
    });
    // Enter is checked like Tab, although the button is not a default button. Each refusal shows
    // one message, which makes the two expected at the end; the closing Esc adds none.
    screen.key(kbEnter);
    screen.then([&] { EXPECT_TRUE(num->getState(sfFocused)); });
    screen.type("9");  // replaces the selected text
    screen.key(kbTab);
    screen.then([&] { EXPECT_TRUE(other->getState(sfFocused)); });
    screen.key(kbEsc);
    run(dialog);
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"Number must be from 0 to 255.", "Number must be from 0 to 255."}));
    EXPECT_EQ(numOf(num), 9);
}

TEST_F(InputFields, ShiftTabAndCancelDoNotCheck) {
    // 300 is above the limit of 255, so a check on Shift-Tab or Esc would show a message.
    setNum(other, 300);
    other->select();
    screen.key(kbShiftTab);
    screen.then([&] { EXPECT_TRUE(num->getState(sfFocused)); });
    screen.key(kbEsc);
    EXPECT_EQ(run(dialog), cmCancel);
    EXPECT_TRUE(boxes.shown.empty());
    // an empty field that must not be 0 reads "0" once checked
    TInputNum strict(TRect(0, 0, 6, 1), 4, 1, 9);
    EXPECT_FALSE(strict.valid(cmOK));
    EXPECT_STREQ(strict.text(), "0");
    EXPECT_EQ(boxes.shown.back().text, "Number must be from 1 to 9.");
    EXPECT_TRUE(strict.valid(cmCancel));
    // cmValid is the check made when a view has just been built. A field that starts blank must
    // pass it, or its dialog could not open.
    EXPECT_TRUE(strict.valid(cmValid));
}

TEST_F(InputFields, FullFieldInInsertAndOverwriteMode) {
    setText("abcdef");  // full: 6 characters
    text->select();
    screen.key(kbEnd);
    screen.type("x");
    screen.then([&] { EXPECT_STREQ(text->text(), "abcdef"); });
    screen.key(kbIns);
    screen.key(kbHome);
    // Overwriting works in a full field because the length stays 6: X and Y replace a and b. At
    // the end there is no character to replace, so the z typed there is dropped.
    screen.type("XY");
    screen.then([&] {
        EXPECT_TRUE(text->getState(sfCursorIns));
        EXPECT_STREQ(text->text(), "XYcdef");
        EXPECT_EQ(text->curPos, 2);
    });
    screen.key(kbEnd);
    screen.type("z");
    screen.then([&] { EXPECT_STREQ(text->text(), "XYcdef"); });
    screen.key(kbIns);
    // Left moves the cursor from 6 to 5 and Backspace removes the e before it, leaving "XYcdf"
    // with the cursor at 4. That makes room for the "!" in insert mode.
    screen.key(kbLeft);
    screen.key(kbBack);
    screen.type("!");
    screen.then([&] { EXPECT_STREQ(text->text(), "XYcd!f"); });
    screen.key(kbEsc);
    run(dialog);
}

TEST_F(InputFields, CursorShapeShowsInsertOrOverwriteModeOfTheFocusedField) {
    setText("abc");
    text->select();
    auto expectCursor = [&](TInputField* f, bool block) {
        // f and block are copied because they are parameters of expectCursor and no longer exist
        // when the queued step runs.
        screen.then([&, f, block] {
            SCOPED_TRACE(f->text());
            EXPECT_TRUE(screen.cursorVisible());
            // Column 0 of a field is a blank margin, so text position 0 is drawn in column 1.
            EXPECT_EQ(screen.cursorPos(), f->makeGlobal({f->curPos + 1, 0}));
            EXPECT_EQ(screen.cursorIsBlock(), block);
        });
    };
    expectCursor(text, false);  // insert mode, the initial one
    screen.key(kbIns);
    expectCursor(text, true);
    screen.key(kbTab);  // the Y/N field keeps its own mode
    expectCursor(yn, false);
    screen.key(kbShiftTab);
    expectCursor(text, true);
    screen.key(kbIns);
    expectCursor(text, false);
    screen.key(kbEsc);
    run(dialog);
}

TEST_F(InputFields, DelAndBackspaceWithASelection) {
    setText("abcdef");
    text->select();
    // the whole text is selected on focusing: Backspace takes only the character before the cursor
    screen.key(kbBack);
    screen.then([&] {
        EXPECT_STREQ(text->text(), "abcde");
        EXPECT_EQ(text->selStart, text->selEnd);
    });
    // drag over "bcd" (columns 2 to 4 of the view, text positions 1 to 4), then Del
    screen.then([&] {});
    // Worked out while the steps are still being queued, so the dialog must already be in its
    // final place. Column 2 less the margin is text position 1; three columns further on is
    // position 4.
    TPoint p = text->makeGlobal(TPoint{2, 0});
    screen.mouse(evMouseDown, p.x, p.y, mbLeftButton);
    screen.mouse(evMouseMove, p.x + 3, p.y, mbLeftButton, meMouseMoved);
    screen.mouse(evMouseUp, p.x + 3, p.y, 0);
    screen.then([&] {
        EXPECT_EQ(text->selStart, 1);
        EXPECT_EQ(text->selEnd, 4);
        EXPECT_EQ(text->curPos, 4);
    });
    screen.key(kbDel);
    screen.then([&] {
        EXPECT_STREQ(text->text(), "ae");
        EXPECT_EQ(text->curPos, 1);
    });
    screen.key(kbDel);  // no selection: the character at the cursor
    screen.then([&] { EXPECT_STREQ(text->text(), "a"); });
    screen.key(kbDel);  // at the end: nothing
    screen.key(kbCtrlY);
    screen.then([&] { EXPECT_STREQ(text->text(), ""); });
    screen.key(kbEsc);
    run(dialog);
}

TEST_F(InputFields, DoubleClickSelectsAllAndAClickPlacesTheCursor) {
    setText("abc");
    // The field is not focused yet. This one click must focus it and also place the cursor,
    // without the selection of the whole text that Tab brings.
    clickOn(text, 2);
    screen.then([&] {
        EXPECT_TRUE(text->getState(sfFocused));
        EXPECT_EQ(text->curPos, 1);
        EXPECT_EQ(text->selStart, text->selEnd);
    });
    clickOn(text, 8);  // past the text: the cursor goes to its end
    screen.then([&] { EXPECT_EQ(text->curPos, 3); });
    clickOn(text, 1, true);
    screen.then([&] {
        EXPECT_EQ(text->selStart, 0);
        EXPECT_EQ(text->selEnd, 3);
    });
    screen.type("z");
    screen.then([&] { EXPECT_STREQ(text->text(), "z"); });
    screen.key(kbEsc);
    run(dialog);
}

TEST_F(InputFields, DrawsWithoutScrollingInItsPalette) {
    setText("abcdef");
    setNum(num, 42);
    text->select();
    // The colour comparisons below need this: with the whole text still selected, its columns
    // would have the selection colour.
    screen.key(kbHome);  // ends the selection
    screen.then([&] {
        TPoint t = text->makeGlobal(TPoint{0, 0});
        TPoint n = num->makeGlobal(TPoint{0, 0});
        // The field is 10 wide: one blank margin, 6 characters and 3 blanks. The text fits whole,
        // so moving the cursor from Home to End does not shift it.
        EXPECT_EQ(screen.textAt(t.x, t.y, 10), " abcdef   ");
        EXPECT_EQ(screen.textAt(n.x, n.y, 6), " 42   ");
        EXPECT_EQ(screen.cursorPos(), (TPoint{t.x + 1, t.y}));
        EXPECT_EQ(screen.attrAt(t.x, t.y), screen.attrAt(t.x + 9, t.y));
        EXPECT_EQ(screen.attrAt(t.x, t.y), screen.attrAt(n.x, n.y));  // entries 1 and 2 are one colour
    });
    screen.key(kbEnd);
    screen.then([&] {
        TPoint t = text->makeGlobal(TPoint{0, 0});
        EXPECT_EQ(screen.cursorPos(), (TPoint{t.x + 7, t.y}));
    });
    screen.key(kbShiftTab);
    screen.key(kbTab);  // focused again: whole text selected, in the selection colour
    screen.then([&] {
        TPoint t = text->makeGlobal(TPoint{0, 0});
        EXPECT_NE(screen.attrAt(t.x + 1, t.y), screen.attrAt(t.x, t.y));
        // The selection covers columns 1 to 6, exactly the six characters; columns 0 and 7 keep
        // the normal colour.
        EXPECT_EQ(screen.attrAt(t.x + 6, t.y), screen.attrAt(t.x + 1, t.y));
        EXPECT_EQ(screen.attrAt(t.x + 7, t.y), screen.attrAt(t.x, t.y));
    });
    screen.key(kbEsc);
    run(dialog);
}

// After each key a text that amounts to zero or is a bare sign is blanked, so the "12" starts from
// an empty field and not behind "0-".
TEST_F(InputFields, ZeroAndALoneSignVanish) {
    screen.type("0");
    screen.then([&] { EXPECT_STREQ(num->text(), ""); });
    screen.type("-");
    screen.then([&] { EXPECT_STREQ(num->text(), ""); });
    screen.type("12");
    screen.then([&] { EXPECT_STREQ(num->text(), "12"); });
    screen.key(kbEsc);
    run(dialog);
}

// A value longer than 3 characters becomes the largest or smallest number that fits instead of
// losing digits. Cut off, 1000 would read "100" and pass as in range; as "999" it is refused.
// INT32_MIN is included because its negation does not fit in 32 bits.
TEST_F(InputFields, ValueThatDoesNotFitIsShownOutOfRange) {
    struct Case {
        int32_t value;
        const char* shown;
    } cases[] = {{123, "123"}, {-99, "-99"}, {1000, "999"}, {123456789, "999"}, {-100, "-99"}, {INT32_MIN, "-99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setNum(num, c.value);
        EXPECT_STREQ(num->text(), c.shown);
    }
    setNum(num, 1000);
    // Empties the list so that the message compared below can come from this valid call alone.
    boxes.shown.clear();
    EXPECT_FALSE(num->valid(cmOK));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Number must be from 0 to 255."});
}

TEST_F(InputFields, YesNoKeys) {
    int16_t v = 0;
    yn->setData(&v);
    yn->select();
    struct Step {
        ushort key;
        const char* text;
        int16_t data;
    } steps[] = {{'y', "Y", 1}, {'n', "N", 0}, {'t', "Y", 1}, {'f', "N", 0}, {kbSpace, "Y", 1},
                 {kbSpace, "N", 0}, {'Y', "Y", 1}, {'F', "N", 0}, {' ', "Y", 1}, {kbBack, "N", 0},
                 {'T', "Y", 1}, {kbDel, "N", 0}};
    // The steps build on one another: Space toggles, so its result depends on the step before.
    // Backspace and Del follow a "Y" so that their "N" is a real change.
    for (const Step& s : steps) {
        screen.key(s.key);
        screen.then([&, s] {
            SCOPED_TRACE(s.key);
            int16_t d = -1;
            yn->getData(&d);
            EXPECT_EQ(d, s.data);
            TPoint p = yn->makeGlobal(TPoint{0, 0});
            EXPECT_EQ(screen.textAt(p.x, p.y, 3), std::string(" ") + s.text + " ");
            EXPECT_EQ(yn->curPos, 0);
        });
    }
    screen.key(kbEsc);
    run(dialog);
    // A value other than 0 and 1 counts as yes.
    v = 5;
    yn->setData(&v);
    EXPECT_STREQ(yn->text(), "Y");
    EXPECT_EQ(yn->dataSize(), 2);
}

// Writes two fields to a stream and reads them back as new objects, which the test then owns. The
// second field also shows that the first one read exactly as many bytes as it wrote.
TEST(InputFieldStreams, RegisteredFieldsRoundTrip) {
    TInputNum num(TRect(3, 4, 9, 5), 4, -5, 250);
    int32_t v = 123;
    num.setData(&v);
    num.curPos = 1;
    num.helpCtx = 136;
    TInputYN yn(TRect(1, 2, 6, 3));
    int16_t y = 1;
    yn.setData(&y);

    std::stringstream bytes;
    opstream os(bytes);
    os << num << yn;
    ipstream is(bytes);
    TStreamable* a = nullptr;
    TStreamable* b = nullptr;
    is >> a >> b;
    ASSERT_TRUE(is.good());
    auto* n2 = dynamic_cast<TInputNum*>(a);
    auto* y2 = dynamic_cast<TInputYN*>(b);
    ASSERT_TRUE(n2 && y2);
    EXPECT_STREQ(n2->text(), "123");
    EXPECT_EQ(n2->maxLen, 3);
    EXPECT_EQ(n2->curPos, 1);
    EXPECT_EQ(n2->selStart, num.selStart);
    EXPECT_EQ(n2->selEnd, num.selEnd);
    EXPECT_EQ(n2->minValue, -5);
    EXPECT_EQ(n2->maxValue, 250);
    EXPECT_EQ(n2->getBounds(), num.getBounds());
    EXPECT_EQ(n2->helpCtx, 136);
    EXPECT_TRUE(n2->options & ofBlankZero);
    EXPECT_TRUE((n2->options & (ofSelectable | ofFirstClick)) == (ofSelectable | ofFirstClick));
    EXPECT_TRUE(n2->getState(sfCursorVis));
    EXPECT_STREQ(y2->text(), "Y");
    EXPECT_STREQ(y2->streamableName(), "TInputYN");
    // The plain field has no stream registration, unlike the two classes derived from it.
    EXPECT_EQ(TStreamableClass::lookup("TInputField"), nullptr);
    delete a;
    delete b;
}

// A stream is outside input: a text longer than its field and a cursor outside it are cut to the field.
TEST(InputFieldStreams, DamagedStreamStaysInsideTheField) {
    TInputNum num(TRect(0, 0, 6, 1), 4, 0, 999);
    int32_t v = 123;
    num.setData(&v);
    num.maxLen = 2;  // written as a 2-character field holding a 3-character text
    num.curPos = 500;
    num.selStart = -3;
    num.selEnd = 900;
    std::stringstream bytes;
    opstream os(bytes);
    os << num;
    // The damage is needed in the written bytes alone, so num gets its true length back before
    // reading.
    num.maxLen = 3;
    ipstream is(bytes);
    TStreamable* a = nullptr;
    is >> a;
    auto* n2 = dynamic_cast<TInputNum*>(a);
    ASSERT_TRUE(n2);
    EXPECT_EQ(n2->maxLen, 2);
    EXPECT_STREQ(n2->text(), "12");
    // 500 is cut to the text length 2. In the same way the selection from -3 to 900 becomes 0 to
    // 2.
    EXPECT_EQ(n2->curPos, 2);
    EXPECT_EQ(n2->selStart, 0);
    EXPECT_EQ(n2->selEnd, 2);
    delete a;
}

// A view must be at least three columns wider than maxLen. Width 5 allows less than 3: length
// argument 4 gives maxLen 3 and aborts, while 3 gives maxLen 2 and fits. The abort happens in a
// child process, so the test itself goes on.
TEST(InputFieldSize, TooLongForItsViewIsAnAssertion) {
    EXPECT_DEATH(TInputField(TRect(0, 0, 5, 1), 4), "maxLen < \\(size.x-2\\), file TINPTFLD");
    TInputField fits(TRect(0, 0, 5, 1), 3);
    EXPECT_EQ(fits.maxLen, 2);
    EXPECT_EQ(fits.dataSize(), 3);
}
