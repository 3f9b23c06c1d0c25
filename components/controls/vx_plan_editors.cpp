// The plan's in-place cell editors: a one-line edit, a numbers-only edit and a date picker placed
// over the cell, and the check cell toggled without a control.
#include "smp_tree.h"
#include "vx_plan.h"

#include "vcl/Forms.h"

#include <cmath>

namespace VX {

namespace {

// The platform's routing hands a plain edit's Tab, Enter and Escape to the form first (its tab
// order and its default and cancel buttons): the open editor asks for them, so that they close it.
template <class Control> class TCellEditor : public Control {
public:
    explicit TCellEditor(vcl::TComponent* owner) : Control(owner) {}

    void WndProc(vcl::TMessage& message) override
    {
        Control::WndProc(message);
        if (message.Msg == WM_GETDLGCODE)
            message.Result |= DLGC_WANTTAB | DLGC_WANTALLKEYS;
    }
};

class TPlanEdit : public TCellEditor<vcl::TEdit> {
public:
    using TCellEditor::TCellEditor;
};

class TPlanDatePicker : public TCellEditor<vcl::TDateTimePicker> {
public:
    using TCellEditor::TCellEditor;
};

} // namespace

vcl::TWinControl* TPlan::editorFor(TEditorType type)
{
    auto keyHandlers = [this](vcl::TWinControl* control) {
        control->OnKeyDown = [this](vcl::TObject* sender, WORD& key, vcl::TShiftState shift) {
            editorKeyDown(sender, key, shift);
        };
        control->OnKeyPress = [this](vcl::TObject* sender, wchar_t& key) { editorKeyPress(sender, key); };
        control->SetVisible(false);
    };
    switch (type) {
    case etText:
        if (!textEditor_) {
            textEditor_ = vcl::New<TPlanEdit>(this);
            keyHandlers(textEditor_);
        }
        return textEditor_;
    case etNumber:
        if (!numberEditor_) {
            numberEditor_ = vcl::New<TPlanEdit>(this);
            numberEditor_->SetNumbersOnly(true);
            numberEditor_->SetAlignment(vcl::taRightJustify);
            keyHandlers(numberEditor_);
        }
        return numberEditor_;
    case etDateTime:
        if (!dateEditor_) {
            dateEditor_ = vcl::New<TPlanDatePicker>(this);
            dateEditor_->OnCloseUp = [this](vcl::TObject* sender) { dateCloseUp(sender); };
            keyHandlers(dateEditor_);
        }
        return dateEditor_;
    default:
        return nullptr;
    }
}

void TPlan::ShowEditor(TRow* row, TColumn* column, WORD key)
{
    HideEditor(false);
    if (!row || !column || column->Editor == etNone || ReadOnly)
        return;
    TCell cell(row, column);
    cell.Init(column, vcl::clWhite);
    if (OnCellSetData)
        OnCellSetData(this, cell);
    if (cell.Disabled)
        return;

    oldValue_ = TEditorValue(column->Editor);
    vcl::TWinControl* control = editorFor(column->Editor);
    switch (column->Editor) {
    case etText:
        oldValue_.Text = cell.Value.Text;
        textEditor_->SetText(cell.Value.Text);
        break;
    case etNumber:
        oldValue_.Number = vcl::StrToIntDef(cell.Value.Text, 0);
        numberEditor_->SetText(cell.Value.Text);
        break;
    case etDateTime:
        if (!vcl::TryStrToDate(cell.Value.Text, oldValue_.Date))
            oldValue_.Date = vcl::Date();
        dateEditor_->SetDateTime(oldValue_.Date);
        break;
    case etBool:
        oldValue_.Checked = !cell.Value.Checked;
        // The application rebuilds in OnEditorExit: row and column are not used afterwards.
        if (OnEditorExit && (key == 0 || key == VK_RETURN || key == VK_SPACE))
            OnEditorExit(this, row, column, oldValue_);
        return;
    default: // etMultiLine: not edited in place
        return;
    }
    if (!control)
        return;

    editor_ = control;
    editorRow_ = row;
    editorColumn_ = column;
    control->SetParent(this);
    control->SetTabStop(false);
    control->SetBounds(column->Left, RowToPixel(row->Index), column->Width() - 1, Rows.Height - 1);
    control->SetVisible(true);
    if (control->CanFocus())
        control->SetFocus();
}

void TPlan::HideEditor(bool accept)
{
    if (!editor_ || !editor_->Visible() || hidingEditor_)
        return;
    if (accept && OnEditorExit && editorRow_ && editorColumn_) {
        TEditorValue value(oldValue_.Type);
        switch (value.Type) {
        case etDateTime: value.Date = std::trunc(dateEditor_->Date()); break;
        case etNumber: value.Number = vcl::StrToIntDef(numberEditor_->GetText(), oldValue_.Number); break;
        case etText: value.Text = textEditor_->GetText(); break;
        default: break;
        }
        if (value != oldValue_) {
            // The handler may show a window that takes the focus, or rebuild the rows: no second
            // close may start meanwhile, and the rebuild finds the editor's row again.
            hidingEditor_ = true;
            const bool accepted = OnEditorExit(this, editorRow_, editorColumn_, value);
            hidingEditor_ = false;
            // A refusal keeps the editor open, unless the rebuild took its cell away.
            if (!accepted && editor_ && editorRow_)
                return;
        }
    }
    vcl::TWinControl* control = editor_;
    if (!control)
        return;
    if (control->Focused() && CanFocus())
        SetFocus();
    control->SetVisible(false);
    editor_ = nullptr;
    editorRow_ = nullptr;
    editorColumn_ = nullptr;
}

void TPlan::refindEditorRow(Smp_Node_Ex* node, void* data)
{
    if (!editor_)
        return;
    editorRow_ = nullptr;
    for (TRow* row : Rows.Rows)
        if (row->Node == node || (data && row->NodeData == data)) {
            editorRow_ = row;
            return;
        }
    // The edited cell is gone: nothing to report the value to. (Inside OnEditorExit the closing
    // HideEditor sees the missing row and closes.)
    HideEditor(false);
}

void TPlan::editorKeyDown(vcl::TObject*, WORD& key, vcl::TShiftState)
{
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
        key = 0;
        HideEditor(true);
        break;
    case VK_ESCAPE:
        key = 0;
        HideEditor(false);
        break;
    default:
        break;
    }
}

void TPlan::editorKeyPress(vcl::TObject*, wchar_t& key)
{
    // The characters of the keys that closed the editor: a single-line edit would beep at them,
    // and after a refused close they must not land in the text.
    if (key == L'\r' || key == L'\t' || key == 0x1B)
        key = 0;
}

void TPlan::dateCloseUp(vcl::TObject*) { HideEditor(true); }

} // namespace VX
