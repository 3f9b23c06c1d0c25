// The standard grid's painting: four passes over the cells, each cell drawn at the origin of the
// shared off-screen bitmap (background, text, sort arrow, frame, check box, check mark) and copied
// to its place on the control.
#include "vx_standard_grid.h"

#include "vx_utf_text.h"

#include <algorithm>

using namespace vcl;

namespace {

constexpr wchar_t CHECK_MARK[] = L"\x221A";
constexpr int ARROW_WIDTH = 7;
constexpr int ARROW_HEIGHT = 8;

// The module that holds this code: the plug-in's DLL, not the viewer that loaded it.
HMODULE own_module()
{
    HMODULE module = nullptr;
    // Looks the module up by the address of this function; the refcount flag means nothing has to
    // be freed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&own_module), &module);
    return module;
}

// A sort arrow: a 7 x 8 black triangle on white, the point up or down. The "UP" and "DOWN" bitmap
// resources of our own module give it (resources/sort_arrows.rc); a module without them gets
// the same picture drawn here.
TBitmap* make_arrow(const wchar_t* resource, bool up)
{
    // Written through the scan lines: a bitmap held by its canvas's DC could not be drawn by DrawStateW.
    auto* arrow = new TBitmap();
    arrow->SetPixelFormat(pf32bit);
    arrow->SetSize(ARROW_WIDTH, ARROW_HEIGHT);
    // The resource is converted by GetDIBits into a top-down 32-bit 7 x 8 buffer, copied row by
    // row into the arrow, and used only if all 8 rows came back. Otherwise the arrow is drawn
    // below.
    if (HBITMAP loaded = HBITMAP(LoadImageW(own_module(), resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = ARROW_WIDTH;
        info.bmiHeader.biHeight = -ARROW_HEIGHT;   // top-down, as the scan lines count
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        DWORD pixels[ARROW_WIDTH * ARROW_HEIGHT] = {};
        HDC screen = GetDC(nullptr);
        const int rows = GetDIBits(screen, loaded, 0, ARROW_HEIGHT, pixels, &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        DeleteObject(loaded);
        if (rows == ARROW_HEIGHT) {
            for (int y = 0; y < ARROW_HEIGHT; ++y)
                std::copy_n(pixels + y * ARROW_WIDTH, ARROW_WIDTH, static_cast<DWORD*>(arrow->ScanLine(y)));
            return arrow;
        }
    }
    for (int y = 0; y < ARROW_HEIGHT; ++y) {
        auto* line = static_cast<DWORD*>(arrow->ScanLine(y));
        // Rows 2..5: widths 7, 5, 3, 1 pointing down, or the reverse.
        const int band = up ? 5 - y : y - 2;
        for (int x = 0; x < ARROW_WIDTH; ++x) {
            // Example pointing down: row 2 is band 0 (x 0..6 black) and row 5 is band 3 (x 3
            // only). Rows 0, 1, 6 and 7 fall outside 0..3 and stay white.
            const bool black = band >= 0 && band < 4 && x >= band && x < ARROW_WIDTH - band;
            line[x] = black ? 0x000000 : 0xFFFFFF;
        }
    }
    return arrow;
}

} // namespace

// Each arrow is built on first request and owned here until destruction.
SortArrows::~SortArrows()
{
    delete up_;
    delete down_;
}

TBitmap* SortArrows::GetBitmapArrowUp()
{
    if (!up_)
        up_ = make_arrow(L"UP", true);
    return up_;
}

TBitmap* SortArrows::GetBitmapArrowDown()
{
    if (!down_)
        down_ = make_arrow(L"DOWN", false);
    return down_;
}

void GridCheckboxImages::DrawCheckbox(TCanvas* canvas, int x, int y, int state, bool enabled) const
{
    // Nothing is drawn without an image list, for a state outside 0..2, or for a state whose index
    // entry is negative.
    if (!list || state < 0 || state > 2 || index[state] < 0)
        return;
    list->Draw(canvas, x, y, index[state], enabled);
}

int GridCheckboxImages::getImageWidth() const
{
    // Without a list, 16 x 16 is still used for centring.
    return list ? list->Width() : 16;
}

int GridCheckboxImages::getImageHeight() const
{
    return list ? list->Height() : 16;
}

void VX_standard_grid::Paint()
{
    // When data is invalid, the view is rebuilt and the whole client area is validated before the
    // paintingSuppressed_ test, which runs after that rebuild.
    if (!repaintAllowed_)
        return;
    if (!dataValid_) {
        UpdateView();
        ValidateRect(Handle(), nullptr);
    }
    if (paintingSuppressed_)
        return;
    if (ComponentState().Contains(csDesigning)) {
        TStringGrid::Paint();
        return;
    }
    guarded([this] { customPaint(); });
}

// Cells come through drawOneCell only; the framework's own cell painting is not used.
void VX_standard_grid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    drawOneCell(col, row, rect, state);
}

void VX_standard_grid::customPaint()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridDrawState fixed{gdFixed};
    // The passes run in order: the fixed corner, fixed rows over scrolling columns, fixed columns
    // over scrolling rows, and finally data cells. Only the last pass gets a state without
    // gdFixed.
    paintPass(info, true, true, fixed);
    paintPass(info, false, true, fixed);
    paintPass(info, true, false, fixed);
    paintPass(info, false, false, TGridDrawState{});

    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    const int right = info.Horz.GridBoundary;
    const int bottom = info.Vert.GridBoundary;
    if (right < client.Right)
        FastFillRect(canvas, TRect(right, 0, client.Right, client.Bottom), colors_.Background());
    // The strip below the grid stops at the grid's right boundary, so the corner already filled by
    // the right strip is not painted twice.
    if (bottom < client.Bottom)
        FastFillRect(canvas, TRect(0, bottom, std::min(right, int(client.Right)), client.Bottom),
                     colors_.Background());
}

void VX_standard_grid::paintPass(const TGridDrawInfo& info, bool fixedCols, bool fixedRows, TGridDrawState state)
{
    const int firstCol = fixedCols ? 0 : info.Horz.FirstGridCell;
    const int lastColEdge = fixedCols ? info.Horz.FixedBoundary : info.Horz.GridBoundary;
    const int colLimit = fixedCols ? FixedCols() : ColCount();
    const int firstRow = fixedRows ? 0 : info.Vert.FirstGridCell;
    const int lastRowEdge = fixedRows ? info.Vert.FixedBoundary : info.Vert.GridBoundary;
    const int rowLimit = fixedRows ? FixedRows() : RowCount();
    const int lineX = info.Horz.EffectiveLineWidth;
    const int lineY = info.Vert.EffectiveLineWidth;
    const int startX = fixedCols ? 0 : info.Horz.FixedBoundary;
    const int startY = fixedRows ? 0 : info.Vert.FixedBoundary;
    const TGridRect selection = Selection();
    HDC dc = Canvas()->Handle();

    int top = startY;
    for (int row = firstRow; row < rowLimit && top < lastRowEdge; ++row) {
        const int height = RowHeights(row);
        // A negative height skips the row without advancing top, so it takes no space; negative
        // widths do the same for columns.
        if (height < 0)
            continue;
        const int bottom = top + height;
        int left = startX;
        for (int col = firstCol; col < colLimit && left < lastColEdge; ++col) {
            const int width = ColWidths(col);
            if (width < 0)
                continue;
            const int right = left + width;
            RECT where{left, top, right, bottom};
            // Only cells meeting the canvas's clip region are drawn.
            if (RectVisible(dc, &where)) {
                TGridDrawState cellState = state;
                // Focus and selection are added only in the data pass.
                if (!state.Contains(gdFixed)) {
                    if (col == Col() && row == Row() && Focused())
                        cellState << gdFocused;
                    if (PointInGridRect(col, row, selection))
                        cellState << gdSelected;
                }
                drawOneCell(col, row, TRect(left, top, right, bottom), cellState);
            }
            left = right + lineX;
        }
        top = bottom + lineY;
    }
}

void VX_standard_grid::drawOneCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    drawingCell_ = true;
    if (getCellData(col, row, rect, &state, false)) {
        // The application may have widened the cell (a banner across all columns).
        const TRect place = cell_.rect;
        const int w = place.Width();
        const int h = place.Height();
        // The off-screen bitmap only grows, to at least one pixel beyond the cell, because the
        // right and bottom lines are drawn at x=w and y=h.
        if (bitmap->Width() < w + 1 || bitmap->Height() < h + 1)
            bitmap->SetSize(std::max(bitmap->Width(), w + 1), std::max(bitmap->Height(), h + 1));
        // The size change may have made a new canvas font selection necessary.
        cell_.setCanvasFont(DrawCanvas());
        if (cell_.IsDrawFlag(CELL_DRAW_BACKGROUND))
            drawCellBackground();
        if (cell_.IsDrawFlag(CELL_DRAW_TEXT))
            drawCellTextAndSubText();
        drawCellFrame();
        if (cell_.IsStateFlag(CELL_CHECKBOX))
            drawCellCheckbox();
        finishCellDrawing();
        // Copies w+1 by h+1, so an 80 x 20 cell puts 81 x 21 pixels on screen, covering the grid
        // line that follows it.
        BitBlt(Canvas()->Handle(), place.Left, place.Top, w + 1, h + 1, DrawCanvas()->Handle(), 0, 0, SRCCOPY);
    }
    drawingCell_ = false;
}

