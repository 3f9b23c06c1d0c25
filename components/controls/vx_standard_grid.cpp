// The standard grid's life cycle, properties, view state, cell data pipeline and window messages.
#include "vx_standard_grid.h"

#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"

#include <oleacc.h>

#include <stdexcept>

using namespace vcl;

VX_FONT* VX_standard_grid::DefaultFontTable = nullptr;
TEXT_ELEM* VX_standard_grid::DefaultTextElemTable = nullptr;
bool VX_standard_grid::touchMode = false;
bool VX_standard_grid::useWinScrolling = false;
TBitmap* VX_standard_grid::bitmap = nullptr;
// Counts the live grids that share the off-screen bitmap; the first grid creates it and the last
// one frees it.
int VX_standard_grid::referenceCount = 0;
SortArrows VX_standard_grid::sortArrows;
GridCheckboxImages VX_standard_grid::CheckboxImages;
int VX_standard_grid::minColumnWidth = 10;
bool VX_standard_grid::settingHeight_ = false;

namespace {

// The grid's own message: WndProc answers it by running OnCustomEditor with editorCell_.
constexpr UINT WM_GRID_CUSTOM_EDITOR = WM_USER + 32;

// A grid used on its own, with no tables installed, draws with the library's default ones; they
// are made once and live as long as the process.
VX_FONT* fallback_font_table()
{
    // The flag is set before the fonts are loaded; every later call returns the same table.
    static VX_FONT table[DEFAULT_FONT_COUNT];
    static bool made = false;
    if (made)
        return table;
    made = true;
    for (int i = 0; i < DEFAULT_FONT_COUNT; ++i)
        table[i] = load_grid_font(default_font_elem[i]);
    return table;
}

} // namespace

VX_standard_grid::VX_standard_grid(TComponent* owner) : TStringGrid(owner)
{
    // The first grid makes the shared 1 x 1 bitmap; the grids after it reuse it.
    if (referenceCount++ == 0)
        bitmap = new TBitmap(1, 1);
    // The tables are read once, at construction, so setting DefaultFontTable later does not reach
    // a grid that already exists.
    takeTables();
    useChecksOptions_ = TChecksOptions{};
    SetDefaultDrawing(false);
    SetBorderStyle(bsNone);
    SetBorderWidth(1);
    // Every colour change recomputes the header gradient pair and repaints the grid if it has a
    // window.
    colors_.OnChange = [this](TObject*) {
        updateHeaderColors();
        if (HandleAllocated())
            Invalidate();
    };
    updateHeaderColors();
    checks_.SetSize(RowCount());
}

VX_standard_grid::~VX_standard_grid()
{
    // The colour change handler is cleared so a change during teardown no longer calls into this
    // grid.
    colors_.OnChange = nullptr;
    if (--referenceCount == 0) {
        delete bitmap;
        bitmap = nullptr;
    }
}

void VX_standard_grid::takeTables()
{
    fonts_ = DefaultFontTable ? DefaultFontTable : fallback_font_table();
    textElems_ = DefaultTextElemTable ? DefaultTextElemTable : default_text_elem;
}

void VX_standard_grid::updateHeaderColors()
{
    colors_.AdjustGradientColors(headerHi_, headerLo_);
}

TCanvas* VX_standard_grid::DrawCanvas() const
{
    return bitmap->Canvas();
}

void VX_standard_grid::guarded(const std::function<void()>& action)
{
    // The counters and flags are copied before the handler runs and put back only when it throws a
    // std::exception; any other exception passes through untouched.
    const int metering = metering_;
    const bool valid = dataValid_;
    const bool suppressed = paintingSuppressed_;
    const bool drawing = drawingCell_;
    try {
        action();
    } catch (const std::exception& error) {
        metering_ = metering;
        dataValid_ = valid;
        paintingSuppressed_ = suppressed;
        drawingCell_ = drawing;
        HandleWindowException(error);
    }
}

// ---- properties ----

void VX_standard_grid::SetAlignColNumber(int col)
{
    alignColNumber_ = col;
    ColWidthsChanged();
}

void VX_standard_grid::SetAutoRowHeight(bool value)
{
    if (autoRowHeight_ == value)
        return;
    autoRowHeight_ = value;
    Invalidate();
}

void VX_standard_grid::SetAutoSize(bool value)
{
    autoSize_ = value;
    // The sizes are recomputed only when auto size is switched on. The -1 stands where WM_SIZE
    // passes the new client width.
    if (value)
        updateColsRowsSizes(-1);
}

void VX_standard_grid::SetOneLineList(bool value)
{
    oneLineList_ = value;
    Invalidate();
}

