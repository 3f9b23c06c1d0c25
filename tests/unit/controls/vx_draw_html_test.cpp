// The marked-up text painter: a table of texts, each drawn by DrawHTML and compared pixel by pixel
// with the same surface composed by plain DrawTextW calls of the expected words at the expected
// places (each place worked out from GetTextExtentPoint32W widths). Every case also measures
// (DT_CALCRECT) and checks that the DC is left as it was; texts cut short by their length lie at the
// end of a readable page, so a read past them faults.
#include "vx_draw_html.h"

#include "text_surface.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each style is its own bit, so any combination is a number from 0 to 31 and can index the Fonts
// cache directly.
constexpr unsigned B = 1, I = 2, U = 4, SUP = 8, SUB = 16;
// Marks a piece with no highlight; such a piece is drawn transparently in its own colour.
constexpr COLORREF none = CLR_INVALID;
// The backgrounds expected for <hl>, <sl> and <mk>, in COLORREF byte order.
constexpr COLORREF green = 0x0078D838, pink = 0x00C40FFF, blue = 0x00FFC000;

// How an expected word is placed after the one before it.
enum class Place {
    glued,  // right after it
    spaced, // one space (of the word's own font) after it
    line,   // at the left of the next line
    para,   // at the left, one and a half lines down
};

// One expected word, with its style bits, where it goes relative to the previous word, its text
// colour and an optional highlight background.
struct Piece {
    std::wstring text;
    unsigned style = 0;
    Place place = Place::glued;
    COLORREF colour = 0x000000;
    COLORREF highlight = none;
};

struct Case {
    const char* name;
    std::wstring markup;
    std::vector<Piece> pieces;
    UINT format = 0;
    std::wstring fit = L"";    // the layout width is this text's width in the entry font (else 360)
    int length = -1;           // >= 0: only so many characters, placed at the end of a readable page
    bool flipped = false;      // drawn with y pointing up and a negative top
};

// The layout rectangle starts at (left, top) on a 400 x 150 surface, so every drawn word must lie
// within that surface.
constexpr int left = 5, top = 6, surfaceWidth = 400, surfaceHeight = 150;

// The fonts DrawHTML is to use: the entry font with the style's weight, slant, underline and
// (for sub- and superscript) 92 % of its height.
class Fonts {
public:
    // Slot 0 is the entry font itself, so style 0 never creates a font. The destructor starts at 1
    // and so never deletes the caller's font.
    explicit Fonts(HFONT entry)
    {
        GetObjectW(entry, sizeof base_, &base_);
        fonts_[0] = entry;
    }
    ~Fonts()
    {
        for (size_t i = 1; i < fonts_.size(); ++i)
            if (fonts_[i])
                DeleteObject(fonts_[i]);
    }
    // Fonts are created on first use and cached per style. The weight is set rather than added to,
    // so without B even a bold entry font comes out normal. The height is cut toward zero: for
    // example, -13 * 0.92 = -11.96 becomes -11.
    HFONT get(unsigned style)
    {
        if (!fonts_[style]) {
            LOGFONTW f = base_;
            f.lfWeight = (style & B) ? FW_BOLD : FW_NORMAL;
            f.lfItalic = (style & I) != 0;
            f.lfUnderline = (style & U) != 0;
            if (style & (SUP | SUB))
                f.lfHeight = LONG(f.lfHeight * 0.92);
            fonts_[style] = CreateFontIndirectW(&f);
        }
        return fonts_[style];
    }

private:
    LOGFONTW base_{};
    std::array<HFONT, 32> fonts_{};
};

// Both values are relative to the start point. lastLine is the y offset of the last line's top;
// widest is the largest right end reached by any line.
struct Layout {
    int lastLine = 0; // offset of the last line
    int widest = 0;
};

