// The standard grid's sizes: row heights measured from the cell texts, the align column that takes
// the free width, the grid's own height under AutoSize and column fitting.
#include "vx_standard_grid.h"

#include "vx_utf_text.h"

#include <algorithm>

using namespace vcl;

namespace {

// Raises the grid's metering depth for one measurement.
class Metering {
public:
    // Counts the depth up on construction and back down on destruction, so the depth is restored
    // on every way out of the scope, exceptions included; nested objects simply stack their
    // counts.
    explicit Metering(int& depth) : depth_(depth) { ++depth_; }
    ~Metering() { --depth_; }
    Metering(const Metering&) = delete;
    Metering& operator=(const Metering&) = delete;

private:
    int& depth_;
};

} // namespace

// Columns out of range are ignored and widths below -1 become -1, the value the sizing code here
// treats as a hidden column. For the align column the width is also kept as its minimum, which
// recalcAlignColSize falls back to when the free width is smaller.
void VX_standard_grid::setColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    if (width < -1)
        width = -1;
    if (col == alignColNumber_)
        alignColMinWidth_ = width;
    SetColWidths(col, width);
}

int VX_standard_grid::CalcCellHeight(const VX_FONT& font, int width, int format, const UnicodeString& text)
{
    // A one-line list never wraps: the word break is removed and single-line drawing is forced,
    // whatever the caller asked for.
    if (oneLineList_) {
        format &= ~(DT_WORDBREAK | DT_SINGLELINE);
        format |= DT_SINGLELINE;
    }
    TCanvas* canvas = DrawCanvas();
    canvas->Font()->Assign(font.font);
    // The returned value is used as the height. The width bounds the wrapping, and the
    // 20-pixel-high start rectangle only seeds the measurement.
    return DrawTextDC(canvas->Handle(), font.margin, clBlack, TRect(0, 0, width, 20), text,
                      UINT(format | DT_CALCRECT));
}

int VX_standard_grid::CalcCellHeight(int cellType, int width, int format, const UnicodeString& text)
{
    return CalcCellHeight(GetDcFont(cellType), width, format, text);
}

void VX_standard_grid::SetDefaultRowHeight()
{
    // Measures one line of font 0's text; the 1000-pixel width keeps it from wrapping. The height
    // is only set when it differs, so an equal value causes no base-class update.
    const int height = CalcCellHeight(0, 1000, DT_WORDBREAK, L"Mg");
    if (height != DefaultRowHeight())
        TStringGrid::SetDefaultRowHeight(height);
}

int VX_standard_grid::calculateCellHeight(const UnicodeString& text, int fontIndex)
{
    const VX_FONT& font = fonts_[fontIndex];
    DrawCanvas()->Font()->Assign(font.font);
    // The width comes from textRect_, as getCellData and OnCellTextRect left it for the cell being
    // measured.
    return calcCellHeight(DrawCanvas()->Handle(), font, textRect_.Width(), 1, text, cell_.textFlags);
}

int VX_standard_grid::calculateCellWidth(const UnicodeString& text, int fontIndex)
{
    const VX_FONT& font = fonts_[fontIndex];
    DrawCanvas()->Font()->Assign(font.font);
    return calcCellWidth(DrawCanvas()->Handle(), font, text, false, true, cell_.textFlags);
}

int VX_standard_grid::findRowHeight(int col, int row, bool forEditor)
{
    // Only the width matters for measuring: the column width plus the grid line, less one pixel,
    // with a one-pixel height.
    const TRect rect(0, 0, ColWidths(col) + GridLineWidth() - 1, 1);
    if (!getCellData(col, row, rect, nullptr, forEditor))
        return 0;
    // The event may move or narrow textRect_ before the text is measured against it.
    if (OnCellTextRect)
        OnCellTextRect(this, textRect_, cell_);
    if (!cell_.IsDrawFlag(CELL_DRAW_TEXT))
        return 0;
    const UnicodeString subText = cell_.subText;
    // The sub text is measured in the grayed element's font and stacked under the main text, so
    // the two heights add up.
    int height = calculateCellHeight(cell_.text, cell_.elem.font);
    if (!subText.IsEmpty())
        height += calculateCellHeight(subText, textElems_[GRAYED_TEXT_ELEM].font);
    return height;
}

