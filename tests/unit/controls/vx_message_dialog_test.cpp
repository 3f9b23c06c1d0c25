// The library's message dialog played by the UI robot: the buttons' captions and places, the
// answers of Enter, Esc, Close and each button, the client width, the painted message, the check
// box, and pictures of the dialog.
#include "vx_captionpanel.h"
#include "vx_message_dialog.h"

#include "painted_text.h"
#include "ui_robot.h"

#include "vcl/Forms.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// What the user does with the dialog.
enum class Action { press_caption, enter, escape, close, tick_then_press };

// A button or check box found in the dialog, with its caption and place.
struct Control {
    std::wstring text;
    RECT rect{}; // in the dialog's client coordinates
};

// What the robot saw of a shown dialog.
struct DialogLook {
    bool found = false;
    std::wstring title;
    // The sort in look_at gives this order, and captions_of compares captions in it.
    std::vector<Control> buttons; // in reading order: by row, then left to right
    std::optional<Control> checkbox;
    int clientWidth = 0, clientHeight = 0;
    // The message lines read from the dialog's painting, not counting the check box caption.
    std::vector<std::wstring> texts;
    bool hasIcon = false;
    RECT window{}; // on the screen
    // A readable summary used in failure messages; when the dialog was not found, it holds the
    // robot's own account.
    std::string describe;
};

