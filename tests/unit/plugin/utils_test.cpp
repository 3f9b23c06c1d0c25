/*
 * Tests of the plug-in's helper functions against a `Plugin` object whose host texts come from the
 * `get_text` this program exports. Message boxes are shown on this thread and block the helper
 * until the `DialogRobot`, made before the call, presses the chosen button; the robot then reports
 * the caption, text and icon it saw. The other cases check the caption prefix, how wildcards
 * become regular expressions, how a button is sized to its caption, and that opening a missing
 * file is refused.
 */
#include "utils.h"

#include "plugin.h"
#include "ui_robot.h"
#include "vcl/Forms.h"
#include "viewer/viewer_functions.h"

#include <doctest/doctest.h>

#include <memory>

namespace {

// The helpers show their boxes on the calling thread, so the robot watches this thread.
ui_robot::Target this_thread() { return ui_robot::Target::thread(GetCurrentThreadId()); }

// Presses `button` on the box, waiting up to ten seconds for it to appear.
ui_robot::Options answer(int button) { return {button, std::chrono::seconds(10), {}}; }

// Binds the host functions so that `get_text` reaches this program's export, and gives the plug-in
// a non-null host handle.
struct LoadedPlugin {
    Plugin object{GetModuleHandleW(nullptr)};
    LoadedPlugin()
    {
        load_viewer_functions();
        object.hostHandle = reinterpret_cast<viewer::Handle>(0x10);
    }
};

} // namespace

// No plug-in gives no prefix; otherwise the prefix is the object's name and " - ", and a
// `PluginBase` uses the library name it was given.
TEST_CASE("the caption prefix is the plug-in's name and a dash, or nothing")
{
    LoadedPlugin loaded;
    CHECK(utils::getDialogCaptionPrefix(nullptr).empty());
    CHECK(utils::getDialogCaptionPrefix(&loaded.object) == L"Orvanta - ");
    // The base object names the library.
    PluginBase base(GetModuleHandleW(nullptr), L"other.dll");
    CHECK(utils::getDialogCaptionPrefix(&base) == L"other.dll - ");
}

// Yes gives true and No gives false; the text is the host's template with "%s" replaced by the
// argument.
TEST_CASE("the yes/no question: the host's text with the argument, Yes and No told apart")
{
    LoadedPlugin loaded;
    for (const int button : {IDYES, IDNO}) {
        CAPTURE(button);
        ui_robot::DialogRobot robot(this_thread(), answer(button));
        const bool yes = utils::askYesNoQuestion(&loaded.object, "confirm_upload_file", L"model \x017C.ifc");
        const auto& seen = robot.result();
        INFO(seen.describe());
        CHECK(yes == (button == IDYES));
        CHECK(seen.caption == L"Orvanta - ");
        CHECK(seen.text == L"Upload model \x017C.ifc to the project?");
        CHECK(seen.icon == ui_robot::Icon::question);
    }
}

// Only "%s" takes the argument: "%d", "%%" and "%n" in a template stay as written, "%s" inside the
// argument is not expanded again, and a template without "%s" drops the argument.
TEST_CASE("the yes/no question puts the argument in as text: no other part is a format")
{
    LoadedPlugin loaded;
    struct Case {
        const char* key;
        const wchar_t* argument;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"confirm_upload_file", L"100%s %d %n.ifc", L"Upload 100%s %d %n.ifc to the project?"},
        {"confirm_percent", L"a.ifc", L"%d%% of a.ifc: upload %n?"},
        {"no_session", L"a.ifc", L"Log in first."},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        ui_robot::DialogRobot robot(this_thread(), answer(IDNO));
        CHECK_FALSE(utils::askYesNoQuestion(&loaded.object, c.key, c.argument));
        const auto& seen = robot.result();
        INFO(seen.describe());
        CHECK(seen.text == c.text);
    }
}

