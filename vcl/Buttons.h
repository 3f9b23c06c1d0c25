// Stand-in for the VCL's Buttons unit: the speed button, a windowless tool button painted by its
// parent, with a glyph, a caption, a pressed look and grouping (one down per group).
#pragma once

#include "vcl/Controls.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = int;

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    // Up to four images side by side: up, disabled, pressed, down (NumGlyphs of them); the
    // bottom-left pixel's colour is transparent.
    TBitmap* Glyph() { return glyph_; }
    void SetGlyph(TBitmap* glyph);
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(TNumGlyphs count);
    // Buttons of one parent with the same non-zero GroupIndex: at most one is down.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout);
    // Pixels between the edge and the glyph (-1: glyph and caption centred together).
    int Margin() const { return margin_; }
    void SetMargin(int margin);
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    bool Transparent() const { return !controlStyle_.Contains(csOpaque); }
    void SetTransparent(bool transparent);
    bool MouseInControl() const { return mouseInControl_; }
    TButtonState State() const { return state_; }
    // With AutoSize the button fits its size to its contents (AdjustSize) when it is switched on
    // and whenever its font or caption changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    void Click() override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // The glyph and caption of the face (after the frame): where they go and in which state.
    void DrawGlyphAndCaption(TCanvas* canvas, TRect client, bool pressed);
    // Fits the size to the contents; the plain speed button has no rule of its own for that.
    virtual void AdjustSize() {}

    TButtonState state_ = bsUp;

private:
    void updateExclusive();
    void setState(TButtonState state);

    TBitmap* glyph_;
    TNumGlyphs numGlyphs_ = 1;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    bool dragging_ = false;
    bool mouseInControl_ = false;
    bool autoSize_ = false;
};

} // namespace vcl
