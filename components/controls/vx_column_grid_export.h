// The column grid's CSV content, which its export saves and an application may take for a list
// of its own.
#pragma once

#include "vcl/Classes.h"

class VX_column_grid;

// One line per grid row (fixed rows included, so the header rows carry the captions): for every
// column position from 1 on whose cell exists in that row (hidden columns and rows have none),
// the cell's text after the cell data event between double quotes, followed by ";". A merged
// cell's text is empty; quotes inside a text are doubled; a row without fields is an empty line.
void exportCsvContent(VX_column_grid* grid, vcl::TStrings* list);
