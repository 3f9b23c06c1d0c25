// The grid cell record: its constructed state, the flag words (state flags answer any bit, text
// and draw flags all bits), the text element of each cell type, the order in which the state
// flags and explicit colours override the element's colours, the link and e-mail rule, the
// canvas font of a cell, and the default style names against Python's cp1250 codec.
#include "vx_grid_cell.h"

#include "cell_references.h"

#include <doctest/doctest.h>

#include <cstring>
#include <memory>

using namespace vcl;

TEST_CASE("a constructed cell record has no colours set and an enabled check box")
{
    const GridCellData cell;
    // 0x1FFFFFFF is the value the colour tests below treat as "no colour set": GetBorderColor
    // answers its default for it, while an explicit 0x000000 counts as black.
    CHECK(cell.textColor == 0x1FFFFFFF);
    CHECK(cell.bgColor == 0x1FFFFFFF);
    CHECK(cell.borderColor == 0x1FFFFFFF);
    CHECK(cell.checkboxEnabled);
    CHECK(cell.stateFlags == 0);
    CHECK(cell.textFlags == 0);
    CHECK(cell.drawFlags == 0);
    CHECK(cell.type == 0);
    CHECK(cell.fontSize == 0);
    CHECK(cell.checkboxState == 0);
    CHECK(cell.checkboxButton == 0);
    CHECK(cell.text.IsEmpty());
    CHECK(cell.subText.IsEmpty());
    CHECK(cell.item == nullptr);
    CHECK(cell.grid == nullptr);
    CHECK_FALSE(cell.forEditor);
}

TEST_CASE("state flags answer for any of the bits asked, text and draw flags for all of them")
{
    // any is (set & asked) != 0 and all is (set & asked) == asked. For example, set 0x1 and asked
    // 0x3 give 0x1, which is non-zero but not 0x3, so any holds and all fails. An empty question
    // (asked 0) is never answered by any, but always by all.
    struct Case { int set; int asked; bool any; bool all; };
    const Case cases[] = {
        {0x0, 0x1, false, false},
        {0x1, 0x1, true, true},
        {0x1, 0x3, true, false},
        {0x3, 0x3, true, true},
        {0x2, 0x3, true, false},
        {0x8000, 0x18000, true, false},
        {0x10000, 0x18000, true, false},
        {0x18000, 0x18000, true, true},
        {0x3F, 0x0, false, true},
        {0x10, 0x20, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.set);
        CAPTURE(c.asked);
        GridCellData cell;
        // Each flag word starts at zero, so after one Add it holds exactly c.set, and the three
        // words can be checked against the same expectation.
        cell.AddStateFlag(c.set);
        cell.AddTextFlag(c.set);
        cell.AddDrawFlag(c.set);
        CHECK(cell.IsStateFlag(c.asked) == c.any);
        CHECK(cell.IsTextFlag(c.asked) == c.all);
        CHECK(cell.IsDrawFlag(c.asked) == c.all);
        // Removing clears only the bits asked for. For example, set 0x18000 and asked 0x18000
        // leave 0, while set 0x3F and asked 0 leave 0x3F.
        cell.RemoveStateFlag(c.asked);
        cell.RemoveTextFlag(c.asked);
        cell.RemoveDrawFlag(c.asked);
        CHECK(cell.stateFlags == (c.set & ~c.asked));
        CHECK(cell.textFlags == (c.set & ~c.asked));
        CHECK(cell.drawFlags == (c.set & ~c.asked));
    }
}

TEST_CASE("enabling or disabling the editor replaces both editor bits and keeps the others")
{
    // EnableEditor sets 0x10 and clears 0x8; DisableEditor does the reverse. Other bits are kept:
    // 0x1003 becomes 0x1013 when enabled and 0x100B when disabled.
    struct Case { int before; int enabled; int disabled; };
    const Case cases[] = {
        {0x0, 0x10, 0x8},
        {0x8, 0x10, 0x8},
        {0x10, 0x10, 0x8},
        {0x18, 0x10, 0x8},
        {0x1003, 0x1013, 0x100B},
    };
    for (const Case& c : cases) {
        CAPTURE(c.before);
        GridCellData cell;
        cell.stateFlags = c.before;
        cell.EnableEditor();
        CHECK(cell.stateFlags == c.enabled);
        // The word is reset to c.before so that DisableEditor is checked from the same start, not
        // from EnableEditor's result.
        cell.stateFlags = c.before;
        cell.DisableEditor();
        CHECK(cell.stateFlags == c.disabled);
    }
}

