// The editors grid under the keyboard and the mouse: typed characters open a cell's editor, the
// leaving keys (Tab, Enter, Up, Down) move on, a refused exit keeps the editor and blocks the
// click, and the editor list survives its editors. Everything is posted to the windows and goes
// through the message loop; a dialog is answered by the robot.
#include "entry_form.h"
#include "ui_robot.h"

#include "vx_combo.h"
#include "vx_date_picker.h"
#include "vx_editors_grid.h"
#include "vx_grid_capability.h"
#include "vx_multi_edit.h"
#include "vx_standard_edit.h"

#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace vcl;
using entry_test::has_focus;
using entry_test::press;
using entry_test::type;

namespace {

// The grid's protected parts, and the cell's editor a handler may choose (as the column grid's
// OnGetEditor does).
struct EditorsTestGrid : VX_editors_grid {
    explicit EditorsTestGrid(TComponent* owner) : VX_editors_grid(owner) {}
    using VX_editors_grid::KeyDown;
    // When empty, the cell's editor comes from the grid's own lookup.
    std::function<TWinControl*(int col, int row)> chooseEditor;
    TWinControl* getEditorForCell(int col, int row) override
    {
        // Whatever the handler returns, null included, replaces the grid's own choice.
        return chooseEditor ? chooseEditor(col, row) : VX_editors_grid::getEditorForCell(col, row);
    }
};

// A 5 x 4 grid (one fixed row and column) on a shown form; columns 1, 2 and 4 have editors, column
// 3 none. An editor's accepted exit writes its text back into the table, as an application does.
struct EditorsForm {
    entry_test::ShownForm shown{520, 260};
    EditorsTestGrid* grid;
    // Indexed by column. Entries 0 and 3 stay null because those columns get no editor here.
    VX_standard_edit* editors[5] = {};
    // The cells' text source, keyed by (column, row). A cell without an entry keeps whatever text
    // the grid supplies.
    std::map<std::pair<int, int>, UnicodeString> texts;
    bool refuseExit = false;
    // Each accepted exit appends the cell it was in, in order.
    std::vector<std::pair<int, int>> committed;

    EditorsForm()
    {
        grid = New<EditorsTestGrid>(shown.form);
        grid->SetParent(shown.form);
        grid->SetBounds(0, 0, 460, 180);
        grid->SetColCount(5);
        grid->SetRowCount(4);
        // Five columns of 80 pixels are 400 pixels, which fits the 460-pixel grid.
        for (int c = 0; c < 5; ++c)
            grid->SetColWidths(c, 80);
        grid->SetOptions(grid->Options() << goEditing);
        // Replaced by several tests; those then no longer read `texts`.
        grid->OnCellData = [this](TObject*, GridCellData& cell) {
            if (auto found = texts.find({cell.col, cell.row}); found != texts.end())
                cell.text = found->second;
        };
        for (int col : {1, 2, 4}) {
            VX_standard_edit* edit = New<VX_standard_edit>(shown.form);
            // Writes at the grid's current Col and Row. The leaving-key tests find the text in the
            // old cell, so the exit runs before the grid moves.
            edit->OnExit = [this, edit](TObject*, bool& accept) {
                accept = !refuseExit;
                if (accept) {
                    texts[{grid->Col(), grid->Row()}] = edit->Text();
                    committed.push_back({grid->Col(), grid->Row()});
                }
            };
            grid->setColEditors(col, edit);
            editors[col] = edit;
        }
        shown.show(grid);
        grid->UpdateView();
        // Set only after the grid is shown and updated.
        grid->setValidData(true);
    }

