// File download: the texts of the transfer record, the download path and the download itself.
//
// Mended against the platform's plain reading of a download:
// - A body is received into a temporary file beside the target and moved over the target only
//   when the download succeeded, so that a failed download never leaves a file (nor replaces an
//   older one) that the command could take for the download; the result says whether it worked.
// - The platform's file name is reduced to its last path component (download_file_name.h); a name
//   with nothing usable left is refused before any request.
// - Of the contribution's documents the one whose name is the chosen file name is downloaded; the
//   first document only when none matches.
// - Bodies stream to disk: only the first bytes decide between the file and a metadata record, and
//   only the file's start is read for the trace, so memory does not grow with the file.
// - A body cut off before the length that the server announced is a failed download.
#include "platform_client/orvanta_api.h"

#include "platform_client/client_requests.h"
#include "platform_client/client_trace.h"
#include "platform_client/download_file_name.h"
#include "platform_client/reply_check.h"

#include "plugin/file_download_thread_data.h"
#include "plugin/message_utils.h"
#include "vcl/ClassesStreams.h"
#include "vcl/IOUtils.h"
#include "vcl/Json.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <windows.h>

namespace OrvApi {

using namespace vcl;

namespace {

// The keys that GetThreadText answers, in the order it compares them.
const char* const threadTextKeys[] = {
    "title_error", "title_success", "title_info", "auth_required", "no_project_selected", "found_ifc_downloading",
    "no_ifc_files", "project_empty", "title_api_error", "api_error", "invalid_json", "server_error",
    "no_server_response", "unexpected_error", "invalid_file_information", "file_save_error",
    "direct_download_failed", "direct_download_error", "file_save_failed", "file_create_error", "download_error",
    "download_failed", "document_id_not_found", "no_documents_found", "documents_not_found_in_record",
    "cannot_parse_contribution_json", "upload_failed", "upload_success", "finalize_failed", "invalid_container_id",
    "invalid_container_url", "no_url_response", "container_create_failed"};

// A metadata record is a few hundred bytes; a body beginning with "{" beyond this is not read
// whole, it counts as a record that does not parse.
constexpr std::int64_t metadataLimit = 16 * 1024 * 1024;
// How much of a saved file is read for the trace of its first lines.
constexpr int traceReadLimit = 64 * 1024;

// A temporary file beside the target that receives a body; deleted unless moved over the target.
class PartFile {
public:
    explicit PartFile(const UnicodeString& folder)
    {
        wchar_t name[MAX_PATH + 1] = {};
        if (!GetTempFileNameW(folder.c_str(), L"orv", 0, name))
            throw EFCreateError(L"Cannot create a temporary file in " + folder + L": " +
                                SysErrorMessage(GetLastError()));
        path_ = name;
    }
    ~PartFile()
    {
        if (!path_.IsEmpty())
            DeleteFileW(path_.c_str());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const UnicodeString& path() const { return path_; }
    // Replaces the target (an older file of that name included) in one step.
    void moveOver(const UnicodeString& target)
    {
        if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
            throw EFCreateError(L"Cannot write " + target + L": " + SysErrorMessage(GetLastError()));
        path_ = UnicodeString();
    }

private:
    UnicodeString path_;
};

// The size of an existing file; -1 when there is none.
std::int64_t file_size(const UnicodeString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Whether a received body is a metadata record: its text (after a UTF-8 byte-order mark, which
// the text reading skips) begins with "{".
bool begins_with_brace(TStream& body, std::int64_t size)
{
    unsigned char start[4] = {};
    body.SetPosition(0);
    const int read = body.Read(start, int(std::min<std::int64_t>(size, 4)));
    const int mark = (read >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) ? 3 : 0;
    return read > mark && start[mark] == '{';
}

// A body shorter than the length that the server announced was cut off on the way; the HTTP layer
// hands such a reply over as complete, and it must not be saved as the file.
void check_complete(const IHTTPResponse& reply)
{
    const UnicodeString announced = reply.HeaderValue(L"Content-Length").Trim();
    if (announced.IsEmpty())
        return;
    long long expected = 0;
    try {
        expected = StrToInt64(announced);
    } catch (const EConvertError&) {
        return;
    }
    if (reply.ContentLength() < expected)
        throw EReadError(L"Incomplete download: " + UnicodeString(static_cast<long long>(reply.ContentLength())) +
                         L" of " + UnicodeString(expected) + L" bytes received");
}

// The file's start as text lines: UTF-8 when it is that, else the ANSI code page.
UnicodeString first_lines_trace(const UnicodeString& path)
{
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    TBytes bytes(size_t(std::min<std::int64_t>(file.Size(), traceReadLimit)));
    bytes.resize(size_t(std::max(file.Read(bytes.data(), int(bytes.size())), 0)));
    std::wstring text;
    const int mark = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    const char* start = reinterpret_cast<const char*>(bytes.data()) + mark;
    const int count = int(bytes.size()) - mark;
    int length = count ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, start, count, nullptr, 0) : 0;
    const UINT codePage = (count && !length) ? CP_ACP : CP_UTF8;
    length = count ? MultiByteToWideChar(codePage, 0, start, count, nullptr, 0) : 0;
    text.resize(size_t(length));
    if (length)
        MultiByteToWideChar(codePage, 0, start, count, text.data(), length);

    UnicodeString trace = L"First 10 lines of downloaded file:\n";
    size_t from = 0;
    for (int line = 1; line <= 10 && from < text.size(); ++line) {
        size_t end = text.find(L'\n', from);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring part = text.substr(from, end - from);
        if (!part.empty() && part.back() == L'\r')
            part.pop_back();
        trace += UnicodeString(line) + L": " + UnicodeString(part) + L"\n";
        from = end + 1;
    }
    return trace;
}

void trace_first_lines(const UnicodeString& path)
{
    try {
        Trace(L"File Content", first_lines_trace(path));
    } catch (const std::exception& e) {
        Trace(L"File Content", L"Cannot read file as text: " + ExceptionMessage(e));
    }
}

// The document to fetch: the first whose "filename" (else "name") is the chosen file name, else
// the first element. Null when that element is not an object.
const TJSONObject* choose_document(const TJSONArray& documents, const UnicodeString& fileName)
{
    for (const TJSONValue* element : documents) {
        const auto* document = dynamic_cast<const TJSONObject*>(element);
        if (!document)
            continue;
        const TJSONValue* name = document->GetValue(L"filename");
        if (!name)
            name = document->GetValue(L"name");
        if (name && !dynamic_cast<const TJSONObject*>(name) && !dynamic_cast<const TJSONArray*>(name) &&
            name->Value() == fileName)
            return document;
    }
    return dynamic_cast<const TJSONObject*>(documents.Items(0));
}

// One download: the steps share the client, the record and the box texts.
class Download {
public:
    Download(OrvantaApi& api, void* threadData)
        : api_(api), threadData_(threadData), record_(static_cast<FileDownloadThreadData*>(threadData))
    {
    }

    UnicodeString run(const UnicodeString& contributionId, const UnicodeString& fileName);

private:
    void box(const char* key, const UnicodeString& addition = UnicodeString()) const
    {
        MessageUtils::ShowError(OrvantaApi::GetThreadText(threadData_, "title_error"),
                                OrvantaApi::GetThreadText(threadData_, key) + addition);
    }
    void authorise(const wchar_t* accept)
    {
        api_.httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + api_.sessionId;
        api_.httpRequest->CustomHeaders[L"Accept"] = accept;
    }
    UnicodeString saveBody(PartFile& part, std::int64_t size);
    UnicodeString fetchDirect(const UnicodeString& metadata);

    OrvantaApi& api_;
    void* threadData_;
    FileDownloadThreadData* record_;
    UnicodeString target_;
};

UnicodeString Download::run(const UnicodeString& contributionId, const UnicodeString& fileName)
{
    try {
        target_ = DownloadPathFor(fileName);
        if (target_.IsEmpty() && SafeDownloadName(fileName).IsEmpty()) {
            Trace(L"Download", L"File name refused: " + fileName);
            box("download_error", L"Invalid file name: " + fileName);
            return UnicodeString();
        }
        if (target_.IsEmpty()) {
            Trace(L"Download", L"No temporary folder to save " + fileName + L" into");
            box("file_save_error", L"the temporary folder cannot be found");
            return UnicodeString();
        }
        const UnicodeString address =
            api_.baseUrl + L"/contributions/" + contributionId + L"?expand=documents&lang_interface=en";
        Trace(L"Download", L"Getting contribution info from: " + address);
        Trace(L"Download", L"Using session ID: " + api_.sessionId);
        Trace(L"Download", L"Selected contribution ID: " + contributionId);
        authorise(L"application/json");
        TStringStream response;
        const _di_IHTTPResponse reply = api_.httpRequest->Get(address, &response);
        if (!reply) {
            box("download_failed");
            return UnicodeString();
        }
        if (reply->StatusCode() != 200) {
            box("download_failed", UnicodeString(reply->StatusCode()));
            return UnicodeString();
        }
        const UnicodeString body = reply->ContentAsString();
        Trace(L"Response", L"Got contribution info: " + body.SubString(1, 500));
        const std::unique_ptr<TJSONValue> parsed(TJSONObject::ParseJSONValue(body));
        if (!parsed) {
            box("cannot_parse_contribution_json");
            return UnicodeString();
        }
        if (!StatusOk(parsed.get())) {
            if (const TJSONObject* error = ErrorReply(parsed.get()))
                box("download_failed", L"\n" + ErrorText(*error));
            return UnicodeString();
        }
        const auto* object = dynamic_cast<const TJSONObject*>(parsed.get());
        const auto* record = dynamic_cast<const TJSONObject*>(object->GetValue(L"record"));
        const TJSONValue* documentsValue = record ? record->GetValue(L"documents") : nullptr;
        if (!documentsValue) {
            box("documents_not_found_in_record");
            return UnicodeString();
        }
        const auto* documents = dynamic_cast<const TJSONArray*>(documentsValue);
        if (!documents || documents->Count() == 0) {
            box("no_documents_found");
            return UnicodeString();
        }
        const TJSONObject* document = choose_document(*documents, fileName);
        UnicodeString documentId;
        if (!document || !RequiredText(*document, L"id", documentId)) {
            box("document_id_not_found");
            return UnicodeString();
        }
        Trace(L"Download", L"Found document ID: " + documentId);
        const UnicodeString documentAddress = api_.baseUrl + L"/documents/" + documentId + L"?lang_interface=en";
        Trace(L"Download", L"Downloading file from: " + documentAddress);

        UnicodeString metadata;
        {
            PartFile part(ExtractFilePath(target_));
            std::int64_t size = 0;
            bool isMetadata = false;
            {
                TFileStream stream(part.path(), fmOpenReadWrite | fmShareDenyWrite);
                authorise(L"*/*");
                const _di_IHTTPResponse documentReply = api_.httpRequest->Get(documentAddress, &stream);
                if (!documentReply) {
                    box("download_failed");
                    return UnicodeString();
                }
                if (documentReply->StatusCode() != 200) {
                    box("download_failed", UnicodeString(documentReply->StatusCode()));
                    return UnicodeString();
                }
                check_complete(*documentReply);
                size = documentReply->ContentLength();
                isMetadata = begins_with_brace(stream, size);
                if (isMetadata && size <= metadataLimit)
                    metadata = documentReply->ContentAsString();
            }
            if (!isMetadata) {
                Trace(L"Download", L"Saving to: " + target_);
                return saveBody(part, size);
            }
        }
        return fetchDirect(metadata);
    } catch (const std::exception& e) {
        box("download_error", ExceptionMessage(e));
        return UnicodeString();
    }
}

// The document body is the file.
UnicodeString Download::saveBody(PartFile& part, std::int64_t size)
{
    bool moved = false;
    try {
        if (record_)
            record_->currentSize = size;
        Trace(L"Download", L"Updated currentSize to: " + UnicodeString(static_cast<long long>(size)));
        if (size > 0) {
            part.moveOver(target_);
            moved = true;
        }
        if (!moved || file_size(target_) <= 0) {
            if (moved)
                DeleteFileW(target_.c_str());
            box("file_save_failed");
            return UnicodeString();
        }
    } catch (const std::exception& e) {
        if (moved)
            DeleteFileW(target_.c_str());
        box("file_create_error", target_ + L"\n" + ExceptionMessage(e));
        return UnicodeString();
    }
    trace_first_lines(target_);
    return target_;
}

// The document body is a metadata record naming a direct download address.
UnicodeString Download::fetchDirect(const UnicodeString& metadata)
{
    const std::unique_ptr<TJSONValue> parsed(TJSONObject::ParseJSONValue(metadata));
    const auto* object = dynamic_cast<const TJSONObject*>(parsed.get());
    const auto* record = object ? dynamic_cast<const TJSONObject*>(object->GetValue(L"record")) : nullptr;
    UnicodeString url;
    const bool named = StatusOk(parsed.get()) && record && RequiredText(*record, L"url", url);
    // The address alone grants access to the file: its token is masked in both lines, in the
    // metadata before the line is cut so that no piece of it shows whole.
    if (named)
        RegisterAddressSecret(url);
    Trace(L"Response", L"Got document metadata: " + HideSecrets(metadata).SubString(1, 300));
    if (!named)
        return UnicodeString();
    Trace(L"Download", L"Found direct download URL: " + url);

    try {
        PartFile part(ExtractFilePath(target_));
        std::int64_t received = 0;
        int statusCode = 0;
        {
            TFileStream stream(part.path(), fmOpenReadWrite | fmShareDenyWrite);
            authorise(L"*/*");
            const DWORD started = GetTickCount();
            const _di_IHTTPResponse reply = api_.httpRequest->Get(url, &stream);
            Trace(L"Download", L"HTTP GET completed in " + UnicodeString(static_cast<long long>(GetTickCount() - started)) +
                                   L" ms");
            if (!reply) {
                box("direct_download_failed");
                return UnicodeString();
            }
            received = reply->ContentLength();
            statusCode = reply->StatusCode();
            Trace(L"Download", L"Stream size after download: " + UnicodeString(static_cast<long long>(received)) +
                                   L" bytes");
            if (record_)
                record_->currentSize = received;
            Trace(L"Download", L"Updated currentSize to: " + UnicodeString(static_cast<long long>(received)));
            if (statusCode == 200)
                for (const TNameValuePair& header : reply->Headers())
                    if (header.Name.LowerCase() == L"content-length") {
                        const long long total = StrToInt64(header.Value.Trim());
                        Trace(L"Download", L"Found Content-Length: " + UnicodeString(total));
                        if (record_)
                            record_->totalSize = total;
                        break;
                    }
            if (statusCode == 200)
                check_complete(*reply);
        }
        if (statusCode != 200) {
            box("direct_download_failed", UnicodeString(statusCode));
            return UnicodeString();
        }
        Trace(L"Download", L"Saving to: " + target_);
        bool moved = false;
        try {
            // An empty body is no download: nothing is put at the target.
            if (received <= 0)
                return UnicodeString();
            part.moveOver(target_);
            moved = true;
            if (file_size(target_) <= 0) {
                DeleteFileW(target_.c_str());
                return UnicodeString();
            }
        } catch (const std::exception& e) {
            if (moved)
                DeleteFileW(target_.c_str());
            box("file_save_error", ExceptionMessage(e));
            return UnicodeString();
        }
    } catch (const std::exception& e) {
        box("direct_download_error", ExceptionMessage(e));
        return UnicodeString();
    }
    trace_first_lines(target_);
    return target_;
}

} // namespace

UnicodeString OrvantaApi::GetThreadText(void* threadData, const char* textId, const char* /*unused*/)
{
    const char* key = textId ? textId : "";
    if (!threadData) {
        MessageUtils::ShowError(L"Critical Error", L"threadData is NULL in worker thread - this is a programming error!");
        return L"[ERROR: threadData is NULL]";
    }
    for (const char* known : threadTextKeys)
        if (std::strcmp(known, key) == 0)
            if (const UnicodeString* text = static_cast<FileDownloadThreadData*>(threadData)->text(key))
                return *text;
    MessageUtils::ShowError(L"Programming Error", L"Unknown textId: " + UnicodeString(key));
    return L"[ERROR: Unknown textId: " + UnicodeString(key) + L"]";
}

UnicodeString OrvantaApi::GetSelectedFileDownloadPath() const
{
    if (selectedFile.fileName.IsEmpty())
        return UnicodeString();
    return DownloadPathFor(selectedFile.fileName);
}

UnicodeString OrvantaApi::DownloadSelectedFile(void* threadData)
{
    if (selectedFile.contributionId.IsEmpty() || selectedFile.fileName.IsEmpty()) {
        MessageUtils::ShowError(GetThreadText(threadData, "title_error"),
                                GetThreadText(threadData, "invalid_file_information"));
        return UnicodeString();
    }
    return DownloadFileFromContribution(selectedFile.contributionId, selectedFile.fileName, threadData);
}

UnicodeString OrvantaApi::DownloadFileFromContribution(const UnicodeString& contributionId,
                                                       const UnicodeString& fileName, void* threadData)
{
    return Download(*this, threadData).run(contributionId, fileName);
}

} // namespace OrvApi
