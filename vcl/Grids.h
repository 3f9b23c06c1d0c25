// Stand-in for the VCL's Grids unit: TCustomGrid (a grid of cells drawn by itself, with fixed
// rows and columns, sizing, moving, selection, scrolling, keyboard rules and an in-place
// editor), TCustomDrawGrid and TDrawGrid (cells drawn by an event), TStringGrid (a text and an
// object per cell) and TInplaceEdit.
//
// Column widths and row heights are pixels without the grid line; a width or height of -1
// hides the column or row: it takes no room, has no grid line, is never painted and is never
// hit by the mouse. Indexes outside the grid raise EInvalidGridOperation "Grid index out of range".
#pragma once

#include "vcl/StdCtrls.h"

#include <vector>

namespace vcl {

VCL_EXCEPTION(EInvalidGridOperation, Exception);

// In the VCL's order, so that each option's bit is the VCL's: goFixedVertLine 0x1 ... goThumbTracking 0x4000.
enum TGridOption : unsigned char { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                                   goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving,
                                   goEditing, goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking };
using TGridOptions = Set<TGridOption>;

enum TGridDrawStateItem : unsigned char { gdSelected, gdFocused, gdFixed };
using TGridDrawState = Set<TGridDrawStateItem>;

// What a pressed mouse button is doing in the grid.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend constexpr bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A range of cells, both corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TGridCoord TopLeft() const { return {Left, Top}; }
    constexpr TGridCoord BottomRight() const { return {Right, Bottom}; }
    friend constexpr bool operator==(const TGridRect&, const TGridRect&) = default;
};

// Layout of one axis (columns across, rows down) in client pixels.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0;  // GridLineWidth, or 0 when neither line option of the axis is set
    int FixedBoundary = 0;       // end of the fixed cells and their lines
    int GridBoundary = 0;        // end of the last cell drawn (at most GridExtent)
    int GridExtent = 0;          // the client size
    int LastFullVisibleCell = 0; // last cell that shows whole (FirstGridCell when none does)
    int FullVisBoundary = 0;     // end of that cell and its line
    int FixedCellCount = 0;
    int FirstGridCell = 0;       // LeftCol or TopRow
    int GridCellCount = 0;       // ColCount or RowCount
    const std::vector<int>* Extents = nullptr;

    // A cell's width or height (-1 for a hidden one).
    int GetExtent(int index) const { return (*Extents)[size_t(index)]; }
    // The room a cell takes with its line: nothing for a hidden cell.
    int Span(int index) const { const int e = GetExtent(index); return e < 0 ? 0 : e + EffectiveLineWidth; }
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

class TCustomGrid;

// The edit that a grid shows over its current cell while editing. It belongs to its grid: the
// grid stays the form's focused control while the edit has the keyboard.
class TInplaceEdit : public TCustomEdit {
public:
    explicit TInplaceEdit(TComponent* owner);

    TCustomGrid* Grid() const { return grid_; }
    void SetGrid(TCustomGrid* grid) { grid_ = grid; }
    // Shows the edit over loc (hides it for an empty rectangle) and focuses it when the grid has the focus.
    void Move(const TRect& loc);
    // Places the edit over loc without taking the focus.
    void UpdateLoc(const TRect& loc);
    // Hides the edit; when it had the focus, the grid takes it.
    void Hide();
    // Reloads the text from the grid's cell.
    void UpdateContents();
    void Deselect();

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    void Change() override;

private:
    void place(const TRect& loc, bool focus);

    TCustomGrid* grid_ = nullptr;
    bool loading_ = false; // the text comes from the grid: no change to report back
};

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* owner);

    // ---- size and layout ----
    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    // Fewer than the column (row) count; changing them puts the current cell on the first data cell.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    // A column's width (-1: hidden); DefaultColWidth for an index past the columns.
    int ColWidths(int index) const;
    void SetColWidths(int index, int width);
    int RowHeights(int index) const;
    void SetRowHeights(int index, int height);
    // Setting a default gives every column (row) that width (height).
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width);

    // ---- current cell, selection, scrolling ----
    int Col() const { return current_.X; }
    void SetCol(int col);
    // Assigning a row moves the current cell there as the keyboard would: SelectCell decides.
    int Row() const { return current_.Y; }
    void SetRow(int row);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& selection);
    int TopRow() const { return topLeft_.Y; }
    void SetTopRow(int row);
    int LeftCol() const { return topLeft_.X; }
    void SetLeftCol(int col);
    // Scrolled rows (columns) that show whole, hidden ones in between included.
    int VisibleRowCount();
    int VisibleColCount();

    // ---- appearance and behaviour ----
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool defaultDrawing);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);

    // ---- editing ----
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool editorMode);
    TInplaceEdit* InplaceEditor() const { return inplaceEdit_; }

    // ---- geometry ----
    void CalcDrawInfo(TGridDrawInfo& drawInfo);
    // The layout for a client area of the given size.
    void CalcDrawInfoXY(TGridDrawInfo& drawInfo, int useWidth, int useHeight);
    // The client rectangle of a cell (empty when it does not show).
    TRect CellRect(int col, int row);
    // The client rectangle that the range of cells covers on screen, cut to what shows; empty
    // when none of it shows. Hidden cells inside the range take no room.
    TRect BoxRect(int left, int top, int right, int bottom);
    // The cell at a client point; -1 for a coordinate outside the cells.
    TGridCoord MouseCoord(int x, int y);
    void MouseToCell(int x, int y, int& col, int& row);

    void WndProc(TMessage& message) override;

