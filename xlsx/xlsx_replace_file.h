// Writing a file so that a reader never sees half of it and a failure keeps the old one.
#pragma once

#include "vcl/System.h"

#include <string>

namespace xlsx {

// Writes `bytes` to a new file beside `target` and, once it is complete and flushed, puts it in
// the target's place. EXLSError naming the target and the system's reason when any step fails;
// the target is then as it was (an old file kept, none made) and the new file removed.
void replace_file(const vcl::UnicodeString& target, const std::string& bytes);

} // namespace xlsx
