// The browse control: its frame table against the box-drawing names (frame_references.h, made by
// make_frame_references.py from Python's cp437 codec and Unicode names), frame lines read back
// from the pixels of the control painted into a bitmap, the split of text and frame bytes, the
// column raster, lazy reading, keys, colours, and a screenshot for a person to look at.
#include "vx_browse.h"
#include "vx_browse_frames.h"

#include "browse_sample_report.h"
#include "frame_references.h"
#include "ui_robot.h"
#include "ui_wait.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Makes the protected KeyDown public so cases can press keys directly, without a message loop.
struct TestBrowse : VX_browse {
    explicit TestBrowse(TComponent* owner) : VX_browse(owner) {}
    using VX_browse::KeyDown;
};

// Installed by scripts/setup.sh; the test checks that it is monospaced.
constexpr const wchar_t* monospaced = L"DejaVu Sans Mono";
// Pure black and white, set as colour pair 0 and 1, so each pixel reads exactly as ink or paper.
constexpr TColor ink = TColor(0x000000);
constexpr TColor paper = TColor(0xFFFFFF);

// A borderless browse at the form's top-left in a fixed monospaced font, black on white.
struct BrowseForm {
    TForm* form;
    TestBrowse* browse;
    TEdit* other;
    std::vector<std::string> lines;
    std::vector<int> asked;

    // The form is 40 px wider and 100 px taller than the browse, leaving room for the edit below
    // it, which takes focus in the colour case; a height of -16 asks for a 16 px character height.
    explicit BrowseForm(int width = 400, int height = 200, bool bold = false)
    {
        form = New<TForm>(nullptr);
        form->SetBounds(40, 40, width + 40, height + 100);
        browse = New<TestBrowse>(form);
        browse->SetParent(form);
        browse->SetBorderStyle(bsNone);
        browse->SetBounds(0, 0, width, height);
        other = New<TEdit>(form);
        other->SetParent(form);
        other->SetBounds(0, height + 10, 100, 24);
        TFont font;
        font.SetName(monospaced);
        font.SetHeight(-16);
        if (bold)
            font.SetStyle(TFontStyles{fsBold});
        browse->set_font(&font);
        browse->set_color(0, ink);
        browse->set_color(1, paper);
        // Every asked index is logged first, even one out of range, and anything outside the
        // vector is refused with false; the lazy-reading and fill cases compare this log.
        browse->GetTextLine = [this](TObject*, int line, AnsiString& text, void*) {
            asked.push_back(line);
            if (line < 0 || size_t(line) >= lines.size())
                return false;
            text = AnsiString(lines[size_t(line)]);
            return true;
        };
        // Creates the window handle so the control can be measured and painted before the form is
        // shown.
        browse->HandleNeeded();
    }
    ~BrowseForm() { form->Free(); }

    // Sends WM_PAINT with the bitmap's DC in wParam to draw the client area into a 32-bit bitmap
    // of the same size; GdiFlush makes sure every drawing call has reached the bitmap before
    // pixels are read.
    void paint(TBitmap& bitmap)
    {
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(browse->ClientWidth(), browse->ClientHeight());
        browse->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
        GdiFlush();
    }
};

// Both compare as 24-bit RGB: ColorToRGB resolves system colours and the top byte is masked off.
unsigned rgb(TColor color) { return unsigned(ColorToRGB(color)) & 0xFFFFFF; }
unsigned pixel(const TBitmap& bitmap, int x, int y) { return unsigned(bitmap.Pixel(x, y)) & 0xFFFFFF; }

// What the test measures itself: the letter "W" and the cell size in the control's font.
struct Letters {
    int width, height, cell;
};

Letters measure(VX_browse* browse)
{
    // Measures in a memory DC with the control's font: the width and height of "W", and the cell
    // as the height of "Wy" plus 4; the case fails if "i" is not as wide as "W".
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, browse->Font()->Handle());
    SIZE w{}, wy{};
    GetTextExtentPoint32W(dc, L"W", 1, &w);
    GetTextExtentPoint32W(dc, L"Wy", 2, &wy);
    SIZE i{};
    GetTextExtentPoint32W(dc, L"i", 1, &i);
    REQUIRE_MESSAGE(i.cx == w.cx, "the font of the test is not monospaced");
    SelectObject(dc, old);
    DeleteDC(dc);
    return {w.cx, w.cy, wy.cy + 4};
}

