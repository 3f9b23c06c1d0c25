/*
 * Implements VX_CaptionPanel: the constructor registers the panel properties, sizes the bar bitmap
 * to the caption height, makes font or scheme changes repaint and turns the bevels off. Collapsing
 * and expanding both go through set_expanded, which saves the height and AutoSize before a
 * collapse and restores them on expanding; Click toggles on a press in the bar, and Loaded applies
 * the streamed state. Paint draws the bar into captionBitmap_, copies it inside a one-pixel frame,
 * and AdjustClientRect keeps the children below the bar.
 */
#include "vx_captionpanel.h"

#include "vx_window_sizing.h"

#include <algorithm>

using namespace vcl;

VX_CaptionPanel::VX_CaptionPanel(TComponent* owner)
    : TPanel(owner), captionBitmap_(std::make_unique<TBitmap>()), captionFont_(std::make_unique<TFont>()),
      colors_(std::make_unique<VX_Colors>())
{
    RegisterCaptionPanelProperties();
    captionBitmap_->SetHeight(captionHeight_);
    captionFont_->OnChange = [this](TObject*) { Invalidate(); };
    colors_->OnChange = [this](TObject*) { Invalidate(); };
    SetBevelKind(bkNone);
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
}

VX_CaptionPanel::~VX_CaptionPanel()
{
    // The handlers point back at this panel: nothing may call them while the members go.
    captionFont_->OnChange = nullptr;
    colors_->OnChange = nullptr;
}

void VX_CaptionPanel::show_children(bool visible)
{
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->SetVisible(visible);
}

void VX_CaptionPanel::set_expanded(bool value)
{
    const TComponentState state = ComponentState();
    // Loading or designing only records the flag: no events fire and neither the height nor the
    // children change.
    if (state.Contains(csLoading) || state.Contains(csDesigning)) {
        expanded_ = value;
        return;
    }
    if (value == expanded_)
        return;
    bool allow = true;
    // A refusal from OnExpand leaves everything as it was. Expanding lifts the minimum height set
    // by the collapse, then restores the saved height and AutoSize.
    if (value) {
        if (OnExpand)
            OnExpand(this, allow);
        if (!allow)
            return;
        show_children(true);
        Constraints()->SetMinHeight(0);
        SetHeight(heightBeforeCollapse_);
        SetAutoSize(autoSizeBeforeCollapse_);
        Resize();
    } else {
        if (OnCollapse)
            OnCollapse(this, allow);
        if (!allow)
            return;
        // The height and AutoSize are saved before anything changes, and AutoSize goes off before
        // the resize so it cannot grow the panel back around its children. With a 22-pixel caption
        // the panel becomes 23 high and MinHeight holds it there.
        autoSizeBeforeCollapse_ = AutoSize();
        heightBeforeCollapse_ = Height();
        SetAutoSize(false);
        SetHeight(captionHeight_ + 1);
        Constraints()->SetMinHeight(captionHeight_ + 1);
        show_children(false);
    }
    expanded_ = value;
    // The bar shows the image of the new state.
    Invalidate();
}

void VX_CaptionPanel::set_caption_height(int value)
{
    captionHeight_ = value;
    // A negative caption height is stored as given, but the bitmap gets height 0.
    captionBitmap_->SetHeight(std::max(value, 0));
    Realign();
    Invalidate();
}

void VX_CaptionPanel::set_caption_color(TColor value)
{
    if (value == captionColor_)
        return;
    captionColor_ = value;
    Invalidate();
}

void VX_CaptionPanel::set_images(int index, int value)
{
    (index == 0 ? collapsedImage_ : expandedImage_) = value;
    Invalidate();
}

void VX_CaptionPanel::SetImages(TCustomImageList* images)
{
    if (images == images_)
        return;
    // The free notification moves from the old list to the new one, so only the list in use can
    // clear images_ through Notification.
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = images;
    if (images_)
        images_->FreeNotification(this);
    Invalidate();
}

void VX_CaptionPanel::Notification(TComponent* component, TOperation operation)
{
    TPanel::Notification(component, operation);
    if (operation == opRemove && component == images_)
        images_ = nullptr;
}

void VX_CaptionPanel::set_caption_font(TFont* font)
{
    captionFont_->Assign(font);
    Invalidate();
}

void VX_CaptionPanel::set_colors(VX_Colors* colors) { colors_->Assign(colors); }

void VX_CaptionPanel::AdjustClientRect(TRect& rect)
{
    TPanel::AdjustClientRect(rect);
    // With a 22-pixel caption the children start 23 pixels lower: the bar plus the line under it.
    rect.Top += captionHeight_ + 1;
    rect.Left += 1;
    rect.Right -= 1;
    rect.Bottom -= 1;
}