protected:
    friend class TInplaceEdit;

    // ---- operations for descendants to override ----
    void Paint() override;
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) = 0;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    // Leaving the grid ends editing unless the editor always shows.
    void DoExit() override;
    // Asked before the current cell moves to (col, row): false keeps it where it is.
    virtual bool SelectCell(int col, int row);
    virtual bool CanEditShow();
    virtual TInplaceEdit* CreateEditor();
    virtual UnicodeString GetEditText(int col, int row);
    virtual void SetEditText(int col, int row, const UnicodeString& value);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void TopLeftChanged();
    virtual void SizeChanged(int oldColCount, int oldRowCount);
    // Whether (x, y) lies on a boundary that the mouse can drag, and which one.
    virtual void CalcSizingState(int x, int y, TGridState& state, int& index, int& sizingPos, int& sizingOfs,
                                 TGridDrawInfo& fixedInfo);
    // The width of the zone around a boundary that the mouse can grab, centred on a thinner line.
    virtual int SizingZoneWidth() const { return 7; }
    virtual void ColumnMoved(int fromIndex, int toIndex);
    virtual void RowMoved(int fromIndex, int toIndex);
    virtual bool BeginColumnDrag(int& origin, int& destination, const TPoint& mousePt);
    virtual bool CheckColumnDrag(int& origin, int& destination, const TPoint& mousePt);
    virtual bool EndColumnDrag(int& origin, int& destination, const TPoint& mousePt);
    virtual bool BeginRowDrag(int& origin, int& destination, const TPoint& mousePt);
    virtual bool CheckRowDrag(int& origin, int& destination, const TPoint& mousePt);
    virtual bool EndRowDrag(int& origin, int& destination, const TPoint& mousePt);

    // ---- helpers ----
    // Makes (col, row) current (when SelectCell agrees) and shows it; the anchor follows when
    // moveAnchor is set or ranges cannot be selected.
    void MoveCurrent(int col, int row, bool moveAnchor, bool show);
    void MoveColRow(int col, int row, bool moveAnchor, bool show) { MoveCurrent(col, row, moveAnchor, show); }
    // MoveCurrent, then the editor follows and OnClick fires.
    void FocusCell(int col, int row, bool moveAnchor);
    void MoveAnchor(const TGridCoord& anchor);
    void MoveColumn(int fromIndex, int toIndex);
    void MoveRow(int fromIndex, int toIndex);
    void MoveTopLeft(int left, int top);
    // Scrolls so that the cell shows whole.
    void ClampInView(const TGridCoord& coord);
    // The top-left cell that shows coord at the bottom right with as many cells as fit before it.
    TGridCoord CalcMaxTopLeft(const TGridCoord& coord, const TGridDrawInfo& drawInfo);
    void ShowEditor();
    void HideEditor();
    void ShowEditorChar(wchar_t ch);
    void UpdateEdit();
    void InvalidateEditor();
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateCol(int col);
    void InvalidateGridRect(const TGridRect& rect);
    void InvalidateGrid() { Invalidate(); }
    // The control itself, or the form's active control is this grid.
    bool IsActiveControl();
    // XOR lines on the window that show a boundary being dragged and the place a row or column moves to.
    void DrawSizingLine(const TGridDrawInfo& drawInfo);
    void DrawMove();

    // The mouse's state and where it was last seen over the grid (client coordinates).
    TGridState GridState() const { return gridState_; }
    void SetGridState(TGridState state) { gridState_ = state; }
    int MoveIndex() const { return moveIndex_; }
    void SetMoveIndex(int index) { moveIndex_ = index; }
    int MovePos() const { return movePos_; }
    void SetMovePos(int pos) { movePos_ = pos; }
    TPoint HitTest() const { return hitTest_; }
    void SetHitTest(const TPoint& point) { hitTest_ = point; }

    void CreateParams(TCreateParams& params) override;
    void CreateHandle() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // Layout, scrolling and painting details (one source file each).
    void changeSize(int newColCount, int newRowCount);
    void initializeCurrent();
    void selectionMoved(const TGridRect& oldSelection);
    void topLeftMoved();
    void updateScrollRange();
    void updateScrollPos();
    void scrollBarMessage(int bar, int code, int pos);
    // Timer 1 while selecting or moving with the mouse held: scrolls towards the pointer.
    void timedScroll();
    void moveAndScroll(int mouse, int cellHit, TGridDrawInfo& drawInfo, bool horizontal, const TPoint& mousePt);
    void cancelMode();
    void hideEdit();
    void updateText();
    void doubleClickMessage(TMessage& message);
    bool setSizingCursor();
    int dialogCode() const;
    TRect gridRectToScreenRect(const TGridRect& rect, bool includeLine);
    // One of the four painted areas: fixed or scrolled columns across, fixed or scrolled rows down.
    void paintLines(const TGridDrawInfo& drawInfo, bool fixedCols, bool fixedRows, bool vertLines, bool horzLines,
                    TColor onColor, TColor offColor);
    void paintCells(const TGridDrawInfo& drawInfo, bool fixedCols, bool fixedRows, TColor color,
                    TGridDrawState includeState);
    // The top-left cell that shows the last column and row whole.
    TGridCoord maxTopLeft();
    // The shown data row (column) nearest to row going in direction (+1 or -1), then the other
    // way; the current one when every other is hidden.
    int nearestShownRow(int row, int direction) const;
    int nearestShownCol(int col, int direction) const;

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    bool defaultDrawing_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TColor fixedColor_ = clBtnFace;

    TGridCoord current_{1, 1};
    TGridCoord anchor_{1, 1};
    TGridCoord topLeft_{1, 1};

    TGridState gridState_ = gsNormal;
    int sizingIndex_ = -1;
    int sizingPos_ = 0;
    int sizingOfs_ = 0;
    int moveIndex_ = 0;
    int movePos_ = 0;
    TPoint hitTest_;
    int wheelDelta_ = 0;
    bool updatingScrollRange_ = false;

    bool editorMode_ = false;
    TInplaceEdit* inplaceEdit_ = nullptr;
    int inplaceCol_ = -1;
    int inplaceRow_ = -1;
    int editUpdate_ = 0;

