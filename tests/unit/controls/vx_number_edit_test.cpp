// The number edit on a real form: parsing and formatting in both decimal separators, typing, and
// leaving under the robot: a value clearly past a bound is refused with the library's message and
// the entry's value comes back with the focus, a negligible excess is clamped, the check can be
// replaced or vetoed by OnPerformCheck, Esc skips it, and Modified follows the value.
#include "entry_form.h"
#include "painted_text.h"
#include "ui_robot.h"
#include "vx_number_edit.h"
#include "vx_texts.h"

#include <doctest/doctest.h>

#include <chrono>
#include <cmath>
#include <string>

using namespace vcl;
using entry_test::press;
using entry_test::ShownForm;
using entry_test::type;

namespace {

// Sets the locale's decimal separator for a case and puts the old one back.
class Separator {
public:
    // Saves the global separator and puts it back on destruction; copying is deleted so the
    // restore happens once.
    explicit Separator(wchar_t sep) : saved_(FormatSettings.DecimalSeparator) { FormatSettings.DecimalSeparator = sep; }
    ~Separator() { FormatSettings.DecimalSeparator = saved_; }
    Separator(const Separator&) = delete;
    Separator& operator=(const Separator&) = delete;

private:
    wchar_t saved_;
};

// What the library's message dialog showed while the focus left the edit (found false: none came).
struct MessageSeen {
    // found stays false when no message dialog came within the wait.
    bool found = false;
    std::wstring title;
    std::wstring text; // the painted lines, joined by line feeds
};

// Moves the focus from the edit to `other` while a robot waits (bounded) for the message dialog,
// reads it and presses its OK button.
MessageSeen leave(TWinControl* other, std::chrono::milliseconds wait = std::chrono::seconds(10))
{
    MessageSeen seen;
    ui_robot::Options options;
    options.window_class = L"Tdlg_message";
    options.press_caption = L"OK";
    options.timeout = wait;
    // The title and painted lines are read before OK is pressed, while the dialog still exists.
    options.before_press = [&](HWND dialog) {
        wchar_t title[256] = {};
        GetWindowTextW(dialog, title, 256);
        seen.title = title;
        for (const std::wstring& line : painted_texts(dialog, 2000))
            seen.text += line + L"\n";
    };
    // The robot targets this thread's windows and is running before the focus moves, since the
    // message is shown while the focus is leaving and waits for its OK.
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
    other->SetFocus();
    // Pumping lets the focus move and any dialog come and go; the second pump lets a refused exit
    // bring the focus back.
    ui_test::pump_for(200);
    seen.found = robot.result().found;
    ui_test::pump_for(100);
    return seen;
}

bool contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// A number of hundreds of digits: past what a double holds.
const std::wstring hundreds_of_digits(400, L'9');

} // namespace

