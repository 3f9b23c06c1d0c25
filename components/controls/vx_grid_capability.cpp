// The grid hook of the editor controls: the keys that leave a cell go to the grid as a posted
// request to take the focus; the exit hands the grid the leaving key.
#include "vx_grid_capability.h"

#include "vx_editors_grid.h"
#include "vx_multi_edit.h"
#include "vx_standard_edit.h"

#include "vcl/StdCtrls.h"

#include <windows.h>

using namespace vcl;

bool VX_grid_capability::BeepOnEnter = false;

VX_grid_capability::~VX_grid_capability()
{
    if (grid)
        grid->forgetEditor(control);
}

void VX_grid_capability::set_grid(VX_editors_grid* served)
{
    if (served == grid)
        return;
    if (grid) {
        // Whoever detaches the control (its own destructor included) leaves no pointer behind.
        VX_editors_grid* old = grid;
        grid = nullptr;
        old->forgetEditor(control);
    }
    if (!served)
        return;
    grid = served;
    control->SetParent(dynamic_cast<TCustomComboBox*>(control) ? served->Parent() : served);
    if (dynamic_cast<TCustomEdit*>(control))
        control->SetCtl3D(false);
    if (auto* memo = dynamic_cast<VX_multi_edit*>(control))
        memo->SetScrollBars(ssNone);
    control->SetTabStop(false);
}

bool VX_grid_capability::key_down(unsigned short& pressed, TShiftState state)
{
    if (!grid)
        return false;
    switch (pressed) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_UP:
    case VK_DOWN:
        key = pressed;
        shift = state;
        if (grid->HandleAllocated())
            PostMessageW(grid->Handle(), VX_editors_grid::WM_EDITOR_LEAVE, 0, 0);
        return true;
    default:
        key = 0;
        return false;
    }
}

bool VX_grid_capability::key_press(wchar_t& ch)
{
    if (grid && ch == L'\r') {
        ch = 0;
        if (BeepOnEnter)
            MessageBeep(MB_OK);
    }
    return false;
}

void VX_grid_capability::do_exit()
{
    if (!grid)
        return;
    grid->editorLeft(*this);
}
