// The check box of the 32-bit build: its text in its font colour on a transparent background, so
// that it sits on gradient or coloured faces.
#pragma once

#include "vcl/StdCtrls.h"

class VX_check_box : public vcl::TCheckBox {
public:
    explicit VX_check_box(vcl::TComponent* owner) : vcl::TCheckBox(owner) {}

    // The colour request (reflected by the parent as CN_CTLCOLORSTATIC, or received directly as
    // WM_CTLCOLORSTATIC) is answered here and goes no further.
    void WndProc(vcl::TMessage& message) override;
};
