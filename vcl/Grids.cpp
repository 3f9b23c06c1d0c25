// TCustomGrid's properties, current cell and selection, and its window messages; the draw grid.
// Layout, painting, mouse, keyboard, scrolling and editing live in the other Grids*.cpp files.
#include "vcl/Grids.h"

#include "vcl/Forms.h"

#include <algorithm>
#include <windowsx.h>

namespace vcl {

namespace {

// Every index check in this file throws through here, so all out-of-range errors carry the same
// message. Being noreturn, it lets callers simply fall through after the call.
[[noreturn]] void index_out_of_range() { throw EInvalidGridOperation(L"Grid index out of range"); }

// Orders two corners so that Left <= Right and Top <= Bottom, whichever side of the current cell
// the anchor lies on. For example, (3,1) and (1,4) give Left 1, Top 1, Right 3, Bottom 4.
TGridRect grid_rect(const TGridCoord& a, const TGridCoord& b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Where an index lands when the item at from moves to to and the ones between close up.
void move_adjust(int& position, int from, int to)
{
    // Moving item 2 to 5 shifts positions 3..5 down by one, so 4 becomes 3 and 2 becomes 5. Moving
    // 5 to 2 shifts 2..4 up by one, so 2 becomes 3. Positions outside the span keep their value.
    if (position == from)
        position = to;
    else if (position >= std::min(from, to) && position <= std::max(from, to))
        position += from > to ? 1 : -1;
}

// Erasing first shrinks the vector by one, and inserting at to then gives the final order:
// {10,20,30,40} moving 0 to 2 becomes {20,30,10,40}. Both indexes must already be valid, and the
// callers check them.
void move_extent(std::vector<int>& extents, int from, int to)
{
    const int value = extents[size_t(from)];
    extents.erase(extents.begin() + from);
    extents.insert(extents.begin() + to, value);
}

} // namespace

// The extent vectors are sized from the default counts before anything reads them.
// initializeCurrent runs last, so the top-left, current and anchor cells agree with the fixed
// counts and the options.
TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner)
{
    // No csClickEvents or csDoubleClicks: as in the VCL, a grid's double click goes through
    // MouseDown (with ssDouble), which raises DblClick.
    controlStyle_ = TControlStyle{csCaptureMouse, csOpaque};
    colWidths_.assign(size_t(colCount_), defaultColWidth_);
    rowHeights_.assign(size_t(rowCount_), defaultRowHeight_);
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    initializeCurrent();
}

// The class style is replaced rather than combined, leaving only CS_DBLCLKS so that
// WM_LBUTTONDBLCLK arrives. A client edge is added only for bsSingle, which is why SetBorderStyle
// recreates the window.
void TCustomGrid::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style |= WS_TABSTOP | WS_VSCROLL | WS_HSCROLL;
    // No CS_HREDRAW/CS_VREDRAW: a larger window only paints what it gained.
    params.WindowClass.style = CS_DBLCLKS;
    if (borderStyle_ == bsSingle)
        params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomGrid::CreateHandle()
{
    // Scroll ranges need a window handle, so they are computed again as soon as one exists.
    TCustomControl::CreateHandle();
    updateScrollRange();
}

void TCustomGrid::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    // When the in-place editor is removed, the grid drops its pointer and the edited cell, so no
    // later call reaches the removed editor.
    if (operation == opRemove && component == inplaceEdit_) {
        inplaceEdit_ = nullptr;
        inplaceCol_ = inplaceRow_ = -1;
    }
}

// ---- size ---------------------------------------------------------------------------------------

void TCustomGrid::SetColCount(int count)
{
    if (count == colCount_)
        return;
    // Counts below 1 become 1. Fixed columns must stay fewer than the count, so they are reduced
    // first: count 2 with 3 fixed columns sets FixedCols to 1 before resizing, which also resets
    // the current cell.
    count = std::max(count, 1);
    if (count <= fixedCols_)
        SetFixedCols(count - 1);
    changeSize(count, rowCount_);
    // With row select, the anchor is kept on the last column so the selection spans the whole row.
    if (options_.Contains(goRowSelect)) {
        anchor_.X = colCount_ - 1;
        Invalidate();
    }
}

void TCustomGrid::SetRowCount(int count)
{
    if (count == rowCount_)
        return;
    // Same rule as for columns: at least one row, and the fixed rows are cut before resizing.
    count = std::max(count, 1);
    if (count <= fixedRows_)
        SetFixedRows(count - 1);
    changeSize(colCount_, count);
}

