// The common grid: the class-wide fonts and hint window, the row items, the row recount, sorting
// by a header click and the hint over a cell whose text does not fit.
#include "vx_common_grid.h"

#include <algorithm>

using namespace vcl;

int VX_common_grid::m_ref_count = 0;
VX_FONT* VX_common_grid::DefFonts = nullptr;
TEXT_ELEM* VX_common_grid::DefElems = nullptr;
VX_HintWindow* VX_common_grid::m_hint = nullptr;
VX_common_grid* VX_common_grid::m_sort_grid = nullptr;
int VX_common_grid::m_sort_col_id = -1;

namespace {

// A click this close to a header cell's edge belongs to the column sizing, not to sorting.
constexpr int SORT_EDGE = 4;

// What the shared hint shows now, so that a move inside the same cell does not redo it.
TRect shownHintRect;
UnicodeString shownHintText;

} // namespace

// ---- the hint window ----

VX_HintWindow::VX_HintWindow(TComponent* owner) : THintWindow(owner) { SetColor(clWhite); }

void VX_HintWindow::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    params.Style &= ~DWORD(WS_BORDER);
}

void VX_HintWindow::Paint()
{
    TCanvas* canvas = Canvas();
    if (OnPaint) {
        OnPaint(this, canvas);
        return;
    }
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetColor(clBlack);
    const TRect client(ClientRect());
    canvas->Rectangle(client);
    canvas->Brush()->SetStyle(bsClear);
    RECT r{client.Left, client.Top, client.Right, client.Bottom};
    const UnicodeString text = Caption();
    const UINT format = MultiLine ? DT_EDITCONTROL | DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    // The cell texts show "&" as it is; so does their hint.
    DrawTextW(canvas->Handle(), text.c_str(), text.Length(), &r, format | DT_NOPREFIX);
}

// ---- life cycle ----

void VX_common_grid::SetDcFont(VX_FONT* table, const FONTS_ELEM& description, int index)
{
    table[index] = load_grid_font(description);
}

VX_common_grid::VX_common_grid(TComponent* owner) : VX_column_grid(owner)
{
    if (m_ref_count++ == 0) {
        DefFonts = new VX_FONT[DEFAULT_FONT_COUNT];
        for (int i = 0; i < DEFAULT_FONT_COUNT; ++i)
            SetDcFont(DefFonts, default_font_elem[i], i);
        DefElems = default_text_elem;
        m_hint = New<VX_HintWindow>(nullptr);
        m_hint->SetDoubleBuffered(true);
    }
    // Tables the application installed before the grid was made stay the grid's. The class-wide
    // pointers are not set to these: a standard grid made later would keep them past the last
    // common grid, which frees them.
    setTables(DefaultFontTable ? DefaultFontTable : DefFonts,
              DefaultTextElemTable ? DefaultTextElemTable : DefElems);
}

VX_common_grid::~VX_common_grid()
{
    hideHint();
    if (m_sort_grid == this)
        m_sort_grid = nullptr;
    if (--m_ref_count == 0) {
        for (int i = 0; i < DEFAULT_FONT_COUNT; ++i)
            delete DefFonts[i].font;
        delete[] DefFonts;
        DefFonts = nullptr;
        DefElems = nullptr;
        vcl::Free(m_hint);
        m_hint = nullptr;
    }
}

// ---- rows ----

int VX_common_grid::countGridRows() { return RowCount(); }

void* VX_common_grid::rowItem(int row) const
{
    return row >= 0 && row < int(rowItems_.size()) ? rowItems_[size_t(row)] : nullptr;
}

void VX_common_grid::ForceRedraw(bool updateView)
{
    const bool couldRepaint = CanRepaint();
    const bool wasValid = IsValidData();
    const bool suppressed = isPaintingSuppressed();
    const bool notificationsOff = areNotificationsOff();
    auto restoreFlags = [&] {
        setPaintingSuppressed(suppressed);
        setNotificationsOff(notificationsOff);
    };
    DenyRepaint();
    DontUpdateView();
    try {
        // A count below the fixed rows (a derived grid's mistake) counts as no data row.
        const int n = std::max(countGridRows(), FixedRows());
        setNotificationsOff(true);
        setPaintingSuppressed(true);
        // A grid always keeps one data row, empty when there is nothing to show.
        const int last = n == FixedRows() ? n : n - 1;
        SetRowCount(last + 1);
        if (Row() >= n)
            setRow(last);
    } catch (...) {
        // A failing row count (an application event) leaves the grid as it was.
        restoreFlags();
        if (wasValid)
            setValidData(true);
        if (couldRepaint)
            AllowRepaint();
        throw;
    }
    restoreFlags();
    if (updateView)
        UpdateView();
    if (couldRepaint)
        AllowRepaint();
}

// ---- sorting ----

