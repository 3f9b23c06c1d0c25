/*
 * Implements VX_Button's painting, its grouping and its message handling. The constructor
 * registers the published properties and makes any change to the owned font or colour scheme
 * invalidate the button; the destructor deletes both. Paint draws the outer bevel, a border in
 * Color and the inner bevel, then lays a gradient, the image, the icon, the check mark and the
 * caption over them. MouseDown checks the button, and set_checked then unchecks the parent's other
 * VX_Buttons; WndProc keeps the hover flag and turns background erasing into painting.
 */
#include "vx_button.h"

#include "vx_buttons_published.h"
#include "vx_window_sizing.h"

using namespace vcl;

VX_Button::VX_Button(TComponent* owner) : TPanel(owner), font_(new TFont), colors_(new VX_Colors)
{
    RegisterVxButtonsPublished();
    font_->OnChange = [this](TObject*) { Invalidate(); };
    colors_->OnChange = [this](TObject*) { Invalidate(); };
}

VX_Button::~VX_Button()
{
    delete colors_;
    delete font_;
}

void VX_Button::set_checked(bool value)
{
    // Returning on an unchanged value also keeps the sibling loop short: set_checked(false)
    // returns at once on every sibling that was not checked, so only the one that was checked
    // repaints.
    if (value == checked_)
        return;
    checked_ = value;
    // Only checking spreads to the siblings; unchecking leaves the group with none checked. The
    // dynamic_cast yields null for parent controls that are not VX_Buttons, and those are passed
    // over.
    if (checked_ && Parent()) {
        TWinControl* parent = Parent();
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<VX_Button*>(parent->Controls(i));
            if (sibling && sibling != this)
                sibling->set_checked(false);
        }
    }
    Repaint();
}

void VX_Button::SetType(BUTTON_TYPE type)
{
    type_ = type;
    Invalidate();
}

void VX_Button::SetImageAlign(ALIGN_TYPE align)
{
    imageAlign_ = align;
    Invalidate();
}

void VX_Button::set_img_list(TCustomImageList* list)
{
    imageList_ = list;
    // FreeNotification makes a freed list call Notification, which clears the pointer before Paint
    // can use it.
    if (list)
        list->FreeNotification(this);
    Invalidate();
}

void VX_Button::set_icon_list(TCustomImageList* list)
{
    iconList_ = list;
    if (list)
        list->FreeNotification(this);
    Invalidate();
}

void VX_Button::set_img_i(int index)
{
    imageIndex_ = index;
    Repaint();
}

void VX_Button::set_check_i(int index)
{
    imageCheckIndex_ = index;
    Repaint();
}

void VX_Button::set_icon_i(int index)
{
    iconIndex_ = index;
    Repaint();
}

void VX_Button::set_enabled(bool enabled)
{
    TPanel::SetEnabled(enabled);
    Repaint();
}

void VX_Button::Notification(TComponent* component, TOperation operation)
{
    TPanel::Notification(component, operation);
    // The same list may sit in both slots, so each slot is checked on its own.
    if (operation != opRemove)
        return;
    if (component == imageList_)
        imageList_ = nullptr;
    if (component == iconList_)
        iconList_ = nullptr;
}

void VX_Button::drawBevel(TCanvas* canvas, TRect& rect, TBevelCut bevel)
{
    if (bevel == bvNone)
        return;
    // Raised: light colour top-left and dark bottom-right; lowered swaps them. The rectangle goes
    // to Frame3D by reference, so Paint's three frame calls all work on the same rectangle.
    const bool lowered = bevel == bvLowered;
    Frame3D(canvas, rect, lowered ? colors_->BorderLo() : colors_->BorderHi(),
            lowered ? colors_->BorderHi() : colors_->BorderLo(), BevelWidth());
}

void VX_Button::Paint()
{
    TCanvas* canvas = Canvas();
    TRect client = ClientRect();
    TRect inner = client;
    inner.Inflate(-2, -2);

    drawBevel(canvas, client, BevelOuter());
    Frame3D(canvas, client, Color(), Color(), BorderWidth());
    drawBevel(canvas, client, BevelInner());
    // The gradient always covers the client area inset by 2, whatever the bevel widths: a 100x40
    // button fills (2,2)-(98,38).
    DrawGradient(canvas->Handle(), inner, colors_->GradientHi(), colors_->GradientLo());

    if (imageList_) {
        // For a 60-pixel-high button and 32-pixel images, y is 0 for at_TOP, 23 for at_BOTTOM and
        // 14 for at_CENTER.
        const int x = (Width() - imageList_->Width()) / 2;
        int y = 0;
        if (imageAlign_ == at_BOTTOM)
            y = Height() - imageList_->Height() - 5;
        else if (imageAlign_ == at_CENTER)
            y = (Height() - imageList_->Height()) / 2;
        // A disabled button shows no image at all, not a greyed one: the icon alone tells it.
        if (Enabled() && imageIndex_ >= 0)
            imageList_->Draw(canvas, x, y, imageIndex_);
    }
    // The icon sits 15 pixels in from the left and bottom edges and, unlike the image, is drawn
    // even when disabled.
    if (iconList_ && iconIndex_ != -1)
        iconList_->Draw(canvas, 15, Height() - iconList_->Height() - 15, iconIndex_);
    if (type_ == bt_RADIO_BUTTON && iconList_ && checked_ && imageCheckIndex_ >= 0)
        iconList_->Draw(canvas, 10, 10, imageCheckIndex_);

    const UnicodeString caption = Caption();
    if (!caption.IsEmpty()) {
        canvas->Font()->Assign(font_);
        // The text box is cut to one line at the top of the inner area; DT_NOCLIP lets a longer
        // caption run past it, and bsClear keeps the gradient visible behind the text.
        inner.Bottom = inner.Top + canvas->TextHeight(caption);
        canvas->Brush()->SetStyle(bsClear);
        RECT r = inner;
        DrawTextW(canvas->Handle(), caption.c_str(), caption.Length(), &r, DT_CENTER | DT_NOCLIP);
    }
}

void VX_Button::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TPanel::MouseDown(button, shift, x, y);
    // A click can never uncheck: a checked button only repaints, an unchecked one checks itself,
    // which repaints.
    if (checked_)
        Repaint();
    else
        set_checked(true);
}

void VX_Button::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TPanel::MouseUp(button, shift, x, y);
    Repaint();
}

void VX_Button::WndProc(TMessage& message)
{
    const bool designing = ComponentState().Contains(csDesigning);
    switch (message.Msg) {
    case CM_MOUSEENTER:
        // The framework fires OnMouseEnter itself: the flag is all that is added here.
        if (!designing)
            hover_ = true;
        break;
    case CM_MOUSELEAVE:
        if (!designing)
            hover_ = false;
        break;
    case WM_ERASEBKGND:
        // The face covers every pixel, so erasing is painting; while a dialog is being dragged
        // to a new size nothing is drawn, which keeps the drag from flickering.
        if (!is_window_sizing)
            Perform(WM_PAINT, message.WParam, 0);
        // The erase DC travels on in WParam; returning before TPanel::WndProc keeps the panel's
        // own background erase from running.
        message.Result = 1;
        return;
    default:
        break;
    }
    TPanel::WndProc(message);
}
