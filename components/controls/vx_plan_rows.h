// A row of the plan per visible tree node, and the works (bars) of a row.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/Types.h"

#include <vector>

class Smp_Node_Ex;

namespace VX {

class TRow;
class TRows;
struct TLinkPoint;

enum THandleType { htBegin, htEnd };

// A bar, or a milestone when Begin = End. Held by value in its row's vector.
struct TWork {
    TWork() = default;
    TWork(int begin, int end, vcl::TColor color) : Begin(begin), End(end), Color(color) {}

    int Begin = 0;
    int End = 0; // an ordinary bar covers the day columns Begin .. End - 1
    vcl::TColor Color = 0; // clNone on a summary bracket: no colour of its own
    int Kind = 0;          // 0 ordinary work, 1 summary bracket
    TRow* Row = nullptr;
    void* Data = nullptr; // identifies the selected work across rebuilds
    int Tag = 0;
    int NotBefore = 0; // 0 = none
    int Deadline = 0;  // 0 = none
    bool Late = false;

    // Its days overlap the visible days.
    bool getVisible() const;
    // The bar with both days moved by shift.
    vcl::TRect Rect(int shift) const;
    vcl::TPoint GetHandlePoint(THandleType type) const;
    // The whole gantt area, when the work can be seen.
    void Invalidate() const;
};

class TRow {
public:
    enum TMouseAction { maAny, maSelected, maLinkTarget };

    TRow(TRows* rows, Smp_Node_Ex* node, int index) : Node(node), Rows(rows), Index(index) {}

    Smp_Node_Ex* Node; // not owned
    // The node's data when the row was built: the current row is found again by it after the
    // application has deleted the node.
    void* NodeData = nullptr;
    TRows* Rows;
    std::vector<TWork> Works;
    int Index;

    // Appends a copy owned by the row. The pointer answered is valid only until the next work
    // is added to this row (the vector may move its works).
    TWork* AddWork(int begin, int end, vcl::TColor color);
    TWork* AddWork(const TWork& work);
    // The first work whose Begin or End is the point's day, or null.
    TWork* GetWork(const TLinkPoint& point);
    // The first work under x, with a margin of 20 pixels for the selected work and 2 for others
    // (plus half a row for a milestone).
    TWork* GetWorkFromCursor(int x);
    // The work end nearest to x: 0 a begin, 1 an end (only when strictly nearer), 3 no work.
    int GetNearestWork(int x, int& distance, TWork*& work, bool onlySelected);
    // 0 begin handle, 1 end handle, 2 inside the bar, 3 nothing (work cleared).
    int GetHandlesFromCursor(int x, TWork*& work, TMouseAction action);

    bool getVisible() const;
    int getTop() const;
    void Invalidate() const;
    void InvalidateGantt() const;
    bool HasNormalWork() const;
};

} // namespace VX
