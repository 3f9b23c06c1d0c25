// Runs a script of host actions on the user-interface thread, one step a line:
//   click <button text>     a person's click on the ribbon button with that text
//   click-id <id>           the same by button id
//   answer <caption>        the next dialog of the host's window gets its button of that caption
//                           pressed (see dialog_watcher.h); every dialog is written to standard
//                           output as "dialog: class=... caption=... text=..."
//   answer #<n>             the same with the dialog's n-th push button (for buttons without text)
//   answer <button> down <n>  the same after the dialog's grid has moved n rows down, as the Down
//                           key would (a choice of a selector's row)
//   progress <caption> [when <text>]
//                           the next progress window (a window of another thread of the host's
//                           process, see progress_watcher.h) that shows an enabled button of that
//                           caption, and the text when one is given, gets the button pressed; queued
//                           before the click like an answer; every progress window is written to
//                           standard output as "progress <n>: caption=... label=... button=..."
//   progress-close [when <text>]
//                           the next progress window (showing the text, when one is given) is
//                           closed with the close box of its title bar; queued like a press
//   mark <text>             writes mark("<text>") into the journal, between the plug-in's calls
//   wait <milliseconds>     lets the host's window work (messages, timers) for that long
//   screenshot <path>       saves the viewer's window as it is on the screen (PNG; not with --hidden)
//   dialog-pictures <folder>  from then on each dialog is saved there as a PNG before it is
//                           answered ("picture: <path>" on standard output)
//   dump-ribbon             writes the ribbon and the loaded models to standard output
//   open <path> | add <path>  the host opens or adds a model file itself
//   quit                    ends the script (the end of the file does too)
// Blank lines and lines starting with "#" are skipped. A step that cannot be done is reported
// on standard output as "script error: ..." and makes the host's exit code 1, as does an answer
// or a press left unused at the end.
#pragma once

#include <string>
#include <vector>

// Runs the steps; answers false when a step failed.
bool run_script(const std::vector<std::wstring>& steps);

// Reads a script file's lines (UTF-8); an unreadable file gives no lines and false.
bool read_script(const std::wstring& path, std::vector<std::wstring>& steps);

// Lets the host's window handle its messages for the given time.
void pump_messages(unsigned milliseconds);
