// The entry cycle of the edits.
#include "vx_entry_cycle.h"

#include "vcl/Forms.h"

namespace vx_entry {

// savePending_ starts true, so the first entry saves. It is cleared either way, so later entries
// save nothing until exit_completed.
void EntryCycle::save_once(const std::function<void()>& save)
{
    if (savePending_)
        save();
    savePending_ = false;
}

// Restoring before selecting makes the selection cover the restored contents.
void EntryCycle::escape(const std::function<void()>& restore, const std::function<void()>& select)
{
    restore();
    select();
    aborted_ = true;
}

// Without a handler the exit is accepted. Marking the exit completed is left to the caller.
bool EntryCycle::ask_exit(vcl::TWinControl* control, const TVXExitEvent& handler, const std::function<void()>& restore)
{
    bool accept = true;
    if (handler)
        handler(control, accept);
    if (accept)
        return true;
    // The control is shown before SetFocus, which follows, so the focus can land on it.
    if (!control->Visible())
        control->Show();
    if (restore)
        restore();
    control->SetFocus();
    return false;
}

VX_edit_button* make_edit_button(vcl::TWinControl* control)
{
    auto* button = vcl::New<VX_edit_button>(control);
    button->SetParent(control);
    button->SetWidth(18);
    button->SetVisible(false);
    return button;
}

void click_on_f4(WORD key, VX_edit_button* button)
{
    // F4 does nothing unless the button is visible and has OnClick assigned.
    if (key == VK_F4 && button->Visible() && button->OnClick)
        button->OnClick(button);
}

void focus_through_form(vcl::TWinControl* control)
{
    vcl::TCustomForm* form = vcl::GetParentForm(control);
    if (form && control->CanFocus())
        form->FocusControl(control);
}

} // namespace vx_entry
