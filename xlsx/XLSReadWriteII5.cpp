#include "xlsx/XLSReadWriteII5.h"

#include "xlsx/xlsx_package.h"
#include "xlsx/xlsx_replace_file.h"

#include <new>

namespace xlsx {

void TXLSReadWriteII5::Write()
{
    // Callers answer a failed write with one handler: every failure reaches them as EXLSError.
    try {
        replace_file(filename_, workbook_package(*this));
    } catch (const EXLSError&) {
        throw;
    } catch (const vcl::Exception& e) {
        throw EXLSError(L"Cannot write the workbook \"" + filename_ + L"\": " + e.Message);
    } catch (const std::bad_alloc&) {
        throw EXLSError(L"Cannot write the workbook \"" + filename_ + L"\": not enough memory");
    } catch (const std::exception& e) {
        throw EXLSError(L"Cannot write the workbook \"" + filename_ + L"\": " + vcl::UnicodeString(e.what()));
    }
}

} // namespace xlsx
