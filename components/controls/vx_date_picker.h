// VX_date_picker: the system date and time picker as an entry control of the family: the active
// colour pair while focused, Esc puts back the value of the entry (Aborted), Enter moves to the
// next tab stop outside a grid, Up and Down step the field, and the grid hook serves the editors
// grid. The picker's exit cannot be refused.
#pragma once

#include "vx_entry_common.h"
#include "vx_grid_capability.h"

#include "vcl/ComCtrls.h"

class VX_date_picker : public vcl::TDateTimePicker {
public:
    explicit VX_date_picker(vcl::TComponent* owner);
    ~VX_date_picker() override;

    int ComboHeight() const { return comboHeight_; }
    // The picker's window ignores it; kept for the editors grid, which sets every editor's height.
    void set_combo_height(int height);
    bool Aborted() const { return aborted_; }
    // Stored only: the picker has no overtype.
    bool InsertMode() const { return insertMode_; }
    void set_insert_mode(bool insert) { insertMode_ = insert; }
    WORD LastKey() const { return lastKey_; }

    void set_color(int index, vcl::TColor colour);
    vcl::TColor get_color(int index) const;

    VX_grid_capability& grid_capability() { return gridCapability_; }

    // The text and the value behind it (date, time, Checked): setting the picker's text alone
    // leaves its date as it is, so Esc would report a restore that did not happen.
    virtual void save_contents();
    virtual void return_contents();
    void select_next() { vx_entry::select_next(this); }

protected:
    void CreateHandle() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void KeyPress(wchar_t& key) override;

private:
    vcl::UnicodeString saved_;
    vcl::TDateTime savedValue_ = 0;
    bool savedChecked_ = true;
    int comboHeight_ = 15;
    WORD lastKey_ = 0;
    bool aborted_ = false;
    vx_entry::Colors colors_;
    bool insertMode_ = true;
    VX_grid_capability gridCapability_;
};
