// The editors grid's editing: opening an editor over a cell, filling and placing it, and leaving
// it for the next cell.
#include "vx_editors_grid.h"

#include "vx_combo.h"
#include "vx_date_picker.h"
#include "vx_grid_capability.h"
#include "vx_multi_edit.h"
#include "vx_standard_edit.h"

#include "vcl/Forms.h"

#include <cwctype>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Up and Down leave by moving the grid's row after the exit, and other leaving keys go through the
// search in select_next_cell.
bool is_leaving_move(unsigned short key) { return key == VK_UP || key == VK_DOWN; }

// Collapses the selection to the end of the text so typing appends; combo boxes need
// CB_SETEDITSEL, and a control without a handle is left as it is.
void caret_to_end(TWinControl* edit, bool combo)
{
    if (!edit->HandleAllocated())
        return;
    const int length = GetWindowTextLengthW(edit->Handle());
    if (combo)
        SendMessageW(edit->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(length, length));
    else
        SendMessageW(edit->Handle(), EM_SETSEL, WPARAM(length), LPARAM(length));
}

} // namespace

// ---- cell data ----

bool VX_editors_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    if (!VX_standard_grid::initCellDrawing(col, row, rect, drawState))
        return false;
    // The cell is enabled or disabled for editing according to whether getEditorForCell answers an
    // editor.
    if (getEditorForCell(col, row))
        cell_.EnableEditor();
    else
        cell_.DisableEditor();
    return true;
}

void VX_editors_grid::invokeCellDataEvent()
{
    // The base fills cell_ first; for the current cell, whose row is compared in adjusted
    // numbering, its text is then replaced.
    VX_standard_grid::invokeCellDataEvent();
    // The current cell shows what is being typed into its editor.
    if (cell_.col == Col() && cell_.row == AdjustRowNumber(Row()))
        if (TWinControl* editor = getActiveEditor())
            cell_.text = editor->Text();
}

// ---- opening ----

bool VX_editors_grid::editorVisible(TWinControl* editor) const { return editor && editor->Visible(); }

