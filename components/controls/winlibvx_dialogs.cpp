// A dialog's tab order, its radio buttons and its group boxes.
#include "winlibvx.h"

#include <algorithm>
#include <vector>

using vcl::TWinControl;

TWinControl* get_next_dialog_control(vcl::TForm* form, TWinControl* current, bool forward)
{
    if (!form)
        return nullptr;
    std::vector<TWinControl*> list;
    form->GetTabOrderList(list);
    // A null current, or one outside the tab order, ends here with null.
    const auto found = std::find(list.begin(), list.end(), current);
    if (found == list.end())
        return nullptr;
    const int count = int(list.size());
    const int start = int(found - list.begin());
    int i = start;
    do {
        // Adding count before the modulo keeps a backward step non-negative: with 5 controls and
        // start 0, (0 + 5 - 1) % 5 = 4.
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        if (list[size_t(i)]->TabStop())
            return list[size_t(i)];
    } while (i != start);
    return nullptr;
}

int get_active_radio(vcl::TGroupBox* group)
{
    if (!group)
        return -1;
    for (int i = 0; i < group->ControlCount(); ++i)
        if (auto* radio = dynamic_cast<vcl::TRadioButton*>(group->Controls(i)); radio && radio->Checked())
            return int(radio->Tag());
    return -1;
}

void set_active_radio(vcl::TGroupBox* group, int tag)
{
    if (!group)
        return;
    for (int i = 0; i < group->ControlCount(); ++i)
        if (auto* radio = dynamic_cast<vcl::TRadioButton*>(group->Controls(i)); radio && radio->Tag() == tag) {
            radio->SetChecked(true);
            // Stops at the first match, so when two buttons share a tag only the first one gets
            // checked.
            return;
        }
}

void update_groupbox_size(TWinControl* group)
{
    if (!group)
        return;
    const int clientWidth = group->ClientWidth();
    for (int i = 0; i < group->ControlCount(); ++i) {
        vcl::TControl* child = group->Controls(i);
        // Example: a 300-wide client area and a child at left 8 give a width of 288, keeping 4
        // pixels free on the right.
        if (dynamic_cast<vcl::TCustomCheckBox*>(child) || dynamic_cast<vcl::TRadioButton*>(child))
            child->SetWidth(clientWidth - 4 - child->Left());
    }
}