bool VX_standard_grid::rowHeightsComputable()
{
    // A grid that is hidden, has no rows or has auto row height off is never measured, and neither
    // is one whose owning control is hidden. An owner that is not a control does not block the
    // measurement.
    if (!autoRowHeight_ || RowCount() == 0 || !Visible())
        return false;
    auto* owner = dynamic_cast<TControl*>(Owner());
    return !owner || owner->Visible();
}

int VX_standard_grid::UpdateRowHeight(int row, bool editing)
{
    const int current = RowHeights(row);
    // Until the data is valid, the current height is kept unmeasured.
    if (!dataValid_)
        return current;
    int height = DefaultRowHeight();
    {
        // The depth stays raised while the cells are measured, so RowHeightsChanged does not pass
        // on what the measuring causes.
        Metering metering(metering_);
        for (int col = 0; col < ColCount(); ++col) {
            // Hidden columns (width -1) are skipped; only the current column is measured with the
            // editor's data.
            if (ColWidths(col) == -1)
                continue;
            height = std::max(height, findRowHeight(col, row, editing && col == Col()));
        }
    }
    // In touch mode every row is at least 8 pixels taller than the default.
    if (touchMode)
        height = std::max(height, DefaultRowHeight() + 8);
    // The event gets the row as AdjustRowNumber maps it, together with the measured height.
    if (OnDrawCellSetRowHeight)
        OnDrawCellSetRowHeight(this, AdjustRowNumber(row), height);
    // A row whose height is -1 is never resized. The result is the row's height after any change,
    // not the measured value.
    if (height != current && current != -1)
        SetRowHeights(row, height);
    return RowHeights(row);
}

void VX_standard_grid::CheckVisibleRowsHeight()
{
    if (!dataValid_ || !rowHeightsComputable())
        return;
    guarded([this] {
        for (int row = 0; row < FixedRows() && row < RowCount(); ++row)
            UpdateRowHeight(row, false);
        // The +1 takes in a partly shown row below. For example, TopRow 10 and VisibleRowCount 5
        // give rows 10 to 15, capped at RowCount.
        const int last = std::min(RowCount(), TopRow() + VisibleRowCount() + 1);
        for (int row = std::max(TopRow(), FixedRows()); row < last; ++row)
            UpdateRowHeight(row, false);
    });
    Invalidate();
}

void VX_standard_grid::checkAllRowsHeight()
{
    // Guards against re-entry: the SetHeight below resizes the grid, and that can lead back here.
    if (settingHeight_)
        return;
    int sum = 0;
    if (rowHeightsComputable()) {
        guarded([&] {
            for (int row = 0; row < RowCount(); ++row) {
                const int height = UpdateRowHeight(row, false);
                // Rows with a negative height add nothing. Three 20-pixel rows with 1-pixel grid
                // lines sum to 63, so AutoSize makes the grid 65 high.
                sum += height < 0 ? 0 : height + GridLineWidth();
            }
            if (OnRowSizeChanged)
                OnRowSizeChanged(this);
        });
    }
    if (autoSize_ && !ComponentState().Contains(csDesigning)) {
        int height = sum + 2;
        // When the align column is held at its minimum, the columns overflow, so room for the
        // horizontal scroll bar is added.
        if (alignAtMinimum_)
            height += GetSystemMetrics(SM_CYHSCROLL);
        settingHeight_ = true;
        SetHeight(height);
        settingHeight_ = false;
    } else
        Invalidate();
}

void VX_standard_grid::updateColsRowsSizes(int width)
{
    if (!dataValid_)
        return;
    // With dataValid_ false, the ColWidthsChanged that SetColWidths raises reaches
    // updateColsRowsSizes and returns at once, instead of recursing.
    dataValid_ = false;
    recalcAlignColSize(width);
    dataValid_ = true;
    if (autoSize_)
        checkAllRowsHeight();
    else
        CheckVisibleRowsHeight();
}

