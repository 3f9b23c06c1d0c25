// The library's entry controls share one insert/overwrite mode, which the application owns: it is
// asked through the application's message hook and switched on every open form at once. An entry
// control takes part by deriving from VX_insert_mode_control; the form walker (set_insert_mode in
// winlibvx.h) switches every control that does, and passes over every other one.
#pragma once

class VX_insert_mode_control {
public:
    // true: typed characters are inserted; false: they overwrite the character at the caret.
    virtual void set_insert_mode(bool insert) = 0;

protected:
    ~VX_insert_mode_control() = default;
};

// The messages exchanged with the application's message hook (Application->OnMessage).
enum : unsigned {
    // Asks for the current mode: lParam 1 on the way in; the hook leaves the mode (non-zero: insert).
    VX_MSG_GET_INSERT_MODE = 5028,
    // Asks to switch: lParam is the mode wanted (1 insert, 0 overwrite); the hook sets its
    // handled flag when it switched.
    VX_MSG_SET_INSERT_MODE = 5032,
};
