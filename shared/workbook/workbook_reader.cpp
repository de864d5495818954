// Reading .xlsx workbooks with wxBase's zip and XML classes. A workbook is a
// zip archive of XML parts: xl/workbook.xml names the sheets and points at
// their parts through xl/_rels/workbook.xml.rels; the sheets' cells refer to
// the shared strings of xl/sharedStrings.xml by number or hold their text or
// number themselves.
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "shared/base/atomic_file.h"
#include "shared/workbook/workbook.h"

namespace {

using Parts = std::map<std::string, std::string>;

// The outcome of a reading step. The detail is a part name, and stays empty where no single part
// is to blame.
struct ReadError {
    WorkbookError error;
    std::string detail;
};

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// A name without its namespace prefix ("x:sheet" is a "sheet").
wxString LocalName(const wxString& name) {
    const int colon = name.Find(':');
    return colon == wxNOT_FOUND ? name : name.Mid(static_cast<size_t>(colon) + 1);
}

// The node type is checked first, so text and comment nodes never match, whatever their name.
bool Is(const wxXmlNode* node, const char* name) {
    return node->GetType() == wxXML_ELEMENT_NODE && LocalName(node->GetName()) == name;
}

// A null node gives null, so lookups can be chained without a check at each step. Only direct
// children are searched, and the first match wins.
const wxXmlNode* Child(const wxXmlNode* node, const char* name) {
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (Is(child, name)) return child;
    }
    return nullptr;
}

// An attribute by its local name, whatever its prefix.
std::string Attribute(const wxXmlNode* node, const char* name) {
    // An attribute that is absent and one that is empty both come back as empty text.
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
        if (LocalName(a->GetName()) == name) return Utf8(a->GetValue());
    }
    return {};
}

// The text of an element and its descendants, in order.
void CollectText(const wxXmlNode* node, std::string& text, const char* skip = nullptr) {
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE) {
            text += Utf8(child->GetContent());
        } else if (child->GetType() == wxXML_ELEMENT_NODE && !(skip && Is(child, skip))) {
            CollectText(child, text, skip);
        }
    }
}

