// The sum panel of the 32-bit build: a caption panel with its own caption, font and colour scheme,
// a glass gradient face between two-colour bevels and word-wrapped caption text. Its width follows
// its caption (never below MinWidth). BeginUpdate/EndUpdate hold its painting during a series of
// changes. Reading order is left to right (the stand-in has no right-to-left reading).
#pragma once

#include "cmpt_common.h"

#include "vcl/ExtCtrls.h"

class VX_sum_panel : public vcl::TCustomPanel {
public:
    explicit VX_sum_panel(vcl::TComponent* owner);
    ~VX_sum_panel() override;

    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int width) { minWidth_ = width; }
    // Kept for the component user; painting does not use it.
    bool HilightBackground() const { return hilightBackground_; }
    void SetHilightBackground(bool hilight) { hilightBackground_ = hilight; }
    VX_Colors* Colors() const { return colors_; }
    void set_colors(VX_Colors* colors);
    int UpdateCount() const { return updateCount_; }
    // The panel's own caption, not the window text.
    const vcl::UnicodeString& Caption() const { return caption_; }
    void set_caption(const vcl::UnicodeString& caption);
    vcl::TFont* Font() { return &font_; }
    void set_font(vcl::TFont* font);

    // Width := the larger of MinWidth and the caption with two blanks + 2 x BorderWidth.
    void update_width();
    void BeginUpdate() { ++updateCount_; }
    // The last one repaints the whole panel; one without a BeginUpdate does nothing.
    void EndUpdate();
    // The caption's height as drawn (text + 4) + 2 x BevelWidth.
    int GetPanelTextSize();

    // No painting while updating; the background is painted with the face, never erased apart.
    void WndProc(vcl::TMessage& message) override;

protected:
    void Paint() override;

private:
    // DrawTextDC's flags for Alignment, vertically centred and wrapped.
    UINT textFlags() const;

    int minWidth_ = 0;
    bool hilightBackground_ = true;
    VX_Colors* colors_;
    int updateCount_ = 0;
    vcl::UnicodeString caption_;
    vcl::TFont font_;
};