// Draws the expected pieces with DrawTextW at (x0, y0) and answers the layout they make.
Layout compose(TextSurface& s, const std::vector<Piece>& pieces, int x0, int y0, bool draw)
{
    HDC dc = s.dc();
    Fonts fonts(s.font());
    // Measured once with the entry font, before any style font is selected, so every line advance
    // uses the same height.
    int lineHeight = s.extent(L"\u0139y").cy;
    int x = 0, y = 0;
    Layout layout;
    for (const auto& p : pieces) {
        HGDIOBJ old = SelectObject(dc, fonts.get(p.style));
        // The space is measured in the piece's own font, as the Place::spaced comment requires.
        int space = s.extent(L" ").cx;
        switch (p.place) {
        case Place::glued: break;
        case Place::spaced: x += space; break;
        case Place::line: x = 0; y += lineHeight; break;
        // With a 16-pixel line height, a paragraph moves down 16 * 3 / 2 = 24.
        case Place::para: x = 0; y += lineHeight * 3 / 2; break;
        }
        SIZE size = s.extent(p.text);
        int wordTop = y0 + y;
        // Superscript rises by a quarter line. Subscript puts the word's bottom a quarter line
        // below the line's bottom: with line height 16 and word height 15, it starts 16 + 4 - 15 =
        // 5 below the line's top. With both bits set, the subscript rule wins because it is
        // applied last.
        if (p.style & SUP)
            wordTop -= lineHeight / 4;
        if (p.style & SUB)
            wordTop = y0 + y + lineHeight + lineHeight / 4 - size.cy;
        if (draw) {
            // A highlighted word is drawn in white text on an opaque box of the highlight colour;
            // other words are drawn transparently in their own colour.
            SetTextColor(dc, p.highlight == none ? p.colour : 0xFFFFFF);
            SetBkMode(dc, p.highlight == none ? TRANSPARENT : OPAQUE);
            if (p.highlight != none)
                SetBkColor(dc, p.highlight);
            // An underlined word after a space carries the underline back under that space.
            bool underSpace = p.place == Place::spaced && (p.style & U) && x >= space;
            // Drawing " word" one space further left makes DrawTextW carry the underline under the
            // space as well.
            std::wstring text = underSpace ? L" " + p.text : p.text;
            RECT r{x0 + x - (underSpace ? space : 0), wordTop, surfaceWidth, surfaceHeight};
            DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_NOCLIP | DT_NOPREFIX | DT_SINGLELINE);
        }
        SelectObject(dc, old);
        // Only the word's width is added here, because any space was already added when the piece
        // was placed.
        x += size.cx;
        layout.widest = std::max(layout.widest, x);
    }
    layout.lastLine = y;
    // Leaves the expected surface's DC with black transparent text, whatever the last piece set.
    SetTextColor(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    return layout;
}

// Everything DrawHTML may touch in a DC and must put back.
struct DcState {
    HGDIOBJ font;
    COLORREF text, background;
    int mode, mapMode;
    UINT align;
    POINT position;
    // Fonts and other handles are compared by identity, and the current position by its two
    // coordinates.
    bool operator==(const DcState& o) const
    {
        return font == o.font && text == o.text && background == o.background && mode == o.mode &&
               mapMode == o.mapMode && align == o.align && position.x == o.position.x && position.y == o.position.y;
    }
};

// The current position is not part of the aggregate initialiser, so it is filled in afterwards.
DcState state_of(HDC dc)
{
    DcState s{GetCurrentObject(dc, OBJ_FONT), GetTextColor(dc), GetBkColor(dc), GetBkMode(dc), GetMapMode(dc),
              GetTextAlign(dc), {}};
    GetCurrentPositionEx(dc, &s.position);
    return s;
}

// A text of `length` characters that ends where a no-access page begins.
class GuardedText {
public:
    // Commits two pages and makes the second one inaccessible. The text is copied so that its last
    // character sits just before that page. No terminator is copied, so DrawHTML can only stop by
    // honouring the length.
    GuardedText(const std::wstring& text, int length)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        REQUIRE(base_);
        DWORD old;
        REQUIRE(VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old));
        text_ = reinterpret_cast<wchar_t*>(base_ + page_) - length;
        std::memcpy(text_, text.data(), size_t(length) * sizeof(wchar_t));
    }
    // Releasing the base address frees both pages at once.
    ~GuardedText() { VirtualFree(base_, 0, MEM_RELEASE); }
    const wchar_t* text() const { return text_; }

