/*
 * Keeps each GDI font, pen or brush in step with its properties. Handle builds the GDI object
 * lazily from the fields, and every setter goes through change or Changed. Changed first calls
 * releaseFromCanvases, which makes each canvas in selectedIn_ swap in a stock object, and only
 * then deletes a stale handle. The font colour and pen mode are applied by a canvas when it
 * selects the object, so changing them keeps the handle but still releases it, and canvases apply
 * them again.
 */
#include "vcl/GraphicsObjects.h"

#include "vcl/GraphicsCanvas.h"

namespace vcl {

TColor ColorToRGB(TColor color)
{
    // A negative value is a system colour whose low byte is the COLOR_* index; for example
    // clBtnFace 0xFF00000F gives GetSysColor(15). clNone and clDefault are positive and are
    // returned as they stand.
    if (color < 0)
        return TColor(GetSysColor(int(std::uint32_t(color) & 0xFF)));
    return color;
}

namespace {

COLORREF gdi_color(TColor color) { return COLORREF(ColorToRGB(color)) & 0xFFFFFF; }

} // namespace

// --- TGraphicsObject --------------------------------------------------------------------------

TGraphicsObject::~TGraphicsObject()
{
    // Canvases drop the object first, so DeleteObject never gets a selected handle.
    releaseFromCanvases();
    if (handle_)
        DeleteObject(handle_);
}

void TGraphicsObject::releaseFromCanvases()
{
    // The canvas takes itself out of the list: work on a copy.
    const std::vector<TCanvas*> holders = selectedIn_;
    for (TCanvas* canvas : holders)
        canvas->objectReleased(this);
    selectedIn_.clear();
}

void TGraphicsObject::Changed(bool handleStale)
{
    releaseFromCanvases();
    // With handleStale false the handle stays; the release above still makes canvases select the
    // object again.
    if (handleStale && handle_) {
        DeleteObject(handle_);
        handle_ = nullptr;
    }
    if (OnChange)
        OnChange(this);
}

// --- TFont -------------------------------------------------------------------------------------

TFont::TFont() = default;

void TFont::Assign(TPersistent* source)
{
    if (auto* font = dynamic_cast<TFont*>(source)) {
        // Colour is not part of the LOGFONT, so a difference in colour alone keeps the handle;
        // Changed runs either way so that canvases apply the text colour again.
        const bool sameGdiFont = name_ == font->name_ && height_ == font->height_ && style_ == font->style_ &&
                                 charset_ == font->charset_ && pitch_ == font->pitch_;
        name_ = font->name_;
        height_ = font->height_;
        color_ = font->color_;
        style_ = font->style_;
        charset_ = font->charset_;
        pitch_ = font->pitch_;
        Changed(!sameGdiFont);
        return;
    }
    TPersistent::Assign(source);
}

HFONT TFont::Handle()
{
    if (!handle_) {
        LOGFONTW log{};
        log.lfHeight = height_;
        log.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        log.lfItalic = style_.Contains(fsItalic);
        log.lfUnderline = style_.Contains(fsUnderline);
        log.lfStrikeOut = style_.Contains(fsStrikeOut);
        log.lfCharSet = charset_;
        log.lfPitchAndFamily = BYTE(pitch_);
        log.lfQuality = DEFAULT_QUALITY;
        // lstrcpynW cuts a longer name to LF_FACESIZE - 1 characters plus a terminator.
        lstrcpynW(log.lfFaceName, name_.c_str(), LF_FACESIZE);
        handle_ = CreateFontIndirectW(&log);
    }
    return HFONT(handle_);
}

void TFont::SetName(const UnicodeString& name) { change(name_, name); }

// For example, height -11 at 96 ppi: MulDiv(-11, 72, 96) rounds -8.25 to -8, so Size is 8;
// SetSize(8) gives -MulDiv(8, 96, 72) = -11 back.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int size) { SetHeight(-MulDiv(size, pixelsPerInch_, 72)); }

void TFont::SetHeight(int height) { change(height_, height); }

void TFont::SetColor(TColor color) { change(color_, color, false); }

void TFont::SetStyle(TFontStyles style) { change(style_, style); }

void TFont::SetCharset(BYTE charset) { change(charset_, charset); }

void TFont::SetPitch(TFontPitch pitch) { change(pitch_, pitch); }

// --- TPen --------------------------------------------------------------------------------------

void TPen::Assign(TPersistent* source)
{
    if (auto* pen = dynamic_cast<TPen*>(source)) {
        const bool sameGdiPen = color_ == pen->color_ && width_ == pen->width_ && style_ == pen->style_;
        color_ = pen->color_;
        width_ = pen->width_;
        style_ = pen->style_;
        mode_ = pen->mode_;
        Changed(!sameGdiPen);
        return;
    }
    TPersistent::Assign(source);
}

HPEN TPen::Handle()
{
    if (!handle_) {
        // Indexed by the style, so the entries follow TPenStyle's order.
        static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        handle_ = CreatePen(styles[style_], width_, gdi_color(color_));
    }
    return HPEN(handle_);
}

void TPen::SetColor(TColor color) { change(color_, color); }

void TPen::SetWidth(int width) { change(width_, width); }

void TPen::SetStyle(TPenStyle style) { change(style_, style); }

void TPen::SetMode(TPenMode mode) { change(mode_, mode, false); }

// --- TBrush ------------------------------------------------------------------------------------

void TBrush::Assign(TPersistent* source)
{
    if (auto* brush = dynamic_cast<TBrush*>(source)) {
        const bool sameGdiBrush = color_ == brush->color_ && style_ == brush->style_;
        color_ = brush->color_;
        style_ = brush->style_;
        Changed(!sameGdiBrush);
        return;
    }
    TPersistent::Assign(source);
}

HBRUSH TBrush::Handle()
{
    if (!handle_) {
        switch (style_) {
        case bsSolid: handle_ = CreateSolidBrush(gdi_color(color_)); break;
        // The stock brush is not stored in handle_, so neither the destructor nor Changed deletes
        // it, and each call fetches it again.
        case bsClear: return HBRUSH(GetStockObject(NULL_BRUSH));
        default: {
            // Indexed by TBrushStyle; the first two slots stand for bsSolid and bsClear, which the
            // cases above handle.
            static const int hatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
            handle_ = CreateHatchBrush(hatches[style_], gdi_color(color_));
        }
        }
    }
    return HBRUSH(handle_);
}

void TBrush::SetColor(TColor color)
{
    // On a clear brush, even the same colour makes the brush solid.
    if (color != color_ || style_ == bsClear) {
        color_ = color;
        if (style_ == bsClear)
            style_ = bsSolid;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle style) { change(style_, style); }

} // namespace vcl
