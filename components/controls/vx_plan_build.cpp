// Building the plan's rows from the application's tree.
#include "smp_tree.h"
#include "vx_plan.h"

namespace VX {

void TPlan::setRoot(Smp_Node_Ex* root)
{
    Root = root;
    building_ = true;

    // The current row's node may be gone by now (the application deletes and replaces nodes
    // before it rebuilds): only the pointer is compared, its data comes from the row's copy.
    Smp_Node_Ex* currentNode = CurrentRow ? CurrentRow->Node : nullptr;
    void* currentData = CurrentRow ? CurrentRow->NodeData : nullptr;
    void* workData = SelectedWork ? SelectedWork->Data : nullptr;
    Smp_Node_Ex* editorNode = editorRow_ ? editorRow_->Node : nullptr;
    void* editorData = editorRow_ ? editorRow_->NodeData : nullptr;

    SelectedWork = nullptr;
    CurrentRow = nullptr;
    SelectedDay = -1;
    ReleaseHint(); // its row goes with the rows
    Rows.Clear();
    Links.Clear();
    SelectedLink = nullptr;

    if (root) {
        for (Smp_Node* n = root; n; n = n->get_next_visible()) {
            auto* node = static_cast<Smp_Node_Ex*>(n);
            bool visible = true;
            if (OnGetNodeVisible)
                OnGetNodeVisible(this, node, visible);
            if (!visible)
                continue;
            TRow* row = Rows.Add(node);
            row->NodeData = node->data;
            if (OnGetWorks)
                OnGetWorks(this, row);
            if (CurrentRow || !(node == currentNode || (currentData && node->data == currentData)))
                continue;
            CurrentRow = row;
            if (!workData)
                continue;
            for (TWork& work : row->Works)
                if (work.Data == workData) {
                    SelectedWork = &work;
                    break;
                }
        }
        if (!CurrentRow && Rows.Count() > 0)
            CurrentRow = Rows.Rows[0];
        if (!CurrentColumn && !SelectedWork)
            CurrentColumn = Columns()->First(false);
        if (OnGetLinks) {
            OnGetLinks(this, &Links);
            Links.SelectLinks(SelectedWork);
        }
    }

    building_ = false;
    refindEditorRow(editorNode, editorData);
    Rows.Update();
}

} // namespace VX