    HWND focus_window() { return GetFocus(); }
    // Where the keys go: the open editor, else the grid.
    HWND keys() { return GetFocus() ? GetFocus() : grid->Handle(); }
    TWinControl* open_editor() { return grid->getActiveEditor(); }
    // Column before row, then a short pump so the selection and its handlers have run.
    void go_to(int col, int row)
    {
        grid->SetCol(col);
        grid->SetRow(row);
        ui_test::pump_for(30);
    }
    void click(int col, int row)
    {
        const TRect r = grid->CellRect(col, row);
        // The centre of the cell in the grid's client coordinates, as mouse messages expect.
        const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        PostMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(grid->Handle(), WM_LBUTTONUP, 0, at);
        ui_test::pump_for(80);
    }
    // Opens the current cell's editor with the text's first character; the rest goes to the editor.
    void open_with(const wchar_t* text)
    {
        // Only the first character goes to the grid, because it is what opens the editor. The
        // remaining characters are typed into the editor once it exists.
        const wchar_t first[2] = {text[0], 0};
        type(grid->Handle(), first);
        REQUIRE(ui_test::pump_until([this] { return open_editor() != nullptr; }, 3000));
        if (text[1])
            type(open_editor()->Handle(), text + 1);
    }
};

} // namespace

TEST_CASE("a typed character opens the cell's editor holding it; '+' and cells without an editor open nothing")
{
    struct Case {
        int col;
        const wchar_t* typed;
        bool opens;
        const wchar_t* editorText;
        bool useKeyPress = true;
    };
    // The last three cases repeat earlier ones with useKeyPress off.
    const Case cases[] = {
        {1, L"k", true, L"k"},
        {2, L"7", true, L"7"},
        {4, L"\u0105", true, L"\u0105"},
        {1, L"\b", true, L"old"}, // opens, but a control character never reaches the editor
        {1, L"+", false, L""},
        {3, L"k", false, L""},
        {1, L"k", true, L"k", false},
        {1, L"+", false, L"", false},
        {3, L"k", false, L"", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.col);
        CAPTURE(std::wstring(c.typed));
        CAPTURE(c.useKeyPress);
        EditorsForm f;
        f.grid->SetUseKeyPress(c.useKeyPress);
        // "old" is in the cell, so a replaced selection is visible. The backspace case keeps it.
        f.texts[{c.col, 1}] = L"old";
        f.go_to(c.col, 1);
        type(f.grid->Handle(), c.typed);
        ui_test::pump_for(60);
        TWinControl* editor = f.open_editor();
        CHECK((editor != nullptr) == c.opens);
        if (!c.opens) {
            CHECK_FALSE(f.grid->EditorMode());
            CHECK(f.grid->LastKey() == 0); // nothing left for the next editor to receive
            for (VX_standard_edit* e : f.editors)
                if (e)
                    CHECK_FALSE(e->Visible());
            continue;
        }
        REQUIRE(editor == f.editors[c.col]);
        CHECK(has_focus(editor));
        // AutoSelect: the cell's text is selected and the typed character replaces it.
        CHECK(editor->Text() == c.editorText);
        CHECK(f.grid->EditorMode());
        // The editor covers the cell, one pixel over each side.
        const TRect cell = f.grid->CellRect(c.col, 1);
        // For a cell w wide, the editor starts one pixel to its left and is w + 2 wide.
        CHECK(editor->Left() == cell.Left - 1);
        CHECK(editor->Top() == cell.Top - 1);
        CHECK(editor->Width() == cell.Width() + 2);
        // The grid shows what is being typed.
        f.grid->getCellData(c.col, 1, cell, nullptr, false);
        CHECK(f.grid->CellData().text == c.editorText);
    }
}

TEST_CASE("a cell the application marks editor-disabled never shows its editor")
{
    EditorsForm f;
    // Replaces the form's handler, so `texts` is not read in this test.
    f.grid->OnCellData = [](TObject*, GridCellData& cell) {
        if (cell.col == 2)
            cell.AddStateFlag(CELL_EDITOR_DISABLED);
    };
    f.go_to(2, 2);
    type(f.grid->Handle(), L"x");
    CHECK(f.open_editor() == nullptr);
    CHECK_FALSE(f.editors[2]->Visible());
    CHECK_FALSE(f.grid->EditorMode());
    // A handler that says no keeps an editable cell closed too.
    f.grid->OnCanActivateEditor = [](TObject*, wchar_t key) { return key != L'n'; };
    f.go_to(1, 2);
    type(f.grid->Handle(), L"n");
    CHECK(f.open_editor() == nullptr);
    type(f.grid->Handle(), L"y");
    CHECK(f.open_editor() == f.editors[1]);
}

