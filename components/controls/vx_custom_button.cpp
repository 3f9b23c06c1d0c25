/*
 * Paints the button and runs its drop-down. Paint draws the background through one of the three
 * class-wide handlers, chosen by state, then the image and caption unless the button is a
 * separator, and finally a disabled look. The client area is split the same way for drawing and
 * sizing: an image square on the left when there is a caption, and the strip taken off the right
 * or bottom when there is a pop-up menu. A left press on the strip, or anywhere with
 * WholeBtnDropDown, refills the pop-up menu from the menu item's children and opens it below the
 * button. Notification clears the image list or menu item pointer when that component is freed.
 */
#include "vx_custom_button.h"

#include "vx_buttons_published.h"

#include "vcl/Forms.h"

using namespace vcl;

VX_ButtonDrawEvent VX_custom_button::m_draw_normal;
VX_ButtonDrawEvent VX_custom_button::m_draw_hover;
VX_ButtonDrawEvent VX_custom_button::m_draw_down;

namespace {

// The width of a text in a font, measured on the screen's DC (the button may not be painting).
int text_width(TFont* font, const UnicodeString& text)
{
    // Empty text is measured as 0 without taking a screen DC.
    if (text.IsEmpty())
        return 0;
    // The font is selected into the screen DC and its old object put back before the DC is
    // released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), text.Length(), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// The pop-up menu's copy of one child of the button's menu item.
void copy_item(TMenuItem* from, TMenuItem* to)
{
    to->SetCaption(from->Caption());
    to->SetAction(from->Action());
    to->SetShortCut(from->ShortCut());
    to->SetChecked(from->Checked());
    to->SetDefault(from->Default());
    to->SetGroupIndex(from->GroupIndex());
    to->SetHelpContext(from->HelpContext());
    to->SetEnabled(from->Enabled());
    to->SetHint(from->Hint());
    to->SetTag(from->Tag());
    to->SetImageIndex(from->ImageIndex());
    to->SetRadioItem(from->RadioItem());
    to->SetVisible(from->Visible());
    to->OnClick = from->OnClick;
    to->OnDrawItem = from->OnDrawItem;
    to->OnAdvancedDrawItem = from->OnAdvancedDrawItem;
    to->OnMeasureItem = from->OnMeasureItem;
}

} // namespace

VX_custom_button::VX_custom_button(TComponent* owner) : TSpeedButton(owner) { RegisterVxButtonsPublished(); }

void VX_custom_button::SetVertical(bool vertical)
{
    vertical_ = vertical;
    Invalidate();
}

void VX_custom_button::SetDownWhenDisabled(bool value)
{
    downWhenDisabled_ = value;
    Invalidate();
}

void VX_custom_button::SetDropDownWidth(int width)
{
    dropDownWidth_ = width;
    Invalidate();
}

void VX_custom_button::SetWholeBtnDropDown(bool value)
{
    wholeBtnDropDown_ = value;
    Invalidate();
}

void VX_custom_button::set_selected(bool selected)
{
    selected_ = selected;
    Invalidate();
}

void VX_custom_button::SetPosition(VX_BUTTON_POS position)
{
    position_ = position;
    Invalidate();
}

void VX_custom_button::setImageList(TCustomImageList* list)
{
    // Only a change between no list and some list resizes, because the width depends on whether an
    // image exists; swapping one list for another only repaints.
    const bool had = imageList_ != nullptr;
    imageList_ = list;
    // Registers for Notification, which drops imageList_ when the list is freed.
    if (list)
        list->FreeNotification(this);
    if (had != (list != nullptr))
        AdjustSize();
    Invalidate();
}

void VX_custom_button::setMenuItem(TMenuItem* item)
{
    menuItem_ = item;
    if (item)
        item->FreeNotification(this);
}

void VX_custom_button::setImageIndex(int index)
{
    // As with the list, only crossing between -1 and a valid index resizes.
    const bool had = imageIndex_ >= 0;
    imageIndex_ = index;
    if (had != (index >= 0))
        AdjustSize();
    Invalidate();
}

void VX_custom_button::setSeparator(bool separator)
{
    // Skips the resize and repaint when nothing changes.
    if (separator == separator_)
        return;
    separator_ = separator;
    // A separator is always 8 wide, even without AutoSize; AdjustSize gives the same width.
    if (separator_)
        SetWidth(8);
    else
        AdjustSize();
    Invalidate();
}

void VX_custom_button::setShowCaption(bool show)
{
    if (show == showCaption_)
        return;
    showCaption_ = show;
    AdjustSize();
    Invalidate();
}

void VX_custom_button::Notification(TComponent* component, TOperation operation)
{
    TSpeedButton::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == imageList_)
        imageList_ = nullptr;
    if (component == menuItem_)
        menuItem_ = nullptr;
}

