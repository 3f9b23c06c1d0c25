/*
 * Implements a windowless push button that tracks its pressed face through state_ and dragging_
 * across MouseDown, MouseMove and MouseUp, and clicks only on a release inside. Buttons of one
 * parent sharing a non-zero group index form a group: SetDown and updateExclusive raise the other
 * down button and copy AllowAllUp to every member. Paint draws a frame, or for flat buttons a fill
 * and edge, and then DrawGlyphAndCaption lays out glyph and caption as one block. It picks the
 * glyph cell by enabled state and state_. Most setters store their value and invalidate.
 */
#include "vcl/Buttons.h"

#include <algorithm>

namespace vcl {

// The style lacks csOpaque, so a new button is transparent. The button owns glyph_ and deletes it
// in the destructor; the default size is 23x22.
TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(new TBitmap)
{
    // Clicks come from MouseUp: a press that leaves the button and comes back still clicks.
    controlStyle_ = TControlStyle{csCaptureMouse, csDoubleClicks};
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() { delete glyph_; }

void TSpeedButton::SetGlyph(TBitmap* glyph)
{
    // The given bitmap is copied into the owned glyph; null empties it instead.
    if (glyph)
        glyph_->Assign(glyph);
    else
        glyph_->SetSize(0, 0);
    // The cell count is inferred from a width that is a whole multiple of the height: 64x16 gives
    // 4, 48x16 gives 3. 80x16 (5 cells) or 50x16 leaves NumGlyphs as it was.
    if (glyph_->Width() > 0 && glyph_->Height() > 0 && glyph_->Width() % glyph_->Height() == 0) {
        const int count = glyph_->Width() / glyph_->Height();
        if (count >= 1 && count <= 4)
            numGlyphs_ = count;
    }
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs count)
{
    // The count is clamped to 1..4, so 0 becomes 1 and 7 becomes 4. This keeps the divisor in
    // DrawGlyphAndCaption above zero.
    numGlyphs_ = count < 1 ? 1 : count > 4 ? 4 : count;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int index)
{
    groupIndex_ = index;
    updateExclusive();
}

void TSpeedButton::setState(TButtonState state)
{
    if (state == state_)
        return;
    state_ = state;
    Repaint();
}

void TSpeedButton::SetDown(bool down)
{
    // A button outside any group can never be down.
    if (groupIndex_ == 0)
        down = false;
    if (down == down_)
        return;
    // The only button down in its group stays down unless all may be up.
    if (down_ && !allowAllUp_)
        return;
    down_ = down;
    if (down) {
        if (state_ == bsUp)
            Invalidate();
        state_ = bsExclusive;
    } else {
        state_ = bsUp;
        Repaint();
    }
    // After going down, the other down button of the group is raised.
    if (down)
        updateExclusive();
}

void TSpeedButton::updateExclusive()
{
    if (groupIndex_ == 0 || !Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        // Only speed-button siblings with the same group index take part.
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (!other || other == this || other->groupIndex_ != groupIndex_)
            continue;
        // The sibling is raised directly, bypassing the AllowAllUp check in SetDown.
        if (down_ && other->down_) {
            other->down_ = false;
            other->state_ = bsUp;
            other->Invalidate();
        }
        // AllowAllUp is copied to every member, so the group shares one setting.
        other->allowAllUp_ = allowAllUp_;
    }
}

void TSpeedButton::SetAllowAllUp(bool allow)
{
    allowAllUp_ = allow;
    updateExclusive();
}

void TSpeedButton::SetFlat(bool flat)
{
    flat_ = flat;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout layout)
{
    layout_ = layout;
    Invalidate();
}

void TSpeedButton::SetMargin(int margin)
{
    margin_ = margin;
    Invalidate();
}

void TSpeedButton::SetSpacing(int spacing)
{
    spacing_ = spacing;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool transparent)
{
    // Transparent means csOpaque is absent from the control style.
    if (transparent)
        controlStyle_ >> csOpaque;
    else
        controlStyle_ << csOpaque;
    Invalidate();
}

void TSpeedButton::SetAutoSize(bool autoSize)
{
    if (autoSize == autoSize_)
        return;
    autoSize_ = autoSize;
    // The button adjusts as soon as AutoSize is switched on; later changes arrive through font or
    // caption changes in WndProc.
    if (autoSize_)
        AdjustSize();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    // Only the left button of an enabled button starts a press. A button already down keeps its
    // bsExclusive face.
    if (button != mbLeft || !Enabled())
        return;
    if (!down_)
        setState(bsDown);
    dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!dragging_)
        return;
    const bool inside = ClientRect().Contains(TPoint(x, y));
    // While dragging, the face follows the pointer: pressed inside, up outside. A down button
    // keeps bsExclusive either way.
    setState(inside ? (down_ ? bsExclusive : bsDown) : (down_ ? bsExclusive : bsUp));
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!dragging_ || button != mbLeft)
        return;
    dragging_ = false;
    const bool inside = ClientRect().Contains(TPoint(x, y));
    // An ungrouped button pops up. Inside a group it toggles through SetDown, which may refuse a
    // raise, and the face is then taken from the resulting down_. Released outside, the previous
    // face returns.
    if (groupIndex_ == 0) {
        setState(bsUp);
    } else if (inside) {
        SetDown(!down_);
        state_ = down_ ? bsExclusive : bsUp;
        Repaint();
    } else {
        setState(down_ ? bsExclusive : bsUp);
    }
    // Click fires only on a release inside, even after the pointer left and came back.
    if (inside)
        Click();
}

void TSpeedButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
        mouseInControl_ = true;
        // Flat buttons draw a hover edge, so entering or leaving repaints them.
        if (flat_ && Enabled())
            Invalidate();
        break;
    case CM_MOUSELEAVE:
        mouseInControl_ = false;
        if (flat_ && Enabled())
            Invalidate();
        break;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        // The base handler runs first, so AdjustSize sees the new font or caption. The return
        // skips the base call at the end.
        TGraphicControl::WndProc(message);
        if (autoSize_)
            AdjustSize();
        return;
    case CM_ENABLEDCHANGED:
        // Disabling mid-press ends the drag, so a later MouseUp neither toggles nor clicks.
        if (!Enabled()) {
            dragging_ = false;
            state_ = down_ ? bsExclusive : bsUp;
        }
        break;
    default:
        break;
    }
    TGraphicControl::WndProc(message);
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    RECT r = ClientRect();
    // Both a held press and a down grouped button draw as pressed.
    const bool pressed = state_ == bsDown || state_ == bsExclusive;
    if (!flat_) {
        UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
        if (pressed)
            flags |= DFCS_PUSHED;
        if (!Enabled())
            flags |= DFCS_INACTIVE;
        DrawFrameControl(canvas->Handle(), &r, DFC_BUTTON, flags);
    } else {
        if (!Transparent()) {
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(TRect(r));
        }
        // Flat buttons draw an edge only when pressed, or when hovered while enabled.
        if (pressed || (mouseInControl_ && Enabled()))
            DrawEdge(canvas->Handle(), &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
    DrawGlyphAndCaption(canvas, ClientRect(), pressed);
}

void TSpeedButton::DrawGlyphAndCaption(TCanvas* canvas, TRect client, bool pressed)
{
    // Only one cell of the glyph strip is drawn: a 64x16 bitmap with 4 glyphs gives 16.
    const int glyphWidth = glyph_->Width() > 0 ? glyph_->Width() / numGlyphs_ : 0;
    const int glyphHeight = glyph_->Height();
    const UnicodeString caption = Caption();
    canvas->Font()->Assign(Font());
    const TSize textSize = caption.IsEmpty() ? TSize{0, 0} : canvas->TextExtent(caption);
    const bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
    // The spacing counts only when both glyph and caption are present.
    const int gap = glyphWidth > 0 && !caption.IsEmpty() ? spacing_ : 0;
    // Glyph and caption as one block, centred (or at Margin from the glyph's edge).
    const int blockWidth = horizontal ? glyphWidth + gap + textSize.cx : std::max(glyphWidth, int(textSize.cx));
    const int blockHeight = horizontal ? std::max(glyphHeight, int(textSize.cy)) : glyphHeight + gap + textSize.cy;
    int left = client.Left + (client.Width() - blockWidth) / 2;
    int top = client.Top + (client.Height() - blockHeight) / 2;
    // A margin of 0 or more pins the block's glyph-side edge; -1 keeps it centred.
    if (margin_ >= 0) {
        if (layout_ == blGlyphLeft) left = client.Left + margin_;
        if (layout_ == blGlyphRight) left = client.Right - margin_ - blockWidth;
        if (layout_ == blGlyphTop) top = client.Top + margin_;
        if (layout_ == blGlyphBottom) top = client.Bottom - margin_ - blockHeight;
    }
    // Pressed content moves one pixel right and down.
    const int shift = pressed ? 1 : 0;
    TPoint glyphAt, textAt;
    switch (layout_) {
    case blGlyphLeft:
        glyphAt = {left, top + (blockHeight - glyphHeight) / 2};
        textAt = {left + glyphWidth + gap, top + (blockHeight - textSize.cy) / 2};
        break;
    case blGlyphRight:
        textAt = {left, top + (blockHeight - textSize.cy) / 2};
        glyphAt = {left + textSize.cx + gap, top + (blockHeight - glyphHeight) / 2};
        break;
    case blGlyphTop:
        glyphAt = {left + (blockWidth - glyphWidth) / 2, top};
        textAt = {left + (blockWidth - textSize.cx) / 2, top + glyphHeight + gap};
        break;
    case blGlyphBottom:
        textAt = {left + (blockWidth - textSize.cx) / 2, top};
        glyphAt = {left + (blockWidth - glyphWidth) / 2, top + textSize.cy + gap};
        break;
    }
    if (glyphWidth > 0) {
        // A disabled button uses cell 1 when there are at least 2 cells; bsDown uses cell 2 with
        // at least 3; bsExclusive uses cell 3 with 4. Otherwise cell 0 is used, and disabled wins
        // over the other states.
        int part = 0;
        if (!Enabled() && numGlyphs_ > 1)
            part = 1;
        else if (state_ == bsDown && numGlyphs_ > 2)
            part = 2;
        else if (state_ == bsExclusive && numGlyphs_ > 3)
            part = 3;
        // The bitmap's bottom-left pixel is the colour left out when the cell is copied.
        const TColor key = glyph_->Pixel(0, glyphHeight - 1);
        TransparentBlt(canvas->Handle(), glyphAt.X + shift, glyphAt.Y + shift, glyphWidth, glyphHeight,
                       glyph_->Canvas()->Handle(), part * glyphWidth, 0, glyphWidth, glyphHeight, COLORREF(key));
    }
    if (!caption.IsEmpty()) {
        // The clear brush keeps the text from painting a background.
        canvas->Brush()->SetStyle(bsClear);
        if (!Enabled())
            SetTextColor(canvas->Handle(), GetSysColor(COLOR_GRAYTEXT));
        // The rectangle is exactly the measured text size; DT_NOCLIP draws past it if needed.
        RECT text{textAt.X + shift, textAt.Y + shift, textAt.X + shift + textSize.cx, textAt.Y + shift + textSize.cy};
        DrawTextW(canvas->Handle(), caption.c_str(), caption.Length(), &text, DT_SINGLELINE | DT_NOCLIP);
    }
}

} // namespace vcl
