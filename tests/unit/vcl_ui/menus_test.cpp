/*
 * Tests for the framework's menus: pop-up menus driven from the keyboard, the tree that menu items
 * form and how it frees them, the right-click path from a control to its pop-up menu, actions
 * behind items, and images drawn in the check column. A robot waits on this thread for the shown
 * menu window and posts keys to it as a user would. The helper items append their caption and a
 * semicolon to a log when clicked, so a case checks which item the menu chose by comparing that
 * string. Each robot is made before the call that shows the menu, and its result and the log are
 * read after that call returns.
 */
#include "ui_robot.h"

#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>

using namespace vcl;

namespace {

// Makes an item owned by owner. With a log, its OnClick appends the caption with each wide
// character turned into a char, so L"Save" adds "Save;". The lambda keeps the caption pointer
// itself, so the caption must outlive the item; the string literals passed here do. Without a log
// the item has no OnClick.
TMenuItem* item(TComponent* owner, const wchar_t* caption, std::string* log = nullptr)
{
    auto* result = New<TMenuItem>(owner);
    result->SetCaption(caption);
    if (log)
        result->OnClick = [log, caption](TObject*) { *log += std::string(caption, caption + wcslen(caption)) + ";"; };
    return result;
}

// The robot answers the shown menu (class "#32768") with keys, as the user would.
ui_robot::Options keys(std::vector<WPARAM> sequence)
{
    ui_robot::Options options;
    options.window_class = L"#32768";
    options.press = false;
    // Gets the menu's window and posts the whole sequence at once, a key-down and a key-up for
    // each key, so the menu's own message loop reads them in order. The sequence is captured by
    // copy because the callback lives on in the options after keys returns.
    options.before_press = [sequence](HWND menu) {
        for (WPARAM key : sequence) {
            PostMessageW(menu, WM_KEYDOWN, key, 1);
            PostMessageW(menu, WM_KEYUP, key, LPARAM(0xC0000001));
        }
    };
    return options;
}

} // namespace

TEST_CASE("a pop-up menu shows its visible items and clicks the chosen one after closing")
{
    // Every item is owned by the menu, so the one Free at the end releases them all. Hidden stays
    // in the item list but is not shown, and "-" becomes the separator line the keyboard passes
    // over.
    auto* menu = New<TPopupMenu>(nullptr);
    std::string log;
    menu->Items()->Add(item(menu, L"Open", &log));
    auto* hidden = item(menu, L"Hidden", &log);
    hidden->SetVisible(false);
    menu->Items()->Add(hidden);
    menu->Items()->Add(item(menu, L"-"));
    auto* disabled = item(menu, L"Disabled", &log);
    disabled->SetEnabled(false);
    menu->Items()->Add(disabled);
    menu->Items()->Add(item(menu, L"Save", &log));
    // Set only by OnPopup; only the second subcase checks it.
    bool popped = false;
    menu->OnPopup = [&](TObject*) { popped = true; };

    SUBCASE("the keyboard passes over the hidden item and the line; Enter on a disabled item clicks nothing")
    {
        // The shown items are Open, the line, Disabled and Save. From no selection the first Down
        // lands on Open and the second skips the line to Disabled, so Enter falls on a disabled
        // item and the log stays empty.
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()),
                                    keys({VK_DOWN, VK_DOWN, VK_RETURN}));
        menu->Popup(100, 100);
        REQUIRE(robot.result().found);
        CHECK(log.empty());
    }
    SUBCASE("Down to the last item and Enter clicks it")
    {
        // A third Down moves from Disabled to Save, so Enter logs "Save;" alone.
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()),
                                    keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
        menu->Popup(100, 100);
        REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
        CHECK(popped);
        CHECK(log == "Save;");
    }
    SUBCASE("Esc closes the menu without a click")
    {
        // Esc closes the menu without choosing, so no OnClick runs and the log stays empty.
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), keys({VK_ESCAPE}));
        menu->Popup(100, 100);
        REQUIRE(robot.result().found);
        CHECK(log.empty());
    }
    menu->Free();
}

