// The multi-line entry control: entry cycle, keys, overtype, flattened line breaks, frame and
// formatting rectangle.
#include "vx_multi_edit.h"

#include "vx_window_sizing.h"
#include "winlibvx.h"

using namespace vcl;

namespace {

bool is_break(wchar_t c) { return c == L'\r' || c == L'\n'; }

bool ctrl_held() { return GetKeyState(VK_CONTROL) < 0; }

} // namespace

// Indices run from 1, as UnicodeString's do. For "a\r\n\r\nb\r\n": "a" is kept, the run of four
// breaks gives one blank, "b" is kept, the last run gives one blank, and that trailing blank is
// then dropped, giving "a b". A leading run still leaves a leading blank.
UnicodeString flush_returns(const UnicodeString& text)
{
    std::wstring flat;
    flat.reserve(size_t(text.Length()));
    for (int i = 1; i <= text.Length(); ++i) {
        if (!is_break(text[i])) {
            flat += text[i];
            continue;
        }
        flat += L' ';
        // The bound check keeps text[i + 1] inside the string when i is at the last character.
        while (i < text.Length() && is_break(text[i + 1]))
            ++i;
    }
    while (!flat.empty() && flat.back() == L' ')
        flat.pop_back();
    return UnicodeString(flat.c_str());
}

VX_multi_edit::VX_multi_edit(TComponent* owner) : TCustomMemo(owner), gridCapability_(this)
{
    button_ = vx_entry::make_edit_button(this);
}

VX_multi_edit::~VX_multi_edit()
{
    gridCapability_.set_grid(nullptr);
    vcl::Free(button_);
}

UnicodeString VX_multi_edit::getText()
{
    const UnicodeString text = Text();
    return flushReturns_ ? flush_returns(text) : text;
}

void VX_multi_edit::setText(const UnicodeString& text) { SetText(flushReturns_ ? flush_returns(text) : text); }

void VX_multi_edit::set_flush_ret(bool flush)
{
    flushReturns_ = flush;
    // Switching it off leaves the text as it is: breaks that were already flattened do not come
    // back.
    if (flush)
        SetText(flush_returns(Text()));
}

bool VX_multi_edit::get_show_button() const { return button_->Visible(); }

void VX_multi_edit::set_show_button(bool show)
{
    button_->SetVisible(show);
    if (HandleAllocated())
        SetEditRect();
}

void VX_multi_edit::set_color(int index, TColor colour)
{
    if (colors_.set(index, colour, 6))
        Update();
}

TColor VX_multi_edit::get_color(int index) const { return index >= 0 && index < 6 ? colors_.slot[index] : clNone; }

void VX_multi_edit::select_next() { vx_entry::select_next(this); }

void VX_multi_edit::draw_border(HDC dc, RECT& rect)
{
    vx_entry::draw_border(dc, rect, colors_.slot[Focused() ? vx_entry::ColorActvBorder : vx_entry::ColorNormBorder]);
}

void VX_multi_edit::SetEditRect()
{
    if (!HandleAllocated())
        return;
    RECT client{}, window{};
    GetClientRect(Handle(), &client);
    GetWindowRect(Handle(), &window);
    const bool noBorder = BorderStyle() == bsNone;
    const int width = button_->Width();
    // Take a borderless control with a 100 by 20 client, a visible button 17 wide and no Ctl3D:
    // left is 6, top 2, right 100 - 2 - 17 - 2 = 79 and bottom 21.
    RECT format{noBorder ? 4 : 0, noBorder ? 2 : 0, client.right - client.left - 2,
                client.bottom - client.top + 1};
    if (button_->Visible())
        format.right -= width;
    if (!Ctl3D()) {
        format.left = noBorder ? 6 : 2;
        format.right -= 2;
    }
    SendMessageW(Handle(), EM_SETRECTNP, 0, LPARAM(&format));
    SendMessageW(Handle(), EM_GETRECT, 0, LPARAM(&format));
    if (ComponentState().Contains(csDesigning)) {
        button_->SetBounds(-width, -button_->Height(), width, button_->Height());
        return;
    }
    if (!button_->Visible())
        return;
    const int left = client.right - width;
    const int windowHeight = window.bottom - window.top;
    // With Ctl3D the button takes the window height, less 4 when there is a border. Without Ctl3D
    // it sits one pixel right and down and is 2 shorter.
    if (Ctl3D())
        button_->SetBounds(left, 0, width, noBorder ? windowHeight : windowHeight - 4);
    else
        button_->SetBounds(left + 1, 1, width, windowHeight - 2);
}

void VX_multi_edit::SetFocus() { vx_entry::focus_through_form(this); }

void VX_multi_edit::Update()
{
    vx_entry::apply_focus_colors(this, colors_, Focused());
    TCustomMemo::Update();
    if (HandleAllocated())
        SendMessageW(Handle(), WM_NCPAINT, 1, 0);
}

void VX_multi_edit::CreateWnd()
{
    TCustomMemo::CreateWnd();
    SetEditRect();
}

void VX_multi_edit::DoEnter()
{
    entered_ = true;
    Update();
    cycle_.enter();
    Change();
    if (AutoSelect())
        SelectAll();
    TCustomMemo::DoEnter();
    // save_once runs after AutoSelect and the base entry. It leaves to cycle_ whether saved_,
    // which Esc and return_contents restore, is taken now.
    cycle_.save_once([this] { save_contents(); });
    if (!AutoSelect() && gridCapability_.serves_grid())
        SendMessageW(Handle(), EM_SETSEL, WPARAM(Text().Length()), LPARAM(Text().Length()));
}