TEST_CASE("the leaving keys commit the editor and move to the next editable cell")
{
    // Columns 1, 2 and 4 have editors; the walk goes right, skips column 3, wraps to column 1 of
    // the next row, and stays on the last cell.
    struct Case {
        const char* name;
        int col, row;
        WPARAM key;
        int toCol, toRow;
    };
    // Rows run 1 to 3 with RowCount 4, so (4, 3) is the last editable cell.
    const Case cases[] = {
        {"Tab to the next column", 1, 1, VK_TAB, 2, 1},
        {"Tab over a cell without an editor", 2, 1, VK_TAB, 4, 1},
        {"Tab wraps to the next row", 4, 1, VK_TAB, 1, 2},
        {"Tab on the last cell stays", 4, 3, VK_TAB, 4, 3},
        {"Enter moves as Tab does", 1, 2, VK_RETURN, 2, 2},
        {"Up moves one row up", 2, 2, VK_UP, 2, 1},
        {"Down moves one row down", 4, 1, VK_DOWN, 4, 2},
        {"Up on the first data row stays", 1, 1, VK_UP, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        EditorsForm f;
        f.go_to(c.col, c.row);
        f.open_with(L"q");
        TWinControl* editor = f.open_editor();
        press(editor->Handle(), c.key);
        // The walk is only checked once the editor has hidden.
        REQUIRE(ui_test::pump_until([&] { return !editor->Visible(); }, 3000));
        ui_test::pump_for(60);
        CHECK(f.grid->Col() == c.toCol);
        CHECK(f.grid->Row() == c.toRow);
        // The old cell holds "q", and it was committed exactly once.
        CHECK(f.texts[{c.col, c.row}] == L"q");
        CHECK(f.committed == std::vector<std::pair<int, int>>{{c.col, c.row}});
        CHECK_FALSE(f.grid->EditorMode());
        CHECK(has_focus(f.grid));
        CHECK(f.grid->LastKey() == 0);
    }
}

TEST_CASE("the grid's menu is taken away while an editor is open and comes back when it closes")
{
    EditorsForm f;
    TPopupMenu* menu = New<TPopupMenu>(f.shown.form);
    // Once an editor opens, the grid's PopupMenu must become null; closing it brings the menu
    // back.
    f.grid->setPopupMenu(0, menu);
    REQUIRE(f.grid->PopupMenu() == menu);
    f.go_to(1, 1);
    f.open_with(L"m");
    CHECK(f.grid->PopupMenu() == nullptr);
    press(f.open_editor()->Handle(), VK_DOWN);
    REQUIRE(ui_test::pump_until([&] { return !f.editors[1]->Visible(); }, 3000));
    CHECK(f.grid->PopupMenu() == menu);
}

TEST_CASE("OnSelectNextCell may send Tab elsewhere; OnSelectCell is detached during the move and called once")
{
    EditorsForm f;
    std::vector<std::pair<int, int>> selectCalls;
    f.grid->OnSelectCell = [&](TObject*, int col, int row, bool&) { selectCalls.push_back({col, row}); };
    int seenOldCol = -1, seenOldRow = -1;
    unsigned short seenKey = 0;
    // Redirects the move to (4, 3) and records what the grid passed in.
    f.grid->OnSelectNextCell = [&](TObject*, int oldCol, int oldRow, int& newCol, int& newRow, unsigned short key) {
        seenOldCol = oldCol;
        seenOldRow = oldRow;
        seenKey = key;
        newCol = 4;
        newRow = 3;
    };
    f.go_to(1, 1);
    // Cleared after go_to, since go_to itself triggers OnSelectCell.
    selectCalls.clear();
    f.open_with(L"a");
    TWinControl* editor = f.open_editor();
    press(editor->Handle(), VK_TAB);
    REQUIRE(ui_test::pump_until([&] { return !editor->Visible(); }, 3000));
    CHECK(seenOldCol == 1);
    CHECK(seenOldRow == 1);
    CHECK(seenKey == VK_TAB);
    CHECK(f.grid->Col() == 4);
    CHECK(f.grid->Row() == 3);
    // Exactly one call, at the destination; none for (2, 1), where Tab would otherwise have gone.
    CHECK(selectCalls == std::vector<std::pair<int, int>>{{4, 3}});
    // The handler is back for the next move.
    f.go_to(2, 3);
    CHECK(selectCalls.back() == std::pair<int, int>{2, 3});
}

TEST_CASE("an editor whose exit is refused keeps the focus and blocks the click and the move")
{
    EditorsForm f;
    f.go_to(1, 1);
    f.open_with(L"w");
    TWinControl* editor = f.open_editor();
    // Set after the editor has opened, so only its exit is refused.
    f.refuseExit = true;
    f.click(2, 2);
    CHECK(f.grid->Col() == 1);
    CHECK(f.grid->Row() == 1);
    CHECK(editor->Visible());
    CHECK(IsWindowVisible(editor->Handle()));
    CHECK(has_focus(editor));
    CHECK(f.committed.empty());
    // A move asked by the program is refused as well.
    f.grid->SetRow(3);
    CHECK(f.grid->Row() == 1);
    CHECK(editor->Visible());
    // Once the exit is accepted the same click goes through.
    f.refuseExit = false;
    f.click(2, 2);
    CHECK(f.grid->Col() == 2);
    CHECK(f.grid->Row() == 2);
    CHECK_FALSE(editor->Visible());
    CHECK(f.committed == std::vector<std::pair<int, int>>{{1, 1}});
}

TEST_CASE("the wheel over an open editor does not scroll the grid under it")
{
    EditorsForm f;
    // 40 rows, so the grid has room to scroll.
    f.grid->SetRowCount(40);
    f.go_to(1, 1);
    f.open_with(L"e");
    TWinControl* editor = f.open_editor();
    const int top = f.grid->TopRow();
    // A delta of -360 is three notches of 120 toward the user, that is, downward.
    PostMessageW(editor->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-360)), 0);
    ui_test::pump_for(80);
    CHECK(f.grid->TopRow() == top);
    CHECK(f.grid->Row() == 1);
    CHECK(editor->Visible());
}

