// The platform's fixed addresses. The environment variables ORVANTA_API_URL and
// ORVANTA_UPLOAD_URL replace them when set and not empty (tests and the demo point them at the
// mock platform).
#pragma once

#include "vcl/System.h"

namespace OrvApi {

// The API base, whose path is "/v1/ORVANTA"; every request but the upload and the direct download
// starts with it.
vcl::UnicodeString ApiBaseUrl();
// The upload endpoint.
vcl::UnicodeString UploadUrl();

} // namespace OrvApi