void VX_common_grid::sort(int colId)
{
    const int position = get_col_nr(colId);
    if (position == SortColNumber())
        SetSortColType(SortColType() == sctDown ? sctUp : sctDown);
    else
        SetSortColNumber(position);
    sort();
}

void VX_common_grid::sort()
{
    m_sort_grid = this;
    m_sort_col_id = get_col_id(SortColNumber());
}

// ---- cells and selection ----

bool VX_common_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    if (!VX_column_grid::initCellDrawing(col, row, rect, drawState))
        return false;
    cell_.item = rowItem(row);
    return true;
}

bool VX_common_grid::initCellSelecting(int col, int row)
{
    if (!VX_column_grid::initCellSelecting(col, row))
        return false;
    selectCell_.item = rowItem(row);
    return true;
}

// ---- mouse ----

bool VX_common_grid::isHeaderSortClick(int x, int y)
{
    int col = -1;
    int row = -1;
    MouseToCell(x, y, col, row);
    if (col < 0 || row < 0 || row >= FixedRows())
        return false;
    if (Options().Contains(goColSizing)) {
        const TRect cell = CellRect(col, row);
        if (x - cell.Left < SORT_EDGE || cell.Right - x < SORT_EDGE)
            return false;
    }
    return true;
}

void VX_common_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    hideHint();
    VX_column_grid::MouseDown(button, shift, x, y);
    if (!OnSortCol || button != mbLeft || MenuButtonPressed() || !isHeaderSortClick(x, y))
        return;
    int col = -1;
    int row = -1;
    MouseToCell(x, y, col, row);
    const int colId = get_col_id(col);
    if (OnCanSortCol && !OnCanSortCol(this, colId))
        return;
    DenyRepaint();
    try {
        sort(colId);
    } catch (...) {
        AllowRepaint();
        throw;
    }
    AllowRepaint();
    ForceRedraw(true);
}

void VX_common_grid::hideHint()
{
    shownHintText = UnicodeString();
    shownHintRect = TRect();
    if (m_hint && m_hint->Active())
        m_hint->ReleaseHandle();
}

void VX_common_grid::MouseMove(TShiftState shift, int x, int y)
{
    int col = -1;
    int row = -1;
    MouseToCell(x, y, col, row);
    if (col <= 0 || row < FixedRows())
        hideHint();
    else
        showCellHint(col, row);
    VX_column_grid::MouseMove(shift, x, y);
}

void VX_common_grid::showCellHint(int col, int row)
{
    // A one-line list hints every column; otherwise, and always while editing, only the columns
    // that ask for it.
    if (EditorMode() || !OneLineList()) {
        const int id = get_col_id(col);
        if (!IsColIdMechanism() || id < 0 || id >= Columns()->Count() || !Columns()->Items(id)->Hint) {
            hideHint();
            return;
        }
    }
    const TRect cellRect = CellRect(col, row);
    if (!getCellData(col, row, cellRect, nullptr, false)) {
        hideHint();
        return;
    }
    const UnicodeString text = cell_.text;
    TCanvas* canvas = DrawCanvas();
    HDC dc = canvas->Handle();
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), text.Length(), &measured, DT_CALCRECT | DT_SINGLELINE | DT_EDITCONTROL | DT_NOPREFIX);
    if (text.IsEmpty() || measured.right - measured.left < textRect_.Width() - textRect_.Height() / 5) {
        hideHint();
        return;
    }
    // Over the cell's text, from one pixel left of and above it to a few pixels past its end.
    OffsetRect(&measured, textRect_.Left + cellRect.Left, textRect_.Top + cellRect.Top);
    const TPoint topLeft = ClientToScreen(TPoint(measured.left, measured.top));
    const TPoint rightEnd = ClientToScreen(TPoint(measured.right + 5, measured.top));
    const TPoint cellBottom = ClientToScreen(TPoint(cellRect.Left, cellRect.Bottom));
    TRect hint(topLeft.X - 1, topLeft.Y - 1, rightEnd.X + 1, cellBottom.Y - 3);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    bool multiLine = false;
    if (hint.Width() > screenWidth) {
        RECT wrapped{1, hint.Top, screenWidth - 1, hint.Bottom};
        DrawTextW(dc, text.c_str(), text.Length(), &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        hint = TRect(wrapped);
        multiLine = true;
    }
    if (m_hint->Active() && text == shownHintText && hint == shownHintRect && multiLine == m_hint->MultiLine)
        return;
    m_hint->MultiLine = multiLine;
    m_hint->Font()->Assign(canvas->Font());
    m_hint->ActivateHint(hint, text);
    shownHintText = text;
    shownHintRect = hint;
}

// ---- window messages ----

void VX_common_grid::WndProc(TMessage& message)
{
    if (message.Msg == WM_KILLFOCUS)
        hideHint();
    VX_column_grid::WndProc(message);
}
