// The plug-in's small helpers: its yes/no question and boxes, the caption prefix of its own boxes,
// the current user's name, a button sizer, opening a file with the shell, and wildcard patterns
// turned into wide regular expressions.
#pragma once

#include "vcl/StdCtrls.h"

#include <boost/regex.hpp>

#include <string>
#include <windows.h>

class PluginBase;

namespace utils {

// The host's text for `key` with its first "%s" replaced by `argument` (as text: the host's text is
// no format), in a Yes/No question box owned by the plug-in's main window; true exactly when the
// user answers Yes.
bool askYesNoQuestion(PluginBase* plugin, const char* key, const std::wstring& argument);

// The plug-in's name and " - " (empty without a plug-in object or a name).
std::wstring getDialogCaptionPrefix(PluginBase* plugin);

// An error box owned by the main window with the host's text for `key`, under the prefix and the
// host's "text.Error".
void showError(PluginBase* plugin, const char* key);

// A warning box of the application object: the host's text for `key` as a printf-style format of
// the further arguments, under the prefix and the host's "text.Warning".
void showWarning(PluginBase* plugin, const char* key, ...);

// The display name of the user running the process; empty when the system cannot tell it.
std::wstring getCurrentUser();

// Width: caption width + the button's height + 30; then height: caption height + 2.
void setButtonWidthAndHeight(vcl::TButtonControl* button);

// Opens the file with its default program; true when the shell accepted it.
bool openFileInDefaultProgram(HWND owner, const std::wstring& path);

// A wildcard pattern ("?" one character, "*" any run, a blank any white space) as a new regular
// expression owned by the caller. Never throws: a pattern that does not compile matches as Boost
// decides.
boost::wregex* createRegex(const std::wstring& pattern, bool caseSensitive, bool wholeWords);

// Every match of `pattern` in `text` replaced by `replacement` (Boost's default format: $0 is the
// whole match). A pattern that does not compile raises nothing.
std::wstring replaceWithRegex(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement);

} // namespace utils
