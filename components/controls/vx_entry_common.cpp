// The shared rules of the entry controls.
#include "vx_entry_common.h"

#include "vcl/Forms.h"

#include <algorithm>
#include <vector>

namespace vx_entry {

// The loop runs step 1 to count - 1, so the control itself is never a candidate, and the modulo
// wraps past the end. With five controls and the control at index 3, the candidates are 4, 0, 1, 2
// in that order.
void select_next(vcl::TWinControl* control)
{
    vcl::TCustomForm* form = vcl::GetParentForm(control);
    if (!form)
        return;
    std::vector<vcl::TWinControl*> list;
    form->GetTabOrderList(list);
    const auto own = std::find(list.begin(), list.end(), control);
    if (own == list.end())
        return;
    const size_t count = list.size();
    const size_t index = size_t(own - list.begin());
    for (size_t step = 1; step < count; ++step) {
        vcl::TWinControl* candidate = list[(index + step) % count];
        if (candidate->TabStop() && candidate->CanFocus() && candidate->Visible() && candidate->Enabled()) {
            candidate->SetFocus();
            return;
        }
    }
}

void draw_border(HDC dc, RECT& rect, vcl::TColor colour)
{
    // An opaque ExtTextOutW with no text fills its rectangle with the background colour. That is
    // why the colour is set as background here, masked to its low 24 bits, and the previous one is
    // put back afterwards.
    const COLORREF previous = SetBkColor(dc, COLORREF(vcl::ColorToRGB(colour)) & 0xFFFFFF);
    // RECT right and bottom are exclusive: top and bottom strips span the full width, left and
    // right strips the full height, so corners are painted twice.
    const RECT edges[4] = {
        {rect.left, rect.top, rect.right, rect.top + 1},
        {rect.left, rect.bottom - 1, rect.right, rect.bottom},
        {rect.left, rect.top, rect.left + 1, rect.bottom},
        {rect.right - 1, rect.top, rect.right, rect.bottom},
    };
    for (const RECT& edge : edges)
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &edge, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
    // Shrinking after drawing leaves the rectangle as the inside of the frame, ready for content
    // or another frame.
    InflateRect(&rect, -1, -1);
}

void draw_window_border(HWND window, vcl::TColor colour)
{
    // The window DC covers the non-client area, so the frame is drawn in window coordinates from
    // 0,0 at the window's full size.
    HDC dc = GetWindowDC(window);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    RECT rect{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    draw_border(dc, rect, colour);
    ReleaseDC(window, dc);
}

void fill_text_margins(HWND window, HDC dc, const RECT& text, vcl::TColor colour)
{
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(COLORREF(vcl::ColorToRGB(colour)) & 0xFFFFFF);
    // Below and above span the whole client width; right and left only span the text's height, so
    // no corner is filled twice.
    const RECT margins[4] = {
        {client.left, text.bottom, client.right, client.bottom},
        {client.left, client.top, client.right, text.top},
        {text.right, text.top, client.right, text.bottom},
        {client.left, text.top, text.left, text.bottom},
    };
    for (const RECT& margin : margins)
        if (margin.right > margin.left && margin.bottom > margin.top)
            FillRect(dc, &margin, brush);
    DeleteObject(brush);
}

bool overtype(vcl::UnicodeString& text, int start, int length, wchar_t key)
{
    // UnicodeString indexes from 1, so the 0-based caret reads text[start + 1]. A caret at the end
    // (start equal to Length) inserts.
    if (is_control_char(key) || start < 0 || start >= text.Length())
        return false;
    if (is_control_char(text[start + 1]))
        return false;
    // The first selected character stays to be replaced. "abcdef", start 1, length 3: Delete(3, 2)
    // gives "abef", then text[2] = 'X' gives "aXef".
    if (length > 1)
        text.Delete(start + 2, length - 1);
    text[start + 1] = key;
    return true;
}

void check_char_range(const vcl::UnicodeString& range, wchar_t& key)
{
    if (range.IsEmpty())
        return;
    if (key < 128 && !iswprint(key))
        return;
    // Pos is 1-based and answers 0 when the key is absent.
    if (range.Pos(vcl::UnicodeString(key)) == 0)
        key = 0;
}

void apply_focus_colors(vcl::TControl* control, const Colors& colors, bool focused)
{
    const vcl::TColor text = colors.slot[focused ? ColorActvFrgr : ColorNormFrgr];
    const vcl::TColor back = colors.slot[focused ? ColorActvBkgr : ColorNormBkgr];
    // Each colour is compared first, so no setter runs when it already matches.
    if (control->Font()->Color() != text)
        control->Font()->SetColor(text);
    if (control->Color() != back)
        control->SetColor(back);
}

bool only_ctrl(vcl::TShiftState shift)
{
    return shift.Contains(vcl::ssCtrl) && !shift.Contains(vcl::ssShift) && !shift.Contains(vcl::ssAlt);
}

} // namespace vx_entry
