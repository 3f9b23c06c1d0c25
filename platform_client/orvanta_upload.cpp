// Upload into the current project: the file-in-project test, and the upload of one file in three
// requests (the contribution with one document, the file into its container, the container's close).
#include "platform_client/orvanta_api.h"

#include "platform_client/client_requests.h"
#include "platform_client/client_trace.h"
#include "platform_client/platform_addresses.h"
#include "platform_client/reply_check.h"
#include "platform_client/upload_container.h"

#include "plugin/file_download_thread_data.h"
#include "plugin/message_utils.h"
#include "plugin/viewer/viewer_functions.h"
#include "vcl/ClassesStreams.h"
#include "vcl/SysUtils.h"

#include <memory>

namespace OrvApi {

using namespace vcl;

namespace {

// The last component of a path: what follows its last "\", "/" or ":".
UnicodeString last_path_component(const UnicodeString& path)
{
    const std::wstring& text = path.str();
    const size_t cut = text.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? path : UnicodeString(text.substr(cut + 1));
}

// True when a contribution of the listing names `name` among its files or as its own file name.
// Members of another JSON kind than the one read ("files" not an array, an element not an
// object, a "filename" that is null, an object or an array) are passed over.
bool contribution_names(const TJSONObject& contribution, const UnicodeString& name)
{
    UnicodeString text;
    if (const auto* files = dynamic_cast<const TJSONArray*>(contribution.GetValue(L"files")))
        for (int i = 0; i < files->Count(); ++i)
            if (const auto* file = dynamic_cast<const TJSONObject*>(files->Items(i)))
                if (RequiredText(*file, L"filename", text) && text == name)
                    return true;
    return RequiredText(contribution, L"filename", text) && text == name;
}

// The result of an upload-endpoint reply that arrived with code 200: an error reply fails, every
// other body (not JSON, "OK", no or another status) succeeds with `successMessage`. An "error"
// member that is not an object cannot be read as the platform's error, yet the reply still says
// "error": it fails as an unreadable structure rather than passing as a success.
ApiResult endpoint_reply(const UnicodeString& body, const UnicodeString& successMessage)
{
    std::unique_ptr<TJSONValue> parsed(TJSONObject::ParseJSONValue(body));
    bool otherKind = false;
    if (const TJSONObject* error = ErrorReply(parsed.get(), &otherKind))
        return ApiResult(ApiStatus::RESPONSE_ERROR, L"API Error: " + ErrorText(*error));
    if (otherKind)
        return ApiResult(ApiStatus::RESPONSE_ERROR, InvalidStructure);
    return ApiResult(ApiStatus::SUCCESS, successMessage);
}

} // namespace

bool OrvantaApi::IsFileInCurrentProject(const UnicodeString& name)
{
    const auto box = [this](const char* title, const UnicodeString& text) {
        MessageUtils::ShowError(get_text(hostHandle, title), text);
    };
    if (sessionId.IsEmpty()) {
        box("title_error", get_text(hostHandle, "auth_required"));
        return false;
    }
    if (currentProjectId == 0)
        return false;
    try {
        // The host gives one value per loaded file, and ours gives its full path; the platform
        // lists bare file names. So the value's last path component is what is compared (the
        // upload names the file on the platform by that same component).
        const UnicodeString fileName = last_path_component(name);
        httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + sessionId;
        TStringStream response;
        const _di_IHTTPResponse reply =
            httpRequest->Get(baseUrl + L"/contributions?project_id=" + UnicodeString(int(currentProjectId)) +
                                 L"&offset=0&limit=100&expand=files&lang_interface=en",
                             &response);
        if (!reply) {
            box("title_error", get_text(hostHandle, "no_server_response"));
            return false;
        }
        if (reply->StatusCode() != 200) {
            box("title_error", get_text(hostHandle, "server_error") + UnicodeString(reply->StatusCode()));
            return false;
        }
        std::unique_ptr<TJSONValue> parsed(TJSONObject::ParseJSONValue(reply->ContentAsString()));
        if (!parsed) {
            box("title_error", get_text(hostHandle, "invalid_json"));
            return false;
        }
        if (StatusOk(parsed.get())) {
            const auto* object = static_cast<const TJSONObject*>(parsed.get());
            const auto* records = dynamic_cast<const TJSONArray*>(object->GetValue(L"records"));
            if (!records)
                return false;
            for (int i = 0; i < records->Count(); ++i)
                if (const auto* contribution = dynamic_cast<const TJSONObject*>(records->Items(i)))
                    if (contribution_names(*contribution, fileName))
                        return true;
            return false;
        }
        if (const TJSONObject* error = ErrorReply(parsed.get()))
            box("title_api_error", get_text(hostHandle, "api_error") + ErrorText(*error));
        return false;
    } catch (const std::exception& e) {
        box("title_error", get_text(hostHandle, "unexpected_error") + ExceptionMessage(e));
        return false;
    }
}

ApiResult OrvantaApi::PutFileInCurrentProject(const UnicodeString& path, void* threadData)
{
    const auto text = [threadData](const char* key) { return GetThreadText(threadData, key); };
    const auto box = [&text](const char* title, const UnicodeString& message) {
        MessageUtils::ShowError(text(title), message);
    };
    const auto container_failure = [&] {
        box("title_error", text("container_create_failed"));
        return ApiResult(ApiStatus::RESPONSE_ERROR, L"Failed to create container for file");
    };

    if (sessionId.IsEmpty())
        return ApiResult(ApiStatus::AUTHENTICATION_ERROR, L"Authentication required. Please log in first.");
    if (currentProjectId == 0)
        return ApiResult(ApiStatus::RESPONSE_ERROR, text("no_project_selected"));
    // The host's value for a loaded file is its full path (see IsFileInCurrentProject): the file
    // is opened there and named on the platform by the path's last component.
    if (!FileExists(path))
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"File does not exist: " + path);
    if (LowerCase(ExtractFileExt(path)) != L".ifc")
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"File is not an IFC file: " + path);
    try {
        // A test that the file can be opened, before anything is created on the platform.
        { TFileStream probe(path, fmOpenRead | fmShareDenyNone); }

        const UnicodeString fileName = last_path_component(path);
        httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + sessionId;
        httpRequest->CustomHeaders[L"Accept"] = L"application/json";
        httpRequest->CustomHeaders[L"Content-Type"] = L"application/json";

        TJSONObject request;
        request.AddPair(L"project_id", UnicodeString(int(currentProjectId)));
        request.AddPair(L"name", fileName);
        request.AddPair(L"description", L"IFC file uploaded via plugin");
        auto* documents = new TJSONArray;
        request.AddPair(L"documents", documents);
        auto* document = new TJSONObject;
        document->AddPair(L"name", fileName);
        documents->AddElement(document);
        const UnicodeString bodyText = request.ToString();
        Trace(L"Request", L"Request body for container creation: " + bodyText);
        const std::unique_ptr<TMemoryStream> body = JsonBody(bodyText);

        TStringStream response;
        const _di_IHTTPResponse reply = httpRequest->Post(baseUrl + L"/contributions", body.get(), &response);
        if (!reply) {
            box("title_error", text("server_error"));
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"Server response error");
        }
        Trace(L"Response", L"Container creation status code: " + UnicodeString(reply->StatusCode()));
        if (reply->StatusCode() != 200)
            return container_failure();
        const UnicodeString replyText = reply->ContentAsString();
        Trace(L"Response", L"Container creation response: " + replyText);
        std::unique_ptr<TJSONValue> parsed(TJSONObject::ParseJSONValue(replyText));
        if (!parsed)
            return container_failure();

        if (!StatusOk(parsed.get())) {
            if (const TJSONObject* error = ErrorReply(parsed.get()))
                box("title_api_error", text("api_error") + ErrorText(*error));
            return container_failure();
        }
        // An "url" that is null, an object or an array names no address: taken as absent.
        UnicodeString url;
        if (!RequiredText(*static_cast<const TJSONObject*>(parsed.get()), L"url", url)) {
            box("title_error", text("no_url_response"));
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"No URL in response");
        }
        Trace(L"Upload", L"Upload URL received: " + url);
        if (!HasContainer(url)) {
            box("title_error", text("invalid_container_url"));
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"Invalid container URL format");
        }
        const UnicodeString containerId = ContainerIdFromUrl(url);
        Trace(L"Upload", L"Original URL: " + url);
        Trace(L"Upload", L"Container ID extracted: " + containerId);
        if (!IsValidContainerId(containerId)) {
            box("title_error", text("invalid_container_id"));
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"Invalid container ID format");
        }

        Trace(L"Upload", L"Starting file upload...");
        const UnicodeString endpoint = UploadUrl();
        const ApiResult uploaded = UploadFileToContainer(endpoint, containerId, path, 0, threadData);
        if (!uploaded.IsSuccess()) {
            box("title_error", text("upload_failed") + uploaded.GetErrorMessage());
            return uploaded;
        }
        const ApiResult closed = CloseContainer(endpoint, containerId);
        if (!closed.IsSuccess()) {
            box("title_error", text("finalize_failed") + closed.GetErrorMessage());
            return closed;
        }
        return ApiResult(ApiStatus::SUCCESS, text("upload_success"));
    } catch (const std::exception& e) {
        const UnicodeString message = ExceptionMessage(e);
        box("title_error", text("unexpected_error") + message);
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"Unexpected error: " + message);
    }
}