int expected_pen(const Letters& letters, bool bold)
{
    // One fifteenth of the letter height, rounded, at least 1, doubled for bold: a 19 px letter
    // gives 1, and a 47 px one gives 3, or 6 bold.
    const int width = std::max(1, int(letters.height / 15.0 + 0.5));
    return bold ? 2 * width : width;
}

// The box of character i of a row, as the test computes it from its own measures.
FrameBox box_of(const Letters& letters, int i, int row)
{
    // Example: width 10, height 19, cell 23, character 2 of row 1 gives left 20, right 29, top 23
    // and bottom 45, both ends included.
    FrameBox box;
    box.left = letters.width * i;
    box.right = box.left + letters.width - 1;
    box.top = row * letters.cell;
    box.bottom = box.top + letters.height + 3;
    return box;
}

// Whether every pixel from (x0, y0) to (x1, y1), both included, of a row or a column is ink.
bool inked(const TBitmap& bitmap, int x0, int y0, int x1, int y1)
{
    // Both corners are included, so a single pixel or a one-pixel line can be checked.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (pixel(bitmap, x, y) != rgb(ink))
                return false;
    return true;
}

// strchr also matches the terminating zero, so byte 0 counts as being in any set.
bool in_set(const char* set, unsigned char byte) { return std::strchr(set, byte) != nullptr; }

// How the system's ANSI code page reads a byte, from Python's codec of that code page.
wchar_t ansi_letter(unsigned char byte)
{
    // Only code pages 1250 and 1252 have columns in the reference; a byte missing from the table
    // is read as the same code point.
    const unsigned acp = GetACP();
    REQUIRE_MESSAGE((acp == 1250 || acp == 1252), "no reference for ANSI code page " << acp);
    for (const CodePageByte& entry : code_page_bytes)
        if (entry.byte == byte)
            return wchar_t(acp == 1250 ? entry.cp1250 : entry.cp1252);
    return wchar_t(byte);
}

} // namespace

TEST_CASE("a new browse control: two columns, one row, no fixed cells or lines, the entry controls' colours")
{
    TForm* form = New<TForm>(nullptr);
    VX_browse* browse = New<VX_browse>(form);
    CHECK(browse->ColCount() == 2);
    CHECK(browse->RowCount() == 1);
    CHECK(browse->FixedCols() == 0);
    CHECK(browse->FixedRows() == 0);
    CHECK(browse->GridLineWidth() == 0);
    CHECK_FALSE(browse->DefaultDrawing());
    CHECK(browse->Options() == TGridOptions{goThumbTracking});
    CHECK(browse->DrawFrames());
    CHECK(browse->FullGrahics());
    const TColor colours[] = {clWindowText, clWindow, clWindowText, clWindow};
    for (int i = 0; i < 4; ++i)
        CHECK(browse->get_color(i) == colours[i]);
    // A left move is counted in whole cells: three columns are three cell sizes.
    CHECK(browse->left_move(3) == 3 * browse->CellSize());
    form->Free();
}

