/*
 * Turns report lines from the owner's GetTextLine callback into grid rows and paints each row as
 * one band. fill and prepare both start from clear and then route each line through add_line,
 * which splits the frame bytes off into column 1, lets ChangeText edit the pair and widens the
 * column raster through reset_cols_width. In lazy mode DrawCell reads a marked row through
 * read_line_data on its first paint. DrawCell then lets check_draw pick the one cell per row that
 * paints, and draws the text moved left by left_move, followed by the frame glyphs. The cell size,
 * letter size and pen width follow the canvas font through set_font, which CreateWnd calls once
 * the window exists, and focus changes swap the colour pair through Update.
 */
#include "vx_browse.h"

#include "vx_browse_frames.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace vcl;

namespace {

// The line shown when the owner gave no way to read the report.
const char* const no_data_line = "Brak funkcji danych !";

// Rounds up for a positive b: ceil_div(45, 20) is (45 + 19) / 20 = 3.
int ceil_div(int a, int b) { return (a + b - 1) / b; }

// The bytes of a frame string kept one to one as 16-bit units, so that drawing them never
// depends on the ANSI code page.
UnicodeString bytes_to_units(const AnsiString& bytes)
{
    // Each byte goes through unsigned char, so 0xC4 becomes the unit 0x00C4 and not a negative
    // value; draw_graphics looks the glyph up by that unit as a byte.
    std::wstring units(size_t(bytes.Length()), L' ');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = wchar_t(static_cast<unsigned char>(bytes.str()[i]));
    return UnicodeString(units.c_str());
}

// The marker object of a row still to be read: any non-null pointer would do.
TObject* unread_mark(VX_browse* browse) { return browse; }

} // namespace

// Both lists are searched with strchr by is_frame_byte, so each must stay zero-terminated and hold
// no zero byte.
const char VX_browse::f_graphics[] = "\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5"
                                     "\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8"
                                     "\xD9\xDA\xDB\xDD";
const char VX_browse::s_graphics[] = "\xB2\xB4\xB5\xB6\xB7\xB8\xBA\xBB\xBC\xBD\xBE\xC0\xC1\xC2\xC3\xC4\xC5\xC7"
                                     "\xC8\xC9\xCB\xCC\xCD\xCE\xCF\xD0\xD2\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDD"
                                     "\xE9\xEE";

// Static, so the paint run that check_draw tracks is shared by every browse control.
int VX_browse::lastCol_ = -1;
int VX_browse::lastRow_ = -1;

VX_browse::VX_browse(TComponent* owner)
    : TStringGrid(owner), frameBrush_(std::make_unique<TBrush>()),
      colors_{clWindowText, clWindow, clWindowText, clWindow}
{
    // No fixed cells and no grid lines, so the cells tile the client area in whole cell sizes, as
    // left_move and check_draw assume.
    SetFixedCols(0);
    SetFixedRows(0);
    SetGridLineWidth(0);
    SetColCount(2);
    SetRowCount(1);
    SetDefaultDrawing(false);
    SetOptions(TGridOptions{goThumbTracking});
    frameBrush_->SetStyle(bsSolid);
    frameBrush_->SetColor(colors_[0]);
    Canvas()->Font()->Assign(Font());
    // Measured with the canvas font before the window exists; CreateWnd measures again through
    // set_font.
    measure_cell_size();
}

VX_browse::~VX_browse() = default;

// ---- reading the report --------------------------------------------------------------------------

void VX_browse::clear()
{
    SetRowCount(1);
    SetColCount(2);
    // The text and the mark: the owner may already have freed what the data pointer points to.
    SetObjects(0, 0, nullptr);
    SetCells(0, 0, UnicodeString());
    SetCells(1, 0, UnicodeString());
    widestRow_ = 0;
}

