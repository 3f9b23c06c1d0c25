// The column grid's changes of several columns at once run with the data-valid flag cleared (so no
// handler sees a half-done layout) and, where they move columns, with painting denied; both come
// back to what they were.
#pragma once

#include "vx_column_grid.h"

class ViewHeld {
public:
    ViewHeld(VX_column_grid& grid, bool denyPainting) : grid_(grid), valid_(grid.IsValidData()), deny_(denyPainting)
    {
        grid_.DontUpdateView();
        if (deny_)
            grid_.DenyRepaint();
    }
    ~ViewHeld()
    {
        if (valid_)
            grid_.setValidData(true);
        if (deny_)
            grid_.AllowRepaint();
    }
    bool wasValid() const { return valid_; }

private:
    VX_column_grid& grid_;
    bool valid_;
    bool deny_;
};