void VX_standard_grid::setPopupMenu(int index, TPopupMenu* menu)
{
    if (index < 0 || index > 1)
        return;
    popupMenus_[index] = menu;
    // Index 0 also becomes the framework's PopupMenu.
    if (index == 0)
        SetPopupMenu(menu);
}

void VX_standard_grid::SetShowBorder(bool value)
{
    showBorder_ = value;
    SetBorderWidth(value ? 1 : 0);
    // SWP_FRAMECHANGED makes Windows recompute the non-client area for the new border width
    // without moving or resizing the window.
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void VX_standard_grid::SetSortColNumber(int col)
{
    if (sortColNumber_ == col)
        return;
    sortColNumber_ = col;
    Invalidate();
}

void VX_standard_grid::SetSortColType(SORT_COL_TYPE type)
{
    if (sortColType_ == type)
        return;
    sortColType_ = type;
    Invalidate();
}

void VX_standard_grid::SetUseChecks(bool value)
{
    useChecks_ = value;
    checks_.SetSize(RowCount());
}

// ---- view state ----

void VX_standard_grid::DontUpdateView()
{
    // While data is invalid, cells are drawn without OnCellData.
    dataValid_ = false;
}

void VX_standard_grid::UpdateView()
{
    dataValid_ = true;
    updateColsRowsSizes(-1);
}

void VX_standard_grid::AllowRepaint()
{
    repaintAllowed_ = true;
    Invalidate();
}

void VX_standard_grid::setValidData(bool valid)
{
    dataValid_ = valid;
    // The repaint happens only when data becomes valid, the grid is visible and it has a window.
    if (valid && Visible() && HandleAllocated())
        Invalidate();
}

void VX_standard_grid::InvalidateCell(int col, int row)
{
    if (!HandleAllocated())
        return;
    RECT rect = BoxRect(col, row, col, row);
    InvalidateRect(Handle(), &rect, FALSE);
}

void VX_standard_grid::InvalidateRow(int row)
{
    if (!HandleAllocated())
        return;
    // The row reaches one column past the visible count, capped at the last column. Example:
    // LeftCol 3 and VisibleColCount 5 give 8, unless ColCount is 8 or fewer.
    const int last = std::min(ColCount() - 1, LeftCol() + VisibleColCount());
    RECT rect = BoxRect(0, row, last, row);
    InvalidateRect(Handle(), &rect, FALSE);
}

void VX_standard_grid::InvalidateCol(int col)
{
    if (!HandleAllocated())
        return;
    const int last = std::min(RowCount() - 1, TopRow() + VisibleRowCount());
    RECT rect = BoxRect(col, 0, col, last);
    InvalidateRect(Handle(), &rect, FALSE);
}

// ---- cells ----

TGridDrawState VX_standard_grid::getGridDrawState(int col, int row)
{
    // A fixed cell is never reported as selected. Only the current cell is selected, and it is
    // focused only while the grid has the focus.
    TGridDrawState state;
    if (col < FixedCols() || row < FixedRows())
        state << gdFixed;
    else if (col == Col() && row == Row()) {
        state << gdSelected;
        if (Focused())
            state << gdFocused;
    }
    return state;
}

int VX_standard_grid::AdjustRowNumber(int row)
{
    // Scrolled data rows are shifted back toward the first data row. Example: with FixedRows 1 and
    // TopRow 5, row 7 maps to 7 - (5 - 1) = 3.
    if (blockFirstRow_ && row >= FixedRows())
        return row - (TopRow() - FixedRows());
    return row;
}

bool VX_standard_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    cell_.init(this, col, row, rect, drawState);
    if (highlightCurrentRow_ && row == Row() && col >= FixedCols())
        cell_.AddStateFlag(CELL_GLASS);
    return true;
}

