// Stand-in for the VCL's ImgList unit: lists of equally sized images (a system image list),
// drawn on a canvas, enabled or greyed.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <commctrl.h>

namespace vcl {

enum TColorDepth { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* owner);
    TCustomImageList(TComponent* owner, int width, int height);
    ~TCustomImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new size empties the list.
    void SetWidth(int width);
    void SetHeight(int height);
    TColorDepth ColorDepth() const { return colorDepth_; }
    void SetColorDepth(TColorDepth depth);
    int Count();

    // Adds the image (a wider bitmap adds one image per Width pixels); answers the first index,
    // -1 when the list refused it. White pixels of the mask are transparent.
    int Add(TBitmap* image, TBitmap* mask = nullptr);
    // Adds the image with every pixel of maskColor transparent.
    int AddMasked(TBitmap* image, TColor maskColor);
    int AddIcon(HICON icon);
    void Replace(int index, TBitmap* image, TBitmap* mask = nullptr);
    void Delete(int index);
    void Clear();
    // Draws image `index` with its transparency; a disabled image is drawn blended with the
    // button face. An index outside the list draws nothing.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    // The image at index onto `image` (resized to the list's size, transparent parts white).
    bool GetBitmap(int index, TBitmap* image);
    HIMAGELIST Handle();

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    void recreate();

    int width_ = 16;
    int height_ = 16;
    TColorDepth colorDepth_ = cd32Bit;
    HIMAGELIST handle_ = nullptr;
};

class TImageList : public TCustomImageList {
public:
    explicit TImageList(TComponent* owner) : TCustomImageList(owner) {}
    TImageList(TComponent* owner, int width, int height) : TCustomImageList(owner, width, height) {}
};

} // namespace vcl