// The text of the <t> elements of a string item, without phonetic runs.
std::string StringItemText(const wxXmlNode* item) {
    std::string text;
    for (const wxXmlNode* child = item->GetChildren(); child; child = child->GetNext()) {
        // A string item holds either one plain "t" or several formatted runs "r", each with its
        // own "t"; the runs are joined in order. Phonetic text sits in other elements, which match
        // neither branch.
        if (Is(child, "t")) {
            CollectText(child, text);
        } else if (Is(child, "r")) {
            if (const wxXmlNode* run = Child(child, "t")) CollectText(run, text);
        }
    }
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The XML parts of the archive by lower-case name; other members are skipped unread.
bool ReadParts(std::span<const uint8_t> bytes, Parts& parts, ReadError& error) {
    wxMemoryInputStream memory(bytes.data(), bytes.size());
    wxZipInputStream zip(memory);
    // Returning false with the error still at None leaves the naming of the failure to
    // ReadWorkbookBytes, which makes it NotAWorkbook.
    if (!zip.IsOk()) return false;
    size_t total = 0;
    std::unique_ptr<wxZipEntry> entry;
    // GetNextEntry hands over ownership of the entry; the comma then tests the pointer, and null
    // ends the loop.
    while (entry.reset(zip.GetNextEntry()), entry) {
        const std::string name = Lower(Utf8(entry->GetName(wxPATH_UNIX)));
        const bool wanted = name.ends_with(".xml") || name.ends_with(".rels");
        if (!wanted || entry->IsDir()) continue;
        std::string data;
        char buffer[65536];
        while (!zip.Eof()) {
            zip.Read(buffer, sizeof buffer);
            const size_t got = zip.LastRead();
            // A read that yields nothing ends the loop on an error as well as at the end, which is
            // why the stream's state is looked at afterwards.
            if (got == 0) break;
            data.append(buffer, got);
            total += got;
            // The limits count bytes as they are unpacked, not sizes the archive declares, so a
            // small file that expands hugely is stopped within one buffer of the limit. One part
            // may hold 64 MiB, all wanted parts together 256 MiB.
            if (data.size() > kMaxWorkbookPartBytes || total > 4 * kMaxWorkbookPartBytes) {
                error = {WorkbookError::TooLarge, name};
                return false;
            }
        }
        // The end-of-file state is how a fully read member normally finishes, so it does not count
        // as damage.
        if (zip.GetLastError() != wxSTREAM_NO_ERROR && zip.GetLastError() != wxSTREAM_EOF) {
            error = {WorkbookError::NotAWorkbook, name};
            return false;
        }
        // If two members differ only in case, the later one replaces the earlier.
        parts[name] = std::move(data);
    }
    return !parts.empty();
}

// Null stands for a part that is absent, is not well-formed XML or has no root. The nodes belong
// to the returned document, so callers keep it for as long as they walk them.
std::unique_ptr<wxXmlDocument> ParsePart(const Parts& parts, const std::string& name) {
    const auto found = parts.find(Lower(name));
    if (found == parts.end()) return nullptr;
    wxMemoryInputStream stream(found->second.data(), found->second.size());
    auto document = std::make_unique<wxXmlDocument>();
    // Without the whitespace flag, a text node made only of blanks would be dropped, and a cell
    // holding just spaces would read as empty.
    if (!document->Load(stream, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES) || !document->GetRoot())
        return nullptr;
    return document;
}

// A target of a relations part, as a part name: relative to the folder of the
// part the relations belong to, or absolute from the archive's root.
std::string PartName(const std::string& folder, const std::string& target) {
    // With the folder "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and
    // "/xl/styles.xml" becomes "xl/styles.xml".
    std::string path = target.starts_with("/") ? target.substr(1) : folder + target;
    // Resolve "." and ".." steps.
    std::vector<std::string> steps;
    size_t start = 0;
    while (start <= path.size()) {
        // For the last step find gives npos, which min cuts to the path's length; start then
        // becomes size + 1 and the loop ends.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, end - start);
        if (step == "..") {
            // A ".." with nothing left to remove is ignored, so a name cannot climb above the
            // archive's root.
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    std::string name;
    for (const std::string& step : steps) name += (name.empty() ? "" : "/") + step;
    return name;
}

struct Relation {
    std::string type;
    std::string part;
};

// Relation id -> type and part name, of a relations part.
std::map<std::string, Relation> Relations(const Parts& parts, const std::string& relsName,
                                          const std::string& folder) {
    // The map stays empty when the relations part is missing or damaged. Of two relations with the
    // same id, the later wins.
    std::map<std::string, Relation> relations;
    const auto document = ParsePart(parts, relsName);
    if (!document) return relations;
    for (const wxXmlNode* r = document->GetRoot()->GetChildren(); r; r = r->GetNext()) {
        if (Is(r, "Relationship"))
            relations[Attribute(r, "Id")] = {Attribute(r, "Type"), PartName(folder, Attribute(r, "Target"))};
    }
    return relations;
}

// The workbook part named by the package's relations; xl/workbook.xml when they name none.
std::string WorkbookPart(const Parts& parts) {
    const auto document = ParsePart(parts, "_rels/.rels");
    for (const wxXmlNode* r = document ? document->GetRoot()->GetChildren() : nullptr; r; r = r->GetNext()) {
        // Only the end of the type is compared, because the address in front of it differs between
        // the variants of the format.
        if (Is(r, "Relationship") && Attribute(r, "Type").ends_with("/officeDocument"))
            return PartName("", Attribute(r, "Target"));
    }
    return "xl/workbook.xml";
}

// Keeps the trailing slash, so that a name can be appended directly: "xl/workbook.xml" gives
// "xl/", and a part at the root gives empty text.
std::string FolderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
std::string RelationsOf(const std::string& part) {
    return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

std::vector<std::string> SharedStrings(const Parts& parts, const std::string& name) {
    std::vector<std::string> strings;
    const auto document = ParsePart(parts, name);
    for (const wxXmlNode* si = document ? document->GetRoot()->GetChildren() : nullptr; si;
         si = si->GetNext()) {
        // Items without text are added too: cells refer to strings by position, and a skipped item
        // would shift all that follow.
        if (Is(si, "si")) strings.push_back(StringItemText(si));
    }
    return strings;
}

// Column and row of a reference such as "AB12", both from 0; false when it is none.
bool ParseReference(const std::string& reference, int& row, int& column) {
    size_t i = 0;
    int col = 0;
    // Letters count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, so column 27 from 0. Stopping
    // after three letters keeps col far from overflowing.
    while (i < reference.size() && std::isalpha(static_cast<unsigned char>(reference[i])) && i < 3)
        col = col * 26 + (std::toupper(static_cast<unsigned char>(reference[i++])) - 'A' + 1);
    int number = 0;
    const auto [end, ec] = std::from_chars(reference.data() + i, reference.data() + reference.size(), number);
    // The number must run to the end of the reference and stay within the format's 1048576 rows
    // and 16384 columns. On false, row and column are left untouched, which ReadSheet relies on.
    if (i == 0 || ec != std::errc() || end != reference.data() + reference.size() || number < 1 ||
        number > 1048576 || col > 16384)
        return false;
    row = number - 1;
    column = col - 1;
    return true;
}

// "0.28999999999999998" becomes "0.29". Text that is not entirely a number, or is out of a
// double's range, is passed on as it stands.
std::string NumberText(const std::string& raw) {
    double value = 0;
    const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    return ec == std::errc() && end == raw.data() + raw.size() ? ShortestNumberText(value) : raw;
}

std::string CellText(const wxXmlNode* cell, const std::vector<std::string>& strings) {
    const std::string type = Attribute(cell, "t");
    std::string value;
    if (type == "inlineStr") {
        if (const wxXmlNode* is = Child(cell, "is")) return StringItemText(is);
        return {};
    }
    if (const wxXmlNode* v = Child(cell, "v")) CollectText(v, value);
    if (type == "s") {
        size_t index = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
        // An index that is missing, unreadable or past the table gives an empty cell instead of
        // failing the whole workbook.
        return ec == std::errc() && index < strings.size() ? strings[index] : std::string();
    }
    if (type == "b") return value == "1" ? "TRUE" : value == "0" ? "FALSE" : value;
    // A cell without a type attribute is a number.
    if (type.empty() || type == "n") return NumberText(value);
    return value;  // str (a formula's text), e (an error value), d (a date text)
}

// Fills the sheet from its "sheetData"; without one the sheet stays empty and the result is still
// true. False means only that the cell limit was passed.
bool ReadSheet(const wxXmlNode* root, const std::vector<std::string>& strings, WorkbookSheet& sheet,
               size_t& cellCount) {
    const wxXmlNode* data = Child(root, "sheetData");
    int row = -1;
    for (const wxXmlNode* r = data ? data->GetChildren() : nullptr; r; r = r->GetNext()) {
        if (!Is(r, "row")) continue;
        const std::string number = Attribute(r, "r");
        int given = 0;
        // A row without a usable number follows the one before it: after a row numbered 5 (index
        // 4) comes index 5. Starting at -1 makes an unnumbered first row index 0.
        row = std::from_chars(number.data(), number.data() + number.size(), given).ec == std::errc() &&
                      given > 0
                  ? given - 1
                  : row + 1;
        int column = -1;
        for (const wxXmlNode* c = r->GetChildren(); c; c = c->GetNext()) {
            if (!Is(c, "c")) continue;
            int cellRow = row;
            // A valid reference sets both row and column. Otherwise the cell goes just right of
            // the previous one: after "C3" (column 2) comes column 3.
            if (!ParseReference(Attribute(c, "r"), cellRow, column)) ++column;
            std::string text = CellText(c, strings);
            // Comes after the column has moved on, so an empty cell still takes its place; it is
            // neither stored nor counted.
            if (text.empty()) continue;
            // The count is shared by all sheets, so the limit holds for the workbook as a whole.
            if (++cellCount > kMaxWorkbookCells) return false;
            sheet.SetCell(cellRow, column, std::move(text));
        }
    }
    return true;
}

ReadError ReadSheets(const Parts& parts, Workbook& workbook) {
    const std::string bookPart = WorkbookPart(parts);
    const auto book = ParsePart(parts, bookPart);
    const wxXmlNode* sheets = book ? Child(book->GetRoot(), "sheets") : nullptr;
    if (!sheets) return {WorkbookError::NotAWorkbook, bookPart};
    const std::string folder = FolderOf(bookPart);
    const auto relations = Relations(parts, RelationsOf(bookPart), folder);
    // The usual name is the fallback; a relation of the shared strings type overrides it. The
    // strings must be loaded before the sheets, whose cells look them up.
    std::string stringsPart = folder + "sharedStrings.xml";
    for (const auto& [id, relation] : relations)
        if (relation.type.ends_with("/sharedStrings")) stringsPart = relation.part;
    const std::vector<std::string> strings = SharedStrings(parts, stringsPart);
    size_t cells = 0;
    for (const wxXmlNode* s = sheets->GetChildren(); s; s = s->GetNext()) {
        if (!Is(s, "sheet")) continue;
        // Added before its part is looked up, so an unreadable sheet keeps its name and place. The
        // reference is used only until the next turn adds another sheet.
        WorkbookSheet& sheet = workbook.AddSheet(Attribute(s, "name"));
        // This is the relation id ("r:id"), matched without its prefix; "sheetId" is a different
        // local name and does not match.
        const auto target = relations.find(Attribute(s, "id"));
        // A sheet whose part is missing or damaged reads as an empty sheet.
        const auto document = target == relations.end() ? nullptr : ParsePart(parts, target->second.part);
        if (document && !ReadSheet(document->GetRoot(), strings, sheet, cells))
            return {WorkbookError::TooLarge, target->second.part};
    }
    return {WorkbookError::None, {}};
}

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

// Checks the size first, then the leading bytes, and unpacks only what starts like a zip archive.
// Only the sheets of the given workbook are replaced; its defined names are not touched.
WorkbookError ReadWorkbookBytes(std::span<const uint8_t> bytes, Workbook& workbook, std::string* detail) {
    workbook.sheets.clear();
    ReadError result{WorkbookError::None, {}};
    if (bytes.size() > kMaxWorkbookFileBytes) {
        result = {WorkbookError::TooLarge, {}};
    } else if (StartsWith(bytes, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})) {
        result = {WorkbookError::OldFormat, {}};
    } else if (!StartsWith(bytes, {'P', 'K', 3, 4})) {
        result = {WorkbookError::NotAWorkbook, {}};
    } else {
        // wx reports damaged archives and XML through its log; the caller says what went wrong.
        const wxLogNull quiet;
        Parts parts;
        if (!ReadParts(bytes, parts, result)) {
            if (result.error == WorkbookError::None) result.error = WorkbookError::NotAWorkbook;
        } else {
            result = ReadSheets(parts, workbook);
        }
    }
    // Drops sheets read before the failure, so a caller never sees half a workbook.
    if (result.error != WorkbookError::None) workbook.sheets.clear();
    // Written on success too, which clears any text left from an earlier call.
    if (detail) *detail = result.detail;
    return result.error;
}

WorkbookError ReadWorkbook(const std::string& path, Workbook& workbook, std::string* detail) {
    // Cleared here as well, because a failed file read returns before ReadWorkbookBytes could do
    // it.
    workbook.sheets.clear();
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(path, kMaxWorkbookFileBytes, bytes, &reason)) {
        if (detail) *detail = reason;
        return WorkbookError::CannotRead;
    }
    return ReadWorkbookBytes(bytes, workbook, detail);
}