TEST_CASE("menu items form a tree that frees its items once")
{
    // Sub has no owner and is only parented by the root; the leaf is owned by the root but
    // parented by sub. The final root->Free has to release both, the leaf only once.
    auto* root = New<TMenuItem>(nullptr);
    auto* sub = item(nullptr, L"&Sub");
    root->Add(sub);
    auto* leaf = item(root, L"Leaf"); // owned by the root, parented by the submenu
    sub->Add(leaf);
    // Find matches "sub" against the caption "&Sub": the ampersand is passed over and case does
    // not matter.
    CHECK(root->Find(L"sub") == sub);
    CHECK(sub->Parent() == root);
    CHECK(leaf->MenuIndex() == 0);
    // The leaf already has a parent, so adding it again throws; the root has one child, so index 5
    // is out of range.
    CHECK_THROWS_AS(root->Add(leaf), EInvalidOperation); // already in a menu
    CHECK_THROWS_AS(root->Items(5), EListError);

    SUBCASE("radio items of one group exclude each other")
    {
        // These items have no owner; root->Add makes them the root's children, so the root's Free
        // covers them too.
        auto* a = item(nullptr, L"A");
        auto* b = item(nullptr, L"B");
        for (TMenuItem* i : {a, b}) {
            i->SetRadioItem(true);
            i->SetGroupIndex(1);
            root->Add(i);
        }
        a->SetChecked(true);
        // Both are radio items of group 1, so checking b unchecks a.
        b->SetChecked(true);
        CHECK_FALSE(a->Checked());
    }
    SUBCASE("freeing an item takes it out of its parent")
    {
        // The leaf is freed while the root still owns it; it leaves sub's children at once, and
        // the root's later Free must not free it a second time.
        leaf->Free();
        CHECK(sub->Count() == 0);
    }
    root->Free(); // the submenu and the leaf go with it
}

TEST_CASE("a right click shows the control's pop-up menu, for a windowless control too")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    auto* edit = New<TEdit>(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 120, 21);
    auto* label = New<TLabel>(form);
    label->SetParent(form);
    label->SetBounds(8, 60, 100, 20);
    label->SetCaption(L"Label");
    auto* menu = New<TPopupMenu>(form);
    std::string log;
    menu->Items()->Add(item(menu, L"Copy", &log));
    edit->SetPopupMenu(menu);
    label->SetPopupMenu(menu);
    form->Show();
    const auto this_thread = ui_robot::Target::thread(GetCurrentThreadId());

    SUBCASE("on a windowed control")
    {
        ui_robot::DialogRobot robot(this_thread, keys({VK_DOWN, VK_RETURN}));
        const TPoint at = edit->ClientToScreen(TPoint(5, 5));
        // WM_CONTEXTMENU carries a screen point, so (5, 5) in the edit's client area is converted
        // first; wParam names the window that was clicked.
        SendMessageW(edit->Handle(), WM_CONTEXTMENU, WPARAM(edit->Handle()), MAKELPARAM(at.X, at.Y));
        REQUIRE(robot.result().found);
        CHECK(log == "Copy;");
        CHECK(menu->PopupComponent() == edit);
    }
    SUBCASE("on a windowless control, through its parent")
    {
        ui_robot::DialogRobot robot(this_thread, keys({VK_DOWN, VK_RETURN}));
        const TPoint at = label->ClientToScreen(TPoint(5, 5));
        // The label has no window, so the message goes to the form with a point over the label;
        // the form finds the label at that point, shows the label's menu and records the label as
        // PopupComponent.
        SendMessageW(form->Handle(), WM_CONTEXTMENU, WPARAM(form->Handle()), MAKELPARAM(at.X, at.Y));
        REQUIRE(robot.result().found);
        CHECK(log == "Copy;");
        CHECK(menu->PopupComponent() == label);
    }
    SUBCASE("a freed menu is forgotten")
    {
        // The menu is owned by the form; freeing it early clears the reference in both controls
        // that use it.
        menu->Free();
        CHECK(edit->PopupMenu() == nullptr);
        CHECK(label->PopupMenu() == nullptr);
    }
    form->Free();
}

