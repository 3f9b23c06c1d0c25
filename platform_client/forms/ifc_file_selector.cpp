/*
 * Runs the modal IFC file picker. The form resource binds the controls and handlers, setFiles
 * stores the list, and formOnShow sets the texts and fills the grid. The select-cell handler keeps
 * selectedIndex, selectedFile, OK and the information line in step, and accept closes with mrOk
 * only for a row that holds a file. Each text is the copied record field or, when empty, get_text
 * with the field's own key.
 */
#include "ifc_file_selector.h"

#include "platform_client/ifc_file_rules.h"

#include "plugin/file_download_thread_data.h"
#include "plugin/viewer/viewer_functions.h"

#include <algorithm>

using namespace vcl;

TformIfcFileSelector::TformIfcFileSelector(TComponent* owner, void* hostHandle)
    : TForm(owner), hostHandle(hostHandle)
{
    // The design-time captions of the resource are placeholders: formOnShow replaces each of them.
    ReadFormResource(L"TFORMIFCFILESELECTOR",
                     {Handler("formOnShow", this, &TformIfcFileSelector::formOnShow),
                      Handler("gridFilesOnSelectCell", this, &TformIfcFileSelector::gridFilesOnSelectCell),
                      Handler("gridFilesOnDblClick", this, &TformIfcFileSelector::gridFilesOnDblClick),
                      Handler("buttonOkOnClick", this, &TformIfcFileSelector::buttonOkOnClick),
                      Handler("buttonCancelOnClick", this, &TformIfcFileSelector::buttonCancelOnClick)},
                     {FormField("panelTop", panelTop), FormField("labelTitle", labelTitle),
                      FormField("labelInfo", labelInfo), FormField("gridFiles", gridFiles),
                      FormField("panelBottom", panelBottom), FormField("buttonOk", buttonOk),
                      FormField("buttonCancel", buttonCancel)});
}

TformIfcFileSelector::TformIfcFileSelector(TComponent* owner, void* hostHandle, void* threadData)
    : TformIfcFileSelector(owner, hostHandle)
{
    // Only the texts are copied. With a null record every text stays empty, so all of them come
    // from the host.
    auto* record = static_cast<FileDownloadThreadData*>(threadData);
    if (!record)
        return;
    ifc_form_title = record->ifc_form_title;
    ifc_form_subtitle = record->ifc_form_subtitle;
    ifc_please_select_file = record->ifc_please_select_file;
    button_ok = record->button_ok;
    button_cancel = record->button_cancel;
    ifc_grid_col_filename = record->ifc_grid_col_filename;
    ifc_grid_col_description = record->ifc_grid_col_description;
    ifc_grid_col_software = record->ifc_grid_col_software;
    ifc_grid_col_size = record->ifc_grid_col_size;
    ifc_no_files_found = record->ifc_no_files_found;
    ifc_one_file_found = record->ifc_one_file_found;
    ifc_multiple_files_found = record->ifc_multiple_files_found;
    ifc_select_one_from_list = record->ifc_select_one_from_list;
    ifc_selected_file = record->ifc_selected_file;
}

void TformIfcFileSelector::setFiles(const std::vector<OrvApi::FileInfo>& list)
{
    files = list;
    selectedIndex = -1;
    // One header row plus one row per file, but at least two rows, so an empty list still shows
    // one blank row under the header.
    gridFiles->SetRowCount(std::max(int(files.size()) + 1, 2));
}

UnicodeString TformIfcFileSelector::text(const UnicodeString& copied, const char* key) const
{
    return copied.IsEmpty() ? UnicodeString(get_text(hostHandle, key)) : copied;
}

UnicodeString TformIfcFileSelector::groupText(const UnicodeString& leader, const UnicodeString& copied,
                                              const char* key) const
{
    // The whole group follows its leader: when the leader is filled, an empty member stays empty
    // instead of being fetched, unlike text, which replaces each empty copy on its own.
    return leader.IsEmpty() ? UnicodeString(get_text(hostHandle, key)) : copied;
}

void TformIfcFileSelector::formOnShow(TObject*)
{
    // The window title leads the five window texts.
    const UnicodeString& leader = ifc_form_title;
    SetCaption(groupText(leader, ifc_form_title, "ifc_form_title"));
    labelTitle->SetCaption(groupText(leader, ifc_form_subtitle, "ifc_form_subtitle"));
    labelInfo->SetCaption(groupText(leader, ifc_please_select_file, "ifc_please_select_file"));
    buttonOk->SetCaption(groupText(leader, button_ok, "button_ok"));
    buttonCancel->SetCaption(groupText(leader, button_cancel, "button_cancel"));
    setupGrid();
    populateGrid();
    updateInfo();
    gridFiles->SetFocus();
    // RowCount is at least two after setupGrid. The handler is called directly so that the
    // information line and OK match row 1 at once. With no files, row 1 is the blank row, so the
    // handler clears the selection and the no-files line stays.
    if (gridFiles->RowCount() > 1) {
        gridFiles->SetRow(1);
        bool canSelect = true;
        gridFilesOnSelectCell(gridFiles, 0, 1, canSelect);
    }
}

