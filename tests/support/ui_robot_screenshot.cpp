// The robot's pictures: what a window shows on the screen, copied from the screen and encoded
// as PNG by the platform's imaging component (windowscodecs).
#include "ui_robot.h"

#include <objbase.h>
#include <wincodec.h>

#include <vector>

namespace ui_robot {

namespace {

template <typename T> struct ComPtr {
    T* p = nullptr;
    ~ComPtr()
    {
        if (p)
            p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// The window's pixels as 32-bit BGRA rows, top-down.
bool capture(HWND window, int& width, int& height, std::vector<BYTE>& pixels)
{
    RECT bounds{};
    if (!GetWindowRect(window, &bounds))
        return false;
    width = bounds.right - bounds.left;
    height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0)
        return false;
    // The window on top, drawn, before the screen is read.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Under Wine a window draws into a surface that reaches the screen only when its thread is idle,
    // at most every 50 ms, or the screen still shows what the window was before. Looking for
    // messages (leaving them queued) a few times, apart, lets this thread's own windows get there;
    // another thread's window gets the same time to.
    for (int i = 0; i < 3; ++i) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(60);
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY) != FALSE;
        GdiFlush();
        pixels.assign(static_cast<BYTE*>(bits), static_cast<BYTE*>(bits) + size_t(width) * size_t(height) * 4);
        // Opaque: the screen leaves the alpha bytes empty.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 0xFF;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

bool encode_png(const std::wstring& path, int width, int height, std::vector<BYTE>& pixels)
{
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))))
        return false;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(factory->CreateStream(stream.out())) || FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) ||
        FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.out(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
        FAILED(frame->SetSize(UINT(width), UINT(height))))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (FAILED(frame->SetPixelFormat(&format)))
        return false;
    if (format != GUID_WICPixelFormat32bppBGRA) {
        // The encoder wants 24-bit pixels: drop the alpha bytes.
        if (format != GUID_WICPixelFormat24bppBGR)
            return false;
        std::vector<BYTE> rgb;
        rgb.reserve(size_t(width) * size_t(height) * 3);
        for (size_t i = 0; i < pixels.size(); i += 4)
            rgb.insert(rgb.end(), {pixels[i], pixels[i + 1], pixels[i + 2]});
        pixels.swap(rgb);
    }
    const UINT stride = UINT(pixels.size() / size_t(height));
    return SUCCEEDED(frame->WritePixels(UINT(height), stride, UINT(pixels.size()), pixels.data())) &&
           SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

} // namespace

bool save_screenshot(HWND window, const std::wstring& path)
{
    int width = 0, height = 0;
    std::vector<BYTE> pixels;
    if (!capture(window, width, height, pixels))
        return false;
    // The robot runs on threads of its own: COM is set up for the time of the call.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const bool saved = encode_png(path, width, height, pixels);
    if (SUCCEEDED(init))
        CoUninitialize();
    return saved;
}

} // namespace ui_robot