TEST_CASE("the number edit parses its text and shows its value in the locale's separator")
{
    struct ParseCase {
        const char* what;
        wchar_t sep;
        const wchar_t* range; // through set_char_range; null keeps "0123456789-"
        const wchar_t* text;
        double value;
        const wchar_t* shown;
    };
    // A null text leaves a new control's value; otherwise: "12,5" without a separator in the range
    // gives 12, "1 234,5" loses its space to give 1234.5, and "3,000" is the whole number 3 shown
    // as "3".
    const ParseCase cases[] = {
        {"a new control shows 0", L',', nullptr, nullptr, 0, L"0"},
        {"without a separator in the range the integer part stays", L',', nullptr, L"12,5", 12, L"12"},
        {"a point is cut the same way", L'.', nullptr, L"12.75", 12, L"12"},
        {"a range with a comma takes the locale's comma", L',', L"0123456789-,", L"1 234,5", 1234.5, L"1234,5"},
        {"a range written with a point takes the locale's comma", L',', L"0123456789-.", L"2,5", 2.5, L"2,5"},
        {"a point locale", L'.', L"0123456789-,", L"2.5", 2.5, L"2.5"},
        {"a whole number shows without decimals", L',', L"0123456789-,", L"3,000", 3, L"3"},
        {"a negative number", L',', nullptr, L"-7", -7, L"-7"},
        {"letters are dropped", L',', nullptr, L"1a2b", 12, L"12"},
        {"no number at all", L',', nullptr, L"abc", 0, L"0"},
        {"an empty text", L',', nullptr, L"", 0, L"0"},
    };
    for (const ParseCase& c : cases) {
        INFO(std::string(c.what));
        // Declared before the form, so the form is destroyed while this case's separator still
        // holds.
        Separator separator(c.sep);
        ShownForm shown;
        auto* edit = shown.add<VX_number_edit>(8, 8);
        if (c.range)
            edit->set_char_range(c.range);
        if (c.text)
            edit->set_text(c.text);
        shown.form->Show();
        CHECK(edit->Value() == c.value);
        CHECK(edit->Text() == c.shown);
    }
    // Past what a double holds: infinity, shown as such (and refused against any bound, below).
    ShownForm shown;
    auto* edit = shown.add<VX_number_edit>(8, 8);
    // 400 nines overflow a double, so update_value gives HUGE_VAL and the text becomes "INF".
    CHECK(edit->update_value(hundreds_of_digits.c_str()) == HUGE_VAL);
    edit->set_text(hundreds_of_digits.c_str());
    CHECK(edit->Text() == L"INF");
}

TEST_CASE("the number edit: CharRange, Format, OnFormat and Alignment")
{
    Separator separator(L',');
    ShownForm shown;
    auto* edit = shown.add<VX_number_edit>(8, 8);
    CHECK(edit->CharRange() == L"0123456789-");
    edit->set_char_range(L"0123456789-.");
    // A point in the range is stored as the locale's separator, here the comma.
    CHECK(edit->CharRange() == L"0123456789-,");
    edit->set_value(2.5);
    CHECK(edit->Text() == L"2,5");
    edit->set_format(L"0.00");
    // The point in the format stands for the locale's separator: 2.5 becomes "2,50".
    CHECK(edit->Text() == L"2,50");
    // OnFormat gets the formatted text and may change it: -1 gives "-1,00" and then " Dr".
    edit->OnFormat = [](TObject*, double value, UnicodeString& text) { text = text + (value < 0 ? L" Dr" : L" Cr"); };
    edit->set_value(-1);
    CHECK(edit->Text() == L"-1,00 Dr");
    shown.form->Show();
    // Right alignment is the default; the form is shown first so the edit has a window to read the
    // style from.
    CHECK((GetWindowLongW(edit->Handle(), GWL_STYLE) & ES_RIGHT) != 0);
    edit->SetAlignment(taCenter);
    CHECK((GetWindowLongW(edit->Handle(), GWL_STYLE) & ES_CENTER) != 0);
}

TEST_CASE("typing into the number edit: at most one separator, the locale's, only when the range has one")
{
    struct TypingCase {
        const char* what;
        const wchar_t* range;
        const wchar_t* typed;
        const wchar_t* expected;
    };
    // In "1,2.3" the point would become a second comma, so it is dropped and "1,23" is left.
    const TypingCase cases[] = {
        {"a point types the locale's comma", L"0123456789-,", L"1.5", L"1,5"},
        {"a second separator is dropped", L"0123456789-,", L"1,2.3", L"1,23"},
        {"no separator in the default range", nullptr, L"1,5", L"15"},
        {"letters are dropped", nullptr, L"4x2", L"42"},
    };
    Separator separator(L',');
    for (const TypingCase& c : cases) {
        INFO(std::string(c.what));
        ShownForm shown;
        auto* edit = shown.add<VX_number_edit>(8, 8);
        if (c.range)
            edit->set_char_range(c.range);
        shown.show(edit);
        // Cleared before typing so the new control's "0" does not join the typed digits.
        edit->SetText(L"");
        type(edit->Handle(), c.typed);
        CHECK(edit->Text() == c.expected);
    }
}

