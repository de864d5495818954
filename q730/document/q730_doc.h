// The Q730 project document: the drive parameters of one project (24 groups,
// 00 to 18 and 20 to 24) with their modified flags, the ladder program of the
// drive's PLC with its notes and print title, and the readers and writers of
// the program's data and project files. The wx document is a thin adapter over
// this class.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "q730/document/param_types.h"
#include "q730/document/project_frame_state.h"
#include "q730/ladder/elem_note.h"
#include "q730/ladder/ladder_document.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/print_title.h"
#include "shared/base/project_session.h"

class ByteReader;
class ByteWriter;

namespace q730 {

class CQ730Doc : public SessionProject, public LadderDocument {
public:
    // [row][column] flags: modified flags by [group table index][entry position],
    // the presence table by [group number][parameter number].
    using FlagTable = std::array<std::array<int, 100>, 25>;

    static constexpr int FileVersion = 23;
    static constexpr size_t HeaderSize = 20;

    // Builds a new project: reads the definition file ProgramFile("PARAM.DAT"),
    // blanks the ladder program, gives the project new trend settings. The
    // frame state must outlive the document; the document writes it only in
    // Commit(), and saves what it holds then.
    explicit CQ730Doc(ProjectFrameState& frame);

    // The session's view of the project: the project file read and written
    // whole, and Commit(), which hands the project's frame fields (model words,
    // trend settings) to the frame state.
    bool Load(const std::string& path, std::string* message) override;
    bool Save(const std::string& path) override;
    void SetModified(bool modified) override { m_bModified = modified; }
    void Commit() override;
    // The frame fields of this project: a new project's, or the file's once read.
    const ProjectFrameState& ProjectFrame() const { return m_projectFrame; }

    // The project as a whole differs from its file.
    bool IsModified() const override { return m_bModified; }
    void SetModifiedFlag(bool modified = true) override { m_bModified = modified; }
    // A new project: clears the modified flag and presets the function-block
    // tables again; values, lines, comments, notes and title stay.
    void OnNewDocument();

    // Parameter table.
    std::vector<ParamGroup>& Groups() { return m_groups; }
    const std::vector<ParamGroup>& Groups() const { return m_groups; }
    // Presence of parameter GG-NN in the definition file.
    bool IsPresent(int groupNumber, int number) const;
    // Entry position of GG-NN: the number of present parameters GG-00 to GG-(NN-1).
    int ParamIndex(int groupNumber, int number) const;
    // Modified flags by group table index and entry position; out of the table: false.
    bool IsParamChanged(int groupIndex, int position) const;
    void SetParamChanged(int groupIndex, int position, bool changed = true);
    void ClearModifiedFlags();
    const FlagTable& PresenceTable() const { return m_presence; }

    int ModelVariant() const { return m_nModelVariant; }
    // A copy of the whole project to work on apart (an import checks its values on one).
    std::unique_ptr<CQ730Doc> Copy() const { return std::unique_ptr<CQ730Doc>(new CQ730Doc(*this)); }
    void SetModelVariant(int variant) { m_nModelVariant = variant; }
    int ProgramChoice() const { return m_nProgramChoice; }
    void SetProgramChoice(int chosen) { m_nProgramChoice = chosen; }
    int ParameterChoice() const { return m_nParameterChoice; }
    void SetParameterChoice(int chosen) { m_nParameterChoice = chosen; }
    const std::vector<InitialValueRecord>& InitialRecords() const { return m_initialRecords; }

    // Ladder program.
    LadderProgram& Ladder() override { return m_ladder; }
    const LadderProgram& Ladder() const override { return m_ladder; }
    // Display lines: 80 plus the comment lines.
    int LineCount() const override { return m_nLineCount; }
    void SetLineCount(int count) override { m_nLineCount = count; }
    // The ladder editor's comment-drop counter, stored in the project file.
    int LadderCounter() const override { return m_nLadderCounter; }
    void SetLadderCounter(int counter) override { m_nLadderCounter = counter; }
    CElemNote& Notes() override { return m_notes; }
    const CElemNote& Notes() const override { return m_notes; }
    PrintTitleBlock& PrintTitle() { return m_printTitle; }
    const PrintTitleBlock& PrintTitle() const { return m_printTitle; }
    void InitBlockTables() { m_ladder.InitBlockTables(); }

