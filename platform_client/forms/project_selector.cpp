/*
 * Runs the project selector window: the constructor binds the form resource's events and controls,
 * setProjects stores the list, and formOnShow fills texts and grid and preselects the first
 * project. The selection lives in selectedProjectId and selectedProjectName; selectProject writes
 * them, updateInfo mirrors them in the info label and the OK button, and the grid, OK and Cancel
 * handlers end the modal loop.
 */
#include "project_selector.h"

#include "plugin/message_utils.h"
#include "plugin/viewer/viewer_functions.h"

using namespace vcl;

TformProjectSelector::TformProjectSelector(TComponent* owner, void* hostHandle)
    : TForm(owner), hostHandle(hostHandle)
{
    // The design-time captions of the resource are placeholders: formOnShow replaces each with a
    // host text.
    ReadFormResource(L"TFORMPROJECTSELECTOR",
                     {Handler("formOnShow", this, &TformProjectSelector::formOnShow),
                      Handler("gridProjectsOnSelectCell", this, &TformProjectSelector::gridProjectsOnSelectCell),
                      Handler("gridProjectsOnDblClick", this, &TformProjectSelector::gridProjectsOnDblClick),
                      Handler("buttonOkOnClick", this, &TformProjectSelector::buttonOkOnClick),
                      Handler("buttonCancelOnClick", this, &TformProjectSelector::buttonCancelOnClick)},
                     {FormField("panelTop", panelTop), FormField("labelTitle", labelTitle),
                      FormField("labelInfo", labelInfo), FormField("gridProjects", gridProjects),
                      FormField("panelBottom", panelBottom), FormField("buttonOk", buttonOk),
                      FormField("buttonCancel", buttonCancel)});
}

void TformProjectSelector::setProjects(const std::vector<OrvApi::Project>& list)
{
    projects = list;
    // Resets the selection so that an id from an earlier list cannot survive into the new one.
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
    // A row count of 2 or more means at least one project row follows the header; the empty check
    // still guards selectProject's unchecked index.
    if (gridProjects->RowCount() >= 2) {
        gridProjects->SetRow(1);
        if (!projects.empty()) {
            selectProject(0);
            // Called again because selectProject changes only the fields, not the label or the OK
            // button.
            updateInfo();
        }
    }
}

void TformProjectSelector::setupGrid()
{
    gridProjects->SetColCount(4);
    // Two rows are set first because the VCL requires FixedRows to be less than RowCount, so the
    // header can be fixed below.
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
    // Whole rows highlight on selection, and the user can drag column borders to resize them.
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
        // The owner's name and last name are joined by one space; an owner id of 0 or less leaves
        // the cell empty.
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
    // For id 42 the caption is the selected_project text, "42", ", ", the project_name text and
    // then the project's name.
    labelInfo->SetCaption(text("selected_project") + UnicodeString(selectedProjectId) + L", " + text("project_name") +
                          selectedProjectName);
    buttonOk->SetEnabled(true);
}

void TformProjectSelector::selectProject(int index)
{
    // The index is not checked; each caller keeps it between 0 and projects.size() - 1.
    selectedProjectId = projects[size_t(index)].id;
    selectedProjectName = projects[size_t(index)].name;
}

void TformProjectSelector::gridProjectsOnSelectCell(TObject*, int, int row, bool&)
{
    // Row 0 is the header, so grid row r maps to projects[r - 1].
    if (row >= 1 && row <= int(projects.size())) {
        selectProject(row - 1);
        updateInfo();
    }
}

void TformProjectSelector::gridProjectsOnDblClick(TObject*)
{
    // A double click on the header or before any selection leaves the dialog open.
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
