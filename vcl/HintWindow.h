// The VCL's hint window (part of its Controls unit): a borderless top-most pop-up that shows a
// short text near the mouse without taking the focus or the activation.
#pragma once

#include "vcl/Controls.h"

namespace vcl {

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* owner);

    // Shows the hint with `text` at `rect` (screen coordinates), above every other window.
    virtual void ActivateHint(TRect rect, const UnicodeString& text);
    virtual void ActivateHintData(TRect rect, const UnicodeString& text, void* data);
    // The rectangle (at 0, 0) the text needs, wrapped at maxWidth.
    virtual TRect CalcHintRect(int maxWidth, const UnicodeString& hint, void* data);
    // Hides the window (and destroys it).
    void ReleaseHandle();
    // Whether the hint is on the screen.
    bool Active() const { return active_; }

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    bool TopLevelWindow() const override { return true; }

private:
    bool active_ = false;
};

} // namespace vcl
