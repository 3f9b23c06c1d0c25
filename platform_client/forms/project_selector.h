// The modal window in which the user picks the current project: one grid row per project (id,
// name, description, owner) and exactly one selected project. A project counts as selected exactly
// while selectedProjectId is greater than 0; OK is enabled only then. Every visible text comes
// from the host's text service when the window is shown (a key the host lacks gives "").
//
// Calling order: constructor, setProjects, ShowModal, then selectedProjectId and
// selectedProjectName when the modal result is mrOk, then Free.
#pragma once

#include "platform_client/platform_records.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

#include <cstdint>
#include <vector>

class TformProjectSelector : public vcl::TForm {
public:
    using UnicodeString = vcl::UnicodeString;

    // Builds the window and its controls; no project is selected. `hostHandle` is handed to the
    // host's text service.
    TformProjectSelector(vcl::TComponent* owner, void* hostHandle);

    // Copies the list and clears the selection.
    void setProjects(const std::vector<OrvApi::Project>& projects);

    vcl::TPanel* panelTop = nullptr;
    vcl::TLabel* labelTitle = nullptr;
    vcl::TLabel* labelInfo = nullptr;
    vcl::TStringGrid* gridProjects = nullptr;
    vcl::TPanel* panelBottom = nullptr;
    vcl::TButton* buttonOk = nullptr;
    vcl::TButton* buttonCancel = nullptr;

    // Texts, grid, then the first project selected in row 1 and the grid focused.
    void formOnShow(vcl::TObject* sender);
    // A row between 1 and the number of projects selects its project; other rows change nothing.
    void gridProjectsOnSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
    // Ends with mrOk while a project is selected.
    void gridProjectsOnDblClick(vcl::TObject* sender);
    // Ends with mrOk while a project is selected, otherwise an error box and the dialog stays.
    void buttonOkOnClick(vcl::TObject* sender);
    void buttonCancelOnClick(vcl::TObject* sender);

    std::vector<OrvApi::Project> projects;
    std::int32_t selectedProjectId = 0; // 0 = none
    UnicodeString selectedProjectName;
    void* hostHandle;

private:
    void setupGrid();
    void populateGrid();
    void updateInfo();
    void selectProject(int index);
    bool projectSelected() const { return selectedProjectId > 0; }
    UnicodeString text(const char* key) const;
};
