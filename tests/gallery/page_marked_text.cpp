// Marked-up text: each row shows a text as it is written (drawn plainly) and, in a box beside it,
// as the controls draw it (the marker U+0163 in front: tags, styles, colours, breaks, wrapping,
// centring).
#include "gallery_layout.h"

#include "vx_utf_text.h"

namespace gallery {

using namespace vcl;

namespace {

// The source column starts at the left margin and is 400 wide; the drawn box begins 20 to its
// right and fills the width that remains before the right margin.
constexpr int SourceLeft = Margin;
constexpr int SourceWidth = 400;
constexpr int BoxLeft = SourceLeft + SourceWidth + 20;
constexpr int BoxWidth = PageWidth - BoxLeft - Margin;
constexpr wchar_t Marker[] = L"\u0163";

// Each sample keeps its text, whether the marker is put in front of it, the DrawText flags for the
// drawn copy, and the height of its row.
struct MarkedSample {
    const wchar_t* text;
    bool marked;
    UINT format;
    int height;
};

// Every sample appears twice: once as written and once as drawn. The last sample feeds
// deliberately malformed tags to the parser.
const MarkedSample samples[] = {
    {L"Plain text: <b>tags</b> & prefixes are shown as written", false, DT_SINGLELINE, 26},
    {L"Words in <b>bold</b>, <i>italic</i>, <b><i>both</i></b> and <u>underlined words that run on</u>", true,
     0, 26},
    {L"H<sub>2</sub>O, E = mc<sup>2</sup>, x<sub>i</sub><sup>2</sup>", true, 0, 36},
    {L"<font color=#C00000>Red</font>, <font color='008000'>green <font color=#0000C0>blue</font> green</font> "
     L"and the text's own colour",
     true, 0, 48},
    {L"<hl>highlighted</hl> <sl>selected</sl> <mk>marked</mk> plain", true, 0, 26},
    {L"First line<br>second line<p>A paragraph one and a half lines lower", true, 0, 62},
    {L"The same breaks on a single line:<br>second<p>third", true, DT_SINGLELINE, 26},
    {L"A longer text with <b>word break</b> wraps at the spaces between its words, and a "
     L"<u>glued</u><b>word</b> never breaks",
     true, DT_WORDBREAK, 62},
    {L"<b>Centred</b> across, kept at the top as every marked-up text", true,
     DT_CENTER | DT_VCENTER | DT_SINGLELINE, 36},
    {L"Wrapped and centred <i>vertically</i> in a taller box: DrawTextW centres single lines only, so the "
     L"text is measured first",
     true, DT_VCENTER | DT_WORDBREAK, 62},
    {L"<xyz>Unknown</xyz> tags: opening shown, closing dropped; <b x> is no tag", true, 0, 36},
};

void paintPage(TCanvas* canvas, const TRect& client)
{
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    canvas->FillRect(client);
    canvas->Font()->SetName(L"Tahoma");
    canvas->Font()->SetHeight(-12);
    canvas->Pen()->SetColor(clGray);

    int y = Margin;
    HDC dc = canvas->Handle();
    // The column headings carry the marker themselves, so "As written" and "As drawn" both come
    // out bold.
    DrawTextDC(dc, 0, clWindowText, TRect(SourceLeft, y, SourceLeft + SourceWidth, y + 22),
               L"\u0163<b>As written</b>", DT_SINGLELINE);
    DrawTextDC(dc, 0, clWindowText, TRect(BoxLeft, y, BoxLeft + BoxWidth, y + 22), L"\u0163<b>As drawn</b>",
               DT_SINGLELINE);
    y += 26;
    // Each row takes the sample's own height plus RowGap, so taller samples such as the wrapped
    // ones push the following rows down.
    for (const MarkedSample& s : samples) {
        TRect box(BoxLeft, y, BoxLeft + BoxWidth, y + s.height);
        canvas->Brush()->SetColor(clCream);
        canvas->Rectangle(box);
        dc = canvas->Handle();
        // The source copy has no marker and always uses DT_WORDBREAK, so its tags and ampersands
        // stay literal and long texts wrap inside the 400-wide column.
        DrawTextDC(dc, 0, clGrayText, TRect(SourceLeft, y, SourceLeft + SourceWidth, y + s.height), s.text,
                   DT_WORDBREAK);
        // Only samples flagged as marked get the marker in front; the first sample is drawn
        // without it to show plain DrawText behaviour in the box.
        UnicodeString text = s.marked ? UnicodeString(Marker) + s.text : UnicodeString(s.text);
        // The drawn copy uses the sample's own format flags, so the single-line, word-break and
        // centring rows differ only in these flags.
        DrawTextDC(dc, 8, clWindowText, box, text, s.format);
        y += s.height + RowGap;
    }
}

} // namespace

void FillMarkedTextPage(TWinControl* page)
{
    PaintSurface* surface = New<PaintSurface>(page);
    surface->SetParent(page);
    surface->SetBounds(0, 0, PageWidth, PageHeight);
    surface->OnPaint = paintPage;
}

} // namespace gallery
