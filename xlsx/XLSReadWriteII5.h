// Our own workbook writer: builds an Office Open XML workbook in memory and writes it as one
// file. Including this header gives the whole of it; rows and columns are 0-based throughout.
//
//   auto* xls = vcl::New<xlsx::TXLSReadWriteII5>(nullptr);
//   xls->SetVersion(xlsx::xvExcel2007);
//   xlsx::TXLSWorksheet* sheet = xls->GetItems(0);
//   sheet->SetAsString(0, 0, L"Name");
//   xls->SetFilename(L"C:\\out.xlsx");
//   xls->Write(); // EXLSError when the file cannot be written
//   xls->Free();
#pragma once

#include "xlsx/XLSError.h"
#include "xlsx/XLSWorkbook.h"

#include "vcl/ClassesComponent.h"

namespace xlsx {

// The file formats the writer knows: the Office Open XML workbook only.
enum TExcelVersion { xvExcel2007 };

class TXLSReadWriteII5 : public vcl::TComponent, public TXLSWorkbook {
public:
    explicit TXLSReadWriteII5(vcl::TComponent* owner) : vcl::TComponent(owner) {}

    TExcelVersion Version() const { return version_; }
    void SetVersion(TExcelVersion value) { version_ = value; }
    const vcl::UnicodeString& Filename() const { return filename_; }
    void SetFilename(const vcl::UnicodeString& value) { filename_ = value; }

    // Writes the workbook to Filename. The file is replaced only once the new one is complete:
    // on any failure (no name, a folder that is missing or not writable, a file that may not be
    // replaced, a workbook too large for its container, no memory) EXLSError says why and the
    // target is as it was before. The workbook stays as it is and may be written again.
    void Write();

private:
    TExcelVersion version_ = xvExcel2007;
    vcl::UnicodeString filename_;
};

} // namespace xlsx
