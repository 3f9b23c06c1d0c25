// The text entry points of the controls: which texts are marked up, where plain and marked-up texts
// land (compared with the pixels of DrawTextW or DrawHTML at the expected place), the colour a
// DrawTextDC caller gives (system colours resolved), its inset, vertical centring and answers.
#include "vx_utf_text.h"

#include "text_surface.h"
#include "vx_draw_html.h"

#include <doctest/doctest.h>

#include <string>

using vcl::TRect;
using vcl::UnicodeString;

namespace {

// The character that, only in first position, marks a text as marked up.
constexpr wchar_t marker = L'\u0163';

// Reference drawing: one line from (x, y) to the surface's bottom-right corner, with no prefix
// handling, so '&' is drawn literally, and no clipping.
void draw_plain(TextSurface& s, const std::wstring& text, int x, int y)
{
    RECT r{x, y, s.width(), s.height()};
    DrawTextW(s.dc(), text.c_str(), int(text.size()), &r, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
}

} // namespace

// The marker alone gives an empty marked-up text; after any other character, a space included, the
// text stays plain and keeps the marker.
TEST_CASE("UTF_Text: the marker switches to markup only as the first character")
{
    const struct {
        std::wstring given;
        bool html;
        std::wstring text;
    } cases[] = {
        {std::wstring(1, marker) + L"<b>x</b>", true, L"<b>x</b>"},
        {std::wstring(1, marker), true, L""},
        {L"a" + std::wstring(1, marker), false, L"a" + std::wstring(1, marker)},
        {L" " + std::wstring(1, marker) + L"x", false, L" " + std::wstring(1, marker) + L"x"},
        {L"", false, L""},
        {L"&Plain", false, L"&Plain"},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.given.begin(), c.given.end()));
        UTF_Text t{UnicodeString(c.given)};
        CHECK(t.IsHTML() == c.html);
        CHECK(t.Text().c_str() == c.text);
    }
}

TEST_CASE("UTF_Text::DrawTextW: plain text shows '&', marked-up text goes through DrawHTML")
{
    SUBCASE("plain: the prefix character is drawn as it is")
    {
        TextSurface drawn(200, 30), expected(200, 30);
        TRect r(4, 3, 200, 30);
        // For plain text the answer is the line height of the text drawn.
        int height = UTF_Text(UnicodeString(L"&Save")).DrawTextW(drawn.dc(), r, 0);
        CHECK(height == drawn.extent(L"&Save").cy);
        draw_plain(expected, L"&Save", 4, 3);
        CHECK(drawn.difference(expected) == "");
    }
    SUBCASE("marked up: the tags are not shown")
    {
        TextSurface drawn(200, 30), expected(200, 30);
        TRect r(4, 3, 200, 30);
        UTF_Text(UnicodeString(std::wstring(1, marker) + L"a<u>b</u>")).DrawTextW(drawn.dc(), r, 0);
        RECT e{4, 3, 200, 30};
        DrawHTML(expected.dc(), L"a<u>b</u>", -1, &e, 0);
        CHECK(drawn.difference(expected) == "");
        // Drawing the tags as plain text must differ, so the match with DrawHTML cannot come from
        // tags being drawn literally.
        TextSurface tagsShown(200, 30);
        draw_plain(tagsShown, L"a<u>b</u>", 4, 3);
        CHECK(drawn.difference(tagsShown) != "");
    }
    SUBCASE("marked up and centred: measured, then drawn from the left of a rectangle moved to the middle")
    {
        // Widths 120 and 121 test the rounding of the halved offset, and 20 is narrower than the
        // text, so the offset goes negative.
        for (int width : {120, 121, 20}) {
            CAPTURE(width);
            TextSurface drawn(300, 30), expected(300, 30);
            TRect r(100, 2, 100 + width, 30);
            UTF_Text(UnicodeString(std::wstring(1, marker) + L"Wall")).DrawTextW(drawn.dc(), r, DT_CENTER);
            int textWidth = expected.extent(L"Wall").cx;
            // Traced for a text 31 wide: width 121 starts at 100 + 90/2 = 145, and width 20 starts
            // at 100 + (-11)/2 = 95, as the division truncates toward zero.
            draw_plain(expected, L"Wall", 100 + (width - textWidth) / 2, 2);
            CHECK(drawn.difference(expected) == "");
        }
    }
    SUBCASE("measuring gives the caller the measured rectangle")
    {
        TextSurface s(10, 10);
        TRect r(5, 7, 500, 500);
        // With DT_CALCRECT the rectangle shrinks to the text's width and one line's height, and
        // the answer is that height plus 2.
        int h = UTF_Text(UnicodeString(std::wstring(1, marker) + L"Wall")).DrawTextW(s.dc(), r, DT_CALCRECT);
        SIZE e = s.extent(L"Wall");
        // The line height is measured on an accented capital and a descender, covering the full
        // height of a line.
        int lineHeight = s.extent(L"\u0139y").cy;
        CHECK(r == TRect(5, 7, 5 + e.cx, 7 + lineHeight));
        CHECK(h == lineHeight + 2);
        CHECK(s.blank());
    }
}

