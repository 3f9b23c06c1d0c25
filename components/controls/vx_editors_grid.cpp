// The editors grid: its editor list, opening and leaving an editor, and its messages.
#include "vx_editors_grid.h"

#include "vx_grid_capability.h"

using namespace vcl;

VX_editors_grid::VX_editors_grid(TComponent* owner) : VX_standard_grid(owner) {}

VX_editors_grid::~VX_editors_grid() { clearEditorList(); }

void VX_editors_grid::setColEditors(int, TWinControl*) {}
TWinControl* VX_editors_grid::getColEditors(int position) const
{
    return position >= 0 && position < int(editors_.size()) ? editors_[size_t(position)] : nullptr;
}
void VX_editors_grid::RemoveEditor(TWinControl*) {}
void VX_editors_grid::clearEditorList() { editors_.clear(); }
void VX_editors_grid::exchangeEditors(int, int) {}
VX_grid_capability* VX_editors_grid::getGridCapability(TWinControl*) { return nullptr; }
TWinControl* VX_editors_grid::getActiveEditor() { return nullptr; }
void VX_editors_grid::editor_exit() {}
void VX_editors_grid::select_next_cell(unsigned short) {}
bool VX_editors_grid::showEditor(int, int) { return false; }
void VX_editors_grid::setEditorRect(const TRect&) {}
TWinControl* VX_editors_grid::getEditorForCell(int col, int) { return getColEditors(col); }
void VX_editors_grid::setEditorValues(TWinControl*) {}
void VX_editors_grid::sendLastPressedKey(TWinControl*) {}
TRect VX_editors_grid::getEditorRect() { return {}; }
void VX_editors_grid::updateEditorRect() {}
bool VX_editors_grid::CheckFinishEditing(TWinControl*) { return true; }
void VX_editors_grid::WndProc(TMessage& message) { VX_standard_grid::WndProc(message); }
void VX_editors_grid::setValidData(bool valid) { VX_standard_grid::setValidData(valid); }
bool VX_editors_grid::CanEditShow() { return VX_standard_grid::CanEditShow(); }
bool VX_editors_grid::SelectCell(int col, int row) { return VX_standard_grid::SelectCell(col, row); }
bool VX_editors_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    return VX_standard_grid::initCellDrawing(col, row, rect, drawState);
}
void VX_editors_grid::invokeCellDataEvent() { VX_standard_grid::invokeCellDataEvent(); }
void VX_editors_grid::ColWidthsChanged() { VX_standard_grid::ColWidthsChanged(); }
void VX_editors_grid::RowHeightsChanged() { VX_standard_grid::RowHeightsChanged(); }
void VX_editors_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    VX_standard_grid::MouseDown(button, shift, x, y);
}
void VX_editors_grid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    VX_standard_grid::MouseUp(button, shift, x, y);
}
void VX_editors_grid::TopLeftChanged() { VX_standard_grid::TopLeftChanged(); }
void VX_editors_grid::DblClick() { VX_standard_grid::DblClick(); }
void VX_editors_grid::takeFocusFromEditor() {}
void VX_editors_grid::editorLeft(VX_grid_capability&) {}
void VX_editors_grid::wmChar(TMessage&) {}
bool VX_editors_grid::editorCellData(int, int, const TRect&) { return false; }
bool VX_editors_grid::editorVisible(TWinControl*) const { return false; }
bool VX_editors_grid::gridShowing() const { return false; }
