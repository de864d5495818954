/*
 * Generates the data that the document tests run on and fills a project with recognisable values.
 * One table of parameter numbers drives the definition file text, and FixtureFolder writes that
 * text and the initial values to a temporary folder before making it the program folder.
 * FillProject then overwrites the sections of a document and its frame with patterns in which a
 * shifted, swapped or cut value shows up. FilledProject ties these steps together in the order
 * they need: services, folder and strings first, then the document.
 */
#include "project_fixture.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Parameter numbers present per group, as the transfer routines address them.
const std::vector<std::pair<int, Ranges>>& FixtureGroups() {
    // Both ends of a range belong to it: {0, 0} and {2, 15} give group 1 its 15 entries, with
    // 01-01 absent. Tests address entries by their position, so in group 1 entry 10 is 01-11.
    // Changing a range shifts the positions behind it.
    static const std::vector<std::pair<int, Ranges>> groups = {
        {0, {{0, 26}, {28, 28}, {32, 36}, {41, 56}}},
        {1, {{0, 0}, {2, 15}}},
        {2, {{0, 1}, {3, 7}, {9, 13}, {15, 19}, {33, 34}}},
        {3, {{0, 5}, {8, 19}, {27, 27}, {30, 34}, {37, 52}}},
        {4, {{0, 3}, {5, 8}, {11, 13}, {16, 20}}},
        {5, {{0, 48}}},
        {6, {{0, 47}}},
        {7, {{0, 2}, {4, 9}, {13, 16}, {18, 30}, {32, 36}, {42, 44}}},
        {8, {{0, 3}, {5, 10}, {13, 25}, {30, 30}, {35, 39}, {42, 43}, {45, 45}}},
        {9, {{0, 10}}},
        {10, {{0, 20}, {22, 44}}},
        {11, {{0, 13}, {18, 24}, {28, 48}, {51, 51}, {54, 56}, {58, 73}}},
        {12, {{0, 5}, {11, 29}, {36, 41}, {43, 43}, {45, 64}, {67, 77}, {79, 80}}},
        {13, {{0, 15}, {21, 50}}},
        {14, {{0, 47}}},
        {15, {{0, 32}}},
        {16, {{0, 37}}},
        {17, {{0, 6}, {8, 14}}},
        {18, {{0, 6}}},
        {20, {{0, 4}, {7, 18}, {33, 35}}},
        {21, {{5, 8}}},
        {22, {{0, 7}, {9, 18}, {21, 23}, {25, 25}, {27, 29}}},
        {23, {{0, 20}, {22, 31}, {34, 39}, {41, 60}, {66, 73}}},
        {24, {{0, 16}}},
    };
    return groups;
}

// Takes 0 to 99: 7 gives "07". From 100 on, the first character would no longer be a digit.
std::string TwoDigits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

std::string Numbered(const std::string& prefix, int n, const std::string& suffix) {
    std::string text = prefix;
    return text.append(std::to_string(n)).append(suffix);
}

int FixtureGroupNumber(int groupIndex) {
    // An index outside the table throws, a negative one too, because the cast turns it into a huge
    // number. Index 19 gives group 20.
    return FixtureGroups().at(static_cast<size_t>(groupIndex)).first;
}

std::string DefinitionFileText() {
    std::string text;
    for (const auto& [group, ranges] : FixtureGroups()) {
        for (auto [from, to] : ranges) {
            for (int n = from; n <= to; ++n) {
                std::string code = TwoDigits(group) + "-" + TwoDigits(n);
                text += code + " Name " + code + "@" + std::to_string(n) + ".0$" + TwoDigits(group) +
                        TwoDigits(n) + "*0,100,1\r\n";
            }
        }
        text += "#Group " + TwoDigits(group) + "\r\n";
    }
    return text;
}

std::string InitialValuesText(int records, int columns) {
    std::string text;
    for (int r = 0; r < records; ++r) {
        text.append("key").append(std::to_string(r)).append(":");
        for (int k = 0; k < columns; ++k) {
            // Record 1 starts "key1:r1c0,r1c1". Each value names its own record and column, so a
            // test that finds r1c25 knows which cell was read.
            text.append(k ? ",r" : "r").append(std::to_string(r)).append("c").append(std::to_string(k));
        }
        text += "\n";
    }
    return text + "END\n";
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the line ends as the text has them, "\r\n" in the definition file and "\n"
    // in the initial values.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void LoadDocumentStrings() {
    std::string error;
    if (!LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin", &error)) {
        // Throws instead of returning, so that no test goes on to compare messages without the
        // bundle loaded.
        throw std::runtime_error(error);
    }
}

FixtureFolder::FixtureFolder() {
    std::random_device seed;
    // The random number keeps test processes that run side by side out of each other's folders.
    // The remainder stays below 1000000000 and so fits an int.
    m_path =
        std::filesystem::temp_directory_path() / Numbered("q730doc-", static_cast<int>(seed() % 1000000000));
    std::filesystem::create_directories(m_path);
    WriteTextFile(m_path / "PARAM.DAT", DefinitionFileText());
    WriteTextFile(m_path / "IntialParam.DAT", InitialValuesText());
    // Comes last, so that the folder already holds both files when it becomes the program folder.
    SetProgramFolder(m_path.string());
}

