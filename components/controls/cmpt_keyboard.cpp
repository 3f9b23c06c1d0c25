/*
 * Synthesizes a key press for a control and translates a virtual key to its character. PostKeyEx
 * saves the thread's keyboard state in a guard object and replaces it with one that holds only the
 * requested shift keys and mouse buttons. It then posts the down and up messages and pumps the
 * queue, so they are handled while that state is in force; the guard puts the saved state back
 * when the function returns.
 */
#include "cmpt_common.h"

#include "vcl/Forms.h"

#include <utility>

namespace {

// Puts the saved keyboard state back however the processing of the queue ends.
class KeyboardStateRestorer {
public:
    // When GetKeyboardState fails, saved_ stays false and the destructor writes nothing back.
    KeyboardStateRestorer() { saved_ = GetKeyboardState(state_) != FALSE; }
    ~KeyboardStateRestorer()
    {
        if (saved_)
            SetKeyboardState(state_);
    }
    KeyboardStateRestorer(const KeyboardStateRestorer&) = delete;
    KeyboardStateRestorer& operator=(const KeyboardStateRestorer&) = delete;

private:
    BYTE state_[256]{};
    bool saved_ = false;
};

} // namespace

void PostKeyEx(vcl::TWinControl* control, WORD key, vcl::TShiftState shift)
{
    if (!control)
        return;
    HWND window = control->Handle();
    KeyboardStateRestorer restorer;
    BYTE state[256]{};
    const std::pair<vcl::TShiftStateItem, int> keys[] = {{vcl::ssShift, VK_SHIFT}, {vcl::ssAlt, VK_MENU},
                                                         {vcl::ssCtrl, VK_CONTROL}, {vcl::ssLeft, VK_LBUTTON},
                                                         {vcl::ssRight, VK_RBUTTON}, {vcl::ssMiddle, VK_MBUTTON}};
    for (const auto& [item, virtualKey] : keys)
        if (shift.Contains(item))
            state[virtualKey] = 0x80;
    SetKeyboardState(state);
    const bool alt = shift.Contains(vcl::ssAlt);
    LPARAM down = LPARAM(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    if (alt)
        down |= 0x20000000;
    // Setting bits 30 and 31 (key was down, key is being released) is what marks the up message;
    // the scan code and the Alt context bit carry over from the down message.
    const LPARAM up = LPARAM(DWORD(down) | 0xC0000000u);
    PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, down);
    PostMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, key, up);
    vcl::Application->ProcessMessages();
}

WORD GetCharFromVirtualKey(WORD virtualKey)
{
    BYTE state[256]{};
    GetKeyboardState(state);
    WORD buffer = 0;
    switch (ToAscii(virtualKey, MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC), state, &buffer, 0)) {
    case 1:
        // A single character comes back in the buffer's low byte, so the high byte is masked off.
        return buffer & 0xFF;
    case 2:
        return buffer;
    default:
        return 0;
    }
}