void TCustomGrid::changeSize(int newColCount, int newRowCount)
{
    const int oldColCount = colCount_, oldRowCount = rowCount_;
    colCount_ = newColCount;
    rowCount_ = newRowCount;
    // Added columns and rows take the default extent, while existing ones keep theirs.
    colWidths_.resize(size_t(colCount_), defaultColWidth_);
    rowHeights_.resize(size_t(rowCount_), defaultRowHeight_);
    if (inplaceCol_ >= colCount_ || inplaceRow_ >= rowCount_)
        inplaceCol_ = inplaceRow_ = -1;
    // The current cell is pulled inside through MoveCurrent so that SelectCell is asked. For
    // example, current (7,3) with 5 columns moves to (4,3).
    const TGridCoord inside{std::min(current_.X, colCount_ - 1), std::min(current_.Y, rowCount_ - 1)};
    if (!(inside == current_)) {
        MoveCurrent(inside.X, inside.Y, true, true);
        // A handler that refuses the move must not leave the current cell outside the grid.
        if (current_.X >= colCount_ || current_.Y >= rowCount_) {
            current_ = inside;
            if (options_.Contains(goRowSelect))
                current_.X = fixedCols_;
        }
    }
    // An anchor that fell outside collapses the selection onto the current cell.
    if (anchor_.X >= colCount_ || anchor_.Y >= rowCount_) {
        anchor_ = current_;
        if (options_.Contains(goRowSelect))
            anchor_.X = colCount_ - 1;
    }
    // The scroll position stays within the scrolled cells: from the first data column or row up to
    // the last one.
    topLeft_.X = std::clamp(topLeft_.X, fixedCols_, colCount_ - 1);
    topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, rowCount_ - 1);
    InvalidateGrid();
    updateScrollRange();
    // The hook receives the counts from before the change.
    SizeChanged(oldColCount, oldRowCount);
}

void TCustomGrid::SetFixedCols(int count)
{
    if (count == fixedCols_)
        return;
    // A negative count raises the index error, and a count at or above ColCount raises its own
    // error, so at least one scrolled column always remains.
    if (count < 0)
        index_out_of_range();
    if (count >= colCount_)
        throw EInvalidGridOperation(L"Fixed column count must be less than column count");
    fixedCols_ = count;
    initializeCurrent();
    InvalidateGrid();
    updateScrollRange();
}

void TCustomGrid::SetFixedRows(int count)
{
    if (count == fixedRows_)
        return;
    if (count < 0)
        index_out_of_range();
    if (count >= rowCount_)
        throw EInvalidGridOperation(L"Fixed row count must be less than row count");
    // Same checks as SetFixedCols. Success puts the scroll position, current cell and anchor back
    // on the first data cell.
    fixedRows_ = count;
    initializeCurrent();
    InvalidateGrid();
    updateScrollRange();
}

void TCustomGrid::initializeCurrent()
{
    // With one fixed column and one fixed row, all three become (1,1). Row select then stretches
    // the anchor to the last column.
    topLeft_ = {fixedCols_, fixedRows_};
    current_ = topLeft_;
    anchor_ = current_;
    if (options_.Contains(goRowSelect))
        anchor_.X = colCount_ - 1;
}

int TCustomGrid::ColWidths(int index) const
{
    if (index < 0)
        index_out_of_range();
    // Reading past the last column is allowed and returns DefaultColWidth; only a negative index
    // raises.
    return index < colCount_ ? colWidths_[size_t(index)] : defaultColWidth_;
}

void TCustomGrid::SetColWidths(int index, int width)
{
    // Writing, unlike reading, needs an existing column. Widths below -1 become -1, the hidden
    // marker. An unchanged width returns before any repaint.
    if (index < 0 || index >= colCount_)
        index_out_of_range();
    width = std::max(width, -1);
    if (width == colWidths_[size_t(index)])
        return;
    colWidths_[size_t(index)] = width;
    InvalidateGrid();
    ColWidthsChanged();
}

int TCustomGrid::RowHeights(int index) const
{
    if (index < 0)
        index_out_of_range();
    return index < rowCount_ ? rowHeights_[size_t(index)] : defaultRowHeight_;
}

void TCustomGrid::SetRowHeights(int index, int height)
{
    // Same rules as SetColWidths, applied to rows.
    if (index < 0 || index >= rowCount_)
        index_out_of_range();
    height = std::max(height, -1);
    if (height == rowHeights_[size_t(index)])
        return;
    rowHeights_[size_t(index)] = height;
    InvalidateGrid();
    RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    // Every column is reset to the new default, discarding widths set one by one. This happens
    // even when the default is unchanged.
    colWidths_.assign(size_t(colCount_), width);
    ColWidthsChanged();
    InvalidateGrid();
}

void TCustomGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    rowHeights_.assign(size_t(rowCount_), height);
    RowHeightsChanged();
    InvalidateGrid();
}

void TCustomGrid::SetGridLineWidth(int width)
{
    if (width == gridLineWidth_)
        return;
    // The clamp to 0 comes after the equality test. Both axes are recalculated because the line
    // width is part of every column and row span.
    gridLineWidth_ = std::max(width, 0);
    ColWidthsChanged();
    RowHeightsChanged();
    InvalidateGrid();
}

void TCustomGrid::ColWidthsChanged()
{
    // Recomputes the scroll ranges and repositions the editor after any extent change.
    updateScrollRange();
    UpdateEdit();
}

void TCustomGrid::RowHeightsChanged()
{
    updateScrollRange();
    UpdateEdit();
}

void TCustomGrid::SizeChanged(int, int) {}

// ---- appearance ---------------------------------------------------------------------------------

void TCustomGrid::SetOptions(TGridOptions options)
{
    if (options == options_)
        return;
    // Row select and an always-shown editor cannot both be set: row select removes
    // goAlwaysShowEditor.
    if (options.Contains(goRowSelect))
        options >> goAlwaysShowEditor;
    options_ = options;
    if (!editorMode_) {
        if (options.Contains(goAlwaysShowEditor)) {
            editorMode_ = true;
        } else {
            editorMode_ = false;
            hideEdit();
        }
    }
    // Re-running MoveCurrent on the same cell snaps the current column to the first data column
    // and the anchor to the last column.
    if (options.Contains(goRowSelect))
        MoveCurrent(current_.X, current_.Y, true, false);
    InvalidateGrid();
}

void TCustomGrid::SetDefaultDrawing(bool defaultDrawing)
{
    defaultDrawing_ = defaultDrawing;
    InvalidateGrid();
}

void TCustomGrid::SetBorderStyle(TBorderStyle style)
{
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    // The client edge is a window style, so changing it needs the window recreated.
    RecreateWnd();
}

void TCustomGrid::SetFixedColor(TColor color)
{
    fixedColor_ = color;
    InvalidateGrid();
}

// ---- current cell and selection -----------------------------------------------------------------

bool TCustomGrid::SelectCell(int, int) { return true; }

void TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show)
{
    // The bounds are checked first, then SelectCell may veto the move, leaving every field
    // unchanged. The old selection and current cell are saved so both the old and new areas
    // repaint.
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_)
        index_out_of_range();
    if (!SelectCell(col, row))
        return;
    const TGridRect oldSelection = Selection();
    const TGridCoord oldCurrent = current_;
    current_ = {col, row};
    if (!options_.Contains(goAlwaysShowEditor))
        HideEditor();
    // Without goRangeSelect the anchor always follows, so the selection is a single cell or a
    // single row.
    if (moveAnchor || !options_.Contains(goRangeSelect)) {
        anchor_ = current_;
        if (options_.Contains(goRowSelect))
            anchor_.X = colCount_ - 1;
    }
    // Set after the anchor: the selection becomes FixedCols..ColCount-1 of the current row.
    if (options_.Contains(goRowSelect))
        current_.X = fixedCols_;
    if (show)
        ClampInView(current_);
    selectionMoved(oldSelection);
    InvalidateCell(oldCurrent.X, oldCurrent.Y);
    InvalidateCell(current_.X, current_.Y);
}

void TCustomGrid::FocusCell(int col, int row, bool moveAnchor)
{
    // Used by SetCol and SetRow. UpdateEdit and Click run even when SelectCell kept the cell where
    // it was.
    MoveCurrent(col, row, moveAnchor, true);
    UpdateEdit();
    Click();
}

void TCustomGrid::MoveAnchor(const TGridCoord& anchor)
{
    // The selection is extended only when ranges are allowed and editing is off. Otherwise the
    // anchor request becomes a plain move, which SelectCell may refuse.
    if (options_.Contains(goRangeSelect) && !options_.Contains(goEditing)) {
        const TGridRect oldSelection = Selection();
        anchor_ = anchor;
        if (options_.Contains(goRowSelect))
            anchor_.X = colCount_ - 1;
        ClampInView(anchor);
        selectionMoved(oldSelection);
    } else {
        MoveCurrent(anchor.X, anchor.Y, true, true);
    }
}