TEST_CASE("a double click opens the editor only when asked to, never on a check-box cell")
{
    struct Case {
        bool activate;
        bool checkbox;
        bool opens;
    };
    // The cases are: opens when asked, nothing when not asked, and nothing on a check-box cell
    // even when asked.
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        CAPTURE(c.activate);
        CAPTURE(c.checkbox);
        EditorsForm f;
        f.grid->SetDblClickActivateEditor(c.activate);
        if (c.checkbox)
            f.grid->OnCellData = [](TObject*, GridCellData& cell) { cell.AddStateFlag(CELL_CHECKBOX); };
        int before = 0;
        // In all three cases the handler must run exactly once.
        f.grid->OnBeforeDblClick = [&](TObject*) { ++before; };
        f.go_to(2, 2);
        const TRect r = f.grid->CellRect(2, 2);
        const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        PostMessageW(f.grid->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(f.grid->Handle(), WM_LBUTTONUP, 0, at);
        ui_test::pump_for(120);
        CHECK(before == 1);
        CHECK((f.open_editor() != nullptr) == c.opens);
    }
}

TEST_CASE("the editor list: positions outside the columns, replaced, removed and destroyed editors")
{
    EditorsForm f;
    VX_standard_edit* spare = New<VX_standard_edit>(f.shown.form);
    // Outside 0..ColCount-1 nothing is stored (a negative position used to write before the list).
    f.grid->setColEditors(-1, spare);
    f.grid->setColEditors(5, spare);
    CHECK(f.grid->getColEditors(-1) == nullptr);
    CHECK(f.grid->getColEditors(5) == nullptr);
    CHECK_FALSE(spare->grid_capability().serves_grid());

    // Attaching: the grid becomes the parent, the editor hides and leaves the tab order.
    f.grid->setColEditors(3, spare);
    CHECK(f.grid->getColEditors(3) == spare);
    CHECK(spare->Parent() == f.grid);
    CHECK_FALSE(spare->Visible());
    CHECK_FALSE(spare->TabStop());
    CHECK(spare->grid_capability().grid == f.grid);

    // Replacing detaches the previous editor, unless another column still uses it.
    f.grid->setColEditors(0, f.editors[1]);
    f.grid->setColEditors(1, nullptr);
    CHECK(f.editors[1]->grid_capability().grid == f.grid);
    f.grid->setColEditors(0, nullptr);
    CHECK_FALSE(f.editors[1]->grid_capability().serves_grid());

    // RemoveEditor clears every position holding the control.
    f.grid->setColEditors(1, spare);
    f.grid->RemoveEditor(spare);
    CHECK(f.grid->getColEditors(1) == nullptr);
    CHECK(f.grid->getColEditors(3) == nullptr);
    CHECK_FALSE(spare->grid_capability().serves_grid());

    // An editor freed before the grid leaves no pointer behind: the grid still paints and types.
    f.grid->setColEditors(3, spare);
    spare->Free();
    CHECK(f.grid->getColEditors(3) == nullptr);
    f.go_to(3, 2);
    type(f.grid->Handle(), L"z");
    CHECK(f.open_editor() == nullptr);
    entry_test::repaint(f.grid->Handle());

    // A control of another class is refused and changes nothing.
    TEdit* foreign = New<TEdit>(f.shown.form);
    // A try block rather than CHECK_THROWS, so the message text can be checked.
    try {
        f.grid->setColEditors(2, foreign);
        FAIL("no exception");
    } catch (const Exception& error) {
        CHECK(error.Message == L"Niedozwolony typ edytora w VX_editors_grid!");
    }
    // Column 2 keeps the editor it already had.
    CHECK(f.grid->getColEditors(2) == f.editors[2]);
    CHECK_THROWS_AS(VX_editors_grid::getGridCapability(foreign), Exception);
    CHECK(VX_editors_grid::getGridCapability(nullptr) == nullptr);
}

