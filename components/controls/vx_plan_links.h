// Dependency links between works, the plan's list of them and the clickable link buttons.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/Types.h"

#include <vector>

class Smp_Node_Ex;

namespace VX {

class TPlan;
struct TWork;

enum TLinkType { ltStart, ltStop };

struct TLinkPoint {
    TLinkType Type = ltStart; // the work's begin or its end
    int Day = 0;
    int Row = -1; // -1 until resolved
    Smp_Node_Ex* Node = nullptr;
    TWork* Work = nullptr; // null until resolved
};

class TLink {
public:
    TLink(Smp_Node_Ex* fromNode, Smp_Node_Ex* toNode);

    TLinkPoint From, To;
    int Lag = 0; // the arrow ends at day From.Day + Lag
    vcl::TColor Color = 0x808080;
    bool Selected = false, Critical = false, Highlighted = false, SameRowBand = false, ShowWorkingDays = false;
    TPlan* Plan = nullptr;

    vcl::TColor getColor() const;
    void setSelected(bool selected);
    // Nothing while an end has no row.
    void Invalidate() const;
    // Where the link's button sits at the From end (atFrom) or the To end.
    vcl::TRect GetButtonRect(bool atFrom) const;
};

class TLinks {
public:
    explicit TLinks(TPlan* plan) : plan_(plan) {}
    ~TLinks();
    TLinks(const TLinks&) = delete;
    TLinks& operator=(const TLinks&) = delete;

    // Takes the link (created with new) and resolves its rows and works from the plan's rows:
    // works must be added before the links that use them.
    TLink* Add(TLink* link);
    // Selects exactly the links of work (none for null); the plan's SelectedLink becomes null.
    void SelectLinks(TWork* work);
    void Clear();
    int Count() const { return int(links_.size()); }
    TLink* operator[](int index) const { return links_.at(size_t(index)); }

private:
    TPlan* plan_;
    std::vector<TLink*> links_;
};

struct TLinkButton {
    vcl::TRect Rect;
    TLink* Link;
};

class TLinkButtons {
public:
    void Add(TLink* link, const vcl::TRect& rect) { buttons_.push_back({rect, link}); }
    void Clear() { buttons_.clear(); }
    // The link of the first button holding the point (right and bottom edges outside), or null.
    TLink* GetLinkFromCursor(int x, int y) const;

private:
    std::vector<TLinkButton> buttons_;
};

} // namespace VX
