// Check boxes and radio buttons over the system's BUTTON class.
#include "vcl/StdCtrls.h"

#include "vcl/ModuleActivationContext.h"

namespace vcl {

// ---- TCustomCheckBox ----------------------------------------------------------------------------

// Check boxes and radio buttons sit on their parent's face: they take its colour.
TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner)
{
    SetBounds(0, 0, 97, 17);
    SetParentColor(true);
}

void TCustomCheckBox::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    // Not an automatic check box: the control owns the state and the system only reports clicks.
    params.Style |= BS_3STATE;
    // BS_LEFTTEXT puts the caption to the left of the box.
    if (alignment_ == taLeftJustify)
        params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd()
{
    // The scope object lives until the method returns, so it covers the whole of the base class's
    // window creation.
    ModuleContextScope scope;
    TButtonControl::CreateWnd();
}

void TCustomCheckBox::CreateHandle()
{
    TButtonControl::CreateHandle();
    // The window is created without a state, so state_, possibly set before any handle existed, is
    // pushed once it does. The enumerator's integer is sent as the check value.
    SendMessageW(Handle(), BM_SETCHECK, WPARAM(state_), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState state)
{
    // Setting the same state again returns early, so Changed and Click fire only on a real change.
    if (state == state_)
        return;
    state_ = state;
    // Without a window only the field changes; CreateHandle sends it later.
    if (HandleAllocated())
        SendMessageW(Handle(), BM_SETCHECK, WPARAM(state_), 0);
    Changed();
    // Click fires for changes made in code as well as for user clicks, since both arrive here.
    Click();
}

void TCustomCheckBox::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    // BS_LEFTTEXT is applied only in CreateParams, so the window has to be rebuilt to take the new
    // alignment.
    RecreateWnd();
}

void TCustomCheckBox::Toggle()
{
    switch (state_) {
    // With allowGrayed_ the cycle runs unchecked, grayed, checked, unchecked. Without it the box
    // alternates between unchecked and checked.
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::WndProc(TMessage& message)
{
    // BS_3STATE does not change its own check, so a click notification becomes Toggle. Every other
    // command notification is consumed here and never reaches the base.
    if (message.Msg == CN_COMMAND) {
        if (HIWORD(message.WParam) == BN_CLICKED)
            Toggle();
        return;
    }
    TButtonControl::WndProc(message);
}

// ---- TRadioButton -------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner)
{
    SetBounds(0, 0, 113, 17);
    SetParentColor(true);
}

void TRadioButton::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    // A plain radio button does not check itself; SetChecked drives its state and unchecks
    // siblings.
    params.Style |= BS_RADIOBUTTON;
    if (alignment_ == taLeftJustify)
        params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateHandle()
{
    TButtonControl::CreateHandle();
    // Pushes checked_, which may have been set before the window existed, into the new window.
    SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    if (HandleAllocated())
        SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Unchecking stops here: no siblings are touched and neither Changed nor Click fires.
    if (!checked)
        return;
    // The group is every TRadioButton with the same parent. Each sibling is unchecked through
    // SetChecked(false), which returns at the unchecking test without recursing. For example, with
    // B checked, checking A sends an uncheck to B and returns immediately for C.
    if (TWinControl* parent = Parent()) {
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    }
    Changed();
    Click();
}

void TRadioButton::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    RecreateWnd();
}

void TRadioButton::WndProc(TMessage& message)
{
    if (message.Msg == CN_COMMAND) {
        switch (HIWORD(message.WParam)) {
        // Clicking an already checked button reaches the early return in SetChecked, so Click is
        // not raised again.
        case BN_CLICKED: SetChecked(true); break;
        case BN_DOUBLECLICKED: DblClick(); break;
        default: break;
        }
        return;
    }
    TButtonControl::WndProc(message);
}

} // namespace vcl