TEST_CASE("each cell type takes its text element; types outside 1-10 take element 9")
{
    // The pairs are {type, element}. Inside 1 to 10, types 2 and 3 also map to element 9, as do 0,
    // -1, 11 and 1000.
    const int elementOfType[][2] = {{-1, 9}, {0, 9}, {1, 1},   {2, 9},   {3, 9},  {4, 17}, {5, 15},
                                    {6, 14}, {7, 5}, {8, 2},   {9, 11},  {10, 19}, {11, 9}, {1000, 9}};
    for (const auto& [type, element] : elementOfType) {
        CAPTURE(type);
        GridCellData cell;
        cell.type = type;
        CHECK(cell.getTextElemIndex() == element);
    }
}

TEST_CASE("only a fixed cell of row 0 is a column header; a cell starts with word break")
{
    struct Case { TGridDrawState state; int row; int type; };
    const Case cases[] = {
        {TGridDrawState{gdFixed}, 0, 1},
        {TGridDrawState{gdFixed}, 1, 0},
        {TGridDrawState{gdSelected, gdFocused}, 0, 0},
        {TGridDrawState{}, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.row);
        GridCellData cell;
        // The type is preset to 7 so that a reset to 0 is visible. initCellType sets 1 only for
        // gdFixed at row 0; every other state and row gets 0.
        cell.type = 7;
        cell.drawState = c.state;
        cell.row = c.row;
        cell.initCellType();
        CHECK(cell.type == c.type);
    }
    GridCellData cell;
    // initTextFormat assigns rather than adds, so the centring and single-line flags set here are
    // gone afterwards.
    cell.textFlags = DT_CENTER | DT_SINGLELINE;
    cell.initTextFormat();
    CHECK(cell.textFlags == DT_WORDBREAK);
}

TEST_CASE("the cell's colours are resolved in order, each step over the earlier ones")
{
    constexpr TColor none = 0x1FFFFFFF;
    struct Case {
        const char* what;
        int type;
        int state;
        TColor text;
        TColor bg;
        int elemIndex;   // the element copied (its name and font stay)
        TColor wantText;
        TColor wantBg;
    };
    // The state bits as these cases use them: 0x1 selected, 0x2 focused, 0x4 fixed, 0x8 editor
    // disabled, 0x8000 link, 0x10000 e-mail. Later steps override earlier ones. For example, "link
    // over focused" (0x8003) takes its background from the focus step and its text 0xFF0000 from
    // the link step. Explicit colours come last: "explicit background over focused" keeps
    // 0x123456.
    const Case cases[] = {
        {"plain", 0, 0x0, none, none, 9, 0x000000, 0xFFFFFF},
        {"type 4 takes element 17", 4, 0x0, none, none, 17, 0xFF00FF, 0xFFFFFF},
        {"editor disabled, type 0: both from 8", 0, 0x8, none, none, 9, 0x000000, 0xFAF1E9},
        {"editor disabled, type 7: background only", 7, 0x8, none, none, 5, 0x0000FF, 0xFAF1E9},
        {"fixed", 3, 0x4, none, none, 9, clBtnText, clBtnFace},
        {"fixed over disabled", 0, 0xC, none, none, 9, clBtnText, clBtnFace},
        {"selected", 7, 0x1, none, none, 5, 0x000000, 0xC0C0C0},
        {"selected over fixed", 1, 0x5, none, none, 1, 0x000000, 0xC0C0C0},
        {"focused", 7, 0x2, none, none, 5, 0x000000, clHighlight},
        {"focused over selected", 7, 0x3, none, none, 5, 0x000000, clHighlight},
        {"focused over fixed and disabled", 0, 0xE, none, none, 9, 0x000000, clHighlight},
        {"link", 0, 0x8000, none, none, 9, 0xFF0000, 0xFFFFFF},
        {"e-mail", 0, 0x10000, none, none, 9, 0xFF0000, 0xFFFFFF},
        {"link over focused", 0, 0x8003, none, none, 9, 0xFF0000, clHighlight},
        {"explicit text over link", 0, 0x8000, 0x00FF00, none, 9, 0x00FF00, 0xFFFFFF},
        {"explicit background over focused", 0, 0x3, none, 0x123456, 9, 0x000000, 0x123456},
        {"explicit colours over fixed", 1, 0x4, clWindowText, clWindow, 1, clWindowText, clWindow},
        {"explicit black is a colour", 0, 0x1, 0x000000, 0x000000, 9, 0x000000, 0x000000},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        GridCellData cell;
        cell.type = c.type;
        cell.stateFlags = c.state;
        cell.textColor = c.text;
        cell.bgColor = c.bg;
        // A null table makes UpdateFontAndColors read default_text_elem, which is why the expected
        // fonts and names come from it.
        cell.UpdateFontAndColors(nullptr);
        CHECK(cell.elem.textColor == c.wantText);
        CHECK(cell.elem.bgColor == c.wantBg);
        // A state step replaces only colours, so the font and name stay those of the type's
        // element. For type 7 with 0x8, that is element 5 even though the background is element
        // 8's.
        CHECK(cell.elem.font == default_text_elem[c.elemIndex].font);
        CHECK(cell.elem.name == default_text_elem[c.elemIndex].name);
    }
}