private:
    char* base_ = nullptr;
    size_t page_ = 0;
    wchar_t* text_ = nullptr;
};

// y grows upwards, one logical unit per pixel: the top row of the surface is y = 0, the next -1.
void flip(HDC dc)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 1, -1, nullptr);
}

// The drawing pass must leave the DC state and the rectangle as they were, answer the last line's
// offset, and match the composed surface pixel for pixel. The measuring pass runs on a fresh
// surface that must stay blank. For a single line of height 16 and top 6, it must set bottom to 22
// and answer 18, or -14 when flipped.
void run_case(const Case& c)
{
    TextSurface drawn(surfaceWidth, surfaceHeight), expected(surfaceWidth, surfaceHeight);
    // The layout is 360 wide unless a case names a text whose width in the entry font should be
    // the wrap width.
    int width = c.fit.empty() ? 360 : drawn.extent(c.fit).cx;
    int lineHeight = drawn.extent(L"\u0139y").cy;
    Layout layout = compose(expected, c.pieces, left, top, true);

    std::unique_ptr<GuardedText> guarded;
    const wchar_t* text = c.markup.c_str();
    if (c.length >= 0) {
        guarded = std::make_unique<GuardedText>(c.markup, c.length);
        text = guarded->text();
    }
    // In the flipped DC the rectangle starts at -top and grows toward lower y, so it covers the
    // same pixels as top..top+100 unflipped.
    int y0 = c.flipped ? -top : top;
    int direction = c.flipped ? -1 : 1;
    if (c.flipped)
        flip(drawn.dc());

    DcState before = state_of(drawn.dc());
    RECT rect{left, y0, left + width, y0 + direction * 100};
    RECT given = rect;
    int answer = DrawHTML(drawn.dc(), text, c.length, &rect, c.format);
    CHECK(state_of(drawn.dc()) == before);
    // Drawing without DT_CALCRECT must not write the rectangle back.
    CHECK(std::memcmp(&rect, &given, sizeof rect) == 0);
    CHECK(answer == layout.lastLine);
    CHECK(drawn.difference(expected) == "");

    TextSurface measured(surfaceWidth, surfaceHeight);
    if (c.flipped)
        flip(measured.dc());
    before = state_of(measured.dc());
    answer = DrawHTML(measured.dc(), text, c.length, &rect, c.format | DT_CALCRECT);
    CHECK(state_of(measured.dc()) == before);
    CHECK(measured.blank());
    CHECK(rect.left == left);
    CHECK(rect.top == y0);
    CHECK(rect.right == left + layout.widest);
    CHECK(rect.bottom == y0 + direction * (layout.lastLine + lineHeight));
    CHECK(answer == rect.bottom - rect.top + 2);
}

// colours[0] stays 0, the surface's own text colour. Colour k is RGB(10k, 255 - 10k, 5k), so k = 1
// writes the tag <font color=#0AF505>.
std::wstring nested_colours(std::vector<Piece>& pieces)
{
    // Thirteen nested colours, a word in each, then fourteen closings, a word after each.
    std::wstring markup;
    COLORREF colours[14] = {0};
    for (int k = 1; k <= 13; ++k) {
        colours[k] = RGB(10 * k, 255 - 10 * k, 5 * k);
        wchar_t tag[32];
        wsprintfW(tag, L"<font color=#%02X%02X%02X>", GetRValue(colours[k]), GetGValue(colours[k]),
                  GetBValue(colours[k]));
        markup += tag;
        markup += L"x";
        pieces.push_back({L"x", 0, Place::glued, colours[k]});
    }
    // The thirteenth had no room: the first closing goes back to the eleventh, and so on down to
    // the text's own colour, which every further closing keeps.
    for (int k = 1; k <= 14; ++k) {
        markup += L"</font>o";
        // The k-th closing returns to colours[12 - k]: the first returns to colour 11 and the
        // eleventh to colour 1. Closings 12 to 14 expect the text's own colour.
        pieces.push_back({L"o", 0, Place::glued, k <= 11 ? colours[12 - k] : COLORREF(0)});
    }
    return markup;
}

} // namespace

