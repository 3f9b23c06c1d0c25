// The save dialog of the grids' export: the system's save dialog with the template
// "VX_SAVE_DIALOG" below it (resources/vx_save_dialog.rc, linked into every module that shows
// it), whose check box asks to open the saved file in its default program.
#pragma once

#include "vcl/Dialogs.h"

class VX_save_dialog : public vcl::TSaveDialog {
public:
    // Id of the template's check box.
    static constexpr int open_after_save_box = 1;

    explicit VX_save_dialog(vcl::TComponent* owner);

    // Whether the user left the check box ticked; true after construction.
    bool OpenAfterSave() const { return openAfterSave_; }
    void SetOpenAfterSave(bool value) { openAfterSave_ = value; }

    // Shown: the check box gets the translated text (every time, so that a translated dialog never
    // shows the template's own text) and is ticked as the flag says. Each command reads it back.
    void WndProc(vcl::TMessage& message) override;

private:
    bool openAfterSave_ = true;
};