TEST_CASE("DrawTextDC: the inset, the colour, the transparent background and the answer")
{
    // A system colour that Wine's default scheme gives a colour of its own.
    const struct {
        const char* name;
        vcl::TColor given;
        COLORREF drawn;
    } colours[] = {
        {"plain RGB", vcl::TColor(0x3020D0), 0x3020D0},
        {"clHighlight", vcl::clHighlight, GetSysColor(COLOR_HIGHLIGHT)},
        {"clBtnText", vcl::clBtnText, GetSysColor(COLOR_BTNTEXT)},
    };
    for (const auto& c : colours) {
        INFO(std::string(c.name));
        TextSurface drawn(200, 40), expected(200, 40);
        // An opaque red background in the DC: the text must not bring it along.
        SetBkMode(drawn.dc(), OPAQUE);
        SetBkColor(drawn.dc(), 0x0000FF);
        // The 7 is the inset; the answer expected is the text height plus 4.
        int height = DrawTextDC(drawn.dc(), 7, c.given, TRect(10, 5, 150, 40), UnicodeString(L"Beam &1"), 0);
        CHECK(height == drawn.extent(L"Beam &1").cy + 4);
        // The DC's background mode is OPAQUE again after the call, and its text colour is the
        // resolved colour.
        CHECK(GetBkMode(drawn.dc()) == OPAQUE);
        CHECK(GetTextColor(drawn.dc()) == c.drawn);
        CHECK_FALSE(drawn.any_pixel(0xFF0000));
        SetTextColor(expected.dc(), c.drawn);
        // Traced: the text starts at 10 + 7/2 = 13 across and 5 + 2 = 7 down, so half the inset is
        // taken on the left and 2 pixels at the top.
        draw_plain(expected, L"Beam &1", 10 + 7 / 2, 5 + 2);
        CHECK(drawn.difference(expected) == "");
    }
}

TEST_CASE("DrawTextDC: a wrapped text is centred vertically, and measuring draws nothing")
{
    TextSurface probe(10, 10);
    int lineHeight = probe.extent(L"one").cy;
    // With an inset of 4, the widest word just fits, so "one" and "three" wrap onto a line each.
    int narrow = probe.extent(L"three").cx + 4; // one word per line inside the inset of 4
    const struct {
        const char* name;
        UINT format;
        int cellWidth;
        int cellHeight;
        bool centred;
    } cases[] = {
        {"centred in a tall cell", DT_VCENTER | DT_WORDBREAK, narrow, 80, true},
        {"centred in an odd height", DT_VCENTER | DT_WORDBREAK, narrow, 61, true},
        {"taller than the cell: starts above it", DT_VCENTER | DT_WORDBREAK, narrow, 20, true},
        {"word break alone: from the top", DT_WORDBREAK, narrow, 80, false},
        {"DT_VCENTER alone: one line from the top", DT_VCENTER, 110, 80, false},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        TextSurface drawn(140, 120), expected(140, 120);
        TRect cell(10, 20, 10 + c.cellWidth, 20 + c.cellHeight);
        int height = DrawTextDC(drawn.dc(), 4, vcl::clBlack, cell, UnicodeString(L"one three"), c.format);
        bool wraps = c.format & DT_WORDBREAK;
        int textHeight = wraps ? 2 * lineHeight : lineHeight;
        CHECK(height == textHeight + 4);
        // Traced for a line height of 16 and a cell 61 high: (61 - 32 - 4)/2 = 12 gives a top of
        // 34; a cell 20 high gives (20 - 36)/2 = -8, a top of 14, above the cell's top of 20.
        int top = cell.Top + 2 + (c.centred ? (c.cellHeight - textHeight - 4) / 2 : 0);
        if (wraps) {
            // Lines start at 12, the cell's left of 10 plus half the inset of 4.
            draw_plain(expected, L"one", 12, top);
            draw_plain(expected, L"three", 12, top + lineHeight);
        } else {
            draw_plain(expected, L"one three", 12, top);
        }
        CHECK(drawn.difference(expected) == "");
    }
    SUBCASE("measuring")
    {
        // Measuring must draw nothing and leave the DC's text colour at 0x123456, with the
        // background mode expected to be TRANSPARENT.
        TextSurface s(120, 120);
        SetTextColor(s.dc(), 0x123456);
        int height = DrawTextDC(s.dc(), 4, vcl::clRed, TRect(0, 0, narrow, 20), UnicodeString(L"one three"),
                                DT_WORDBREAK | DT_CALCRECT);
        CHECK(height == 2 * lineHeight + 4);
        CHECK(s.blank());
        CHECK(GetTextColor(s.dc()) == 0x123456);
        CHECK(GetBkMode(s.dc()) == TRANSPARENT);
    }
}