void TformIfcFileSelector::setupGrid()
{
    const UnicodeString& leader = ifc_grid_col_filename;
    gridFiles->SetCells(0, 0, groupText(leader, ifc_grid_col_filename, "ifc_grid_col_filename"));
    gridFiles->SetCells(1, 0, groupText(leader, ifc_grid_col_description, "ifc_grid_col_description"));
    gridFiles->SetCells(2, 0, groupText(leader, ifc_grid_col_software, "ifc_grid_col_software"));
    gridFiles->SetCells(3, 0, groupText(leader, ifc_grid_col_size, "ifc_grid_col_size"));
    gridFiles->SetColWidths(0, 250);
    gridFiles->SetColWidths(1, 200);
    gridFiles->SetColWidths(2, 200);
    gridFiles->SetColWidths(3, 140);
    gridFiles->Font()->SetName(L"Tahoma");
    gridFiles->Font()->SetSize(9);
    gridFiles->SetFixedRows(1);
    // Row selection highlights whole rows, matching a selection that is made per file.
    gridFiles->SetOptions(gridFiles->Options() << goRowSelect);
    gridFiles->SetRowCount(std::max(int(files.size()) + 1, 2));
}

void TformIfcFileSelector::populateGrid()
{
    // Body cells are cleared first, so texts from a longer earlier list do not remain.
    for (int row = 1; row < gridFiles->RowCount(); ++row)
        for (int col = 0; col < gridFiles->ColCount(); ++col)
            gridFiles->SetCells(col, row, UnicodeString());
    for (size_t i = 0; i < files.size(); ++i) {
        const OrvApi::FileInfo& file = files[i];
        const int row = int(i) + 1;
        // Folder "A/B" and file "m.ifc" show as "A/B/m.ifc"; without a folder, the name alone is
        // shown.
        gridFiles->SetCells(0, row, file.folderPath.IsEmpty() ? file.fileName : file.folderPath + L"/" + file.fileName);
        UnicodeString description = file.contributionDescription;
        // With project "P" and contribution "c" the description is "P (c)"; without a project it
        // is the contribution alone.
        if (!file.projectName.IsEmpty()) {
            description = file.projectName;
            if (!file.contributionDescription.IsEmpty())
                description += L" (" + file.contributionDescription + L")";
        }
        gridFiles->SetCells(1, row, description);
        gridFiles->SetCells(2, row, file.software.IsEmpty() ? OrvApi::SoftwareFromFileName(file.fileName) : file.software);
        gridFiles->SetCells(3, row, OrvApi::FileSizeText(file.fileSize));
    }
}

void TformIfcFileSelector::updateInfo()
{
    const int count = int(files.size());
    if (count == 0) {
        labelInfo->SetCaption(text(ifc_no_files_found, "ifc_no_files_found"));
        buttonOk->SetEnabled(false);
        return;
    }
    // With three files, the line is the multiple-files text, then "3", then the select-one text,
    // joined without spaces.
    if (count == 1)
        labelInfo->SetCaption(text(ifc_one_file_found, "ifc_one_file_found"));
    else
        labelInfo->SetCaption(text(ifc_multiple_files_found, "ifc_multiple_files_found") + UnicodeString(count) +
                              text(ifc_select_one_from_list, "ifc_select_one_from_list"));
    // Reached only with at least one file; OK stays enabled only while a file row is selected.
    buttonOk->SetEnabled(selectedIndex > 0);
}

void TformIfcFileSelector::gridFilesOnSelectCell(TObject*, int, int row, bool&)
{
    // Row 0 is the header and rows past the list are blank filler, so only rows 1 to the file
    // count select a file.
    if (row >= 1 && row <= int(files.size())) {
        selectedIndex = row;
        selectedFile = files[size_t(row - 1)];
        buttonOk->SetEnabled(true);
        // For "m.ifc" with a known size, the line is the selected-file text, "m.ifc", and the
        // grid's size cell in parentheses.
        UnicodeString info = text(ifc_selected_file, "ifc_selected_file") + selectedFile.fileName;
        if (!selectedFile.fileSize.IsEmpty())
            info += L" (" + gridFiles->Cells(3, row) + L")";
        labelInfo->SetCaption(info);
        return;
    }
    // canSelect is left unchanged, so the grid still moves to such a row; only the selection is
    // cleared, and updateInfo restores the count line.
    selectedIndex = -1;
    buttonOk->SetEnabled(false);
    updateInfo();
}

void TformIfcFileSelector::accept()
{
    // This guards against a double click on the header or a blank row.
    if (selectedIndex < 1 || selectedIndex > int(files.size()))
        return;
    selectedFile = files[size_t(selectedIndex - 1)];
    // A modal result other than none ends ShowModal with that value.
    SetModalResult(mrOk);
}

void TformIfcFileSelector::gridFilesOnDblClick(TObject*) { accept(); }

void TformIfcFileSelector::buttonOkOnClick(TObject*) { accept(); }

void TformIfcFileSelector::buttonCancelOnClick(TObject*) { SetModalResult(mrCancel); }