FixtureFolder::~FixtureFolder() {
    // With an error code the removal reports a failure instead of throwing, which a destructor
    // must not do.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

namespace {

void FillLadder(CQ730Doc& doc) {
    LadderProgram& ladder = doc.Ladder();
    for (size_t i = 0; i < LadderProgram::LineRegionSize; ++i) {
        // The letters repeat every 26 bytes and the link bytes every four, with a 3 at the third
        // place, so a shift by one byte changes both regions.
        ladder.bytes[LadderProgram::LineRecordsStart + i] = static_cast<uint8_t>('A' + i % 26);
        ladder.bytes[LadderProgram::LinkMapStart + i] = static_cast<uint8_t>(i % 4 == 2 ? 3 : 0);
    }
    for (size_t i = LadderProgram::BlockRegionStart; i < LadderProgram::LineRecordsStart; ++i) {
        // Keeps the low eight bits of i * 7. Since 7 is odd, 256 neighbouring bytes all differ: 36
        // gives 252 and 37 gives 3.
        ladder.bytes[i] = static_cast<uint8_t>(i * 7);
    }
    for (int line : {1, 5, 9}) {
        ladder.bytes[LadderProgram::LineFlagsStart + static_cast<size_t>(line)] = 1;
    }
    // The line count has to agree with the three flags set above: 80 base lines and 3 more give
    // 83.
    doc.SetLineCount(BaseLineCount + 3);
    auto full = ladder.CommentSlot(1, 0);
    std::fill(full.begin(), full.end(), uint8_t{'#'});  // 52 characters, no NUL
    for (int slot = 1; slot < 4; ++slot) {
        std::string text = Numbered("comment ", slot);
        std::copy(text.begin(), text.end(), ladder.CommentSlot(5, slot).begin());
    }
    std::string last = "last line";
    std::copy(last.begin(), last.end(), ladder.CommentSlot(199, 3).begin());
    // A negative value shows whether the sign survives the file.
    doc.SetLadderCounter(-2);
}

void FillNotes(CElemNote& notes) {
    // The later note is entered first and T02 is left out, so the notes have to be kept by their
    // number and not by the order of entry.
    notes.AddList(NoteKindT)->SetText(2, "Timer three");
    notes.FindList(NoteKindT)->SetText(0, "Timer one");
    notes.AddList(NoteKindI)->SetText(0, "Start button");
    notes.AddList(NoteKindMD)->SetText(3, std::string(1999, 'x'));
    notes.AddList(NoteKindQ);  // a list whose notes were all removed
}

}  // namespace

void FillProject(CQ730Doc& doc, ProjectFrameState& frame) {
    int n = 0;
    for (ParamGroup& group : doc.Groups()) {
        for (ParamEntry& entry : group.entries) {
            // The counter runs on across the groups, so no two entries share a value. Group 0 has
            // 49 entries and group 1 therefore starts with v49; a value that lands in the wrong
            // group is noticed.
            entry.setValue = Numbered("v", n++);
        }
    }
    doc.Groups().at(0).entries.at(0).setValue = "1234567890123456789";  // the longest value a file holds
    const char* titles[] = {"Conveyor line 4", "Ferrowen",   "A. Programmer", "V1.2",
                            "2024-01-25",      "Remark one", "Remark two",    "Remark three"};
    // The titles follow the order of the Field enumeration, and the array needs one text for each
    // field: "2024-01-25" stands at the place of Date.
    for (int f = 0; f < PrintTitleBlock::FieldCount; ++f) {
        doc.PrintTitle().SetText(static_cast<PrintTitleBlock::Field>(f), titles[f]);
    }
    FillLadder(doc);
    FillNotes(doc.Notes());
    frame.modelCode = 36;
    // The two bytes differ, so a swapped byte order or a lost high byte would show.
    frame.secondModelWord = 0x1234;
    for (int k = 0; k < 4; ++k) {
        TrendCurveSetting& curve = frame.trendCurves[static_cast<size_t>(k)];
        // The offset of 3 keeps the item index different from the curve's own number.
        curve.itemIndex = k + 3;
        curve.itemText = Numbered("Output frequency ", k);
        curve.maxText = std::to_string(50 + k) + ".00";
        curve.minText = std::string(51, 'm');
    }
}

FilledProject::FilledProject() {
    // The services and strings are in place before the document is built. The fixture folder is a
    // member and so exists already, with its files written.
    InstallUiServices(&ui);
    LoadDocumentStrings();
    doc = std::make_unique<CQ730Doc>(frame);
    FillProject(*doc, frame);
}

FilledProject::~FilledProject() {
    // Runs before the members are destroyed, so the installed pointer is gone before ui is. After
    // that doc goes before the frame it refers to, because members are destroyed in reverse order.
    InstallUiServices(nullptr);
}