bool VX_custom_button::canDrawCaption() { return showCaption_ && !Caption().IsEmpty(); }

bool VX_custom_button::hasAnyImage() { return (imageList_ && imageIndex_ >= 0) || Glyph() != nullptr; }

void VX_custom_button::removeStrip(TRect& r) const
{
    if (vertical_)
        r.Bottom -= dropDownWidth_;
    else
        r.Right -= dropDownWidth_;
}

TRect VX_custom_button::getImageRect()
{
    TRect r = ClientRect();
    // With a caption, the image gets a square as wide as the client height on the left (client
    // 60x24 gives an image rect of 0..24).
    if (canDrawCaption())
        r.Right = r.Bottom;
    else if (PopupMenu())
        removeStrip(r);
    return r;
}

TRect VX_custom_button::getCaptionRect()
{
    TRect r = ClientRect();
    // The caption starts right of the image square and never covers the strip.
    if (hasAnyImage())
        r.Left = r.Bottom;
    if (PopupMenu())
        removeStrip(r);
    return r;
}

void VX_custom_button::drawBackground()
{
    TCanvas* canvas = Canvas();
    const bool enabled = Enabled();
    // Pressed wins over hover or selected, which win over normal. A disabled button gets
    // m_draw_normal here only when pressed with DownWhenDisabled; otherwise Paint draws it
    // afterwards, so a disabled button gets it exactly once.
    if (pressed() && enabled) {
        if (m_draw_down)
            m_draw_down(this, canvas);
    } else if ((overStrip_ || MouseInControl() || selected_) && enabled) {
        if (m_draw_hover)
            m_draw_hover(this, canvas);
    } else if (enabled || (pressed() && downWhenDisabled_)) {
        if (m_draw_normal)
            m_draw_normal(this, canvas);
    }
    // At design time, a frame shows the button's extent, grey for a separator.
    if (ComponentState().Contains(csDesigning)) {
        canvas->Brush()->SetColor(TColor(separator_ ? 0x808080 : 0xFFFFFF));
        canvas->FrameRect(ClientRect());
    }
}

void VX_custom_button::drawImage()
{
    if (!hasAnyImage())
        return;
    const TRect r = getImageRect();
    TCanvas* canvas = Canvas();
    if (imageList_ && imageIndex_ >= 0) {
        // Centred with the remainder rounded to the right: a 16-wide image in a 24-wide rect
        // starts at 4, in a 25-wide rect at 5.
        imageList_->Draw(canvas, r.Left + (r.Width() - imageList_->Width() + 1) / 2,
                         r.Top + (r.Height() - imageList_->Height() + 1) / 2, imageIndex_, Enabled());
        return;
    }
    TBitmap* glyph = Glyph();
    // An empty glyph draws nothing.
    if (glyph->Width() <= 0 || glyph->Height() <= 0)
        return;
    canvas->Draw(r.Left + (r.Width() - glyph->Width() + 1) / 2, r.Top + (r.Height() - glyph->Height() + 1) / 2,
                 glyph);
}

void VX_custom_button::drawCaption()
{
    if (!canDrawCaption())
        return;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    // A disabled caption is drawn in grey.
    if (!Enabled())
        canvas->Font()->SetColor(TColor(0x808080));
    canvas->Brush()->SetStyle(bsClear);
    RECT r = getCaptionRect();
    UINT flags = DT_SINGLELINE | DT_VCENTER;
    // The caption is centred only when there is no image beside it.
    if (!hasAnyImage())
        flags |= DT_CENTER;
    const UnicodeString caption = Caption();
    DrawTextW(canvas->Handle(), caption.c_str(), caption.Length(), &r, flags);
}

