// VX_combo_edit: a free-text multi-line entry with a drop-down list of suggestions. The list is a
// VX_list_box (its items, or its virtual mode with OnGetData, which also gives further columns and
// an item colour) in a borderless top-most popup, opened by the edit button or F4, sized to its
// first items and placed below the control (above it when the screen is too short). While the user
// types, the text is completed with the first item that begins with it (case-sensitive), the added
// part selected.
#pragma once

#include "vx_list_box.h"
#include "vx_multi_edit.h"

#include "vcl/HintWindow.h"

// The popup that hosts the list: no frame, top-most, owned by the combo edit's window.
class VX_drop_down_window : public vcl::THintWindow {
public:
    explicit VX_drop_down_window(vcl::TComponent* owner);
    // The hosted control fills the popup and shows with it.
    void Show();
    vcl::TWinControl* hosted = nullptr;

    void WndProc(vcl::TMessage& message) override;

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void Paint() override {}
};

class VX_combo_edit : public VX_multi_edit {
public:
    explicit VX_combo_edit(vcl::TComponent* owner);
    ~VX_combo_edit() override;

    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int count) { dropDownCount_ = count; }
    int MinDropWidth() const { return minDropWidth_; }
    void SetMinDropWidth(int width) { minDropWidth_ = width; }
    bool AutoDropDown() const { return autoDropDown_; }
    void SetAutoDropDown(bool value) { autoDropDown_ = value; }
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool value) { autoComplete_ = value; }
    bool ExitAfterCloseUp() const { return exitAfterCloseUp_; }
    void SetExitAfterCloseUp(bool value) { exitAfterCloseUp_ = value; }
    bool DroppedDown() const { return droppedDown_; }

    // The hosted list, for filling.
    VX_list_box* List() const { return list_; }
    VX_drop_down_window* Popup() const { return popup_; }

    // Opens or closes the list; nothing unless the edit button is shown.
    void setDroppedDown(bool down);
    void setDropDownPosition();
    bool SelectItem(const vcl::UnicodeString& text);
    // The first item whose column-0 text begins with text (case-sensitive); -1 for none or "".
    int findItem(const vcl::UnicodeString& text);

    vcl::TNotifyEvent OnDropDown;
    vcl::TNotifyEvent OnDropUp;

    void WndProc(vcl::TMessage& message) override;

    void listBoxOnMeasureItem(vcl::TWinControl* control, int index, int& height);
    void listBoxOnDrawItem(vcl::TWinControl* control, int index, vcl::TRect rect, vcl::TOwnerDrawState state);

protected:
    void DoEnter() override;
    void DoExit() override;
    void Change() override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;

private:
    void buttonOnClick(vcl::TObject* sender);
    void listBoxOnMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void listBoxOnMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
    void listBoxOnMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);
    int textHeight(const vcl::UnicodeString& text, int width);
    void takeFocusBack();

    int dropDownCount_ = 14;
    int minDropWidth_ = 250;
    bool autoDropDown_ = false;
    bool autoComplete_ = true;
    bool exitAfterCloseUp_ = false;
    bool droppedDown_ = false;
    vcl::TPoint lastMouse_{-1, 0};
    VX_list_box* list_ = nullptr;
    VX_drop_down_window* popup_ = nullptr;
    WORD lastKey_ = 0;
    HPEN separator_ = nullptr;
    // Blocks re-entry while an item completes the text.
    static bool lock;
};