// The caption is the prefix followed by the host's "text.Error" or "text.Warning" text; an unknown
// key gives an empty body, and the warning fills "%s" and "%d" from its arguments.
TEST_CASE("error and warning boxes take the host's texts; a missing text leaves the box empty")
{
    LoadedPlugin loaded;
    struct Case {
        const char* name;
        std::function<void()> show;
        std::wstring caption, text;
        ui_robot::Icon icon;
    };
    const Case cases[] = {
        {"error", [&] { utils::showError(&loaded.object, "no_session"); }, L"Orvanta - Error", L"Log in first.",
         ui_robot::Icon::error},
        {"error without a text", [&] { utils::showError(&loaded.object, "no_such_key"); }, L"Orvanta - Error", L"",
         ui_robot::Icon::error},
        {"warning with arguments", [&] { utils::showWarning(&loaded.object, "file_missing", L"a.ifc", 42); },
         L"Orvanta - Warning", L"The file a.ifc has 42 bytes.", ui_robot::Icon::warning},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ui_robot::DialogRobot robot(this_thread(), answer(IDOK));
        c.show();
        const auto& seen = robot.result();
        REQUIRE(seen.found);
        CHECK(seen.caption == c.caption);
        CHECK(seen.text == c.text);
        CHECK(seen.icon == c.icon);
    }
}

// "*" matches any run and "?" exactly one character, other metacharacters stay literal, and a
// blank matches any white space, including U+00A0; "a*b?" matches "axxbc", but not "ab", because
// "?" needs a character after the b.
TEST_CASE("wildcards become regular expressions")
{
    struct Case {
        const wchar_t* pattern;
        bool caseSensitive, wholeWords;
        const wchar_t* text;
        bool matches;
    };
    const Case cases[] = {
        {L"a*b?", true, false, L"axxbc", true},
        {L"a*b?", true, false, L"ab", false},
        {L"f(1).x", true, false, L"f(1).x", true},
        {L"f(1).x", true, false, L"f11zx", false}, // "(" and "." stay literal
        {L"a b", true, false, L"a\tb", true},       // a blank is any white space
        {L"a b", true, false, L"a\x00A0" L"b", true},
        {L"a b", true, false, L"ab", false},
        {L"Wall", false, false, L"WALL", true},
        {L"Wall", true, false, L"WALL", false},
        {L"wall", true, true, L"a wall here", true},
        {L"wall", true, true, L"walls", false},
        {L"[x]{2}-$^|+\\", true, false, L"[x]{2}-$^|+\\", true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.pattern, c.pattern + wcslen(c.pattern)));
        std::unique_ptr<boost::wregex> expression(utils::createRegex(c.pattern, c.caseSensitive, c.wholeWords));
        REQUIRE(expression);
        CHECK(boost::regex_search(c.text, *expression) == c.matches);
    }
    // Each match of the second pattern is replaced: "*" becomes ".*?", and "$0" puts back the
    // whole match after the escaped backslash, so "a.b" gives "a\.b".
    CHECK(utils::replaceWithRegex(L"a*b?", LR"(\*)", L".*?") == L"a.*?b?");
    CHECK(utils::replaceWithRegex(L"a.b", LR"([.])", LR"(\\$0)") == LR"(a\.b)");
    // A pattern that does not compile raises nothing.
    CHECK_NOTHROW(utils::replaceWithRegex(L"abc", L"(", L"x"));
}

// The caption is measured with the button's own font on its DC; the expected size is that width
// plus 25 plus 30, and that height plus 2.
TEST_CASE("a button is sized to its caption")
{
    auto* form = vcl::New<vcl::TForm>(nullptr);
    auto* button = vcl::New<vcl::TButton>(form);
    button->SetParent(form);
    button->SetHeight(25);
    button->SetCaption(L"Upload");
    HDC dc = GetDC(button->Handle());
    SelectObject(dc, button->Font()->Handle());
    SIZE size{};
    GetTextExtentPoint32W(dc, L"Upload", 6, &size);
    ReleaseDC(button->Handle(), dc);
    utils::setButtonWidthAndHeight(button);
    CHECK(button->Width() == size.cx + 25 + 30);
    CHECK(button->Height() == size.cy + 2);
    form->Free();
}

TEST_CASE("opening a file that does not exist is refused by the shell")
{
    // A path that does not exist makes the shell fail, and the helper answers false.
    CHECK_FALSE(utils::openFileInDefaultProgram(nullptr, L"C:\\no\\such\\file.ifc"));
}