TEST_CASE("the frame table draws what the box-drawing names say")
{
    // The full set holds 42 frame bytes and the simple set 38.
    CHECK(std::strlen(VX_browse::f_graphics) == 42);
    CHECK(std::strlen(VX_browse::s_graphics) == 38);

    std::set<unsigned char> drawnBytes;
    for (const char* set : {VX_browse::f_graphics, VX_browse::s_graphics})
        for (const char* p = set; *p; ++p)
            drawnBytes.insert(static_cast<unsigned char>(*p));

    std::set<unsigned char> checked;
    // Only references for bytes in one of the two sets are checked; each drawn side must sit on
    // its own axis and set its bit in the mask, left 1, right 2, top 4 and bottom 8.
    for (const FrameReference& ref : frame_references) {
        if (!drawnBytes.count(ref.byte))
            continue;
        CAPTURE(ref.name);
        CAPTURE(unsigned(ref.byte));
        checked.insert(ref.byte);
        const FrameGlyph* glyph = frame_glyph(ref.byte);
        REQUIRE(glyph);
        CHECK(int(glyph->fill) == ref.fill);
        const struct {
            COOPERANT_type style;
            unsigned bit;
            bool horizontal;
        } sides[] = {{glyph->left, 1, true}, {glyph->right, 2, true}, {glyph->top, 4, false}, {glyph->bottom, 8, false}};
        unsigned drawn = 0, doubled = 0;
        for (const auto& side : sides) {
            if (side.style == ct_none)
                continue;
            // The double_nothing styles never appear on a drawn side.
            CHECK(side.style != ct_h_double_nothing);
            CHECK(side.style != ct_v_double_nothing);
            // Horizontal styles are those up to ct_h_single_after and those from
            // ct_h_double_before to ct_h_double_upper_after; the check relies on this order of the
            // enumeration.
            const bool horizontalStyle = side.style <= ct_h_single_after ||
                                         (side.style >= ct_h_double_before && side.style <= ct_h_double_upper_after);
            CHECK(horizontalStyle == side.horizontal);
            drawn |= side.bit;
            // Every style from ct_h_double_before on counts as double, horizontal or vertical: a
            // corner double on the left and top gives sides 5 and doubled 5.
            if (side.style >= ct_h_double_before)
                doubled |= side.bit;
        }
        CHECK(drawn == ref.sides);
        CHECK(doubled == ref.doubled);
    }
    // Every frame byte has a meaning in the reference.
    CHECK(checked == drawnBytes);

    // The simple set leaves out exactly the full set's bytes that Windows-1250 reads as letters.
    for (const CodePageByte& entry : code_page_bytes) {
        CAPTURE(unsigned(entry.byte));
        if (in_set(VX_browse::f_graphics, entry.byte) && !in_set(VX_browse::s_graphics, entry.byte))
            CHECK(entry.cp1250_letter);
    }
}

TEST_CASE("frame characters are drawn as lines at the character box's centre")
{
    // Runs once with the regular and once with the bold font, whose pen must be twice as wide.
    for (bool bold : {false, true}) {
        CAPTURE(bold);
        BrowseForm f(400, 200, bold);
        // Character 0 is the single cross and character 2 the double cross, as the checks below
        // read them.
        f.lines = {"\xC5 \xCE x"};
        // A count of 0 reads every line until GetTextLine refuses.
        f.browse->fill(nullptr, 0);
        const Letters letters = measure(f.browse);
        const int w = expected_pen(letters, bold);
        REQUIRE(f.browse->Canvas()->Pen()->Width() == w);
        TBitmap bitmap;
        f.paint(bitmap);

        // The cross: one full line across at my and one full line down at mx.
        const FrameBox cross = box_of(letters, 0, 0);
        CHECK(inked(bitmap, cross.left, cross.my(), cross.right, cross.my()));
        CHECK(inked(bitmap, cross.mx(), cross.top, cross.mx(), cross.bottom));
        // The vertical line is as wide as the pen: the pen doubles with a bold font.
        int inkedPixels = 0;
        // Counted along the row at top plus 2, away from the horizontal line at my.
        for (int x = cross.left; x <= cross.right; ++x)
            inkedPixels += pixel(bitmap, x, cross.top + 2) == rgb(ink);
        CHECK(inkedPixels == w);

        // The double-cross geometry is only checked at pen width 1, where each offset is one
        // pixel.
        if (w != 1)
            continue;
        // The double cross: four corners whose inner ends are moved by the pen width.
        const FrameBox box = box_of(letters, 2, 0);
        const int mx = box.mx(), my = box.my();
        // For d of -1 and 1 the parallel lines run one pixel off the centre, each ending one pixel
        // short of it, so the centre row and column stay paper.
        for (int d : {-1, 1}) {
            CAPTURE(d);
            CHECK(inked(bitmap, box.left, my + d, mx - 1, my + d));
            CHECK(inked(bitmap, mx + 1, my + d, box.right, my + d));
            CHECK(inked(bitmap, mx + d, box.top, mx + d, my - 1));
            CHECK(inked(bitmap, mx + d, my + 1, mx + d, box.bottom));
            CHECK(pixel(bitmap, mx, my + d) == rgb(paper));
            CHECK(pixel(bitmap, mx + d, my) == rgb(paper));
        }
        // The centre and the midpoints of the top and left edges stay paper, since the double
        // lines leave a gap on both axes.
        CHECK(pixel(bitmap, mx, my) == rgb(paper));
        CHECK(pixel(bitmap, mx, box.top) == rgb(paper));
        CHECK(pixel(bitmap, box.left, my) == rgb(paper));
    }
}

