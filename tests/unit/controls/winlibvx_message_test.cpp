// The library's formatted message box, seen and answered by the UI robot.
#include "winlibvx.h"

#include "ui_robot.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>

using namespace vcl;

namespace {

// Options that make the robot press the given button, with a 20-second timeout.
ui_robot::Options answering(int button)
{
    ui_robot::Options options;
    options.button = button;
    options.timeout = std::chrono::seconds(20);
    return options;
}

// Releases the owner form through the framework's Free when the unique_ptr goes out of scope.
struct FormDeleter {
    void operator()(TForm* form) const { Free(form); }
};

} // namespace

TEST_CASE("the message box's title, icon and buttons follow its type, its Polish text shown whole")
{
    // Error boxes carry an error icon and OK. Warnings carry a question icon with OK and Cancel,
    // tried with both answers so the return value is seen to be the pressed button. Plain boxes
    // and the out-of-range types 7 and -1 show no title, no icon and only OK.
    const struct {
        int type;
        const wchar_t* caption;
        ui_robot::Icon icon;
        std::vector<int> buttons;
        int press;
    } cases[] = {
        {win_message_error, L"B\u0142\u0105d", ui_robot::Icon::error, {IDOK}, IDOK},
        {win_message_warning, L"Uwaga", ui_robot::Icon::question, {IDOK, IDCANCEL}, IDCANCEL},
        {win_message_warning, L"Uwaga", ui_robot::Icon::question, {IDOK, IDCANCEL}, IDOK},
        {win_message_plain, L"", ui_robot::Icon::none, {IDOK}, IDOK},
        {7, L"", ui_robot::Icon::none, {IDOK}, IDOK},
        {-1, L"", ui_robot::Icon::none, {IDOK}, IDOK},
    };
    std::unique_ptr<TForm, FormDeleter> owner(TForm::CreateNew(nullptr));
    for (const auto& c : cases) {
        CAPTURE(c.type);
        CAPTURE(c.press);
        HWND boxOwner = nullptr;
        ui_robot::Options options = answering(c.press);
        // Records the box's owner just before the robot presses, so it can be compared with the
        // form that was passed.
        options.before_press = [&boxOwner](HWND dialog) { boxOwner = GetWindow(dialog, GW_OWNER); };
        // The robot watches this thread's windows. It is made before show_message so that it is
        // already watching when the box appears.
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
        // Windows-1250 bytes: "Plik łódź.ifc: 3 błędy".
        const int answer = show_message(WIN_MESSAGE_type(c.type), owner.get(), "Plik %s: %d b\xB3\xEA" "dy",
                                        "\xB3\xF3" "d\x9F.ifc", 3);
        const ui_robot::DialogSeen& seen = robot.result();
        // If the robot never saw a box, describe() reports what it did find, and the rest of the
        // case is skipped.
        REQUIRE_MESSAGE(seen.found, seen.describe());
        CHECK(answer == c.press);
        CHECK(seen.caption == c.caption);
        CHECK(seen.text == L"Plik \u0142\u00F3d\u017A.ifc: 3 b\u0142\u0119dy");
        CHECK(seen.icon == c.icon);
        std::vector<int> ids;
        for (const auto& button : seen.buttons)
            ids.push_back(button.id);
        CHECK(ids == c.buttons);
        CHECK(boxOwner == owner->Handle());
    }
}

TEST_CASE("a long message is cut at 511 characters; a box without an owner or text still shows")
{
    const std::string longText(2000, 'x');
    {
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), answering(IDOK));
        const int answer = show_message(win_message_plain, nullptr, "%s%s", "ab", longText.c_str());
        const ui_robot::DialogSeen& seen = robot.result();
        REQUIRE_MESSAGE(seen.found, seen.describe());
        CHECK(answer == IDOK);
        // 2002 characters are formatted but only 511 are shown: "ab" plus 509 x's.
        CHECK(seen.text == L"ab" + std::wstring(509, L'x'));
    }
    {
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), answering(IDOK));
        // A null format gives an empty text, and the error type still keeps its title.
        const int answer = show_message(win_message_error, nullptr, nullptr);
        const ui_robot::DialogSeen& seen = robot.result();
        REQUIRE_MESSAGE(seen.found, seen.describe());
        CHECK(answer == IDOK);
        CHECK(seen.caption == L"B\u0142\u0105d");
        CHECK(seen.text == L"");
    }
}
