// MessageBoxAccessible: the message dialog's accessibility object, which reads the dialog's whole
// message out as the window's name. It has no children.
#pragma once

#include "vx_accessible.h"

class Tdlg_message;

class MessageBoxAccessible final : public VX::Accessible {
public:
    // A new object for `dialog` (not owned), told the dialog's window; the dialog's selection and
    // focus events are raised for it, so that a reader that was already asking reads it at once.
    static MessageBoxAccessible* create(Tdlg_message* dialog);

    // The dialog is going: the object no longer reads it.
    void detach() override;

protected:
    Accessible* create_new_instance() override;
    int get_child_count() override;
    BSTR get_name(int child) override;
    int get_role(int child) override;
    int get_state(int child) override;
    int get_selection() override;

private:
    explicit MessageBoxAccessible(Tdlg_message* dialog) : dialog_(dialog) {}

    Tdlg_message* dialog_;
};
