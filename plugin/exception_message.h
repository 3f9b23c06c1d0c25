// The text that a caught exception carries, for the command handlers' error boxes.
#pragma once

#include "vcl/System.h"

#include <exception>
#include <windows.h>

// The VCL exception's message; any other exception's text, which the run time gives in UTF-8.
inline vcl::UnicodeString exceptionMessage(const std::exception& exception)
{
    if (const auto* vclException = dynamic_cast<const vcl::Exception*>(&exception))
        return vclException->Message;
    return vcl::code_page_to_wide(exception.what(), CP_UTF8);
}
