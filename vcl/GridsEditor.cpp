// The in-place editor: TInplaceEdit, and TCustomGrid's side of it (showing, hiding, loading the
// editor from a cell and writing its text back). The text goes back to the cell as it is typed
// and once more when the editor hides.
#include "vcl/Grids.h"

#include "vcl/Forms.h"

namespace vcl {

// ---- TInplaceEdit -------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* owner) : TCustomEdit(owner)
{
    SetTabStop(false);
    SetBorderStyle(bsNone);
    SetAutoSelect(false);
    SetVisible(false);
}

void TInplaceEdit::CreateParams(TCreateParams& params)
{
    TCustomEdit::CreateParams(params);
    // A multi-line edit asks for every key, so Enter, Esc and the arrows reach the grid
    // through the editor instead of the form's buttons.
    params.Style |= ES_MULTILINE;
}

void TInplaceEdit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
        // The grid stays the form's focused control while its editor has the keyboard.
        if (TCustomForm* form = GetParentForm(this); form && !form->SetFocusedControl(grid_ ? static_cast<TWinControl*>(grid_) : this))
            return;
        DefaultHandler(message);
        return;
    case WM_GETDLGCODE:
        DefaultHandler(message);
        if (grid_ && grid_->Options().Contains(goTabs))
            message.Result |= DLGC_WANTTAB;
        return;
    default:
        break;
    }
    TCustomEdit::WndProc(message);
}

void TInplaceEdit::place(const TRect& loc, bool focus)
{
    if (loc.IsEmpty()) {
        Hide();
        return;
    }
    SetBounds(loc.Left, loc.Top, loc.Width(), loc.Height());
    SetVisible(true);
    if (focus && grid_ && grid_->Focused())
        ::SetFocus(Handle());
}

void TInplaceEdit::Move(const TRect& loc) { place(loc, true); }

void TInplaceEdit::UpdateLoc(const TRect& loc) { place(loc, false); }

void TInplaceEdit::Hide()
{
    if (!HandleAllocated() || !Visible())
        return;
    const bool hadFocus = Focused();
    SetVisible(false);
    if (hadFocus && grid_)
        ::SetFocus(grid_->Handle());
}

