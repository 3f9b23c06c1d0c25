// The errors that the Classes lists share, with the VCL's texts.
#pragma once

#include "vcl/System.h"

namespace vcl {

// "List index out of bounds (index)".
UnicodeString ListIndexMessage(int index);
// EListError with that text.
[[noreturn]] void RaiseListIndexError(int index);

} // namespace vcl