    // Definition file. Replaces the group and presence tables; when the file
    // cannot be read or is malformed, shows why and leaves both as they were.
    bool LoadParamTable(const std::string& path);
    bool LoadParamTableFrom(std::istream& in, const std::string& sourceName = "PARAM.DAT");

    // Initial-value file: appends its records and applies the current model's
    // values (ApplyInitialParams). When the file cannot be read or does not
    // hold what the model needs, shows why and changes nothing.
    bool LoadInitialParams(const std::string& path);
    bool LoadInitialParamsFrom(std::istream& in, const std::string& sourceName = "IntialParam.DAT");
    // Cuts one line into key and values; record.key comes in as the previous
    // record's key and stays when the line has no ':'.
    static void SplitInitialLine(const std::string& line, InitialValueRecord& record);
    // Copies the model's values of the first 54 records into the factory and
    // set values of their target parameters. All or nothing: a model code
    // without values, too few records or values, or a missing target parameter
    // is shown and changes nothing.
    bool ApplyInitialParams();
    // The fixed voltage-class texts (model code below 33: 220 V class, else
    // 400 V) into the factory and set values of twelve parameters; false, with
    // nothing changed, when the table lacks one of them.
    bool ApplyVoltageClassDefaults(int modelCode);

    // Project file. SaveProject writes the file whole through a temporary file
    // in the same folder and shows why when it fails; the old file then stays.
    bool SaveProject(const std::string& path);
    // The file's bytes; false, with the reason shown, when a value does not fit.
    bool EncodeProject(std::vector<uint8_t>& bytes) const;
    // Reads a project into this (new) document; its frame fields apply on
    // Commit(). On failure nothing changes and ProjectMessage() says why.
    bool LoadProject(const std::string& path);
    bool LoadProjectFrom(std::span<const uint8_t> bytes);
    const std::string& ProjectMessage() const { return m_strProjectMessage; }
    // Why, after the message: the system's reason a file did not read, or
    // which part of it is damaged; empty when the message says it all.
    const std::string& ProjectDetail() const { return m_strProjectDetail; }
    // The header of the project file last read or written.
    const std::array<uint8_t, HeaderSize>& ProjectHeader() const { return m_header; }

private:
    CQ730Doc(const CQ730Doc&) = default;
    CQ730Doc& operator=(const CQ730Doc&) = default;
    CQ730Doc& operator=(CQ730Doc&&) = default;

    bool ApplyInitialRecords(const std::vector<InitialValueRecord>& records);
    void ShowFileProblem(int stringId, const std::string& path) const;

    void WriteHeader(ByteWriter& out) const;
    void WritePrintTitle(ByteWriter& out) const;
    void WritePlcBlock(ByteWriter& out) const;
    bool WriteGroupValues(ByteWriter& out) const;
    bool WriteCurveSettings(ByteWriter& out) const;
    int DecodeProject(ByteReader& in);
    int ReadHeader(ByteReader& in, int& version);
    bool ReadPrintTitle(ByteReader& in);
    bool ReadPlcBlock(ByteReader& in);
    int ReadGroupValues(ByteReader& in, int version);
    bool ReadCurveSettings(ByteReader& in);

    ProjectFrameState* m_pFrame;
    ProjectFrameState m_projectFrame;
    bool m_bModified = false;
    int m_nModelVariant = 0;
    FlagTable m_modified{};
    FlagTable m_presence{};
    std::vector<InitialValueRecord> m_initialRecords;
    int m_nLadderCounter = 0;
    LadderProgram m_ladder;
    PrintTitleBlock m_printTitle;
    int m_nLineCount = BaseLineCount;
    CElemNote m_notes;
    int m_nProgramChoice = 0;
    int m_nParameterChoice = 0;
    std::vector<ParamGroup> m_groups;
    std::string m_strProjectMessage;
    std::string m_strProjectDetail;
    // The part of the project file being read (a text number), for the detail.
    int m_nDecodePart = 0;
    std::array<uint8_t, HeaderSize> m_header{};
};

}  // namespace q730
