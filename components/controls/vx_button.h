// VX_Button: a large panel button with a gradient face in the VX_Colors scheme, a caption centred
// at the top, an image, an icon and a check mark. Pressing one checks it and unchecks every other
// VX_Button of its parent, whatever their Type, so a row of them works as a radio group.
#pragma once

#include "cmpt_common.h"

#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"

enum BUTTON_TYPE { bt_BUTTON = 0, bt_RADIO_BUTTON = 1 };
enum ALIGN_TYPE { at_TOP = 0, at_CENTER = 1, at_BOTTOM = 2 };

class VX_Button : public vcl::TPanel {
public:
    explicit VX_Button(vcl::TComponent* owner);
    ~VX_Button() override;

    // Set while the mouse is over the button.
    bool Hover() const { return hover_; }

    // The caption's font: the button's own, not the control font it inherits (which it hides).
    vcl::TFont* Font() { return font_; }
    void SetFont(vcl::TFont* font) { font_->Assign(font); }
    VX_Colors* Colors() { return colors_; }
    void SetColors(VX_Colors* colors) { colors_->Assign(colors); }
    bool Checked() const { return checked_; }
    // The drawing state from Checked, Enabled and Hover: 1 enabled, 2 hovered, 4 disabled; 5, 6, 8
    // when checked. Only the 32-bit build defines it.
    int get_btn_state() const;
    // Checking unchecks the parent's other VX_Buttons; the button repaints at once.
    void set_checked(bool value);
    // bt_RADIO_BUTTON draws the check mark of a checked button; grouping does not depend on it.
    BUTTON_TYPE Type() const { return type_; }
    void SetType(BUTTON_TYPE type);
    ALIGN_TYPE ImageAlign() const { return imageAlign_; }
    void SetImageAlign(ALIGN_TYPE align);
    vcl::TCustomImageList* ImageList() const { return imageList_; }
    void set_img_list(vcl::TCustomImageList* list);
    vcl::TCustomImageList* IconList() const { return iconList_; }
    void set_icon_list(vcl::TCustomImageList* list);
    int ImageIndex() const { return imageIndex_; }
    void set_img_i(int index);
    int ImageCheckIndex() const { return imageCheckIndex_; }
    void set_check_i(int index);
    int IconIndex() const { return iconIndex_; }
    void set_icon_i(int index);
    bool get_enabled() const { return Enabled(); }
    void set_enabled(bool enabled);
    void SetEnabled(bool enabled) override { set_enabled(enabled); }

    void WndProc(vcl::TMessage& message) override;

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    void drawBevel(vcl::TCanvas* canvas, vcl::TRect& rect, vcl::TBevelCut bevel);

    bool hover_ = false;
    vcl::TFont* font_;
    VX_Colors* colors_;
    bool checked_ = false;
    BUTTON_TYPE type_ = bt_BUTTON;
    ALIGN_TYPE imageAlign_ = at_CENTER;
    vcl::TCustomImageList* imageList_ = nullptr;
    vcl::TCustomImageList* iconList_ = nullptr;
    int imageIndex_ = -1;
    int imageCheckIndex_ = -1;
    int iconIndex_ = -1;
};
