// The column grid's column chooser and export. These placeholders keep the menu's first two
// items inert until the chooser dialog and the export unit take their place (that unit defines
// these four members and this file goes).
#include "vx_column_grid.h"

void VX_column_grid::executeColumnDialog()
{
    WriteColumnsToConfig();
    if (OnColumnDialogClose)
        OnColumnDialogClose(this);
}

void VX_column_grid::ExportGridToFile() {}

void VX_column_grid::ExportToCsv(const vcl::UnicodeString&) {}

void VX_column_grid::ExportToXls(const vcl::UnicodeString&) {}
