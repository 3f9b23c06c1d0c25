// The modal window in which the user picks one of the IFC files found in the current project: one
// grid row per file (file, project and description, software, size), an information line that
// follows the selection, OK and Cancel. A file counts as selected exactly while selectedIndex is
// 1 or more (its grid row); OK is enabled only then. The texts are the transfer record's, copied
// at construction; a group whose first text is empty there comes from the host's text service.
//
// Calling order: constructor, setFiles, ShowModal, then selectedIndex and selectedFile when the
// modal result is mrOk, then Free.
#pragma once

#include "platform_client/platform_records.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

#include <cstdint>
#include <vector>

class TformIfcFileSelector : public vcl::TForm {
public:
    using UnicodeString = vcl::UnicodeString;

    // Builds the window and its controls; no file is selected and every text is empty.
    TformIfcFileSelector(vcl::TComponent* owner, void* hostHandle);
    // The same, with the fourteen texts copied from the transfer record (FileDownloadThreadData)
    // when threadData is not null; the record is not used afterwards.
    TformIfcFileSelector(vcl::TComponent* owner, void* hostHandle, void* threadData);

    // Copies the list, clears the selection and sizes the grid (one row per file, at least one).
    void setFiles(const std::vector<OrvApi::FileInfo>& list);

    vcl::TPanel* panelTop = nullptr;
    vcl::TLabel* labelTitle = nullptr;
    vcl::TLabel* labelInfo = nullptr;
    vcl::TStringGrid* gridFiles = nullptr;
    vcl::TPanel* panelBottom = nullptr;
    vcl::TButton* buttonOk = nullptr;
    vcl::TButton* buttonCancel = nullptr;

    // Texts, grid, information line, then row 1 selected and the grid focused.
    void formOnShow(vcl::TObject* sender);
    // A file's row selects that file; any other row clears the selection.
    void gridFilesOnSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    // Both end with mrOk while a file is selected; otherwise nothing happens.
    void gridFilesOnDblClick(vcl::TObject* sender);
    void buttonOkOnClick(vcl::TObject* sender);
    void buttonCancelOnClick(vcl::TObject* sender);

    std::vector<OrvApi::FileInfo> files;
    OrvApi::FileInfo selectedFile;
    std::int32_t selectedIndex = -1; // grid row of the selected file; -1 = none
    void* hostHandle;
    UnicodeString ifc_form_title, ifc_form_subtitle, ifc_please_select_file, button_ok, button_cancel,
        ifc_grid_col_filename, ifc_grid_col_description, ifc_grid_col_software, ifc_grid_col_size,
        ifc_no_files_found, ifc_one_file_found, ifc_multiple_files_found, ifc_select_one_from_list,
        ifc_selected_file;

    void setupGrid();
    void populateGrid();
    void updateInfo();

private:
    // The copied text, or the host's when it is empty.
    UnicodeString text(const UnicodeString& copied, const char* key) const;
    // The host's text when `leader` (the first text of a group) is empty, else the copied one.
    UnicodeString groupText(const UnicodeString& leader, const UnicodeString& copied, const char* key) const;
    void accept();
};