void VX_standard_grid::drawCellBackground()
{
    bool defaultDrawing = true;
    // The handler can paint the background itself and clear defaultDrawing to skip the built-in
    // fill.
    if (OnCellDrawBackground)
        OnCellDrawBackground(this, DrawCanvas(), drawRect_, cell_, defaultDrawing);
    if (defaultDrawing)
        DrawCellBackGround(DrawCanvas(), drawRect_, cell_);
}

void VX_standard_grid::DrawCellBackGround(TCanvas* canvas, const TRect& rect, GridCellData& cell)
{
    // Priority: focused, then selected, then glass (focus colours mixed 25 with the cell colour).
    // After that come header types 1 to 3 without their own colour, with type 2's gradient
    // reversed, and finally a plain fill.
    if (cell.IsStateFlag(CELL_FOCUSED))
        DrawGlass(canvas, rect, colors_.FocusGradientHi(), colors_.FocusGradientMid(), colors_.FocusGradientLo());
    else if (cell.IsStateFlag(CELL_SELECTED))
        DrawGlass(canvas, rect, colors_.SelGradientHi(), colors_.SelGradientMid(), colors_.SelGradientLo());
    else if (cell.IsStateFlag(CELL_GLASS)) {
        const TColor bg = cell.elem.bgColor;
        DrawGlass(canvas, rect, MixColors(colors_.FocusGradientHi(), bg, 25),
                  MixColors(colors_.FocusGradientMid(), bg, 25), MixColors(colors_.FocusGradientLo(), bg, 25));
    } else if (cell.type >= 1 && cell.type <= 3 && cell.bgColor == CELL_NO_COLOR) {
        if (cell.type == 2)
            DrawGradient(canvas->Handle(), rect, headerLo_, headerHi_);
        else
            DrawGradient(canvas->Handle(), rect, headerHi_, headerLo_);
    } else
        FastFillRect(canvas, rect, cell.elem.bgColor);
}