TEST_CASE("DrawHTML draws the words where DrawTextW would put them one by one")
{
    // Short names keep each case's expected placements on one line.
    const Place g = Place::glued, s = Place::spaced, l = Place::line, p = Place::para;
    std::vector<Piece> nested;
    std::wstring nestedMarkup = nested_colours(nested);
    const Case cases[] = {
        {"tags glue words", L"a<b>b</b>c", {{L"a"}, {L"b", B, g}, {L"c", 0, g}}},
        {"spaces around tags", L"a <b>b</b> c", {{L"a"}, {L"b", B, s}, {L"c", 0, s}}},
        {"leading white space is one space", L" \t lead", {{L"lead", 0, s}}},
        {"tab, line feed and no-break space are white", L"a\t\n\u00A0 b", {{L"a"}, {L"b", 0, s}}},
        {"names compared as prefixes, any case", L"a<BR>b<br/>c<Bold>d</B>",
         {{L"a"}, {L"b", 0, l}, {L"c", 0, l}, {L"d", B, g}}},
        {"a name followed by white space is no tag", L"<b x>", {{L"<b"}, {L"x>", 0, s}}},
        {"unknown tags: opening drawn, closing dropped", L"</xyz>a <xyz>b", {{L"a"}, {L"<xyz>b", 0, s}}},
        {"an unclosed name before a tag is drawn", L"<a<b>c", {{L"<a"}, {L"c", B, g}}},
        {"paragraph: none above the first, then one and a half lines", L"<p>a<p>b<pre>c",
         {{L"a"}, {L"b", 0, p}, {L"c", 0, p}}},
        {"a break swallows the white space after it", L"a <br>  b <p>\t c", {{L"a"}, {L"b", 0, l}, {L"c", 0, p}}},
        {"single line: breaks do nothing", L"a<br>b <p> c<br>", {{L"a"}, {L"b", 0, g}, {L"c", 0, s}}, DT_SINGLELINE},
        {"alignment bits dropped", L"a b", {{L"a"}, {L"b", 0, s}}, DT_CENTER | DT_RIGHT | DT_VCENTER | DT_TABSTOP},
        {"prefix characters shown", L"&a &&b", {{L"&a"}, {L"&&b", 0, s}}},
        {"styles combine and nest", L"<b><i>bi</i></b> <strong>s</strong> <em>e</em> <u>u</u>",
         {{L"bi", B | I}, {L"s", B, s}, {L"e", I, s}, {L"u", U, s}}},
        {"underline runs on under the spaces it covers", L"a <u>one two</u> three <u>four</u>",
         {{L"a"}, {L"one", U, s}, {L"two", U, s}, {L"three", 0, s}, {L"four", U, s}}},
        {"underline after a wrap starts at the left", L"<u>aaa bbb</u>", {{L"aaa", U}, {L"bbb", U, l}},
         DT_WORDBREAK, L"aaa b"},
        {"sub- and superscript", L"H<sub>2</sub>O x<sup>2</sup> <sub><sup>3</sup></sub>",
         {{L"H"}, {L"2", SUB, g}, {L"O", 0, g}, {L"x", 0, s}, {L"2", SUP, g}, {L"3", SUB | SUP, s}}},
        {"font colours", L"a <font color=#FF0000>r</font> <font color='00ff80'>g <FONT COLOR=\"#0000Fe\">b</font>c",
         {{L"a"}, {L"r", 0, s, 0x0000FF}, {L"g", 0, s, 0x80FF00}, {L"b", 0, s, 0xFE0000}, {L"c", 0, g, 0x80FF00}}},
        {"other font forms change nothing", L"<font size=2>a</font><font  color=#FF0000>b<font>c",
         {{L"a"}, {L"b", 0, g}, {L"c", 0, g}}},
        {"font digits that are not hex count as 0", L"<font color=#F00G0Z>a", {{L"a", 0, g, RGB(0xF0, 0, 0)}}},
        {"font digits missing before the tag's end count as 0", L"<font color=#FF>a", {{L"a", 0, g, RGB(0xFF, 0, 0)}}},
        {"thirteen nested colours keep twelve", nestedMarkup, nested},
        {"highlights", L"a <hl>b</hl> <sl>c d</sl> <mk>e</mk> f",
         {{L"a"}, {L"b", 0, s, 0, green}, {L"c", 0, s, 0, pink}, {L"d", 0, s, 0, pink}, {L"e", 0, s, 0, blue},
          {L"f", 0, s}}},
        {"word break at the white space before a word that does not fit", L"aaa bbb ccc",
         {{L"aaa"}, {L"bbb", 0, s}, {L"ccc", 0, l}}, DT_WORDBREAK, L"aaa bbb c"},
        {"without word break the line grows", L"aaa bbb ccc", {{L"aaa"}, {L"bbb", 0, s}, {L"ccc", 0, s}}, 0,
         L"aaa b"},
        {"a word wider than the layout is drawn whole and widens it", L"aaaaaaaa b cc",
         {{L"aaaaaaaa"}, {L"b", 0, l}, {L"cc", 0, s}}, DT_WORDBREAK, L"aaa"},
        {"negative top: lines go towards lower y", L"a <b>b</b><br>c <sup>d</sup><sub>e</sub> f",
         {{L"a"}, {L"b", B, s}, {L"c", 0, l}, {L"d", SUP, s}, {L"e", SUB, g}, {L"f", 0, s}}, 0, L"", -1, true},
        {"length stops a word", L"abcdef", {{L"abc"}}, 0, L"", 3},
        {"a terminator within the length ends the text", std::wstring(L"ab\0cd", 5), {{L"ab"}}, 0, L"", 5},
        {"a name cut by the length matches nothing", L"a<b", {{L"a"}, {L"<b", 0, g}}, 0, L"", 3},
        {"a longer name cut by the length", L"a<stron", {{L"a"}, {L"<stron", 0, g}}, 0, L"", 7},
        {"a break cut by the length", L"a <br", {{L"a"}, {L"<br", 0, s}}, 0, L"", 5},
        {"a lone '<' at the end", L"a<", {{L"a"}, {L"<", 0, g}}, 0, L"", 2},
        {"a closing tag cut by the length vanishes", L"a</fon", {{L"a"}}, 0, L"", 6},
        {"a colour cut by the length", L"a<font color=#F", {{L"a"}}, 0, L"", 15},
        {"a colour key cut by the length", L"a<font colo", {{L"a"}}, 0, L"", 11},
    };
    for (const auto& c : cases) {
        // Every check failure made by run_case is reported under the name of the case being run.
        INFO(std::string(c.name));
        run_case(c);
    }
}

