// The grid cell record's own rules: its flags, the text element of a cell type, the resolution of
// the cell's colours and font, and the link rule. The members that read the grid are defined with
// VX_standard_grid.
#include "vx_grid_cell.h"

namespace {

// Text elements picked up by the state flags.
constexpr int HEADER_ELEM = 1;
constexpr int FOCUSED_ELEM = 3;
constexpr int SELECTED_ELEM = 4;
constexpr int DISABLED_ELEM = 8;
constexpr int PLAIN_ELEM = 9;

constexpr vcl::TColor LINK_COLOR = vcl::clBlue;

bool starts_with(const vcl::UnicodeString& text, const wchar_t* prefix)
{
    return text.str().rfind(prefix, 0) == 0;
}

bool contains(const vcl::UnicodeString& text, const wchar_t* part)
{
    return text.str().find(part) != std::wstring::npos;
}

// The last "@" no earlier than the second character, a "." after it, and none of the characters
// that cannot stand in an address.
bool looks_like_email(const vcl::UnicodeString& text)
{
    const int at = text.LastDelimiter(L"@");
    if (at < 2)
        return false;
    if (text.LastDelimiter(L".") <= at)
        return false;
    return text.str().find_first_of(L"[]{}:,+*") == std::wstring::npos;
}

} // namespace

void GridCellData::initCellType()
{
    type = drawState.Contains(vcl::gdFixed) && row == 0 ? 1 : 0;
}

void GridCellData::initTextFormat()
{
    textFlags = DT_WORDBREAK;
}

void GridCellData::EnableEditor()
{
    RemoveStateFlag(CELL_EDITOR_DISABLED | CELL_HAS_EDITOR);
    AddStateFlag(CELL_HAS_EDITOR);
}

void GridCellData::DisableEditor()
{
    RemoveStateFlag(CELL_EDITOR_DISABLED | CELL_HAS_EDITOR);
    AddStateFlag(CELL_EDITOR_DISABLED);
}

int GridCellData::getTextElemIndex() const
{
    static constexpr int elemOfType[] = {PLAIN_ELEM, 1, 9, 9, 17, 15, 14, 5, 2, 11, 19};
    return type >= 1 && type <= 10 ? elemOfType[type] : PLAIN_ELEM;
}

void GridCellData::UpdateFontAndColors(const TEXT_ELEM* elems)
{
    if (!elems)
        elems = default_text_elem;
    elem = elems[getTextElemIndex()];
    auto takeBoth = [&](int index) {
        elem.textColor = elems[index].textColor;
        elem.bgColor = elems[index].bgColor;
    };
    if (IsStateFlag(CELL_EDITOR_DISABLED)) {
        elem.bgColor = elems[DISABLED_ELEM].bgColor;
        if (type == 0)
            elem.textColor = elems[DISABLED_ELEM].textColor;
    }
    if (IsStateFlag(CELL_FIXED))
        takeBoth(HEADER_ELEM);
    // Focus comes after selection: a selected and focused cell shows the focus colours.
    if (IsStateFlag(CELL_SELECTED))
        takeBoth(SELECTED_ELEM);
    if (IsStateFlag(CELL_FOCUSED))
        takeBoth(FOCUSED_ELEM);
    if (IsStateFlag(CELL_LINK | CELL_EMAIL))
        elem.textColor = LINK_COLOR;
    if (textColor != CELL_NO_COLOR)
        elem.textColor = textColor;
    if (bgColor != CELL_NO_COLOR)
        elem.bgColor = bgColor;
}

void GridCellData::setCanvasFont(vcl::TCanvas* canvas, const VX_FONT* fonts) const
{
    if (!canvas || !fonts)
        return;
    vcl::TFont* font = canvas->Font();
    font->Assign(fonts[elem.font].font);
    vcl::TFontStyles style = font->Style();
    if (IsStateFlag(CELL_BOLD))
        style << vcl::fsBold;
    if (IsStateFlag(CELL_ITALIC))
        style << vcl::fsItalic;
    if (IsStateFlag(CELL_STRIKEOUT))
        style << vcl::fsStrikeOut;
    if (IsStateFlag(CELL_LINK | CELL_EMAIL))
        style << vcl::fsUnderline;
    font->SetStyle(style);
    if (fontSize != 0)
        font->SetSize(fontSize);
}

vcl::TColor GridCellData::GetBorderColor(vcl::TColor defaultColor) const
{
    return borderColor == CELL_NO_COLOR ? defaultColor : borderColor;
}

void GridCellData::CheckIsTextLink()
{
    // The prefixes count only at the very first character: leading blanks make no link of them.
    for (const wchar_t* prefix : {L"http://", L"https://", L"file:", L"mailto:"}) {
        if (starts_with(text, prefix)) {
            AddStateFlag(CELL_LINK);
            return;
        }
    }
    const vcl::UnicodeString trimmed = text.Trim();
    if (looks_like_email(trimmed)) {
        AddStateFlag(CELL_EMAIL);
        return;
    }
    for (const wchar_t* extension : {L".pdf", L".jpg", L".png"}) {
        if (contains(trimmed, extension)) {
            AddStateFlag(CELL_LINK);
            return;
        }
    }
}

bool PointInGridRect(int col, int row, const vcl::TGridRect& rect)
{
    return col >= rect.Left && col <= rect.Right && row >= rect.Top && row <= rect.Bottom;
}

int set_visible_3_image_index(int visibility)
{
    return visibility >= 0 && visibility <= 3 ? visibility : gcsNone;
}
