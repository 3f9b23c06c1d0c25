// VX_custom_button: the drop-down strip opening the real pop-up menu (fresh copies of the menu
// item's children at every opening) under real clicks, a click elsewhere, the background
// handlers by state, the separator, and AdjustSize.
#include "button_test_support.h"
#include "popup_menu_answer.h"

#include "vx_custom_button.h"

#include "vcl/ExtCtrls.h"

#include <atomic>
#include <string>
#include <vector>

using namespace vcl;
using namespace button_test;

namespace {

constexpr unsigned red = 0x0000FF, white = 0xFFFFFF;

// The class-wide drawing handlers are put back to none whatever a case does.
struct HandlersReset {
    // Runs when the case ends, so a handler that captures a case's locals by reference is never
    // left installed for later cases.
    ~HandlersReset()
    {
        VX_custom_button::m_draw_normal = nullptr;
        VX_custom_button::m_draw_hover = nullptr;
        VX_custom_button::m_draw_down = nullptr;
    }
};

// Members are initialised in declaration order, so `shown` and its form exist before the panel,
// button, menu and source item are created on that form. The source item only holds the children;
// the button's menu gets copies of them.
struct ToolBar {
    ShownForm shown;
    TPanel* bar = New<TPanel>(shown.form);
    VX_custom_button* button = New<VX_custom_button>(shown.form);
    TPopupMenu* menu = New<TPopupMenu>(shown.form);
    TMenuItem* source = New<TMenuItem>(shown.form);
    std::string log;
    int clicks = 0;

    // Puts the 80 x 26 button at (20, 5) inside the panel and counts its clicks. The final pump
    // lets the form lay out and paint before a case clicks on screen.
    ToolBar()
    {
        bar->SetParent(shown.form);
        bar->SetBounds(10, 10, 300, 40);
        button->SetParent(bar);
        button->SetBounds(20, 5, 80, 26);
        button->SetCaption(L"Tool");
        button->OnClick = [this](TObject*) { ++clicks; };
        ui_test::pump_for(50);
    }
    // The handler logs the caption, then "(copy)" when the sender is the popup menu's item with
    // that caption rather than this child. Choosing Open from the menu therefore logs
    // "Open(copy);".
    TMenuItem* addChild(const wchar_t* caption)
    {
        auto* child = New<TMenuItem>(shown.form);
        child->SetCaption(caption);
        child->OnClick = [this, caption](TObject* sender) {
            // Each wide character is narrowed to one char, which keeps the ASCII captions used
            // here readable.
            log += std::string(caption, caption + wcslen(caption));
            log += sender == menu->Items()->Find(caption) ? "(copy);" : "(?);";
        };
        source->Add(child);
        return child;
    }
    // Both calls are needed before a press can open the menu: one gives the pop-up to show, the
    // other gives the item whose children fill it.
    void withMenu()
    {
        button->SetPopupMenu(menu);
        button->setMenuItem(source);
    }
};

using menu_test::menu_answer;
using menu_test::MenuSeen;

// The menu opens on this thread while it handles the click, so the robot watches the test's own
// thread.
const auto this_thread = [] { return ui_robot::Target::thread(GetCurrentThreadId()); };

} // namespace

