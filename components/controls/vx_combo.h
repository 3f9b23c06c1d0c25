// VX_combo: an owner-drawn combo box of the entry-control family whose selection field height can
// be set (ComboHeight). It takes the active colour pair while focused, saves its text on every
// entry and puts it back on Esc, moves to the next tab stop on Enter outside a grid, types in
// insert or overtype mode, and serves the editors grid through its grid hook (never with Up or
// Down). Its exit cannot be refused.
#pragma once

#include "vx_entry_common.h"
#include "vx_grid_capability.h"
#include "vx_insert_mode.h"

#include "vcl/StdCtrls.h"

class VX_combo : public vcl::TComboBox, public VX_insert_mode_control {
public:
    explicit VX_combo(vcl::TComponent* owner);
    ~VX_combo() override;

    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }
    int ComboHeight() const { return comboHeight_; }
    // Stores the height of the selection field and hands it to the window (CB_SETITEMHEIGHT -1).
    void set_combo_height(int height);
    // Widens the drop-down list to `width` when the control is narrower. Only the 32-bit build
    // defines it.
    void SetDropdownMinWidth(int width);
    bool InsertMode() const { return insertMode_; }
    void set_insert_mode(bool insert) override { insertMode_ = insert; }
    // The key of the last key-down; 0 after a change of the text.
    WORD LastKey() const { return lastKey_; }
    // Set on exit: the text differs from the one saved on entering.
    bool IsModified() const { return modified_; }

    // Colour slots 0..3; they take effect at the next entry or exit. An index outside changes nothing.
    void set_color(int index, vcl::TColor colour);
    vcl::TColor get_color(int index) const;

    VX_grid_capability& grid_capability() { return gridCapability_; }

    virtual void save_contents() { saved_ = Text(); }
    virtual void return_contents() { SetText(saved_); }
    void select_next() { vx_entry::select_next(this); }

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    void CreateHandle() override;
    void DrawItem(int index, vcl::TRect rect, vcl::TOwnerDrawState state) override;
    void DoEnter() override;
    void DoExit() override;
    void Change() override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void KeyPress(wchar_t& key) override;

private:
    vcl::UnicodeString saved_;
    vcl::UnicodeString workText_;
    bool autoSelect_ = true;
    int comboHeight_ = 15;
    WORD lastKey_ = 0;
    bool modified_ = false;
    vx_entry::Colors colors_;
    bool insertMode_ = true;
    VX_grid_capability gridCapability_;
};