void TCustomGrid::SetCol(int col)
{
    // Assigning the same column does nothing. Otherwise the anchor moves too, so the selection
    // collapses to the new cell.
    if (col != current_.X)
        FocusCell(col, current_.Y, true);
}

void TCustomGrid::SetRow(int row)
{
    if (row != current_.Y)
        FocusCell(current_.X, row, true);
}

TGridRect TCustomGrid::Selection() const { return grid_rect(current_, anchor_); }

void TCustomGrid::SetSelection(const TGridRect& selection)
{
    // All four sides are checked. The anchor goes to the top-left and the current cell to the
    // bottom-right, without asking SelectCell and without scrolling.
    if (selection.Left < 0 || selection.Top < 0 || selection.Right >= colCount_ || selection.Bottom >= rowCount_)
        index_out_of_range();
    const TGridRect oldSelection = Selection();
    anchor_ = selection.TopLeft();
    current_ = selection.BottomRight();
    selectionMoved(oldSelection);
}

void TCustomGrid::selectionMoved(const TGridRect& oldSelection)
{
    // Invalidating the old rectangle lets cells that are no longer selected repaint.
    InvalidateGridRect(oldSelection);
    InvalidateGridRect(Selection());
}

void TCustomGrid::MoveColumn(int fromIndex, int toIndex)
{
    if (fromIndex == toIndex)
        return;
    if (std::min(fromIndex, toIndex) < 0 || std::max(fromIndex, toIndex) >= colCount_)
        index_out_of_range();
    // The widths move with the column. The current, anchor and edited columns are remapped so they
    // keep pointing at the same column. The ColumnMoved hook runs before ColWidthsChanged
    // recalculates the scroll ranges and the editor position.
    move_extent(colWidths_, fromIndex, toIndex);
    move_adjust(current_.X, fromIndex, toIndex);
    move_adjust(anchor_.X, fromIndex, toIndex);
    // An edited column of -1 means no cell is being edited, so it is left alone.
    if (inplaceCol_ >= 0)
        move_adjust(inplaceCol_, fromIndex, toIndex);
    InvalidateGrid();
    ColumnMoved(fromIndex, toIndex);
    ColWidthsChanged();
    UpdateEdit();
}

void TCustomGrid::MoveRow(int fromIndex, int toIndex)
{
    if (fromIndex == toIndex)
        return;
    if (std::min(fromIndex, toIndex) < 0 || std::max(fromIndex, toIndex) >= rowCount_)
        index_out_of_range();
    // Same steps as MoveColumn, on heights and the row indexes.
    move_extent(rowHeights_, fromIndex, toIndex);
    move_adjust(current_.Y, fromIndex, toIndex);
    move_adjust(anchor_.Y, fromIndex, toIndex);
    if (inplaceRow_ >= 0)
        move_adjust(inplaceRow_, fromIndex, toIndex);
    InvalidateGrid();
    RowMoved(fromIndex, toIndex);
    RowHeightsChanged();
    UpdateEdit();
}

void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
// By default every drag step is allowed. Overrides receive origin and destination by reference and
// can change or refuse them.
bool TCustomGrid::BeginColumnDrag(int&, int&, const TPoint&) { return true; }
bool TCustomGrid::CheckColumnDrag(int&, int&, const TPoint&) { return true; }
bool TCustomGrid::EndColumnDrag(int&, int&, const TPoint&) { return true; }
bool TCustomGrid::BeginRowDrag(int&, int&, const TPoint&) { return true; }
bool TCustomGrid::CheckRowDrag(int&, int&, const TPoint&) { return true; }
bool TCustomGrid::EndRowDrag(int&, int&, const TPoint&) { return true; }

bool TCustomGrid::IsActiveControl()
{
    // Inside a form, the form's active control decides. Without a form, the grid counts as active
    // when the focused window is the grid or any window below it.
    if (TCustomForm* form = GetParentForm(this))
        return form->ActiveControl() == this;
    if (!HandleAllocated())
        return false;
    for (HWND window = GetFocus(); window; window = GetParent(window))
        if (window == Handle())
            return true;
    return false;
}

// ---- window messages ----------------------------------------------------------------------------

int TCustomGrid::dialogCode() const
{
    // Arrow keys always go to the grid. With row select, Tab and characters are left to the
    // dialog. Otherwise goTabs claims Tab and goEditing claims typed characters.
    int code = DLGC_WANTARROWS;
    if (options_.Contains(goRowSelect))
        return code;
    if (options_.Contains(goTabs))
        code |= DLGC_WANTTAB;
    if (options_.Contains(goEditing))
        code |= DLGC_WANTCHARS;
    return code;
}

