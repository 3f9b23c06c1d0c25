// The IFC files of the current project: the contribution listing, the scan of each contribution
// for IFC files and the choice of one of them.
#include "platform_client/orvanta_api.h"
#include "platform_client/reply_check.h"

#include "platform_client/client_requests.h"
#include "platform_client/client_trace.h"
#include "platform_client/forms/ifc_file_selector.h"
#include "platform_client/ifc_file_rules.h"

#include "plugin/message_utils.h"
#include "vcl/ClassesStreams.h"
#include "vcl/Json.h"

#include <memory>

namespace OrvApi {

using namespace vcl;

namespace {

// The text of a member: "" when absent, or an object or array (which have no text of their own).
UnicodeString member_text(const TJSONObject& object, const wchar_t* name)
{
    const TJSONValue* value = object.GetValue(name);
    if (!value || dynamic_cast<const TJSONObject*>(value) || dynamic_cast<const TJSONArray*>(value))
        return UnicodeString();
    return value->Value();
}

const TJSONArray* member_array(const TJSONObject& object, const wchar_t* name)
{
    return dynamic_cast<const TJSONArray*>(object.GetValue(name));
}

// Adds a file unless one with the same file name and folder path is already listed. The
// contribution id is not compared, so if contributions 1 and 2 both hold "a.ifc" at the top level,
// only the first one met is kept and the second is traced as a duplicate.
void add_file(std::vector<FileInfo>& files, FileInfo file, const wchar_t* source)
{
    // A linear search over everything found so far, so scanning n files costs on the order of n²
    // comparisons.
    for (const FileInfo& listed : files)
        if (listed.fileName == file.fileName && listed.folderPath == file.folderPath) {
            Trace(L"Scan", UnicodeString(L"Skipped duplicate IFC file from ") + source + L": " + file.fileName);
            return;
        }
    Trace(L"Scan", UnicodeString(L"Added IFC file from ") + source + L": " + file.fileName);
    files.push_back(std::move(file));
}

// The scan of one object. A folder is told apart from a contribution by `isFolder`, not by its
// path: a top-level folder with an empty name has an empty path too, and taking it for its
// contribution would fetch and scan the contribution again without end.
class Scan {
public:
    // Only references are held: the API and the caller's list must outlive the Scan. Here it lives
    // for a single ScanContributionForFiles call.
    Scan(OrvantaApi& api, std::vector<FileInfo>& files) : api_(api), files_(files) {}

    // Adds every IFC file named by the object, its "files" and "documents" entries and,
    // recursively, its "folders", to files_.
    void object(const TJSONObject* object, const UnicodeString& baseFolderPath, const UnicodeString& contributionId,
                bool isFolder);

private:
    // The contribution's full record, or null (then the listing's object is scanned).
    std::unique_ptr<TJSONValue> details(const UnicodeString& id);
    // The name, id and folder path come from the walk. Description and date are read from the
    // scanned object, and size from the entry that named the file. Inside a folder the scanned
    // object is the folder, so description and date are the folder's, not the contribution's.
    FileInfo file(const UnicodeString& name, const UnicodeString& id, const UnicodeString& folderPath,
                  const TJSONObject& scanned, const TJSONObject& entry) const
    {
        FileInfo info;
        info.fileName = name;
        info.contributionId = id;
        info.folderPath = folderPath;
        info.contributionDescription = member_text(scanned, L"description");
        info.projectName = api_.currentProjectName;
        info.contributionDate = member_text(scanned, L"date_create");
        info.fileSize = member_text(entry, L"size");
        info.software = SoftwareFromFileName(name);
        return info;
    }

