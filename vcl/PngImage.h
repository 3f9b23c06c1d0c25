// Stand-in for the VCL's PngImage unit: TPngImage, a PNG picture decoded and encoded by the
// platform's imaging component (windowscodecs), drawn with its alpha channel.
#pragma once

#include "vcl/ClassesStreams.h"
#include "vcl/Graphics.h"

#include <cstdint>
#include <vector>

namespace vcl {

VCL_EXCEPTION(EPNGError, Exception);
VCL_EXCEPTION(EPNGInvalidFileHeader, EPNGError);
VCL_EXCEPTION(EPngUnexpectedEnd, EPNGError);
VCL_EXCEPTION(EPngInvalidCRC, EPNGError);
VCL_EXCEPTION(EPNGSizeExceeds, EPNGError);
VCL_EXCEPTION(EPNGNotExists, EPNGError);
VCL_EXCEPTION(EPNGCouldNotLoadResource, EPNGError);
VCL_EXCEPTION(EPNGHeaderNotPresent, EPNGError);

// The picture is held as straight (not premultiplied) 32-bit BGRA pixels, top-down. Loading
// replaces it whole or, when it raises, leaves it as it was.
class TPngImage : public TGraphic {
public:
    TPngImage();
    ~TPngImage() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Stretched to rect; a picture with transparent or translucent pixels is blended over what
    // the canvas holds (AlphaBlend), an opaque one copied.
    void Draw(TCanvas* canvas, const TRect& rect) override;

    // From another PNG image, or from a bitmap as the VCL does: an opaque picture, in which a
    // Transparent bitmap's transparent colour becomes fully transparent pixels.
    void Assign(TPersistent* source) override;

    // Reads one PNG from the stream's position up to and including its IEND chunk, and leaves
    // the position after it. EPNGInvalidFileHeader when the signature is wrong,
    // EPngUnexpectedEnd when the stream ends first, EPngInvalidCRC for a damaged chunk,
    // EPNGSizeExceeds beyond 65535 pixels either way, EPNGError when the data does not decode.
    void LoadFromStream(TStream* stream);
    // EPNGNotExists for a missing file.
    void LoadFromFile(const UnicodeString& path);
    // The RCDATA resource of that name; EPNGCouldNotLoadResource when the module has none.
    void LoadFromResourceName(HINSTANCE instance, const UnicodeString& name);
    // Writes the picture at the stream's position: 8-bit RGBA when it has transparent or
    // translucent pixels, 8-bit RGB otherwise. EPNGHeaderNotPresent for an empty image.
    void SaveToStream(TStream* stream);
    // The file is created (or emptied) only once the picture is encoded.
    void SaveToFile(const UnicodeString& path);

private:
    void SetPixels(int width, int height, std::vector<std::uint32_t>&& pixels);
    // The PNG file's bytes.
    std::vector<Byte> Encoded() const;
    // The pixels premultiplied, as AlphaBlend takes them; made at the first draw.
    TBitmap* DrawingBitmap();

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    bool translucent_ = false;
    TBitmap drawing_;
};

} // namespace vcl