protected:
    // While positive, a cell's text set from the editor does not reload the editor.
    int EditUpdate() const { return editUpdate_; }
    void DisableEditUpdate() { ++editUpdate_; }
    void EnableEditUpdate() { --editUpdate_; }
};

using TSelectCellEvent = std::function<void(TObject* sender, int col, int row, bool& canSelect)>;
using TDrawCellEvent = std::function<void(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TMovedEvent = std::function<void(TObject* sender, int fromIndex, int toIndex)>;
using TGetEditEvent = std::function<void(TObject* sender, int col, int row, UnicodeString& value)>;
using TSetEditEvent = std::function<void(TObject* sender, int col, int row, const UnicodeString& value)>;

// A grid whose cells are drawn, selected and edited through events.
class TCustomDrawGrid : public TCustomGrid {
public:
    explicit TCustomDrawGrid(TComponent* owner) : TCustomGrid(owner) {}

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnTopLeftChanged;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    // Fires OnSelectCell, whose handler sees the current cell before the move.
    bool SelectCell(int col, int row) override;
    UnicodeString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const UnicodeString& value) override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    void RowMoved(int fromIndex, int toIndex) override;
    void TopLeftChanged() override;
};

class TDrawGrid : public TCustomDrawGrid {
public:
    explicit TDrawGrid(TComponent* owner) : TCustomDrawGrid(owner) {}
};

// A grid that keeps a text and an object for each cell. The cells follow ColCount and RowCount
// (cells beyond new counts are dropped) and move with moved rows and columns; the objects are
// the caller's and are never freed by the grid.
//
// Only the cells that hold a text or an object take memory, and a change of the column count
// touches no row: a long report in a grid of many narrow columns stays small. The cells of a
// column that a smaller count cut off are dropped from a row when the row is next written.
class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* owner);

    // Empty for a cell outside the grid; setting one outside raises EInvalidGridOperation.
    UnicodeString Cells(int col, int row) const;
    void SetCells(int col, int row, const UnicodeString& text);
    TObject* Objects(int col, int row) const;
    void SetObjects(int col, int row, TObject* object);

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    UnicodeString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const UnicodeString& value) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    void RowMoved(int fromIndex, int toIndex) override;

private:
    struct Cell {
        int col = 0;
        UnicodeString text;
        TObject* object = nullptr;
    };
    // The cells of one row that hold something, in no order, and the column cut the row has seen.
    struct StoredRow {
        std::vector<Cell> cells;
        unsigned cutsSeen = 0;
    };
    // A column count that cut columns off, numbered in the order of the cuts.
    struct ColumnCut {
        unsigned number;
        int count;
    };

    // The columns of a row that still count: those left by every cut made after the row was written.
    int keptColumns(const StoredRow& row) const;
    const Cell* findCell(int col, int row) const;
    // The row, its cut-off cells dropped; raises EInvalidGridOperation outside the grid.
    StoredRow& writableRow(int col, int row);
    // Stores text and object in the cell, dropping the cell when both are empty.
    void storeCell(int col, int row, const UnicodeString* text, TObject* const* object);

    std::vector<StoredRow> rows_;
    // Cuts that still matter: numbers rising, counts rising (a later, smaller cut hides the earlier ones).
    std::vector<ColumnCut> cuts_;
    unsigned cutNumber_ = 0;
};

} // namespace vcl