void VX_standard_grid::drawCellTextAndSubText()
{
    // The sort arrow is drawn before the empty-text test, so it appears even on a header without
    // text.
    if (cell_.type == 1 && cell_.col == sortColNumber_)
        drawSortArrow();
    if (cell_.text.IsEmpty() && cell_.subText.IsEmpty())
        return;
    if (OnCellTextRect)
        OnCellTextRect(this, textRect_, cell_);
    int format = cell_.textFlags;
    // Right-aligned text is drawn without clipping.
    if (format & DT_RIGHT)
        format |= DT_NOCLIP;
    // The canvas selects a changed font only when its handle is asked for: the handle is taken
    // after each font change.
    const VX_FONT& font = fonts_[cell_.elem.font];
    TRect rect = textRect_;
    if (!cell_.text.IsEmpty()) {
        cell_.setCanvasFont(DrawCanvas());
        const int used = DrawTextDC(DrawCanvas()->Handle(), font.margin, cell_.GetTextColor(), rect, cell_.text,
                                    UINT(format));
        // The subtext starts below the text, moved down by the height DrawTextDC reports.
        rect.Top += used;
    }
    if (!cell_.subText.IsEmpty()) {
        const TEXT_ELEM& grayed = textElems_[GRAYED_TEXT_ELEM];
        const VX_FONT& subFont = fonts_[grayed.font];
        DrawCanvas()->Font()->Assign(subFont.font);
        DrawTextDC(DrawCanvas()->Handle(), subFont.margin, grayed.textColor, rect, cell_.subText, UINT(format));
    }
}

