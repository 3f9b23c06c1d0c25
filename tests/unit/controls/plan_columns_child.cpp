// Helper program of check_plan_columns.py: a plan's column layout saved and loaded through the
// registry, which Python writes and reads from outside with Wine's regedit. Columns are made in
// creation order 0 .. count - 1, with widths 10, 20, 30, ...
//   save NAME                four columns moved to the order 3 0 1 2, column 1 hidden, column 2
//                            77 wide; the plan saves them under NAME when it goes
//   load COUNT NAME...       per name, a line: "NAME true|false ORDER WIDTHS VISIBLE TOTAL" with
//                            ORDER the creation numbers in display order, WIDTHS and VISIBLE by
//                            creation number, all comma-separated, TOTAL the plan's TotalWidth
#include "vx_plan.h"

#include <cstdio>
#include <string>

using namespace VX;

namespace {

TPlan* numbered_plan(int count)
{
    auto* plan = vcl::New<TPlan>(nullptr);
    for (int i = 0; i < count; ++i)
        plan->Columns()->Add(std::to_wstring(i).c_str(), 10 * (i + 1), true);
    return plan;
}

int save(const wchar_t* name)
{
    TPlan* plan = numbered_plan(4);
    plan->Init(name);
    plan->Columns()->getId(3)->SetIndex(0);
    plan->Columns()->getId(1)->setVisible(false);
    plan->Columns()->getId(2)->setWidth(77);
    plan->Free();
    return 0;
}

std::string list(TColumns* columns, int (*what)(TColumn*), bool byId)
{
    std::string text;
    for (int i = 0; i < columns->Count(); ++i) {
        TColumn* column = byId ? columns->getId(i) : columns->getItem(i);
        text += (i ? "," : "") + std::to_string(what(column));
    }
    return text;
}

int load(int count, int argc, wchar_t** names)
{
    for (int i = 0; i < argc; ++i) {
        TPlan* plan = numbered_plan(count);
        const bool applied = plan->Columns()->Load(names[i]);
        TColumns* columns = plan->Columns();
        std::printf("%ls %s %s %s %s %d\n", names[i], applied ? "true" : "false",
                    list(columns, [](TColumn* c) { return c->ID(); }, false).c_str(),
                    list(columns, [](TColumn* c) { return c->Width(); }, true).c_str(),
                    list(columns, [](TColumn* c) { return int(c->Visible()); }, true).c_str(), columns->TotalWidth);
        plan->Free();
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"save" && argc == 3)
        return save(argv[2]);
    if (command == L"load" && argc >= 3)
        return load(std::stoi(argv[2]), argc - 3, argv + 3);
    std::fprintf(stderr, "usage: save NAME | load COUNT NAME...\n");
    return 2;
}