void VX_custom_button::Paint()
{
    drawBackground();
    if (!separator_) {
        drawImage();
        drawCaption();
    }
    // Handlers draw a disabled look over the whole face, image and caption included.
    if (!Enabled() && m_draw_normal && !(pressed() && downWhenDisabled_))
        m_draw_normal(this, Canvas());
}

bool VX_custom_button::inStrip(int x, int y) const
{
    // The strip is measured from the far edge: with a width of 60 and a strip width of 10, a press
    // at x of 50 or more is in it.
    return vertical_ ? dropDownWidth_ >= Height() - y : dropDownWidth_ >= Width() - x;
}

void VX_custom_button::rebuildMenu(TPopupMenu* menu)
{
    TMenuItem* items = menu->Items();
    items->Clear();
    for (int i = 0; i < menuItem_->Count(); ++i) {
        auto* copy = New<TMenuItem>(items);
        copy_item(menuItem_->Items(i), copy);
        items->Add(copy);
    }
}

void VX_custom_button::showMenu(TMouseButton button, TShiftState shift, int x, int y)
{
    TPopupMenu* menu = PopupMenu();
    // The anchor is the button's bottom-left corner in screen coordinates, taken before the press
    // changes anything.
    const TPoint anchor = ClientToScreen(TPoint(0, Height()));
    TSpeedButton::MouseDown(button, shift, x, y);
    if (menuItem_)
        rebuildMenu(menu);
    if (Parent())
        SetCapture(Parent()->Handle());
    // Hints stay off while the menu is open and are put back afterwards.
    const bool hints = Application->ShowHint();
    Application->SetShowHint(false);
    menu->SetPopupComponent(this);
    menu->Popup(anchor.X, anchor.Y);
    // Popup returns after the menu closes, so the button is set up and repainted at that point.
    state_ = bsUp;
    Invalidate();
    // Released outside the button, so the press that opened the menu clicks nothing.
    TSpeedButton::MouseUp(button, shift, -100, -100);
    Application->SetShowHint(hints);
}

void VX_custom_button::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Only the left button opens the menu, and only when a pop-up menu is set.
    if (button == mbLeft && PopupMenu() && (inStrip(x, y) || wholeBtnDropDown_))
        showMenu(button, shift, x, y);
    else
        TSpeedButton::MouseDown(button, shift, x, y);
}

void VX_custom_button::MouseMove(TShiftState shift, int x, int y)
{
    // The strip is tracked only when it is separate from the face, and the button repaints only
    // when the pointer crosses into or out of it.
    if (PopupMenu() && !wholeBtnDropDown_) {
        const bool over = inStrip(x, y);
        if (over != overStrip_) {
            overStrip_ = over;
            Repaint();
        }
    }
    TSpeedButton::MouseMove(shift, x, y);
}

void VX_custom_button::AdjustSize()
{
    // No sizing happens while loading or when AutoSize is off.
    if (ComponentState().Contains(csLoading) || !AutoSize())
        return;
    const int h = ClientHeight();
    int width = 8;
    if (!separator_) {
        width = canDrawCaption() ? text_width(Font(), Caption()) : 0;
        if (hasAnyImage()) {
            // Example: caption 40, image 16, height 24 gives 40 + 16 + (24-16)*3/2 = 68, and 80
            // with the strip (10 + 2).
            const int iw = imageList_ && imageIndex_ >= 0 ? imageList_->Width() : Glyph()->Width();
            width += iw + (h - iw) * 3 / 2;
        } else {
            width += 12;
        }
        // WholeBtnDropDown reserves the strip width even when no pop-up menu is set.
        if (PopupMenu() || wholeBtnDropDown_)
            width += dropDownWidth_ + 2;
    }
    // The height is kept; only the width changes.
    SetBounds(Left(), Top(), width, h);
}

void VX_custom_button::WndProc(TMessage& message)
{
    // Leaving the button leaves the strip too.
    if (message.Msg == CM_MOUSELEAVE && overStrip_) {
        overStrip_ = false;
        Invalidate();
    }
    TSpeedButton::WndProc(message);
}
