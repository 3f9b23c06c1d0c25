// The plug-in's message boxes and its trace. ShowDebugInfo is the one door to the debug log
// "orvanta_debug.log" in the user's temporary folder: callers pass secrets through MaskSecret.
#pragma once

#include "vcl/SysUtils.h"
#include "vcl/System.h"

#include <cstdint>
#include <windows.h>

namespace MessageUtils {

using vcl::UnicodeString;

// The system's modal message box with OK only, then "[caption] text" to the debugger output.
void ShowError(const UnicodeString& caption, const UnicodeString& text);                   // no owner, error icon
void ShowInfo(const UnicodeString& caption, const UnicodeString& text);                    // no owner, information icon
void ShowInfoModal(HWND owner, const UnicodeString& caption, const UnicodeString& text);   // owned, information, topmost
void ShowInfoModalNonTopmost(HWND owner, const UnicodeString& caption, const UnicodeString& text);

// "[DEBUG][category] message" + LF to the debugger output, and the trimmed line with the time of
// day to the log. Never fails: a log that cannot be written loses that line only.
void ShowDebugInfo(const UnicodeString& category, const UnicodeString& message);

// Cuts a log larger than 1 MiB to its last 500 lines; leaves it as it was on any failure.
void RotateLogFileIfNeeded(const UnicodeString& path);

// All but the last four characters replaced by "*" (a text of four or fewer: all of it).
UnicodeString MaskSecret(const UnicodeString& secret);

// The log line for a trace text at a time of day: "[hh:nn:ss.zzz] " + trimmed text + CR LF.
UnicodeString LogLine(vcl::TDateTime time, const UnicodeString& traceText);

// Tests replace the clock with a fixed one (null restores the real one) and read the number of
// lines this process has written to the log.
void SetClockForTesting(vcl::TDateTime (*clock)());
std::uint32_t LinesWrittenForTesting();

} // namespace MessageUtils
