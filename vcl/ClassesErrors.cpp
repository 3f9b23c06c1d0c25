#include "vcl/ClassesErrors.h"

#include "vcl/System.h"

namespace vcl {

void RaiseListIndexError(int index)
{
    throw EListError(L"List index out of bounds (" + UnicodeString(index) + L")");
}

} // namespace vcl
