/*
 * Implements the two dialog bases. TSizeForm enforces its minimum size both during a border drag
 * (WM_SIZING) and through reset_dimentions, and tracks size changes for size_dxdy. It applies
 * styles and the insert mode once construction has finished. Class-wide statics hold the default
 * styles and the restyling callback. initialize copies the styles into each form, and DoShow hands
 * them to the callback at every show. Background erasing is suppressed, and PaintWindow fills the
 * client instead.
 */
#include "vx_sizeform.h"

#include "vx_captionpanel.h"
#include "vx_window_sizing.h"
#include "winlibvx.h"

using namespace vcl;

TVXForm::TVXForm(TComponent* owner) : TForm(owner) {}

TVXForm::TVXForm(TComponent* owner, bool) : TForm(owner, 0) {}

// Class-wide defaults, null until set_default_elem_font. A form initialized before that keeps null
// styles.
bool TSizeForm::isDebugMode = false;
VX_FONT* TSizeForm::m_stat_fnt_scr = nullptr;
TEXT_ELEM* TSizeForm::m_stat_elem_scr = nullptr;
VX_FONT* TSizeForm::m_stat_fnt_prnt = nullptr;
TEXT_ELEM* TSizeForm::m_stat_elem_prnt = nullptr;
TSizeFormUpdateDesign TSizeForm::m_stat_update_design = nullptr;

TSizeForm::TSizeForm() : TVXForm(nullptr), initializePending_(true) {}

TSizeForm::TSizeForm(bool dummy) : TVXForm(nullptr, dummy), initializePending_(true) {}

// initializePending_ stays false here, so such a form keeps null styles until set_elem_font.
TSizeForm::TSizeForm(TComponent*) : TVXForm(nullptr) {}

TSizeForm::~TSizeForm()
{
    // Freed on its own, the panel leaves the form's list of owned components.
    vcl::Free(name_panel);
    name_panel = nullptr;
}

void TSizeForm::AfterConstruction()
{
    if (initializePending_) {
        // Cleared before the call, so initialize runs at most once per form.
        initializePending_ = false;
        initialize();
    }
    // The application owns the insert mode; without a hook to ask, dialogs start inserting.
    bool insert = true;
    if (Application && Application->OnMessage) {
        MSG message{};
        message.hwnd = Application->Handle();
        // The question goes to the application's OnMessage hook with lParam 1 (insert), and the
        // answer is read back from lParam. A hook that ignores the message leaves insert on.
        message.message = VX_MSG_GET_INSERT_MODE;
        message.wParam = 0;
        message.lParam = 1;
        bool handled = false;
        Application->OnMessage(message, handled);
        insert = message.lParam != 0;
    }
    set_insert_mode(insert);
    TVXForm::AfterConstruction();
}

void TSizeForm::initialize()
{
    fnt_scr = m_stat_fnt_scr;
    elem_scr = m_stat_elem_scr;
    fnt_prnt = m_stat_fnt_prnt;
    elem_prnt = m_stat_elem_prnt;
    if (isDebugMode)
        createPanelName();
}

void TSizeForm::construct_form(int minWidth, int minHeight)
{
    min_width = minWidth;
    min_height = minHeight;
    last_width = Width();
    last_height = Height();
}

void TSizeForm::set_min_dimentions(int value, MIN_VALUE_type kind)
{
    if (kind == min_value_height)
        min_height = value;
    else if (kind == min_value_width)
        min_width = value;
}

int TSizeForm::get_min_dimentions(MIN_VALUE_type kind) const
{
    if (kind == min_value_height)
        return min_height;
    if (kind == min_value_width)
        return min_width;
    return 0;
}

void TSizeForm::reset_dimentions()
{
    // Only raises the size; a larger form is left as it is.
    if (Width() < min_width)
        SetWidth(min_width);
    if (Height() < min_height)
        SetHeight(min_height);
}

void TSizeForm::size_dxdy(int& dx, int& dy)
{
    reset_dimentions();
    // With last 400 by 300 and now 450 by 300, dx is 50 and dy 0. An unchanged size leaves the
    // last size as it was.
    if (Width() == last_width && Height() == last_height) {
        dx = dy = 0;
        return;
    }
    dx = Width() - last_width;
    dy = Height() - last_height;
    last_width = Width();
    last_height = Height();
}

void TSizeForm::set_default_elem_font(TSizeFormUpdateDesign callback, VX_FONT* fntScr, TEXT_ELEM* elemScr,
                                      VX_FONT* fntPrnt, TEXT_ELEM* elemPrnt)
{
    m_stat_update_design = callback;
    m_stat_fnt_scr = fntScr;
    m_stat_elem_scr = elemScr;
    m_stat_fnt_prnt = fntPrnt;
    m_stat_elem_prnt = elemPrnt;
}

