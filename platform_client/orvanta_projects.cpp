// Projects and the current project.
#include "platform_client/orvanta_api.h"

#include "platform_client/client_requests.h"
#include "platform_client/client_trace.h"
#include "platform_client/forms/project_selector.h"
#include "platform_client/record_reading.h"
#include "platform_client/reply_check.h"

namespace OrvApi {

using namespace vcl;

namespace {

// search and expand are added only when non-empty, and owner_id only when positive. For example,
// (0, 10, "", "name", "asc", "owner", 0, false, "en") gives
// "offset=0&limit=10&sort_by=name&order_by=asc&expand=owner&is_owner_entity=false&lang_interface=en".
UnicodeString projects_query(int offset, int limit, const UnicodeString& search, const UnicodeString& sortBy,
                             const UnicodeString& orderBy, const UnicodeString& expand, int ownerId,
                             bool isOwnerEntity, const UnicodeString& lang)
{
    UnicodeString query = L"offset=" + UnicodeString(offset) + L"&limit=" + UnicodeString(limit);
    if (!search.IsEmpty())
        query += L"&search=" + search;
    query += L"&sort_by=" + sortBy + L"&order_by=" + orderBy;
    if (!expand.IsEmpty())
        query += L"&expand=" + expand;
    if (ownerId > 0)
        query += L"&owner_id=" + UnicodeString(ownerId);
    query += UnicodeString(L"&is_owner_entity=") + (isOwnerEntity ? L"true" : L"false");
    query += L"&lang_interface=" + lang;
    return query;
}

// Frees the dialog however SelectCurrentProject leaves it, an exception included.
struct DialogGuard {
    // Must not be null: the destructor calls Free on it without a check.
    TformProjectSelector* dialog;
    ~DialogGuard() { dialog->Free(); }
};

} // namespace

ApiResult OrvantaApi::ObtainProjectsFromServer(int offset, int limit, const UnicodeString& search,
                                               const UnicodeString& sortBy, const UnicodeString& orderBy,
                                               const UnicodeString& expand, int ownerId, bool isOwnerEntity,
                                               const UnicodeString& lang)
{
    if (sessionId.IsEmpty())
        return ApiResult(ApiStatus::AUTHENTICATION_ERROR, L"Not authenticated. Please log in first.");
    // Cleared before the request, so every failure leaves the list empty rather than stale.
    projects.clear();
    try {
        const UnicodeString url = baseUrl + L"/projects?" +
                                  projects_query(offset, limit, search, sortBy, orderBy, expand, ownerId,
                                                 isOwnerEntity, lang);
        httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + sessionId;
        TStringStream response;
        const _di_IHTTPResponse reply = httpRequest->Get(url, &response);
        if (!reply)
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"No response from server");
        Trace(L"Response", L"Status code: " + UnicodeString(reply->StatusCode()));
        ReplyRules rules;
        rules.errorReplyStep = false; // an error reply is only an invalid structure here
        const CheckedReply checked = CheckReply(reply.get(), rules);
        if (!checked.passed)
            return ApiResult(ApiStatus::RESPONSE_ERROR, checked.failure);
        const TJSONObject& object = *checked.Object();
        // total is used only in the trace below.
        const int total = object.GetValue<int>(L"total");
        // A "records" of another kind than an array names no records: the listing is empty, as
        // when the member is missing. An element that is not an object is passed over.
        if (const auto* records = dynamic_cast<const TJSONArray*>(object.GetValue(L"records")))
            for (const TJSONValue* element : *records) {
                const auto* record = dynamic_cast<const TJSONObject*>(element);
                if (!record) {
                    Trace(L"Projects", L"Skipped a project record that is not an object: " + element->ToString());
                    continue;
                }
                Project project;
                ReadProject(*record, project);
                // Projects are appended in the order the server lists them.
                projects.push_back(project);
                Trace(L"Projects", L"Retrieved project ID: " + UnicodeString(project.id) + L" - " + project.name);
            }
        Trace(L"Projects", L"Retrieved " + UnicodeString(int(projects.size())) + L" projects out of " +
                               UnicodeString(total) + L" available");
        return ApiResult(ApiStatus::SUCCESS, L"Retrieved projects successfully");
    } catch (const std::exception& e) {
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"Unexpected error: " + ExceptionMessage(e));
    }
}

ApiResult OrvantaApi::SelectCurrentProject()
{
    if (sessionId.IsEmpty())
        return ApiResult(ApiStatus::AUTHENTICATION_ERROR, L"Not authenticated. Please log in first.");
    // Asks for the first 10 projects by name, ascending, with the owner expanded. Only those are
    // offered in the dialog.
    ApiResult listing = ObtainProjectsFromServer(0, 10, L"", L"name", L"asc", L"owner", 0, false, L"en");
    if (!listing.IsSuccess())
        return listing;
    // An empty listing is reported as a RESPONSE_ERROR, and no dialog is made.
    if (projects.empty())
        return ApiResult(ApiStatus::RESPONSE_ERROR, L"No available projects");
    // The guard frees the dialog on every return below, and on an exception.
    const DialogGuard guard{New<TformProjectSelector>(nullptr, hostHandle)};
    guard.dialog->setProjects(projects);
    // A cancel leaves the previous current project unchanged.
    if (guard.dialog->ShowModal() != mrOk)
        return ApiResult(ApiStatus::RESPONSE_ERROR, L"Project selection was cancelled");
    SetCurrentProject(guard.dialog->selectedProjectId, guard.dialog->selectedProjectName);
    Trace(L"Project Selection", L"Selected project: ID=" + UnicodeString(guard.dialog->selectedProjectId) +
                                    L", Name=" + guard.dialog->selectedProjectName);
    return ApiResult(ApiStatus::SUCCESS, L"Project selected successfully");
}

void OrvantaApi::SetCurrentProject(int id, const UnicodeString& name)
{
    // The id is stored unchecked. Zero means no project to SelectIfcFileFromCurrentProject.
    currentProjectId = id;
    currentProjectName = name;
    TraceToDebugger(L"Ustawiono aktualny projekt: ID=" + UnicodeString(id) + L", Nazwa=" + name);
}

} // namespace OrvApi
