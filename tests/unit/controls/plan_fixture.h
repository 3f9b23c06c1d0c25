// A plan of known client size without a window (its geometry alone), with columns of fixed
// widths and rows for nodes that the fixture owns.
#pragma once

#include "smp_tree.h"
#include "vx_plan.h"

#include <memory>
#include <vector>

struct PlanFixture {
    // Columns of the given widths (0: hidden column of width 80), `rows` rows.
    PlanFixture(int clientWidth, int clientHeight, std::vector<int> columnWidths, int rows)
    {
        plan = vcl::New<VX::TPlan>(nullptr);
        for (int width : columnWidths)
            plan->Columns()->Add(L"c", width ? width : 80, width != 0);
        addRows(rows);
        plan->SetBounds(0, 0, clientWidth, clientHeight);
    }
    ~PlanFixture() { plan->Free(); }

    void addRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            nodes.push_back(std::make_unique<Smp_Node_Ex>());
            plan->Rows.Add(nodes.back().get());
        }
    }
    Smp_Node_Ex* node(int i) const { return nodes[size_t(i)].get(); }
    VX::TRow* row(int i) const { return plan->Rows.Rows[size_t(i)]; }

    VX::TPlan* plan;
    std::vector<std::unique_ptr<Smp_Node_Ex>> nodes;
};
