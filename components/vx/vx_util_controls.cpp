// The VCL-facing helpers of vx_util: the mouse wheel for the control under the cursor, and an edit
// emptied without its change event.
#include "vx_util.h"

#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

namespace {

// The deepest visible window at a screen point. WindowFromPoint passes over disabled child
// windows (the point then falls to their parent), so the search goes down again from there with
// them included.
HWND window_at(POINT screen)
{
    HWND window = WindowFromPoint(screen);
    while (window) {
        POINT client = screen;
        ScreenToClient(window, &client);
        HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == window)
            break;
        window = child;
    }
    return window;
}

// Our control at a screen point: the nearest of our windowed controls from the window there up,
// or the windowless child of it at that point.
vcl::TControl* control_at(POINT screen)
{
    vcl::TWinControl* owner = nullptr;
    for (HWND window = window_at(screen); window && !owner; window = GetParent(window))
        owner = vcl::FindControl(window);
    if (!owner)
        return nullptr;
    POINT client = screen;
    ScreenToClient(owner->Handle(), &client);
    if (vcl::TControl* inner = owner->ControlAtPos(vcl::TPoint(client.x, client.y), true))
        return inner;
    return owner;
}

} // namespace

void pass_mouse_wheel_message_to_control(tagMSG const& msg, bool& handled)
{
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return;
    vcl::TControl* control = control_at(cursor);
    if (!control)
        return;
    control->Perform(msg.message, msg.wParam, msg.lParam);
    handled = true;
}

void clear_edit_without_on_change(vcl::TEdit* edit)
{
    if (!edit)
        return;
    vcl::TNotifyEvent on_change = edit->OnChange;
    edit->OnChange = nullptr;
    try {
        edit->Clear();
    } catch (...) {
        edit->OnChange = on_change;
        throw;
    }
    edit->OnChange = on_change;
}