void TCustomGrid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        message.Result = dialogCode();
        return;
    case WM_ERASEBKGND:
        message.Result = 1; // Paint covers every pixel
        return;
    case WM_NCHITTEST:
        TCustomControl::WndProc(message);
        // The base handler sets the result first. The screen point in the message is then kept in
        // client coordinates.
        hitTest_ = ScreenToClient(TPoint(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)));
        return;
    case WM_SETCURSOR:
        // The message is consumed only in the client area and only when setSizingCursor set a
        // cursor; otherwise the default cursor handling runs.
        if (LOWORD(message.LParam) == HTCLIENT && setSizingCursor()) {
            message.Result = 1;
            return;
        }
        break;
    case WM_LBUTTONDBLCLK:
        doubleClickMessage(message);
        return;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // A nonzero LParam is a scroll bar control, so only the window's own bars are handled
        // here. The thumb position is the high word read as a signed short.
        if (!message.LParam) {
            scrollBarMessage(message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(message.WParam),
                             short(HIWORD(message.WParam)));
            return;
        }
        break;
    case WM_SIZE:
        TCustomControl::WndProc(message);
        updateScrollRange();
        return;
    case WM_TIMER:
        if (message.WParam == 1) {
            timedScroll();
            return;
        }
        break;
    case WM_CANCELMODE:
        TCustomControl::WndProc(message);
        cancelMode();
        return;
    case WM_SETFOCUS:
        TCustomControl::WndProc(message);
        // When focus comes back from the in-place editor, nothing is redrawn. From anywhere else,
        // the selection repaints and the editor is updated.
        if (!inplaceEdit_ || !inplaceEdit_->HandleAllocated() || HWND(message.WParam) != inplaceEdit_->Handle()) {
            InvalidateGridRect(Selection());
            UpdateEdit();
        }
        return;
    case WM_KILLFOCUS:
        TCustomControl::WndProc(message);
        InvalidateGridRect(Selection());
        // Focus passing into the editor keeps it; focus going to any other window hides it.
        if (inplaceEdit_ && inplaceEdit_->HandleAllocated() && HWND(message.WParam) != inplaceEdit_->Handle())
            hideEdit();
        return;
    case WM_CHAR:
        // OnKeyPress and KeyPress first (Enter opens and closes the editor), then a typed
        // character opens the editor and goes on to it.
        if (DoKeyPress(message))
            return;
        // Backspace and printable characters start editing with that character. Control characters
        // go to the default handler.
        if (options_.Contains(goEditing) && (message.WParam == L'\b' || message.WParam >= L' '))
            ShowEditorChar(wchar_t(message.WParam));
        else
            DefaultHandler(message);
        return;
    default:
        break;
    }
    // Every mouse message records its client point before the base handler runs.
    if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST)
        hitTest_ = TPoint(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
    TCustomControl::WndProc(message);
}

void TCustomGrid::doubleClickMessage(TMessage& message)
{
    // The double click is replayed as a left mouse down carrying ssDouble. The button state and
    // capture are set first so that the release that follows is delivered to the grid.
    hitTest_ = TPoint(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
    TShiftState shift = KeysToShiftState(message.WParam);
    shift << ssDouble;
    controlState_ << csLButtonDown;
    SetCapture(Handle());
    MouseDown(mbLeft, shift, hitTest_.X, hitTest_.Y);
}

// ---- TCustomDrawGrid ----------------------------------------------------------------------------

void TCustomDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    // With no handler, nothing is drawn here.
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

bool TCustomDrawGrid::SelectCell(int col, int row)
{
    // canSelect starts true, so with no handler, or a handler that leaves it unchanged, every cell
    // can be selected.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

UnicodeString TCustomDrawGrid::GetEditText(int col, int row)
{
    // The text is empty unless a handler fills it.
    UnicodeString value;
    if (OnGetEditText)
        OnGetEditText(this, col, row, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int col, int row, const UnicodeString& value)
{
    if (OnSetEditText)
        OnSetEditText(this, col, row, value);
}

void TCustomDrawGrid::ColumnMoved(int fromIndex, int toIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, fromIndex, toIndex);
}

void TCustomDrawGrid::RowMoved(int fromIndex, int toIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, fromIndex, toIndex);
}

void TCustomDrawGrid::TopLeftChanged()
{
    // The base behaviour runs before the event is fired.
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

} // namespace vcl
