// The entry cycle that the single-line and the multi-line edit share: Esc puts back the saved
// contents and sets Aborted, every entry clears it, the contents are saved on the first entry after
// a completed exit (so after a refused exit the first entry's contents stay for the next Esc), and
// the exit event may refuse the exit, which keeps the focus on the control. Also the parts of the
// two edits around it: their edit button and its F4 click, and the focus taken through the form.
#pragma once

#include "vx_edit_button.h"

#include "vcl/Controls.h"

#include <functional>
#include <windows.h>

// The exit event of the entry controls: a handler that clears `accept` refuses the exit.
using TVXExitEvent = std::function<void(vcl::TObject* sender, bool& accept)>;

namespace vx_entry {

class EntryCycle {
public:
    bool aborted() const { return aborted_; }
    bool save_pending() const { return savePending_; }

    // Entering: Aborted is cleared.
    void enter() { aborted_ = false; }
    // After the framework's enter handling: `save` runs when the previous exit was completed.
    void save_once(const std::function<void()>& save);
    // Esc: `restore` puts the saved contents back, `select` selects them; Aborted is set.
    void escape(const std::function<void()>& restore, const std::function<void()>& select);
    // Asks `handler`, when assigned, whether `control` may be left. A refused exit shows the
    // control when it was hidden, runs `restore` when given and puts the focus back on the
    // control: the answer is false and the exit is not completed.
    bool ask_exit(vcl::TWinControl* control, const TVXExitEvent& handler,
                  const std::function<void()>& restore = {});
    // An accepted exit: the next entry saves the contents.
    void exit_completed() { savePending_ = true; }

private:
    bool savePending_ = true;
    bool aborted_ = false;
};

// The edit button of an entry control: owned by and placed on `control`, 18 pixels wide, hidden.
VX_edit_button* make_edit_button(vcl::TWinControl* control);

// F4 clicks a visible edit button (its OnClick, with the button as sender).
void click_on_f4(WORD key, VX_edit_button* button);

// The control takes the focus through its form, and only when it has one and can take the focus.
void focus_through_form(vcl::TWinControl* control);

} // namespace vx_entry