void VX_standard_grid::recalcAlignColSize(int width)
{
    // A width of -1 means the client width once the window exists, else the control's Width.
    if (width == -1)
        width = HandleAllocated() ? int(ClientRect().Width()) : Width();
    alignAtMinimum_ = false;
    if (alignColNumber_ < 0 || alignColNumber_ >= ColCount())
        return;
    // Each column's grid line and the positive widths of the other columns are used up; the rest
    // goes to the align column. Width 500, four columns, 1-pixel lines and others of 100, 120 and
    // 80 leave 196. With a minimum of 250, the column gets 250 and alignAtMinimum_ is set.
    int used = ColCount() * GridLineWidth();
    for (int col = 0; col < ColCount(); ++col)
        if (col != alignColNumber_ && ColWidths(col) > 0)
            used += ColWidths(col);
    int rest = width - used;
    if (rest < alignColMinWidth_) {
        rest = alignColMinWidth_;
        alignAtMinimum_ = true;
    }
    // Setting only on change avoids a needless ColWidthsChanged.
    if (ColWidths(alignColNumber_) != rest)
        SetColWidths(alignColNumber_, rest);
}

int VX_standard_grid::GetCellTextWidth(int col, int row)
{
    Metering metering(metering_);
    // The unbounded rectangle lets the text be measured without wrapping.
    const TRect unbounded(0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
    if (!getCellData(col, row, unbounded, nullptr, false))
        return 0;
    if (OnCellTextRect)
        OnCellTextRect(this, textRect_, cell_);
    // Merged cells do not count towards the column's width.
    if (!cell_.IsDrawFlag(CELL_DRAW_TEXT) || cell_.IsStateFlag(CELL_MERGED))
        return 0;
    const UnicodeString subText = cell_.subText;
    const int left = textRect_.Left;
    int width = calculateCellWidth(cell_.text, cell_.elem.font);
    if (!subText.IsEmpty())
        width = std::max(width, calculateCellWidth(subText, textElems_[GRAYED_TEXT_ELEM].font));
    // Adding the text's left edge counts any indent the cell data or OnCellTextRect gave it: a
    // left of 30 and text 80 wide need 110.
    return width + left;
}

int VX_standard_grid::getCellsMaxWidth(int col, int rows)
{
    // A row count of zero or below, or one beyond RowCount, means all rows. The result is at least
    // minColumnWidth, plus one grid line.
    const int count = rows > 0 && rows <= RowCount() ? rows : RowCount();
    int width = 0;
    for (int row = 0; row < count; ++row)
        width = std::max(width, GetCellTextWidth(col, row));
    return std::max(width, minColumnWidth) + GridLineWidth();
}

void VX_standard_grid::adjustColumnSize(int col, int rows)
{
    // A hidden column hands the fitting to the nearest visible column to its left, but the walk
    // stops at the first non-fixed column.
    while (col > FixedCols() && col < ColCount() && ColWidths(col) == -1)
        --col;
    // Fixed columns and the align column are never fitted to their texts.
    if (col < 0 || col >= ColCount() || col == alignColNumber_ || col < FixedCols())
        return;
    SetColWidths(col, getCellsMaxWidth(col, rows));
}

void VX_standard_grid::setRow(int row)
{
    // A grid with no rows beyond its fixed rows keeps its row. Otherwise the row is clamped into
    // the non-fixed range.
    if (RowCount() <= FixedRows())
        return;
    row = std::clamp(row, FixedRows(), RowCount() - 1);
    SetRow(row);
}

void VX_standard_grid::ColWidthsChanged()
{
    updateColsRowsSizes(-1);
    // OnColSizeChanged only reports a resize by the user, that is while the grid is in column
    // sizing, and only with valid data.
    if (dataValid_ && GridState() == gsColSizing && OnColSizeChanged)
        OnColSizeChanged(this);
    TStringGrid::ColWidthsChanged();
}

void VX_standard_grid::RowHeightsChanged()
{
    // Notifications are swallowed while cells are being measured or painting is suppressed.
    if (!isMetering() && !paintingSuppressed_)
        TStringGrid::RowHeightsChanged();
}

void VX_standard_grid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    // Scrolling brings new rows into view, and these are measured here.
    CheckVisibleRowsHeight();
}

void VX_standard_grid::SizeChanged(int oldColCount, int oldRowCount)
{
    TStringGrid::SizeChanged(oldColCount, oldRowCount);
    // The check list grows with the rows but is never shrunk here.
    if (useChecks_ && RowCount() > checks_.Size())
        checks_.SetSize(RowCount());
    updateColsRowsSizes(-1);
}
