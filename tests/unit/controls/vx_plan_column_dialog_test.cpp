// The plan's column dialog on the screen: its items and state pictures as the list window holds
// them, the locked first column, the tool buttons' enabling, toggles with the linked column, the
// moves, the defaults, and OK / Cancel through the plan's column button, with the user's mouse.
#include "entry_form.h"
#include "ui_robot.h"
#include "vx_custom_button.h"
#include "vx_plan.h"
#include "vx_plan_column_dialog.h"

#include "vcl/ImgList.h"

#include <doctest/doctest.h>

#include <commctrl.h>
#include <string>
#include <vector>

using namespace VX;

namespace {

// Images of one colour each, 16 pixels square.
vcl::TImageList* solidImages(vcl::TComponent* owner, std::initializer_list<vcl::TColor> colours)
{
    // Each colour refills the whole 16 by 16 bitmap before it is added, so image k of the list has
    // the k-th colour given.
    auto* images = vcl::New<vcl::TImageList>(owner);
    images->SetWidth(16);
    images->SetHeight(16);
    vcl::TBitmap bitmap;
    bitmap.SetSize(16, 16);
    for (vcl::TColor colour : colours) {
        bitmap.Canvas()->Brush()->SetColor(colour);
        bitmap.Canvas()->FillRect(vcl::TRect(0, 0, 16, 16));
        images->Add(&bitmap);
    }
    return images;
}

// IDs 0..4: "Lp.", a two-line caption, a hidden column, one linked to the next, the last.
struct DialogPlan {
    entry_test::ShownForm shown{700, 300};
    TPlan* plan;
    DialogPlan()
    {
        // The plan fills most of the 700 by 300 form, which leaves room for the mouse to reach the
        // column button and the list.
        plan = shown.add<TPlan>(0, 0, 680, 260);
        TColumns* columns = plan->Columns();
        // The third argument is the visible flag, as visible() reads it back; this first column is
        // 30 wide, which is why a column moved to the second place starts at Left 30.
        columns->Add(L"Lp.", 30, true);
        // The line feed in this caption comes back from the list as a blank, "Nazwa zadania".
        columns->Add(L"Nazwa\nzadania", 100, true);
        // The only column added hidden, so its item starts with state picture 0 in the list.
        columns->Add(L"Początek", 80, false);
        // Toggling the column with ID 3 in the dialog toggles the column with ID 4 as well.
        columns->Add(L"Koniec", 80, true)->LinkedColumn = 4;
        columns->Add(L"Czas", 60, true);
        // Four check pictures; the list shows state 3 for the locked first item, 1 for a shown
        // column and 0 for a hidden one.
        plan->setCheckImages(solidImages(shown.form, {0x0000FF, 0x00FF00, 0x000080, 0x008000}));
        plan->setImages(solidImages(shown.form, {0, 0, 0xFF0000, 0x00FFFF, 0xFF00FF}));
        shown.show(plan);
    }
    TColumns* columns() const { return plan->Columns(); }
    // The collection IDs in collection order, and the visible flags.
    std::vector<int> ids() const
    {
        std::vector<int> r;
        for (int i = 0; i < columns()->Count(); ++i)
            r.push_back(columns()->getItem(i)->ID());
        return r;
    }
    std::vector<bool> visible() const
    {
        std::vector<bool> r;
        for (int i = 0; i < columns()->Count(); ++i)
            r.push_back(columns()->getItem(i)->Visible());
        return r;
    }
};

// The list of a dialog that another thread runs (its window class is the control's own).
HWND listWindow(HWND dialog)
{
    // Only window messages and the child window list are used here, because the dialog object is
    // not at hand in the robot's callback; the first child of the list class wins, and null comes
    // back when there is none.
    for (const auto& control : ui_robot::child_controls(dialog))
        if (control.class_name == L"TListView")
            return control.window;
    return nullptr;
}

// The state picture index of every item, as the list window holds it.
std::vector<int> windowStates(HWND list)
{
    std::vector<int> states;
    const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        states.push_back(int((SendMessageW(list, LVM_GETITEMSTATE, WPARAM(i), LVIS_STATEIMAGEMASK) >> 12)) - 1);
    return states;
}

// The captions of every item, read from the second column of the list, up to 127 characters each.
std::vector<std::wstring> windowNames(HWND list)
{
    std::vector<std::wstring> names;
    const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        LVITEMW item{};
        item.iSubItem = 1;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(i), LPARAM(&item));
        names.push_back(text);
    }
    return names;
}

