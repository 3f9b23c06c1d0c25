// The column grid's export: the save dialog flow, the CSV content and the workbook, and the
// exporter that fills the workbook from the grid's cells.
#include "vx_column_grid.h"
#include "vx_grid_xls_exporter.h"
#include "vx_message_dialog.h"
#include "vx_save_dialog.h"
#include "vx_texts.h"

#include "vcl/SysUtils.h"

#include <shellapi.h>

using namespace vcl;

namespace {

// A cell text as one CSV field. Quotes are doubled: a text holding `";"` would otherwise end
// the field early and shift the rest of the row in every reader.
UnicodeString csv_field(const UnicodeString& text)
{
    std::wstring field = L"\"";
    for (const wchar_t c : text.str()) {
        field += c;
        if (c == L'"')
            field += L'"';
    }
    field += L"\";";
    return UnicodeString(field);
}

// The grid's title as a file name: the characters a file name may not hold become "_", so that
// the dialog still opens with the rest of the title.
UnicodeString file_name_of(const UnicodeString& title)
{
    std::wstring name = title.str();
    for (wchar_t& c : name)
        if (c < 32 || wcschr(L"\\/:*?\"<>|", c))
            c = L'_';
    return UnicodeString(name);
}

const wchar_t* text_of(TextId id)
{
    const wchar_t* text = GetLocalizationText(id);
    return text ? text : L"";
}

// The workbook written to `path`; false (after telling the user) when it could not be.
bool write_workbook(VX_column_grid* grid, const UnicodeString& path)
{
    grid->checkAllRowsHeight();
    auto* xls = New<xlsx::TXLSReadWriteII5>(nullptr);
    bool written = false;
    try {
        xls->SetVersion(xlsx::xvExcel2007);
        if (grid->OnExportXls)
            grid->OnExportXls(grid, xls);
        else
            GridToXlsExporter().Export(grid, xls);
        try {
            xls->SetFilename(path);
            xls->Write();
            written = true;
        } catch (const std::exception&) {
            MessageBoxVX(text_of(TextId::grid_cant_write_file), text_of(TextId::warning_error), 16);
        }
    } catch (...) {
        xls->Free();
        throw;
    }
    xls->Free();
    return written;
}

} // namespace

bool VX_column_grid::readExportedCell(int col, int row)
{
    const TRect rect(0, 0, ColWidths(col), RowHeights(row));
    if (!initCellDrawing(col, row, rect, getGridDrawState(col, row)))
        return false;
    invokeCellDataEvent();
    return true;
}

void VX_column_grid::exportCsvContent(TStrings* list)
{
    for (int row = 0; row < RowCount(); ++row) {
        UnicodeString line;
        for (int col = 1; col < ColCount(); ++col) {
            if (!readExportedCell(col, row))
                continue;
            const GridCellData& cell = CellData();
            line += csv_field(cell.IsStateFlag(CELL_MERGED) ? UnicodeString() : cell.text);
        }
        list->Add(line);
    }
}

void VX_column_grid::ExportToCsv(const UnicodeString& path)
{
    // Saved in the system's ANSI code page with CR LF (the string list's defaults); an error of
    // the framework while saving reaches the caller.
    TStringList list;
    if (OnExportCsv)
        OnExportCsv(this, &list);
    else
        exportCsvContent(&list);
    list.SaveToFile(path);
}

void VX_column_grid::ExportToXls(const UnicodeString& path) { write_workbook(this, path); }

void VX_column_grid::ExportGridToFile()
{
    if (!SaveDialog)
        return;
    SaveDialog->SetFilter(L"Arkusz kalkulacyjny Excel|*.xlsx|Pliki CSV|*.csv");
    SaveDialog->SetDefaultExt(L"xlsx");
    SaveDialog->SetFilterIndex(0);
    SaveDialog->SetFileName(file_name_of(getGridTitle()));
    SaveDialog->SetInitialDir(ExportFolder());
    if (!SaveDialog->Execute())
        return;
    const UnicodeString path = SaveDialog->FileName();
    bool written = true;
    if (SaveDialog->FilterIndex() == 2)
        ExportToCsv(path);
    else
        written = write_workbook(this, path);
    // Shown normally, and only once the file is there: the program opens what was saved.
    if (written && SaveDialog->OpenAfterSave())
        ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- GridToXlsExporter::Export ------------------------------------------------------------------

void GridToXlsExporter::Export(VX_column_grid* grid, xlsx::TXLSReadWriteII5* xls)
{
    grid_ = grid;
    xls_ = xls;
    sheet_ = xls->GetItems(0);
    merged_.clear();

    // The columns whose header cell exists decide the sheet's columns.
    colCount_ = 0;
    for (int col = 0; col < grid->ColCount(); ++col) {
        if (grid->RowCount() > 0 && grid->readExportedCell(col, 0))
            sheet_->GetColumns()->GetItems(colCount_++)->SetPixelWidth(grid->ColWidths(col));
    }
    row_ = 0;
    for (int row = 0; row < grid->RowCount(); ++row)
        if (grid->RowHeights(row) != -1)
            sheet_->GetRows()->GetItems(row_++)->SetPixelHeight(grid->RowHeights(row));

    row_ = 0;
    for (int row = 0; row < grid->RowCount(); ++row) {
        if (grid->RowHeights(row) == -1)
            continue;
        col_ = 0;
        for (int col = 0; col < grid->ColCount(); ++col) {
            if (!grid->readExportedCell(col, row))
                continue;
            cell_ = grid->CellData();
            // The export shows no selection.
            cell_.RemoveStateFlag(CELL_SELECTED | CELL_FOCUSED);
            cell_.UpdateFontAndColors();
            const VX_FONT& font = grid->Fonts()[cell_.elem.font];
            exportCell(sheet_, cell_, *font.font, col_, row_, colCount_ - 1);
            ++col_;
        }
        ++row_;
    }
    for (const MergedCell& area : merged_)
        sheet_->GetMergedCells()->Add(area.c1, area.r1, area.c2, area.r2);
}