TEST_CASE("the colours come from the table given, not from the class default")
{
    TEXT_ELEM table[DEFAULT_TEXT_ELEM_COUNT];
    for (int i = 0; i < DEFAULT_TEXT_ELEM_COUNT; ++i)
        table[i] = TEXT_ELEM{"own", 0, i % 4, 0x100 + i, 0x200 + i};
    struct Case { int type; int state; int wantText; int wantBg; };
    // With this table, editor disabled on type 0 takes both colours from element 8, fixed from
    // element 1, selected from element 4 and focused from element 3.
    const Case cases[] = {
        {0, 0x0, 0x109, 0x209},
        {10, 0x0, 0x113, 0x213},
        {0, 0x8, 0x108, 0x208},
        {0, 0x4, 0x101, 0x201},
        {0, 0x1, 0x104, 0x204},
        {0, 0x2, 0x103, 0x203},
    };
    for (const Case& c : cases) {
        CAPTURE(c.state);
        GridCellData cell;
        cell.type = c.type;
        cell.stateFlags = c.state;
        cell.UpdateFontAndColors(table);
        CHECK(cell.elem.textColor == c.wantText);
        CHECK(cell.elem.bgColor == c.wantBg);
        CHECK(std::strcmp(cell.elem.name, "own") == 0);
    }
}

TEST_CASE("the border colour is the explicit one, or the default when none is set")
{
    GridCellData cell;
    CHECK(cell.GetBorderColor(clBtnShadow) == clBtnShadow);
    // Black is zero but differs from the unset value, so it is returned instead of the default.
    cell.borderColor = 0x000000;
    CHECK(cell.GetBorderColor(clBtnShadow) == 0x000000);
}

