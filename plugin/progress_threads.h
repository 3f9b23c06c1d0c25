// Starting a progress thread on a transfer record (the procedures are Plugin's
// ProgressBarThreadProc and UploadProgressBarThreadProc).
#pragma once

#include <windows.h>

struct FileDownloadThreadData;

// The period at which a progress thread polls its record and feeds its window.
constexpr DWORD progressPollMilliseconds = 110;

// Starts procedure on the record (default security and stack size, running at once) and closes
// the thread's handle at once: no progress thread is joined. The thread holds a reference to the
// record until its last act, and one to this module (so that the host may unload the plug-in
// while a window is still closing), which the procedure gives back as it ends: the two
// procedures are started only through here. False when the thread could not be made: then there
// is no window, and the record is as it was.
bool StartProgressThread(FileDownloadThreadData* record, LPTHREAD_START_ROUTINE procedure);
