// VX_browse: a text report in a monospaced font, one line per grid row, whose frame characters
// (the box-drawing bytes of the old DOS code pages) are drawn as lines. The owner hands the lines
// over through GetTextLine, all at once (fill) or as rows are first painted (prepare). The grid's
// columns, all one cell size wide, are only a raster for scrolling sideways: each row is painted
// as one band across the client area. Colours follow the entry controls' normal and active pairs.
//
// A row keeps its text in column 0 and its frame characters in column 1 (each byte of the line
// as the 16-bit unit of the same value, blanks elsewhere); a non-null object in column 0 marks a
// row still to be read.
#pragma once

#include "vcl/Grids.h"

#include <functional>
#include <memory>

class VX_browse;

// Supplies line `line` of the report in `text`; false ends the report.
using VX_GetTextLineEvent =
    std::function<bool(vcl::TObject* sender, int line, vcl::AnsiString& text, void* data)>;
// May edit a line after its frame characters were split off (frames is empty without DrawFrames).
using VX_ChangeTextEvent =
    std::function<void(vcl::TObject* sender, int line, vcl::AnsiString& text, vcl::AnsiString& frames)>;

class VX_browse : public vcl::TStringGrid {
public:
    explicit VX_browse(vcl::TComponent* owner);
    ~VX_browse() override;

    // The frame bytes (zero-terminated): all of them, and the simple set that leaves the
    // Windows-1250 Polish letters in the text.
    static const char f_graphics[];
    static const char s_graphics[];

    // Reads the whole report now: `count` lines (until GetTextLine answers false when count <= 0).
    void fill(void* data, int count);
    // Lazy mode: `count` rows, each read when first painted; `lineLength` > 0 fixes the raster to
    // that many letters.
    void prepare(void* data, int lineLength, int count);
    // One empty row; nothing is read any more.
    void clear();
    // Stores one line in `row` (frame characters split off, the raster fitted).
    void add_line(vcl::AnsiString text, int row);

    void set_font(vcl::TFont* font);
    vcl::TFont* get_font() { return Font(); }
    // Colour slots 0..3: ColorNormFrgr, ColorNormBkgr, ColorActvFrgr, ColorActvBkgr; another index changes nothing.
    void set_color(int index, vcl::TColor color);
    vcl::TColor get_color(int index) const { return index >= 0 && index < 4 ? colors_[index] : vcl::clNone; }
    // Pixels between the report's left edge and column col.
    int left_move(int col) const { return col * cellSize_; }
    // The sum of (column width + grid line width) over columns first .. end - 1, 0 when
    // first >= end; a negative first starts at 0. Only the 32-bit build defines it.
    int get_some_cols_width(int first, int end) const;
    // The width of the columns scrolled out at the left. Only the 32-bit build defines it.
    int left_col_shift() const;

    bool DrawFrames() const { return drawFrames_; }
    void SetDrawFrames(bool draw) { drawFrames_ = draw; }
    bool FullGrahics() const { return fullGrahics_; }
    void SetFullGrahics(bool full) { fullGrahics_ = full; }
    vcl::TBrush* FrameBrush() { return frameBrush_.get(); }

    int CellSize() const { return cellSize_; }
    int LetterWidth() const { return letterWidth_; }
    int LetterHeight() const { return letterHeight_; }
    int WidestRow() const { return widestRow_; }

    VX_GetTextLineEvent GetTextLine;
    VX_ChangeTextEvent ChangeText;

    // Repaints in the colour pair of the focus state.
    void Update() override;

protected:
    virtual void read_line_data(int row);
    virtual void prepare_draw(const vcl::AnsiString& text, const vcl::TRect& rect, int col, int row);
    virtual void draw_text(const vcl::UnicodeString& text, const vcl::TRect& rect, int col, int row);

    void DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) override;
    void CreateWnd() override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    // Whether this cell paints its row's band: only the first cell of a row in a pass does.
    bool check_draw(int col, int row);
    void draw_graphics(const vcl::UnicodeString& frames, int length, const vcl::TRect& band, int col);
    void set_letters_dimentions();
    void reset_cols_width(const vcl::UnicodeString& line, int row);
    void measure_cell_size();
    bool is_frame_byte(unsigned char byte) const;

    void* data_ = nullptr;
    int fixedLineLength_ = 0;
    int cellSize_ = 0;
    int widestRow_ = 0;
    int letterWidth_ = 0;
    int letterHeight_ = 0;
    bool drawFrames_ = true;
    bool fullGrahics_ = true;
    std::unique_ptr<vcl::TBrush> frameBrush_;
    vcl::TColor colors_[4];

    // The column and row of the last cell drawn, shared by every browse control.
    static int lastCol_;
    static int lastRow_;
};