void VX_standard_grid::invokeCellDataEvent()
{
    // A checked row draws as selected only with ucDrawSelected, and only outside the fixed
    // columns.
    if (useChecks_ && cell_.col >= FixedCols() && getChecks(cell_.row) &&
        useChecksOptions_.Contains(ucDrawSelected))
        cell_.AddStateFlag(CELL_SELECTED);
    if (dataValid_ && OnCellData)
        OnCellData(this, cell_);
    if (oneLineList_ && cell_.row >= FixedRows()) {
        // Removing all three flags before adding two makes data rows one line with an ellipsis,
        // whatever OnCellData set.
        cell_.RemoveTextFlag(DT_WORDBREAK | DT_SINGLELINE | DT_END_ELLIPSIS);
        cell_.AddTextFlag(DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    // Both rectangles are in the cell's own coordinates, from 0,0 to the cell's width and height.
    drawRect_ = TRect(0, 0, cell_.rect.Width(), cell_.rect.Height());
    textRect_ = drawRect_;
    if (cell_.IsStateFlag(CELL_CHECKBOX)) {
        // A check-box cell never keeps an editor; it is marked as having a disabled editor when
        // its check box is disabled.
        cell_.RemoveStateFlag(CELL_EDITOR_DISABLED | CELL_HAS_EDITOR);
        if (!cell_.checkboxEnabled)
            cell_.AddStateFlag(CELL_EDITOR_DISABLED);
    }
}

int VX_standard_grid::GetCellState(int col, int row)
{
    // A row outside the grid, such as -1, is measured with the default row height.
    const TRect rect(0, 0, ColWidths(col), row >= 0 && row < RowCount() ? RowHeights(row) : DefaultRowHeight());
    if (initCellDrawing(col, AdjustRowNumber(row), rect, getGridDrawState(col, row)))
        invokeCellDataEvent();
    return cell_.stateFlags;
}

bool VX_standard_grid::getCellData(int col, int row, const TRect& rect, const TGridDrawState* drawState,
                                   bool forEditor)
{
    // With no state given, the state is worked out from the current cell and the focus.
    const TGridDrawState state = drawState ? *drawState : getGridDrawState(col, row);
    if (!initCellDrawing(col, AdjustRowNumber(row), rect, state))
        return false;
    cell_.forEditor = forEditor;
    invokeCellDataEvent();
    cell_.UpdateFontAndColors();
    cell_.setCanvasFont(DrawCanvas());
    return true;
}

UnicodeString VX_standard_grid::GetCellText(int col, int row)
{
    // The text is fetched at the column's width and the default row height, not the row's real
    // height.
    if (!getCellData(col, row, TRect(0, 0, ColWidths(col), DefaultRowHeight()), nullptr, false))
        return UnicodeString();
    return cell_.text;
}

void VX_standard_grid::CopyCellToClipboard(int col, int row)
{
    Clipboard()->SetAsText(GetCellText(col, row));
}

const VX_FONT& VX_standard_grid::GetDcFont(int cellType) const
{
    GridCellData probe;
    probe.type = cellType;
    // The throwaway cell turns the cell type into a text-element index, and that element's font
    // index picks the font.
    return fonts_[textElems_[probe.getTextElemIndex()].font];
}

void VX_standard_grid::notifyWinEvents(int col, int row)
{
    if (!HandleAllocated() || notificationsOff_)
        return;
    // Child id example: row 2, column 3 gives 2 * 1000 + 3 + 1 = 2004.
    const LONG child = row * 1000 + col + 1;
    NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, child);
    if (Focused())
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, child);
}

// ---- window messages ----

void VX_standard_grid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SIZE:
        // LOWORD of lParam is the new client width.
        if (repaintAllowed_)
            updateColsRowsSizes(LOWORD(message.LParam));
        break;
    case WM_SETFOCUS:
        if (HandleAllocated() && !notificationsOff_)
            NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, Row() * 1000 + Col() + 1);
        break;
    case WM_ERASEBKGND:
        // The background is reported as erased and nothing is filled.
        message.Result = 1;
        return;
    case WM_NCPAINT:
        if (showBorder_) {
            paintBorder();
            // After the border is painted, the message goes straight to DefWindowProcW and skips
            // the framework's non-client handling.
            message.Result = DefWindowProcW(Handle(), message.Msg, message.WParam, message.LParam);
            return;
        }
        break;
    case WM_MOUSEWHEEL:
        // The cast keeps the wheel delta's sign: HIWORD 0xFF88 becomes -120.
        guarded([&] { mouseWheel(short(HIWORD(message.WParam))); });
        message.Result = 0;
        return;
    case WM_GRID_CUSTOM_EDITOR:
        if (OnCustomEditor)
            guarded([&] { OnCustomEditor(this, editorCell_); });
        break;
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    case CM_FONTCHANGED:
        // A font change only repaints; the framework grid never receives it.
        Invalidate();
        return;
    case CM_INVALIDATE:
        // Invalidation requests are swallowed while metering_ is above zero.
        if (isMetering())
            return;
        break;
    default:
        break;
    }
    TStringGrid::WndProc(message);
}

void VX_standard_grid::paintBorder()
{
    HDC dc = GetWindowDC(Handle());
    RECT window;
    GetWindowRect(Handle(), &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    // GetWindowDC draws from the window's outer corner. The top, left and right lines use BorderLo
    // and the bottom line BorderHi; the DC is released afterwards.
    FastHorzLine(dc, 0, 0, w, colors_.BorderLo());
    FastVertLine(dc, 0, 0, h, colors_.BorderLo());
    FastHorzLine(dc, 0, h - 1, w, colors_.BorderHi());
    FastVertLine(dc, w - 1, 0, h, colors_.BorderLo());
    ReleaseDC(Handle(), dc);
}