TEST_CASE("the drop-down strip opens the real menu below the button with fresh copies of the children")
{
    ToolBar t;
    TMenuItem* open = t.addChild(L"Open");
    open->SetShortCut(ShortCut('O', false, true, false));
    open->SetDefault(true);
    TMenuItem* save = t.addChild(L"Save");
    save->SetEnabled(false);
    TMenuItem* wrap = t.addChild(L"Wrap");
    wrap->SetChecked(true);
    auto* action = New<TBasicAction>(t.shown.form);
    wrap->SetAction(action);
    wrap->SetTag(7);
    t.withMenu();
    const bool hints = Application->ShowHint();

    {
        MenuSeen seen;
        ui_robot::DialogRobot robot(this_thread(), menu_answer(seen, {}, std::chrono::seconds(10)));
        // The button is 80 wide and DropDownWidth is 10, so x = 75 falls inside the strip that
        // spans 70..80.
        REQUIRE(ui_robot::click_at(on_screen(t.button, 75, 13))); // 5 pixels from the right edge
        // The menu opens (and the robot closes it) while this thread handles the click.
        ui_test::pump_until([&] { return seen.recorded.load(); }, 10000);
        REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
        // Gives the closed menu and the button time to finish handling the press before their
        // state is checked.
        ui_test::pump_for(100);
        REQUIRE(seen.items.size() == 3);
        CHECK(ui_robot::utf8(seen.items[0].text) == "Open");
        CHECK(seen.items[0].is_default);
        CHECK_FALSE(seen.items[1].enabled);
        CHECK(seen.items[2].checked);
        // (0, 26) is the button's bottom-left corner, one pixel below its last row, so the menu's
        // top-left corner must sit right under the button.
        const POINT anchor = on_screen(t.button, 0, 26);
        CHECK(seen.rect.left == anchor.x);
        CHECK(seen.rect.top == anchor.y);
    }
    // The menu's items are copies, owned by it; the press that opened it clicked nothing.
    REQUIRE(t.menu->Items()->Count() == 3);
    // Each popup item is a separate object from its source child and is owned by the menu's Items,
    // not by the form.
    for (int i = 0; i < 3; ++i) {
        CHECK(t.menu->Items()->Items(i) != t.source->Items(i));
        CHECK(t.menu->Items()->Items(i)->Owner() == t.menu->Items());
    }
    // A shortcut, an action and a tag are carried over to the copies along with caption, default,
    // enabled and checked.
    CHECK(t.menu->Items()->Items(0)->ShortCut() == open->ShortCut());
    CHECK(t.menu->Items()->Items(2)->Action() == action);
    CHECK(t.menu->Items()->Items(2)->Tag() == 7);
    CHECK(t.clicks == 0);
    CHECK(t.button->State() == bsUp);
    CHECK(Application->ShowHint() == hints);

    // The caption changes after the first opening, so "Wrap lines" can only show up if the items
    // are copied again. VK_DOWN highlights the first item and VK_RETURN chooses it, so the log
    // must read "Open(copy);".
    SUBCASE("rebuilt at the next opening: three again, a changed caption shown, the handler copied")
    {
        wrap->SetCaption(L"Wrap lines");
        MenuSeen seen;
        ui_robot::DialogRobot robot(this_thread(), menu_answer(seen, {VK_DOWN, VK_RETURN}, std::chrono::seconds(10)));
        REQUIRE(ui_robot::click_at(on_screen(t.button, 78, 13)));
        ui_test::pump_until([&] { return seen.recorded.load(); }, 10000);
        REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
        CHECK(ui_test::pump_until([&] { return !t.log.empty(); }, 2000));
        REQUIRE(seen.items.size() == 3);
        CHECK(ui_robot::utf8(seen.items[2].text) == "Wrap lines");
        CHECK(t.menu->Items()->Count() == 3);
        CHECK(t.log == "Open(copy);");
        CHECK(t.clicks == 0);
    }
}

// Hints are switched on first, so the check after the throw proves the button turned them back on.
// EAbort carries no message box that could block the robot.
TEST_CASE("hints and the up state come back when the chosen item's handler throws")
{
    ToolBar t;
    TMenuItem* stop = t.addChild(L"Stop");
    stop->OnClick = [](TObject*) { throw EAbort(L"stopped"); }; // silent: no message box
    t.withMenu();
    Application->SetShowHint(true);
    MenuSeen seen;
    ui_robot::DialogRobot robot(this_thread(), menu_answer(seen, {VK_DOWN, VK_RETURN}, std::chrono::seconds(10)));
    REQUIRE(ui_robot::click_at(on_screen(t.button, 75, 13)));
    ui_test::pump_until([&] { return seen.recorded.load(); }, 10000);
    REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
    ui_test::pump_for(100);
    CHECK(Application->ShowHint());
    CHECK(t.button->State() == bsUp);
    CHECK(t.clicks == 0);
}

