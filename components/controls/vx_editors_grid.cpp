// The editors grid: its list of editors, the window messages it answers for them, and the mouse.
#include "vx_editors_grid.h"

#include "vx_combo.h"
#include "vx_date_picker.h"
#include "vx_grid_capability.h"
#include "vx_multi_edit.h"
#include "vx_standard_edit.h"

#include "vcl/Forms.h"

#include <algorithm>

using namespace vcl;

namespace {

[[noreturn]] void foreign_editor() { throw Exception(L"Niedozwolony typ edytora w VX_editors_grid!"); }

} // namespace

VX_editors_grid::VX_editors_grid(TComponent* owner) : VX_standard_grid(owner) {}

VX_editors_grid::~VX_editors_grid() { clearEditorList(); }

// ---- the editor list ----

VX_grid_capability* VX_editors_grid::getGridCapability(TWinControl* control)
{
    if (!control)
        return nullptr;
    if (auto* edit = dynamic_cast<VX_standard_edit*>(control))
        return &edit->grid_capability();
    if (auto* memo = dynamic_cast<VX_multi_edit*>(control))
        return &memo->grid_capability();
    if (auto* combo = dynamic_cast<VX_combo*>(control))
        return &combo->grid_capability();
    if (auto* picker = dynamic_cast<VX_date_picker*>(control))
        return &picker->grid_capability();
    foreign_editor();
}

void VX_editors_grid::setColEditors(int position, TWinControl* control)
{
    // A negative position (an id the column grid does not know) reaches no list, as one past
    // the columns does not.
    if (position < 0 || position >= ColCount())
        return;
    VX_grid_capability* capability = getGridCapability(control); // a foreign class changes nothing
    if (size_t(position) >= editors_.size())
        editors_.resize(size_t(position) + 1, nullptr);
    TWinControl* previous = editors_[size_t(position)];
    editors_[size_t(position)] = nullptr;
    // An editor that other columns still use keeps serving them.
    if (previous && previous != control && std::find(editors_.begin(), editors_.end(), previous) == editors_.end())
        getGridCapability(previous)->grid = nullptr;
    if (capability) {
        capability->set_grid(this);
        control->SetVisible(false);
    }
    editors_[size_t(position)] = control;
}

TWinControl* VX_editors_grid::getColEditors(int position) const
{
    return position >= 0 && position < int(editors_.size()) ? editors_[size_t(position)] : nullptr;
}

void VX_editors_grid::forgetEditor(TWinControl* control)
{
    if (control)
        std::replace(editors_.begin(), editors_.end(), control, static_cast<TWinControl*>(nullptr));
}

void VX_editors_grid::RemoveEditor(TWinControl* control)
{
    if (!control || std::find(editors_.begin(), editors_.end(), control) == editors_.end())
        return;
    forgetEditor(control);
    getGridCapability(control)->grid = nullptr;
}

void VX_editors_grid::clearEditorList()
{
    for (TWinControl* editor : editors_)
        if (editor)
            getGridCapability(editor)->grid = nullptr;
    editors_.clear();
}

void VX_editors_grid::exchangeEditors(int position1, int position2)
{
    if (position1 < 0 || position2 < 0 || position1 >= ColCount() || position2 >= ColCount())
        return;
    const size_t needed = size_t(std::max(position1, position2)) + 1;
    if (editors_.size() < needed)
        editors_.resize(needed, nullptr);
    std::swap(editors_[size_t(position1)], editors_[size_t(position2)]);
}

TWinControl* VX_editors_grid::getEditorForCell(int col, int) { return getColEditors(col); }

TWinControl* VX_editors_grid::getActiveEditor()
{
    TWinControl* editor = getEditorForCell(Col(), Row());
    return editor && editor->Visible() ? editor : nullptr;
}

// ---- messages ----

void VX_editors_grid::takeFocusFromEditor()
{
    if (TCustomForm* form = GetParentForm(this)) {
        if (Enabled() && CanFocus())
            form->FocusControl(this);
    } else if (HandleAllocated()) {
        ::SetFocus(Handle());
    }
}

void VX_editors_grid::wmChar(TMessage& message)
{
    const wchar_t ch = wchar_t(message.WParam);
    lastKey_ = ch;
    // Every printable character opens the editor, Polish letters (above 255 in UTF-16) too.
    const bool opens = Options().Contains(goEditing) && (ch == L'\b' || ch >= 32);
    if (opens && (!OnCanActivateEditor || OnCanActivateEditor(this, ch)))
        ShowEditor();
    if (!getActiveEditor() && lastKey_ == ch) {
        wchar_t key = ch;
        KeyPress(key);
    }
    lastKey_ = 0;
    message.Result = 0;
}

bool VX_editors_grid::wantsLeavingKey(TWinControl* from, WPARAM key) const
{
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE)
        return false;
    if (GetKeyState(VK_MENU) < 0 || !from || !from->Visible())
        return false;
    return std::find(editors_.begin(), editors_.end(), from) != editors_.end();
}

void VX_editors_grid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_CHAR:
        if (message.WParam == L'+') {
            message.Result = 0;
            return;
        }
        if (useKeyPress_) {
            guarded([&] { wmChar(message); });
            return;
        }
        // The framework's key press runs now and opens the editor with the character; one that
        // opened nothing is forgotten, or the next editor opened by a click would receive it.
        lastKey_ = static_cast<unsigned short>(message.WParam);
        VX_standard_grid::WndProc(message);
        lastKey_ = 0;
        return;
    case WM_COMMAND:
        if (HIWORD(message.WParam) == EN_CHANGE && message.LParam)
            PostMessageW(HWND(message.LParam), CM_TEXTCHANGED, 0, 0);
        break;
    case CM_INVALIDATE:
        if (isMetering() && getActiveEditor()) {
            TStringGrid::WndProc(message);
            return;
        }
        break;
    case CM_MOUSEWHEEL:
        // The editor's own wheel never scrolls the grid under it.
        if (!getActiveEditor())
            takeFocusFromEditor();
        message.Result = 1;
        return;
    case CM_CHILDKEY:
        // Tab, Enter and Esc in an editor would otherwise go to the form's dialog keys (the next
        // tab stop, the default button) before the editor saw them; the editor takes them here.
        if (wantsLeavingKey(reinterpret_cast<TWinControl*>(message.LParam), message.WParam)) {
            reinterpret_cast<TWinControl*>(message.LParam)->Perform(WM_KEYDOWN, message.WParam, 0);
            message.Result = 1;
            return;
        }
        break;
    case WM_EDITOR_LEAVE:
        takeFocusFromEditor();
        message.Result = 0;
        return;
    default:
        break;
    }
    VX_standard_grid::WndProc(message);
}

// ---- mouse ----

void VX_editors_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!CheckFinishEditing(getEditorForCell(Col(), Row())))
        return;
    mouseDown_ = true;
    VX_standard_grid::MouseDown(button, shift, x, y);
}

void VX_editors_grid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    mouseDown_ = false;
    VX_standard_grid::MouseUp(button, shift, x, y);
}

void VX_editors_grid::DblClick()
{
    if (OnBeforeDblClick)
        OnBeforeDblClick(this);
    if (dblClickActivateEditor_) {
        int col = -1, row = -1;
        getCellFromCursor(col, row);
        if (col >= FixedCols() && row >= FixedRows() && col < ColCount() && row < RowCount() &&
            !(GetCellState(col, row) & CELL_CHECKBOX)) {
            PostMessageW(Handle(), WM_CHAR, L'\r', 0);
            return;
        }
    }
    VX_standard_grid::DblClick();
}
