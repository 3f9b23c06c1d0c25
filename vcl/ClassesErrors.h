// The errors that the Classes lists share, with the VCL's texts.
#pragma once

namespace vcl {

// EListError "List index out of bounds (index)".
[[noreturn]] void RaiseListIndexError(int index);

} // namespace vcl
