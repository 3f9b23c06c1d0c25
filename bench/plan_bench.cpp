// The plan control on a large project: building the rows from a tree (setRoot) and one full
// drawing into its bitmap, with tens of thousands of rows and works and thousands of links.
//   bench_plan.exe [ROWS [LINKS]]   (defaults 50000 and 5000)
// Prints one line: "rows <n> works <n> links <n> setroot_seconds <s> draw_seconds <s>".
#include "bench_clock.h"
#include "smp_tree.h"
#include "vx_plan.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int links = argc > 2 ? std::atoi(argv[2]) : 5000;

    // Groups of 20 tasks under 1 expanded parent each.
    auto root = std::make_unique<Smp_Node_Ex>();
    root->set_expanded(true);
    Smp_Node_Ex* group = nullptr;
    for (int i = 1; i < rows; ++i) {
        auto* node = new Smp_Node_Ex(reinterpret_cast<void*>(intptr_t(i)));
        if (i % 20 == 1) {
            root->add_last_child(node);
            node->set_expanded(true);
            group = node;
        } else {
            group->add_last_child(node);
        }
    }

    VX::TPlan* plan = vcl::New<VX::TPlan>(nullptr);
    plan->Columns()->Add(L"Task", 200, true)->setDrawTree(true);
    plan->Columns()->Add(L"Days", 50, true);
    plan->SetBounds(0, 0, 1600, 1000);
    plan->Days.setEnd(2000);
    int works = 0;
    plan->OnGetWorks = [&works](vcl::TObject*, VX::TRow* row) {
        const int i = row->Index;
        row->AddWork(i % 300, i % 300 + 5 + i % 17, 0x40A040);
        row->AddWork(i % 300 + 30, i % 300 + 30, 0);
        works += 2;
    };
    plan->OnGetLinks = [&](vcl::TObject*, VX::TLinks* list) {
        for (int i = 0; i < links && i + 1 < plan->Rows.Count(); ++i) {
            VX::TRow* from = plan->Rows.Rows[size_t(i * 7 % (plan->Rows.Count() - 1))];
            VX::TRow* to = plan->Rows.Rows[size_t(from->Index + 1)];
            auto* link = new VX::TLink(from->Node, to->Node);
            link->From.Type = VX::ltStop;
            link->From.Day = from->Works[0].End;
            link->To.Day = to->Works[0].Begin;
            list->Add(link);
        }
    };
    plan->OnCellSetData = [](vcl::TObject*, VX::TCell& cell) { cell.Value.Text = vcl::IntToStr(cell.Row->Index); };

    const double t0 = bench::seconds();
    plan->setRoot(root.get());
    const double t1 = bench::seconds();
    plan->Draw();
    const double t2 = bench::seconds();
    std::printf("rows %d works %d links %d setroot_seconds %.4f draw_seconds %.4f\n", plan->Rows.Count(), works,
                plan->Links.Count(), t1 - t0, t2 - t1);
    plan->Free();
    return 0;
}