void VX_browse::fill(void* data, int count)
{
    clear();
    // Zero means a variable line length: add_line then fits the raster to every line rather than
    // to row 0 alone.
    fixedLineLength_ = 0;
    data_ = data;
    if (count > 0)
        SetRowCount(count);
    int lines = 0;
    if (GetTextLine) {
        // With count <= 0 the loop runs until GetTextLine answers false; with a positive count it
        // stops at that many rows.
        for (int row = 0; count <= 0 || row < RowCount(); ++row) {
            AnsiString text;
            if (!GetTextLine(this, row, text, data))
                break;
            // Grown in steps that double: each change of the count costs the window a new scroll range.
            if (row >= RowCount())
                SetRowCount(std::max(row + 1, 2 * RowCount()));
            add_line(text, row);
            lines = row + 1;
        }
    } else {
        add_line(no_data_line, 0);
    }
    // Trims the rows added by doubling back to the lines actually read.
    SetRowCount(lines);
}

void VX_browse::prepare(void* data, int lineLength, int count)
{
    clear();
    fixedLineLength_ = lineLength;
    data_ = data;
    SetRowCount(count);
    if (GetTextLine) {
        for (int row = 0; row < count; ++row)
            SetObjects(0, row, unread_mark(this));
    } else {
        add_line(no_data_line, 0);
    }
}

void VX_browse::read_line_data(int row)
{
    // The mark goes first, so a throwing callback does not leave the row to be asked for on every
    // paint.
    SetObjects(0, row, nullptr);
    try {
        AnsiString text;
        // Here a false answer stores an empty line rather than ending anything.
        if (GetTextLine && !GetTextLine(this, row, text, data_))
            text = AnsiString();
        add_line(text, row);
    } catch (...) {
        // Painting goes on; the row stays empty and is not asked for again.
        SetCells(0, row, UnicodeString());
        SetCells(1, row, UnicodeString());
    }
}

void VX_browse::add_line(AnsiString text, int row)
{
    // Row 0 starts a new report: the cell size is remeasured and the raster drops to two columns
    // before this line widens it again.
    if (row == 0) {
        measure_cell_size();
        SetColCount(2);
        widestRow_ = 0;
    }
    if (row >= RowCount())
        SetRowCount(row + 1);
    const bool variable = fixedLineLength_ <= 0;
    // With a fixed line length only row 0 sizes the raster, from that length; this first measure
    // takes the whole line, frame bytes included.
    if (variable || row == 0)
        reset_cols_width(UnicodeString(text), row);

    AnsiString frames;
    if (drawFrames_) {
        // Both copies start as the whole line and each byte is blanked in the copy it does not
        // belong to, so positions stay aligned: frame byte i is drawn at letter i.
        std::string textBytes = text.str(), frameBytes = text.str();
        for (size_t i = 0; i < textBytes.size(); ++i) {
            if (is_frame_byte(static_cast<unsigned char>(textBytes[i])))
                textBytes[i] = ' ';
            else
                frameBytes[i] = ' ';
        }
        text = AnsiString(textBytes);
        frames = AnsiString(frameBytes);
    }
    if (ChangeText)
        ChangeText(this, row, text, frames);
    const UnicodeString wideText(text);
    if (drawFrames_)
        SetCells(1, row, bytes_to_units(frames));
    SetCells(0, row, wideText);
    if (variable) {
        // Measured again after ChangeText, which may have lengthened either string.
        reset_cols_width(wideText, row);
        reset_cols_width(UnicodeString(frames), row);
    }
}

bool VX_browse::is_frame_byte(unsigned char byte) const
{
    // The zero test matters: strchr would find the terminator for byte 0.
    return byte != 0 && std::strchr(fullGrahics_ ? f_graphics : s_graphics, byte) != nullptr;
}

// ---- measures --------------------------------------------------------------------------------------

void VX_browse::measure_cell_size()
{
    // Row height and column width are one text line plus 4 pixels.
    cellSize_ = Canvas()->TextHeight(L"Wy") + 4;
    SetDefaultRowHeight(cellSize_);
    // Every column is one cell size wide: painting moves the text by whole cell sizes.
    SetDefaultColWidth(cellSize_);
}