ApiResult OrvantaApi::UploadFileToContainer(const UnicodeString& endpoint, const UnicodeString& containerId,
                                            const UnicodeString& path, int documentIndex, void* threadData)
{
    try {
        const UnicodeString url = ContainerUploadAddress(endpoint, containerId, documentIndex);
        Trace(L"Upload", L"Uploading file to URL: " + url);
        httpRequest->CustomHeaders[L"Content-Type"] = L"application/octet-stream";
        httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + sessionId;

        // The file is the request body as a stream: the HTTP layer reads and sends it in pieces,
        // so a model of any size is never held whole in memory. It is closed on every path.
        TFileStream file(path, fmOpenRead | fmShareDenyWrite);
        const std::int64_t size = file.Size();
        Trace(L"Upload", L"File size for upload: " + UnicodeString(static_cast<long long>(size)) + L" bytes");
        TStringStream response;
        const _di_IHTTPResponse reply = httpRequest->Post(url, &file, &response);
        if (auto* record = static_cast<FileDownloadThreadData*>(threadData)) {
            record->totalSize = size;
            record->currentSize = size;
        }
        if (!reply)
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"No response during file upload");
        Trace(L"Response", L"File upload status code: " + UnicodeString(reply->StatusCode()));
        if (reply->StatusCode() != 200)
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"File upload error: " + UnicodeString(reply->StatusCode()));
        const UnicodeString replyText = reply->ContentAsString();
        Trace(L"Response", L"File upload response: " + replyText);
        // The caller may pass no record: the success message is then empty, without the box that
        // GetThreadText shows for a missing record.
        return endpoint_reply(replyText, threadData ? GetThreadText(threadData, "upload_success") : UnicodeString());
    } catch (const std::exception& e) {
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"Error during file upload: " + ExceptionMessage(e));
    }
}

ApiResult OrvantaApi::CloseContainer(const UnicodeString& endpoint, const UnicodeString& containerId)
{
    try {
        const UnicodeString url = ContainerCloseAddress(endpoint, containerId);
        Trace(L"Response", L"Closing container with URL: " + url);
        httpRequest->CustomHeaders[L"Content-Type"] = L"application/octet-stream";
        httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + sessionId;
        TMemoryStream empty;
        TStringStream response;
        const _di_IHTTPResponse reply = httpRequest->Post(url, &empty, &response);
        if (!reply)
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"No response during container close");
        Trace(L"Response", L"Container close status code: " + UnicodeString(reply->StatusCode()));
        if (reply->StatusCode() != 200)
            return ApiResult(ApiStatus::RESPONSE_ERROR, L"Container close error: " + UnicodeString(reply->StatusCode()));
        const UnicodeString replyText = reply->ContentAsString();
        Trace(L"Response", L"Container close response: " + replyText);
        return endpoint_reply(replyText, L"Container closed successfully");
    } catch (const std::exception& e) {
        return ApiResult(ApiStatus::UNKNOWN_ERROR, L"Error during container close: " + ExceptionMessage(e));
    }
}

} // namespace OrvApi
