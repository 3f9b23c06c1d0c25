// The editors grid's member that only the 32-bit deliverable carries.
#include "vx_editors_grid.h"
#include "vx_number_edit.h"

// Numbers are read right-aligned in the cell as they are in their editor.
void VX_editors_grid::update_text_format(vcl::TWinControl* editor, int& format)
{
    if (dynamic_cast<VX_number_edit*>(editor))
        format |= DT_RIGHT;
}