void VX_browse::reset_cols_width(const UnicodeString& line, int row)
{
    int width;
    if (fixedLineLength_ > 0) {
        if (row != 0)
            return;
        // A fixed line is measured as that many W letters.
        width = Canvas()->TextWidth(UnicodeString(std::wstring(size_t(fixedLineLength_), L'W').c_str()));
    } else {
        width = Canvas()->TextWidth(line);
    }
    const int w = width + 4;
    int n = ceil_div(w, cellSize_);
    // The raster only grows here; a narrower line leaves it as it is.
    if (ColCount() >= n)
        return;
    widestRow_ = row;
    // Caps the raster at 20 columns by widening the cell: w = 905 with cell 20 needs 46 columns,
    // so the cell becomes ceil_div(905, 20) = 46 and n = ceil_div(905, 46) = 20.
    if (n > 20) {
        cellSize_ = ceil_div(w, 20);
        n = ceil_div(w, cellSize_);
    }
    SetColCount(n);
    SetDefaultColWidth(cellSize_);
}

void VX_browse::set_letters_dimentions()
{
    const TSize letter = Canvas()->TextExtent(L"W");
    letterWidth_ = letter.cx;
    letterHeight_ = letter.cy;
    TPen* pen = Canvas()->Pen();
    pen->SetMode(pmCopy);
    pen->SetStyle(psSolid);
    // Letter height over 15, rounded, at least 1: 22 pixels gives 1, 30 gives 2; bold doubles it.
    int width = std::max(1, int(letterHeight_ / 15.0 + 0.5));
    if (Canvas()->Font()->Style().Contains(fsBold))
        width *= 2;
    pen->SetWidth(width);
}

void VX_browse::set_font(TFont* font)
{
    if (font != Font())
        Font()->Assign(font);
    Canvas()->Font()->Assign(Font());
    set_letters_dimentions();
    measure_cell_size();
    // The new font changes every width, so the raster is refitted to the widest row seen so far.
    reset_cols_width(Cells(0, widestRow_), widestRow_);
}

void VX_browse::CreateWnd()
{
    TStringGrid::CreateWnd();
    set_font(Font());
}

// ---- painting ----------------------------------------------------------------------------------------

bool VX_browse::check_draw(int col, int row)
{
    // A row's cells are expected left to right across the visible columns; lastCol_ holds the next
    // expected column, -1 after the last one. A cell paints only when it breaks that run or the
    // row changes: with LeftCol 0 and 3 columns shown, column 0 paints, columns 1 and 2 are
    // skipped, and column 2 resets lastCol_ from 3 to -1.
    int expected;
    if (col == LeftCol()) {
        expected = -1;
        lastCol_ = -1;
    } else {
        expected = lastCol_;
    }
    const int previousRow = lastRow_;
    lastRow_ = row;
    lastCol_ = col + 1;
    const int width = ClientWidth();
    // A partly shown column counts: width 100 with cell 30 gives 4.
    const int shown = width / cellSize_ + (width % cellSize_ ? 1 : 0);
    if (lastCol_ == LeftCol() + shown)
        lastCol_ = -1;
    return col != expected || row != previousRow;
}

void VX_browse::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    if (ComponentState().Contains(csDesigning)) {
        TStringGrid::DrawCell(col, row, rect, state);
        return;
    }
    // A lazy row is read before it is drawn.
    if (Objects(0, row))
        read_line_data(row);
    if (!check_draw(col, row))
        return;
    TRect band = rect;
    // Widened by the client width, so one cell's rectangle covers the whole visible band.
    band.Right += ClientWidth();
    const UnicodeString text = Cells(0, row);
    prepare_draw(AnsiString(text), band, col, row);
    draw_text(text, band, col, row);
    if (drawFrames_) {
        const UnicodeString frames = Cells(1, row);
        draw_graphics(frames, frames.Length(), band, col);
    }
}

void VX_browse::prepare_draw(const AnsiString&, const TRect& rect, int, int) { Canvas()->FillRect(rect); }

