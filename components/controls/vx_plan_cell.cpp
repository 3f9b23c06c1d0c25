/*
 * Compares editor values and prepares cell records. A cell's rectangle comes from its row's top
 * plus the rows' height, and from its column's Left plus its width.
 */
#include "vx_plan_cell.h"

#include "vx_plan.h"

namespace VX {

bool TEditorValue::operator!=(const TEditorValue& other) const
{
    if (Type != other.Type)
        return true;
    // Only the field that belongs to the type is compared, so stale Text left in a number value
    // never makes two numbers differ.
    switch (Type) {
    case etText:
    case etMultiLine: return Text != other.Text;
    case etNumber: return Number != other.Number;
    case etDateTime: return Date != other.Date;
    case etBool: return Checked != other.Checked;
    default: return true;
    }
}

TCell::TCell(TRow* row, TColumn* column) : Column(column), Row(row)
{
    if (row) {
        Rect.Top = row->getTop();
        Rect.Bottom = Rect.Top + row->Rows->Height;
    }
    if (column) {
        Rect.Left = column->Left;
        Rect.Right = column->Left + column->Width();
    }
}

void TCell::Init(TColumn* column, vcl::TColor color)
{
    TextColor = 0;
    Format = 0;
    FontStyle = vcl::TFontStyles();
    DrawFlags = cdText | cdBackground | cdBorders;
    Disabled = false;
    Column = column;
    Color = color;
    Value.Text = vcl::UnicodeString();
    // Without a column the cell has no width; top and bottom stay as the row set them.
    Rect.Left = column ? column->Left : 0;
    Rect.Right = column ? column->Left + column->Width() : 0;
}

} // namespace VX