bool VX_editors_grid::showEditor(int col, int row)
{
    TWinControl* editor = getEditorForCell(col, row);
    // An editor that is already open is left alone and the answer is false.
    if (editorVisible(editor) && EditorMode())
        return false;
    TRect rect = CellRect(col, row);
    // A cell whose data cannot be read answers true without opening anything.
    if (!getCellData(col, row, rect, nullptr, true))
        return true;
    mouseDown_ = false;
    if (!editor || cell_.IsStateFlag(CELL_EDITOR_DISABLED) || !cell_.IsStateFlag(CELL_HAS_EDITOR)) {
        HideEditor();
        return false;
    }
    // Kept for EditedCellState after the cell data has moved on.
    editedCellState_ = cell_.stateFlags;
    try {
        setEditorValues(editor);
    } catch (...) {
        // Left in editor mode, the grid would try again (and fail again) whenever it gets the
        // focus back, the first time when the message of this failure closes.
        HideEditor();
        throw;
    }
    // The handler may shrink or move the rectangle the editor will cover.
    if (OnCellTextRect)
        OnCellTextRect(this, rect, cell_);
    setEditorRect(rect);
    // Half the font's margin on each side, so a margin of 6 gives 3 pixels left and right.
    const int margin = getDcFont(cell_.elem.font).margin / 2;
    SendMessageW(editor->Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
    editor->SetVisible(true);
    // Focusing through the form makes the editor the form's active control, and without a form the
    // Win32 focus is set directly.
    if (TCustomForm* form = GetParentForm(this); form && editor->CanFocus())
        form->FocusControl(editor);
    else if (editor->CanFocus())
        ::SetFocus(editor->Handle());
    // The grid's popup menu is off while editing, and editor_exit restores GridPopupMenu.
    SetPopupMenu(nullptr);
    // Sent after the text is set and the focus given, so the opening character edits that text
    // instead of being overwritten by it.
    sendLastPressedKey(editor);
    UpdateRowHeight(row, true);
    return true;
}

void VX_editors_grid::setEditorValues(TWinControl* editor)
{
    TFont* font = DrawCanvas()->Font();
    // Only the two edit classes are accepted among TCustomEdit descendants; any other class
    // reaches the throw.
    if (auto* edit = dynamic_cast<TCustomEdit*>(editor); edit && (dynamic_cast<VX_standard_edit*>(editor) ||
                                                                 dynamic_cast<VX_multi_edit*>(editor))) {
        edit->SetText(cell_.text);
        edit->Font()->Assign(font);
        if (!edit->AutoSelect())
            caret_to_end(edit, false);
    } else if (auto* combo = dynamic_cast<VX_combo*>(editor)) {
        combo->SetText(cell_.text);
        combo->Font()->Assign(font);
        if (!combo->AutoSelect())
            caret_to_end(combo, true);
    } else if (auto* picker = dynamic_cast<VX_date_picker*>(editor)) {
        TDateTime date = 0;
        // Text that is not a date opens the picker on today's date.
        picker->SetDate(TryStrToDate(cell_.text, date) ? date : Date());
        picker->Font()->Assign(font);
    } else {
        throw Exception(L"Niedozwolony typ edytora w VX_editors_grid!");
    }
}

void VX_editors_grid::setEditorRect(const TRect& rect)
{
    TWinControl* editor = getEditorForCell(Col(), Row());
    if (!editor)
        return;
    // One pixel larger on every side, so a cell of 10,20,110,40 gives 9,19,111,41.
    TRect r(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1);
    if (auto* combo = dynamic_cast<VX_combo*>(editor)) {
        // A combo box lives on the grid's parent, beside the grid's one-pixel border.
        r.Offset(Left() + 1, Top() + 1);
        combo->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        // The combo height is 6 less than the rectangle, so 22 gives 16.
        combo->set_combo_height(r.Height() - 6);
    } else if (auto* memo = dynamic_cast<VX_multi_edit*>(editor)) {
        memo->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        // Called after SetBounds so the inner edit area follows the new size.
        memo->SetEditRect();
    } else {
        editor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
}

void VX_editors_grid::sendLastPressedKey(TWinControl* editor)
{
    const wchar_t ch = wchar_t(lastKey_);
    // Cleared before sending, so the character reaches an editor at most once.
    lastKey_ = 0;
    // Control characters are dropped unless alphabetic, so a backspace (8) opens the editor
    // without being typed into it.
    if (ch && (!iswcntrl(ch) || IsCharAlphaW(ch)) && editor && editor->HandleAllocated())
        SendMessageW(editor->Handle(), WM_CHAR, WPARAM(ch), 0);
}

TRect VX_editors_grid::getEditorRect()
{
    TRect rect = CellRect(Col(), Row());
    if (!getCellData(Col(), Row(), rect, nullptr, true))
        return rect;
    // The flag tells OnCellTextRect that the rectangle is for the editor, and it is removed so
    // later drawing does not see it.
    cell_.AddStateFlag(CELL_EDITOR_RECT);
    if (OnCellTextRect)
        OnCellTextRect(this, rect, cell_);
    cell_.RemoveStateFlag(CELL_EDITOR_RECT);
    return rect;
}

void VX_editors_grid::updateEditorRect()
{
    if (getActiveEditor())
        setEditorRect(getEditorRect());
}

void VX_editors_grid::ColWidthsChanged()
{
    VX_standard_grid::ColWidthsChanged();
    updateEditorRect();
}

void VX_editors_grid::RowHeightsChanged()
{
    VX_standard_grid::RowHeightsChanged();
    updateEditorRect();
}

void VX_editors_grid::TopLeftChanged()
{
    VX_standard_grid::TopLeftChanged();
    if (getActiveEditor())
        Invalidate();
}

bool VX_editors_grid::CanEditShow()
{
    // The framework's own in-place edit never opens here: it would keep a copy of the cell's
    // text and write that stale copy back over the cell when it hides, after the editor's exit
    // had committed the new text. So the answer is always false; asking opens the grid's editor.
    if (VX_standard_grid::CanEditShow()) {
        showEditor(Col(), Row());
        return false;
    }
    // An editor mode left on with no visible editor is switched off.
    if (EditorMode() && !editorVisible(getEditorForCell(Col(), Row())))
        HideEditor();
    return false;
}

// ---- leaving ----

bool VX_editors_grid::CheckFinishEditing(TWinControl* editor)
{
    // There is nothing to finish when there is no editor or it is disabled or hidden; combo boxes
    // are checked even outside editor mode.
    if (!editor || !(EditorMode() || dynamic_cast<TCustomComboBox*>(editor)) || !editor->Enabled() ||
        !editor->Visible())
        return true;
    // The editor is left first (its exit may refuse and keep the focus), then hidden.
    if (editor->Focused() || (editor->HandleAllocated() && IsChild(editor->Handle(), GetFocus()))) {
        // Taking the focus makes the editor exit, and an editor that still holds the focus has
        // refused, so the cell stays.
        takeFocusFromEditor();
        if (editor->Focused() || (editor->HandleAllocated() && IsChild(editor->Handle(), GetFocus())))
            return false;
    }
    editor->SetVisible(false);
    // An editor that stays visible after SetVisible(false) has refused to hide.
    if (editor->Visible())
        return false;
    takeFocusFromEditor();
    return true;
}

bool VX_editors_grid::SelectCell(int col, int row)
{
    // Every move of the current cell first finishes its open editor, and a refusal cancels the
    // move.
    if (!CheckFinishEditing(getEditorForCell(Col(), Row())))
        return false;
    return VX_standard_grid::SelectCell(col, row);
}

void VX_editors_grid::setValidData(bool valid)
{
    // Invalid data with an open editor sends Enter to it before the base records the state.
    if (!valid && EditorMode())
        if (TWinControl* editor = getActiveEditor(); editor && editor->HandleAllocated())
            SendMessageW(editor->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    VX_standard_grid::setValidData(valid);
}

void VX_editors_grid::editorLeft(VX_grid_capability& capability)
{
    capability.control->SetVisible(false);
    // The hook's key is stored so that editor_exit passes it to select_next_cell.
    lastKey_ = capability.key;
    editor_exit();
    UpdateRowHeight(Row(), false);
    if (is_leaving_move(capability.key)) {
        WORD key = capability.key;
        // Up and Down are replayed as the grid's own key, moving the row once the exit has settled
        // the current cell.
        KeyDown(key, capability.shift);
    }
    // Cleared so that a later exit without a key does not reuse this one.
    capability.key = 0;
}

void VX_editors_grid::editor_exit()
{
    HideEditor();
    SetPopupMenu(GridPopupMenu());
    Invalidate();
    select_next_cell(lastKey_);
    lastKey_ = 0;
}

bool VX_editors_grid::gridShowing() const
{
    // Walks up through the parents to the form, and any hidden control on the way means the grid
    // is not showing.
    for (const TWinControl* control = this; control; control = control->Parent()) {
        if (!control->Visible())
            return false;
        if (dynamic_cast<const TCustomForm*>(control))
            break;
    }
    return true;
}

void VX_editors_grid::select_next_cell(unsigned short key)
{
    // An exit without a leaving key, or a grid that is not showing, moves nothing.
    if (key == 0 || !gridShowing())
        return;
    const TSelectCellEvent handler = OnSelectCell;
    // The handler is silenced so the probing SelectCell calls do not fire it, then restored on
    // both paths.
    OnSelectCell = nullptr;
    try {
        const int col = Col();
        const int row = Row();
        int targetCol = col;
        int targetRow = row;
        if (!is_leaving_move(key)) {
            // Right from the current cell, row by row; hidden cells are never a target.
            int c = col;
            int r = row;
            while (true) {
                // Wraps to the first non-fixed column of the next row, so with 5 columns and 1
                // fixed, (4,2) goes to (1,3); running out of rows leaves the target on the current
                // cell.
                if (++c >= ColCount()) {
                    c = FixedCols();
                    if (++r >= RowCount())
                        break;
                }
                if (ColWidths(c) < 0 || RowHeights(r) < 0)
                    continue;
                if (GetCellState(c, r) & (CELL_FIXED | CELL_EDITOR_DISABLED))
                    continue;
                // The first cell that SelectCell accepts becomes the target.
                if (SelectCell(c, r)) {
                    targetCol = c;
                    targetRow = r;
                    break;
                }
            }
        }
        // The handler is asked only for valid data, and a target it moves out of range is ignored
        // below.
        if (IsValidData() && OnSelectNextCell)
            OnSelectNextCell(this, col, row, targetCol, targetRow, key);
        if (targetCol == col && targetRow == row)
            SelectCell(col, row);
        else if (targetCol >= 0 && targetRow >= 0 && targetCol < ColCount() && targetRow < RowCount())
            FocusCell(targetCol, targetRow, true);
    } catch (...) {
        OnSelectCell = handler;
        throw;
    }
    OnSelectCell = handler;
    // The restored handler fires once, for whichever cell is current now; its canSelect answer is
    // not read.
    if (OnSelectCell) {
        bool canSelect = true;
        OnSelectCell(this, Col(), Row(), canSelect);
    }
}
