// The single-line entry control: colours, entry cycle, keys, overtype, frame and button.
#include "vx_standard_edit.h"

#include "vx_window_sizing.h"
#include "winlibvx.h"

using namespace vcl;

VX_standard_edit::VX_standard_edit(TComponent* owner) : TCustomEdit(owner), gridCapability_(this)
{
    button_ = vx_entry::make_edit_button(this);
}

VX_standard_edit::~VX_standard_edit()
{
    gridCapability_.set_grid(nullptr);
    vcl::Free(button_);
}

void VX_standard_edit::set_color(int index, TColor colour)
{
    if (colors_.set(index, colour, 6))
        Update();
}

TColor VX_standard_edit::get_color(int index) const
{
    return index >= 0 && index < 6 ? colors_.slot[index] : clNone;
}

bool VX_standard_edit::get_show_button() const { return button_->Visible(); }

void VX_standard_edit::set_show_button(bool show)
{
    button_->SetVisible(show);
    if (HandleAllocated())
        SetEditRect();
}

void VX_standard_edit::select_next() { vx_entry::select_next(this); }

// A flat control draws its frame in the active colour while it has the focus and in the normal
// colour otherwise; see isFlatFrame for when that frame is drawn at all.
void VX_standard_edit::draw_border(HDC dc, RECT& rect)
{
    vx_entry::draw_border(dc, rect, Focused() ? ColorActvBorder() : ColorNormBorder());
}

void VX_standard_edit::SetEditRect()
{
    // Margins and the button's place come from the window's own client and window rectangles, so
    // nothing can be done before the window exists.
    if (!HandleAllocated())
        return;
    const int width = button_->Width();
    // The right margin of the text equals the button's width, so typed text stops at the button's
    // left edge instead of running under it.
    if (button_->Visible())
        SendMessageW(Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, width));
    if (ComponentState().Contains(csDesigning)) {
        // At design time the button is parked just above and to the left of the client area, out
        // of sight, and keeps its size.
        button_->SetBounds(-width, -button_->Height(), width, button_->Height());
        return;
    }
    if (!button_->Visible())
        return;
    RECT client{}, window{};
    GetClientRect(Handle(), &client);
    GetWindowRect(Handle(), &window);
    const int windowHeight = window.bottom - window.top;
    // Example: a client width of 100, a button width of 18 and a window height of 21 give left 82
    // and top 1; with visual styles, left 81 and top 0.
    int left = client.right - width;
    int top = 1;
    if (VX_edit_button::get_visual_styles_enabled()) {
        left -= 1;
        top = 0;
    }
    // With Ctl3D the button starts at row 0, and with a border it is 4 pixels shorter than the
    // window (17 here). Without Ctl3D it moves one pixel right and loses top at both ends: 83 and
    // 19 high, or 82 and 21 high with visual styles.
    if (Ctl3D())
        button_->SetBounds(left, 0, width, BorderStyle() != bsNone ? windowHeight - 4 : windowHeight);
    else
        button_->SetBounds(left + 1, top, width, windowHeight - 2 * top);
}

void VX_standard_edit::SetFocus() { vx_entry::focus_through_form(this); }

void VX_standard_edit::Update()
{
    // With ParentColor only the text colour is forced to the normal one; the background stays the
    // parent's and the focus swap is skipped.
    if (ParentColor()) {
        if (Font()->Color() != ColorNormFrgr())
            Font()->SetColor(ColorNormFrgr());
    } else {
        vx_entry::apply_focus_colors(this, colors_, Focused());
    }
    TCustomEdit::Update();
    if (HandleAllocated())
        SendMessageW(Handle(), WM_NCPAINT, 1, 0);
}

void VX_standard_edit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    SetEditRect();
}

void VX_standard_edit::DoEnter()
{
    // Update runs first so the active colours show as the control is entered. The contents are
    // saved only after the framework's enter handling has run.
    Update();
    cycle_.enter();
    if (AutoSelect())
        SelectAll();
    TCustomEdit::DoEnter();
    cycle_.save_once([this] { save_contents(); });
}

void VX_standard_edit::DoExit()
{
    Update();
    std::function<void()> restore;
    // Only controls that override restores_on_refused_exit pass a restore step to the cycle.
    if (restores_on_refused_exit())
        restore = [this] { return_contents(); };
    // A refused exit stops here, before the grid hook or the cycle learn of it.
    if (!cycle_.ask_exit(this, OnExit, restore))
        return;
    gridCapability_.do_exit();
    cycle_.exit_completed();
}

void VX_standard_edit::KeyDown(WORD& key, TShiftState shift)
{
    // A key taken by the insert-mode switch goes no further: the edit, Esc, Enter and F4 handling
    // never see it.
    if (check_replace_insert_mode(insertMode_, key, shift))
        return;
    if (key == 'A' && vx_entry::only_ctrl(shift))
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
    TCustomEdit::KeyDown(key, shift);
    // Esc runs the cycle with two steps: one puts the saved contents back, the other selects all.
    if (key == VK_ESCAPE)
        cycle_.escape([this] { return_contents(); }, [this] { SelectAll(); });
    const bool handled = gridCapability_.key_down(key, shift);
    // Enter moves to the next tab stop only when the grid hook did not take the key.
    if (key == VK_RETURN && !handled)
        select_next();
    vx_entry::click_on_f4(key, button_);
}

void VX_standard_edit::check_char_range(wchar_t& key) { vx_entry::check_char_range(charRange_, key); }

void VX_standard_edit::KeyPress(wchar_t& key)
{
    // The range check gets the key by reference and may change it before overtype and the window
    // see it.
    check_char_range(key);
    // A read-only control is never overwritten: the key goes on to the window, which refuses it.
    if (!insertMode_ && !ReadOnly())
        vx_entry::overtype_key(this, workText_, Text(), key);
    TCustomEdit::KeyPress(key);
    // The grid hook sees the key after the framework has processed it.
    gridCapability_.key_press(key);
}

bool VX_standard_edit::isFlatFrame() const { return !Ctl3D() && BorderStyle() == bsSingle; }

void VX_standard_edit::drawFlatFrame()
{
    if (HandleAllocated() && isFlatFrame())
        vx_entry::draw_window_border(Handle(), Focused() ? ColorActvBorder() : ColorNormBorder());
}

void VX_standard_edit::eraseBackground(TMessage& message)
{
    // The flat frame is drawn again on every background erase.
    drawFlatFrame();
    if (!is_window_sizing) {
        TCustomEdit::WndProc(message);
        return;
    }
    // While a resizable dialog is dragged only the margins around the text are filled, so the
    // text does not flicker.
    RECT text{};
    // EM_GETRECT gives the formatting rectangle of the text. Setting Result to 1 tells the system
    // the background has been erased.
    SendMessageW(Handle(), EM_GETRECT, 0, LPARAM(&text));
    vx_entry::fill_text_margins(Handle(), HDC(message.WParam), text, Color());
    message.Result = 1;
}

// Text set from code runs Change once, through the framework's edit: from the window's own change
// notice when a single-line window exists, else from the text-changed notification. Running it
// here on that notification as well fired OnChange twice for every text set.
void VX_standard_edit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_CONTEXTMENU:
        // DefaultHandler skips the framework's popup handling, so the window's own edit menu
        // opens.
        if (defaultPopup_) {
            DefaultHandler(message);
            return;
        }
        break;
    case WM_ERASEBKGND:
        eraseBackground(message);
        return;
    default:
        break;
    }
    TCustomEdit::WndProc(message);
    // The frame is drawn after the framework has painted, so its painting cannot cover it. A size
    // or focus change moves the button again.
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