TEST_CASE("leaving the number edit checks the bounds: clamped, or refused with the message")
{
    struct BoundCase {
        const char* what;
        double min, max;
        const wchar_t* typed;
        bool message;
        const wchar_t* messageText; // a line of the message
        const wchar_t* shownAfter;  // the edit's text after leaving
        bool focusKept;
    };
    // A refused value brings back the 5 set before entry; bounds of 0 and 0 mean no check, so
    // -1000000 passes, and 100.00000000000001 lies so close to Max that it becomes 100 without a
    // message.
    const BoundCase cases[] = {
        {"a negligible excess is clamped to Max", 0, 100, L"100.00000000000001", false, nullptr, L"100", false},
        {"a value clearly above Max", 0, 100, L"101", true, L"Maksymalna wartość to 100.000000", L"5", true},
        {"a value clearly below Min", 10, 100, L"7", true, L"Minimalna wartość to 10.000000", L"5", true},
        {"a value within the bounds", 0, 100, L"42.5", false, nullptr, L"42.5", false},
        {"no bounds", 0, 0, L"-1000000", false, nullptr, L"-1000000", false},
        {"hundreds of digits are past any bound", 0, 100, hundreds_of_digits.c_str(), true, L"100.000000", L"5", true},
    };
    Separator separator(L'.');
    for (const BoundCase& c : cases) {
        INFO(std::string(c.what));
        ShownForm shown;
        auto* edit = shown.add<VX_number_edit>(8, 8);
        auto* other = shown.add<TEdit>(8, 60);
        // The range holds a point so the typed decimals are kept.
        edit->set_char_range(L"0123456789-.");
        edit->SetMin(c.min);
        edit->SetMax(c.max);
        edit->set_value(5);
        int exits = 0;
        edit->OnExit = [&](TObject*, bool&) { ++exits; };
        shown.show(edit);
        edit->SetText(L"");
        type(edit->Handle(), c.typed);
        // When no dialog is expected the robot's wait is cut to 2 s, since it only ends on a
        // dialog or its timeout.
        const MessageSeen seen = leave(other, c.message ? std::chrono::seconds(10) : std::chrono::seconds(2));
        CHECK(seen.found == c.message);
        if (c.message) {
            CHECK(seen.title == GetLocalizationText(TextId::warning_error));
            CHECK(contains(seen.text, c.messageText));
            // With Min 0 the refused cases are above Max, else below Min, and each has its own
            // first line.
            CHECK(contains(seen.text, c.min == 0 ? L"Zbyt duża wartość." : L"Zbyt mała wartość."));
        }
        CHECK(edit->Text() == c.shownAfter);
        CHECK(entry_test::has_focus(c.focusKept ? static_cast<TWinControl*>(edit) : other));
        // A refused exit completes nothing: no OnExit.
        CHECK(exits == (c.focusKept ? 0 : 1));
    }
}