// The child's screen rectangle in the dialog's client coordinates. Both corners are mapped as 2
// points.
RECT client_rect_of(HWND dialog, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The focused window of the dialog's thread, waited for (bounded) while the dialog settles.
HWND focus_of(DWORD thread)
{
    // The loop polls up to 200 times at 10 ms, about 2 s. It returns null if nothing ever has the
    // focus.
    for (int i = 0; i < 200; ++i) {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        if (GetGUIThreadInfo(thread, &info) && info.hwndFocus)
            return info.hwndFocus;
        Sleep(10);
    }
    return nullptr;
}

// The key-up lParam has a repeat count of 1 with the previous-state and transition bits set, as
// for a real key release.
void post_key(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
}

DialogLook look_at(HWND dialog)
{
    DialogLook look;
    look.found = true;
    wchar_t title[256] = {};
    GetWindowTextW(dialog, title, 256);
    look.title = title;
    RECT client{};
    GetClientRect(dialog, &client);
    // The client rectangle starts at 0,0, so right and bottom are the width and height.
    look.clientWidth = client.right;
    look.clientHeight = client.bottom;
    GetWindowRect(dialog, &look.window);
    for (const ui_robot::ControlSeen& control : ui_robot::child_controls(dialog)) {
        if (!IsWindowVisible(control.window))
            continue;
        // Controls are sorted by window class name. Controls of other classes, and hidden ones,
        // are ignored.
        if (control.class_name == L"TButton") {
            look.buttons.push_back({control.text, client_rect_of(dialog, control.window)});
        } else if (control.class_name == L"TCheckBox") {
            look.checkbox = Control{control.text, client_rect_of(dialog, control.window)};
        } else if (control.class_name == L"VX_Panel") {
            // The image is painted by its panel, the one 56 pixels wide at the left.
            const RECT rect = client_rect_of(dialog, control.window);
            // The icon panel is recognised by its place and size: at 0,0 and 56 pixels wide.
            if (rect.left == 0 && rect.top == 0 && rect.right == 56)
                look.hasIcon = true;
        }
    }
    // Sorting by top and then by left gives reading order, row by row.
    std::sort(look.buttons.begin(), look.buttons.end(), [](const Control& a, const Control& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    // The check box's caption is its window text, not part of the message.
    for (std::wstring& text : painted_texts(dialog, 2000))
        if (!look.checkbox || text != look.checkbox->text)
            look.texts.push_back(std::move(text));
    // The summary lists the title, client size, each button's caption, left, top and width, and
    // each painted line.
    look.describe = "title " + ui_robot::utf8(look.title) + ", client " + std::to_string(look.clientWidth) + " x " +
                    std::to_string(look.clientHeight);
    for (const Control& button : look.buttons)
        look.describe += "\n  button " + ui_robot::utf8(button.text) + " at " + std::to_string(button.rect.left) +
                         "," + std::to_string(button.rect.top) + " width " +
                         std::to_string(button.rect.right - button.rect.left);
    for (const std::wstring& text : look.texts)
        look.describe += "\n  text " + ui_robot::utf8(text);
    return look;
}

struct Run {
    int result = 0;
    DialogLook look;
    bool checked = false;
};

// Shows the dialog through MessageBoxVX while the robot looks at it and acts as told.
Run run_dialog(const wchar_t* text, const wchar_t* caption, int flags, const wchar_t* extras, const wchar_t* captions,
               std::optional<bool> check, const wchar_t* checkLabel, Action action, const wchar_t* pressCaption = L"",
               const std::wstring& picture = L"")
{
    // Runs MessageBoxVX modally on this thread while the robot, watching the same thread, records
    // the dialog's look and carries out the action.
    Run run;
    const DWORD thread = GetCurrentThreadId();
    ui_robot::Options options;
    options.window_class = L"Tdlg_message";
    // The robot does not press anything itself; before_press performs the action instead.
    options.press = false;
    options.timeout = std::chrono::seconds(20);
    if (!picture.empty())
        options.screenshot_path = ui_robot::screenshot_folder() + picture;
    options.before_press = [&](HWND dialog) {
        // The focus is read before look_at, because keys are posted to the focused control and
        // otherwise to the dialog.
        HWND focus = focus_of(thread);
        run.look = look_at(dialog);
        switch (action) {
        case Action::press_caption:
            // If the caption is not found, the dialog is closed so that MessageBoxVX returns
            // instead of waiting forever.
            if (!ui_robot::press_button(dialog, pressCaption))
                PostMessageW(dialog, WM_CLOSE, 0, 0);
            break;
        case Action::enter:
            post_key(focus ? focus : dialog, VK_RETURN);
            break;
        case Action::escape:
            post_key(focus ? focus : dialog, VK_ESCAPE);
            break;
        case Action::close:
            // This closes the dialog the way the title bar's close button does.
            PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Action::tick_then_press:
            // The check box is ticked by pressing its label. The pause lets the click be handled
            // before the button ends the dialog.
            ui_robot::press_button(dialog, checkLabel ? checkLabel : L"");
            Sleep(100);
            ui_robot::press_button(dialog, pressCaption);
            break;
        }
    };
    ui_robot::DialogRobot robot(ui_robot::Target::thread(thread), options);
    // A null pointer is passed when check is empty, and then no check box is shown. Otherwise
    // checkValue is the box's starting state and receives the state back.
    bool checkValue = check.value_or(false);
    run.result = MessageBoxVX(text, caption, flags, extras, captions, check ? &checkValue : nullptr, checkLabel);
    run.checked = checkValue;
    const ui_robot::DialogSeen& seen = robot.result();
    // found comes from the robot, because look_at runs only if the dialog was seen.
    run.look.found = seen.found;
    if (!seen.found)
        run.look.describe = seen.describe();
    return run;
}

// The width of a text in the system's message font, the font the dialog shows its message in.
int message_font_width(const std::wstring& text)
{
    // The text is measured in the message font from the system's non-client metrics. The old font
    // is selected back before the DC and font are deleted.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return size.cx;
}

std::wstring without_blanks(std::wstring text)
{
    // Spaces are removed, so text wrapped at a blank still compares equal to the source.
    text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
    return text;
}

// The file name of a case's picture: "message_dialog_" and the case's name, letters and digits kept.
std::wstring picture_name(const char* name)
{
    // For example, "one word, icon" gives "message_dialog_one_word__icon.png", because both the
    // comma and the space become '_'.
    std::wstring file = L"message_dialog_";
    for (const char* at = name; *at; ++at)
        file += std::isalnum(static_cast<unsigned char>(*at)) ? wchar_t(*at) : L'_';
    return file + L".png";
}

std::vector<std::wstring> captions_of(const DialogLook& look)
{
    std::vector<std::wstring> captions;
    for (const Control& button : look.buttons)
        captions.push_back(button.text);
    return captions;
}

} // namespace

TEST_CASE("the message dialog's buttons, and what Enter, Esc, Close and each button answer")
{
    // In flags, the low digit picks the button set and the 0xF0 bits pick the icon. Yes and OK
    // answer 6, No and Cancel answer 7, and the extras answer -1, -2 in order. In these cases a
    // leading '#' makes Esc and Close choose that button, and '$' does the same for Enter.
    const struct {
        const char* name;
        int flags;
        const wchar_t* extras;
        const wchar_t* captions;
        std::vector<std::wstring> buttons;
        Action action;
        const wchar_t* press;
        int result;
    } cases[] = {
        {"yes/no Enter", 0x24, nullptr, nullptr, {L"Tak", L"Nie"}, Action::enter, L"", 6},
        {"yes/no Esc", 0x24, nullptr, nullptr, {L"Tak", L"Nie"}, Action::escape, L"", 7},
        {"yes/no Close", 0x24, nullptr, nullptr, {L"Tak", L"Nie"}, Action::close, L"", 7},
        {"yes/no No", 0x04, nullptr, nullptr, {L"Tak", L"Nie"}, Action::press_caption, L"Nie", 7},
        {"ok", 0x00, nullptr, nullptr, {L"OK"}, Action::press_caption, L"OK", 6},
        {"ok Esc", 0x40, nullptr, nullptr, {L"OK"}, Action::escape, L"", 6},
        {"ok Close", 0x10, nullptr, nullptr, {L"OK"}, Action::close, L"", 6},
        {"ok/cancel Cancel", 0x01, nullptr, nullptr, {L"OK", L"Anuluj"}, Action::press_caption, L"Anuluj", 7},
        {"ok/cancel Esc", 0x01, nullptr, nullptr, {L"OK", L"Anuluj"}, Action::escape, L"", 7},
        {"yes/no/cancel Cancel", 0x03, nullptr, nullptr, {L"Tak", L"Nie", L"Anuluj"}, Action::press_caption,
         L"Anuluj", 2},
        {"yes/no/cancel Close", 0x23, nullptr, nullptr, {L"Tak", L"Nie", L"Anuluj"}, Action::close, L"", 2},
        {"yes/no/cancel No", 0x23, nullptr, nullptr, {L"Tak", L"Nie", L"Anuluj"}, Action::press_caption, L"Nie",
         7},
        {"caption override first", 0x31, nullptr, L"Zapisz|", {L"Zapisz", L"Anuluj"}, Action::press_caption,
         L"Zapisz", 6},
        {"caption override second", 0x31, nullptr, L"Zapisz|", {L"Zapisz", L"Anuluj"}, Action::press_caption,
         L"Anuluj", 7},
        {"override of the second only", 0x04, nullptr, L"|Nigdy", {L"Tak", L"Nigdy"}, Action::escape, L"", 7},
        {"extras Enter", 0x00, L"#Pomi\u0144|$Pon\u00F3w", nullptr, {L"OK", L"Pomi\u0144", L"Pon\u00F3w"},
         Action::enter, L"", -2},
        {"extras Esc", 0x00, L"#Pomi\u0144|$Pon\u00F3w", nullptr, {L"OK", L"Pomi\u0144", L"Pon\u00F3w"},
         Action::escape, L"", -1},
        {"extras Close", 0x00, L"#Pomi\u0144|$Pon\u00F3w", nullptr, {L"OK", L"Pomi\u0144", L"Pon\u00F3w"},
         Action::close, L"", -1},
        {"extras OK", 0x00, L"#Pomi\u0144|$Pon\u00F3w", nullptr, {L"OK", L"Pomi\u0144", L"Pon\u00F3w"},
         Action::press_caption, L"OK", 6},
        {"all three marks", 0x04, nullptr, L"#$~Zapisz", {L"Zapisz", L"Nie"}, Action::escape, L"", 6},
        {"all three marks Enter", 0x04, nullptr, L"#$~Zapisz", {L"Zapisz", L"Nie"}, Action::enter, L"", 6},
        {"marks in another order stay", 0x00, L"$#Dalej", nullptr, {L"OK", L"#Dalej"}, Action::escape, L"", 6},
        {"abort/retry/ignore shows OK", 0x02, nullptr, nullptr, {L"OK"}, Action::escape, L"", 6},
        {"retry/cancel shows OK", 0x05, nullptr, nullptr, {L"OK"}, Action::close, L"", 6},
        {"set 15 shows OK", 0x0F, L"Inny", nullptr, {L"OK", L"Inny"}, Action::press_caption, L"Inny", -1},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        // Every case shows the same message, so only the buttons and the answer differ.
        const Run run = run_dialog(L"Czy zapisa\u0107 zmiany?", L"Pytanie", c.flags, c.extras, c.captions,
                                   std::nullopt, nullptr, c.action, c.press);
        // REQUIRE ends the case with the robot's account if the dialog never appeared.
        REQUIRE_MESSAGE(run.look.found, run.look.describe);
        INFO(run.look.describe);
        CHECK(captions_of(run.look) == c.buttons);
        CHECK(run.result == c.result);
        CHECK(run.look.title == L"Pytanie");
        // An icon is expected only for the icon bits 0x10 to 0x40. For example, 0x24 has 0x20 and
        // shows one, while 0x04 and 0x00 show none.
        CHECK(run.look.hasIcon == ((c.flags & 0xF0) >= 0x10 && (c.flags & 0xF0) <= 0x40));
    }
}

TEST_CASE("the buttons' places: one row of three, two rows of two, three and two centred, a wide caption")
{
    const struct {
        const char* name;
        int flags;
        const wchar_t* extras;
        // One column step is 108, a 100-wide button plus an 8-pixel gap. One row step is 33, a
        // 25-high button plus 8. In "five", the second row's offset of 54 is half a step, which
        // centres two buttons under three.
        std::vector<POINT> places; // relative to the first button
    } cases[] = {
        {"three", 0x03, nullptr, {{0, 0}, {108, 0}, {216, 0}}},
        {"four", 0x03, L"Inny", {{0, 0}, {108, 0}, {0, 33}, {108, 33}}},
        {"five", 0x01, L"A|B|C", {{0, 0}, {108, 0}, {216, 0}, {54, 33}, {162, 33}}},
        {"seven", 0x00, L"A|B|C|D|E|F", {{0, 0}, {108, 0}, {216, 0}, {0, 33}, {108, 33}, {216, 33}, {108, 66}}},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        // Each dialog is closed once it has been looked at, and picture_name keeps a picture of
        // it.
        const Run run = run_dialog(L"Tekst", L"", c.flags, c.extras, nullptr, std::nullopt, nullptr, Action::close, L"",
                                   picture_name(c.name));
        REQUIRE_MESSAGE(run.look.found, run.look.describe);
        INFO(run.look.describe);
        REQUIRE(run.look.buttons.size() == c.places.size());
        const RECT first = run.look.buttons[0].rect;
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            CAPTURE(i);
            const RECT& r = run.look.buttons[i].rect;
            CHECK(r.left - first.left == c.places[i].x);
            CHECK(r.top - first.top == c.places[i].y);
            CHECK(r.right - r.left == 100);
            CHECK(r.bottom - r.top == 25);
        }
        // The block is right-aligned: 8 pixels from the client's right edge, 8 below the line.
        LONG right = 0;
        for (const Control& button : run.look.buttons)
            right = std::max(right, button.rect.right);
        // The right edge of the button block is 8 pixels inside the client area.
        CHECK(right == run.look.clientWidth - 8);
        // The last row's top is 33 above the client bottom: its 25-pixel height plus an 8-pixel
        // margin.
        CHECK(run.look.clientHeight - run.look.buttons.back().rect.top == 33);
    }

    // A caption wider than the column widens its button and pushes the next one 8 pixels right
    // of it; the dialog grows so the pushed button still ends inside it.
    const std::wstring wide(20, L'W');
    const Run run = run_dialog(L"Tekst", L"", 0x04, nullptr, (wide + L"|").c_str(), std::nullopt, nullptr,
                               Action::close);
    REQUIRE_MESSAGE(run.look.found, run.look.describe);
    INFO(run.look.describe);
    REQUIRE(run.look.buttons.size() == 2);
    const RECT& first = run.look.buttons[0].rect;
    const RECT& second = run.look.buttons[1].rect;
    CHECK(first.right - first.left > 100);
    // The widened button pushes the next one to start 8 pixels after its right edge.
    CHECK(second.left == first.right + 8);
    CHECK(second.right <= run.look.clientWidth - 8);
    CHECK(first.left >= 8);
}

TEST_CASE("the client width: fitted to the text, at least the buttons, 400 with the check box, at most 520")
{
    // A long line's width is capped at half the screen width, or at 520 if that is smaller.
    const int halfDesktop = GetSystemMetrics(SM_CXSCREEN) / 2;
    const std::wstring longLine = L"Bardzo d\u0142ugi wiersz komunikatu, kt\u00F3ry si\u0119 nie mie\u015Bci w jednym wierszu "
                                  L"okna dialogowego i musi zosta\u0107 zawini\u0119ty na kilka wierszy tekstu.";
    const struct {
        const char* name;
        std::wstring text;
        int flags;
        bool check;
        // For example, one button gives 100 + 8 + 8 = 116, and three buttons give 3 × 100 + 2 × 8
        // + 2 × 8 = 332.
        int width;
        bool wraps;
    } cases[] = {
        {"one word, check box", L"Uwaga", 0x00, true, 400, false},
        {"one word, check box, two buttons", L"Uwaga", 0x04, true, 209 + 224, false},
        {"one word, three buttons", L"Uwaga", 0x03, false, 332, false},
        // The icon panel, the message panel's borders and the text: wider than the one button.
        {"one word, icon", L"Uwaga", 0x40, false, std::max(116, 56 + 24 + message_font_width(L"Uwaga")), false},
        {"one word, no icon", L"Uwaga", 0x00, false, 116, false},
        {"a very long line", longLine, 0x40, false, std::min(520, halfDesktop), true},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        // With check set, the box is shown unticked; otherwise no box is shown.
        const Run run = run_dialog(c.text.c_str(), L"", c.flags, nullptr, nullptr,
                                   c.check ? std::optional<bool>(false) : std::nullopt, nullptr, Action::escape, L"",
                                   picture_name(c.name));
        REQUIRE_MESSAGE(run.look.found, run.look.describe);
        INFO(run.look.describe);
        CHECK(run.look.clientWidth == c.width);
        // A wrapped line is painted as several lines, the whole text still there.
        std::wstring painted;
        for (const std::wstring& line : run.look.texts)
            painted += line;
        // Only the long line is expected to break into more than one painted line.
        CHECK((run.look.texts.size() > 1) == c.wraps);
        // The painted lines joined together still hold the whole text, apart from blanks lost at
        // the breaks.
        CHECK(without_blanks(painted) == without_blanks(c.text));
    }
}

TEST_CASE("the message's lines are painted, trailing empty lines dropped, a long line wrapped")
{
    // The message mixes \n and \r\n and ends with three empty lines; 0x30 adds an icon.
    const Run run = run_dialog(L"Pierwszy wiersz\nDrugi wiersz \u0142\u00F3d\u017A\r\n\nCzwarty\n\n\n", L"Tytu\u0142",
                               0x30, nullptr, nullptr, std::nullopt, nullptr, Action::escape, L"",
                               L"message_dialog_lines.png");
    REQUIRE_MESSAGE(run.look.found, run.look.describe);
    INFO(run.look.describe);
    // The trailing empty lines are not painted, and the \r\n break leaves no \r at the end of the
    // second line.
    CHECK(run.look.texts ==
          std::vector<std::wstring>{L"Pierwszy wiersz", L"Drugi wiersz \u0142\u00F3d\u017A", L"Czwarty"});
    CHECK(run.look.title == L"Tytu\u0142");
    // Centred on the screen at the size its text gave it.
    const RECT& w = run.look.window;
    // The dialog is centred: its left is half of the screen width minus the window width, with 1
    // pixel allowed for rounding.
    CHECK(std::abs(w.left - (GetSystemMetrics(SM_CXSCREEN) - (w.right - w.left)) / 2) <= 1);
    CHECK(std::abs(w.top - (GetSystemMetrics(SM_CYSCREEN) - (w.bottom - w.top)) / 2) <= 1);

    // Null texts are empty: a dialog without labels and without a title still answers.
    const Run empty = run_dialog(nullptr, nullptr, 0, nullptr, nullptr, std::nullopt, nullptr, Action::enter);
    REQUIRE_MESSAGE(empty.look.found, empty.look.describe);
    CHECK(empty.look.texts.empty());
    CHECK(empty.look.title.empty());
    // Enter on the plain OK dialog answers 6.
    CHECK(empty.result == 6);
}

TEST_CASE("the check box: shown when asked, its default labels, its state stored back whatever is pressed")
{
    const struct {
        const char* name;
        int flags;
        const wchar_t* label;
        bool initially;
        Action action;
        const wchar_t* press;
        // The caption the box shows. Without a label, button sets 0 and 1 get one default and set
        // 4 gets the other.
        std::wstring shownLabel;
        bool expected;
        int result;
    } cases[] = {
        {"ok set default", 0x40, nullptr, false, Action::escape, L"", L"Nie pokazuj wi\u0119cej tego komunikatu",
         false, 6},
        {"yes/no default", 0x24, nullptr, true, Action::escape, L"", L"Zapami\u0119taj m\u00F3j wyb\u00F3r", true, 7},
        {"ticked, then No", 0x24, L"Pami\u0119taj", false, Action::tick_then_press, L"Nie", L"Pami\u0119taj", true, 7},
        {"unticked, then OK", 0x01, L"Pami\u0119taj", true, Action::tick_then_press, L"OK", L"Pami\u0119taj", false,
         6},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        const Run run = run_dialog(L"Komunikat", L"", c.flags, nullptr, nullptr, c.initially, c.label, c.action,
                                   c.press, picture_name(c.name));
        REQUIRE_MESSAGE(run.look.found, run.look.describe);
        INFO(run.look.describe);
        REQUIRE(run.look.checkbox);
        CHECK(run.look.checkbox->text == c.shownLabel);
        // The box's state is stored back whether the dialog ends by Esc or by a button.
        CHECK(run.checked == c.expected);
        CHECK(run.result == c.result);
        // Left of the buttons, never under them, and centred on the button row.
        CHECK(run.look.checkbox->rect.right <= run.look.buttons.front().rect.left);
        const int buttonMiddle = (run.look.buttons.front().rect.top + run.look.buttons.front().rect.bottom) / 2;
        const int boxMiddle = (run.look.checkbox->rect.top + run.look.checkbox->rect.bottom) / 2;
        // The middles of the box and the first button's row may differ by at most 2 pixels.
        CHECK(std::abs(buttonMiddle - boxMiddle) <= 2);
    }
    // Without `check` no check box is shown.
    const Run run = run_dialog(L"Komunikat", L"", 0, nullptr, nullptr, std::nullopt, nullptr, Action::enter);
    REQUIRE(run.look.found);
    CHECK_FALSE(run.look.checkbox);
}

namespace {

// Dialogs made with New are released with Free when the pointer goes out of scope.
struct DialogDeleter {
    void operator()(Tdlg_message* dialog) const { Free(dialog); }
};
using DialogPtr = std::unique_ptr<Tdlg_message, DialogDeleter>;

// The list is owned by this function and deleted once it has been copied out.
std::vector<std::wstring> strings_of(TStringList* list)
{
    std::vector<std::wstring> strings;
    for (int i = 0; i < list->Count(); ++i)
        strings.push_back(list->Strings(i).c_str());
    delete list;
    return strings;
}

} // namespace

TEST_CASE("the dialog's text helpers: split lists, button names, icons, check box labels")
{
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> parts;
    } splits[] = {
        {nullptr, {}},
        {L"", {}},
        {L"a", {L"a"}},
        {L"a|b", {L"a", L"b"}},
        {L"a|", {L"a", L""}},
        {L"|b", {L"", L"b"}},
        {L"||", {L"", L"", L""}},
        {L"\u0142\u00F3d\u017A|Pon\u00F3w", {L"\u0142\u00F3d\u017A", L"Pon\u00F3w"}},
    };
    // A null or empty text gives no parts. Otherwise each separator gives one part on each side,
    // so "||" gives three empty parts.
    for (const auto& c : splits) {
        CAPTURE(ui_robot::utf8(c.text ? c.text : L"(null)"));
        CHECK(strings_of(Tdlg_message::SplitStringList(c.text, L'|')) == c.parts);
    }
    // An empty entry marks a button that keeps its set's own caption.
    CHECK(strings_of(Tdlg_message::PrepareButtonNames(L"Zapisz|", 2)) ==
          std::vector<std::wstring>{L"Zapisz", L"", L"", L""});
    CHECK(strings_of(Tdlg_message::PrepareButtonNames(nullptr, 3)) == std::vector<std::wstring>{L"", L"", L""});

    const struct {
        int bits;
        LPCWSTR icon;
    } icons[] = {{0x00, nullptr},        {0x10, IDI_HAND},     {0x20, IDI_QUESTION}, {0x30, IDI_EXCLAMATION},
                 {0x40, IDI_ASTERISK},   {0x50, nullptr},      {0xF0, nullptr},      {0x14, IDI_HAND},
                 {0x213, IDI_HAND}};
    // Only the 0xF0 bits choose the icon. 0x14 and 0x213 both have 0x10 and give IDI_HAND, while
    // 0x50 and 0xF0 give none.
    for (const auto& c : icons) {
        CAPTURE(c.bits);
        CHECK(Tdlg_message::GetIconId(c.bits) == c.icon);
    }

    const std::wstring dontShow = L"Nie pokazuj wi\u0119cej tego komunikatu", remember = L"Zapami\u0119taj m\u00F3j wyb\u00F3r";
    const struct {
        int set;
        std::wstring label;
    } labels[] = {{0, dontShow}, {1, dontShow}, {2, dontShow}, {3, remember}, {4, remember}, {5, dontShow},
                  {9, dontShow}};
    // Sets 3 and 4 get the "remember my choice" label; every other set tested gets the "don't show
    // again" label.
    for (const auto& c : labels) {
        CAPTURE(c.set);
        CHECK(Tdlg_message::GetCheckboxCaption(c.set).c_str() == c.label);
    }
}