TEST_CASE("frame bytes are taken out of the text by the active set, or printed without frames")
{
    // Byte 0xB3 at both ends of " a ": with the full set and frames on, it is taken out of the
    // text as a blank and kept in the frame string; otherwise it stays as the code page's letter
    // and no line is drawn.
    const std::string line = "\xB3 a \xB3";
    const std::wstring letter(1, ansi_letter(0xB3));
    struct Case {
        bool full, frames;
        std::wstring text;
        bool linesDrawn;
    } cases[] = {
        {true, true, L"  a  ", true},
        {false, true, letter + L" a " + letter, false},
        {true, false, letter + L" a " + letter, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.full);
        CAPTURE(c.frames);
        BrowseForm f;
        f.browse->SetFullGrahics(c.full);
        f.browse->SetDrawFrames(c.frames);
        std::vector<std::string> seen;
        // Records text and frames as ChangeText sees them, joined by a bar.
        f.browse->ChangeText = [&](TObject*, int, AnsiString& text, AnsiString& frames) {
            seen.push_back(text.str() + "|" + frames.str());
        };
        f.lines = {line};
        f.browse->fill(nullptr, 0);
        CHECK(f.browse->Cells(0, 0) == UnicodeString(c.text.c_str()));
        REQUIRE(seen.size() == 1);
        if (!c.frames)
            CHECK(seen[0] == line + "|");
        else if (c.full)
            CHECK(seen[0] == "  a  |\xB3   \xB3");

        const Letters letters = measure(f.browse);
        TBitmap bitmap;
        f.paint(bitmap);
        // Characters 0 and 4 are the frame positions.
        for (int i : {0, 4}) {
            const FrameBox box = box_of(letters, i, 0);
            if (c.linesDrawn)
                CHECK(inked(bitmap, box.mx(), box.top, box.mx(), box.bottom));
            else
                CHECK(pixel(bitmap, box.mx(), box.top) == rgb(paper));
        }
        // The letter a shows in its box either way.
        const FrameBox a = box_of(letters, 2, 0);
        int inkedPixels = 0;
        for (int y = a.top; y <= a.bottom; ++y)
            for (int x = a.left; x <= a.right; ++x)
                inkedPixels += pixel(bitmap, x, y) != rgb(paper);
        CHECK(inkedPixels > 0);
    }

    SUBCASE("ChangeText may edit the line before it is stored")
    {
        BrowseForm f;
        f.browse->ChangeText = [](TObject*, int line, AnsiString& text, AnsiString&) {
            text = AnsiString("line ") + AnsiString(std::to_string(line));
        };
        f.lines = {"a", "b"};
        f.browse->fill(nullptr, 0);
        CHECK(f.browse->Cells(0, 1) == L"line 1");
    }
    // 0x01 below the blank stays a control character, 0xEF and 0xFF above the frame range stay the
    // code page's letters, and only 0xB3 becomes a blank.
    SUBCASE("bytes below blank and above the frame range are text")
    {
        BrowseForm f;
        f.lines = {std::string("\x01\xEF\xFF\xB3", 4)};
        f.browse->fill(nullptr, 0);
        const UnicodeString text = f.browse->Cells(0, 0);
        REQUIRE(text.Length() == 4);
        CHECK(text.c_str()[0] == L'\x01');
        CHECK(text.c_str()[1] == ansi_letter(0xEF));
        CHECK(text.c_str()[2] == ansi_letter(0xFF));
        CHECK(text.c_str()[3] == L' ');
    }
}