// A screen point on the state picture of an item, found by the list's own hit test.
POINT stateIconPoint(HWND list, int index)
{
    RECT bounds{};
    // LVM_GETITEMRECT reads the kind of rectangle from left on entry; LVIR_BOUNDS asks for the
    // whole item, state picture included.
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, WPARAM(index), LPARAM(&bounds));
    const int y = (bounds.top + bounds.bottom) / 2;
    // The scan walks the first 40 pixels of the item's middle line and stops at the first pixel
    // the list itself reports as this item's state picture; 3 pixels are added so the click lands
    // inside the picture, not on its edge. {-1, -1} comes back if no such pixel is found.
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
        LVHITTESTINFO info{};
        info.pt = {x, y};
        SendMessageW(list, LVM_HITTEST, 0, LPARAM(&info));
        if (info.iItem == index && (info.flags & LVHT_ONITEMSTATEICON)) {
            POINT p{x + 3, y};
            // The robot clicks in screen coordinates, while the hit test works in the list's
            // client coordinates.
            ClientToScreen(list, &p);
            return p;
        }
    }
    return {-1, -1};
}

void clickScreen(POINT p)
{
    // The pump lets the list handle the press and release before the caller reads its state.
    ui_robot::click_at(p);
    ui_test::pump_for(150);
}

POINT centreOf(vcl::TControl* control)
{
    // Left and Top are relative to the parent, so the parent converts the centre to the screen.
    const vcl::TPoint p = control->Parent()->ClientToScreen(
        vcl::TPoint(control->Left() + control->Width() / 2, control->Top() + control->Height() / 2));
    return {p.X, p.Y};
}

} // namespace

TEST_CASE("the dialog's list: items, state pictures, the locked first column, the buttons and the toggles")
{
    DialogPlan f;
    // The dialog has no owner and is freed at the end of the test case, after whichever subcase
    // ran.
    auto* dialog = vcl::New<TColumnDialog>();
    // Both image lists come from the plan and are set before LoadColumns fills the list.
    dialog->setImages(f.plan->Images());
    dialog->setCheckImages(f.plan->CheckImages());
    dialog->LoadColumns(f.columns());
    // Shown modelessly, so this thread drives it directly; the pump lets the window be created and
    // painted.
    dialog->Show();
    ui_test::pump_for(200);
    HWND window = dialog->Handle();
    HWND list = dialog->List()->Handle();
    REQUIRE(list);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    CHECK(std::wstring(className) == L"TColumnDialog");
    CHECK(ui_robot::utf8(dialog->Caption().c_str()) == "Zarządzanie kolumnami");
    // One 21-pixel row for each of the five columns plus 60: 165.
    CHECK(dialog->ClientHeight() == 21 * 5 + 60);
    CHECK(windowNames(list) == std::vector<std::wstring>{L"Lp.", L"Nazwa zadania", L"Początek", L"Koniec", L"Czas"});
    // Item 0 is locked (3), the hidden "Początek" is 0, the other three are 1.
    CHECK(windowStates(list) == std::vector<int>{3, 1, 0, 1, 1});
    CHECK(dialog->List()->ItemIndex() == 0);
    // Each item maps back to the column at the same index of the plan's collection.
    for (int i = 0; i < 5; ++i)
        CHECK(dialog->getColumn(dialog->List()->Items()->Item(i)) == f.columns()->getItem(i));
    // Item 3 holds the column linked to ID 4 and yields item 4; item 4 is linked to nothing.
    CHECK(dialog->getLinkedItem(dialog->List()->Items()->Item(3)) == dialog->List()->Items()->Item(4));
    CHECK(dialog->getLinkedItem(dialog->List()->Items()->Item(4)) == nullptr);

    SUBCASE("up and down are enabled where a move keeps the first column first")
    {
        // Item 0 never moves; item 1 cannot go up, as that would put it before item 0, and item 4
        // cannot go down, being last.
        const bool upEnabled[] = {false, false, true, true, true};
        const bool downEnabled[] = {false, true, true, true, false};
        for (int i = 0; i < 5; ++i) {
            CAPTURE(i);
            dialog->List()->SetItemIndex(i);
            // A short pump lets the selection change reach the buttons before they are read.
            ui_test::pump_for(30);
            CHECK(dialog->UpButton()->Enabled() == upEnabled[i]);
            CHECK(dialog->DownButton()->Enabled() == downEnabled[i]);
        }
    }
    SUBCASE("toggles by the mouse: press and release on one state picture; the linked item follows")
    {
        // The hidden column's picture is clicked and it becomes shown.
        clickScreen(stateIconPoint(list, 2));
        CHECK(windowStates(list) == std::vector<int>{3, 1, 1, 1, 1});
        // Hiding item 3 also hides item 4, its linked column.
        clickScreen(stateIconPoint(list, 3));
        CHECK(windowStates(list) == std::vector<int>{3, 1, 1, 0, 0});
        // The locked first item does not change.
        clickScreen(stateIconPoint(list, 0));
        CHECK(windowStates(list) == std::vector<int>{3, 1, 1, 0, 0});
        // Pressed on one item, released on another: nothing.
        ui_robot::mouse_down(stateIconPoint(list, 1));
        ui_test::pump_for(100);
        ui_robot::move_mouse(stateIconPoint(list, 2));
        ui_robot::mouse_up(stateIconPoint(list, 2));
        ui_test::pump_for(150);
        CHECK(windowStates(list) == std::vector<int>{3, 1, 1, 0, 0});
        // The dialog's states reach the columns only through SaveColumns.
        dialog->SaveColumns();
        CHECK(f.visible() == std::vector<bool>{true, true, true, false, false});
    }
    SUBCASE("moves by the tool buttons, then OK's saving; the first column stays")
    {
        dialog->List()->SetItemIndex(3);
        // "Koniec" moves up from 3 to 2 with its state, and the selection follows it.
        clickScreen(centreOf(dialog->UpButton()));
        CHECK(windowNames(list) == std::vector<std::wstring>{L"Lp.", L"Nazwa zadania", L"Koniec", L"Początek", L"Czas"});
        CHECK(windowStates(list) == std::vector<int>{3, 1, 1, 0, 1});
        CHECK(dialog->List()->ItemIndex() == 2);
        clickScreen(centreOf(dialog->UpButton()));
        CHECK(dialog->List()->ItemIndex() == 1);
        // On the second place: up would put it before the first column.
        CHECK_FALSE(dialog->UpButton()->Enabled());
        // A click on the disabled button leaves the selection on index 1.
        clickScreen(centreOf(dialog->UpButton()));
        CHECK(dialog->List()->ItemIndex() == 1);
        dialog->List()->SetItemIndex(4);
        CHECK_FALSE(dialog->DownButton()->Enabled());
        dialog->SaveColumns();
        // After the save the collection order is the list's order, ID 3 second; the visible flags
        // follow that order, so the false belongs to ID 2.
        CHECK(f.ids() == std::vector<int>{0, 3, 1, 2, 4});
        CHECK(f.visible() == std::vector<bool>{true, true, true, false, true});
        CHECK(f.columns()->getItem(1)->Left == 30);
    }
    SUBCASE("defaults: creation order, visibility as added, widths at once")
    {
        // Width, visibility and order are all changed and reloaded, so that the defaults button
        // has something to undo.
        f.columns()->getItem(1)->setWidth(300);
        f.columns()->getItem(2)->setVisible(true);
        f.columns()->getItem(4)->SetIndex(1);
        dialog->LoadColumns(f.columns());
        clickScreen(centreOf(dialog->DefaultsButton()));
        CHECK(windowNames(list) == std::vector<std::wstring>{L"Lp.", L"Nazwa zadania", L"Początek", L"Koniec", L"Czas"});
        CHECK(windowStates(list) == std::vector<int>{3, 1, 0, 1, 1});
        // The width is back to the added 100 on the column itself at once, without SaveColumns.
        CHECK(f.columns()->getId(1)->Width() == 100);
    }
    dialog->Free();
}

