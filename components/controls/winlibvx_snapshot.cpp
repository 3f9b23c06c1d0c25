// A canvas snapshot as PNG.
#include "winlibvx.h"

#include "vcl/PngImage.h"

#include <memory>

vcl::TMemoryStream* take_png_from_canvas(vcl::TCanvas* canvas, vcl::TRect* r)
{
    if (!canvas || !r || r->Width() <= 0 || r->Height() <= 0)
        return nullptr;
    try {
        vcl::TBitmap bitmap;
        bitmap.SetPixelFormat(vcl::pf24bit);
        bitmap.SetSize(r->Width(), r->Height());
        // CAPTUREBLT: a window canvas then shows the layered windows over it as the screen does.
        if (!BitBlt(bitmap.Canvas()->Handle(), 0, 0, r->Width(), r->Height(), canvas->Handle(), r->Left, r->Top,
                    SRCCOPY | CAPTUREBLT))
            return nullptr;
        vcl::TPngImage png;
        png.Assign(&bitmap);
        auto stream = std::make_unique<vcl::TMemoryStream>();
        png.SaveToStream(stream.get());
        stream->SetPosition(0);
        return stream.release();
    } catch (const std::exception&) {
        return nullptr;
    }
}