    OrvantaApi& api_;
    std::vector<FileInfo>& files_;
};

// The headers are written into the shared httpRequest rather than given to this one call. Every
// failure returns null, and the caller then scans the listing's own object instead.
std::unique_ptr<TJSONValue> Scan::details(const UnicodeString& id)
{
    Trace(L"Scan", L"Fetching full details for contribution: " + id);
    try {
        api_.httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + api_.sessionId;
        api_.httpRequest->CustomHeaders[L"Accept"] = L"application/json";
        TStringStream response;
        const _di_IHTTPResponse reply = api_.httpRequest->Get(
            api_.baseUrl + L"/contributions/" + id + L"?expand=documents&expand=files&expand=folders&lang_interface=en",
            &response);
        if (!reply || reply->StatusCode() != 200)
            return nullptr;
        const UnicodeString body = reply->ContentAsString();
        // Only the first 300 characters of the body go to the trace.
        Trace(L"Scan", L"Got detailed contribution: " + body.SubString(1, 300) + L"...");
        std::unique_ptr<TJSONValue> parsed(TJSONObject::ParseJSONValue(body));
        const auto* object = dynamic_cast<const TJSONObject*>(parsed.get());
        // The parsed value is kept only when its status is ok and its "record" is an object. The
        // whole tree is returned, not just the record, because object() borrows a pointer into it.
        if (!StatusOk(parsed.get()) || !dynamic_cast<const TJSONObject*>(object->GetValue(L"record")))
            return nullptr;
        Trace(L"Scan", L"Successfully loaded detailed contribution data");
        return parsed;
    } catch (const std::exception& e) {
        Trace(L"Scan", L"Error fetching contribution details: " + ExceptionMessage(e));
        return nullptr;
    }
}

void Scan::object(const TJSONObject* scanned, const UnicodeString& baseFolderPath, const UnicodeString& contributionId,
                  bool isFolder)
{
    if (!scanned)
        return;
    Trace(L"Scan", L"Scanning contribution for files, baseFolderPath: " + baseFolderPath);
    // A caller-given id wins over the object's own "id". Folders are scanned with their
    // contribution's id, so files found in folders keep that id.
    const UnicodeString id = contributionId.IsEmpty() ? member_text(*scanned, L"id") : contributionId;
    std::unique_ptr<TJSONValue> detailed;
    // The fetch is tried only for a top-level contribution with an id. If it fails, the listing's
    // object is scanned as it stands.
    if (!isFolder && baseFolderPath.IsEmpty() && !id.IsEmpty()) {
        detailed = details(id);
        if (detailed)
            scanned = static_cast<const TJSONObject*>(static_cast<const TJSONObject*>(detailed.get())->GetValue(L"record"));
    }
    const TJSONObject& object = *scanned;

    // The object's own name is tested too. A contribution, or a folder, whose name IsIfcName
    // accepts is listed with itself as the entry, so its size comes from its own "size".
    if (object.GetValue(L"name")) {
        const UnicodeString name = member_text(object, L"name");
        Trace(L"Scan", L"Found contribution with name: " + name);
        if (IsIfcName(name))
            add_file(files_, file(name, id, baseFolderPath, object, object), L"contribution");
    }

    if (const TJSONArray* list = member_array(object, L"files")) {
        Trace(L"Scan", L"Found files array with " + UnicodeString(list->Count()) + L" files");
        for (const TJSONValue* element : *list) {
            const auto* entry = dynamic_cast<const TJSONObject*>(element);
            // Entries that are not objects, or that lack "filename", are passed over.
            if (!entry || !entry->GetValue(L"filename"))
                continue;
            const UnicodeString name = member_text(*entry, L"filename");
            Trace(L"Scan", L"Found file: " + name);
            if (IsIfcName(name))
                add_file(files_, file(name, id, baseFolderPath, object, *entry), L"files array");
        }
    }

    if (const TJSONArray* list = member_array(object, L"folders")) {
        Trace(L"Scan", L"Found folders array with " + UnicodeString(list->Count()) + L" folders");
        for (const TJSONValue* element : *list) {
            const auto* folder = dynamic_cast<const TJSONObject*>(element);
            if (!folder || !folder->GetValue(L"name"))
                continue;
            const UnicodeString name = member_text(*folder, L"name");
            // For example, base "" and folder "Models" give "Models", and base "Models" with
            // "Level1" gives "Models/Level1".
            const UnicodeString path = baseFolderPath.IsEmpty() ? name : baseFolderPath + L"/" + name;
            Trace(L"Scan", L"Scanning folder: " + name + L" (path: " + path + L")");
            // `this->` is needed because the local reference `object` hides the member function of
            // the same name.
            this->object(folder, path, id, true);
        }
    }

    if (const TJSONArray* list = member_array(object, L"documents")) {
        Trace(L"Scan", L"Found documents array with " + UnicodeString(list->Count()) + L" documents");
        // k counts from 1 only for the trace. Items are read at k - 1.
        for (int k = 1; k <= list->Count(); ++k) {
            const TJSONValue* element = list->Items(k - 1);
            if (!element || element->Null())
                continue;
            Trace(L"Document", L"Document " + UnicodeString(k) + L": " + element->ToString().SubString(1, 200) + L"...");
            const auto* document = dynamic_cast<const TJSONObject*>(element);
            if (!document)
                continue;
            UnicodeString name;
            // "filename" is preferred over "name". If "filename" is present but has no text, the
            // document is skipped even when it has a "name".
            if (document->GetValue(L"filename"))
                name = member_text(*document, L"filename");
            else if (document->GetValue(L"name"))
                name = member_text(*document, L"name");
            if (name.IsEmpty()) {
                Trace(L"Document", L"Document has no 'filename' or 'name' field");
                continue;
            }
            Trace(L"Scan", L"Found document: " + name);
            if (IsIfcName(name))
                add_file(files_, file(name, id, baseFolderPath, object, *document), L"documents array");
            else
                Trace(L"Scan", L"Document is not IFC: " + name);
        }
    }
}

} // namespace

// isFolder is always false here. A call with a non-empty baseFolderPath therefore scans the object
// without fetching details.
void OrvantaApi::ScanContributionForFiles(const TJSONObject* object, std::vector<FileInfo>& files,
                                          const UnicodeString& baseFolderPath, const UnicodeString& contributionId)
{
    Scan(*this, files).object(object, baseFolderPath, contributionId, false);
}

void OrvantaApi::SelectIfcFileFromCurrentProject(void* threadData)
{
    // Cleared first, so every early return leaves no file chosen. The result is handed over only
    // through selectedFile.
    selectedFile = FileInfo();
    // Shows an error box from the thread's texts, with `addition` appended to the message, such as
    // the status code.
    auto box = [threadData](const char* title, const char* key, const UnicodeString& addition = UnicodeString()) {
        MessageUtils::ShowError(GetThreadText(threadData, title), GetThreadText(threadData, key) + addition);
    };
    if (sessionId.IsEmpty()) {
        box("title_error", "auth_required");
        return;
    }
    // Zero means no current project, the value Logout leaves.
    if (currentProjectId == 0) {
        box("title_error", "no_project_selected");
        return;
    }
    try {
        // Only the first 100 contributions are requested. Any beyond them are not fetched.
        const UnicodeString address = baseUrl + L"/contributions?" + L"project_id=" + UnicodeString(currentProjectId) +
                                      L"&offset=0" + L"&limit=100" + L"&expand=files" + L"&expand=documents" +
                                      L"&expand=folders" + L"&lang_interface=en";
        httpRequest->CustomHeaders[L"Authorization"] = L"Bearer " + sessionId;
        Trace(L"Request", L"Sending request to: " + address);
        TStringStream response;
        const _di_IHTTPResponse reply = httpRequest->Get(address, &response);
        if (!reply) {
            box("title_error", "no_server_response");
            return;
        }
        Trace(L"Response", L"Status code: " + UnicodeString(reply->StatusCode()));
        if (reply->StatusCode() != 200) {
            box("title_error", "server_error", UnicodeString(reply->StatusCode()));
            return;
        }
        const UnicodeString body = reply->ContentAsString();
        Trace(L"Response", L"Body: " + body);
        const std::unique_ptr<TJSONValue> parsed(TJSONObject::ParseJSONValue(body));
        if (!parsed) {
            box("title_error", "invalid_json");
            return;
        }
        if (!StatusOk(parsed.get())) {
            // When the reply is not ok and carries no error object, the method returns without a
            // message.
            if (const TJSONObject* error = ErrorReply(parsed.get()))
                box("title_api_error", "api_error", ErrorText(*error));
            return;
        }
        const auto* object = dynamic_cast<const TJSONObject*>(parsed.get());
        const TJSONArray* records = member_array(*object, L"records");
        if (!records || records->Count() == 0) {
            box("title_error", "project_empty");
            return;
        }
        Trace(L"Response", L"Found " + UnicodeString(records->Count()) + L" contributions");

        std::vector<FileInfo> files;
        for (int j = 1; j <= records->Count(); ++j) {
            const TJSONValue* element = records->Items(j - 1);
            // Only the first 500 characters of each contribution go to the trace.
            Trace(L"JSON", L"Contribution " + UnicodeString(j) + L": " + element->ToString().SubString(1, 500) + L"...");
            const auto* contribution = dynamic_cast<const TJSONObject*>(element);
            if (!contribution)
                continue;
            ScanContributionForFiles(contribution, files, UnicodeString(), member_text(*contribution, L"id"));
        }

        if (files.empty()) {
            box("title_error", "no_ifc_files");
            return;
        }
        // A single file is chosen without the dialog. The info box announces it.
        if (files.size() == 1) {
            selectedFile = files.front();
            MessageUtils::ShowInfo(GetThreadText(threadData, "title_info"),
                                   GetThreadText(threadData, "found_ifc_downloading") + selectedFile.fileName);
            return;
        }
        // The deleter calls Free, so the dialog is released on every return and on an exception.
        std::unique_ptr<TformIfcFileSelector, void (*)(TformIfcFileSelector*)> dialog(
            New<TformIfcFileSelector>(nullptr, hostHandle, threadData), [](TformIfcFileSelector* d) { d->Free(); });
        dialog->setFiles(files);
        // The dialog's choice is copied only after an OK close with selectedIndex above zero.
        // Otherwise selectedFile stays empty.
        if (dialog->ShowModal() == mrOk && dialog->selectedIndex > 0) {
            selectedFile = dialog->selectedFile;
            Trace(L"File Selection",
                  L"Selected file: " + selectedFile.fileName + L" from contribution: " + selectedFile.contributionId);
        }
    } catch (const std::exception& e) {
        // Reset so that a caught exception leaves no choice behind.
        selectedFile = FileInfo();
        box("title_error", "unexpected_error", ExceptionMessage(e));
    }
}

} // namespace OrvApi
