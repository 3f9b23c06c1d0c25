/*
 * Wraps a GDI device context so that each drawing call selects the canvas's font, pen and brush
 * only when it needs them and they are not selected yet. Every public drawing method first calls
 * RequiredState with the states it needs. RequiredState asks a subclass for a DC through
 * CreateHandle when there is none, then runs selectFont, selectPen or selectBrush. Those apply the
 * object's colours and modes and add the canvas to the object's selectedIn_ list. When an object
 * changes, it calls objectReleased, which swaps a stock object into selectedDc_ and clears the
 * matching flag, so the next operation selects the object anew.
 */
#include "vcl/GraphicsCanvas.h"

#include "vcl/Graphics.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

// System colours are resolved and the top byte is dropped, leaving a plain 0x00BBGGRR; for example
// clNone (0x1FFFFFFF) becomes 0xFFFFFF.
COLORREF gdi_color(TColor color) { return COLORREF(ColorToRGB(color)) & 0xFFFFFF; }

// The full state that Handle() asks for: a DC with font, pen and brush all selected.
constexpr TCanvasStates allValid{csHandleValid, csFontValid, csPenValid, csBrushValid};

void forget(std::vector<TCanvas*>& holders, TCanvas* canvas)
{
    // Removes every entry for the canvas, not only the first, so the object keeps no pointer to a
    // canvas it has left.
    holders.erase(std::remove(holders.begin(), holders.end(), canvas), holders.end());
}

// TPenMode's order is not the R2_* codes' order.
int pen_mode_rop2(TPenMode mode)
{
    static const int codes[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,        R2_COPYPEN,
                                R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN,
                                R2_MERGEPEN,    R2_NOTMERGEPEN, R2_MASKPEN,    R2_NOTMASKPEN, R2_XORPEN,
                                R2_NOTXORPEN};
    // The mode indexes the table directly, so the entries must stay in TPenMode's declaration
    // order.
    return codes[mode];
}

UINT draw_text_flags(TTextFormat format)
{
    // One DT_* flag per TTextFormats value, in that enum's order, so index i is the flag for the
    // enum value i.
    static const UINT flags[] = {
        DT_BOTTOM,     DT_CALCRECT,    DT_CENTER,  DT_EDITCONTROL,   DT_END_ELLIPSIS,       DT_PATH_ELLIPSIS,
        DT_EXPANDTABS, DT_EXTERNALLEADING, DT_LEFT, DT_MODIFYSTRING, DT_NOCLIP,            DT_NOPREFIX,
        DT_RIGHT,      DT_RTLREADING,  DT_SINGLELINE, DT_TOP,         DT_VCENTER,            DT_WORDBREAK,
        DT_HIDEPREFIX, DT_NOFULLWIDTHCHARBREAK, DT_PREFIXONLY, DT_TABSTOP, DT_WORD_ELLIPSIS};
    UINT result = 0;
    // Each enum index is tested in turn; for example {tfCenter, tfSingleLine} hits indices 2 and
    // 14 and gives DT_CENTER | DT_SINGLELINE.
    for (unsigned i = 0; i < sizeof flags / sizeof flags[0]; ++i)
        if (format.Contains(TTextFormats(i)))
            result |= flags[i];
    return result;
}

} // namespace

TCanvas::TCanvas() = default;

// Stock objects go back into the DC before the font, pen and brush members are destroyed and
// delete their handles.
TCanvas::~TCanvas() { DeselectObjects(); }

// --- state -------------------------------------------------------------------------------------

HDC TCanvas::Handle()
{
    // All objects are selected, so raw GDI calls on the returned DC draw with them.
    RequiredState(allValid);
    return dc_;
}

void TCanvas::SetHandle(HDC dc)
{
    // Same DC: nothing to deselect or reposition.
    if (dc == dc_)
        return;
    if (dc_) {
        // The objects leave the old DC before it is dropped, so none stays selected in a DC the
        // canvas no longer tracks.
        DeselectObjects();
        // Read while dc_ still names the old DC, so the position carries over to the next DC or is
        // returned by PenPos while detached.
        penPos_ = PenPos();
    }
    dc_ = dc;
    // The new DC starts at the remembered position; penPos_ is written only by SetHandle.
    if (dc_)
        MoveToEx(dc_, penPos_.X, penPos_.Y, nullptr);
}