TEST_CASE("link and e-mail rule")
{
    constexpr int link = 0x8000, mail = 0x10000;
    struct Case { const wchar_t* text; int want; };
    const Case cases[] = {
        {L"http://example.org", link},
        {L"https://example.org/a b", link},
        {L"file:C:\\doc.txt", link},
        {L"mailto:someone", link},
        {L"HTTP://example.org", 0},                 // the prefixes are case-sensitive
        {L"Https://example.org", 0},
        {L" http://example.org", 0},                // a blank before the prefix
        {L" http://example.org/plan.pdf", link},    // ... but the extension still counts
        {L"x http://a", 0},
        {L"jan.kowalski@example.pl", mail},
        {L"  jan@example.pl  ", mail},              // trimmed
        {L"a@b.c", mail},
        {L"@example.pl", 0},                        // the at-sign is the first character
        {L"  @example.pl", 0},                      // ... once trimmed
        {L"jan@example", 0},                        // no dot after the at-sign
        {L"jan.kowalski@example", 0},               // the only dot before it
        {L"a@b@c.pl", mail},                        // the last at-sign counts
        {L"a.b@c@d", 0},
        {L"jan:x@example.pl", 0},                   // a colon: no address
        {L"jan@example.pl,", 0},
        {L"[jan]@example.pl", 0},
        {L"{jan}@example.pl", 0},
        {L"jan+x@example.pl", 0},
        {L"jan*@example.pl", 0},
        {L"jan:x@example.pdf", link},               // no address, but a document
        {L"plan.pdf", link},
        {L"photo.jpg.bak", link},                   // anywhere in the text
        {L"picture.png", link},
        {L"PLAN.PDF", 0},                           // case-sensitive
        {L"plan.jpeg", 0},
        {L"pdf", 0},
        {L"", 0},
        {L"   ", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(UnicodeString(c.text));
        GridCellData cell;
        cell.text = c.text;
        cell.CheckIsTextLink();
        CHECK(cell.stateFlags == c.want);
    }
}

TEST_CASE("the rule only adds its flag to the ones the cell has")
{
    GridCellData cell;
    // 0x1001 | 0x8000 is 0x9001, so the bits set before remain.
    cell.stateFlags = 0x1001;
    cell.text = L"http://example.org";
    cell.CheckIsTextLink();
    CHECK(cell.stateFlags == 0x9001);
}

TEST_CASE("the default style names are Windows-1250 bytes")
{
    // strcmp compares bytes, so each default name must equal the reference table from
    // cell_references.h byte for byte.
    for (int i = 0; i < DEFAULT_TEXT_ELEM_COUNT; ++i) {
        CAPTURE(i);
        CHECK(std::strcmp(default_text_elem[i].name, default_text_elem_names_cp1250[i]) == 0);
    }
}

TEST_CASE("the canvas font is the element's table font with the state's styles and size")
{
    auto makeFont = [](const wchar_t* name, int size, TFontStyles style) {
        auto font = std::make_unique<TFont>();
        font->SetName(name);
        font->SetSize(size);
        font->SetStyle(style);
        // Both fixtures share one colour, so the check at the end of the loop shows that the table
        // font's colour is carried to the canvas.
        font->SetColor(0x123456);
        return font;
    };
    const auto plain = makeFont(L"Tahoma", 8, {});
    const auto bold = makeFont(L"Arial", 10, {fsBold});
    const VX_FONT fonts[] = {{plain.get(), 13, 5}, {bold.get(), 16, 7}};

    struct Case { int font; int state; int size; const wchar_t* wantName; int wantSize; TFontStyles wantStyle; };
    // State bits add styles to the table font's own: 0x40 bold, 0x4000 italic, 0x800 strike-out,
    // and 0x8000 or 0x10000 underline. For example, 0x4840 is 0x4000 | 0x800 | 0x40. A fontSize of
    // 0 keeps the table size; any other value replaces it.
    const Case cases[] = {
        {0, 0x0, 0, L"Tahoma", 8, {}},
        {1, 0x0, 0, L"Arial", 10, {fsBold}},
        {0, 0x40, 0, L"Tahoma", 8, {fsBold}},
        {0, 0x4000, 0, L"Tahoma", 8, {fsItalic}},
        {0, 0x800, 0, L"Tahoma", 8, {fsStrikeOut}},
        {0, 0x8000, 0, L"Tahoma", 8, {fsUnderline}},
        {0, 0x10000, 0, L"Tahoma", 8, {fsUnderline}},
        {1, 0x4840, 0, L"Arial", 10, {fsBold, fsItalic, fsStrikeOut}},
        {0, 0x1F, 0, L"Tahoma", 8, {}},   // selection and the like change no style
        {0, 0x0, 14, L"Tahoma", 14, {}},
        {1, 0x8000, 12, L"Arial", 12, {fsBold, fsUnderline}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.state);
        CAPTURE(c.size);
        TBitmap bitmap(4, 4);
        TCanvas* canvas = bitmap.Canvas();
        // A font left over from an earlier cell must not show through.
        canvas->Font()->SetStyle({fsItalic, fsUnderline});
        // The italic-underline style and size 30 stand for leftovers. The first case expects no
        // style and size 8, so the style and size are assigned, not combined with what the canvas
        // had.
        canvas->Font()->SetSize(30);
        GridCellData cell;
        cell.elem.font = c.font;
        cell.stateFlags = c.state;
        cell.fontSize = c.size;
        cell.setCanvasFont(canvas, fonts);
        CHECK(canvas->Font()->Name() == c.wantName);
        CHECK(canvas->Font()->Size() == c.wantSize);
        CHECK(canvas->Font()->Style() == c.wantStyle);
        CHECK(canvas->Font()->Color() == 0x123456);
    }
    // The table's fonts are left as they were.
    CHECK(plain->Style() == TFontStyles{});
    // Case 12 sets fontSize 12 on the Arial entry, yet its table font stays at 10, so the size
    // change went only to the canvas font.
    CHECK(bold->Size() == 10);
}

TEST_CASE("a cell lies in a grid range with its bounds included")
{
    // As the cases show, the range covers columns 2 to 4 and rows 3 to 5. Every corner is inside,
    // and one step past any edge is outside.
    const TGridRect range{2, 3, 4, 5};
    struct Case { int col; int row; bool in; };
    const Case cases[] = {
        {2, 3, true}, {4, 5, true}, {3, 4, true}, {2, 5, true}, {4, 3, true},
        {1, 3, false}, {5, 3, false}, {2, 2, false}, {2, 6, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.col);
        CAPTURE(c.row);
        CHECK(PointInGridRect(c.col, c.row, range) == c.in);
    }
}

TEST_CASE("a three-state visibility shows its own image, anything else none")
{
    // Visibilities 0, 1 and 2 map to the image of the same number; every other value, negative or
    // large, maps to 3.
    const int imageOf[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {-1, 3}, {255, 3}};
    for (const auto& [visibility, image] : imageOf) {
        CAPTURE(visibility);
        CHECK(set_visible_3_image_index(visibility) == image);
    }
}