TEST_CASE("DrawHTML measures")
{
    TextSurface t(surfaceWidth, surfaceHeight);
    int lineHeight = t.extent(L"\u0139y").cy;
    SIZE abc = t.extent(L"abc");
    SUBCASE("one word in a large rectangle")
    {
        RECT r{0, 0, 10000, 10000};
        // One word measures one line: bottom = lineHeight, right = the word's width, and the
        // answer is that height plus 2.
        CHECK(DrawHTML(t.dc(), L"abc", -1, &r, DT_CALCRECT) == lineHeight + 2);
        CHECK(r.right == abc.cx);
        CHECK(r.bottom == lineHeight);
    }
    // The rectangle is exactly as wide as "aaa bbb". The bold "ccc" and "ddd" have no white space
    // before them, so they stay on the first line, and the measured right edge grows by their
    // widths.
    SUBCASE("a word glued to a tag or word stays on its line, past the right edge")
    {
        Fonts fonts(t.font());
        SelectObject(t.dc(), fonts.get(B));
        int bold = t.extent(L"ccc").cx;
        SelectObject(t.dc(), t.font());
        int fit = t.extent(L"aaa bbb").cx;
        RECT r{3, 4, 3 + fit, 100};
        CHECK(DrawHTML(t.dc(), L"aaa bbb<b>ccc</b>ddd", -1, &r, DT_CALCRECT | DT_WORDBREAK) == lineHeight + 2);
        CHECK(r.right == 3 + fit + bold + t.extent(L"ddd").cx);
        CHECK(r.bottom == 4 + lineHeight);
    }
    // An empty text still measures one line: the right edge stays at left = 2 and the bottom
    // becomes 3 + lineHeight. Drawing only empty tags answers 0, the offset of the first and only
    // line.
    SUBCASE("an empty text is one empty line")
    {
        RECT r{2, 3, 50, 60};
        CHECK(DrawHTML(t.dc(), L"", -1, &r, DT_CALCRECT) == lineHeight + 2);
        CHECK(r.right == 2);
        CHECK(r.bottom == 3 + lineHeight);
        CHECK(DrawHTML(t.dc(), L"<b></b>", -1, &r, 0) == 0);
    }
    SUBCASE("without a rectangle: the offset of the last line")
    {
        // A break adds one line and a paragraph one and a half: with line height 16 the answer is
        // 16 + 24 = 40. Nothing is drawn, even with no rectangle to measure into.
        CHECK(DrawHTML(t.dc(), L"a<br>b<p>c", -1, nullptr, DT_CALCRECT) == lineHeight + lineHeight * 3 / 2);
        CHECK(t.blank());
    }
}

