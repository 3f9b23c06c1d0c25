// The record a grid fills for one cell at a time and hands to the application's cell events, the
// class-wide tables of fonts and text styles a cell takes its default look from, and the free
// functions that measure a cell's text. Every grid of the library owns one `GridCellData` and
// rebuilds it for each cell it draws, measures, exports or edits.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/Grids.h"
#include "vcl/System.h"
#include "vcl/Types.h"

#include <windows.h>

class VX_standard_grid;

// The cell type (0-10); it selects the cell's text element (`GridCellData::getTextElemIndex`).
// Types 1-3 are fixed-cell types; 1 is the column header.
using GRID_CELL_TYPE = int;

// Which of the three check-box images a cell shows.
enum GridCheckboxState : int { gcsImage0 = 0, gcsImage1 = 1, gcsImage2 = 2, gcsNone = 3 };

// What clicked a cell's check box.
enum GridCheckboxButton : int { gcbNone = 0, gcbSpace = 1, gcbLeft = 2, gcbRight = 3, gcbMiddle = 4 };

// State flags (`GridCellData::stateFlags`). The grids read and write them; the application may set
// any of them while it fills a cell.
enum : int {
    CELL_SELECTED = 0x1,
    CELL_FOCUSED = 0x2,
    CELL_FIXED = 0x4,
    CELL_EDITOR_DISABLED = 0x8,   // and the colours of text element 8
    CELL_HAS_EDITOR = 0x10,
    CELL_MERGED = 0x20,           // merged with the next column
    CELL_BOLD = 0x40,
    CELL_ERROR = 0x80,            // text in the grid's error colour
    CELL_GLASS = 0x100,           // glass background
    CELL_TREE = 0x200,            // the tree grid's tree column
    CELL_STRIKEOUT = 0x800,
    CELL_CHECKBOX = 0x1000,
    CELL_EDITOR_RECT = 0x2000,    // only while the text rectangle of an editor is asked for
    CELL_ITALIC = 0x4000,
    CELL_LINK = 0x8000,           // blue underlined; a click is reported to the application
    CELL_EMAIL = 0x10000,         // blue underlined; a click opens "mailto:" and the text
};

// Draw flags (`GridCellData::drawFlags`); a cell starts with all six. 0x4 and 0x10 are carried
// but mean nothing to the grids.
enum : int {
    CELL_DRAW_TEXT = 0x1,
    CELL_DRAW_BACKGROUND = 0x2,
    CELL_DRAW_HORZ_LINE = 0x8,    // the grid line under the cell
    CELL_DRAW_VERT_LINE = 0x20,   // the grid line right of the cell
    CELL_DRAW_ALL = 0x3F,
};

// The "no colour set" value of the record's three explicit colours.
constexpr vcl::TColor CELL_NO_COLOR = 0x1FFFFFFF;

// A named text style: its font (an index into a font table) and its two colours.
struct TEXT_ELEM {
    const char* name;   // Windows-1250 text
    int reserved;       // 0 in every default; no grid reads it
    int font;
    vcl::TColor textColor;
    vcl::TColor bgColor;
};

// One loaded font of a font table. The table's owner frees `font`.
struct VX_FONT {
    vcl::TFont* font;
    int height;   // the text-metric height, in pixels
    int margin;   // the average character width: the horizontal text margin (halved for editors)
};

// A font description from which a font table entry is made.
struct FONTS_ELEM {
    const char* name;
    int size;        // points
    BYTE charset;
    BYTE pitch;      // 0 default, 1 variable, 2 fixed
    int style;       // 0x1 bold, 0x2 italic, 0x4 underline, 0x8 strike-out
};

constexpr int DEFAULT_FONT_COUNT = 12;
constexpr int DEFAULT_TEXT_ELEM_COUNT = 20;
// The text element whose font and text colour a cell's sub-text is drawn in.
constexpr int GRAYED_TEXT_ELEM = 18;

// A new font made from the description (name, size, charset, pitch and style bits), with its
// text-metric height and its average character width as margin, read on a memory DC. The caller
// frees `font`.
VX_FONT load_grid_font(const FONTS_ELEM& description);

// The class-wide defaults that a grid takes when it has no tables of its own.
extern const FONTS_ELEM default_font_elem[DEFAULT_FONT_COUNT];
// The names are Windows-1250 text.
extern TEXT_ELEM default_text_elem[DEFAULT_TEXT_ELEM_COUNT];

struct GridCellData {
    int col = 0;     // display position of the column
    int colId = 0;   // the column's id (the position, unless the grid gives columns ids)
    int row = 0;
    vcl::UnicodeString text;
    vcl::UnicodeString subText;   // drawn under the text in text element 18's font and colour
    vcl::TRect rect;              // in the grid's client coordinates
    GRID_CELL_TYPE type = 0;
    int stateFlags = 0;
    int textFlags = 0;            // DrawText format bits
    int drawFlags = 0;
    bool forEditor = false;       // the data is asked for an editor being placed or measured
    vcl::TColor textColor = CELL_NO_COLOR;
    vcl::TColor bgColor = CELL_NO_COLOR;
    vcl::TColor borderColor = CELL_NO_COLOR;
    int fontSize = 0;             // points; 0 keeps the element's font size
    int checkboxState = gcsImage0;
    bool checkboxEnabled = true;
    int checkboxButton = gcbNone;
    void* item = nullptr;         // the application's object of the row, where the grid keeps one
    TEXT_ELEM elem{};             // the cell's text element, colours resolved by UpdateFontAndColors
    vcl::TGridDrawState drawState;
    VX_standard_grid* grid = nullptr;

