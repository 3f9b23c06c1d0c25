// Small pieces that every operation of the platform client shares.
#pragma once

#include "vcl/ClassesStreams.h"
#include "vcl/Json.h"
#include "vcl/NetHttp.h"

#include <exception>
#include <memory>

namespace OrvApi {

using vcl::UnicodeString;

// The request body of a JSON object: its compact text in the system's ANSI code page.
std::unique_ptr<vcl::TMemoryStream> JsonBody(const UnicodeString& jsonText);
// The message of a caught exception: the run time's Message, else what() read as UTF-8.
UnicodeString ExceptionMessage(const std::exception& e);
// Every reply header as "name: value" + CR LF, in order.
UnicodeString HeaderLines(const vcl::IHTTPResponse& reply);

} // namespace OrvApi