TCanvasStates TCanvas::State() const
{
    TCanvasStates state;
    if (dc_)
        state << csHandleValid;
    // The object flags count only while they refer to the current DC; if dc_ has changed, no
    // object is reported as selected.
    if (selectedDc_ == dc_ && dc_) {
        if (fontSelected_) state << csFontValid;
        if (penSelected_) state << csPenValid;
        if (brushSelected_) state << csBrushValid;
    }
    return state;
}

void TCanvas::RequiredState(TCanvasStates required)
{
    // CreateHandle does nothing in this class, so a plain canvas without SetHandle reaches the
    // throw below.
    if (!dc_)
        CreateHandle();
    if (!dc_)
        throw EInvalidOperation(L"Canvas does not allow drawing");
    // A subclass may have swapped the DC: the objects leave the old one first.
    if (selectedDc_ != dc_)
        DeselectObjects();
    // Only missing objects are selected; ones already in the DC are left alone, so their colours
    // and modes are not applied again.
    if (required.Contains(csFontValid) && !fontSelected_)
        selectFont();
    if (required.Contains(csPenValid) && !penSelected_)
        selectPen();
    if (required.Contains(csBrushValid) && !brushSelected_)
        selectBrush();
}

void TCanvas::selectFont()
{
    SelectObject(dc_, font_.Handle());
    SetTextColor(dc_, gdi_color(font_.Color()));
    fontSelected_ = true;
    selectedDc_ = dc_;
    font_.selectedIn_.push_back(this);
}

void TCanvas::selectPen()
{
    SelectObject(dc_, pen_.Handle());
    SetROP2(dc_, pen_mode_rop2(pen_.Mode()));
    penSelected_ = true;
    selectedDc_ = dc_;
    pen_.selectedIn_.push_back(this);
}

void TCanvas::selectBrush()
{
    HBRUSH brush = brush_.Handle();
    // UnrealizeObject resets the brush origin, so a hatch pattern lines up when the brush is
    // selected.
    UnrealizeObject(brush);
    SelectObject(dc_, brush);
    // The background of hatches and of opaque text and lines follows the brush.
    if (brush_.Style() == bsSolid) {
        SetBkColor(dc_, gdi_color(brush_.Color()));
        SetBkMode(dc_, OPAQUE);
    } else {
        // For example, a red brush (0x0000FF) gets a background colour of 0xFFFF00.
        SetBkColor(dc_, ~gdi_color(brush_.Color()) & 0xFFFFFF);
        SetBkMode(dc_, TRANSPARENT);
    }
    brushSelected_ = true;
    selectedDc_ = dc_;
    brush_.selectedIn_.push_back(this);
}

void TCanvas::objectReleased(TGraphicsObject* object)
{
    // The object is deselected from selectedDc_, not dc_, since dc_ may already name another DC. A
    // stock object of the same kind takes its place, so the canvas's own object can be deleted.
    if (object == &font_ && fontSelected_) {
        SelectObject(selectedDc_, GetStockObject(SYSTEM_FONT));
        fontSelected_ = false;
    } else if (object == &pen_ && penSelected_) {
        SelectObject(selectedDc_, GetStockObject(BLACK_PEN));
        penSelected_ = false;
    } else if (object == &brush_ && brushSelected_) {
        SelectObject(selectedDc_, GetStockObject(HOLLOW_BRUSH));
        brushSelected_ = false;
    }
    // Runs even when the flag was already clear, so the canvas always leaves the object's list.
    forget(object->selectedIn_, this);
}

void TCanvas::DeselectObjects()
{
    objectReleased(&font_);
    objectReleased(&pen_);
    objectReleased(&brush_);
    // Cleared so that the next selection records the DC afresh.
    selectedDc_ = nullptr;
}

// --- queries -----------------------------------------------------------------------------------

TPoint TCanvas::PenPos()
{
    // Without a DC, this is the position saved by SetHandle.
    if (!dc_)
        return penPos_;
    POINT p{};
    GetCurrentPositionEx(dc_, &p);
    return TPoint(p);
}

TRect TCanvas::ClipRect()
{
    RequiredState({csHandleValid});
    RECT r{};
    GetClipBox(dc_, &r);
    return TRect(r);
}

