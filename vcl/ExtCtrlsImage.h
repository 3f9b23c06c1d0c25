// The image control of the VCL's ExtCtrls unit, with the picture that it shows (TPicture, of
// the VCL's Graphics unit: a holder of one graphic, here a bitmap).
#pragma once

#include "vcl/Controls.h"

namespace vcl {

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    // The bitmap, made (empty) when the picture holds none.
    TBitmap* Bitmap();
    TGraphic* Graphic() const { return graphic_; }
    // A copy of the graphic (a bitmap) becomes the picture; null empties it.
    void SetGraphic(TGraphic* graphic);
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    // A .bmp file.
    void LoadFromFile(const UnicodeString& path);
    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    void changed();
    TGraphic* graphic_ = nullptr;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TPicture* Picture() { return picture_; }
    void SetPicture(TPicture* picture) { picture_->Assign(picture); }
    bool Center() const { return center_; }
    void SetCenter(bool center);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    // With Stretch: scaled to fit, keeping the aspect ratio.
    bool Proportional() const { return proportional_; }
    void SetProportional(bool proportional);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

protected:
    void Paint() override;
    // Where the picture goes in the client area.
    TRect DestRect();

private:
    void pictureChanged(TObject*);

    TPicture* picture_;
    bool center_ = false;
    bool stretch_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
    bool autoSize_ = false;
};

} // namespace vcl
