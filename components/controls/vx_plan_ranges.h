// The plan's two scroll ranges: the rows (vertical) and the days (horizontal, with the view type
// that sets how many days a unit of the time scale covers). Each keeps its first and last visible
// index and drives the plan window's own scroll bar.
#pragma once

#include <unordered_map>
#include <vector>

class Smp_Node_Ex;

namespace VX {

class TPlan;
class TRow;

enum TViewType { vtDays = 1, vtWeeks = 2, vtMonths = 3 };

class TRange {
public:
    explicit TRange(TPlan* plan, int bar) : Bar(bar), Plan(plan) {}
    virtual ~TRange() = default;
    TRange(const TRange&) = delete;
    TRange& operator=(const TRange&) = delete;

    int First = 0;
    int Last = 0;
    int Bar;                 // SB_VERT or SB_HORZ
    bool Scrollable = false; // the range reaches at least one page
    int Step = 1;
    TPlan* Plan;

    virtual void Update() = 0;
    virtual int getBegin() const = 0;
    virtual int getEnd() const = 0;
    virtual void setBegin(int value) = 0;
    virtual void setEnd(int value) = 0;
    virtual void setFirst(int value) = 0;

    // A scroll-bar request (SB_LINEUP ... SB_THUMBTRACK) from the bar's position; other codes
    // keep it. The result stays within getBegin() .. getEnd() + First - Last; the cell hint hides.
    void Scroll(int pos, int code);
    // A first index kept within getBegin() .. getEnd() + First - Last, as Scroll keeps it.
    int Limit(int first) const;
    // Range getBegin()..getEnd(), page Last - First + 1, position First, on the plan's window.
    void updateScroll();
};

class TRows : public TRange {
public:
    explicit TRows(TPlan* plan);
    ~TRows() override;

    std::vector<TRow*> Rows; // owned, in display order
    int Height = 24;
    int Margin = 4;
    std::unordered_map<Smp_Node_Ex*, int> Index;

    TRow* Add(Smp_Node_Ex* node);
    // The row index recorded for the node, or -1.
    int GetRow(Smp_Node_Ex* node) const;
    void Clear();
    int Count() const { return int(Rows.size()); }

    void Update() override;
    int getBegin() const override { return 0; }
    int getEnd() const override { return int(Rows.size()); }
    void setBegin(int) override {}
    void setEnd(int) override {}
    void setFirst(int value) override;
    // Heights below 1 are taken as 1 (pixels are divided by the height).
    void setHeight(int value);
    void setMargin(int value);
};

class TDays : public TRange {
public:
    explicit TDays(TPlan* plan);

    int Width = 19;  // pixels per unit of the time scale
    int Indent = 20; // gap between the grid part and the column of day First
    int Begin = 0;
    int End = 0;
    int ViewType = vtDays;

    void Update() override;
    int getBegin() const override { return Begin; }
    int getEnd() const override { return End; }
    // Moves First by as much as Begin moves.
    void setBegin(int value) override;
    void setEnd(int value) override;
    void setFirst(int value) override;
    // Indent follows the width within 20..75; widths below 1 are taken as 1.
    void setWidth(int value);
    void setViewType(int type, bool force = false);

    static int StepOf(int viewType) { return viewType == vtDays ? 1 : viewType == vtWeeks ? 7 : 28; }

private:
    int lastFromFirst() const;
};

} // namespace VX