void VX_standard_grid::drawSortArrow()
{
    TCanvas* canvas = DrawCanvas();
    const int w = canvas->TextWidth(cell_.text);
    const TRect& r = drawRect_;
    int x;
    // Examples with r.Left 0, r.Right 100 and text 40 wide: centred gives 76, right-aligned gives
    // 48, left-aligned gives 46. The result is then kept at least 8 pixels inside the right edge.
    if (cell_.IsTextFlag(DT_CENTER))
        x = (w + r.Left + r.Right) / 2 + 6;
    else if (cell_.IsTextFlag(DT_RIGHT))
        x = r.Right - w - 12;
    else
        x = r.Left + w + 6;
    x = std::min(x, int(r.Right) - 8);
    // Top 0 and bottom 20 give y 7; an up arrow sits one pixel lower.
    int y = (r.Top + r.Bottom - 6) / 2;
    if (sortColType_ == sctUp)
        y += 1;
    TBitmap* arrow = sortColType_ == sctUp ? sortArrows.GetBitmapArrowUp() : sortArrows.GetBitmapArrowDown();
    HDC dc = canvas->Handle();
    const auto handle = LPARAM(arrow->Handle());
    // The bitmap is drawn twice at the same place, first with DSS_DISABLED and then with DSS_MONO
    // over it.
    DrawStateW(dc, nullptr, nullptr, handle, 0, x, y, ARROW_WIDTH, ARROW_HEIGHT, DST_BITMAP | DSS_DISABLED);
    DrawStateW(dc, nullptr, nullptr, handle, 0, x, y, ARROW_WIDTH, ARROW_HEIGHT, DST_BITMAP | DSS_MONO);
}

void VX_standard_grid::drawCellFrame()
{
    const TRect& r = drawRect_;
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    TCanvas* canvas = DrawCanvas();
    const int w = r.Width();
    const int h = r.Height();
    // Header types 1 to 3 get a raised frame one pixel beyond the cell. Other cells get only
    // bottom and right lines, which the w+1 by h+1 copy lays onto the grid lines.
    if (cell_.type >= 1 && cell_.type <= 3) {
        TRect frame(0, 0, w + 1, h + 1);
        const TColor hi = cell_.GetBorderColor(colors_.HeaderBorderHi());
        const TColor lo = cell_.GetBorderColor(colors_.HeaderBorderLo());
        Frame3D(canvas, frame, hi, lo, 1);
        return;
    }
    const TColor color = cell_.GetBorderColor(colors_.LineColor());
    HDC dc = canvas->Handle();
    if (cell_.IsDrawFlag(CELL_DRAW_HORZ_LINE))
        FastHorzLine(dc, 0, h, w + 1, color);
    if (cell_.IsDrawFlag(CELL_DRAW_VERT_LINE))
        FastVertLine(dc, w, 0, h, color);
}

void VX_standard_grid::drawCellCheckbox()
{
    const TRect& r = drawRect_;
    // The checkbox is centred in the cell, using 16 x 16 when there is no image list.
    const int x = (r.Left + r.Right - CheckboxImages.getImageWidth()) / 2;
    const int y = (r.Top + r.Bottom - CheckboxImages.getImageHeight()) / 2;
    bool defaultDrawing = true;
    if (OnDrawCheckbox)
        OnDrawCheckbox(this, DrawCanvas(), x, y, cell_, defaultDrawing);
    if (defaultDrawing)
        CheckboxImages.DrawCheckbox(DrawCanvas(), x, y, cell_.checkboxState, cell_.checkboxEnabled);
}

void VX_standard_grid::finishCellDrawing()
{
    // The check mark goes only into column 0 of a checked row when ucDrawCheck is set.
    // OnCellFinish runs last, just before the copy to screen.
    if (useChecks_ && cell_.col == 0 && getChecks(cell_.row) && useChecksOptions_.Contains(ucDrawCheck))
        DrawCheckSymbol(cell_.elem, drawRect_);
    if (OnCellFinish)
        OnCellFinish(this, DrawCanvas(), drawRect_, cell_);
}

void VX_standard_grid::DrawCellText(TCanvas* canvas, const UnicodeString& text, const TRect& rect,
                                    const TEXT_ELEM& elem, int format)
{
    // The font is assigned before the handle is taken, so the DC holds it when the text is drawn.
    if (text.IsEmpty())
        return;
    const VX_FONT& font = fonts_[elem.font];
    canvas->Font()->Assign(font.font);
    DrawTextDC(canvas->Handle(), font.margin, elem.textColor, rect, text, UINT(format));
}

void VX_standard_grid::DrawCheckSymbol(const TEXT_ELEM& elem, const TRect& rect)
{
    DrawCellText(DrawCanvas(), CHECK_MARK, rect, elem, 0);
}
