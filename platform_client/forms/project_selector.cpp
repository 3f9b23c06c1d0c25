#include "project_selector.h"

#include "plugin/message_utils.h"
#include "plugin/viewer/viewer_functions.h"

using namespace vcl;

TformProjectSelector::TformProjectSelector(TComponent* owner, void* hostHandle)
    : TForm(owner), hostHandle(hostHandle)
{
    // The design-time captions are placeholders: formOnShow replaces each with a host text.
    SetName(L"formProjectSelector");
    SetCaption(L"Select project");
    SetColor(clBtnFace);
    Font()->SetName(L"Tahoma");
    Font()->SetHeight(-11);
    Font()->SetColor(clWindowText);
    SetClientSize(700, 400);
    OnShow = [this](TObject* sender) { formOnShow(sender); };

    panelTop = New<TPanel>(this);
    panelTop->SetName(L"panelTop");
    panelTop->SetParent(this);
    panelTop->SetAlign(alTop);
    panelTop->SetHeight(60);
    panelTop->SetBevelOuter(bvNone);
    panelTop->SetCaption(L"");
    panelTop->SetTabOrder(0);

    labelTitle = New<TLabel>(this);
    labelTitle->SetName(L"labelTitle");
    labelTitle->SetParent(panelTop);
    labelTitle->SetLeft(16);
    labelTitle->SetTop(16);
    labelTitle->Font()->SetName(L"Tahoma");
    labelTitle->Font()->SetHeight(-16);
    labelTitle->Font()->SetStyle(TFontStyles{fsBold});
    labelTitle->SetCaption(L"Select project");

    labelInfo = New<TLabel>(this);
    labelInfo->SetName(L"labelInfo");
    labelInfo->SetParent(panelTop);
    // Its width is kept whatever the text: the info line may be long.
    labelInfo->SetAutoSize(false);
    labelInfo->SetBounds(16, 40, 400, 14);
    labelInfo->Font()->SetName(L"Tahoma");
    labelInfo->Font()->SetHeight(-11);
    labelInfo->Font()->SetColor(clNavy);
    labelInfo->SetCaption(L"Please select a project");

    gridProjects = New<TStringGrid>(this);
    gridProjects->SetName(L"gridProjects");
    gridProjects->SetParent(this);
    gridProjects->SetAlign(alClient);
    gridProjects->SetColCount(4);
    gridProjects->SetRowCount(2);
    gridProjects->SetDefaultColWidth(100);
    gridProjects->SetDefaultRowHeight(20);
    gridProjects->SetFixedCols(0);
    gridProjects->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                                          goRowSelect, goColSizing});
    gridProjects->SetTabOrder(1);
    gridProjects->OnSelectCell = [this](TObject* sender, int col, int row, bool& canSelect) {
        gridProjectsOnSelectCell(sender, col, row, canSelect);
    };
    gridProjects->OnDblClick = [this](TObject* sender) { gridProjectsOnDblClick(sender); };

    panelBottom = New<TPanel>(this);
    panelBottom->SetName(L"panelBottom");
    panelBottom->SetParent(this);
    panelBottom->SetAlign(alBottom);
    panelBottom->SetHeight(40);
    panelBottom->SetBevelOuter(bvNone);
    panelBottom->SetCaption(L"");
    panelBottom->SetTabOrder(2);

    buttonOk = New<TButton>(this);
    buttonOk->SetName(L"buttonOk");
    buttonOk->SetParent(panelBottom);
    buttonOk->SetBounds(520, 8, 75, 25);
    buttonOk->SetCaption(L"OK");
    buttonOk->SetDefault(true);
    buttonOk->SetEnabled(false);
    buttonOk->SetTabOrder(0);
    buttonOk->OnClick = [this](TObject* sender) { buttonOkOnClick(sender); };

    buttonCancel = New<TButton>(this);
    buttonCancel->SetName(L"buttonCancel");
    buttonCancel->SetParent(panelBottom);
    buttonCancel->SetBounds(610, 8, 75, 25);
    buttonCancel->SetCaption(L"Cancel");
    buttonCancel->SetCancel(true);
    buttonCancel->SetTabOrder(1);
    buttonCancel->OnClick = [this](TObject* sender) { buttonCancelOnClick(sender); };
}

