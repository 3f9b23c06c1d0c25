/*
 * Builds the shared out-of-bounds text and raises it as EListError for the list classes.
 */
#include "vcl/ClassesErrors.h"

namespace vcl {

UnicodeString ListIndexMessage(int index) { return L"List index out of bounds (" + UnicodeString(index) + L")"; }

void RaiseListIndexError(int index) { throw EListError(ListIndexMessage(index)); }

} // namespace vcl
