// What the parts of the Controls unit share among themselves (and with Forms, whose canvas is a
// control canvas); not for use outside vcl/.
#pragma once

#include "vcl/Controls.h"

namespace vcl::detail {

// The window property that links a window to its control, and the one that keeps the original
// window procedure of a subclassed system control (needed to the end of the window's life).
constexpr const wchar_t* controlProperty = L"VclControl";
constexpr const wchar_t* defaultProcProperty = L"VclDefaultProc";

// The control whose window is being created on this thread: its first messages arrive before
// CreateWindowEx returns.
extern thread_local TWinControl* creatingControl;
// The control under the mouse and the windowless control that has the mouse captured.
extern thread_local TControl* mouseControl;
extern thread_local TControl* captureControl;

inline bool is_mouse_message(UINT msg)
{
    return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL;
}

// The canvas of a control: the paint DC while painting; outside painting the canvas can still
// measure text, on a screen-compatible DC of its own.
class TControlCanvas : public TCanvas {
public:
    ~TControlCanvas() override { release(); }
    void release()
    {
        if (measureDc_) {
            DeselectObjects();
            dc_ = nullptr;
            DeleteDC(measureDc_);
            measureDc_ = nullptr;
        }
    }

protected:
    void CreateHandle() override
    {
        measureDc_ = CreateCompatibleDC(nullptr);
        dc_ = measureDc_;
    }

private:
    HDC measureDc_ = nullptr;
};

// A control's canvas on a paint DC for the length of one painting, in the control's font (and
// its colour as the brush when asked); the canvas lets go of the DC on every path out, so that a
// painting that throws leaves no canvas on a DC that is gone.
class PaintingCanvas {
public:
    PaintingCanvas(TCanvas* canvas, HDC dc, TControl* control, bool brushInControlColor) : canvas_(canvas)
    {
        static_cast<TControlCanvas*>(canvas)->release();
        canvas->SetHandle(dc);
        canvas->Font()->Assign(control->Font());
        if (brushInControlColor)
            canvas->Brush()->SetColor(control->Color());
    }
    ~PaintingCanvas() { canvas_->SetHandle(nullptr); }
    PaintingCanvas(const PaintingCanvas&) = delete;
    PaintingCanvas& operator=(const PaintingCanvas&) = delete;

private:
    TCanvas* canvas_;
};

} // namespace vcl::detail
