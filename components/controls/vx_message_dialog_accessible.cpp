/*
 * Accessibility object of the message dialog: create hands it the dialog's window, when one
 * exists, and raises selection and focus events for it. It is named by the dialog's message text,
 * acts as a focused window, and reports no children and no selection.
 */
#include "vx_message_dialog_accessible.h"

#include "vx_message_dialog.h"

MessageBoxAccessible* MessageBoxAccessible::create(Tdlg_message* dialog)
{
    auto* object = new MessageBoxAccessible(dialog);
    if (dialog && dialog->HandleAllocated()) {
        object->set_handle(dialog->Handle());
        NotifyWinEvent(EVENT_OBJECT_SELECTION, dialog->Handle(), OBJID_CLIENT, CHILDID_SELF);
        NotifyWinEvent(EVENT_OBJECT_FOCUS, dialog->Handle(), OBJID_CLIENT, CHILDID_SELF);
    }
    return object;
}

void MessageBoxAccessible::detach()
{
    // Cleared first, so a later create_new_instance makes an object with no dialog and no window.
    dialog_ = nullptr;
    Accessible::detach();
}

VX::Accessible* MessageBoxAccessible::create_new_instance()
{
    return create(dialog_);
}

int MessageBoxAccessible::get_child_count()
{
    return 0;
}

BSTR MessageBoxAccessible::get_name(int)
{
    const vcl::UnicodeString& text = dialog_->MessageText();
    return SysAllocStringLen(text.c_str(), UINT(text.Length()));
}

int MessageBoxAccessible::get_role(int)
{
    return ROLE_SYSTEM_WINDOW;
}

int MessageBoxAccessible::get_state(int)
{
    return STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;
}

int MessageBoxAccessible::get_selection()
{
    return 0;
}