TEST_CASE("DrawHTML without a rectangle starts at the current position")
{
    TextSurface drawn(surfaceWidth, surfaceHeight), expected(surfaceWidth, surfaceHeight);
    MoveToEx(drawn.dc(), 30, 12, nullptr);
    // With no rectangle the text starts at the current position (30, 12), and that position must
    // be the same after the call.
    int answer = DrawHTML(drawn.dc(), L"one <b>two</b><br>three", -1, nullptr, 0);
    Layout layout = compose(expected, {{L"one"}, {L"two", B, Place::spaced}, {L"three", 0, Place::line}}, 30, 12, true);
    CHECK(answer == layout.lastLine);
    CHECK(drawn.difference(expected) == "");
    POINT at{};
    GetCurrentPositionEx(drawn.dc(), &at);
    CHECK(at.x == 30);
    CHECK(at.y == 12);
}

TEST_CASE("DrawHTML: a null DC or text answers 0 and draws nothing")
{
    TextSurface t(50, 20);
    RECT r{0, 0, 50, 20};
    CHECK(DrawHTML(nullptr, L"abc", -1, &r, 0) == 0);
    CHECK(DrawHTML(t.dc(), nullptr, 5, &r, 0) == 0);
    // Neither call may write to the rectangle, so it keeps its right of 50 and bottom of 20.
    CHECK(DrawHTML(t.dc(), nullptr, -1, &r, DT_CALCRECT) == 0);
    CHECK(r.right == 50);
    CHECK(r.bottom == 20);
    CHECK(t.blank());
}

TEST_CASE("DrawHTML: a stray closing colour goes back to the text's own colour, whatever an earlier call left")
{
    // An earlier call on another DC pushes its own colour and never pops it.
    TextSurface other(surfaceWidth, surfaceHeight);
    SetTextColor(other.dc(), 0xFF0000);
    RECT r{left, top, 300, 100};
    DrawHTML(other.dc(), L"<font color=#00FF00>x <hl>y", -1, &r, 0);

    const struct {
        const char* name;
        std::wstring markup;
    } cases[] = {
        {"</font>", L"a</font>b"},
        {"a closing highlight", L"a</hl>b"},
        {"more closings than openings", L"<font color=#00FF00></font></font>a</mk>b"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        TextSurface drawn(surfaceWidth, surfaceHeight), expected(surfaceWidth, surfaceHeight);
        // The drawn DC has its own text colour, so every stray closing must bring the words back
        // to that colour, not to the colour the other DC's call left open.
        SetTextColor(drawn.dc(), 0x0000C0);
        DrawHTML(drawn.dc(), c.markup.c_str(), -1, &r, 0);
        // Both words are expected glued together in the DC's colour, which shows that unmatched
        // closings change neither the placement nor the colour.
        std::vector<Piece> pieces{{L"a", 0, Place::glued, 0x0000C0}, {L"b", 0, Place::glued, 0x0000C0}};
        compose(expected, pieces, left, top, true);
        CHECK(drawn.difference(expected) == "");
    }
}
