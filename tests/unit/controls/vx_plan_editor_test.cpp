// The plan's in-place cell editors on a shown form: which cells open which control with which
// value, closing with and without acceptance, a refused close, rebuilds while an editor is open,
// and the keyboard and mouse of the user (through the system's input queue) on a form whose
// default and cancel buttons would otherwise take Enter and Esc.
#include "entry_form.h"
#include "smp_tree.h"
#include "ui_robot.h"
#include "vx_plan.h"

#include "vcl/ComCtrls.h"

#include <doctest/doctest.h>

#include <map>
#include <memory>
#include <vector>

using namespace VX;

namespace {

// Columns: 0 name (no editor), 1 text, 2 number, 3 date, 4 check, 5 multi-line; 90 pixels each.
enum { cName, cText, cNumber, cDate, cBool, cMulti, cCount };

// One key pressed and released through the system's input queue, as the keyboard sends it.
void send_key(WORD key)
{
    // Two events for the same virtual key, a press and a release, each carrying the scan code the
    // keyboard would send.
    INPUT inputs[2]{};
    for (int i = 0; i < 2; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = key;
        inputs[i].ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        // The second event, i == 1, is the release.
        inputs[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(2, inputs, sizeof(INPUT));
    // Gives the focused control time to handle the key and whatever it starts.
    ui_test::pump_for(150);
}

struct EditorForm {
    // The form is taller than the plan to leave room for the buttons at y 320.
    entry_test::ShownForm shown{960, 420};
    TPlan* plan;
    vcl::TButton* ok;
    vcl::TButton* cancel;
    // These counters show whether Enter or Esc slipped through to the default or cancel button.
    int okClicks = 0, cancelClicks = 0;
    std::unique_ptr<Smp_Node_Ex> root = std::make_unique<Smp_Node_Ex>();
    // children[i] is row i + 1, with the root in row 0; the checks on EditorRow()->Node rely on
    // children[1] being row 2.
    std::vector<Smp_Node_Ex*> children;
    // The cells' texts by (row, column); the rest are empty.
    std::map<std::pair<int, int>, vcl::UnicodeString> texts;
    // checked is given to every cell. disabledRow marks the one row whose cells are disabled; -1
    // means none.
    bool checked = false;
    int disabledRow = -1;
    struct Exit {
        TRow* row;
        // The index is copied when the event runs, so the checks do not depend on the row object
        // afterwards.
        int rowIndex;
        TColumn* column;
        TEditorValue value;
    };
    std::vector<Exit> exits;
    // OnEditorExit's answer; false refuses the value.
    bool accept = true;
    // Runs inside the exit event, so a test can rebuild the plan while the event is in progress.
    std::function<void()> duringExit;

    EditorForm()
    {
        plan = shown.add<TPlan>(0, 0, 880, 300);
        const wchar_t* captions[cCount] = {L"Name", L"Text", L"Number", L"Date", L"Check", L"Notes"};
        const TEditorType kinds[cCount] = {etNone, etText, etNumber, etDateTime, etBool, etMultiLine};
        for (int i = 0; i < cCount; ++i)
            plan->Columns()->Add(captions[i], 90, true)->Editor = kinds[i];
        ok = shown.add<vcl::TButton>(10, 320, 80, 25);
        ok->SetCaption(L"OK");
        // As default and cancel buttons, these would take Enter and Esc from the form; the
        // keyboard test checks that the editor keeps those keys.
        ok->SetDefault(true);
        ok->OnClick = [this](vcl::TObject*) { ++okClicks; };
        cancel = shown.add<vcl::TButton>(100, 320, 80, 25);
        cancel->SetCaption(L"Cancel");
        cancel->SetCancel(true);
        cancel->OnClick = [this](vcl::TObject*) { ++cancelClicks; };

        for (int i = 0; i < 4; ++i) {
            children.push_back(new Smp_Node_Ex);
            root->add_last_child(children.back());
        }
        root->set_expanded(true);
        for (int row = 0; row < 5; ++row) {
            texts[{row, cText}] = L"abc";
            texts[{row, cNumber}] = L"12";
            // The text uses the locale's short date format ("ddddd"), so the date editor can read
            // it back whatever the locale.
            texts[{row, cDate}] = vcl::FormatDateTime(L"ddddd", vcl::EncodeDate(2024, 2, 29));
            texts[{row, cMulti}] = L"two\nlines";
        }
        // Called whenever a cell is filled: the text comes from texts if present and otherwise
        // stays empty, Checked comes from the shared flag, and one row can be disabled.
        plan->OnCellSetData = [this](vcl::TObject*, TCell& cell) {
            const auto it = texts.find({cell.Row->Index, cell.Column->Index()});
            if (it != texts.end())
                cell.Value.Text = it->second;
            cell.Value.Checked = checked;
            cell.Disabled = cell.Row->Index == disabledRow;
        };
        plan->OnEditorExit = [this](vcl::TObject*, TRow* row, TColumn* column, TEditorValue& value) {
            // Records the call, lets duringExit run inside the event, then answers with accept.
            exits.push_back({row, row->Index, column, value});
            if (duringExit)
                duringExit();
            return accept;
        };
        plan->setRoot(root.get());
        shown.show(plan);
    }

    TRow* row(int i) const { return plan->Rows.Rows[size_t(i)]; }
    TColumn* column(int i) const { return plan->Columns()->getItem(i); }
    // The middle of a cell in screen coordinates.
    POINT cellPoint(int r, int c) const
    {
        const vcl::TPoint p = plan->ClientToScreen(
            vcl::TPoint(column(c)->Left + column(c)->Width() / 2, plan->RowToPixel(r) + plan->Rows.Height / 2));
        return {p.X, p.Y};
    }
    void click(int r, int c)
    {
        ui_robot::click_at(cellPoint(r, c));
        ui_test::pump_for(150);
    }
    // "(none)" lets a failed check show that no editor was open.
    vcl::UnicodeString editorText() const { return plan->ActiveEditor() ? plan->ActiveEditor()->GetText() : L"(none)"; }
};

// Comparing UTF-8 std::strings lets doctest print both sides of a failed check.
std::string text8(const vcl::UnicodeString& text) { return std::string(vcl::UTF8String(text).c_str()); }

} // namespace

TEST_CASE("each kind of column opens its own control over the cell, with the cell's value")
{
    EditorForm f;
    struct Case {
        int column;
        bool numbersOnly;
        vcl::UnicodeString text; // what the control shows
    };
    // The date picker's text is not compared; its date is checked instead.
    const Case cases[] = {
        {cText, false, L"abc"},
        {cNumber, true, L"12"},
        {cDate, false, L""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.column);
        f.plan->SelectCell(f.row(2), f.column(c.column));
        // Key 0 opens the editor without a typed key.
        f.plan->ShowEditor(f.row(2), f.column(c.column), 0);
        vcl::TWinControl* editor = f.plan->ActiveEditor();
        REQUIRE(editor);
        CHECK(editor->Visible());
        CHECK(editor->Parent() == f.plan);
        CHECK_FALSE(editor->TabStop());
        CHECK(editor->Left() == f.column(c.column)->Left);
        CHECK(editor->Top() == f.plan->RowToPixel(2));
        // The editor is one pixel smaller than the 90-pixel column in width and than the row in
        // height.
        CHECK(editor->Width() == 89);
        CHECK(editor->Height() == f.plan->Rows.Height - 1);
        CHECK(entry_test::has_focus(editor));
        // OldValue is the cell's value read when the editor opened, typed by the column's editor
        // kind.
        CHECK(f.plan->OldValue().Type == f.column(c.column)->Editor);
        const LONG style = GetWindowLongW(editor->Handle(), GWL_STYLE);
        // Only the number editor is right-aligned and accepts digits only.
        CHECK(((style & ES_NUMBER) != 0) == c.numbersOnly);
        CHECK(((style & ES_RIGHT) != 0) == c.numbersOnly);
        if (c.column == cDate) {
            auto* picker = dynamic_cast<vcl::TDateTimePicker*>(editor);
            REQUIRE(picker);
            CHECK(picker->Date() == vcl::EncodeDate(2024, 2, 29));
            CHECK(f.plan->OldValue().Date == vcl::EncodeDate(2024, 2, 29));
        } else {
            CHECK(text8(editor->GetText()) == text8(c.text));
        }
        if (c.column == cNumber)
            CHECK(f.plan->OldValue().Number == 12);
        // false closes without telling the value, and the focus returns to the plan.
        f.plan->HideEditor(false);
        CHECK_FALSE(f.plan->ActiveEditor());
        CHECK_FALSE(editor->Visible());
        CHECK(entry_test::has_focus(f.plan));
    }
    SUBCASE("the same control is used again")
    {
        f.plan->ShowEditor(f.row(1), f.column(cText), 0);
        vcl::TWinControl* first = f.plan->ActiveEditor();
        // Opening on another row while the editor is open moves the same control to that row's
        // top.
        f.plan->ShowEditor(f.row(3), f.column(cText), 0);
        CHECK(f.plan->ActiveEditor() == first);
        CHECK(first->Top() == f.plan->RowToPixel(3));
    }
    SUBCASE("texts that are no number or date: 0 and today")
    {
        // texts is read when an editor opens, so the next ShowEditor sees these. A text that is
        // not a number gives 0, and one that is not a date gives today.
        f.texts[{1, cNumber}] = L"twelve";
        f.texts[{1, cDate}] = L"31/31/2024";
        f.plan->ShowEditor(f.row(1), f.column(cNumber), 0);
        CHECK(f.plan->OldValue().Number == 0);
        f.plan->ShowEditor(f.row(1), f.column(cDate), 0);
        CHECK(f.plan->OldValue().Date == vcl::Date());
    }
    SUBCASE("nothing opens: no editor, multi-line, disabled, read-only")
    {
        // With row 1 disabled, the cases are: no editor, multi-line, the disabled text and check
        // cells, and the text and check cells of a read-only plan.
        f.disabledRow = 1;
        struct Refused {
            int row, column;
            bool readOnly;
        };
        for (const Refused& r : {Refused{0, cName, false}, Refused{0, cMulti, false}, Refused{1, cText, false},
                                 Refused{1, cBool, false}, Refused{0, cText, true}, Refused{0, cBool, true}}) {
            CAPTURE(r.column);
            f.plan->ReadOnly = r.readOnly;
            f.plan->ShowEditor(f.row(r.row), f.column(r.column), 0);
            CHECK_FALSE(f.plan->ActiveEditor());
        }
        // No refusal tells an exit, not even on check cells, which otherwise toggle.
        CHECK(f.exits.empty());
    }
    SUBCASE("a check cell opens nothing and is toggled for the mouse, Enter and Space only")
    {
        f.checked = true;
        // 0 stands for the mouse. Of these keys only 0, Enter and Space toggle, while 'A' and F2
        // do nothing, hence 3 exits.
        const WORD keys[] = {0, VK_RETURN, VK_SPACE, 'A', VK_F2};
        for (WORD key : keys)
            f.plan->ShowEditor(f.row(2), f.column(cBool), key);
        CHECK_FALSE(f.plan->ActiveEditor());
        REQUIRE(f.exits.size() == 3);
        for (const auto& e : f.exits) {
            CHECK(e.value.Type == etBool);
            // The cell's value is read again on each toggle and stays true, so each exit tells
            // false.
            CHECK_FALSE(e.value.Checked);
            CHECK(e.rowIndex == 2);
        }
    }
}

TEST_CASE("closing: a changed value goes to the cell the editor was opened on")
{
    EditorForm f;
    SUBCASE("each kind's new value; an unchanged one tells nothing")
    {
        struct Case {
            int column;
            std::function<void(vcl::TWinControl*)> edit;
            bool told;
            std::function<void(const TEditorValue&)> check;
        };
        // Each case edits the open control, closes with acceptance, and says whether an exit must
        // be told and what it holds.
        const Case cases[] = {
            {cText, [](vcl::TWinControl* e) { e->SetText(L"xyz"); }, true,
             [](const TEditorValue& v) { CHECK(text8(v.Text) == "xyz"); }},
            {cText, [](vcl::TWinControl*) {}, false, {}},
            {cNumber, [](vcl::TWinControl* e) { e->SetText(L"345"); }, true,
             [](const TEditorValue& v) { CHECK(v.Number == 345); }},
            // Emptied: no number, the old one stays, nothing changed.
            {cNumber, [](vcl::TWinControl* e) { e->SetText(L""); }, false, {}},
            {cDate,
             [](vcl::TWinControl* e) {
                 // The fractional part is a time of day; the told value keeps only the date.
                 dynamic_cast<vcl::TDateTimePicker*>(e)->SetDateTime(vcl::EncodeDate(2025, 1, 2) + 0.75);
             },
             true, [](const TEditorValue& v) { CHECK(v.Date == vcl::EncodeDate(2025, 1, 2)); }},
            // The time of day does not count.
            {cDate,
             [](vcl::TWinControl* e) {
                 // This is the cell's own date plus a time; compared by date only it is unchanged,
                 // so nothing is told.
                 dynamic_cast<vcl::TDateTimePicker*>(e)->SetDateTime(vcl::EncodeDate(2024, 2, 29) + 0.5);
             },
             false, {}},
        };
        for (const Case& c : cases) {
            CAPTURE(c.column);
            f.exits.clear();
            f.plan->ShowEditor(f.row(1), f.column(c.column), 0);
            REQUIRE(f.plan->ActiveEditor());
            c.edit(f.plan->ActiveEditor());
            f.plan->HideEditor(true);
            CHECK_FALSE(f.plan->ActiveEditor());
            // 1u and 0u match the unsigned type of size().
            REQUIRE(f.exits.size() == (c.told ? 1u : 0u));
            if (c.told) {
                CHECK(f.exits[0].rowIndex == 1);
                CHECK(f.exits[0].column == f.column(c.column));
                CHECK(f.exits[0].value.Type == f.column(c.column)->Editor);
                c.check(f.exits[0].value);
            }
        }
    }
    SUBCASE("without acceptance nothing is told")
    {
        f.plan->ShowEditor(f.row(1), f.column(cText), 0);
        f.plan->ActiveEditor()->SetText(L"changed");
        f.plan->HideEditor(false);
        CHECK(f.exits.empty());
        CHECK_FALSE(f.plan->ActiveEditor());
    }
    SUBCASE("a refused value keeps the editor open; clicks elsewhere do not redirect the value")
    {
        // Makes row 1's text cell current first, so the later clicks move the current cell away
        // from it.
        f.plan->SelectCell(f.row(1), f.column(cText));
        f.plan->ShowEditor(f.row(1), f.column(cText), 0);
        f.plan->ActiveEditor()->SetText(L"refused");
        f.accept = false;
        // The exit is told but answers false, so the editor stays open.
        f.plan->HideEditor(true);
        CHECK(f.plan->ActiveEditor());
        // A click on another row's cell, then one on the gantt side: the current cell moves, the
        // editor stays (its value is refused again on each click).
        const int y3 = f.plan->RowToPixel(3) + 5;
        // MouseDown and MouseUp are called directly, not through the input queue, at a point
        // inside the number column of row 3.
        f.plan->MouseDown(vcl::mbLeft, vcl::TShiftState(), f.column(cNumber)->Left + 5, y3);
        f.plan->MouseUp(vcl::mbLeft, vcl::TShiftState(), f.column(cNumber)->Left + 5, y3);
        CHECK(f.plan->CurrentRow == f.row(3));
        // x 860 is past the six columns' 540 pixels, on the gantt side, where no column is
        // current.
        f.plan->MouseDown(vcl::mbLeft, vcl::TShiftState(), 860, y3);
        f.plan->MouseUp(vcl::mbLeft, vcl::TShiftState(), 860, y3);
        CHECK(f.plan->CurrentColumn == nullptr);
        REQUIRE(f.plan->ActiveEditor());
        f.accept = true;
        f.exits.clear();
        // The accepted value goes to row 1's text column, where the editor opened, not to the cell
        // the clicks made current.
        f.plan->HideEditor(true);
        REQUIRE(f.exits.size() == 1);
        CHECK(f.exits[0].rowIndex == 1);
        CHECK(f.exits[0].column == f.column(cText));
        CHECK(text8(f.exits[0].value.Text) == "refused");
        CHECK_FALSE(f.plan->ActiveEditor());
    }
    SUBCASE("a rebuild inside the exit event finds the editor's row again by its node")
    {
        // ForceRedraw rebuilds the rows while the exit event runs.
        f.duringExit = [&f] { f.plan->ForceRedraw(); };
        f.accept = false;
        f.plan->ShowEditor(f.row(2), f.column(cNumber), 0);
        f.plan->ActiveEditor()->SetText(L"7");
        TRow* before = f.row(2);
        f.plan->HideEditor(true);
        REQUIRE(f.plan->ActiveEditor());
        // After the rebuild the editor's row is the new row 2, found by its node children[1].
        CHECK(f.plan->EditorRow() == f.row(2));
        CHECK(f.plan->EditorRow()->Node == f.children[1]);
        (void)before;
        // The same cell again, now gone from the rows: the editor closes, nothing more is told.
        f.plan->OnGetNodeVisible = [&f](vcl::TObject*, Smp_Node_Ex* node, bool& visible) {
            visible = node != f.children[1];
        };
        f.exits.clear();
        // The exit is told once with accept still false. Its rebuild no longer has the row, so the
        // editor closes anyway.
        f.plan->HideEditor(true);
        CHECK(f.exits.size() == 1);
        CHECK_FALSE(f.plan->ActiveEditor());
        CHECK_FALSE(f.plan->EditorRow());
    }
    SUBCASE("a rebuild from outside while the editor is open")
    {
        f.plan->ShowEditor(f.row(2), f.column(cText), 0);
        // A rebuild that still has the editor's row keeps the editor on it.
        f.plan->ForceRedraw();
        CHECK(f.plan->EditorRow() == f.row(2));
        f.plan->OnGetNodeVisible = [&f](vcl::TObject*, Smp_Node_Ex* node, bool& visible) {
            visible = node != f.children[1];
        };
        // A rebuild without the editor's row closes the editor without an exit, so the later
        // HideEditor has nothing to tell.
        f.plan->ForceRedraw();
        CHECK_FALSE(f.plan->ActiveEditor());
        f.plan->HideEditor(true);
        CHECK(f.exits.empty());
    }
    SUBCASE("the column of an open editor is deleted")
    {
        f.plan->ShowEditor(f.row(2), f.column(cText), 0);
        f.plan->ActiveEditor()->SetText(L"gone");
        // Deleting the editor's column closes it without telling the typed value.
        f.plan->Columns()->Delete(cText);
        CHECK_FALSE(f.plan->ActiveEditor());
        CHECK(f.exits.empty());
    }
    SUBCASE("the date picker's close-up accepts")
    {
        f.plan->ShowEditor(f.row(1), f.column(cDate), 0);
        auto* picker = dynamic_cast<vcl::TDateTimePicker*>(f.plan->ActiveEditor());
        REQUIRE(picker);
        picker->SetDateTime(vcl::EncodeDate(2024, 3, 1));
        // A close-up notification as the picker sends it to its parent: its handle, an id of 0 and
        // the DTN_CLOSEUP code.
        NMHDR header{picker->Handle(), 0, UINT(DTN_CLOSEUP)};
        SendMessageW(f.plan->Handle(), WM_NOTIFY, 0, LPARAM(&header));
        REQUIRE(f.exits.size() == 1);
        CHECK(f.exits[0].value.Date == vcl::EncodeDate(2024, 3, 1));
        CHECK_FALSE(f.plan->ActiveEditor());
    }
    SUBCASE("scrolling the rows closes the editor with acceptance")
    {
        f.plan->ShowEditor(f.row(1), f.column(cText), 0);
        f.plan->ActiveEditor()->SetText(L"scrolled");
        // One line down, sent as the plan's own scroll message.
        SendMessageW(f.plan->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
        REQUIRE(f.exits.size() == 1);
        CHECK(text8(f.exits[0].value.Text) == "scrolled");
        CHECK_FALSE(f.plan->ActiveEditor());
    }
}

TEST_CASE("the user's keys and clicks on a form with default and cancel buttons")
{
    EditorForm f;
    // Keys from SendInput go to the foreground window's focused control.
    SetForegroundWindow(f.shown.form->Handle());
    // The first click on a cell only makes it current.
    f.click(1, cNumber);
    // doctest reruns the code above each subcase, so every subcase starts with this cell current
    // and no editor open.
    REQUIRE(f.plan->CurrentRow == f.row(1));
    REQUIRE(f.plan->CurrentColumn == f.column(cNumber));
    CHECK_FALSE(f.plan->ActiveEditor());

    SUBCASE("a digit opens the number editor and lands in it; Enter accepts, the default button stays")
    {
        // A digit both opens the number editor and is typed into it, replacing the cell's 12.
        send_key('7');
        REQUIRE(f.plan->ActiveEditor());
        CHECK(text8(f.editorText()) == "7");
        send_key('5');
        CHECK(text8(f.editorText()) == "75");
        // Enter accepts in the editor and does not reach the default button.
        send_key(VK_RETURN);
        CHECK_FALSE(f.plan->ActiveEditor());
        REQUIRE(f.exits.size() == 1);
        CHECK(f.exits[0].value.Number == 75);
        CHECK(f.exits[0].rowIndex == 1);
        CHECK(f.okClicks == 0);
        CHECK(entry_test::has_focus(f.plan));
    }
    SUBCASE("Enter opens the editor with the cell's text and types nothing; Tab accepts, the focus stays")
    {
        // The plan itself leaves Enter to a default button (it asks the form only for arrows,
        // Tab and characters), so this form has none while the editor is closed.
        f.ok->SetDefault(false);
        send_key(VK_RETURN);
        REQUIRE(f.plan->ActiveEditor());
        f.ok->SetDefault(true);
        CHECK(text8(f.editorText()) == "12");
        CHECK(f.okClicks == 0);
        // End moves the caret after "12", so '4' makes 124.
        send_key(VK_END);
        send_key('4');
        // Tab accepts like Enter and leaves the focus on the plan.
        send_key(VK_TAB);
        CHECK_FALSE(f.plan->ActiveEditor());
        REQUIRE(f.exits.size() == 1);
        CHECK(f.exits[0].value.Number == 124);
        CHECK(entry_test::has_focus(f.plan));
    }
    SUBCASE("Esc drops the typed value; the cancel button stays")
    {
        send_key('9');
        REQUIRE(f.plan->ActiveEditor());
        // Esc closes without an exit; the cancel button's click does not run and the form stays
        // shown.
        send_key(VK_ESCAPE);
        CHECK_FALSE(f.plan->ActiveEditor());
        CHECK(f.exits.empty());
        CHECK(f.cancelClicks == 0);
        CHECK(f.shown.form->Visible());
    }
    SUBCASE("a refused Enter keeps the editor open with its text as typed")
    {
        f.accept = false;
        // Enter and Tab each ask for acceptance and are refused, giving 2 exits while the editor
        // and its text stay.
        send_key('3');
        send_key(VK_RETURN);
        send_key(VK_TAB);
        REQUIRE(f.plan->ActiveEditor());
        CHECK(text8(f.editorText()) == "3");
        CHECK(f.exits.size() == 2);
        CHECK(f.okClicks == 0);
        // Esc closes the editor despite the refusals.
        send_key(VK_ESCAPE);
        CHECK_FALSE(f.plan->ActiveEditor());
    }
    SUBCASE("letters do not reach the number editor")
    {
        send_key('1');
        REQUIRE(f.plan->ActiveEditor());
        // The number editor's digits-only style drops the letter.
        send_key('Q');
        CHECK(text8(f.editorText()) == "1");
    }
    SUBCASE("a second click on the current cell opens its editor; on a check cell it toggles")
    {
        // A click on the cell that is already current opens its editor with the cell's text.
        f.click(1, cNumber);
        REQUIRE(f.plan->ActiveEditor());
        CHECK(text8(f.editorText()) == "12");
        // The first click on the check cell only makes it current. The number editor, unchanged,
        // closes without an exit.
        f.click(2, cBool);
        CHECK_FALSE(f.plan->ActiveEditor());
        CHECK(f.exits.empty());
        // The second click toggles it; checked is false, so true is told.
        f.click(2, cBool);
        REQUIRE(f.exits.size() == 1);
        CHECK(f.exits[0].value.Type == etBool);
        CHECK(f.exits[0].value.Checked);
    }
}

TEST_CASE("a plan without a window still opens and closes an editor")
{
    auto* plan = vcl::New<TPlan>(nullptr);
    plan->Columns()->Add(L"a", 80, true)->Editor = etText;
    plan->SetBounds(0, 0, 400, 200);
    Smp_Node_Ex node;
    // The row is added directly instead of through setRoot, so the single row has index 0.
    plan->Rows.Add(&node);
    plan->OnCellSetData = [](vcl::TObject*, TCell& cell) { cell.Value.Text = L"old"; };
    std::vector<vcl::UnicodeString> told;
    plan->OnEditorExit = [&](vcl::TObject*, TRow*, TColumn*, TEditorValue& value) {
        told.push_back(value.Text);
        return true;
    };
    plan->ShowEditor(plan->Rows.Rows[0], plan->Columns()->getItem(0), 0);
    REQUIRE(plan->ActiveEditor());
    CHECK(text8(plan->ActiveEditor()->GetText()) == "old");
    plan->ActiveEditor()->SetText(L"new");
    plan->HideEditor(true);
    CHECK_FALSE(plan->ActiveEditor());
    REQUIRE(told.size() == 1);
    CHECK(text8(told[0]) == "new");
    // With no owner, the plan must be freed by hand.
    plan->Free();
}
