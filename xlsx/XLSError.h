// The one error the workbook writer raises: a workbook it cannot make or a file it cannot write.
#pragma once

#include "vcl/System.h"

namespace xlsx {

class EXLSError : public vcl::Exception {
public:
    using vcl::Exception::Exception;
};

} // namespace xlsx