TEST_CASE("a menu item runs its action when it has no OnClick of its own, and forgets a freed action")
{
    auto* item = New<TMenuItem>(nullptr);
    auto* action = New<TBasicAction>(nullptr);
    std::string log;
    action->OnExecute = [&](TObject*) { log += "action;"; };
    item->SetAction(action);
    // The item has no OnClick, so Click runs the action's OnExecute.
    item->Click();
    CHECK(log == "action;");
    item->OnClick = [&](TObject*) { log += "click;"; };
    // With an OnClick of its own, Click runs only that handler: the log gains "click;" but no
    // second "action;".
    item->Click();
    CHECK(log == "action;click;");
    item->SetEnabled(false);
    // A disabled item's Click runs neither the handler nor the action.
    item->Click();
    CHECK(log == "action;click;");
    // Freeing the action clears the item's reference to it, so the item's own Free later does not
    // touch it.
    action->Free();
    CHECK(item->Action() == nullptr);
    item->Free();
}

TEST_CASE("a pop-up menu with images draws each item's image in the check column")
{
    auto* menu = New<TPopupMenu>(nullptr);
    // The list holds 16 x 16 images, so the 32 x 16 strip added once becomes two images, red at
    // index 0 and blue at index 1; Add returns the index of the first, 0.
    TImageList* images = New<TImageList>(menu, 16, 16);
    TBitmap strip(32, 16);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(TRect(0, 0, 16, 16));
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect(TRect(16, 0, 32, 16));
    REQUIRE(images->Add(&strip) == 0);
    menu->SetImages(images);
    std::string log;
    TMenuItem* red = item(menu, L"Red", &log);
    red->SetImageIndex(0);
    TMenuItem* blue = item(menu, L"Blue", &log);
    blue->SetImageIndex(1);
    blue->SetChecked(true);
    TMenuItem* plain = item(menu, L"Plain", &log);
    menu->Items()->Add(red);
    menu->Items()->Add(blue);
    menu->Items()->Add(plain);

    SUBCASE("the image, its frame when checked, and the caption after the column")
    {
        // The check column is at least 16 pixels wide so that a 16-pixel image fits in it.
        const int check = std::max(GetSystemMetrics(SM_CXMENUCHECK), 16);
        struct Case {
            TMenuItem* item;
            TColor image;  // at the image's centre
        };
        const Case cases[] = {{red, clRed}, {blue, clBlue}, {plain, clMenu}};
        for (const Case& c : cases) {
            CAPTURE(c.item->Caption().c_str());
            int width = 0, height = 0;
            TBitmap bitmap(200, 24);
            c.item->MeasureItem(bitmap.Canvas(), width, height);
            CHECK(height >= 20);  // the image and two pixels above and below
            // The width adds the check column, a fixed margin, the caption's width in this
            // canvas's font and a second fixed amount, so a longer caption widens the item pixel
            // for pixel.
            CHECK(width == check + 6 + bitmap.Canvas()->TextWidth(c.item->Caption()) + 16);
            c.item->AdvancedDrawItem(bitmap.Canvas(), TRect(0, 0, 200, 24), 0, false);
            // The image is drawn from x 2 in a 24-pixel row, so (10, 12) is its centre. The plain
            // item has no image, so the menu colour stays there.
            CHECK(bitmap.Pixel(2 + 8, 12) == ColorToRGB(c.image));
            // Nothing of the image right of the column: the caption starts after it.
            CHECK(bitmap.Pixel(2 + 17, 12) == ColorToRGB(clMenu));
        }
        // A checked item with an image gets a sunken frame instead of the check mark.
        TBitmap bitmap(200, 24);
        // The checked blue item gets a frame at the row's left edge, so pixel (0, 12) differs from
        // the menu colour; the unchecked red item leaves it plain.
        blue->AdvancedDrawItem(bitmap.Canvas(), TRect(0, 0, 200, 24), 0, false);
        CHECK(bitmap.Pixel(0, 12) != ColorToRGB(clMenu));
        TBitmap unchecked(200, 24);
        red->AdvancedDrawItem(unchecked.Canvas(), TRect(0, 0, 200, 24), 0, false);
        CHECK(unchecked.Pixel(0, 12) == ColorToRGB(clMenu));
    }
    SUBCASE("the drawn items are still chosen with the keyboard")
    {
        // No separators here: Down selects Red, the second Down selects Blue, and Enter logs
        // "Blue;".
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), keys({VK_DOWN, VK_DOWN, VK_RETURN}));
        menu->Popup(100, 100);
        REQUIRE_MESSAGE(robot.result().found, robot.result().describe());
        CHECK(log == "Blue;");
    }
    menu->Free();
}
