// The column chooser: what it lists and how (captions, check images, grey items, the align
// column's check box), moving columns within its limits, the default layout, and a run under the
// robot with real mouse clicks on the check images.
#include "column_grid_tools_fixture.h"
#include "ui_robot.h"
#include "ui_wait.h"

#include "grid_config.h"
#include "vx_custom_button.h"
#include "vx_dlg_cols.h"

#include <doctest/doctest.h>

#include <commctrl.h>
#include <string>
#include <vector>

using namespace vcl;
using grid_tools_test::ToolsGridForm;

namespace {

// Ids: 0 the selection column, 1 a two-line caption, 2 the set-up's align column (when asked),
// 3 disabled, 4 aligned, 5 not listed, 6 hidden.
const std::vector<grid_tools_test::ColumnSpec> chooser_columns = {
    {"sel", L"", 20},       {"name", L"Nazwa\nfirmy", 100}, {"qty", L"Liczba", 60}, {"price", L"Cena", 70},
    {"note", L"Uwagi", 80}, {"hid", L"Ukryta", 50},          {"last", L"Koniec", 40, true},
};

// Marks column 3 disabled, column 4 aligned and column 5 not visible, matching the ids listed
// above.
struct ChooserGrid : ToolsGridForm {
    // alignCol goes to the fixture as the set-up's align column; the cases use -1, 2 and -2.
    explicit ChooserGrid(int alignCol = 2, const char* id = "chooser") : ToolsGridForm(chooser_columns, 3, alignCol, id)
    {
        grid->Columns()->Items(3)->Disabled = true;
        grid->Columns()->Items(4)->Align = true;
        grid->Columns()->Items(5)->SetVisible(false);
    }
    // Column ids by display position; {0, 1, ..., 6} is the original order.
    std::vector<int> ids() const
    {
        std::vector<int> result;
        for (int p = 0; p < grid->ColCount(); ++p)
            result.push_back(grid->get_col_id(p));
        return result;
    }
};

// Owns one dialog for a case: fills its list on creation and frees the dialog on destruction.
struct Chooser {
    Tdlg_cols* dialog;
    // load_cols_to_list fills the list view from the grid; tests call it again after changing the
    // grid behind the dialog.
    explicit Chooser(VX_column_grid* grid) : dialog(New<Tdlg_cols>(grid)) { dialog->load_cols_to_list(); }
    ~Chooser() { dialog->Free(); }
    std::vector<std::wstring> captions() const
    {
        std::vector<std::wstring> result;
        for (int i = 0; i < dialog->list->Items()->Count(); ++i)
            result.push_back(dialog->list->Items()->Item(i)->SubItems()->Strings(0).str());
        return result;
    }
    std::vector<int> states() const
    {
        std::vector<int> result;
        for (int i = 0; i < dialog->list->Items()->Count(); ++i)
            result.push_back(dialog->list->Items()->Item(i)->StateIndex());
        return result;
    }
};

} // namespace

TEST_CASE("the chooser lists the listed columns in display order, grey where they may not be switched")
{
    ChooserGrid g;
    Chooser c(g.grid);
    // The dialog's texts are compared literally.
    CHECK(c.dialog->Caption() == L"Wybierz kolumny");
    CHECK(c.dialog->btn_ok->Caption() == L"Zamknij");
    CHECK(c.dialog->list->Columns()->Items(1)->Caption() == L"Nazwa");
    CHECK(c.dialog->btn_move_up->Hint() == L"Przenieś w górę");
    CHECK(c.dialog->btn_move_down->Hint() == L"Przenieś w dół");
    CHECK(c.dialog->btn_default->Hint() == L"Przywróć domyślne");
    // The selection column's empty caption is named; a line feed becomes a blank; "Ukryta" is
    // not listed.
    const std::vector<std::wstring> captions = {L"Zaznaczenie", L"Nazwa firmy", L"Liczba", L"Cena", L"Uwagi", L"Koniec"};
    CHECK(c.captions() == captions);
    // Id 0, the align column, a disabled and an aligned column are grey; the hidden one is off.
    const std::vector<int> states = {3, 1, 3, 3, 3, 0};
    CHECK(c.states() == states);
    // The column that is not listed keeps its place in the grid, hidden.
    CHECK(g.grid->get_col_nr(5) == 5);
    CHECK(g.grid->getColHidden(5));
}

