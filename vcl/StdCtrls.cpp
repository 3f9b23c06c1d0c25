/*
 * Implements the label, the push button and the single-line edit over DrawText and the system's
 * BUTTON and EDIT window classes. Styles that a window reads only when it is made are applied in
 * CreateParams, so their setters call RecreateWnd. Settings the window can take while it lives are
 * sent as messages when a handle exists and kept in fields otherwise; CreateHandle sends the text
 * limit and password character once the window is made. Notifications come back through each
 * WndProc as CN_COMMAND and CM_ messages and become Click, Change or a new size, while the rest
 * goes on to the base class.
 */
#include "vcl/StdCtrls.h"

#include "vcl/Forms.h"

namespace vcl {

// ---- TCustomLabel -------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner)
{
    // csOpaque is in the initial set, so a new label is not Transparent and fills its face in
    // Paint.
    controlStyle_ = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable, csOpaque};
    // A label takes its parent's colour, as the VCL's does: it paints its face over the parent's.
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
}

UINT TCustomLabel::drawTextFlags() const
{
    UINT flags = DT_EXPANDTABS;
    if (wordWrap_)
        flags |= DT_WORDBREAK;
    if (!showAccelChar_)
        flags |= DT_NOPREFIX;
    switch (alignment_) {
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    default: flags |= DT_LEFT; break;
    }
    return flags;
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect client = ClientRect();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(client);
    }
    canvas->Brush()->SetStyle(bsClear);
    const UnicodeString text = Caption();
    RECT r = client;
    // For tlCenter or tlBottom the text is first measured at the client width, then its top is
    // moved: a client 40 high with text 16 high puts the top at 12 centred or 24 at the bottom.
    if (layout_ != tlTop) {
        RECT measured = r;
        DrawTextW(canvas->Handle(), text.c_str(), text.Length(), &measured, drawTextFlags() | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        r.top = layout_ == tlCenter ? (client.Height() - height) / 2 : client.Height() - height;
    }
    // A disabled label is drawn in the system's gray text colour, set straight on the DC, and
    // returns before the font colour is applied.
    if (!Enabled()) {
        SetTextColor(canvas->Handle(), GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(canvas->Handle(), text.c_str(), text.Length(), &r, drawTextFlags());
        return;
    }
    canvas->Font()->SetColor(Font()->Color());
    DrawTextW(canvas->Handle(), text.c_str(), text.Length(), &r, drawTextFlags());
}

void TCustomLabel::AdjustBounds()
{
    if (!autoSize_)
        return;
    TCanvas* canvas = Canvas();
    // The canvas must carry the control's font before measuring, or the size would be that of
    // another font.
    canvas->Font()->Assign(Font());
    // An empty caption is measured as one space, so an auto-sized label keeps the height of a line
    // instead of shrinking to nothing.
    const UnicodeString text = Caption().IsEmpty() ? UnicodeString(L" ") : Caption();
    // With WordWrap the width stays and DT_CALCRECT finds the height for it; without, a zero width
    // lets the rectangle grow to the text's width.
    RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
    DrawTextW(canvas->Handle(), text.c_str(), text.Length(), &r, drawTextFlags() | DT_CALCRECT);
    int left = Left();
    // A right-justified label that does not wrap keeps its right edge: left 100, width 65 and text
    // 40 wide give left 125, width 40.
    if (!wordWrap_ && alignment_ == taRightJustify)
        left += Width() - (r.right - r.left);
    SetBounds(left, Top(), wordWrap_ ? Width() : r.right - r.left, r.bottom - r.top);
}

void TCustomLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout layout)
{
    layout_ = layout;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool transparent)
{
    // Transparent is only the absence of csOpaque, which Paint reads through Transparent().
    if (transparent)
        controlStyle_ >> csOpaque;
    else
        controlStyle_ << csOpaque;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool show)
{
    showAccelChar_ = show;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::WndProc(TMessage& message)
{
    switch (message.Msg) {
    // A new caption or font changes the text's size, so the bounds are recomputed before the
    // repaint.
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        AdjustBounds();
        Invalidate();
        return;
    default:
        TGraphicControl::WndProc(message);
    }
}

// ---- TButtonControl / TButton -------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner)
{
    controlStyle_ = TControlStyle{csSetCaption, csDoubleClicks};
    SetTabStop(true);
}

void TButtonControl::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    // BS_MULTILINE is read only in CreateParams, so the window has to be made again.
    RecreateWnd();
}