TEST_CASE("the column button opens the dialog; OK applies what the user did, Cancel nothing")
{
    DialogPlan f;
    // The form is brought to the front so that the robot's clicks reach the plan.
    SetForegroundWindow(f.shown.form->Handle());
    // Client point (8, 20) of the plan lies on its column button.
    const vcl::TPoint buttonPoint = f.plan->ClientToScreen(vcl::TPoint(8, 20));
    struct Run {
        const wchar_t* press;
        std::vector<bool> visible;
    };
    // The cancel run comes first, so the OK run starts from the same hidden column.
    const Run runs[] = {
        {L"Anuluj", {true, true, false, true, true}},
        {L"OK", {true, true, true, true, true}},
    };
    for (const Run& run : runs) {
        CAPTURE(ui_robot::utf8(run.press));
        ui_robot::Options options;
        options.window_class = L"TColumnDialog";
        options.press_caption = run.press;
        options.timeout = std::chrono::seconds(10);
        // The callback gets only the dialog's window, so it finds the list by class and clicks the
        // hidden column's state picture before the button is pressed; the sleep lets the list
        // handle that click.
        options.before_press = [](HWND dialog) {
            // The user shows the hidden column.
            HWND list = listWindow(dialog);
            ui_robot::click_at(stateIconPoint(list, 2));
            Sleep(300);
        };
        options.screenshot_path = ui_robot::screenshot_folder() + L"plan_column_dialog.png";
        // The robot watches for dialogs of this thread and is set up before the click that opens
        // one.
        ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
        ui_robot::click_at({buttonPoint.X, buttonPoint.Y});
        ui_test::pump_for(200);
        const ui_robot::DialogSeen& seen = robot.result();
        // describe() reports what the robot saw when the dialog never came up.
        REQUIRE_MESSAGE(seen.found, seen.describe());
        CHECK(ui_robot::utf8(seen.caption) == "Zarządzanie kolumnami");
        CHECK_FALSE(seen.press_failed);
        ui_test::pump_for(200);
        CHECK(f.visible() == run.visible);
        // The button is shown released again once the dialog has closed.
        CHECK_FALSE(f.plan->ColumnButtonPressed);
    }
}