TEST_CASE("a dialog filled without showing: the icon panel, the back colour, the styles' font, the debug panel")
{
    {
        DialogPtr dialog(New<Tdlg_message>());
        // Prepare fills the dialog without showing it; 0x20 asks for the question icon.
        dialog->Prepare(L"T", L"Tekst", 0x20, nullptr, nullptr, nullptr, nullptr);
        CHECK(dialog->pnl_icon->Visible());
        CHECK(dialog->IconId() == IDI_QUESTION);
        CHECK(dialog->Color() == clBtnFace);
        CHECK(dialog->pnl_main->Color() == clBtnFace);
    }
    {
        // Another colour: the form and every panel in it.
        DialogPtr dialog(New<Tdlg_message>());
        // 0x50 gives no icon. The extra colour reaches the form and each of its panels.
        dialog->Prepare(L"T", L"Tekst", 0x50, nullptr, nullptr, nullptr, nullptr, clYellow);
        CHECK_FALSE(dialog->pnl_icon->Visible());
        CHECK(dialog->IconId() == nullptr);
        CHECK(dialog->Color() == clYellow);
        for (VX_Panel* panel : {dialog->pnl_btns, dialog->pnl_line, dialog->pnl_main, dialog->pnl_icon,
                                dialog->pnl_message, dialog->pnl_space})
            CHECK(panel->Color() == clYellow);
    }
    {
        // With screen styles the buttons are measured in the styles' font.
        TFont big;
        big.SetName(L"Tahoma");
        big.SetHeight(-40);
        VX_FONT screenFont{&big, 48, 20};
        // The styles' font is set only while styled is constructed, then cleared before plain is
        // made. The widths still differ after both Prepare calls, so the font is taken at
        // construction.
        TSizeForm::set_default_elem_font(nullptr, &screenFont, nullptr, nullptr, nullptr);
        DialogPtr styled(New<Tdlg_message>());
        TSizeForm::set_default_elem_font(nullptr, nullptr, nullptr, nullptr, nullptr);
        DialogPtr plain(New<Tdlg_message>());
        styled->Prepare(L"T", L"Tekst", 0, L"Zapisz zmiany", nullptr, nullptr, nullptr);
        plain->Prepare(L"T", L"Tekst", 0, L"Zapisz zmiany", nullptr, nullptr, nullptr);
        REQUIRE(styled->ButtonCount() == 2);
        CHECK(plain->Button(1)->Width() == 100);
        // The 40-pixel font makes the extra caption need more than 200 pixels.
        CHECK(styled->Button(1)->Width() > 200);
        // Button 0 keeps its 100-pixel width, so the wide button still starts 108 pixels after it.
        CHECK(styled->Button(1)->Left() == styled->Button(0)->Left() + 108);
    }
    {
        // The debug mode names the dialog's class at its bottom-left corner.
        TSizeForm::isDebugMode = true;
        DialogPtr dialog(New<Tdlg_message>());
        TSizeForm::isDebugMode = false;
        REQUIRE(dialog->name_panel);
        CHECK(dialog->name_panel->Caption() == L"Tdlg_message");
        CHECK(dialog->name_panel->Height() == 20);
        CHECK(dialog->name_panel->Left() == 0);
        // The name panel is 20 high and sits at the bottom-left corner of the client area.
        CHECK(dialog->name_panel->Top() == dialog->ClientHeight() - 20);
    }
}

