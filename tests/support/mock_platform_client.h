// The tests' side of the mock platform's control interface (tests/platform/mock_platform.py),
// spoken over WinHTTP directly so that it does not lean on the HTTP layer under test. The mock's
// origin comes from ORVANTA_MOCK_URL (set by tests/platform/with_mock_platform.py).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mock_platform {

// One request the mock received.
struct Request {
    std::string method;
    std::string target; // as received: path and raw query
    std::string path;
    std::string query;  // raw; "" without "?"
    std::vector<std::pair<std::string, std::string>> headers; // in order received
    std::string body;   // the exact bytes
    // The value of the first header of that name (case-insensitive); "" when absent.
    std::string header(const std::string& name) const;
    bool has_header(const std::string& name) const;
};

// The origin ("http://127.0.0.1:PORT") and the API base; empty when the mock is not running.
std::wstring origin();
std::wstring api_url();

// A control request; answers the reply body (UTF-8). Throws std::runtime_error when the mock
// cannot be reached or refuses.
std::string control(const std::wstring& method, const std::wstring& name, const std::string& json_body = "");

// Default data, no faults, no sessions, an empty request record.
void reset();
// Queues a fault (a JSON object text, see tests/platform/platform_faults.py).
void fault(const std::string& json);
// Every request received since the last reset.
std::vector<Request> requests();
// A session of the user without a login (the bearer token).
std::string open_session(int user_id);

} // namespace mock_platform
