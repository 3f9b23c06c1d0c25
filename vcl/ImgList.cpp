/*
 * Wraps a system image list whose handle is created lazily on first use, with the current width,
 * height and colour depth plus a mask. Changing any of those three destroys the handle, so the
 * next call to Handle() starts an empty list. Bitmaps are handed to the list as device-dependent
 * copies, which are deleted once the list has its own copy. Each call that changes the contents
 * then fires OnChange through Change().
 */
#include "vcl/ImgList.h"

namespace vcl {

namespace {

// cdDeviceDependent, and any value outside the listed depths, falls to ILC_COLORDDB.
UINT color_flags(TColorDepth depth)
{
    switch (depth) {
    case cd4Bit: return ILC_COLOR4;
    case cd8Bit: return ILC_COLOR8;
    case cd16Bit: return ILC_COLOR16;
    case cd24Bit: return ILC_COLOR24;
    case cd32Bit: return ILC_COLOR32;
    default: return ILC_COLORDDB;
    }
}

// A device-dependent copy of a bitmap for the image list calls (they copy what they get).
HBITMAP ddb_copy(TBitmap* bitmap)
{
    return bitmap ? HBITMAP(CopyImage(bitmap->Handle(), IMAGE_BITMAP, 0, 0, 0)) : nullptr;
}

} // namespace

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::TCustomImageList(TComponent* owner, int width, int height)
    : TComponent(owner), width_(width), height_(height)
{
}

TCustomImageList::~TCustomImageList()
{
    if (handle_)
        ImageList_Destroy(handle_);
}

HIMAGELIST TCustomImageList::Handle()
{
    if (!handle_)
        handle_ = ImageList_Create(width_, height_, color_flags(colorDepth_) | ILC_MASK, 4, 4);
    return handle_;
}

void TCustomImageList::recreate()
{
    if (handle_)
        ImageList_Destroy(handle_);
    // Only the handle is dropped here; Handle() rebuilds it empty on next use, so listeners are
    // told the images are gone.
    handle_ = nullptr;
    Change();
}

void TCustomImageList::SetWidth(int width)
{
    if (width == width_)
        return;
    width_ = width;
    recreate();
}

void TCustomImageList::SetHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    recreate();
}

void TCustomImageList::SetColorDepth(TColorDepth depth)
{
    if (depth == colorDepth_)
        return;
    colorDepth_ = depth;
    recreate();
}

// Asking for the count creates the list if needed, giving 0 on a fresh one.
int TCustomImageList::Count() { return ImageList_GetImageCount(Handle()); }

int TCustomImageList::Add(TBitmap* image, TBitmap* mask)
{
    if (!image)
        return -1;
    HBITMAP picture = ddb_copy(image);
    // The mask is copied as a monochrome bitmap, since the list's mask has one bit per pixel.
    HBITMAP maskCopy = mask ? HBITMAP(CopyImage(mask->Handle(), IMAGE_BITMAP, 0, 0, LR_MONOCHROME)) : nullptr;
    const int index = ImageList_Add(Handle(), picture, maskCopy);
    // The list keeps its own copy, so the temporary copies are freed whether or not the add
    // succeeded.
    DeleteObject(picture);
    if (maskCopy)
        DeleteObject(maskCopy);
    Change();
    return index;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor)
{
    if (!image)
        return -1;
    HBITMAP picture = ddb_copy(image);
    // The colour is resolved to RGB and its high byte cleared, so a system colour constant becomes
    // an actual colour before pixels are compared.
    const int index = ImageList_AddMasked(Handle(), picture, COLORREF(ColorToRGB(maskColor)) & 0xFFFFFF);
    DeleteObject(picture);
    Change();
    return index;
}

int TCustomImageList::AddIcon(HICON icon)
{
    const int index = ImageList_AddIcon(Handle(), icon);
    Change();
    return index;
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask)
{
    HBITMAP picture = ddb_copy(image);
    HBITMAP maskCopy = mask ? HBITMAP(CopyImage(mask->Handle(), IMAGE_BITMAP, 0, 0, LR_MONOCHROME)) : nullptr;
    const bool replaced = ImageList_Replace(Handle(), index, picture, maskCopy);
    DeleteObject(picture);
    if (maskCopy)
        DeleteObject(maskCopy);
    // The temporary bitmaps are freed before the failure is raised, so they are released on both
    // paths.
    if (!replaced)
        throw EInvalidOperation(L"Failed to replace image");
    Change();
}

void TCustomImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EInvalidOperation(L"Invalid image list index");
    ImageList_Remove(Handle(), index);
    Change();
}

void TCustomImageList::Clear()
{
    // An index of -1 removes every image in one call.
    ImageList_Remove(Handle(), -1);
    Change();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled)
{
    if (index < 0 || index >= Count())
        return;
    const UINT style = enabled ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_BLEND50;
    // For a disabled image the foreground colour is the button face, and ILD_BLEND50 mixes it in
    // at half strength; an enabled image uses the list's default.
    ImageList_DrawEx(Handle(), index, canvas->Handle(), x, y, 0, 0, CLR_NONE,
                     enabled ? CLR_DEFAULT : COLORREF(GetSysColor(COLOR_BTNFACE)), style);
}

bool TCustomImageList::GetBitmap(int index, TBitmap* image)
{
    if (!image || index < 0 || index >= Count())
        return false;
    image->SetSize(0, 0);
    image->SetSize(width_, height_);
    ImageList_Draw(Handle(), index, image->Canvas()->Handle(), 0, 0, ILD_TRANSPARENT);
    return true;
}

void TCustomImageList::Change()
{
    if (OnChange)
        OnChange(this);
}

} // namespace vcl
