// The flat group box of the 32-bit build: a face filled flat, an etched two-colour frame and the
// caption over the frame on the face colour. The base of the check group and the label group.
#pragma once

#include "vcl/StdCtrls.h"

class VX_GroupBox : public vcl::TGroupBox {
public:
    explicit VX_GroupBox(vcl::TComponent* owner);

    vcl::TColor ColorBorderLo() const { return colorBorderLo_; }
    vcl::TColor ColorBorderHi() const { return colorBorderHi_; }
    // Index 0 is ColorBorderLo, 1 ColorBorderHi; any other index changes nothing.
    void setColors(int index, vcl::TColor color);
    bool ShowBorder() const { return showBorder_; }
    // Off: neither the frame nor the caption is drawn.
    void setShowBorder(bool showBorder);

    // The face is painted whole by Paint: erasing first would only flicker.
    void WndProc(vcl::TMessage& message) override;

protected:
    void Paint() override;

private:
    vcl::TColor colorBorderLo_ = vcl::clBtnShadow;
    vcl::TColor colorBorderHi_ = vcl::clBtnHighlight;
    bool showBorder_ = true;
};