    // These read the grid; their bodies come with VX_standard_grid.
    // Fills the record for one cell (everything reset, all draw flags), then initCellState,
    // initCellType and initTextFormat.
    void init(VX_standard_grid* grid, int col, int row, const vcl::TRect& rect, vcl::TGridDrawState drawState);
    // Fixed: 0x4; focused: 0x3; selected: 0x3 with row selection in a focused grid, else 0x1.
    void initCellState();
    // Turns the cell into the banner across all columns that says there is no data.
    void SetEmptyText(const vcl::UnicodeString& text);
    // Merged with the next column; in the current row also selected (and focused with the grid).
    void SetMergedCell(bool flag);
    // The grid's error colour for an error cell, else the element's text colour.
    vcl::TColor GetTextColor() const;
    // The canvas font from the grid's font table (see the table form below).
    void setCanvasFont(vcl::TCanvas* canvas) const;
    // Asks the grid to run its custom editor for this cell.
    void InvokeCustomEditor();
    // Resolves `elem` from the grid's text-element table (the class default without a grid).
    void UpdateFontAndColors();

    // Type 1 in row 0 of a fixed cell, else 0.
    void initCellType();
    // Word break.
    void initTextFormat();

    void AddStateFlag(int flags) { stateFlags |= flags; }
    void RemoveStateFlag(int flags) { stateFlags &= ~flags; }
    // True when any of the bits is set.
    bool IsStateFlag(int flags) const { return (stateFlags & flags) != 0; }
    void AddTextFlag(int flags) { textFlags |= flags; }
    void RemoveTextFlag(int flags) { textFlags &= ~flags; }
    // True when all of the bits are set.
    bool IsTextFlag(int flags) const { return (textFlags & flags) == flags; }
    void AddDrawFlag(int flags) { drawFlags |= flags; }
    void RemoveDrawFlag(int flags) { drawFlags &= ~flags; }
    // True when all of the bits are set.
    bool IsDrawFlag(int flags) const { return (drawFlags & flags) == flags; }
    void EnableEditor();
    void DisableEditor();

    // The text element of the cell's type; element 9 for any type outside 1-10.
    int getTextElemIndex() const;
    // Copies the type's element of `elems` (the class default table when null) into `elem`, then
    // overrides its colours in this order, each step over the earlier ones: editor disabled
    // (element 8's background, and its text colour for type 0), fixed (element 1), selected
    // (element 4), focused (element 3), link or e-mail (blue text), the explicit text colour,
    // the explicit background.
    void UpdateFontAndColors(const TEXT_ELEM* elems);
    // The canvas font becomes `fonts[elem.font]`, with bold, italic, strike-out and underline
    // (link or e-mail) added by the state flags, and the size `fontSize` when that is not 0.
    void setCanvasFont(vcl::TCanvas* canvas, const VX_FONT* fonts) const;
    vcl::TColor GetBorderColor(vcl::TColor defaultColor) const;
    // Marks the text as a link (0x8000) or e-mail address (0x10000) when it looks like one; the
    // application calls it for the cells that may hold links.
    void CheckIsTextLink();
};

// The height a cell needs for `text` in `font`, `width` pixels wide, at least `lines` lines: an
// empty text gives the font's height + 4; otherwise DrawTextDC's measured height (with format +
// DT_CALCRECT + DT_EDITCONTROL and the font's margin), raised to lines x height + 4 when it holds
// fewer lines. A font height of 0 answers the measured height.
int calcCellHeight(HDC dc, const VX_FONT& font, int width, int lines, const vcl::UnicodeString& text, int format);
// DrawTextDC's measured height alone.
int calcCellHeight(HDC dc, int width, int margin, int format, const vcl::UnicodeString& text);
// The width of `text` measured with the DC's font (format + DT_CALCRECT + DT_EDITCONTROL), plus 10
// with `addTen` and the font's margin with `addMargin`. Measured in `rect` when one is given (its
// sides moved in by half the margin each with `addMargin`, as DrawTextDC draws) and the measured
// rectangle written back to it; else in a rectangle of the largest size.
int calcCellWidth(HDC dc, const VX_FONT& font, const vcl::UnicodeString& text, bool addTen, bool addMargin,
                  int format, vcl::TRect* rect = nullptr);
// True when the cell lies in the range, bounds included.
bool PointInGridRect(int col, int row, const vcl::TGridRect& rect);
// The check-box image that shows a three-state visibility: the value itself for 0-3, else none.
int set_visible_3_image_index(int visibility);
