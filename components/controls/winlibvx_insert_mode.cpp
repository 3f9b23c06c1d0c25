// The entry controls' insert/overwrite mode: asking the application to switch, and switching a form.
#include "winlibvx.h"

// Lets the application take over the Insert key: only a bare Insert (no Shift, Ctrl or Alt) is
// offered, and only when the application has an OnMessage handler.
bool check_replace_insert_mode(bool insert, unsigned short& key, vcl::TShiftState shift)
{
    if (key != VK_INSERT || shift.Contains(vcl::ssShift) || shift.Contains(vcl::ssCtrl) ||
        shift.Contains(vcl::ssAlt))
        return false;
    if (!vcl::Application || !vcl::Application->OnMessage)
        return false;
    MSG message{};
    message.hwnd = vcl::Application->Handle();
    message.message = VX_MSG_SET_INSERT_MODE;
    // lParam carries the mode to switch to: 0 when insert is true, 1 otherwise.
    message.lParam = insert ? 0 : 1;
    bool handled = false;
    vcl::Application->OnMessage(message, handled);
    if (!handled)
        return false;
    // The handler took the key, so it is cleared and the control does not act on it.
    key = 0;
    return true;
}

void set_insert_mode(vcl::TWinControl* parent, bool insert)
{
    if (!parent)
        return;
    // Walks the whole tree: a child that is both an entry and a container is switched and then
    // searched.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        vcl::TControl* control = parent->Controls(i);
        if (auto* entry = dynamic_cast<VX_insert_mode_control*>(control))
            entry->set_insert_mode(insert);
        if (auto* container = dynamic_cast<vcl::TWinControl*>(control))
            set_insert_mode(container, insert);
    }
}