// The bitmap is the client width minus the two frame columns, at least 1: 300 gives 298, 2 gives
// 1.
void VX_CaptionPanel::resize_bitmap(int clientWidth) { captionBitmap_->SetWidth(std::max(clientWidth - 2, 1)); }

void VX_CaptionPanel::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SIZE:
        // For WM_SIZE the low word of LParam is the new client width.
        resize_bitmap(LOWORD(message.LParam));
        break;
    case WM_ERASEBKGND:
        // The panel paints every pixel of the bar itself; while a dialog is dragged even that
        // waits for the WM_PAINT that follows the drag.
        if (!is_window_sizing && message.WParam)
            Perform(WM_PAINT, message.WParam, 0);
        message.Result = 1;
        return;
    default:
        break;
    }
    TPanel::WndProc(message);
}

void VX_CaptionPanel::Click()
{
    // The cursor is read when Click runs and converted to client coordinates; only presses in the
    // top captionHeight_ rows toggle, and the toggle happens before TPanel::Click, so OnClick
    // already sees the new state.
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(Handle(), &cursor);
    if (cursor.y < captionHeight_)
        set_expanded(!expanded_);
    TPanel::Click();
}

void VX_CaptionPanel::Loaded()
{
    TPanel::Loaded();
    // The streamed height and AutoSize become the values a later expand restores.
    autoSizeBeforeCollapse_ = AutoSize();
    heightBeforeCollapse_ = Height();
    // set_expanded acts only on a change: starting from the other state applies the stored one.
    const bool stored = expanded_;
    expanded_ = !stored;
    set_expanded(stored);
}

void VX_CaptionPanel::Paint()
{
    const int clientWidth = ClientWidth(), clientHeight = ClientHeight();
    // WM_SIZE keeps the width; a panel sized before its window existed had none.
    resize_bitmap(clientWidth);
    TCanvas* bar = captionBitmap_->Canvas();
    // The rectangle matches the bitmap: light lines on the left and top, dark lines one pixel in
    // from the right and bottom, then a light line on row captionHeight_ - 1.
    TRect r(0, 0, clientWidth - 2, captionHeight_ - 1);
    bar->Font()->Assign(captionFont_.get());

    bar->Pen()->SetColor(colors_->BorderHi());
    bar->MoveTo(0, r.Bottom);
    bar->LineTo(0, 0);
    bar->LineTo(r.Right, 0);
    bar->Pen()->SetColor(colors_->BorderLo());
    bar->MoveTo(r.Right - 1, 0);
    bar->LineTo(r.Right - 1, r.Bottom - 1);
    bar->LineTo(0, r.Bottom - 1);
    bar->Pen()->SetColor(colors_->BorderHi());
    bar->MoveTo(0, captionHeight_ - 1);
    bar->LineTo(clientWidth - 2, captionHeight_ - 1);

    r.Inflate(-1, -1);
    bar->Brush()->SetColor(captionColor_);
    // With a 22-pixel caption and a 300-pixel client, r becomes (1,1,297,20) and mid is 10: rows 1
    // to 10 shade SelGradientHi to SelGradientLo, rows 10 to 20 SelGradientMid to SelGradientLo.
    const int mid = (r.Top + r.Bottom) / 2;
    HDC dc = bar->Handle();
    DrawGradient(dc, TRect(r.Left, r.Top, r.Right, mid), colors_->SelGradientHi(), colors_->SelGradientLo());
    DrawGradient(dc, TRect(r.Left, mid, r.Right, r.Bottom), colors_->SelGradientMid(), colors_->SelGradientLo());

    // The text starts past the image plus 2 pixels, or 2 pixels in when there are no images.
    r.Left += images_ ? images_->Width() + 2 : 2;
    const UnicodeString caption = Caption();
    bar->Brush()->SetStyle(bsClear);
    dc = bar->Handle();
    RECT textRect = r;
    DrawTextW(dc, caption.c_str(), caption.Length(), &textRect, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);

    if (images_)
        images_->Draw(bar, 2, captionHeight_ / 2 - images_->Height() / 2, expanded_ ? expandedImage_ : collapsedImage_);

    TCanvas* canvas = Canvas();
    TRect frame(0, 0, Width(), Height());
    // The outer frame is dark top-left and light bottom-right; the bar lands at (1,1), inside it.
    Frame3D(canvas, frame, colors_->BorderLo(), colors_->BorderHi(), 1);
    canvas->Draw(1, 1, captionBitmap_.get());
    // The body is filled only when expanded with QuickRepaint off, from under the bar to inside
    // the frame.
    if (!quickRepaint_ && expanded_)
        FastFillRect(canvas, TRect(1, captionHeight_ + 1, clientWidth - 1, clientHeight - 1), Color());
}