TEST_CASE("a multi-line editor loses its scroll bars and 3-D frame when a grid takes it")
{
    EditorsForm f;
    VX_multi_edit* memo = New<VX_multi_edit>(f.shown.form);
    memo->SetScrollBars(ssBoth);
    f.grid->setColEditors(3, memo);
    CHECK(memo->ScrollBars() == ssNone);
    CHECK_FALSE(memo->Ctl3D());
    CHECK(memo->Parent() == f.grid);
}

TEST_CASE("an editor of a foreign class chosen for a cell gives the message, answered by the robot")
{
    EditorsForm f;
    TEdit* foreign = New<TEdit>(f.shown.form);
    // Parented to the grid and hidden, so the foreign control already sits inside the grid.
    foreign->SetParent(f.grid);
    foreign->SetVisible(false);
    // Only column 3 gets the foreign control; every other column gets null.
    f.grid->chooseEditor = [&](int col, int) -> TWinControl* { return col == 3 ? foreign : nullptr; };
    f.go_to(3, 1);
    ui_robot::Options options;
    options.button = IDOK;
    options.timeout = std::chrono::seconds(10);
    // Watches dialogs on this thread, presses OK, and gives up after 10 s. It is created before
    // the post, so it is already watching when the box appears.
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
    PostMessageW(f.grid->Handle(), WM_CHAR, L'x', 1);
    const ui_robot::DialogSeen* seen = nullptr;
    // The box runs its own message loop; the robot answers it and the post returns.
    ui_test::pump_for(100);
    seen = &robot.result();
    REQUIRE_MESSAGE(seen->found, seen->describe());
    CHECK(seen->text == L"Niedozwolony typ edytora w VX_editors_grid!");
    CHECK_FALSE(foreign->Visible());
    CHECK_FALSE(f.grid->EditorMode());
    // The grid goes on working after the message.
    f.go_to(1, 1);
    // Cleared before opening, so column 1 gets its own editor again.
    f.grid->chooseEditor = nullptr;
    f.open_with(L"v");
    CHECK(f.open_editor() == f.editors[1]);
}