void TButtonControl::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"BUTTON");
    if (wordWrap_)
        params.Style |= BS_MULTILINE;
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void TButton::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    // active_ chooses the style at creation; later changes go through setActive's BM_SETSTYLE.
    params.Style |= active_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool isDefault)
{
    default_ = isDefault;
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    // When a button holds the form's focus only that button is active; otherwise the Default flag
    // decides.
    setActive(dynamic_cast<TButton*>(focused) ? focused == this : isDefault);
}

void TButton::setActive(bool active)
{
    active_ = active;
    if (HandleAllocated())
        SendMessageW(Handle(), BM_SETSTYLE, active ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click()
{
    // The form's ModalResult is set before the inherited Click runs.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CN_COMMAND:
        if (HIWORD(message.WParam) == BN_CLICKED)
            Click();
        return;
    case CM_FOCUSCHANGED: {
        // A button taking the focus becomes the one Enter presses; every other button falls back
        // to its Default flag.
        auto* focused = reinterpret_cast<TWinControl*>(message.LParam);
        setActive(dynamic_cast<TButton*>(focused) ? focused == this : default_);
        return;
    }
    case CM_DIALOGKEY:
        // Enter or Esc presses the button only with no Shift, Ctrl or Alt held and when it can
        // take the focus; Result 1 marks the key as used.
        if (((message.WParam == VK_RETURN && active_) || (message.WParam == VK_ESCAPE && cancel_)) &&
            KeyboardStateToShiftState().Empty() && CanFocus()) {
            Click();
            message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TButtonControl::WndProc(message);
}

// ---- TCustomEdit --------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner)
{
    controlStyle_ = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    // On without adjusting: the height follows the font once the window is made.
    TControl::SetAutoSize(true);
}

void TCustomEdit::SetAutoSize(bool autoSize)
{
    // Returning when nothing changes avoids a needless height adjustment.
    if (autoSize == AutoSize())
        return;
    TControl::SetAutoSize(autoSize);
    UpdateHeight();
}

void TCustomEdit::UpdateHeight()
{
    // Only an auto-sized bordered edit gets a fixed height; otherwise csFixedHeight is removed so
    // the height can be set freely.
    if (AutoSize() && borderStyle_ == bsSingle) {
        controlStyle_ << csFixedHeight;
        AdjustHeight();
    } else {
        controlStyle_ >> csFixedHeight;
    }
}

// The font's height plus room for the border and the text's margins: four pixels of the
// system's border width above and below the text with Ctl3D, three without.
void TCustomEdit::AdjustHeight()
{
    HDC dc = GetDC(nullptr);
    // A screen DC lets the font be measured before the edit has a window; the old object is
    // selected back before the DC is released.
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // With a border width of 1 and Ctl3D, a font 13 high gives 13 + 8 = 21, the constructor's
    // height.
    const int border = GetSystemMetrics(SM_CYBORDER) * (Ctl3D() ? 8 : 6);
    SetHeight(int(metrics.tmHeight) + border);
}

void TCustomEdit::CreateWnd()
{
    TWinControl::CreateWnd();
    // The height is set after the window exists, since only then does it follow the font.
    UpdateHeight();
}

void TCustomEdit::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"EDIT");
    params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (readOnly_)
        params.Style |= ES_READONLY;
    if (passwordChar_)
        params.Style |= ES_PASSWORD;
    if (charCase_ == ecUpperCase)
        params.Style |= ES_UPPERCASE;
    if (charCase_ == ecLowerCase)
        params.Style |= ES_LOWERCASE;
    if (!hideSelection_)
        params.Style |= ES_NOHIDESEL;
    if (oemConvert_)
        params.Style |= ES_OEMCONVERT;
    if (numbersOnly_)
        params.Style |= ES_NUMBER;
    if (alignment_ == taRightJustify)
        params.Style |= ES_RIGHT;
    else if (alignment_ == taCenter)
        params.Style |= ES_CENTER;
    // With Ctl3D the border is the sunken client edge; without, a flat WS_BORDER.
    if (borderStyle_ == bsSingle) {
        if (Ctl3D())
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

void TCustomEdit::CreateHandle()
{
    TWinControl::CreateHandle();
    // A limit of 0 makes the edit use the system's default maximum.
    SendMessageW(Handle(), EM_LIMITTEXT, WPARAM(maxLength_), 0);
    if (passwordChar_)
        SendMessageW(Handle(), EM_SETPASSWORDCHAR, WPARAM(passwordChar_), 0);
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

void TCustomEdit::SetMaxLength(int length)
{
    maxLength_ = length;
    if (HandleAllocated())
        SendMessageW(Handle(), EM_LIMITTEXT, WPARAM(length), 0);
}

void TCustomEdit::SetPasswordChar(wchar_t c)
{
    passwordChar_ = c;
    // ES_PASSWORD is chosen only at creation, so the window is remade; CreateHandle then sends the
    // character.
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase charCase)
{
    charCase_ = charCase;
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool hide)
{
    hideSelection_ = hide;
    RecreateWnd();
}

void TCustomEdit::SetOEMConvert(bool convert)
{
    oemConvert_ = convert;
    RecreateWnd();
}

void TCustomEdit::SetNumbersOnly(bool numbersOnly)
{
    numbersOnly_ = numbersOnly;
    RecreateWnd();
}

void TCustomEdit::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    RecreateWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    RecreateWnd();
    // The border changes the needed height, so the height is updated after the window is remade.
    UpdateHeight();
}

bool TCustomEdit::Modified()
{
    // With a window the edit's own modify flag answers; modified_ only holds what was last set.
    return HandleAllocated() ? SendMessageW(Handle(), EM_GETMODIFY, 0, 0) != 0 : modified_;
}

void TCustomEdit::SetModified(bool modified)
{
    modified_ = modified;
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETMODIFY, modified, 0);
}

int TCustomEdit::SelStart()
{
    DWORD start = 0;
    // EM_GETSEL writes the 0-based start and end positions into the DWORDs passed by address.
    SendMessageW(Handle(), EM_GETSEL, WPARAM(&start), 0);
    return int(start);
}

void TCustomEdit::SetSelStart(int start) { SendMessageW(Handle(), EM_SETSEL, WPARAM(start), LPARAM(start)); }

int TCustomEdit::SelLength()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return int(end - start);
}

void TCustomEdit::SetSelLength(int length)
{
    // The length counts from the current start: start 3 and length 2 select the characters at 3
    // and 4.
    const int start = SelStart();
    SendMessageW(Handle(), EM_SETSEL, WPARAM(start), LPARAM(start + length));
}

// SubString counts from 1, hence the +1 on the 0-based start.
UnicodeString TCustomEdit::SelText() { return GetText().SubString(SelStart() + 1, SelLength()); }

void TCustomEdit::SetSelText(const UnicodeString& text)
{
    SendMessageW(Handle(), EM_REPLACESEL, TRUE, LPARAM(text.c_str()));
}

// A start of 0 and an end of -1 select the whole text.
void TCustomEdit::SelectAll() { SendMessageW(Handle(), EM_SETSEL, 0, -1); }

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CN_COMMAND:
        if (HIWORD(message.WParam) == EN_CHANGE)
            Change();
        return;
    case CM_TEXTCHANGED:
        // Text set from code: a single-line window sends EN_CHANGE itself; a multi-line one
        // sends nothing for WM_SETTEXT.
        if (!HandleAllocated() || (GetWindowLongW(Handle(), GWL_STYLE) & ES_MULTILINE))
            Change();
        return;
    case CM_CTL3DCHANGED:
        // The base class handles Ctl3D first; the window is then remade for its new border and the
        // height redone.
        TWinControl::WndProc(message);
        RecreateWnd();
        UpdateHeight();
        return;
    case CM_FONTCHANGED:
        TWinControl::WndProc(message);
        if (HandleAllocated())
            UpdateHeight();
        return;
    case CM_ENTER:
        // AutoSelect selects everything on entering the edit, except while the left button is
        // down, so a click can place the caret.
        if (autoSelect_ && !(GetKeyState(VK_LBUTTON) < 0))
            SelectAll();
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

} // namespace vcl
