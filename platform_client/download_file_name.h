// Where a downloaded file goes. The file name comes from the platform and is not trusted: the file
// must land inside the user's temporary folder, whatever the name holds.
#pragma once

#include "vcl/System.h"

namespace OrvApi {

using vcl::UnicodeString;

// The name reduced to its last path component: everything up to the last "\", "/" or ":" is
// dropped (a folder part, "..", a drive), then trailing blanks and dots, which Windows drops itself.
// "" when nothing usable is left: an empty name, "." or "..", a reserved device name (CON, PRN,
// AUX, NUL, COM1-9, LPT1-9, with or without an extension, any letter case), or a character that a
// Windows file name cannot hold (below U+0020, or one of < > " | ? *).
UnicodeString SafeDownloadName(const UnicodeString& fileName);

// The user's temporary folder (ending with a separator) joined with SafeDownloadName(fileName);
// "" when the name is refused or when the system names no temporary folder.
UnicodeString DownloadPathFor(const UnicodeString& fileName);

} // namespace OrvApi
