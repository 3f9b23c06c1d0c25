/*
 * Builds the whole package as a zip in memory. Every worksheet goes through worksheet_xml with the
 * same style table and shared-strings table. Those two tables become styles.xml and
 * sharedStrings.xml only after all sheets are done. The code then assembles the content types, the
 * package relationships, the workbook and its relationships, adds every part to the zip and
 * returns what finish gives.
 */
#include "xlsx/xlsx_package.h"

#include "xlsx/xlsx_sheet_part.h"
#include "xlsx/xlsx_xml_text.h"
#include "xlsx/xlsx_zip.h"

#include <vector>

namespace xlsx {

namespace {

constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr const char* relationships_namespace = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* relationship_types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* content_types = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// The Type is the common relationship base plus the short name. relationship(2, "worksheet",
// "worksheets/sheet2.xml") gives Id "rId2" for the second sheet.
std::string relationship(int id, const char* type, const std::string& target)
{
    return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + relationship_types + type + "\" Target=\"" +
           target + "\"/>";
}

std::string override_type(const std::string& part, const char* type)
{
    return "<Override PartName=\"" + part + "\" ContentType=\"" + content_types + type + "\"/>";
}

// The 0-based index becomes a 1-based name relative to xl/: index 0 gives worksheets/sheet1.xml.
// The callers add "/xl/" for content types and "xl/" for zip entries.
std::string sheet_part(int index) { return "worksheets/sheet" + std::to_string(index + 1) + ".xml"; }

} // namespace

std::string workbook_package(const TXLSWorkbook& workbook)
{
    Style_Table styles;
    Shared_Strings strings;
    std::vector<std::string> sheets;
    for (int i = 0; i < workbook.Count(); ++i)
        sheets.push_back(worksheet_xml(*workbook.GetItems(i), styles, strings));
    const int count = int(sheets.size());

    std::string types = declaration;
    types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // Override part names start with a slash, while the zip entry names below have none.
    types += override_type("/xl/workbook.xml", "sheet.main+xml");
    for (int i = 0; i < count; ++i)
        types += override_type("/xl/" + sheet_part(i), "worksheet+xml");
    types += override_type("/xl/styles.xml", "styles+xml");
    types += override_type("/xl/sharedStrings.xml", "sharedStrings+xml");
    types += "</Types>";

    std::string package_rels = declaration;
    package_rels += std::string("<Relationships xmlns=\"") + relationships_namespace + "\">" +
                    relationship(1, "officeDocument", "xl/workbook.xml") + "</Relationships>";

    // The sheets are rId1..rIdN, then the styles and the texts.
    std::string book = declaration;
    book += "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<bookViews><workbookView/></bookViews><sheets>";
    std::string book_rels = declaration;
    book_rels += std::string("<Relationships xmlns=\"") + relationships_namespace + "\">";
    // sheetId and r:id use the same number as the relationship written below, so each sheet entry
    // points at its own part.
    for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(i + 1);
        // A sheet name is free text inside a quoted attribute, so xml_attribute escapes it.
        book += "<sheet name=\"" + xml_attribute(workbook.GetItems(i)->Name().str()) + "\" sheetId=\"" + id +
                "\" r:id=\"rId" + id + "\"/>";
        book_rels += relationship(i + 1, "worksheet", sheet_part(i));
    }
    book += "</sheets></workbook>";
    // The ids continue after the sheets: with two sheets, the styles take rId3 and the shared
    // strings rId4.
    book_rels += relationship(count + 1, "styles", "styles.xml");
    book_rels += relationship(count + 2, "sharedStrings", "sharedStrings.xml");
    book_rels += "</Relationships>";

    Zip_Writer zip;
    zip.add("[Content_Types].xml", types);
    zip.add("_rels/.rels", package_rels);
    zip.add("xl/workbook.xml", book);
    zip.add("xl/_rels/workbook.xml.rels", book_rels);
    // Entry names match the targets declared in the content types and workbook relationships
    // above.
    for (int i = 0; i < count; ++i)
        zip.add("xl/" + sheet_part(i), sheets[size_t(i)]);
    zip.add("xl/styles.xml", styles.xml());
    zip.add("xl/sharedStrings.xml", strings.xml());
    return zip.finish();
}

} // namespace xlsx