TEST_CASE("the align column's check box follows the set-up's align column")
{
    struct Case {
        const char* what;
        int alignCol;
        bool shown;
        const wchar_t* caption;
    };
    const Case cases[] = {
        {"no align column: no check box", -1, false, L""},
        {"one align column: named", 2, true, L"Dolicz kolumnę Liczba"},
        {"the aligned columns share the width", -2, true, L"Doliczaj kolumny"},
    };
    for (const Case& k : cases) {
        CAPTURE(k.what);
        ChooserGrid g(k.alignCol);
        Chooser c(g.grid);
        CHECK(c.dialog->btn_dolicz->Visible() == k.shown);
        if (k.shown) {
            CHECK(c.dialog->btn_dolicz->Caption() == k.caption);
            CHECK(c.dialog->btn_dolicz->Checked());
        }
        // Clearing the align column and reloading must uncheck the box, so each load reads the
        // set-up anew.
        g.grid->setAlignColId(-1);
        c.dialog->load_cols_to_list();
        CHECK_FALSE(c.dialog->btn_dolicz->Checked());
    }
}

TEST_CASE("moving columns: the first listed column stays first, the last stays last")
{
    struct Case {
        const char* what;
        int selected; // list item, -1 none
        bool up;
        std::vector<int> ids;        // the grid's ids by position afterwards
        int selectedAfter;
    };
    // The list has six items but the grid seven columns, since id 5 is not listed, so list index
    // and grid position part after item 4: moving item 4 (id 4) down swaps it with id 6 at
    // positions 4 and 6 and leaves id 5 at 5, the selection ending on item 5. Item 0 stays first,
    // which also stops item 1 moving up.
    const Case cases[] = {
        {"the second item cannot move up", 1, true, {0, 1, 2, 3, 4, 5, 6}, 1},
        {"the first item cannot move down", 0, false, {0, 1, 2, 3, 4, 5, 6}, 0},
        {"the first item cannot move up", 0, true, {0, 1, 2, 3, 4, 5, 6}, 0},
        {"the last item cannot move down", 5, false, {0, 1, 2, 3, 4, 5, 6}, 5},
        {"the third item moves up", 2, true, {0, 2, 1, 3, 4, 5, 6}, 1},
        {"the second item moves down", 1, false, {0, 2, 1, 3, 4, 5, 6}, 2},
        // The unlisted column between them keeps its position.
        {"the fifth item moves down past the unlisted column", 4, false, {0, 1, 2, 3, 6, 5, 4}, 5},
        {"without a selected item nothing moves (up)", -1, true, {0, 1, 2, 3, 4, 5, 6}, -1},
        {"without a selected item nothing moves (down)", -1, false, {0, 1, 2, 3, 4, 5, 6}, -1},
    };
    for (const Case& k : cases) {
        CAPTURE(k.what);
        ChooserGrid g;
        Chooser c(g.grid);
        c.dialog->Show();
        std::vector<int> widthOfId;
        // Widths are recorded by id before the move, to be compared by id afterwards.
        for (int id = 0; id < g.grid->ColCount(); ++id)
            widthOfId.push_back(g.grid->ColWidths(g.grid->get_col_nr(id)));
        const std::vector<std::wstring> before = c.captions();
        const std::vector<int> statesBefore = c.states();
        if (k.selected >= 0)
            c.dialog->list->SetSelected(c.dialog->list->Items()->Item(k.selected));
        if (k.up)
            c.dialog->btn_move_up_click(nullptr);
        else
            c.dialog->btn_move_down_click(nullptr);
        CHECK(g.ids() == k.ids);
        TListItem* selected = c.dialog->list->Selected();
        // No selected item reads as -1.
        CHECK((selected ? selected->Index() : -1) == k.selectedAfter);
        // Widths travel with their columns.
        for (int id = 0; id < g.grid->ColCount(); ++id)
            CHECK(g.grid->ColWidths(g.grid->get_col_nr(id)) == widthOfId[id]);
        // The list shows the new order: the two items' captions and images changed places.
        if (k.selectedAfter != k.selected && k.selected >= 0) {
            std::vector<std::wstring> expected = before;
            std::swap(expected[k.selected], expected[k.selectedAfter]);
            CHECK(c.captions() == expected);
            std::vector<int> expectedStates = statesBefore;
            std::swap(expectedStates[k.selected], expectedStates[k.selectedAfter]);
            CHECK(c.states() == expectedStates);
        } else {
            CHECK(c.captions() == before);
        }
        c.dialog->Hide();
    }
}