TEST_CASE("setValidData(false) commits the open editor; a screenshot of an editors grid editing")
{
    EditorsForm f;
    f.texts[{1, 1}] = L"Kowalski";
    f.texts[{2, 1}] = L"Nowak";
    f.texts[{4, 2}] = L"Zielona";
    f.go_to(2, 2);
    f.open_with(L"Wi\u015bniewska");
    entry_test::repaint(f.shown.form->Handle());
    ui_robot::save_screenshot(f.shown.form->Handle(), ui_robot::screenshot_folder() + L"editors_grid_editing.png");
    TWinControl* editor = f.open_editor();
    // Closing through setValidData(false) still runs the accepted exit, which writes the typed
    // text into (2, 2).
    f.grid->setValidData(false);
    REQUIRE(ui_test::pump_until([&] { return !editor->Visible(); }, 3000));
    CHECK(f.texts[{2, 2}] == L"Wi\u015bniewska");
}

TEST_CASE("an application that keeps its texts in the grid's cells keeps what the editor committed")
{
    EditorsForm f;
    f.grid->SetCells(1, 1, L"old");
    f.grid->SetCells(2, 1, L"other");
    // Cell text is now read from the grid's own Cells store.
    f.grid->OnCellData = [&](TObject*, GridCellData& cell) { cell.text = f.grid->Cells(cell.col, cell.row); };
    for (int col : {1, 2})
        f.editors[col]->OnExit = [&, col](TObject*, bool&) {
            f.grid->SetCells(f.grid->Col(), f.grid->Row(), f.editors[col]->Text());
        };
    f.go_to(1, 1);
    f.open_with(L"new");
    press(f.open_editor()->Handle(), VK_TAB);
    REQUIRE(ui_test::pump_until([&] { return f.open_editor() == nullptr; }, 3000));
    CHECK(f.grid->Cells(1, 1) == L"new");
    // After the Tab the grid is on (2, 1), so "next" is typed there.
    f.open_with(L"next");
    press(f.open_editor()->Handle(), VK_TAB);
    REQUIRE(ui_test::pump_until([&] { return f.open_editor() == nullptr; }, 3000));
    // The second edit must not overwrite the first cell.
    CHECK(f.grid->Cells(1, 1) == L"new");
    CHECK(f.grid->Cells(2, 1) == L"next");
    // No built-in in-place editor was created alongside the column editors.
    CHECK(f.grid->InplaceEditor() == nullptr);
}

TEST_CASE("Enter and Esc in an editor leave the cell; the form's default and cancel buttons stay unpressed")
{
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        CAPTURE(key);
        EditorsForm f;
        int clicks = 0;
        // One default button and one cancel button; a click on either is counted.
        for (bool isDefault : {true, false}) {
            TButton* button = New<TButton>(f.shown.form);
            button->SetParent(f.shown.form);
            button->SetBounds(isDefault ? 10 : 100, 200, 80, 25);
            if (isDefault)
                button->SetDefault(true);
            else
                button->SetCancel(true);
            button->OnClick = [&](TObject*) { ++clicks; };
        }
        f.texts[{1, 1}] = L"before";
        f.go_to(1, 1);
        f.grid->SetFocus();
        f.grid->setValidData(true);
        // Unlike a typed character, Enter opens the editor holding the cell's unchanged text.
        type(f.grid->Handle(), L"\r"); // Enter on the grid opens the editor holding the cell's text
        REQUIRE(ui_test::pump_until([&] { return f.open_editor() != nullptr; }, 3000));
        TWinControl* editor = f.open_editor();
        CHECK(editor->Text() == L"before");
        SetWindowTextW(editor->Handle(), L"typed");
        press(editor->Handle(), key);
        REQUIRE(ui_test::pump_until([&] { return !editor->Visible(); }, 3000));
        CHECK(clicks == 0);
        CHECK(f.texts[{1, 1}] == L"typed");
        // Both Enter and Esc commit "typed" and move to column 2, without pressing either button.
        CHECK(f.grid->Col() == 2);
    }
}

