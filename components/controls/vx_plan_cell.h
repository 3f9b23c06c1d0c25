// The values handed to the application for one grid cell: the editor value and the cell record.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"
#include "vcl/Types.h"
#include "vx_plan_columns.h"

namespace VX {

class TRow;

struct TEditorValue {
    explicit TEditorValue(TEditorType type = etNone) : Type(type) {}

    TEditorType Type;
    vcl::UnicodeString Text;
    int Number = 0;
    vcl::TDateTime Date = 0;
    bool Checked = false;

    // Compares what the type holds; a value without a type never equals anything, itself
    // included, so that it always counts as changed.
    bool operator!=(const TEditorValue& other) const;
};

// DrawFlags bits.
enum TCellDrawFlag {
    cdText = 1, cdBackground = 2, cdOwnBackground = 4, cdBorders = 8,
    cdHeader = 32, cdFocused = 64, cdCurrentRow = 128
};

struct TCell {
    TCell(TRow* row, TColumn* column);

    TEditorValue Value;
    TColumn* Column;
    TRow* Row;
    vcl::TRect Rect;
    vcl::TColor TextColor = 0;
    vcl::TColor Color = 0xFFFFFF;
    int Format = 0; // DrawText format bits
    vcl::TFontStyles FontStyle;
    int DrawFlags = cdText | cdBackground | cdBorders;
    bool Disabled = false;

    // Ready for the next column of the same row.
    void Init(TColumn* column, vcl::TColor color);
};

} // namespace VX