TEST_CASE("the default button restores the grid's layout and lists it again")
{
    ChooserGrid g;
    Chooser c(g.grid);
    c.dialog->Show();
    // Moves item 2 up and hides column 1; the default button must undo both.
    c.dialog->list->SetSelected(c.dialog->list->Items()->Item(2));
    c.dialog->btn_move_up_click(nullptr);
    g.grid->setColHidden(1, true);
    // After the reload the moved column, Liczba, is the second item.
    c.dialog->load_cols_to_list();
    CHECK(c.captions()[1] == L"Liczba");
    c.dialog->btn_default_click(nullptr);
    CHECK(g.ids() == std::vector<int>{0, 1, 2, 3, 4, 5, 6});
    CHECK(c.captions()[1] == L"Nazwa firmy");
    // Restored and listed again, the column's image is on, not off.
    CHECK(c.states()[1] == 1);
    CHECK_FALSE(g.grid->getColHidden(1));
    c.dialog->Hide();
}

namespace {

// The list item's state image as the list shows it (LVM_GETITEMSTATE), 0-based; -1 none.
int shown_state(HWND list, int item)
{
    // Asks the list's window rather than the item object, so the value is what is drawn; the state
    // image is 1-based in bits 12 to 15, so 0 there yields -1.
    const LRESULT state = SendMessageW(list, LVM_GETITEMSTATE, WPARAM(item), LVIS_STATEIMAGEMASK);
    return int((state & LVIS_STATEIMAGEMASK) >> 12) - 1;
}

std::wstring shown_text(HWND list, int item)
{
    // Captions longer than 127 characters come back cut.
    wchar_t text[128] = L"";
    LVITEMW lv{};
    // Sub-item 1 is the column that shows the captions.
    lv.iSubItem = 1;
    lv.pszText = text;
    lv.cchTextMax = 128;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(item), LPARAM(&lv));
    return text;
}

// The screen point over the item's check image, found by the list's own hit test.
POINT state_icon_point(HWND list, int item)
{
    // LVM_GETITEMRECT reads the rectangle kind from left on input, here the whole item.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, WPARAM(item), LPARAM(&bounds));
    POINT found{-1, -1};
    // Scans the first 40 pixels of the row at mid height until the hit test reports the state
    // icon, then moves 4 pixels in from its first pixel; if none hits, the point stays (-1,-1) and
    // is still converted.
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
        LVHITTESTINFO hit{};
        hit.pt = {x, (bounds.top + bounds.bottom) / 2};
        SendMessageW(list, LVM_SUBITEMHITTEST, 0, LPARAM(&hit));
        if (hit.iItem == item && (hit.flags & LVHT_ONITEMSTATEICON)) {
            found = {x + 4, hit.pt.y};
            break;
        }
    }
    ClientToScreen(list, &found);
    return found;
}

bool wait_state(HWND list, int item, int state)
{
    // Polls up to 60 times with 50 ms sleeps, about 3 seconds, without pumping messages; returns
    // whether the state was reached.
    for (int i = 0; i < 60 && shown_state(list, item) != state; ++i)
        Sleep(50);
    return shown_state(list, item) == state;
}

} // namespace

