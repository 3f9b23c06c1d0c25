// VX_editors_grid: a standard grid that edits its cells with the library's own entry controls
// instead of the framework's in-place edit. Each column position may own one editor control; the
// grid places it over the current cell, fills it from the cell, shows and focuses it, and takes
// it back when the user leaves it. The editors talk back through the grid hook they embed
// (VX_grid_capability): the leaving keys come here as a posted request to take the focus, the
// exit moves the current cell on.
//
// Editors are limited to four classes and their descendants: VX_standard_edit, VX_multi_edit,
// VX_combo and VX_date_picker. Any other class raises "Niedozwolony typ edytora w VX_editors_grid!"
// when it is assigned or filled.
#pragma once

#include "vx_standard_grid.h"

#include <functional>
#include <vector>

class VX_grid_capability;

// The leaving key of an editor asked for the next cell: the handler may change the target.
using TSelectNextCellEvent = std::function<void(vcl::TObject* sender, int oldCol, int oldRow, int& newCol,
                                                int& newRow, unsigned short exitKey)>;
// A typed character is about to open the editor; false keeps it closed.
using TCanActivateEditorEvent = std::function<bool(vcl::TObject* sender, wchar_t key)>;

class VX_editors_grid : public VX_standard_grid {
public:
    // Posted to the grid by an editor's leaving key: the grid takes the focus, the editor exits.
    static constexpr unsigned WM_EDITOR_LEAVE = WM_USER + 100;

    explicit VX_editors_grid(vcl::TComponent* owner);
    ~VX_editors_grid() override;

    // ---- properties and events ----
    bool DblClickActivateEditor() const { return dblClickActivateEditor_; }
    void SetDblClickActivateEditor(bool value) { dblClickActivateEditor_ = value; }
    bool UseKeyPress() const { return useKeyPress_; }
    void SetUseKeyPress(bool value) { useKeyPress_ = value; }

    TSelectNextCellEvent OnSelectNextCell;
    TCanActivateEditorEvent OnCanActivateEditor;
    vcl::TNotifyEvent OnBeforeDblClick;

    // ---- the editor list ----
    // Ignored for a position outside 0..ColCount-1. The previous editor of the position is
    // detached, the new one attached and hidden. Raises for a control of another class.
    void setColEditors(int position, vcl::TWinControl* control);
    // Null for a position without an editor (negative or past the list).
    vcl::TWinControl* getColEditors(int position) const;
    // Every position holding the control is cleared and the control detached.
    void RemoveEditor(vcl::TWinControl* control);
    // All editors detached, the list emptied.
    void clearEditorList();
    // Swaps the editors of two positions without detaching either (column moves and exchanges).
    void exchangeEditors(int position1, int position2);
    // The number of positions the list covers (positions past it have no editor).
    int editorListSize() const { return int(editors_.size()); }

    // The grid hook of one of the four editor classes; null for null; raises for any other class.
    static VX_grid_capability* getGridCapability(vcl::TWinControl* control);

    // The current cell's editor while it shows, else null.
    vcl::TWinControl* getActiveEditor();

    bool IsMouseDown() const { return mouseDown_; }
    void CancelMouseDown() { mouseDown_ = false; }

    // The character or leaving key remembered last (0 for none).
    unsigned short LastKey() const { return lastKey_; }
    // The state flags of the cell whose editor was shown last.
    int EditedCellState() const { return editedCellState_; }

    // ---- editing ----
    virtual void editor_exit();
    virtual void select_next_cell(unsigned short key);
    // Opens the editor of a cell; false when it is already open, or the cell has none or a disabled one.
    virtual bool showEditor(int col, int row);
    virtual void setEditorRect(const vcl::TRect& rect);
    virtual vcl::TWinControl* getEditorForCell(int col, int row);

    // Fills an editor from the current cell data (raises for a control of another class).
    void setEditorValues(vcl::TWinControl* editor);
    // The remembered character goes to the open editor as typed.
    void sendLastPressedKey(vcl::TWinControl* editor);
    // Where the current cell's editor goes.
    vcl::TRect getEditorRect();
    void updateEditorRect();
    // Hides an editor that is in use; false when it refused to leave.
    bool CheckFinishEditing(vcl::TWinControl* editor);

    void WndProc(vcl::TMessage& message) override;
    void setValidData(bool valid) override;

protected:
    friend class VX_grid_capability;

    bool CanEditShow() override;
    bool SelectCell(int col, int row) override;
    bool initCellDrawing(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState drawState) override;
    void invokeCellDataEvent() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void TopLeftChanged() override;
    void DblClick() override;

    // The grid becomes its form's active control (which makes an open editor exit).
    void takeFocusFromEditor();

    std::vector<vcl::TWinControl*> editors_;

private:
    // The editor's own exit, reported by its hook.
    void editorLeft(VX_grid_capability& capability);
    void wmChar(vcl::TMessage& message);
    // A leaving key that one of the editors must see before the form's dialog keys do.
    bool wantsLeavingKey(vcl::TWinControl* from, WPARAM key) const;
    // Clears every position holding the control, leaving its hook alone.
    void forgetEditor(vcl::TWinControl* control);
    bool editorVisible(vcl::TWinControl* editor) const;
    bool gridShowing() const;

    bool dblClickActivateEditor_ = false;
    bool useKeyPress_ = true;
    bool mouseDown_ = false;
    unsigned short lastKey_ = 0;
    int editedCellState_ = 0;
};
