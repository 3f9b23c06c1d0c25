// VX_custom_button: a tool button whose background an application draws through three class-wide
// handlers, with an image (from an image list, else the glyph), a caption, a drop-down strip
// that opens the pop-up menu built afresh from a menu item's children, a separator mode, a
// vertical layout and automatic sizing.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"

#include <functional>

enum VX_BUTTON_POS { BP_NONE = 0, BP_LEFT = 1, BP_CENTER = 2, BP_RIGHT = 3 };

class VX_custom_button;
using VX_ButtonDrawEvent = std::function<void(VX_custom_button* button, vcl::TCanvas* canvas)>;

class VX_custom_button : public vcl::TSpeedButton {
public:
    explicit VX_custom_button(vcl::TComponent* owner);

    // The backgrounds of every custom button: normal, under the pointer (or Selected), pressed.
    // Null until an application sets them; the library sets none.
    static VX_ButtonDrawEvent m_draw_normal;
    static VX_ButtonDrawEvent m_draw_hover;
    static VX_ButtonDrawEvent m_draw_down;

    // Whether the pointer is over the drop-down strip (for the drawing handlers).
    bool PointerOverStrip() const { return overStrip_; }
    // The strip lies along the bottom instead of the right edge.
    bool Vertical() const { return vertical_; }
    void SetVertical(bool vertical);
    // A down button keeps its background when it is disabled.
    bool DownWhenDisabled() const { return downWhenDisabled_; }
    void SetDownWhenDisabled(bool value);
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int width);
    // Any press opens the menu, not only one on the strip.
    bool WholeBtnDropDown() const { return wholeBtnDropDown_; }
    void SetWholeBtnDropDown(bool value);
    bool Selected() const { return selected_; }
    void set_selected(bool selected);
    // Where the button sits in a row, for the drawing handlers; the button itself ignores it.
    VX_BUTTON_POS Position() const { return position_; }
    void SetPosition(VX_BUTTON_POS position);
    vcl::TCustomImageList* ImageList() const { return imageList_; }
    void setImageList(vcl::TCustomImageList* list);
    // The item whose children the menu shows, copied at every opening.
    vcl::TMenuItem* MenuItem() const { return menuItem_; }
    void setMenuItem(vcl::TMenuItem* item);
    int ImageIndex() const { return imageIndex_; }
    void setImageIndex(int index);
    bool Separator() const { return separator_; }
    void setSeparator(bool separator);
    bool ShowCaption() const { return showCaption_; }
    void setShowCaption(bool show);

    bool canDrawCaption();
    bool hasAnyImage();
    vcl::TRect getImageRect();
    vcl::TRect getCaptionRect();

    void WndProc(vcl::TMessage& message) override;

protected:
    void Paint() override;
    void drawBackground();
    void drawImage();
    void drawCaption();
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void AdjustSize() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    bool pressed() const { return State() == vcl::bsDown || State() == vcl::bsExclusive; }
    bool inStrip(int x, int y) const;
    // The strip taken off the bottom or the right of r.
    void removeStrip(vcl::TRect& r) const;
    void rebuildMenu(vcl::TPopupMenu* menu);
    void showMenu(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);

    bool overStrip_ = false;
    bool vertical_ = false;
    bool downWhenDisabled_ = true;
    int dropDownWidth_ = 10;
    bool wholeBtnDropDown_ = false;
    bool selected_ = false;
    VX_BUTTON_POS position_ = BP_NONE;
    vcl::TCustomImageList* imageList_ = nullptr;
    vcl::TMenuItem* menuItem_ = nullptr;
    int imageIndex_ = -1;
    bool separator_ = false;
    bool showCaption_ = true;
};
