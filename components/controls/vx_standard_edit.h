// VX_standard_edit: the library's single-line entry control and the pattern of all its entry
// controls. It swaps a normal and an active colour pair with the focus, types in insert or
// overtype mode (switched for every form by the application), puts back on Esc what it held when
// it was entered (Aborted), moves to the next tab stop on Enter outside a grid, filters typed
// characters through CharRange, carries an edit button clicked also by F4, lets OnExit refuse the
// exit, and serves the editors grid through its grid hook.
#pragma once

#include "vx_edit_button.h"
#include "vx_entry_common.h"
#include "vx_entry_cycle.h"
#include "vx_grid_capability.h"
#include "vx_insert_mode.h"

#include "vcl/StdCtrls.h"

class VX_standard_edit : public vcl::TCustomEdit, public VX_insert_mode_control {
public:
    explicit VX_standard_edit(vcl::TComponent* owner);
    ~VX_standard_edit() override;

    // Replaces the framework's exit event, which this control never fires.
    TVXExitEvent OnExit;

    VX_edit_button* Button() const { return button_; }
    const vcl::UnicodeString& CharRange() const { return charRange_; }
    void SetCharRange(const vcl::UnicodeString& range) { charRange_ = range; }
    bool InsertMode() const { return insertMode_; }
    void set_insert_mode(bool insert) override { insertMode_ = insert; }
    // Set by Esc, cleared on every entry.
    bool Aborted() const { return cycle_.aborted(); }
    // The right-click menu is the system's own edit menu.
    bool DefaultPopup() const { return defaultPopup_; }
    void SetDefaultPopup(bool value) { defaultPopup_ = value; }

    // Colour slots 0..5 (vx_entry::ColorSlot); an index outside them changes nothing.
    void set_color(int index, vcl::TColor colour);
    vcl::TColor get_color(int index) const;
    vcl::TColor ColorNormFrgr() const { return colors_.slot[vx_entry::ColorNormFrgr]; }
    vcl::TColor ColorNormBkgr() const { return colors_.slot[vx_entry::ColorNormBkgr]; }
    vcl::TColor ColorActvFrgr() const { return colors_.slot[vx_entry::ColorActvFrgr]; }
    vcl::TColor ColorActvBkgr() const { return colors_.slot[vx_entry::ColorActvBkgr]; }
    vcl::TColor ColorNormBorder() const { return colors_.slot[vx_entry::ColorNormBorder]; }
    vcl::TColor ColorActvBorder() const { return colors_.slot[vx_entry::ColorActvBorder]; }

    bool get_show_button() const;
    void set_show_button(bool show);
    bool ShowButton() const { return get_show_button(); }
    void SetShowButton(bool show) { set_show_button(show); }

    VX_grid_capability& grid_capability() { return gridCapability_; }

    // The next tab stop of the form takes the focus.
    void select_next();
    // The one-pixel frame of a flat control; rect shrinks by one pixel on every side.
    void draw_border(HDC dc, RECT& rect);
    // The text's right margin and the button's place.
    void SetEditRect();

    // Only through the parent form, and only when the control can take the focus.
    void SetFocus() override;
    // The colour swap, the framework's repaint and the frame.
    void Update() override;

    void WndProc(vcl::TMessage& message) override;

    virtual void check_char_range(wchar_t& key);
    virtual void save_contents() {}
    virtual void return_contents() {}

protected:
    void CreateWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    // A refused exit of the number edit also puts its saved contents back.
    virtual bool restores_on_refused_exit() const { return false; }
    // The contents are saved on the next entry (the last exit was completed).
    bool save_pending() const { return cycle_.save_pending(); }

private:
    void eraseBackground(vcl::TMessage& message);
    void drawFlatFrame();
    bool isFlatFrame() const;

    vcl::UnicodeString workText_;
    VX_edit_button* button_ = nullptr;
    vcl::UnicodeString charRange_;
    bool insertMode_ = true;
    vx_entry::EntryCycle cycle_;
    bool defaultPopup_ = false;
    vx_entry::Colors colors_;
    VX_grid_capability gridCapability_;
};
