// The plan control: a grid of columns on the left whose rows are the visible nodes of a tree,
// and a time scale on the right with the works of each row and the links between them. This is
// the control's model: its ranges and geometry, columns, rows, links and the redraw requests;
// painting and input build on it.
#pragma once

#include "cmpt_common.h"
#include "vcl/Controls.h"
#include "vcl/ImgList.h"
#include "vx_plan_calendar.h"
#include "vx_plan_cell.h"
#include "vx_plan_columns.h"
#include "vx_plan_links.h"
#include "vx_plan_ranges.h"
#include "vx_plan_rows.h"

#include <functional>

class Smp_Node_Ex;

namespace VX {

class TPlan : public vcl::TCustomControl {
public:
    explicit TPlan(vcl::TComponent* owner);
    // Saves the columns under the name given to Init, if any.
    ~TPlan() override;

    VX_Colors* Colors() const { return colors_; }
    // Copies the scheme.
    void setColors(VX_Colors* colors);
    TColumns* Columns() const { return columns_; }
    // Copies the columns (they get new collection IDs, after the old ones).
    void setColumns(TColumns* columns);
    vcl::TCustomImageList* Images() const { return images_; }
    void setImages(vcl::TCustomImageList* images);

    TRows Rows;
    TDays Days;
    TLinks Links;

    TRow* CurrentRow = nullptr;
    TColumn* CurrentColumn = nullptr; // null: the focus is on the gantt side
    TWork* SelectedWork = nullptr;
    TLink* SelectedLink = nullptr;
    int SelectedDay = -1;

    // Set with every invalidation: the next painting draws everything anew.
    bool FullRedraw = false;

    // The client size taken at the last resize.
    int ViewWidth() const { return clientWidth_; }
    int ViewHeight() const { return clientHeight_; }
    int TotalWidth() const { return columns_->TotalWidth; }
    int HeaderHeight() const { return columns_->Height(); }

    // Remembers the name for saving at destruction and applies the stored layout.
    bool Init(const vcl::UnicodeString& name);
    const vcl::UnicodeString& LayoutName() const { return layoutName_; }
    // The width of the text on the plan's canvas, line feeds breaking lines and nothing else.
    int TextWidth(const vcl::UnicodeString& text);

    // Fits the whole day range into the gantt area.
    void Zoom();
    // x of the left edge of day's column; clamped to TotalWidth - Indent .. ClientWidth + Indent.
    int DayToPixel(int day, bool clamp) const;
    int DayToPixel(int day) const { return DayToPixel(day, true); }
    int PixelToDay(int x) const;
    // The top of the row, clamped to HeaderHeight - 10 .. ClientHeight + 10.
    int RowToPixel(int row) const;
    int PixelToRow(int y) const;
    TRow* GetRow(int y) const;
    // The visible column under x; a border pixel belongs to the column on its left.
    TColumn* GetCol(int x) const;
    bool CellRect(int column, int row, vcl::TRect& rect) const;
    Smp_Node_Ex* getNode(int row) const;
    void IterateVisibleRows(const std::function<void(TRow*)>& callback) const;

    void InvalidateGantt();
    void InvalidateGrid();
    void InvalidateRow(int index);
    void InvalidateRect(int x1, int y1, int x2, int y2);
    void InvalidateRect(vcl::TPoint point, int r);
    void InvalidateRect(vcl::TPoint p1, vcl::TPoint p2);

    // Hides the cell hint (scrolling moves the cell away from it).
    void ReleaseHint() { HintShown = false; }
    bool HintShown = false;

protected:
    void Resize() override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    void colorsChanged(vcl::TObject*);

    VX_Colors* colors_;
    TColumns* columns_;
    vcl::TCustomImageList* images_ = nullptr;
    vcl::UnicodeString layoutName_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};

} // namespace VX