void VX_multi_edit::DoExit()
{
    Update();
    // Modified compares the text as getText gives it, flattened or not, with the contents saved on
    // entry.
    SetModified(getText() != saved_);
    TCustomMemo::DoExit();
    // OnExit is asked only while the control was entered.
    if (!cycle_.ask_exit(this, entered_ ? OnExit : TVXExitEvent()))
        return;
    // The grid's handling may move the focus again: no second exit event meanwhile.
    TVXExitEvent handler = std::move(OnExit);
    OnExit = nullptr;
    gridCapability_.do_exit();
    OnExit = std::move(handler);
    // A refused exit has already returned, so entered_ stays set and the next exit asks OnExit
    // again.
    cycle_.exit_completed();
    entered_ = false;
}

void VX_multi_edit::KeyDown(WORD& key, TShiftState shift)
{
    // A key taken by the insert-mode check goes no further, not even to the memo.
    if (check_replace_insert_mode(insertMode_, key, shift))
        return;
    if (key == 'A' && vx_entry::only_ctrl(shift))
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
    TCustomMemo::KeyDown(key, shift);
    if (key == VK_ESCAPE)
        cycle_.escape([this] { return_contents(); }, [this] { SelectAll(); });
    const bool ctrl = shift.Contains(ssCtrl);
    bool handled = false;
    if (key == VK_RETURN && (WantReturns() || ctrl)) {
        // The memo takes the line break, or Ctrl+Enter passes by.
    } else if (key == VK_UP || key == VK_DOWN) {
        // With ArrowGoToNextCtrl, plain Up and Down go to the grid and Ctrl keeps them in the
        // memo. Without it, only Ctrl+Up and Ctrl+Down reach the grid, with Ctrl taken out of the
        // shift state.
        if (arrowGoToNextCtrl_) {
            if (!ctrl)
                handled = gridCapability_.key_down(key, shift);
        } else if (ctrl) {
            handled = gridCapability_.key_down(key, shift >> ssCtrl);
        }
    } else {
        handled = gridCapability_.key_down(key, shift);
        // When no returns are wanted, Enter is also handed to the grid as a CR key press.
        if (!WantReturns() && key == VK_RETURN) {
            wchar_t enter = L'\r';
            gridCapability_.key_press(enter);
        }
    }
    // Enter moves to the next control only when the grid did not take it.
    if (key == VK_RETURN && !WantReturns() && !ctrl && !handled)
        select_next();
    vx_entry::click_on_f4(key, button_);
}

void VX_multi_edit::KeyPress(wchar_t& key)
{
    // An LF character typed without Ctrl is dropped unless the memo wants returns.
    if (!ctrl_held() && !WantReturns() && key == L'\n')
        key = 0;
    // A read-only control is never overwritten: the key goes on to the window, which refuses it.
    if (!insertMode_ && !ReadOnly())
        vx_entry::overtype_key(this, workText_, getText(), key);
    TCustomMemo::KeyPress(key);
    if (!WantReturns())
        gridCapability_.key_press(key);
    // This is checked after the base KeyPress, which may have cleared the key. Esc then restores
    // the saved contents and selects everything.
    if (key == 27) {
        return_contents();
        SelectAll();
    }
}


void VX_multi_edit::drawFlatFrame()
{
    if (HandleAllocated() && isFlatFrame())
        vx_entry::draw_window_border(Handle(), colors_.slot[Focused() ? vx_entry::ColorActvBorder : vx_entry::ColorNormBorder]);
}

void VX_multi_edit::eraseBackground(TMessage& message)
{
    drawFlatFrame();
    if (!is_window_sizing) {
        TCustomMemo::WndProc(message);
        return;
    }
    // While a resizable dialog is dragged the text is not erased: only the margins and the room
    // below the last line are filled.
    HDC dc = HDC(message.WParam);
    RECT text{};
    SendMessageW(Handle(), EM_GETRECT, 0, LPARAM(&text));
    vx_entry::fill_text_margins(Handle(), dc, text, Color());
    RECT measure{0, 0, 0, 0};
    // The height of "My" on one line in the DC's font, less 3, is taken per line. For example, 4
    // lines of 16 pixels move the top down 4 × 13 = 52.
    DrawTextW(dc, L"My", 2, &measure, DT_CALCRECT | DT_SINGLELINE);
    const int lines = int(SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0));
    text.top += lines * (measure.bottom - measure.top - 3);
    if (text.top < text.bottom) {
        HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(Color())) & 0xFFFFFF);
        FillRect(dc, &text, brush);
        DeleteObject(brush);
    }
    message.Result = 1;
}

void VX_multi_edit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        eraseBackground(message);
        return;
    case WM_CONTEXTMENU:
        if (defaultPopup_) {
            // DefaultHandler takes the message past the framework's popup handling.
            DefaultHandler(message);
            return;
        }
        break;
    case WM_GETDLGCODE:
        TCustomMemo::WndProc(message);
        if (gridCapability_.serves_grid() || !WantReturns())
            message.Result |= DLGC_WANTALLKEYS;
        return;
    default:
        break;
    }
    TCustomMemo::WndProc(message);
    // After the base handling, the frame is painted over the control's own painting, and the
    // formatting rectangle follows size and focus changes.
    switch (message.Msg) {
    case WM_PAINT:
    case WM_NCPAINT:
        drawFlatFrame();
        break;
    case WM_SIZE:
    case WM_SETFOCUS:
        SetEditRect();
        break;
    default:
        break;
    }
}
