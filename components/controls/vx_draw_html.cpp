#include "vx_draw_html.h"

#include <algorithm>
#include <array>
#include <cwchar>

namespace {

enum class Action { bold, lineBreak, italic, font, highlight, paragraph, underline, subscript, superscript };

struct Tag {
    const wchar_t* name; // lower case
    int length;
    Action action;
    COLORREF highlight = 0;
};

// Searched from the last entry to the first; the first name that is a prefix of the tag's name
// wins, so <br> is a line break rather than a bold <b> and <strong> is not taken for <sl>.
constexpr Tag tags[] = {
    {L"b", 1, Action::bold},
    {L"br", 2, Action::lineBreak},
    {L"em", 2, Action::italic},
    {L"font", 4, Action::font},
    {L"hl", 2, Action::highlight, 0x0078D838},
    {L"i", 1, Action::italic},
    {L"p", 1, Action::paragraph},
    {L"sl", 2, Action::highlight, 0x00C40FFF},
    {L"strong", 6, Action::bold},
    {L"sub", 3, Action::subscript},
    {L"sup", 3, Action::superscript},
    {L"u", 1, Action::underline},
    {L"mk", 2, Action::highlight, 0x00FFC000},
};

// Style mask bits; a mask indexes the call's fonts.
constexpr unsigned msBold = 1, msItalic = 2, msUnderline = 4, msSuperscript = 8, msSubscript = 16;
constexpr int fontCount = 32;
constexpr int colourDepth = 12;
constexpr COLORREF highlightText = 0x00FFFFFF;

unsigned style_bit(Action action)
{
    switch (action) {
    case Action::bold: return msBold;
    case Action::italic: return msItalic;
    case Action::underline: return msUnderline;
    case Action::superscript: return msSuperscript;
    case Action::subscript: return msSubscript;
    default: return 0;
    }
}

bool is_white(wchar_t c) { return c == L'\t' || c == L'\n' || c == L' ' || c == L'\u00A0'; }

wchar_t fold(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

// Whether text starts with `lower` (ASCII, lower case), ignoring case.
bool starts_with(const wchar_t* text, const wchar_t* lower, int length)
{
    for (int i = 0; i < length; ++i)
        if (fold(text[i]) != lower[i])
            return false;
    return true;
}

int hex_digit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return 0;
}

// One call's layout: the words are measured in the fonts of their styles and placed line by line.
class Painter {
public:
    Painter(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int run();

private:
    int tag(int at);
    void open_font(int from, int end);
    void push_colour(COLORREF colour);
    void pop_colour();
    void word(int at, int length);
    void select_font();
    SIZE extent(const wchar_t* s, int length) const;
    int line_y(int offset) const { return top_ + direction_ * offset; }

    HDC dc_;
    const wchar_t* text_;
    int length_;
    RECT* rect_;
    UINT format_;
    UINT wordFormat_;
    bool measuring_;
    int saved_ = 0;

    int left_ = 0;
    int top_ = 0;
    int direction_ = 1; // -1 when y grows upwards (a negative top)
    int lineHeight_ = 0;
    int limit_ = 0;     // the current right limit W
    int x_ = 0;
    int y_ = 0;
    int widest_ = 0;
    int spaceWidth_ = 0;
    unsigned mask_ = 0;
    int selected_ = -1;
    bool pendingSpace_ = false;

    LOGFONTW entryFont_{};
    std::array<HFONT, fontCount> fonts_{};
    COLORREF entryColour_ = 0;
    std::array<COLORREF, colourDepth> colours_{};
    int depth_ = 0;
};

Painter::Painter(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format)
    : dc_(dc), text_(text), length_(length), rect_(rect), format_(format),
      wordFormat_((format & ~UINT(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_TABSTOP)) | DT_NOPREFIX),
      measuring_((format & DT_CALCRECT) != 0)
{
    saved_ = SaveDC(dc_);
    fonts_[0] = HFONT(GetCurrentObject(dc_, OBJ_FONT));
    GetObjectW(fonts_[0], sizeof entryFont_, &entryFont_);
    entryColour_ = GetTextColor(dc_);
    selected_ = 0;
    lineHeight_ = extent(L"\u0139y", 2).cy;
    spaceWidth_ = extent(L" ", 1).cx;

    if (rect_) {
        left_ = rect_->left;
        top_ = rect_->top;
        limit_ = std::max(int(rect_->right - rect_->left), 0);
    } else {
        POINT position{};
        GetCurrentPositionEx(dc_, &position);
        left_ = position.x;
        top_ = position.y;
        limit_ = std::max(GetDeviceCaps(dc_, HORZRES) - left_, 0);
    }
    direction_ = top_ < 0 ? -1 : 1;
}

Painter::~Painter()
{
    // The DC lets go of the made fonts before they are deleted.
    if (saved_ == 0 || !RestoreDC(dc_, saved_)) {
        SelectObject(dc_, fonts_[0]);
        SetTextColor(dc_, entryColour_);
    }
    for (int i = 1; i < fontCount; ++i)
        if (fonts_[i])
            DeleteObject(fonts_[i]);
}

SIZE Painter::extent(const wchar_t* s, int length) const
{
    SIZE size{};
    GetTextExtentPoint32W(dc_, s, length, &size);
    return size;
}

int Painter::run()
{
    pendingSpace_ = length_ > 0 && is_white(text_[0]);
    int at = 0;
    while (at < length_) {
        if (is_white(text_[at])) {
            pendingSpace_ = true;
            ++at;
        } else if (text_[at] == L'<') {
            at = tag(at);
        } else {
            int end = at;
            while (end < length_ && !is_white(text_[end]) && text_[end] != L'<')
                ++end;
            word(at, end - at);
            at = end;
        }
    }
    if (measuring_ && rect_) {
        rect_->right = rect_->left + widest_;
        rect_->bottom = line_y(y_ + lineHeight_);
        return rect_->bottom - rect_->top + 2;
    }
    return y_;
}

// Reads the tag at `at` (a '<') and answers where the text goes on.
int Painter::tag(int at)
{
    int k = at + 1;
    bool closing = k < length_ && text_[k] == L'/';
    if (closing)
        ++k;
    int nameStart = k;
    while (k < length_ && !is_white(text_[k]) && text_[k] != L'<' && text_[k] != L'>')
        ++k;
    int nameLength = k - nameStart;

    // A name cut short by the end of the text matches nothing.
    const Tag* match = nullptr;
    for (int t = int(std::size(tags)) - 1; t >= 0 && !match; --t)
        if (tags[t].length <= nameLength && starts_with(text_ + nameStart, tags[t].name, tags[t].length))
            match = &tags[t];

    if (match && match->action == Action::font && !closing) {
        int end = k;
        while (end < length_ && text_[end] != L'<' && text_[end] != L'>')
            ++end;
        open_font(k, end);
        return end < length_ && text_[end] == L'>' ? end + 1 : end;
    }

    bool closed = k < length_ && text_[k] == L'>';
    int after = closed ? k + 1 : k;
    if (!match || !closed) {
        if (!closing)
            word(at, after - at);
        return after;
    }

    bool singleLine = (format_ & DT_SINGLELINE) != 0;
    switch (match->action) {
    case Action::lineBreak:
    case Action::paragraph:
        if (closing || singleLine)
            return after;
        x_ = 0;
        if (match->action == Action::lineBreak)
            y_ += lineHeight_;
        else if (at != 0)
            y_ += lineHeight_ * 3 / 2;
        pendingSpace_ = false;
        while (after < length_ && is_white(text_[after]))
            ++after;
        return after;
    case Action::font:
        pop_colour();
        return after;
    case Action::highlight:
        if (closing) {
            SetBkMode(dc_, TRANSPARENT);
            pop_colour();
        } else {
            SetBkColor(dc_, match->highlight);
            SetBkMode(dc_, OPAQUE);
            push_colour(highlightText);
        }
        return after;
    default:
        if (closing)
            mask_ &= ~style_bit(match->action);
        else
            mask_ |= style_bit(match->action);
        return after;
    }
}

// `from` is the end of the name "font", `end` the end of the tag: only " color=" followed by an
// optional quote, an optional '#' and six hex digits changes the colour. Digits missing before the
// tag's end count as 0.
void Painter::open_font(int from, int end)
{
    static constexpr wchar_t key[] = L"color=";
    constexpr int keyLength = 6;
    if (end - from < 1 + keyLength || !is_white(text_[from]) || !starts_with(text_ + from + 1, key, keyLength))
        return;
    int p = from + 1 + keyLength;
    if (p < end && (text_[p] == L'\'' || text_[p] == L'"'))
        ++p;
    if (p < end && text_[p] == L'#')
        ++p;
    int digits[6];
    for (int d = 0; d < 6; ++d)
        digits[d] = p + d < end ? hex_digit(text_[p + d]) : 0;
    push_colour(RGB(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]));
}

// A full stack keeps its depth: the colour before the thirteenth nesting is not remembered.
void Painter::push_colour(COLORREF colour)
{
    if (depth_ < colourDepth)
        colours_[depth_++] = GetTextColor(dc_);
    SetTextColor(dc_, colour);
}

// A closing tag with nothing pushed in this call goes back to the colour the text began with.
void Painter::pop_colour()
{
    if (depth_ > 0)
        SetTextColor(dc_, colours_[--depth_]);
    else
        SetTextColor(dc_, entryColour_);
}

void Painter::select_font()
{
    if (!fonts_[mask_]) {
        // Left selected when the font cannot be made: that style's words come out in it.
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        LOGFONTW font = entryFont_;
        font.lfWeight = (mask_ & msBold) ? FW_BOLD : FW_NORMAL;
        font.lfItalic = (mask_ & msItalic) ? TRUE : FALSE;
        font.lfUnderline = (mask_ & msUnderline) ? TRUE : FALSE;
        if (mask_ & (msSuperscript | msSubscript))
            font.lfHeight = LONG(font.lfHeight * 0.92);
        fonts_[mask_] = CreateFontIndirectW(&font);
    }
    if (fonts_[mask_])
        SelectObject(dc_, fonts_[mask_]);
    selected_ = int(mask_);
    spaceWidth_ = extent(L" ", 1).cx;
}

void Painter::word(int at, int length)
{
    if (int(mask_) != selected_)
        select_font();
    const wchar_t* s = text_ + at;
    int width = extent(s, length).cx;
    limit_ = std::max(limit_, width);
    bool spaced = pendingSpace_;
    int start = x_ + (spaced ? spaceWidth_ : 0);
    // Only white space breaks a line: a word glued to a tag or another word stays where it is.
    if (spaced && start + width > limit_) {
        if (format_ & DT_WORDBREAK) {
            y_ += lineHeight_;
            start = 0;
        } else {
            limit_ = start + width;
        }
    }

    if (!measuring_) {
        RECT r{left_ + start, line_y(y_), left_ + limit_, line_y(y_ + lineHeight_)};
        UINT format = wordFormat_;
        int shift = lineHeight_ / 4;
        if (mask_ & msSuperscript)
            r.top -= direction_ * shift;
        if (mask_ & msSubscript) {
            r.bottom += direction_ * shift;
            format |= DT_SINGLELINE;
            // DrawTextW's DT_BOTTOM does not follow a y axis that points up (it would put the word
            // below the line, clipped away): there the word's top is set from its own height.
            if (direction_ > 0)
                format |= DT_BOTTOM;
            else
                r.top = r.bottom + extent(s, length).cy;
        }
        DrawTextW(dc_, s, length, &r, format);
        // The underline runs on under the space between two underlined words.
        if (spaced && (mask_ & msUnderline) && start >= spaceWidth_) {
            RECT space{left_ + start - spaceWidth_, line_y(y_), left_ + start, line_y(y_ + lineHeight_)};
            DrawTextW(dc_, L" ", 1, &space, wordFormat_);
        }
    }
    x_ = start + width;
    widest_ = std::max(widest_, x_);
    pendingSpace_ = false;
}

} // namespace

int DrawHTML(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format)
{
    if (!dc || !text)
        return 0;
    // Every scan stops at the text's end: at `length`, or at a terminator met before it.
    int end = length < 0 ? int(std::wcslen(text)) : int(wcsnlen(text, size_t(length)));
    Painter painter(dc, text, end, rect, format);
    return painter.run();
}
