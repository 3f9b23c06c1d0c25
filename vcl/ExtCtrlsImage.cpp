/*
 * TPicture owns at most one graphic, which is always a TBitmap, and fires OnChange whenever it
 * replaces or empties that graphic. TImage owns a TPicture and hooks its OnChange to
 * pictureChanged, then paints the bitmap into the rectangle that DestRect works out. Every TImage
 * setter also ends in pictureChanged, which applies AutoSize, sets or clears csOpaque and
 * invalidates the control.
 */
#include "vcl/ExtCtrlsImage.h"

namespace vcl {

// ---- TPicture -----------------------------------------------------------------------------------

TPicture::TPicture() = default;

// The picture owns graphic_; Bitmap, SetGraphic and LoadFromFile delete the previous graphic
// whenever they replace it.
TPicture::~TPicture() { delete graphic_; }

// A held non-bitmap graphic is deleted and replaced by an empty bitmap, and OnChange fires. A
// bitmap that is already held is returned without firing OnChange, so drawing on it does not
// notify the image.
TBitmap* TPicture::Bitmap()
{
    auto* bitmap = dynamic_cast<TBitmap*>(graphic_);
    if (!bitmap) {
        delete graphic_;
        bitmap = new TBitmap;
        graphic_ = bitmap;
        changed();
    }
    return bitmap;
}

void TPicture::SetGraphic(TGraphic* graphic)
{
    if (graphic == graphic_)
        return;
    // A graphic that is not a bitmap throws before anything is freed, so the old graphic stays.
    if (graphic && !dynamic_cast<TBitmap*>(graphic))
        throw EInvalidGraphic(L"Unsupported graphic format");
    TGraphic* copy = nullptr;
    if (graphic) {
        auto* bitmap = new TBitmap;
        bitmap->Assign(graphic);
        copy = bitmap;
    }
    delete graphic_;
    graphic_ = copy;
    changed();
}

void TPicture::LoadFromFile(const UnicodeString& path)
{
    auto* bitmap = new TBitmap;
    // The old graphic is replaced only after the load succeeds; a failed load frees the new bitmap
    // and rethrows, leaving the picture unchanged.
    try {
        bitmap->LoadFromFile(path);
    } catch (...) {
        delete bitmap;
        throw;
    }
    delete graphic_;
    graphic_ = bitmap;
    changed();
}

void TPicture::Assign(TPersistent* source)
{
    if (!source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(source)) {
        SetGraphic(picture->graphic_);
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::changed()
{
    if (OnChange)
        OnChange(this);
}

// ---- TImage -------------------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(new TPicture)
{
    // The lambda captures this, so the picture's OnChange reaches pictureChanged for the image's
    // whole life.
    controlStyle_ << csReplicatable;
    picture_->OnChange = [this](TObject* sender) { pictureChanged(sender); };
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { delete picture_; }

void TImage::pictureChanged(TObject*)
{
    // AutoSize resizes only for a non-empty picture. For example, a 200x150 bitmap that is neither
    // stretched nor transparent, in a 105x105 control, covers the control and sets csOpaque.
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    // An opaque picture that covers the control lets the parent skip painting below it.
    if (picture_->Graphic() && !transparent_ && !stretch_ && picture_->Width() >= Width() &&
        picture_->Height() >= Height())
        controlStyle_ << csOpaque;
    else
        controlStyle_ >> csOpaque;
    Invalidate();
}

void TImage::SetCenter(bool center)
{
    center_ = center;
    pictureChanged(this);
}

void TImage::SetStretch(bool stretch)
{
    stretch_ = stretch;
    pictureChanged(this);
}

void TImage::SetProportional(bool proportional)
{
    proportional_ = proportional;
    pictureChanged(this);
}

void TImage::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    if (TGraphic* graphic = picture_->Graphic())
        graphic->SetTransparent(transparent);
    pictureChanged(this);
}

void TImage::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    pictureChanged(this);
}

TRect TImage::DestRect()
{
    int w = picture_->Width(), h = picture_->Height();
    const int cw = Width(), ch = Height();
    // Scaling happens for Stretch, or for Proportional when the picture overflows. For example, a
    // 200x100 picture in 105x105 with Proportional gives 105/200 = 0.525 < 105/100, so h =
    // int(100*105/200) = 52 and w = 105. With Center set, the rect is offset by (0, 26).
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_ && w > 0 && h > 0) {
            // Scaled to the tighter of the two sides.
            if (double(cw) / w < double(ch) / h) {
                h = int(double(h) * cw / w);
                w = cw;
            } else {
                w = int(double(w) * ch / h);
                h = ch;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect rect(0, 0, w, h);
    // When the picture is larger than the control, the offset is negative, so the overhang is
    // split between both sides.
    if (center_)
        rect.Offset((cw - w) / 2, (ch - h) / 2);
    return rect;
}

void TImage::Paint()
{
    TGraphic* graphic = picture_->Graphic();
    if (!graphic || graphic->Empty())
        return;
    // Transparency is set again on each paint, so a graphic that was replaced after SetTransparent
    // still follows the flag.
    graphic->SetTransparent(transparent_);
    Canvas()->StretchDraw(DestRect(), graphic);
}

} // namespace vcl
