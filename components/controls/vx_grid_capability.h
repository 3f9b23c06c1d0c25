// The small object that every editor control of the editors grid embeds: it hands the keys that
// leave a cell (Tab, Enter, Esc, Up, Down) to the grid and tells the grid when the editor exits.
// A control that serves no grid (grid null) keeps every key to itself: key_down answers false,
// key_press and do_exit change nothing. The editors grid attaches itself through set_grid and
// brings the grid's side of the exchange (the posted request to take the focus, the move to the
// next cell on exit).
#pragma once

#include "vcl/Controls.h"

class VX_editors_grid;

class VX_grid_capability {
public:
    explicit VX_grid_capability(vcl::TWinControl* control) : control(control) {}
    // The control leaves the grid's editor list.
    ~VX_grid_capability();
    VX_grid_capability(const VX_grid_capability&) = delete;
    VX_grid_capability& operator=(const VX_grid_capability&) = delete;

    // Null detaches the control from the grid it served (and takes it off that grid's list).
    // A grid makes the control its own: the grid becomes its parent (the grid's parent for a
    // combo box, which drops its list outside), it leaves the tab order, edits lose their 3-D
    // frame and a multi-line edit its scroll bars.
    void set_grid(VX_editors_grid* served);
    bool serves_grid() const { return grid != nullptr; }

    // true when the grid takes the key (the control then does nothing more with it).
    bool key_down(unsigned short& pressed, vcl::TShiftState state);
    // A grid swallows Enter (the character becomes 0); answers false.
    bool key_press(wchar_t& ch);
    // The editor has left: the grid takes the leaving key and moves on.
    void do_exit();

    VX_editors_grid* grid = nullptr;
    vcl::TWinControl* const control;
    unsigned short key = 0;
    vcl::TShiftState shift;

    // Beep when a grid swallows Enter.
    static bool BeepOnEnter;
};