TColor TCanvas::Pixels(int x, int y)
{
    RequiredState({csHandleValid});
    return TColor(GetPixel(dc_, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    RequiredState({csHandleValid, csPenValid});
    ::SetPixel(dc_, x, y, gdi_color(color));
}

TSize TCanvas::TextExtent(const UnicodeString& text)
{
    RequiredState({csHandleValid, csFontValid});
    SIZE size{};
    // The length is passed as the count, so no terminator is needed.
    GetTextExtentPoint32W(dc_, text.c_str(), text.Length(), &size);
    return {size.cx, size.cy};
}

// --- drawing -----------------------------------------------------------------------------------

void TCanvas::FillRect(const TRect& rect)
{
    RequiredState({csHandleValid, csBrushValid});
    // FillRect is given brush_.Handle() directly; csBrushValid also applies the brush's background
    // settings.
    const RECT r = rect;
    ::FillRect(dc_, &r, brush_.Handle());
}

void TCanvas::FrameRect(const TRect& rect)
{
    RequiredState({csHandleValid, csBrushValid});
    const RECT r = rect;
    ::FrameRect(dc_, &r, brush_.Handle());
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    RequiredState({csHandleValid, csBrushValid});
    const RECT r = rect;
    ::DrawFocusRect(dc_, &r);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Rectangle(dc_, left, top, right, bottom);
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::RoundRect(dc_, left, top, right, bottom, width, height);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Ellipse(dc_, left, top, right, bottom);
}

void TCanvas::Polygon(const TPoint* points, int count)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    // Each TPoint is converted into a GDI POINT; count must not exceed the points readable from
    // points.
    std::vector<POINT> gdi(points, points + count);
    ::Polygon(dc_, gdi.data(), count);
}

void TCanvas::Polyline(const TPoint* points, int count)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    std::vector<POINT> gdi(points, points + count);
    ::Polyline(dc_, gdi.data(), count);
}

void TCanvas::MoveTo(int x, int y)
{
    RequiredState({csHandleValid});
    MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(dc_, x, y);
}

void TCanvas::TextOut(int x, int y, const UnicodeString& text)
{
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // textFlags_ becomes the ETO_* options; no clip rectangle is passed.
    ExtTextOutW(dc_, x, y, UINT(textFlags_), nullptr, text.c_str(), UINT(text.Length()), nullptr);
    // Moves the current position to the text's end, measured with the same font; for example, x =
    // 10 and a width of 40 leave the position at 50.
    MoveTo(x + TextWidth(text), y);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const UnicodeString& text)
{
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    const RECT r = rect;
    // The text is always clipped to rect; ETO_OPAQUE fills rect with the background colour that
    // selectBrush set.
    UINT options = ETO_CLIPPED | UINT(textFlags_);
    if (brush_.Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutW(dc_, x, y, options, &r, text.c_str(), UINT(text.Length()), nullptr);
}

void TCanvas::TextRect(TRect& rect, UnicodeString& text, TTextFormat format)
{
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    RECT r = rect;
    // DT_MODIFYSTRING writes up to four characters more than the text holds.
    std::vector<wchar_t> buffer(text.c_str(), text.c_str() + text.Length());
    // Five zero characters: four for DT_MODIFYSTRING's extra characters and one terminator, so the
    // buffer can be read back as a null-terminated string.
    buffer.resize(buffer.size() + 5, L'\0');
    DrawTextW(dc_, buffer.data(), text.Length(), &r, draw_text_flags(format));
    if (format.Contains(tfModifyString))
        text = UnicodeString(buffer.data());
    if (format.Contains(tfCalcRect))
        rect = TRect(r);
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    // A null or empty graphic draws nothing, and no DC is made for it.
    if (graphic && !graphic->Empty()) {
        RequiredState({csHandleValid});
        // The target has the graphic's own width and height, so it is drawn unscaled.
        graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
    }
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (graphic) {
        RequiredState({csHandleValid});
        // Unlike Draw, an empty graphic is still passed on to the graphic's Draw.
        graphic->Draw(this, rect);
    }
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // The source also needs a DC; its CreateHandle runs here if it has none.
    source->RequiredState({csHandleValid, csBrushValid});
    // StretchBlt scales when the two rects differ in size; with equal sizes it copies pixel for
    // pixel.
    StretchBlt(dc_, dest.Left, dest.Top, dest.Width(), dest.Height(), source->dc_, sourceRect.Left, sourceRect.Top,
               sourceRect.Width(), sourceRect.Height(), SRCCOPY);
}

} // namespace vcl
