// The library's two panels.
//
// VX_CaptionPanel: a group panel under a caption bar drawn in the glass gradient of its VX_Colors
// scheme. A click on the bar collapses the panel to the bar (children hidden) or expands it back
// to the height it had; OnCollapse and OnExpand may refuse either by clearing their flag.
//
// VX_Panel: a panel with bevels in two colours of its own, an optional vertical gradient, a
// vertically centred caption, and a transparent mode (no bevels) in which the parent's drawing
// shows through it.
#pragma once

#include "cmpt_common.h"

#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"

#include <functional>
#include <memory>

// An event that may refuse what is about to happen by clearing `allow`.
using VX_AllowEvent = std::function<void(vcl::TObject* sender, bool& allow)>;

class VX_CaptionPanel : public vcl::TPanel {
public:
    explicit VX_CaptionPanel(vcl::TComponent* owner);
    ~VX_CaptionPanel() override;

    bool Expanded() const { return expanded_; }
    // Collapses or expands (see the unit's comment); while a stream is read or at design time
    // only the flag is stored (Loaded applies it).
    void set_expanded(bool value);
    int CaptionHeight() const { return captionHeight_; }
    // Stores, sizes the bar's bitmap, lays the children out below the new bar and repaints.
    void set_caption_height(int value);
    vcl::TColor CaptionColor() const { return captionColor_; }
    void set_caption_color(vcl::TColor value);
    // When off, Paint also fills the body of an expanded panel with Color (on: the children
    // are expected to cover it).
    bool QuickRepaint() const { return quickRepaint_; }
    void SetQuickRepaint(bool value) { quickRepaint_ = value; }
    // Index 0: the collapsed image, index 1: the expanded image (of Images; -1 for none).
    int get_images(int index) const { return index == 0 ? collapsedImage_ : expandedImage_; }
    void set_images(int index, int value);
    int CollapsedImage() const { return collapsedImage_; }
    int ExpandedImage() const { return expandedImage_; }
    vcl::TCustomImageList* Images() const { return images_; }
    void SetImages(vcl::TCustomImageList* images);
    vcl::TFont* CaptionFont() { return captionFont_.get(); }
    // Copies the font in; the panel repaints.
    void set_caption_font(vcl::TFont* font);
    VX_Colors* Colors() { return colors_.get(); }
    // Copies the scheme in.
    void set_colors(VX_Colors* colors);
    // What the bar is drawn into before it is copied to the panel.
    vcl::TBitmap* CaptionBitmap() { return captionBitmap_.get(); }

    // The children go below the bar, inside a one-pixel frame.
    void AdjustClientRect(vcl::TRect& rect) override;
    void WndProc(vcl::TMessage& message) override;
    void Click() override;

    VX_AllowEvent OnCollapse;
    VX_AllowEvent OnExpand;

protected:
    void Paint() override;
    // Applies the stored Expanded: a panel stored collapsed collapses now.
    void Loaded() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    void resize_bitmap(int clientWidth);
    void show_children(bool visible);

    int heightBeforeCollapse_ = 0;
    bool autoSizeBeforeCollapse_ = false;
    int captionHeight_ = 22;
    vcl::TColor captionColor_ = vcl::clActiveCaption;
    bool expanded_ = true;
    bool quickRepaint_ = true;
    int collapsedImage_ = -1;
    int expandedImage_ = -1;
    std::unique_ptr<vcl::TBitmap> captionBitmap_;
    vcl::TCustomImageList* images_ = nullptr;
    std::unique_ptr<vcl::TFont> captionFont_;
    std::unique_ptr<VX_Colors> colors_;
};

class VX_Panel : public vcl::TPanel {
public:
    explicit VX_Panel(vcl::TComponent* owner);

    // Index 0: ColorBorderLo (shadow side of a raised bevel), 1: ColorBorderHi.
    vcl::TColor get_colors(int index) const { return index == 0 ? colorBorderLo_ : colorBorderHi_; }
    void set_colors(int index, vcl::TColor color);
    // Index 0: ColorGradientLo (bottom), 1: ColorGradientHi (top); both 0: no gradient.
    vcl::TColor get_grad(int index) const { return index == 0 ? colorGradientLo_ : colorGradientHi_; }
    void set_grad(int index, vcl::TColor color);
    vcl::TColor ColorBorderLo() const { return colorBorderLo_; }
    vcl::TColor ColorBorderHi() const { return colorBorderHi_; }
    vcl::TColor ColorGradientHi() const { return colorGradientHi_; }
    vcl::TColor ColorGradientLo() const { return colorGradientLo_; }
    // Without bevels: the parent's drawing (its windowless children too) instead of a fill, and
    // no caption.
    bool Transparent() const { return transparent_; }
    void set_transparent(bool value);

    void WndProc(vcl::TMessage& message) override;

protected:
    void Paint() override;

private:
    vcl::TColor colorBorderLo_ = vcl::clBtnShadow;
    vcl::TColor colorBorderHi_ = vcl::clBtnHighlight;
    vcl::TColor colorGradientHi_ = 0;
    vcl::TColor colorGradientLo_ = 0;
    bool transparent_ = false;
};

// Registers the published properties of both panels for the form streams; the panels'
// constructors call it, later calls do nothing.
void RegisterCaptionPanelProperties();
