#include "ifc_file_selector.h"

#include "platform_client/ifc_file_rules.h"

#include "plugin/file_download_thread_data.h"
#include "plugin/viewer/viewer_functions.h"

#include <algorithm>

using namespace vcl;

TformIfcFileSelector::TformIfcFileSelector(TComponent* owner, void* hostHandle)
    : TForm(owner), hostHandle(hostHandle)
{
    // The design-time captions are placeholders: formOnShow replaces each of them.
    SetName(L"formIfcFileSelector");
    SetCaption(L"IFC File Selection");
    SetColor(clBtnFace);
    Font()->SetName(L"Tahoma");
    Font()->SetHeight(-11);
    Font()->SetColor(clWindowText);
    SetClientSize(800, 450);
    SetPosition(poScreenCenter);
    OnShow = [this](TObject* sender) { formOnShow(sender); };

    panelTop = New<TPanel>(this);
    panelTop->SetName(L"panelTop");
    panelTop->SetParent(this);
    panelTop->SetAlign(alTop);
    panelTop->SetHeight(70);
    panelTop->SetBevelOuter(bvNone);
    panelTop->SetCaption(L"");
    panelTop->SetTabOrder(0);

    labelTitle = New<TLabel>(this);
    labelTitle->SetName(L"labelTitle");
    labelTitle->SetParent(panelTop);
    labelTitle->SetBounds(16, 16, 250, 19);
    labelTitle->Font()->SetName(L"Tahoma");
    labelTitle->Font()->SetHeight(-16);
    labelTitle->Font()->SetStyle(TFontStyles{fsBold});
    labelTitle->SetCaption(L"Select IFC file to download:");

    labelInfo = New<TLabel>(this);
    labelInfo->SetName(L"labelInfo");
    labelInfo->SetParent(panelTop);
    labelInfo->SetBounds(16, 45, 450, 13);
    labelInfo->Font()->SetName(L"Tahoma");
    labelInfo->Font()->SetHeight(-11);
    labelInfo->Font()->SetColor(clNavy);
    labelInfo->SetCaption(L"Select file from the list below and click OK or double-click on file");

    panelBottom = New<TPanel>(this);
    panelBottom->SetName(L"panelBottom");
    panelBottom->SetParent(this);
    panelBottom->SetAlign(alBottom);
    panelBottom->SetHeight(40);
    panelBottom->SetBevelOuter(bvNone);
    panelBottom->SetCaption(L"");
    panelBottom->SetTabOrder(2);

    gridFiles = New<TStringGrid>(this);
    gridFiles->SetName(L"gridFiles");
    gridFiles->SetParent(this);
    gridFiles->SetAlign(alClient);
    gridFiles->SetColCount(4);
    gridFiles->SetFixedCols(0);
    gridFiles->SetRowCount(2);
    gridFiles->SetDefaultColWidth(100);
    gridFiles->SetDefaultRowHeight(22);
    gridFiles->SetColWidths(0, 250);
    gridFiles->SetColWidths(1, 200);
    gridFiles->SetColWidths(2, 200);
    gridFiles->SetColWidths(3, 140);
    gridFiles->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                                       goRowSelect, goColSizing});
    gridFiles->SetTabOrder(1);
    gridFiles->OnSelectCell = [this](TObject* sender, int col, int row, bool& canSelect) {
        gridFilesOnSelectCell(sender, col, row, canSelect);
    };
    gridFiles->OnDblClick = [this](TObject* sender) { gridFilesOnDblClick(sender); };

    buttonOk = New<TButton>(this);
    buttonOk->SetName(L"buttonOk");
    buttonOk->SetParent(panelBottom);
    buttonOk->SetBounds(620, 8, 75, 25);
    buttonOk->SetCaption(L"OK");
    buttonOk->SetDefault(true);
    buttonOk->SetEnabled(false);
    buttonOk->SetTabOrder(0);
    buttonOk->OnClick = [this](TObject* sender) { buttonOkOnClick(sender); };

    buttonCancel = New<TButton>(this);
    buttonCancel->SetName(L"buttonCancel");
    buttonCancel->SetParent(panelBottom);
    buttonCancel->SetBounds(710, 8, 75, 25);
    buttonCancel->SetCaption(L"Cancel");
    buttonCancel->SetCancel(true);
    buttonCancel->SetTabOrder(1);
    buttonCancel->OnClick = [this](TObject* sender) { buttonCancelOnClick(sender); };
}

TformIfcFileSelector::TformIfcFileSelector(TComponent* owner, void* hostHandle, void* threadData)
    : TformIfcFileSelector(owner, hostHandle)
{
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
    gridFiles->SetRowCount(std::max(int(files.size()) + 1, 2));
}

UnicodeString TformIfcFileSelector::text(const UnicodeString& copied, const char* key) const
{
    return copied.IsEmpty() ? UnicodeString(get_text(hostHandle, key)) : copied;
}

UnicodeString TformIfcFileSelector::groupText(const UnicodeString& leader, const UnicodeString& copied,
                                              const char* key) const
{
    return leader.IsEmpty() ? UnicodeString(get_text(hostHandle, key)) : copied;
}

void TformIfcFileSelector::formOnShow(TObject*)
{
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
    gridFiles->SetOptions(gridFiles->Options() << goRowSelect);
    gridFiles->SetRowCount(std::max(int(files.size()) + 1, 2));
}

void TformIfcFileSelector::populateGrid()
{
    for (int row = 1; row < gridFiles->RowCount(); ++row)
        for (int col = 0; col < gridFiles->ColCount(); ++col)
            gridFiles->SetCells(col, row, UnicodeString());
    for (size_t i = 0; i < files.size(); ++i) {
        const OrvApi::FileInfo& file = files[i];
        const int row = int(i) + 1;
        gridFiles->SetCells(0, row, file.folderPath.IsEmpty() ? file.fileName : file.folderPath + L"/" + file.fileName);
        UnicodeString description = file.contributionDescription;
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
    if (count == 1)
        labelInfo->SetCaption(text(ifc_one_file_found, "ifc_one_file_found"));
    else
        labelInfo->SetCaption(text(ifc_multiple_files_found, "ifc_multiple_files_found") + UnicodeString(count) +
                              text(ifc_select_one_from_list, "ifc_select_one_from_list"));
    buttonOk->SetEnabled(selectedIndex > 0);
}

void TformIfcFileSelector::gridFilesOnSelectCell(TObject*, int, int row, bool&)
{
    if (row >= 1 && row <= int(files.size())) {
        selectedIndex = row;
        selectedFile = files[size_t(row - 1)];
        buttonOk->SetEnabled(true);
        UnicodeString info = text(ifc_selected_file, "ifc_selected_file") + selectedFile.fileName;
        if (!selectedFile.fileSize.IsEmpty())
            info += L" (" + gridFiles->Cells(3, row) + L")";
        labelInfo->SetCaption(info);
        return;
    }
    selectedIndex = -1;
    buttonOk->SetEnabled(false);
    updateInfo();
}

void TformIfcFileSelector::accept()
{
    if (selectedIndex < 1 || selectedIndex > int(files.size()))
        return;
    selectedFile = files[size_t(selectedIndex - 1)];
    SetModalResult(mrOk);
}

void TformIfcFileSelector::gridFilesOnDblClick(TObject*) { accept(); }

void TformIfcFileSelector::buttonOkOnClick(TObject*) { accept(); }

void TformIfcFileSelector::buttonCancelOnClick(TObject*) { SetModalResult(mrCancel); }