void TInplaceEdit::UpdateContents()
{
    if (!grid_)
        return;
    loading_ = true;
    try {
        SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}

void TInplaceEdit::Deselect() { SendMessageW(Handle(), EM_SETSEL, 0x7FFFFFFF, LPARAM(-1)); }

void TInplaceEdit::KeyDown(WORD& key, TShiftState shift)
{
    if (!grid_) {
        TCustomEdit::KeyDown(key, shift);
        return;
    }
    auto sendToGrid = [&] {
        grid_->KeyDown(key, shift);
        key = 0;
    };
    // With the editor always shown, the arrows leave the text at its ends and move the cell.
    const bool forwardMovement = grid_->Options().Contains(goAlwaysShowEditor);
    const bool ctrl = shift.Contains(ssCtrl);
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    const DWORD length = DWORD(GetWindowTextLengthW(Handle()));
    const bool leftSide = start == 0 && (end == 0 || end == length);
    const bool rightSide = end == length && (start == 0 || start == end);
    switch (key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_ESCAPE: sendToGrid(); break;
    case VK_INSERT:
        if (shift.Empty())
            sendToGrid();
        break;
    case VK_LEFT: case VK_HOME:
        if (forwardMovement && (ctrl || leftSide))
            sendToGrid();
        break;
    case VK_RIGHT: case VK_END:
        if (forwardMovement && (ctrl || rightSide))
            sendToGrid();
        break;
    case VK_F2:
        if (grid_->OnKeyDown)
            grid_->OnKeyDown(grid_, key, shift);
        if (key == VK_F2) {
            Deselect();
            return;
        }
        break;
    case VK_TAB:
        if (!shift.Contains(ssAlt))
            sendToGrid();
        break;
    case VK_DELETE:
        if (ctrl)
            sendToGrid();
        break;
    default:
        break;
    }
    if (key != 0) {
        if (grid_->OnKeyDown)
            grid_->OnKeyDown(grid_, key, shift);
        TCustomEdit::KeyDown(key, shift);
    }
}

void TInplaceEdit::KeyPress(wchar_t& key)
{
    if (!grid_) {
        TCustomEdit::KeyPress(key);
        return;
    }
    grid_->KeyPress(key); // Enter ends editing there
    switch (key) {
    case L'\t':
    case 27:
        key = 0;
        break;
    case L'\r': {
        // The editor stays (it always shows): Enter toggles between all and none of the text selected.
        DWORD start = 0, end = 0;
        SendMessageW(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
        if (start == 0 && end == DWORD(GetWindowTextLengthW(Handle())))
            Deselect();
        else
            SelectAll();
        key = 0;
        break;
    }
    default:
        break;
    }
    if (key != 0)
        TCustomEdit::KeyPress(key);
}

void TInplaceEdit::Change()
{
    TCustomEdit::Change();
    if (grid_ && !loading_)
        grid_->updateText();
}

// ---- TCustomGrid's editor -----------------------------------------------------------------------

bool TCustomGrid::CanEditShow()
{
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ && HandleAllocated() &&
           (options_.Contains(goAlwaysShowEditor) || IsActiveControl());
}

TInplaceEdit* TCustomGrid::CreateEditor() { return New<TInplaceEdit>(this); }

UnicodeString TCustomGrid::GetEditText(int, int) { return L""; }

void TCustomGrid::SetEditText(int, int, const UnicodeString&) {}

void TCustomGrid::SetEditorMode(bool editorMode)
{
    if (!editorMode) {
        HideEditor();
        return;
    }
    ShowEditor();
    if (inplaceEdit_ && inplaceEdit_->HandleAllocated())
        inplaceEdit_->Deselect();
}

void TCustomGrid::ShowEditor()
{
    editorMode_ = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor()
{
    editorMode_ = false;
    hideEdit();
}

void TCustomGrid::ShowEditorChar(wchar_t ch)
{
    ShowEditor();
    // The editor's text is selected: the character typed replaces it, as it would in the editor.
    if (inplaceEdit_ && inplaceEdit_->HandleAllocated() && inplaceEdit_->Visible())
        PostMessageW(inplaceEdit_->Handle(), WM_CHAR, WPARAM(ch), 0);
}

void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    auto load = [this] {
        inplaceCol_ = current_.X;
        inplaceRow_ = current_.Y;
        inplaceEdit_->UpdateContents();
        inplaceEdit_->SelectAll();
    };
    if (!inplaceEdit_) {
        inplaceEdit_ = CreateEditor();
        inplaceEdit_->SetGrid(this);
        inplaceEdit_->SetParent(this);
        load();
    } else if (current_.X != inplaceCol_ || current_.Y != inplaceRow_) {
        hideEdit();
        load();
    }
    if (CanEditShow())
        inplaceEdit_->Move(CellRect(current_.X, current_.Y));
}

void TCustomGrid::InvalidateEditor()
{
    inplaceCol_ = inplaceRow_ = -1;
    UpdateEdit();
}

void TCustomGrid::hideEdit()
{
    if (!inplaceEdit_)
        return;
    try {
        updateText();
    } catch (...) {
        inplaceCol_ = inplaceRow_ = -1;
        inplaceEdit_->Hide();
        throw;
    }
    inplaceCol_ = inplaceRow_ = -1;
    inplaceEdit_->Hide();
}

void TCustomGrid::updateText()
{
    if (inplaceEdit_ && inplaceCol_ >= 0 && inplaceRow_ >= 0)
        SetEditText(inplaceCol_, inplaceRow_, inplaceEdit_->Text());
}

} // namespace vcl