void VX_browse::draw_text(const UnicodeString& text, const TRect& rect, int col, int)
{
    TBrush* brush = Canvas()->Brush();
    const TBrushStyle style = brush->Style();
    brush->SetStyle(bsClear);
    // The clear brush keeps the fill from prepare_draw behind the text.
    Canvas()->TextRect(rect, rect.Left - left_move(col) + 2, rect.Top + 2, text);
    brush->SetStyle(style);
}

void VX_browse::draw_graphics(const UnicodeString& frames, int length, const TRect& band, int col)
{
    const wchar_t* units = frames.c_str();
    for (int i = 0; i < length; ++i) {
        // Units above 0xFF cannot be a frame byte, so frame_glyph never sees them.
        if (units[i] > 0xFF)
            continue;
        const FrameGlyph* glyph = frame_glyph(static_cast<unsigned char>(units[i]));
        if (!glyph)
            continue;
        FrameBox box;
        // The box is one letter wide and three pixels taller than a letter, moved left by the
        // scroll like the text.
        box.left = band.Left + letterWidth_ * i - left_move(col);
        box.right = box.left + letterWidth_ - 1;
        box.top = band.Top;
        box.bottom = box.top + letterHeight_ + 3;
        // Letters wholly outside the band are not drawn.
        if (box.right < band.Left || box.left >= band.Right)
            continue;
        draw_frame_glyph(Canvas(), *glyph, box, Canvas()->Pen()->Width(), frameBrush_->Color());
    }
}

// ---- colours -------------------------------------------------------------------------------------------

void VX_browse::set_color(int index, TColor color)
{
    if (index < 0 || index >= 4)
        return;
    colors_[index] = color;
    Update();
}

void VX_browse::Update()
{
    // Slots 2 and 3 apply while focused, 0 and 1 otherwise.
    const bool active = Focused();
    const TColor foreground = active ? colors_[2] : colors_[0];
    const TColor background = active ? colors_[3] : colors_[1];
    TCanvas* canvas = Canvas();
    // Nothing to do when both the control and its canvas already use the pair.
    if (Color() == background && canvas->Brush()->Color() == background && Font()->Color() == foreground &&
        canvas->Font()->Color() == foreground)
        return;
    if (background != Color() || background != canvas->Brush()->Color()) {
        SetColor(background);
        canvas->Brush()->SetColor(background);
    }
    if (foreground != Font()->Color() && foreground != canvas->Font()->Color()) {
        Font()->SetColor(foreground);
        canvas->Font()->Assign(Font());
        canvas->Pen()->SetColor(foreground);
        frameBrush_->SetStyle(bsSolid);
        // The frame fill follows the text colour.
        frameBrush_->SetColor(foreground);
    }
    Invalidate();
}

void VX_browse::DoEnter()
{
    TStringGrid::DoEnter();
    Update();
}

void VX_browse::DoExit()
{
    TStringGrid::DoExit();
    Update();
}

// ---- keys ------------------------------------------------------------------------------------------------

void VX_browse::KeyDown(WORD& key, TShiftState shift)
{
    // Each key starts from the top visible row.
    SetRow(TopRow());
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        // Up and down reach the grid with Ctrl added, the page keys with Ctrl removed.
        shift << ssCtrl;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        shift >> ssCtrl;
        break;
    case VK_RIGHT:
        // Scrolls right only while the columns from LeftCol on are wider than the client area; the
        // key is consumed either way so the grid does not move again.
        if (ClientWidth() < cellSize_ * (ColCount() - LeftCol())) {
            SetLeftCol(LeftCol() + 1);
            SetCol(std::min(Col() + 1, ColCount() - 1));
        }
        key = 0;
        break;
    case VK_LEFT:
        if (LeftCol() != 0) {
            SetLeftCol(LeftCol() - 1);
            SetCol(std::max(Col() - 1, 0));
        }
        key = 0;
        break;
    default: break;
    }
    TStringGrid::KeyDown(key, shift);
}