void TSizeForm::set_elem_font(VX_FONT* fntScr, TEXT_ELEM* elemScr, VX_FONT* fntPrnt, TEXT_ELEM* elemPrnt)
{
    fnt_scr = fntScr;
    elem_scr = elemScr;
    fnt_prnt = fntPrnt;
    elem_prnt = elemPrnt;
}

void TSizeForm::update_design() { update_design_control(this); }

void TSizeForm::update_design_control(TControl* control)
{
    if (m_stat_update_design)
        m_stat_update_design(control, true, fnt_scr, elem_scr, fnt_prnt, elem_prnt);
}

void TSizeForm::set_insert_mode(bool insert) { ::set_insert_mode(this, insert); }

void TSizeForm::SelectTabStopped(TWinControl* control, bool forward) { SelectNext(control, forward, true); }

TWinControl* TSizeForm::get_active_control()
{
    TCustomForm* form = GetParentForm(this);
    return form ? form->ActiveControl() : nullptr;
}

void TSizeForm::set_active_control(TWinControl* control)
{
    TCustomForm* form = GetParentForm(this);
    if (!form || !control)
        return;
    // A control that cannot take the focus now must not become the active control: the form
    // would try to focus it when it is activated.
    const TControl* step = control;
    // Walks up from the control itself. It stops at the form, or past the top when the control is
    // not on it.
    for (; step && step != form; step = step->Parent())
        if (!step->Visible() || !step->Enabled())
            return;
    if (step != form)
        return; // not on this form
    form->SetActiveControl(control);
}

void TSizeForm::createPanelName()
{
    // Any earlier panel is freed first, so repeated calls keep a single panel.
    vcl::Free(name_panel);
    name_panel = nullptr;
    const UnicodeString caption = L"T" + Name();
    auto* panel = New<VX_Panel>(this);
    panel->SetParent(this);
    panel->SetCaption(caption);
    // 8 pixels of width per caption character. The bottom-left anchors keep the panel on the
    // bottom edge as the form resizes.
    panel->SetBounds(0, ClientHeight() - 20, 8 * caption.Length(), 20);
    panel->SetAnchors(TAnchors{akLeft, akBottom});
    panel->BringToFront();
    panel->Show();
    name_panel = panel;
}

void TSizeForm::Notification(TComponent* component, TOperation operation)
{
    TVXForm::Notification(component, operation);
    // Clears the pointer when the panel is destroyed elsewhere, so the destructor never frees it
    // twice.
    if (operation == opRemove && component == name_panel)
        name_panel = nullptr;
}

void TSizeForm::CreateWnd() { TVXForm::CreateWnd(); }

void TSizeForm::PaintWindow(HDC dc)
{
    RECT client{};
    GetClientRect(Handle(), &client);
    // A solid brush is created and deleted on every paint.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    TVXForm::PaintWindow(dc);
}

void TSizeForm::DoShow()
{
    update_design();
    TVXForm::DoShow();
}

void TSizeForm::form_sizing(WPARAM edge, RECT* proposed)
{
    // The minimum is a client size. AdjustWindowRectEx turns it into a window size for the form's
    // styles (no menu), the size WM_SIZING's rectangle holds.
    RECT minimum{0, 0, min_width, min_height};
    const DWORD style = DWORD(GetWindowLongPtrW(Handle(), GWL_STYLE));
    const DWORD exStyle = DWORD(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    AdjustWindowRectEx(&minimum, style, FALSE, exStyle);
    const int width = minimum.right - minimum.left;
    const int height = minimum.bottom - minimum.top;
    if (proposed->right - proposed->left < width) {
        // Dragging a left edge keeps the right edge fixed. With a minimum width of 300, a left
        // drag to left 100 and right 350 sets left to 50. Any other edge moves the right side
        // instead.
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            proposed->left = proposed->right - width;
        else
            proposed->right = proposed->left + width;
    }
    if (proposed->bottom - proposed->top < height) {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            proposed->top = proposed->bottom - height;
        else
            proposed->bottom = proposed->top + height;
    }
}

void TSizeForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SIZING:
        form_sizing(message.WParam, reinterpret_cast<RECT*>(message.LParam));
        // Answered here without the base handler.
        message.Result = TRUE;
        return;
    case WM_ERASEBKGND:
        // Reports the background as erased so it is never cleared; PaintWindow fills it instead.
        message.Result = 1;
        return;
    case WM_ENTERSIZEMOVE:
        // Raised for the whole modal move or size loop; the message still reaches the base
        // handler.
        is_window_sizing = true;
        break;
    case WM_EXITSIZEMOVE:
        is_window_sizing = false;
        break;
    default:
        break;
    }
    TVXForm::WndProc(message);
}