namespace {

struct WinEventSeen {
    DWORD event;
    HWND window;
    LONG object, child;
};
// The WinEvent callback takes no user pointer, so the events are collected in a global.
std::vector<WinEventSeen> g_winEvents;

void CALLBACK record_win_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    g_winEvents.push_back({event, window, object, child});
}

} // namespace

TEST_CASE("the dialog tells readers that it is selected and focused when it is activated")
{
    g_winEvents.clear();
    // The hook covers the focus-to-selection event range in this process, out of context. Its
    // callback runs on this thread while MessageBoxVX pumps messages.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, record_win_event,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    REQUIRE(hook);
    HWND dialogWindow = nullptr;
    ui_robot::Options options;
    options.window_class = L"Tdlg_message";
    options.press = false;
    // The robot waits 200 ms for the events to be raised, then closes the dialog.
    options.before_press = [&dialogWindow](HWND dialog) {
        dialogWindow = dialog;
        Sleep(200);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    };
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
    MessageBoxVX(L"Tekst", L"T", 0);
    REQUIRE(robot.result().found);
    UnhookWinEvent(hook);
    std::vector<DWORD> dialogEvents;
    // Only events about the dialog's own client object are kept.
    for (const WinEventSeen& seen : g_winEvents)
        if (seen.window == dialogWindow && seen.object == OBJID_CLIENT && seen.child == CHILDID_SELF)
            dialogEvents.push_back(seen.event);
    const auto selection = std::find(dialogEvents.begin(), dialogEvents.end(), DWORD(EVENT_OBJECT_SELECTION));
    REQUIRE(selection != dialogEvents.end());
    // A focus event must come after the first selection event.
    CHECK(std::find(selection, dialogEvents.end(), DWORD(EVENT_OBJECT_FOCUS)) != dialogEvents.end());
}

TEST_CASE("a dialog shown again keeps its layout")
{
    DialogPtr dialog(New<Tdlg_message>());
    dialog->Prepare(L"T", L"Pierwszy\nDrugi\nTrzeci\nCzwarty", 0x10, nullptr, nullptr, nullptr, nullptr);
    struct Layout {
        int firstLeft, lastLeft, mainHeight, clientHeight, labelTop;
        // The defaulted == compares all five fields.
        bool operator==(const Layout&) const = default;
    };
    auto layout = [&dialog] {
        return Layout{dialog->Button(0)->Left(), dialog->Button(dialog->ButtonCount() - 1)->Left(),
                      dialog->pnl_main->Height(), dialog->ClientHeight(), dialog->Label(0)->Top()};
    };
    // Show lays the dialog out, and layout then reads the button positions, main panel height,
    // client height and first label's top.
    dialog->Show();
    const Layout first = layout();
    // Right-aligned: the only button ends 8 pixels from the right edge.
    CHECK(first.lastLeft + dialog->Button(0)->Width() == dialog->ClientWidth() - 8);
    dialog->Hide();
    dialog->Show();
    // Hiding and showing again moves nothing and grows nothing.
    CHECK(layout() == first);
    dialog->Hide();
}