// Horizontal buttons take the right 10 pixels (x 70..80) as the strip and vertical ones the bottom
// 10 (y 16..26). So x = 71 opens, x = 60 clicks, and (10, 20) opens. A vertical button pressed at
// (75, 5) clicks even though x = 75 is inside the horizontal strip.
TEST_CASE("where a press on a custom button with a menu opens the menu, and where it clicks")
{
    struct Case {
        const char* name;
        bool vertical, whole;
        int x, y;
        bool opens;
    };
    // The button is 80 x 26; DropDownWidth 10.
    const Case cases[] = {
        {"on the right strip", false, false, 71, 13, true},
        {"left of the strip", false, false, 60, 13, false},
        {"vertical: on the bottom strip", true, false, 10, 20, true},
        {"vertical: at the right edge, above the strip", true, false, 75, 5, false},
        {"whole button: anywhere", false, true, 5, 5, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ToolBar t;
        t.addChild(L"One");
        t.withMenu();
        t.button->SetVertical(c.vertical);
        t.button->SetWholeBtnDropDown(c.whole);
        MenuSeen seen;
        // A menu that should not open is waited for only briefly; if it opens all the same the
        // robot closes it and the case fails.
        ui_robot::DialogRobot robot(this_thread(),
                                    menu_answer(seen, {}, c.opens ? std::chrono::seconds(10) : std::chrono::milliseconds(1500)));
        REQUIRE(ui_robot::click_at(on_screen(t.button, c.x, c.y)));
        // A press that opens the menu brings no click, so for those cases this wait always runs
        // its full 1.5 s.
        ui_test::pump_until([&] { return t.clicks > 0; }, 1500);
        CHECK(robot.result().found == c.opens);
        CHECK(t.clicks == (c.opens ? 0 : 1));
    }
}

TEST_CASE("the background handler drawn follows the button's state")
{
    HandlersReset reset;
    ToolBar t;
    std::string log;
    // The handlers are class-wide statics, and they capture this case's log by reference; `reset`
    // clears them when the case ends.
    VX_custom_button::m_draw_normal = [&](VX_custom_button*, TCanvas*) { log += "normal;"; };
    VX_custom_button::m_draw_hover = [&](VX_custom_button*, TCanvas*) { log += "hover;"; };
    VX_custom_button::m_draw_down = [&](VX_custom_button*, TCanvas*) { log += "down;"; };
    // Clears the log, paints the button over white and answers which handlers ran, in order.
    auto paint = [&] {
        log.clear();
        painted(t.button, clWhite);
        return log;
    };

    CHECK(paint() == "normal;");
    // Selection alone draws the hover background, with the pointer nowhere near the button.
    t.button->set_selected(true);
    CHECK(paint() == "hover;");
    t.button->set_selected(false);

    SUBCASE("under the pointer, then held down by the mouse")
    {
        const POINT middle = on_screen(t.button, 30, 13);
        // The pointer is moved until the button reports it is inside, so the hover check does not
        // depend on how fast mouse messages arrive.
        CHECK(move_until(middle, [&] { return t.button->MouseInControl(); }));
        CHECK(paint() == "hover;");
        REQUIRE(ui_robot::mouse_down(middle));
        CHECK(ui_test::pump_until([&] { return t.button->State() == bsDown; }, 2000));
        CHECK(paint() == "down;");
        REQUIRE(ui_robot::mouse_up(middle));
        CHECK(ui_test::pump_until([&] { return t.clicks == 1; }, 2000));
    }
    SUBCASE("disabled: the normal handler once, over the drawing")
    {
        t.button->SetEnabled(false);
        CHECK(paint() == "normal;");
    }
    SUBCASE("disabled while down: the normal background, not drawn over again")
    {
        // The button is given a group index before SetDown so that it stays down.
        t.button->SetGroupIndex(1);
        t.button->SetDown(true);
        t.button->SetEnabled(false);
        CHECK(paint() == "normal;");
        t.button->SetDownWhenDisabled(false);
        CHECK(paint() == "normal;"); // no background, then the disabled look over it
    }
}

TEST_CASE("a separator custom button is 8 wide and draws neither image nor caption")
{
    ToolBar t;
    // The glyph fills 12 x 12 = 144 pixels with red. More red than that can only come from the red
    // caption, which proves both were drawn.
    TBitmap glyph;
    glyph.SetSize(12, 12);
    glyph.Canvas()->Brush()->SetColor(TColor(red));
    glyph.Canvas()->FillRect(TRect(0, 0, 12, 12));
    t.button->SetGlyph(&glyph);
    t.button->Font()->SetColor(TColor(red));
    auto before = painted(t.button, TColor(white));
    CHECK(count_color(*before, t.button->ClientRect(), red) > 144); // the glyph and the caption

    t.button->setSeparator(true);
    // A separator takes width 8 whatever its caption or glyph, while the height stays 26.
    CHECK(t.button->Width() == 8);
    auto after = painted(t.button, TColor(white));
    // All 8 * 26 = 208 client pixels stay white, so neither the glyph nor the caption is painted.
    CHECK(count_color(*after, t.button->ClientRect(), white) == 8 * 26);
}

namespace {

// Measures the text with the screen DC and selects the old font back before releasing the DC. The
// result is the caption's share of an auto-sized width.
int text_width(TFont* font, const wchar_t* text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    SIZE size{};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// Exposes the stream-reading state, which forms set while they read a button.
struct LoadingButton : VX_custom_button {
    using VX_custom_button::VX_custom_button;
    // SetLoading and Loaded are protected on VX_custom_button; these wrappers let a case put the
    // button in and out of the stream-reading state.
    void startLoading() { SetLoading(); }
    void endLoading() { Loaded(); }
};

} // namespace

// With h = 30, a 16-pixel image gives 16 + (30 - 16) * 3 / 2 = 16 + 21 = 37. An empty glyph counts
// as width 0 and gives 30 * 3 / 2 = 45, and a 20-pixel glyph gives 20 + 15 = 35. A menu, or a
// whole-button drop-down without one, adds 12 more.
TEST_CASE("AdjustSize: the width from caption, image, strip and separator at the client height")
{
    struct Case {
        const char* name;
        const wchar_t* caption;
        int font_size;
        int images;     // 0: no image list; else the list's image size (ImageIndex 0)
        int glyph;      // glyph width (0: the glyph stays empty)
        bool menu, whole, show_caption;
        int extra;      // the width expected besides the caption's text
    };
    // h = 30: an image of width iw adds iw + (30 - iw) * 3 / 2; the strip adds 10 + 2.
    const Case cases[] = {
        {"caption, empty glyph", L"Print", 8, 0, 0, false, false, true, 0 + 30 * 3 / 2},
        {"caption, 16-pixel image", L"Print", 8, 16, 0, false, false, true, 16 + 14 * 3 / 2},
        {"larger font, 20-pixel glyph", L"Print all", 14, 0, 20, false, false, true, 20 + 10 * 3 / 2},
        {"image and a menu", L"More", 8, 16, 0, true, false, true, 16 + 21 + 12},
        {"whole-button drop-down without a menu", L"More", 8, 16, 0, false, true, true, 16 + 21 + 12},
        {"caption hidden", L"Hidden", 8, 16, 0, false, false, false, 16 + 21},
        {"no caption", L"", 8, 16, 0, false, false, true, 16 + 21},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ToolBar t;
        // The height is fixed first, because every image term in the expected widths is worked out
        // from h = 30.
        t.button->SetHeight(30);
        t.button->Font()->SetSize(c.font_size);
        t.button->SetCaption(c.caption);
        t.button->setShowCaption(c.show_caption);
        if (c.images) {
            t.button->setImageList(solid_images(t.shown.form, c.images, {TColor(red)}));
            t.button->setImageIndex(0);
        }
        if (c.glyph) {
            TBitmap glyph;
            glyph.SetSize(c.glyph, c.glyph);
            t.button->SetGlyph(&glyph);
        }
        if (c.menu)
            t.withMenu();
        t.button->SetWholeBtnDropDown(c.whole);
        t.button->SetAutoSize(true);
        // A hidden caption adds nothing to the width. An empty caption measures 0, so both of
        // those cases expect just 16 + 21.
        const int caption = c.show_caption ? text_width(t.button->Font(), c.caption) : 0;
        CHECK(t.button->Width() == caption + c.extra);
        CHECK(t.button->Height() == 30);
        // Auto-sizing changes only the width; the left edge stays at 20 and the height at 30.
        CHECK(t.button->Left() == 20);
    }

    // The +45 is the empty-glyph term at h = 30. After AutoSize is turned off, a new caption
    // leaves the width as it was. While loading, a caption change keeps the width at 50; after
    // Loaded, the next change resizes.
    SUBCASE("the caption and the font resize it; off, or while a stream is read, nothing does")
    {
        ToolBar t;
        t.button->SetHeight(30);
        t.button->SetAutoSize(true);
        t.button->SetCaption(L"A much longer caption");
        CHECK(t.button->Width() == text_width(t.button->Font(), L"A much longer caption") + 45);
        t.button->Font()->SetSize(16);
        CHECK(t.button->Width() == text_width(t.button->Font(), L"A much longer caption") + 45);
        t.button->SetAutoSize(false);
        t.button->SetCaption(L"x");
        CHECK(t.button->Width() == text_width(t.button->Font(), L"A much longer caption") + 45);

        auto* loading = New<LoadingButton>(t.shown.form);
        loading->SetParent(t.bar);
        loading->SetBounds(0, 0, 50, 30);
        loading->startLoading();
        loading->SetAutoSize(true);
        loading->SetCaption(L"Loaded later");
        CHECK(loading->Width() == 50);
        loading->endLoading();
        loading->SetCaption(L"Loaded");
        CHECK(loading->Width() == text_width(loading->Font(), L"Loaded") + 45);
    }
    SUBCASE("leaving the separator mode sizes it again")
    {
        ToolBar t;
        t.button->SetHeight(30);
        t.button->SetCaption(L"Tool");
        t.button->SetAutoSize(true);
        // The auto-sized width of "Tool" is recorded, so leaving separator mode can be checked
        // against it.
        const int width = t.button->Width();
        t.button->setSeparator(true);
        CHECK(t.button->Width() == 8);
        t.button->setSeparator(false);
        CHECK(t.button->Width() == width);
    }
}