TEST_CASE("the column raster: at most 20 columns, and a narrower line changes nothing")
{
    BrowseForm f;
    const Letters letters = measure(f.browse);
    for (int length : {1, 15, 40, 2000, 100000}) {
        CAPTURE(length);
        f.lines = {std::string(size_t(length), 'W'), "W"};
        f.browse->fill(nullptr, 0);
        const int w = f.browse->Canvas()->TextWidth(UnicodeString(std::wstring(size_t(length), L'W').c_str())) + 4;
        // n is the number of measured cells that cover the line's width plus 4. Up to 20 the cells
        // keep that size and there are n columns, never fewer than 2; beyond that the cell widens
        // to the width divided by 20, rounded up. Example: cell 23 and width 1004 give n 44, cell
        // 51 and 20 columns.
        const int n = (w + letters.cell - 1) / letters.cell;
        const int cell = f.browse->CellSize();
        if (n <= 20) {
            CHECK(cell == letters.cell);
            CHECK(f.browse->ColCount() == std::max(2, n));
        } else {
            CHECK(cell == (w + 19) / 20);
            CHECK(f.browse->ColCount() == (w + cell - 1) / cell);
            CHECK(f.browse->ColCount() <= 20);
        }
        for (int col = 0; col < f.browse->ColCount(); ++col)
            CHECK(f.browse->ColWidths(col) == cell);
        // Row 1's one-letter line neither changes the row height nor becomes the widest row.
        CHECK(f.browse->RowHeights(1) == letters.cell);
        CHECK(f.browse->WidestRow() == 0);
    }

    SUBCASE("a new font measures letters, pen and rows again and fits the raster to the widest row")
    {
        // Row 2, sixty letters, is the widest, and its width must still fit the raster once the
        // font grows.
        f.lines = {"a", "bb", std::string(60, 'W'), "c"};
        f.browse->fill(nullptr, 0);
        REQUIRE(f.browse->WidestRow() == 2);
        const int colsBefore = f.browse->ColCount();
        TFont big;
        big.SetName(monospaced);
        big.SetHeight(-40);
        big.SetStyle(TFontStyles{fsBold});
        f.browse->set_font(&big);
        const Letters larger = measure(f.browse);
        CHECK(f.browse->LetterWidth() == larger.width);
        CHECK(f.browse->LetterHeight() == larger.height);
        CHECK(f.browse->Canvas()->Pen()->Width() == expected_pen(larger, true));
        for (int row = 0; row < 4; ++row)
            CHECK(f.browse->RowHeights(row) == larger.cell);
        const int wide = f.browse->Canvas()->TextWidth(L"W") * 60 + 4;
        CHECK(f.browse->ColCount() >= colsBefore);
        CHECK(f.browse->ColCount() * f.browse->CellSize() >= wide);
        CHECK(f.browse->ColCount() <= 20);
    }
    SUBCASE("a later narrower line, and a fixed line length, keep the raster of row 0")
    {
        f.lines = {std::string(300, 'W'), std::string(10, 'W'), std::string(600, 'W')};
        // A line length of 300 is given with three rows; the raster must cover 300 letters plus 4
        // and stay the same when row 2, twice as long, is painted.
        f.browse->prepare(nullptr, 300, 3);
        TBitmap bitmap;
        f.paint(bitmap);
        const int cols = f.browse->ColCount(), cell = f.browse->CellSize();
        CHECK(cols <= 20);
        CHECK(cols * cell >= f.browse->Canvas()->TextWidth(UnicodeString(std::wstring(300, L'W').c_str())) + 4);
        f.browse->SetTopRow(2);
        f.paint(bitmap);
        CHECK(f.browse->ColCount() == cols);
        CHECK(f.browse->CellSize() == cell);
    }
}

