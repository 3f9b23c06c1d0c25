// Stand-in for the VCL's IOUtils unit: the path class.
#pragma once

#include "vcl/SysUtils.h"

namespace vcl {

class TPath {
public:
    // `path2` joined to `path1` with a "\" between them unless `path1` ends in "\", "/" or ":".
    // An empty part gives the other; a rooted `path2` ("\x", "/x", "C:x", "C:\x") replaces
    // `path1`, so a name that may carry a drive or folder must be reduced to its last part
    // first. EArgumentException "Illegal characters in path" for control characters, '"', '<',
    // '>' or '|' in either part.
    static UnicodeString Combine(const UnicodeString& path1, const UnicodeString& path2);

// <windows.h> makes GetTempPath a macro for GetTempPathW: answer to both names.
#pragma push_macro("GetTempPath")
#undef GetTempPath
    // The user's temporary folder in its long form, with a trailing "\"; empty when the system
    // has none.
    static UnicodeString GetTempPath();
    static UnicodeString GetTempPathW() { return GetTempPath(); }
#pragma pop_macro("GetTempPath")
};

} // namespace vcl
