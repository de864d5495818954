// Writes the seed corpora of the fuzz targets into the folder given.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project_fixture.h"
#include "q730/exchange/param_exchange.h"
#include "shared/base/csv_file.h"

namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program's own name, so 2 means exactly one argument, the corpus folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // The folders come first because an output stream creates a file but not its folder. A folder
    // that already exists is no error, so the program can run again on the same root.
    for (const char* sub : {"project_file", "param_table", "initial_params", "csv_import", "xlsx_reader"}) {
        std::filesystem::create_directories(root / sub);
    }
    HeadlessUiServices ui;
    InstallUiServices(&ui);
    LoadDocumentStrings();
    FixtureFolder folder;

    // The document is built on this frame state, so the frame is declared first and destroyed
    // last.
    ProjectFrameState frame;
    CQ730Doc doc(frame);
    std::vector<uint8_t> bytes;
    doc.EncodeProject(bytes);
    WriteBytes(root / "project_file" / "new.qpc", bytes);
    bytes[0] = 1;  // the same layout read as version 1: positions move, no curve block
    WriteBytes(root / "project_file" / "version1.qpc", bytes);
    // Filled only after both seeds of the untouched document are written; the exported lists below
    // take their groups from this filled state.
    FillProject(doc, frame);
    doc.EncodeProject(bytes);
    WriteBytes(root / "project_file" / "full.qpc", bytes);

    WriteTextFile(root / "initial_params" / "model1.dat", "\x01" + InitialValuesText());
    // The leading byte is the number in the file name: hex 21 is 2 * 16 + 1 = 33.
    WriteTextFile(root / "initial_params" / "model33.dat", "\x21" + InitialValuesText(54, 44));
    WriteTextFile(root / "param_table" / "full-PARAM.DAT", DefinitionFileText());

    // An exported parameter list of the fixture project, as CSV and as a workbook.
    const std::tm now{};
    CCsvFile csv;
    csv.OpenForWriting("");
    // The zeroed time keeps the clock out of the call, so the list does not vary with the time of
    // the run.
    csv.WriteLines(CsvLinesOf(doc.Groups(), "Q730-2010-H3", now));
    WriteTextFile(root / "csv_import" / "list.csv", csv.Bytes());
    std::string reason;
    if (!WriteWorkbook((root / "xlsx_reader" / "list.xlsx").string(), ExportWorkbookOf(doc.Groups()),
                       &reason)) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", reason.c_str());
        return 1;
    }
    return 0;
}