TEST_CASE("a date picker editor takes the cell's text as a date, today when it is none")
{
    TFormatSettings saved = FormatSettings;
    FormatSettings.ShortDateFormat = L"yyyy-mm-dd";
    FormatSettings.DateSeparator = L'-';
    // Today's year, for the case that gives only a month and a day.
    Word year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    struct Case {
        const wchar_t* text;
        int year, month, day; // year 0: today
    };
    // 2023-02-29 (2023 has no 29 February), month 13, the dotted form and empty or unparsable text
    // all fall back to today.
    const Case cases[] = {
        {L"2024-02-29", 2024, 2, 29},
        {L"1999-12-31", 1999, 12, 31},
        {L"03-15", int(year), 3, 15},
        {L"2023-02-29", 0, 0, 0},
        {L"2024-13-01", 0, 0, 0},
        {L"15.03.2024", 0, 0, 0},
        {L"not a date", 0, 0, 0},
        {L"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.text));
        EditorsForm f;
        VX_date_picker* picker = New<VX_date_picker>(f.shown.form);
        f.grid->setColEditors(3, picker);
        f.texts[{3, 1}] = c.text;
        f.go_to(3, 1);
        type(f.grid->Handle(), L"\r");
        REQUIRE(ui_test::pump_until([&] { return f.open_editor() == picker; }, 3000));
        const TDateTime expected = c.year ? EncodeDate(Word(c.year), Word(c.month), Word(c.day)) : Date();
        CHECK(picker->Date() == expected);
    }
    FormatSettings = saved;
}

TEST_CASE("a combo box editor lives beside the grid and covers the cell from there")
{
    EditorsForm f;
    // The grid is moved away from the form's origin, so form and grid coordinates differ.
    f.grid->SetLeft(20);
    f.grid->SetTop(10);
    VX_combo* combo = New<VX_combo>(f.shown.form);
    combo->Items()->Add(L"Brick");
    combo->Items()->Add(L"Steel");
    f.grid->setColEditors(3, combo);
    CHECK(combo->Parent() == f.shown.form);
    f.go_to(3, 2);
    f.open_with(L"S");
    REQUIRE(f.open_editor() == combo);
    CHECK(combo->Text() == L"S");
    const TRect cell = f.grid->CellRect(3, 2);
    // Placed in the form's coordinates: the grid's offset plus the cell's position, with no
    // one-pixel overhang on the left.
    CHECK(combo->Left() == f.grid->Left() + cell.Left);
    CHECK(combo->Top() == f.grid->Top() + cell.Top);
    CHECK(combo->Width() == cell.Width() + 2);
    // For a cell h high, the combo's height is h - 4.
    CHECK(combo->ComboHeight() == cell.Height() + 2 - 6);
    // A click elsewhere in the grid finishes it: hidden, the click goes through.
    f.click(1, 1);
    CHECK_FALSE(combo->Visible());
    CHECK(f.grid->Col() == 1);
    CHECK(f.grid->Row() == 1);
}

TEST_CASE("a throwing OnSelectNextCell is reported once and leaves OnSelectCell attached")
{
    EditorsForm f;
    int selects = 0;
    f.grid->OnSelectCell = [&](TObject*, int, int, bool&) { ++selects; };
    f.grid->OnSelectNextCell = [](TObject*, int, int, int&, int&, unsigned short) {
        // The dialog that reports this exception is answered by the robot below.
        throw Exception(L"no next cell today");
    };
    f.go_to(1, 1);
    f.open_with(L"t");
    ui_robot::Options options;
    options.button = IDOK;
    options.timeout = std::chrono::seconds(10);
    ui_robot::DialogRobot robot(ui_robot::Target::thread(GetCurrentThreadId()), options);
    press(f.open_editor()->Handle(), VK_TAB);
    ui_test::pump_for(100);
    const ui_robot::DialogSeen& seen = robot.result();
    REQUIRE_MESSAGE(seen.found, seen.describe());
    CHECK(seen.text == L"no next cell today");
    ui_test::pump_for(100);
    // Even though the handler threw, the editor closed.
    CHECK_FALSE(f.editors[1]->Visible());
    REQUIRE(f.grid->OnSelectCell);
    // Reset, so only selections after the error are counted.
    selects = 0;
    f.go_to(2, 2);
    CHECK(selects > 0);
}