TEST_CASE("lazy reading asks only for the rows painted")
{
    BrowseForm f(400, 200);
    for (int i = 0; i < 1000; ++i)
        f.lines.push_back("line " + std::to_string(i));
    // Setting up 1000 rows asks for nothing; only painting reads rows.
    f.browse->prepare(nullptr, 0, 1000);
    CHECK(f.asked.empty());
    CHECK(f.browse->RowCount() == 1000);
    const Letters letters = measure(f.browse);
    // Rows that fit, rounded up: a 200 px client with a 23 px cell shows 9 rows.
    const int shown = (f.browse->ClientHeight() + letters.cell - 1) / letters.cell;

    std::vector<int> expected;
    for (int row = 0; row < shown; ++row)
        expected.push_back(row);
    TBitmap bitmap;
    f.paint(bitmap);
    CHECK(f.asked == expected);
    CHECK(f.browse->Cells(0, 3) == L"line 3");
    // No object is attached to a row that was read.
    CHECK(f.browse->Objects(0, 3) == nullptr);

    f.asked.clear();
    // A second paint of the same rows asks nothing, since rows once read are kept.
    f.paint(bitmap);
    CHECK(f.asked.empty());

    f.browse->SetTopRow(500);
    f.paint(bitmap);
    expected.clear();
    for (int row = 500; row < 500 + shown; ++row)
        expected.push_back(row);
    CHECK(f.asked == expected);

    SUBCASE("after clear nothing is asked again")
    {
        f.asked.clear();
        f.browse->clear();
        f.paint(bitmap);
        CHECK(f.asked.empty());
        CHECK(f.browse->RowCount() == 1);
        CHECK(f.browse->Cells(0, 0).IsEmpty());
    }
    // Row 1 throws and row 2 answers false; both stay empty and neither is asked again on the
    // second paint.
    SUBCASE("a false answer and an exception leave the row empty, asked once")
    {
        f.browse->prepare(nullptr, 0, 5);
        f.asked.clear();
        f.browse->GetTextLine = [&](TObject*, int line, AnsiString& text, void*) -> bool {
            f.asked.push_back(line);
            if (line == 1)
                throw std::runtime_error("the owner failed");
            text = "text";
            return line != 2;
        };
        f.paint(bitmap);
        f.paint(bitmap);
        CHECK(f.asked == std::vector<int>{0, 1, 2, 3, 4});
        CHECK(f.browse->Cells(0, 0) == L"text");
        CHECK(f.browse->Cells(0, 1).IsEmpty());
        CHECK(f.browse->Objects(0, 1) == nullptr);
        CHECK(f.browse->Cells(0, 2).IsEmpty());
        CHECK(f.browse->Cells(0, 3) == L"text");
    }
}

TEST_CASE("reading all lines, and the line shown without the event")
{
    BrowseForm f;
    f.lines = {"a", "b", "c", "d"};
    // A count of 0 or below reads until GetTextLine refuses, so index 4 is asked; a count of 2
    // reads just two rows; a count of 6 stops at the first refusal, leaving four rows.
    struct Case {
        int count;
        int rows;
        std::vector<int> asked;
    } cases[] = {
        {0, 4, {0, 1, 2, 3, 4}},
        {-3, 4, {0, 1, 2, 3, 4}},
        {2, 2, {0, 1}},
        {6, 4, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.count);
        f.asked.clear();
        f.browse->fill(nullptr, c.count);
        CHECK(f.browse->RowCount() == c.rows);
        CHECK(f.asked == c.asked);
        // The last row holds the last line read.
        CHECK(f.browse->Cells(0, c.rows - 1) == UnicodeString(f.lines[size_t(c.rows - 1)].c_str()));
    }

    SUBCASE("prepare with no rows shows one empty row and asks nothing")
    {
        f.asked.clear();
        f.browse->prepare(nullptr, 0, 0);
        TBitmap bitmap;
        f.paint(bitmap);
        CHECK(f.browse->RowCount() == 1);
        CHECK(f.asked.empty());
        CHECK(f.browse->Cells(0, 0).IsEmpty());
    }
    SUBCASE("without GetTextLine both show the one line")
    {
        // With no GetTextLine, fill and prepare both show the one fixed message at row 0, prepare
        // with 50 rows attaching no object to row 1.
        f.browse->GetTextLine = nullptr;
        f.browse->fill(nullptr, 0);
        CHECK(f.browse->RowCount() == 1);
        CHECK(f.browse->Cells(0, 0) == L"Brak funkcji danych !");
        f.browse->prepare(nullptr, 0, 50);
        CHECK(f.browse->Cells(0, 0) == L"Brak funkcji danych !");
        CHECK(f.browse->Objects(0, 1) == nullptr);
    }
}

