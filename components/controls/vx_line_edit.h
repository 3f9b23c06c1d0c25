// VX_line_edit: the single-line entry control that remembers the text it held when it was
// entered, puts it back on Esc and sets Modified on leaving when the text differs from it.
#pragma once

#include "vx_standard_edit.h"

class VX_line_edit : public VX_standard_edit {
public:
    explicit VX_line_edit(vcl::TComponent* owner) : VX_standard_edit(owner) {}

    void save_contents() override { oldText_ = Text(); }
    void return_contents() override { SetText(oldText_); }
    // The text saved on entering (a copy). Only the 32-bit build defines it.
    vcl::UnicodeString get_old_text() const;

protected:
    void DoExit() override
    {
        SetModified(Text() != oldText_);
        VX_standard_edit::DoExit();
    }

private:
    vcl::UnicodeString oldText_;
};