TEST_CASE("OnPerformCheck replaces the check; Esc skips it; Modified follows the value")
{
    Separator separator(L',');
    SUBCASE("a handler that answers false refuses the exit without a message, with bounds or without")
    {
        // Stopping the check makes its answer final; letting it go on, a value within the bounds
        // (or no bounds at all) keeps the handler's answer too.
        for (bool stops : {true, false}) {
            for (bool bounds : {true, false}) {
                INFO("stops the check " << stops << ", bounds " << bounds);
                ShownForm shown;
                auto* edit = shown.add<VX_number_edit>(8, 8);
                auto* other = shown.add<TEdit>(8, 60);
                if (bounds)
                    edit->SetMax(100);
                edit->set_value(5);
                // goOn false stops the library's check there; result false refuses the exit either
                // way, even for 50, which lies within Max 100.
                edit->OnPerformCheck = [stops](TObject*, bool& goOn, bool& result) {
                    goOn = !stops;
                    result = false;
                };
                shown.show(edit);
                edit->SetText(L"50");
                CHECK_FALSE(leave(other, std::chrono::seconds(2)).found);
                CHECK(entry_test::has_focus(edit));
                // The refused exit brings back the value at entry, 5.
                CHECK(edit->Text() == L"5");
            }
        }
    }
    SUBCASE("Esc puts the entry's text back and leaving skips the bound check")
    {
        ShownForm shown;
        auto* edit = shown.add<VX_number_edit>(8, 8);
        auto* other = shown.add<TEdit>(8, 60);
        edit->SetMax(100);
        edit->set_value(5);
        shown.show(edit);
        edit->SetText(L"500");
        // Esc returns "5" and sets Aborted; leaving then meets no message and moves the focus,
        // with neither flag set.
        press(edit->Handle(), VK_ESCAPE);
        CHECK(edit->Aborted());
        CHECK(edit->Text() == L"5");
        CHECK_FALSE(leave(other, std::chrono::seconds(2)).found);
        CHECK(entry_test::has_focus(other));
        CHECK_FALSE(edit->Modified());
        CHECK_FALSE(edit->ModifiedValue());
    }
    SUBCASE("1 234,5 left unchanged is not modified; a new value is")
    {
        ShownForm shown;
        auto* edit = shown.add<VX_number_edit>(8, 8);
        auto* other = shown.add<TEdit>(8, 60);
        edit->set_char_range(L"0123456789-,");
        // The space is dropped on SetText, giving "1234,5".
        edit->SetText(L"1 234,5");
        shown.show(edit);
        CHECK(edit->Text() == L"1234,5");
        CHECK_FALSE(leave(other, std::chrono::seconds(2)).found);
        CHECK(edit->Value() == 1234.5);
        CHECK_FALSE(edit->Modified());
        CHECK_FALSE(edit->ModifiedValue());
        // Only more decimals: modified, the same value.
        edit->SetFocus();
        REQUIRE(ui_test::pump_until([&] { return entry_test::has_focus(edit); }));
        // "1234,50" differs as text but not as value: Modified is set, ModifiedValue is not.
        edit->SetText(L"1234,50");
        CHECK_FALSE(leave(other, std::chrono::seconds(2)).found);
        CHECK(edit->Modified());
        CHECK_FALSE(edit->ModifiedValue());
        edit->SetFocus();
        REQUIRE(ui_test::pump_until([&] { return entry_test::has_focus(edit); }));
        // 7 changes both the text and the value, so both flags are set.
        edit->SetText(L"7");
        CHECK_FALSE(leave(other, std::chrono::seconds(2)).found);
        CHECK(edit->Modified());
        CHECK(edit->ModifiedValue());
    }
}

TEST_CASE("a translated message that asks for a string still shows the number")
{
    // A captureless lambda held as a plain function pointer: it gives a %s format for the too-high
    // key and null for every other key.
    static const wchar_t* (*translate)(const char*) = [](const char* key) -> const wchar_t* {
        return std::string(key) == "editor.too_high_value" ? L"Too high: %s" : nullptr;
    };
    SetLocalizationEvent(translate);
    Separator separator(L'.');
    ShownForm shown;
    auto* edit = shown.add<VX_number_edit>(8, 8);
    auto* other = shown.add<TEdit>(8, 60);
    edit->SetMax(100);
    shown.show(edit);
    edit->SetText(L"250");
    const MessageSeen seen = leave(other);
    // Reset right after the dialog so the checks and later tests get the library's own texts.
    SetLocalizationEvent(nullptr);
    CHECK(seen.found);
    // Even with %s in the translated text, the bound still shows as "100.000000".
    CHECK(contains(seen.text, L"100.000000"));
    CHECK(entry_test::has_focus(edit));
}
