// The class-wide default fonts and text styles of the grids, and the loading of a font table
// entry. The style names are kept here as UTF-8 and turned into the library's Windows-1250 bytes
// once, before main runs.
#include "vx_grid_cell.h"

#include "vx_codepage.h"

using namespace vcl;

namespace {

// Charset byte stored in every default font entry and passed to SetCharset by load_grid_font.
constexpr BYTE EASTEUROPE = 238;
// The style bits load_grid_font reads. It also reads 0x4 as underline, which no default entry
// uses.
constexpr int BOLD = 0x1, ITALIC = 0x2, STRIKEOUT = 0x8;

// Rewritten in place by the conversion (never longer than the UTF-8).
char names[DEFAULT_TEXT_ELEM_COUNT][32] = {
    "Markowany tekst",
    "Nagłówek tabeli",
    "Nakład zablokowany",
    "Pole aktywne",
    "Pole wyróżnione",
    "Nazwa elementu",
    "Opis opcji",
    "Pole edytowane",
    "Pole niedostępne",
    "Pole podstawowe",
    "Tekst stały",
    "Teksty przeglądane",
    "Zakładka aktywna",
    "Zakładka nieaktywna",
    "Nazwa grupy",
    "Nazwa rozdziału",
    "Notatka",
    "Nazwa kosztorysu",
    "Inspektor nadzoru",
    "Komentarz",
};

} // namespace

// Each entry gives a name, point size, charset, pitch and style. The Courier New entry's pitch 2
// makes load_grid_font ask for a fixed pitch.
const FONTS_ELEM default_font_elem[DEFAULT_FONT_COUNT] = {
    {"Tahoma", 8, EASTEUROPE, 0, 0},
    {"Tahoma", 8, EASTEUROPE, 0, 0},
    {"Tahoma", 8, EASTEUROPE, 0, 0},
    {"Tahoma", 8, EASTEUROPE, 0, 0},
    {"Arial", 10, EASTEUROPE, 0, BOLD},
    {"Arial", 10, EASTEUROPE, 0, BOLD},
    {"Arial", 10, EASTEUROPE, 0, BOLD},
    {"Tahoma", 8, EASTEUROPE, 0, ITALIC},
    {"Courier New", 9, EASTEUROPE, 2, 0},
    {"Arial", 10, EASTEUROPE, 0, BOLD},
    {"Tahoma", 8, EASTEUROPE, 0, STRIKEOUT},
    {"Tahoma", 8, EASTEUROPE, 0, 0},
};

// Each entry points into names rather than copying it, so it sees the text after the conversion
// rewrites it in place. The colours are framework colours (0x00BBGGRR), so 0x0000FF here is red.
TEXT_ELEM default_text_elem[DEFAULT_TEXT_ELEM_COUNT] = {
    {names[0], 0, 0, clHighlightText, clHighlight},
    {names[1], 0, 2, clBtnText, clBtnFace},
    {names[2], 0, 7, 0x000000, 0xFFFFFF},
    {names[3], 0, 0, 0x000000, clHighlight},
    {names[4], 0, 0, 0x000000, 0xC0C0C0},
    {names[5], 0, 6, 0x0000FF, 0xFFFFFF},
    {names[6], 0, 0, 0x000000, 0xFFFFFF},
    {names[7], 0, 0, 0x000000, 0x80FFFF},
    {names[8], 0, 0, 0x000000, 0xFAF1E9},
    {names[9], 0, 0, 0x000000, 0xFFFFFF},
    {names[10], 0, 0, 0x000000, 0xFFFFFF},
    {names[11], 0, 3, 0x000000, 0xFFFFFF},
    {names[12], 0, 1, 0x0000FF, clBtnFace},
    {names[13], 0, 1, 0x000000, clBtnFace},
    {names[14], 0, 5, 0xFF0000, 0xFFFFFF},
    {names[15], 0, 4, 0x008000, 0xFFFFFF},
    {names[16], 0, 8, 0x000000, 0xFFFFFF},
    {names[17], 0, 9, 0xFF00FF, 0xFFFFFF},
    {names[18], 0, 10, 0x808080, 0xFFFFFF},
    {names[19], 0, 11, 0x000000, 0xFFFFFF},
};

namespace {

// A namespace-scope initializer, so it runs once during static initialization. names is
// constant-initialized and holds UTF-8 by the time it runs.
[[maybe_unused]] const bool namesConverted = [] {
    for (char* name : names)
        utf8_w1250_str(name);
    return true;
}();

} // namespace

// The TFont is created here and handed to the returned VX_FONT; nothing in this function frees it.
VX_FONT load_grid_font(const FONTS_ELEM& description)
{
    auto* font = new TFont();
    font->SetName(UnicodeString(description.name));
    font->SetSize(description.size);
    font->SetCharset(description.charset);
    // Pitch 2 gives fixed, 1 variable, and any other value the default.
    font->SetPitch(description.pitch == 2 ? fpFixed : description.pitch == 1 ? fpVariable : fpDefault);
    TFontStyles style;
    if (description.style & 0x1)
        style << fsBold;
    if (description.style & 0x2)
        style << fsItalic;
    if (description.style & 0x4)
        style << fsUnderline;
    if (description.style & 0x8)
        style << fsStrikeOut;
    font->SetStyle(style);
    // A memory DC is used only to read the metrics of the selected font.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font->Handle());
    TEXTMETRICW metric{};
    GetTextMetricsW(dc, &metric);
    // The previous object is put back before the DC is deleted, so the font handle is not left
    // selected in it.
    SelectObject(dc, old);
    DeleteDC(dc);
    // If GetTextMetricsW fails, the zero-initialized metric yields a height and average width of
    // 0.
    return VX_FONT{font, int(metric.tmHeight), int(metric.tmAveCharWidth)};
}
