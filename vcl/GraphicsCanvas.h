// The canvas of the Graphics unit: drawing on a device context with a font, a pen and a brush.
//
// The contract the library's drawing code relies on (the framework's):
// - Handle() has the canvas's current font, pen and brush selected; raw GDI calls on it draw with them.
// - Each object is selected only when an operation needs it and it is not selected yet; the
//   colours and modes that follow it are applied at that moment and only then: the font sets the
//   text colour, the brush the background (a solid brush: its colour and OPAQUE; any other style
//   TRANSPARENT), the pen the ROP2 mode. A raw SetBkMode or SetTextColor between canvas calls
//   therefore holds until the object is selected anew (after a change of it).
// - A changed object is first replaced by a stock object in the DC, then deleted: no GDI object
//   is deleted while it is selected.
#pragma once

#include "vcl/GraphicsObjects.h"
#include "vcl/Types.h"

#include <mutex>

namespace vcl {

enum TCanvasState : unsigned char { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasStates = Set<TCanvasState>;

// TextRect's format: one value per DrawText flag, in the framework's order.
enum TTextFormats : unsigned char {
    tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs, tfExternalLeading,
    tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading, tfSingleLine, tfTop, tfVerticalCenter,
    tfWordBreak, tfHidePrefix, tfNoFullWidthCharBreak, tfPrefixOnly, tfTabStop, tfWordEllipsis
};
using TTextFormat = Set<TTextFormats>;

class TGraphic;

// A canvas that does not own its DC (SetHandle) never releases it; subclasses that make their DC
// on demand (a window's or a bitmap's canvas) override CreateHandle.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // The DC with font, pen and brush selected; EInvalidOperation when the canvas has no DC.
    HDC Handle();
    // Takes another DC (the objects leave the old one); nullptr detaches.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return dc_ != nullptr; }
    TCanvasStates State() const;

    TFont* Font() { return &font_; }
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    // The DC's current position (raw MoveToEx/LineTo move it too).
    TPoint PenPos();
    void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
    // ETO_* options that TextOut and TextRect pass to ExtTextOut.
    int TextFlags() const { return textFlags_; }
    void SetTextFlags(int flags) { textFlags_ = flags; }
    // GetClipBox: the part of the DC that drawing can reach.
    TRect ClipRect();

    // GetPixel: the pixel's colour, or CLR_INVALID outside the clip region.
    TColor Pixels(int x, int y);
    // SetPixel with the colour resolved.
    void SetPixels(int x, int y, TColor color);

    // Serialises drawing from several threads; recursive within one thread.
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }

    // FillRect with the brush.
    void FillRect(const TRect& rect);
    // FrameRect with the brush: a one-pixel border.
    void FrameRect(const TRect& rect);
    // DrawFocusRect: the dotted XOR frame (a second call removes it).
    void DrawFocusRect(const TRect& rect);
    // Rectangle: pen outline, brush inside.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // RoundRect: corners of the given ellipse size.
    void RoundRect(int left, int top, int right, int bottom, int width, int height);
    // Ellipse inside the bounding box.
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // Polygon through count points (a count, not the C++Builder's last index), closed and filled.
    void Polygon(const TPoint* points, int count);
    // Polyline through count points, the last point itself excluded (as GDI does).
    void Polyline(const TPoint* points, int count);
    // MoveToEx: moves the pen position.
    void MoveTo(int x, int y);
    // LineTo from the pen position, the end point itself excluded (as GDI does).
    void LineTo(int x, int y);

    // ExtTextOut at (x, y) with TextFlags; the pen position moves to the text's end.
    void TextOut(int x, int y, const UnicodeString& text);
    // ExtTextOut at (x, y) clipped to rect, opaque over rect unless the brush is clear.
    void TextRect(const TRect& rect, int x, int y, const UnicodeString& text);
    // DrawText into rect with the format; tfCalcRect measures into rect, tfModifyString writes
    // the shortened text (an ellipsis format) back into text.
    void TextRect(TRect& rect, UnicodeString& text, TTextFormat format);
    // GetTextExtentPoint32 with the font.
    TSize TextExtent(const UnicodeString& text);
    int TextWidth(const UnicodeString& text) { return TextExtent(text).cx; }
    int TextHeight(const UnicodeString& text) { return TextExtent(text).cy; }

    // The graphic at its own size at (x, y).
    void Draw(int x, int y, TGraphic* graphic);
    // The graphic scaled into rect.
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    // StretchBlt (SRCCOPY) from another canvas.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

protected:
    virtual void CreateHandle() {}
    // Selects what `required` names and is not selected yet, making the DC first when needed.
    void RequiredState(TCanvasStates required);
    // Puts stock objects back into the DC, so that the canvas's objects can be changed or
    // deleted and the DC released.
    void DeselectObjects();

    HDC dc_ = nullptr;

private:
    friend class TGraphicsObject;
    // The object is about to change: replace it in the DC by a stock object.
    void objectReleased(TGraphicsObject* object);
    void selectFont();
    void selectPen();
    void selectBrush();

    TFont font_;
    TPen pen_;
    TBrush brush_;
    TPoint penPos_;
    int textFlags_ = 0;
    // The DC the objects are selected in, and which of them are.
    HDC selectedDc_ = nullptr;
    bool fontSelected_ = false, penSelected_ = false, brushSelected_ = false;
    std::recursive_mutex lock_;
};

} // namespace vcl