TEST_CASE("the chooser under the robot: texts, check images by the mouse, the align column, closing")
{
    // An empty-named layout store set class-wide, so that closing the dialog saves into it; unset
    // and freed at the end.
    config::GridsConfig* layouts = New<config::GridsConfig>(L"");
    VX_column_grid::GridsConfig = layouts;
    ChooserGrid g;
    bool closed = false;
    g.grid->OnColumnDialogClose = [&](TObject*) { closed = true; };

    std::vector<std::wstring> texts;
    std::vector<int> before, after;
    bool greyKept = false, splitClickKept = false, screenshot = false;
    ui_robot::Options options;
    // The robot finds the dialog by window class; with press off, before_press does all the
    // pressing.
    options.window_class = L"Tdlg_cols";
    options.press = false;
    // Runs while the modal dialog is up, reading the list view through its window handle.
    options.before_press = [&](HWND dialog) {
        HWND list = nullptr;
        // Accepts either the list's VCL class name or the common control's class.
        for (const ui_robot::ControlSeen& c : ui_robot::child_controls(dialog))
            if (c.class_name == L"TListView" || c.class_name == WC_LISTVIEWW)
                list = c.window;
        const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            texts.push_back(shown_text(list, i));
            before.push_back(shown_state(list, i));
        }
        screenshot = ui_robot::save_screenshot(dialog, ui_robot::screenshot_folder() + L"column_chooser.png");
        // A click on a switchable item's image hides its column; on a grey one nothing.
        ui_robot::click_at(state_icon_point(list, 1));
        wait_state(list, 1, 0);
        // Item 2, the align column, is grey; the 300 ms give a wrong change time to show.
        ui_robot::click_at(state_icon_point(list, 2));
        Sleep(300);
        greyKept = shown_state(list, 2) == 3;
        // Down on one item's image and up on another's switches neither.
        ui_robot::mouse_down(state_icon_point(list, 5));
        ui_robot::move_mouse(state_icon_point(list, 1));
        ui_robot::mouse_up(state_icon_point(list, 1));
        Sleep(300);
        splitClickKept = shown_state(list, 5) == 0 && shown_state(list, 1) == 0;
        for (int i = 0; i < count; ++i)
            after.push_back(shown_state(list, i));
        // Pressing the align check box turns the align column off, seen later as getAlignColId()
        // == -1.
        ui_robot::press_button(ui_robot::find_button(dialog, L"Dolicz kolumnę Liczba"));
        Sleep(200);
        ui_robot::press_button(dialog, L"Zamknij");
    };
    // The robot watches this thread; executeColumnDialog runs the modal loop during which
    // before_press runs.
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
    g.grid->executeColumnDialog();
    const ui_robot::DialogSeen& seen = robot.result();
    REQUIRE_MESSAGE(seen.found, seen.describe());
    CHECK(ui_robot::utf8(seen.caption) == "Wybierz kolumny");
    CHECK(texts == std::vector<std::wstring>{L"Zaznaczenie", L"Nazwa firmy", L"Liczba", L"Cena", L"Uwagi", L"Koniec"});
    CHECK(before == std::vector<int>{3, 1, 3, 3, 3, 0});
    // Only item 1 changed between the two readings.
    CHECK(after == std::vector<int>{3, 0, 3, 3, 3, 0});
    CHECK(greyKept);
    CHECK(splitClickKept);
    CHECK(screenshot);
    // The grid after closing: the column hidden, the align column off, the layout saved.
    CHECK(g.grid->getColHidden(1));
    CHECK_FALSE(g.grid->getColHidden(2));
    CHECK(g.grid->getAlignColId() == -1);
    CHECK(closed);
    // The layout is stored under the grid's id, with the name column hidden.
    config::Grid* record = layouts->Grids->FindGridConfig(L"chooser");
    REQUIRE(record != nullptr);
    REQUIRE(record->findColumnById("name") != nullptr);
    CHECK(record->findColumnById("name")->Hidden);
    // The class-wide pointer is cleared before the store is freed, so no grid keeps the freed
    // store.
    VX_column_grid::GridsConfig = nullptr;
    layouts->Free();
}
