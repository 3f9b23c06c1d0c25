// VX_multi_edit: the library's multi-line entry control, of the family of VX_standard_edit
// (colour pairs, insert or overtype typing, Esc restores and sets Aborted, Enter to the next tab
// stop when it wants no returns, a refusable exit, the edit button, the grid hook). It may flatten
// line breaks into blanks (FlushReturns), and it is the base of the combo edit.
#pragma once

#include "vx_edit_button.h"
#include "vx_entry_common.h"
#include "vx_entry_cycle.h"
#include "vx_grid_capability.h"
#include "vx_insert_mode.h"
#include "vx_standard_edit.h"

#include "vcl/StdCtrls.h"

// Line breaks become blanks: a run of CR and LF characters, however long, gives exactly one blank
// (so no blank is doubled by an empty line); trailing blanks are removed.
vcl::UnicodeString flush_returns(const vcl::UnicodeString& text);

class VX_multi_edit : public vcl::TCustomMemo, public VX_insert_mode_control {
public:
    explicit VX_multi_edit(vcl::TComponent* owner);
    ~VX_multi_edit() override;

    // Replaces the framework's exit event: a handler that clears its flag refuses the exit.
    TVXExitEvent OnExit;

    // Text, flattened when FlushReturns is set.
    vcl::UnicodeString getText();
    void setText(const vcl::UnicodeString& text);

    bool FlushReturns() const { return flushReturns_; }
    // Switching it on flattens the current text at once.
    void set_flush_ret(bool flush);
    bool ArrowGoToNextCtrl() const { return arrowGoToNextCtrl_; }
    void SetArrowGoToNextCtrl(bool value) { arrowGoToNextCtrl_ = value; }
    bool DefaultPopup() const { return defaultPopup_; }
    void SetDefaultPopup(bool value) { defaultPopup_ = value; }
    bool InsertMode() const { return insertMode_; }
    void set_insert_mode(bool insert) override { insertMode_ = insert; }
    bool Aborted() const { return cycle_.aborted(); }

    VX_edit_button* Button() const { return button_; }
    bool get_show_button() const;
    void set_show_button(bool show);

    // Colour slots 0..5 in the order of vx_entry::ColorSlot; an index outside them changes nothing.
    void set_color(int index, vcl::TColor colour);
    vcl::TColor get_color(int index) const;

    VX_grid_capability& grid_capability() { return gridCapability_; }

    virtual void save_contents() { saved_ = getText(); }
    virtual void return_contents() { setText(saved_); }
    virtual void select_next();
    void draw_border(HDC dc, RECT& rect);
    // The formatting rectangle and the button's place.
    void SetEditRect();

    void SetFocus() override;
    void Update() override;
    void WndProc(vcl::TMessage& message) override;

protected:
    void CreateWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void KeyPress(wchar_t& key) override;

private:
    void eraseBackground(vcl::TMessage& message);
    void drawFlatFrame();
    bool isFlatFrame() const { return !Ctl3D() && BorderStyle() == vcl::bsSingle; }

    bool entered_ = false;
    vcl::UnicodeString saved_;
    vcl::UnicodeString workText_;
    bool defaultPopup_ = false;
    VX_edit_button* button_ = nullptr;
    bool arrowGoToNextCtrl_ = false;
    vx_entry::Colors colors_;
    bool flushReturns_ = false;
    bool insertMode_ = true;
    vx_entry::EntryCycle cycle_;
    VX_grid_capability gridCapability_;
};