void TformProjectSelector::setProjects(const std::vector<OrvApi::Project>& list)
{
    projects = list;
    selectedProjectId = 0;
    selectedProjectName = UnicodeString();
}

UnicodeString TformProjectSelector::text(const char* key) const { return get_text(hostHandle, key); }

void TformProjectSelector::formOnShow(TObject*)
{
    SetCaption(text("form_title"));
    labelTitle->SetCaption(text("form_subtitle"));
    labelInfo->SetCaption(text("please_select_project"));
    buttonOk->SetCaption(text("button_ok"));
    buttonCancel->SetCaption(text("button_cancel"));
    setupGrid();
    populateGrid();
    updateInfo();
    gridProjects->SetFocus();
    if (gridProjects->RowCount() >= 2) {
        gridProjects->SetRow(1);
        if (!projects.empty()) {
            selectProject(0);
            updateInfo();
        }
    }
}

void TformProjectSelector::setupGrid()
{
    gridProjects->SetColCount(4);
    gridProjects->SetRowCount(2);
    gridProjects->SetCells(0, 0, text("grid_col_id"));
    gridProjects->SetCells(1, 0, text("grid_col_name"));
    gridProjects->SetCells(2, 0, text("grid_col_desc"));
    gridProjects->SetCells(3, 0, text("grid_col_owner"));
    gridProjects->SetColWidths(0, 60);
    gridProjects->SetColWidths(1, 200);
    gridProjects->SetColWidths(2, 300);
    gridProjects->SetColWidths(3, 150);
    TGridOptions options = gridProjects->Options();
    gridProjects->SetOptions(options << goRowSelect << goColSizing);
    gridProjects->SetFixedRows(1);
    gridProjects->SetFixedCols(0);
}

void TformProjectSelector::populateGrid()
{
    // Without projects the header is the only row, and the grid no longer keeps it fixed.
    gridProjects->SetRowCount(int(projects.size()) + 1);
    for (size_t i = 0; i < projects.size(); ++i) {
        const OrvApi::Project& project = projects[i];
        const int row = int(i) + 1;
        gridProjects->SetCells(0, row, UnicodeString(project.id));
        gridProjects->SetCells(1, row, project.name);
        gridProjects->SetCells(2, row, project.description);
        gridProjects->SetCells(3, row,
                               project.owner.id > 0 ? project.owner.name + L" " + project.owner.lastname
                                                    : UnicodeString());
    }
}

void TformProjectSelector::updateInfo()
{
    if (!projectSelected()) {
        labelInfo->SetCaption(text("please_select_project"));
        buttonOk->SetEnabled(false);
        return;
    }
    labelInfo->SetCaption(text("selected_project") + UnicodeString(selectedProjectId) + L", " + text("project_name") +
                          selectedProjectName);
    buttonOk->SetEnabled(true);
}

void TformProjectSelector::selectProject(int index)
{
    selectedProjectId = projects[size_t(index)].id;
    selectedProjectName = projects[size_t(index)].name;
}

void TformProjectSelector::gridProjectsOnSelectCell(TObject*, int, int row, bool&)
{
    if (row >= 1 && row <= int(projects.size())) {
        selectProject(row - 1);
        updateInfo();
    }
}

void TformProjectSelector::gridProjectsOnDblClick(TObject*)
{
    if (projectSelected())
        SetModalResult(mrOk);
}

void TformProjectSelector::buttonOkOnClick(TObject*)
{
    if (!projectSelected()) {
        MessageUtils::ShowError(text("title_error"), text("select_project"));
        return;
    }
    SetModalResult(mrOk);
}

void TformProjectSelector::buttonCancelOnClick(TObject*) { SetModalResult(mrCancel); }
