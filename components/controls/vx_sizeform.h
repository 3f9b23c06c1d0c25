// The two bases of the library's dialogs.
//
// TVXForm only fixes the two ways a dialog is built: from its form resource, or empty in code.
// A base constructor cannot fill a derived form, so a dialog with a resource reads it with
// ReadFormResource as the first statement of its own constructor (after TVXForm(owner)).
//
// TSizeForm is the resizable dialog: a minimum client size kept while the user drags a border, no
// background erasing, is_window_sizing raised during a sizing drag, the library's screen and
// print text styles with a class-wide callback that restyles the controls at every show, the
// application's insert/overwrite mode applied to the entry controls, and in the debug mode a
// small panel naming the form's class.
//
// What the VCL does during construction happens here in AfterConstruction (New<T> runs it once
// the most derived constructor, and with it the resource read, has finished): `initialize` for
// the constructors that ask for it (it needs the resource's Name and ClientHeight), then the
// insert mode. A derived constructor therefore sees fnt_scr ... elem_prnt still null.
#pragma once

#include "vx_grid_cell.h"

#include "vcl/Forms.h"

class VX_Panel;

class TVXForm : public vcl::TForm {
public:
    // A dialog built from its form resource (which the derived constructor reads).
    explicit TVXForm(vcl::TComponent* owner);
    // A dialog without a resource (the framework's create-new constructor).
    TVXForm(vcl::TComponent* owner, bool dummy);
};

// Which minimum get_min_dimentions and set_min_dimentions mean.
enum MIN_VALUE_type : int { min_value_height = 0, min_value_width = 1 };

// Restyles a control with the given screen and print fonts and text styles. The bool is always
// true when a form calls it.
using TSizeFormUpdateDesign = void (*)(vcl::TControl* control, bool, VX_FONT* fnt_scr, TEXT_ELEM* elem_scr,
                                       VX_FONT* fnt_prnt, TEXT_ELEM* elem_prnt);

class TSizeForm : public TVXForm {
public:
    // Built from its form resource, no owner; initialize runs once constructed.
    TSizeForm();
    // Built without a resource, no owner; initialize runs once constructed.
    explicit TSizeForm(bool dummy);
    // Built from its form resource with no owner (the argument is not used), without initialize.
    explicit TSizeForm(vcl::TComponent* owner);
    // Frees the debug panel.
    ~TSizeForm() override;

    // Copies the class-wide default styles into this form's; in the debug mode, createPanelName.
    void initialize();
    // Sets the minimum size and records the current Width and Height as the last size.
    void construct_form(int min_width, int min_height);
    // The minimum height (kind 0) or width (kind 1); any other kind sets nothing and reads 0.
    void set_min_dimentions(int value, MIN_VALUE_type kind);
    int get_min_dimentions(MIN_VALUE_type kind) const;
    // Raises a Width below min_width (a Height below min_height) to it.
    void reset_dimentions();
    // reset_dimentions; then dx and dy the change of Width and Height since the last size (0, 0
    // when there is none), and the current size becomes the last size.
    void size_dxdy(int& dx, int& dy);

    // The class-wide defaults that every form constructed later takes, and the restyling callback.
    static void set_default_elem_font(TSizeFormUpdateDesign callback, VX_FONT* fnt_scr, TEXT_ELEM* elem_scr,
                                      VX_FONT* fnt_prnt, TEXT_ELEM* elem_prnt);
    // This form's own styles.
    void set_elem_font(VX_FONT* fnt_scr, TEXT_ELEM* elem_scr, VX_FONT* fnt_prnt, TEXT_ELEM* elem_prnt);

    // Restyles the whole form: update_design_control(this). Runs before OnShow at every show.
    virtual void update_design();
    // Calls the class-wide callback, when there is one, with this form's styles.
    virtual void update_design_control(vcl::TControl* control);
    // Switches every entry control of the form to insert (true) or overwrite mode.
    virtual void set_insert_mode(bool insert);

    // Moves the focus to the next (previous) control after `control` whose tab stop is set.
    void SelectTabStopped(vcl::TWinControl* control, bool forward);
    // The parent form's active control.
    vcl::TWinControl* get_active_control();
    // Makes control the parent form's active control, only when it and every parent up to the
    // form are visible and enabled; otherwise nothing happens.
    void set_active_control(vcl::TWinControl* control);
    // Replaces name_panel by a new panel captioned "T" + Name at the form's bottom-left corner.
    void createPanelName();

    void WndProc(vcl::TMessage& message) override;
    void AfterConstruction() override;

    // Shows the class name panel in every form constructed while set.
    static bool isDebugMode;
    static VX_FONT* m_stat_fnt_scr;
    static TEXT_ELEM* m_stat_elem_scr;
    static VX_FONT* m_stat_fnt_prnt;
    static TEXT_ELEM* m_stat_elem_prnt;
    static TSizeFormUpdateDesign m_stat_update_design;

protected:
    void CreateWnd() override;
    // The form's colour painted with the rest of the form, since it is never erased: a part of
    // the client that no control covers (and a child that shows its parent through) would show
    // whatever the screen held there before.
    void PaintWindow(HDC dc) override;
    void DoShow() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    // Keeps the minimum client size during a sizing drag (WM_SIZING's lParam).
    void form_sizing(WPARAM edge, RECT* proposed);

public:
    int last_width = 0, last_height = 0;
    int min_width = 0, min_height = 0;
    VX_FONT* fnt_prnt = nullptr;
    TEXT_ELEM* elem_prnt = nullptr;
    VX_Panel* name_panel = nullptr;
    VX_FONT* fnt_scr = nullptr;
    TEXT_ELEM* elem_scr = nullptr;

private:
    bool initializePending_ = false;
};