TEST_CASE("keys scroll the view: up and down by a row, right and left by a column within the report")
{
    BrowseForm f(300, 200);
    for (int i = 0; i < 100; ++i)
        f.lines.push_back(std::string(120, 'W'));
    f.browse->fill(nullptr, 0);
    const int cols = f.browse->ColCount(), cell = f.browse->CellSize();
    REQUIRE(f.browse->ClientWidth() < cell * cols);
    // The left column from which the rest of the columns fit in the client area.
    int lastLeft = 0;
    // The smallest left column from which every column to its right fits the client width; Right
    // stops there.
    while (f.browse->ClientWidth() < cell * (cols - lastLeft))
        ++lastLeft;

    struct Case {
        const char* name;
        int left, top;
        WORD key;
        TShiftState shift;
        int expectedLeft, expectedTop;
    } cases[] = {
        {"Right", 0, 10, VK_RIGHT, {}, 1, 10},
        {"Right at the right end", lastLeft, 10, VK_RIGHT, {}, lastLeft, 10},
        {"Left", 2, 10, VK_LEFT, {}, 1, 10},
        {"Left at column 0", 0, 10, VK_LEFT, {}, 0, 10},
        {"Down", 0, 10, VK_DOWN, {}, 0, 11},
        {"Up", 0, 10, VK_UP, {}, 0, 9},
        {"Up at the top", 0, 0, VK_UP, {}, 0, 0},
        {"Ctrl+Down", 0, 10, VK_DOWN, {ssCtrl}, 0, 11},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Col follows LeftCol and Row follows TopRow, so each key is seen moving the view, not
        // just the cursor.
        f.browse->SetLeftCol(c.left);
        f.browse->SetCol(c.left);
        f.browse->SetTopRow(c.top);
        f.browse->SetRow(c.top);
        WORD key = c.key;
        f.browse->KeyDown(key, c.shift);
        CHECK(f.browse->LeftCol() == c.expectedLeft);
        CHECK(f.browse->Col() == c.expectedLeft);
        CHECK(f.browse->TopRow() == c.expectedTop);
    }

    // Page keys lose Ctrl: both move the view by a page.
    for (TShiftState shift : {TShiftState{}, TShiftState{ssCtrl}}) {
        f.browse->SetTopRow(10);
        f.browse->SetRow(10);
        // A page is one less than the visible rows; PgDn then PgUp comes back to row 10.
        const int page = f.browse->VisibleRowCount() - 1;
        REQUIRE(page > 0);
        WORD key = VK_NEXT;
        f.browse->KeyDown(key, shift);
        CHECK(f.browse->TopRow() == 10 + page);
        key = VK_PRIOR;
        f.browse->KeyDown(key, shift);
        CHECK(f.browse->TopRow() == 10);
    }
}

