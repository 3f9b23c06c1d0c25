// The plug-in's client of the platform's REST interface (JSON over HTTPS). Every operation runs
// on the host's user-interface thread and blocks until its reply has been handled.
//
// Shared request rules: an address is baseUrl, the operation's path and its parameters as they
// are (nothing is percent-encoded); a JSON body is compact, members in the order added, encoded
// in the system's ANSI code page. The one request object keeps every custom header that an
// operation sets ("Accept", "Content-Type", "Authorization") for every later request until an
// operation sets it again. Every reply goes through CheckReply (reply_check.h). Exceptions of the
// HTTP and JSON layers are caught inside every operation but ObtainSessionToken and become
// results with the operation's message prefix.
#pragma once

#include "platform_client/api_result.h"
#include "platform_client/platform_records.h"

#include "vcl/Json.h"
#include "vcl/NetHttp.h"
#include "vcl/System.h"

#include <cstdint>
#include <vector>

namespace OrvApi {

class OrvantaApi {
public:
    // Keeps the credentials and the host handle, fixes baseUrl, creates the HTTP components with
    // "Accept" and "Content-Type" "application/json", and traces the configuration ("Config").
    OrvantaApi(const UnicodeString& clientId, const UnicodeString& clientSecret, void* hostHandle);
    ~OrvantaApi();
    OrvantaApi(const OrvantaApi&) = delete;
    OrvantaApi& operator=(const OrvantaApi&) = delete;

    // ---- browser login, session and user data -------------------------------------------------
    // First login step (POST /LOGIN): stores authorizationUrl, securityId and sessionTemp.
    ApiResult RequestTemporaryToken();
    // The first step, then the authorisation page in the user's browser (only an http or https
    // address is handed to the shell), then a wait of 2 s. Returns the first step's result.
    ApiResult ShowAuthorizationWebsite();
    // Second login step (GET /LOGIN/<sessionTemp>): stores sessionId. An exception of the HTTP
    // layer (no network, a refused connection) or one raised while an error reply is read leaves
    // this operation: its caller must catch it.
    ApiResult ObtainSessionToken();
    // Forgets the session, the user, the project list and the current project; sends nothing.
    void Logout();
    // GET /SESSION: fills userData.
    ApiResult ObtainUserData();
    // userData, fetched first while its id is 0 or less; null after an error box.
    UserData* GetUserData();

    // ---- projects and the current project -----------------------------------------------------
    // GET /projects: replaces `projects` with one page of the user's projects. The query's
    // parameters go out in a fixed order, unencoded; "search", "expand" and "owner_id" only when
    // given (ownerId > 0). "total" is required. A "records" that is not an array is taken as absent
    // (an empty listing), and an element that is not an object is passed over.
    ApiResult ObtainProjectsFromServer(int offset, int limit, const UnicodeString& search, const UnicodeString& sortBy,
                                       const UnicodeString& orderBy, const UnicodeString& expand, int ownerId,
                                       bool isOwnerEntity, const UnicodeString& lang);
    // Lists the first ten projects by name, lets the user pick one in the project selector and
    // makes it current. A cancelled choice is RESPONSE_ERROR and leaves the current project alone.
    // An exception while the dialog exists frees the dialog and passes on to the caller.
    ApiResult SelectCurrentProject();
    // Sets currentProjectId and currentProjectName together, without any check.
    void SetCurrentProject(int id, const UnicodeString& name);

    // ---- IFC files of the current project and their download ----------------------------------
    // `threadData` is the transfer step's FileDownloadThreadData (plugin/file_download_thread_data.h);
    // the boxes of these operations take their texts from it through GetThreadText.
    //
    // Lists the project's first 100 contributions, scans them for IFC files and leaves the chosen
    // one in selectedFile: the only one (with an information box), or the one picked in the IFC
    // file selector. Every failure ends in an error box with selectedFile empty; a cancelled choice
    // leaves it empty without a box.
    void SelectIfcFileFromCurrentProject(void* threadData);
    // Appends the IFC files of one contribution (baseFolderPath empty; its full details are fetched
    // first) or folder (baseFolderPath its path) to `files`, depth first: the object's own name,
    // its files, its folders, its documents. A file already listed with the same name and folder
    // path is skipped. A null object adds nothing; members of another JSON kind are passed over.
    void ScanContributionForFiles(const vcl::TJSONObject* object, std::vector<FileInfo>& files,
                                  const UnicodeString& baseFolderPath, const UnicodeString& contributionId);
    // Downloads selectedFile; an error box when it names no contribution or file. Returns the
    // path of the downloaded file, empty on any failure.
    UnicodeString DownloadSelectedFile(void* threadData);
    // Downloads the contribution's document named fileName (else its first document) into the
    // user's temporary folder under fileName's last path component, replacing an older file only
    // once the download has succeeded. Returns the path; empty on any failure (in a box, except
    // a metadata record without an address and an empty direct download). Writes the record's
    // currentSize (and totalSize when the server announces it) after the transfer.
    UnicodeString DownloadFileFromContribution(const UnicodeString& contributionId, const UnicodeString& fileName,
                                               void* threadData);
    // Where the selected file is (or would be) saved; empty when no file is selected or its name
    // is refused.
    UnicodeString GetSelectedFileDownloadPath() const;
    // The transfer record's text for one of the 33 keys of the transfer operations. A null record
    // or another key: a box that names the programming error, and an "[ERROR: ...]" text.
    static UnicodeString GetThreadText(void* threadData, const char* textId, const char* unused = nullptr);

    // ---- upload into the current project ------------------------------------------------------
    // True when one of the current project's first 100 contributions lists a file of this name
    // (among its "files" or as its own "filename"; exact, case-sensitive). `name` may be a full
    // path: its last component is compared. False after each failure, most with an error box of
    // host texts; false without a box or a request when no project is current.
    bool IsFileInCurrentProject(const UnicodeString& name);
    // Uploads the IFC file at `path` into the current project: a contribution with one document
    // (POST /contributions), the file into the container that the reply's address names, then the
    // container's close. Shows its own error boxes with texts of the transfer record `threadData`
    // and returns the result; the local checks (session, project, file, ".ifc") show no box.
    ApiResult PutFileInCurrentProject(const UnicodeString& path, void* threadData);
    // Posts the file, streamed from disk, as the container's document of that index. Once the POST
    // has returned, the record's totalSize and then currentSize become the file's size (a null
    // record: nothing is written, and a success carries an empty message).
    ApiResult UploadFileToContainer(const UnicodeString& endpoint, const UnicodeString& containerId,
                                    const UnicodeString& path, int documentIndex, void* threadData);
    // Tells the upload endpoint that the container is complete (an empty POST).
    ApiResult CloseContainer(const UnicodeString& endpoint, const UnicodeString& containerId);

    UnicodeString clientId;
    UnicodeString clientSecret;
    UnicodeString baseUrl;
    UnicodeString sessionId; // logged in exactly while not empty
    UnicodeString authorizationUrl;
    UnicodeString securityId;
    UnicodeString sessionTemp;
    UserData userData;
    vcl::TNetHTTPClient* httpClient;
    vcl::TNetHTTPRequest* httpRequest;
    std::int32_t currentProjectId = 0; // 0 = none
    UnicodeString currentProjectName;
    std::vector<Project> projects;
    void* hostHandle;
    FileInfo selectedFile;
};

} // namespace OrvApi
