// The common grid's members of the 32-bit build: the row item by row and the compare function
// that sorts row items (the tree grid's nodes) through the sorting grid's OnSortCol.
#include "vx_common_grid.h"

#include <exception>

namespace {

// OnSortCol runs inside the C library's sort routine, which an exception must not cross: the
// first one is kept here and raised again once the sort is over.
std::exception_ptr sortError;

} // namespace

void* VX_common_grid::getItem(int row) { return rowItem(row); }

int VX_common_grid::sort_col_proc(Smp_Node** a, Smp_Node** b)
{
    VX_common_grid* grid = m_sort_grid;
    if (!grid || !grid->OnSortCol || sortError)
        return 0;
    int answer = 0;
    try {
        answer = grid->OnSortCol(grid, m_sort_col_id, *a, *b);
    } catch (...) {
        sortError = std::current_exception();
        return 0;
    }
    if (grid->SortColType() != sctUp)
        return answer;
    // Reversed by the sign: negating INT_MIN would overflow.
    return answer > 0 ? -1 : answer < 0 ? 1 : 0;
}

void VX_common_grid::rethrowSortError()
{
    if (!sortError)
        return;
    std::exception_ptr error = sortError;
    sortError = nullptr;
    std::rethrow_exception(error);
}