TEST_CASE("entering and leaving swap the colour pairs")
{
    BrowseForm f;
    constexpr TColor activeInk = TColor(0x800000), activePaper = TColor(0xC0FFFF);
    // Indexes 7 and -1 are outside 0 to 3 and change nothing: pair 0 and 1 stays ink and paper,
    // pair 2 and 3 the active colours.
    f.browse->set_color(2, activeInk);
    f.browse->set_color(3, activePaper);
    f.browse->set_color(7, TColor(0x00FF00));
    f.browse->set_color(-1, TColor(0x00FF00));
    CHECK(f.browse->get_color(0) == ink);
    CHECK(f.browse->get_color(3) == activePaper);
    // Three frame characters, then a block: character 1 has a line pixel at its centre and paper
    // at its top, and character 3 is ink inside as a filled block.
    f.lines = {"\xC4\xC4\xC4\xDB"};
    f.browse->fill(nullptr, 0);
    const Letters letters = measure(f.browse);
    const FrameBox line = box_of(letters, 1, 0), block = box_of(letters, 3, 0);
    // The form is shown so focus can move between the browse and the edit.
    f.form->Show();

    struct Step {
        const char* name;
        TWinControl* focus;
        TColor expectedInk, expectedPaper;
    } steps[] = {
        {"entered", f.browse, activeInk, activePaper},
        {"left", f.other, ink, paper},
        {"entered again", f.browse, activeInk, activePaper},
    };
    for (const Step& step : steps) {
        CAPTURE(step.name);
        step.focus->SetFocus();
        REQUIRE(ui_test::pump_until([&] { return step.focus->Focused(); }, 3000));
        TBitmap bitmap;
        f.paint(bitmap);
        CHECK(pixel(bitmap, line.mx(), line.my()) == rgb(step.expectedInk));
        CHECK(pixel(bitmap, line.mx(), line.top) == rgb(step.expectedPaper));
        CHECK(pixel(bitmap, block.left + 1, block.top + 1) == rgb(step.expectedInk));
        // A pixel near the right edge, past the text, shows the current pair's paper, so the whole
        // background swaps, not just the text cells.
        CHECK(pixel(bitmap, f.browse->ClientWidth() - 2, f.browse->ClientHeight() / 2 - 1) ==
              rgb(step.expectedPaper));
    }
}

TEST_CASE("screenshot: single and double frames, blocks and a Polish text, focused and not")
{
    TForm* form = New<TForm>(nullptr);
    form->SetBounds(20, 20, 900, 330);
    form->SetCaption(L"Browse");
    const std::vector<std::string> report = browse_sample_report();
    TestBrowse* browses[2];
    for (int i = 0; i < 2; ++i) {
        TestBrowse* browse = New<TestBrowse>(form);
        browse->SetParent(form);
        browse->SetBounds(10 + i * 440, 30, 430, 250);
        TFont font;
        font.SetName(monospaced);
        font.SetHeight(-15);
        browse->set_font(&font);
        browse->set_color(2, TColor(0x800000));
        browse->set_color(3, TColor(0xE0FFFF));
        browse->SetFullGrahics(i == 0);
        browse->GetTextLine = [&report](TObject*, int line, AnsiString& text, void*) {
            if (size_t(line) >= report.size())
                return false;
            text = AnsiString(report[size_t(line)]);
            return true;
        };
        // Only the row count is set here; rows are read as they are painted.
        browse->prepare(nullptr, 0, int(report.size()));
        TLabel* label = New<TLabel>(form);
        label->SetParent(form);
        label->SetLeft(10 + i * 440);
        label->SetTop(8);
        label->SetCaption(i == 0 ? L"FullGrahics on" : L"FullGrahics off");
        browses[i] = browse;
    }
    form->Show();

    const std::wstring folder = ui_robot::screenshot_folder();
    const wchar_t* names[] = {L"browse_full_focused.png", L"browse_simple_focused.png"};
    for (int i = 0; i < 2; ++i) {
        browses[i]->SetFocus();
        REQUIRE(ui_test::pump_until([&] { return browses[i]->Focused(); }, 3000));
        // 300 ms more so the repaint after the focus change is on screen before the capture.
        ui_test::pump_for(300);
        CHECK(ui_robot::save_screenshot(form->Handle(), folder + names[i]));
        MESSAGE("browse saved as " << ui_robot::utf8(folder + names[i]));
    }
    form->Free();
}
