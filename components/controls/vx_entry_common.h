// What the library's entry controls (single-line and multi-line edit, list box, combo box, date
// picker) share: the walk to the next tab stop of the form, the one-pixel frame of a flat
// control, the overtype rule, the character filter and the colour slots.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

#include <windows.h>

namespace vx_entry {

// Moves the focus to the first control after `control` in its form's tab order (wrapping to the
// first) that is a tab stop, can take the focus, is visible and enabled; the search ends at the
// control itself. Nothing without a parent form or when the control is not in the tab order.
void select_next(vcl::TWinControl* control);

// Four one-pixel opaque fills along the edges of rect in `colour`; rect then shrinks by one pixel
// on every side.
void draw_border(HDC dc, RECT& rect, vcl::TColor colour);

// The frame of a flat control (Ctl3D off, BorderStyle bsSingle), drawn over the window's own
// one-pixel border so that all four sides show and no text is covered.
void draw_window_border(HWND window, vcl::TColor colour);

// Fills with `colour` the parts of the client area around `text` (an edit's formatting
// rectangle): below, above, right of and left of it.
void fill_text_margins(HWND window, HDC dc, const RECT& text, vcl::TColor colour);

// The overtype step of typing. When `key` is a printable character and the caret `start`
// (0-based) stands before a printable character of `text`: the character at the caret is replaced
// by the key after the rest of a selection of `length` characters is deleted, and the answer is
// true (the new text is in `text`, the caret belongs at start + 1). Otherwise false (insert).
bool overtype(vcl::UnicodeString& text, int start, int length, wchar_t key);

// Overtype typing into an entry control (an edit, memo or combo box): when the key overwrites
// (see overtype), the control gets the new text from the working string, the caret moves past
// the typed character and the key becomes 0.
template <typename Entry>
void overtype_key(Entry* entry, vcl::UnicodeString& work, const vcl::UnicodeString& text, wchar_t& key)
{
    if (key == 0)
        return;
    const int start = entry->SelStart();
    work = text;
    if (!overtype(work, start, entry->SelLength(), key))
        return;
    entry->SetText(work);
    entry->SetSelStart(start + 1);
    key = 0;
}

// The character filter of CharRange: nothing for an empty range; characters below 128 that are
// not printable pass (Backspace and the other control keys); any other character not in the
// range (exact, case-sensitive) becomes 0.
void check_char_range(const vcl::UnicodeString& range, wchar_t& key);

// A control character: below 32, or DEL.
inline bool is_control_char(wchar_t c) { return c < 32 || c == 127; }

// The colour slots of the entry controls, in their order.
enum ColorSlot : int {
    ColorNormFrgr = 0,
    ColorNormBkgr = 1,
    ColorActvFrgr = 2,
    ColorActvBkgr = 3,
    ColorNormBorder = 4,
    ColorActvBorder = 5,
};

// Six colours with their defaults; a write outside the slots is refused (false).
struct Colors {
    vcl::TColor slot[6] = {vcl::clWindowText, vcl::clWindow,       vcl::clWindowText,
                           vcl::clWindow,     vcl::cl3DDkShadow, vcl::cl3DDkShadow};
    bool set(int index, vcl::TColor colour, int count)
    {
        if (index < 0 || index >= count)
            return false;
        slot[index] = colour;
        return true;
    }
};

// Puts the pair of the focus state on the control (text colour into its font, background into its
// colour), touching neither when it already holds it.
void apply_focus_colors(vcl::TControl* control, const Colors& colors, bool focused);

// True when the Shift/Ctrl/Alt part of the state is exactly Ctrl.
bool only_ctrl(vcl::TShiftState shift);

} // namespace vx_entry
