// The rules by which IFC files are recognised and described, shared by the contribution scan and
// the IFC file selector.
#pragma once

#include "vcl/SysUtils.h"
#include "vcl/System.h"

namespace OrvApi {

using vcl::UnicodeString;

// At least four characters whose last four, lower-cased, are ".ifc" (MODEL.IFC and ".ifc" are;
// "model.ifc.zip" and "ifc" are not).
bool IsIfcName(const UnicodeString& name);

// The authoring software guessed from a file name, lower-cased; the first test that holds decides:
// contains "archicad" or begins with "ac": "ArchiCAD"; contains "revit": "Revit"; "tekla": "Tekla";
// "allplan": "Allplan"; otherwise "Unknown".
UnicodeString SoftwareFromFileName(const UnicodeString& fileName);

// The size column's text for a size in bytes given as decimal text: "" for "", "N B" up to 1,024,
// "x.y KB" up to 1,048,576, "x.y MB" above (one digit after the locale's decimal separator); a
// text that is not an integer is returned unchanged.
UnicodeString FileSizeText(const UnicodeString& fileSize, const vcl::TFormatSettings& settings = vcl::FormatSettings);

} // namespace OrvApi
