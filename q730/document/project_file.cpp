// The Q730 project file (*.qpc), version 23: header, model words, print title,
// ladder program block, notes, comment lines, set values of every parameter
// and the trend-curve settings. Integers are little-endian; a text field is a
// u32 length followed by its bytes.
//
// The reader checks every length against the file and decodes into a copy of
// the document, which replaces the document only when the whole file was read.
#include <algorithm>
#include <array>
#include <optional>

#include "q730/document/document_strings.h"
#include "q730/document/project_versions.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/function_blocks.h"
#include "shared/base/atomic_file.h"
#include "shared/base/byte_stream.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/program_folder.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

constexpr uint32_t kFormatMark = 1;
constexpr std::array<uint8_t, 12> kMakerText = {'O', 's', 'k', 'a', 'r', 'y', 0, 0, 0, 0, 0, 0};
// The readers held values and curve texts in buffers of 20 and 52 bytes.
constexpr size_t kMaxValueLength = 19;
constexpr size_t kMaxCurveTextLength = 51;
// Lines 0 to 79 of the line records and the link map are stored.
constexpr size_t kStoredLineBytes = BaseLineCount * LadderLine::Size;
// No project comes near this; a larger file is not read into memory.
constexpr size_t kMaxProjectFileSize = 64u << 20;

// The function-block tables in the order the file stores them.
struct StoredTable {
    size_t start;
    size_t size;
};
template <class Block>
constexpr StoredTable Table() {
    return {BlockRecordStart<Block>(1), Block::Size * Block::Count};
}
const std::array<StoredTable, 6> kStoredTables = {
    Table<CounterBlock>(),  Table<TimerBlock>(), Table<ComparatorBlock>(),
    Table<InverterBlock>(), Table<AsBlock>(),    Table<MdBlock>(),
};

// A text field of at most maxLength bytes, taken up to its first NUL.
bool ReadLimitedText(ByteReader& in, size_t maxLength, std::string& text) {
    uint32_t length = 0;
    std::span<const uint8_t> bytes;
    if (!in.U32(length) || length > maxLength || !in.View(length, bytes)) {
        return false;
    }
    text = TextOfField(bytes);
    return true;
}

void ShowTooLong(const std::string& what) {
    std::string text = LoadString(kStrValueTooLongToSave);
    size_t placeholder = text.find("%s");
    if (placeholder != std::string::npos) {
        text.replace(placeholder, 2, what);
    } else {
        text += " " + what;
    }
    Ui().ShowMessage(text, MessageKind::Error);
}

}  // namespace

bool CQ730Doc::SaveProject(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!EncodeProject(bytes)) {
        return false;
    }
    std::string reason;
    if (!WriteFileAtomically(path, bytes, &reason)) {
        Ui().ShowMessage(LoadString(kStrProjectNotWritten) + "\n" + path + "\n" + reason, MessageKind::Error);
        return false;
    }
    std::copy_n(bytes.begin(), HeaderSize, m_header.begin());
    return true;
}

bool CQ730Doc::EncodeProject(std::vector<uint8_t>& bytes) const {
    ByteWriter out;
    WriteHeader(out);
    out.U32(static_cast<uint32_t>(m_pFrame->modelCode));
    out.U32(static_cast<uint32_t>(m_pFrame->secondModelWord));
    WritePrintTitle(out);
    WritePlcBlock(out);
    if (!WriteGroupValues(out) || !WriteCurveSettings(out)) {
        return false;
    }
    bytes = out.Take();
    return true;
}

void CQ730Doc::WriteHeader(ByteWriter& out) const {
    out.U16(FileVersion);
    out.U16(0);
    out.U32(kFormatMark);
    out.Bytes(kMakerText);
}

void CQ730Doc::WritePrintTitle(ByteWriter& out) const {
    out.Bytes(m_printTitle.bytes);
}

void CQ730Doc::WritePlcBlock(ByteWriter& out) const {
    out.I32(m_nLadderCounter);
    out.Bytes(m_ladder.Range(LadderProgram::LineRecordsStart, kStoredLineBytes));
    out.Bytes(m_ladder.Range(LadderProgram::LinkMapStart, kStoredLineBytes));
    out.Bytes(m_ladder.Range(LadderProgram::LineFlagsStart, MaxDisplayLines));
    for (const StoredTable& table : kStoredTables) {
        out.Bytes(m_ladder.Range(table.start, table.size));
    }
    m_notes.Write(out);
    for (int line = 0; line < MaxDisplayLines; ++line) {
        for (int slot = 0; slot < LadderProgram::CommentSlotsPerLine; ++slot) {
            auto bytes = m_ladder.CommentSlot(line, slot);
            // The text's length; a slot without a NUL counts all its 52 bytes.
            auto length =
                static_cast<size_t>(std::find(bytes.begin(), bytes.end(), uint8_t{0}) - bytes.begin());
            out.U32(static_cast<uint32_t>(length));
            out.Bytes(std::span(bytes).first(length));
        }
    }
}

bool CQ730Doc::WriteGroupValues(ByteWriter& out) const {
    out.U32(static_cast<uint32_t>(m_groups.size()));
    for (const ParamGroup& group : m_groups) {
        out.U32(static_cast<uint32_t>(group.entries.size()));
        for (const ParamEntry& entry : group.entries) {
            if (entry.setValue.size() > kMaxValueLength) {
                ShowTooLong(entry.code.substr(0, 5) + " " + entry.setValue);
                return false;
            }
            out.Text(entry.setValue);
        }
    }
    return true;
}

bool CQ730Doc::WriteCurveSettings(ByteWriter& out) const {
    for (const TrendCurveSetting& curve : m_pFrame->trendCurves) {
        out.U32(static_cast<uint32_t>(curve.itemIndex));
        for (const std::string* text : {&curve.itemText, &curve.maxText, &curve.minText}) {
            if (text->size() > kMaxCurveTextLength) {
                ShowTooLong(*text);
                return false;
            }
            out.Text(*text);
        }
    }
    return true;
}

bool CQ730Doc::Load(const std::string& path, std::string* message) {
    const bool loaded = LoadProject(path);
    if (!loaded && message) {
        // What went wrong, the file, and why: the system's reason or the damaged part.
        *message = m_strProjectMessage + "\n\n" + path;
        if (!m_strProjectDetail.empty()) *message += "\n" + m_strProjectDetail;
    }
    return loaded;
}

bool CQ730Doc::Save(const std::string& path) {
    return SaveProject(path);
}

void CQ730Doc::Commit() {
    *m_pFrame = m_projectFrame;
}

bool CQ730Doc::LoadProject(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(path, kMaxProjectFileSize, bytes, &reason)) {
        m_strProjectMessage = LoadString(kStrFileUnreadable);
        m_strProjectDetail = reason;
        return false;
    }
    return LoadProjectFrom(bytes);
}

bool CQ730Doc::LoadProjectFrom(std::span<const uint8_t> bytes) {
    ProjectFrameState frame = *m_pFrame;
    CQ730Doc scratch(*this);
    scratch.m_pFrame = &frame;
    ByteReader in(bytes);
    if (int problem = scratch.DecodeProject(in)) {
        m_strProjectMessage = LoadString(problem);
        m_strProjectDetail = problem != kStrFileUnreadable ? std::string()
                             : scratch.m_nDecodePart == kStrNoProjectFile
                                 ? LoadString(kStrNoProjectFile)
                                 : FillText(LoadString(kStrDamagedIn), {LoadString(scratch.m_nDecodePart)});
        return false;
    }
    scratch.m_pFrame = m_pFrame;
    scratch.m_strProjectMessage.clear();
    scratch.m_strProjectDetail.clear();
    *this = std::move(scratch);
    // The file's frame fields apply once the project is committed.
    m_projectFrame = std::move(frame);
    return true;
}

// The whole file into this document; 0 or the number of the text that says why not.
int CQ730Doc::DecodeProject(ByteReader& in) {
    int version = 0;
    m_nDecodePart = kStrPartHeader;
    if (int problem = ReadHeader(in, version)) {
        return problem;
    }
    uint32_t modelCode = 0;
    uint32_t secondWord = 0;
    m_nDecodePart = kStrPartModelWords;
    if (!in.U32(modelCode) || !in.U32(secondWord)) {
        return kStrFileUnreadable;
    }
    m_nDecodePart = kStrPartPrintTitle;
    if (!ReadPrintTitle(in)) {
        return kStrFileUnreadable;
    }
    m_nDecodePart = kStrPartLadder;
    if (!ReadPlcBlock(in)) {
        return kStrFileUnreadable;
    }
    m_pFrame->modelCode = static_cast<int>(modelCode);
    m_pFrame->secondModelWord = static_cast<int>(secondWord);
    // The model's initial values become the factory values; a file that cannot
    // give them is reported by the loader and the definition file's stay.
    LoadInitialParams(ProgramFile("IntialParam.DAT"));
    if (!ApplyVoltageClassDefaults(m_pFrame->modelCode)) {
        return kStrProjectDoesNotFitDefinition;
    }
    m_nDecodePart = kStrPartValues;
    if (int problem = ReadGroupValues(in, version)) {
        return problem;
    }
    // Files of versions 0 and 1 end before the trend-curve block.
    m_nDecodePart = kStrPartCurves;
    if (version >= 2 && !ReadCurveSettings(in)) {
        return kStrFileUnreadable;
    }
    // A current file ends here; older versions are not known well enough to refuse what follows.
    m_nDecodePart = kStrPartEnd;
    if (version == FileVersion && !in.AtEnd()) {
        return kStrFileUnreadable;
    }
    return 0;
}

int CQ730Doc::ReadHeader(ByteReader& in, int& version) {
    std::span<const uint8_t> header;
    if (!in.View(HeaderSize, header)) {
        // Shorter than a header: nothing shows it was ever a project file.
        m_nDecodePart = kStrNoProjectFile;
        return kStrFileUnreadable;
    }
    ByteReader fields(header);
    uint16_t fileVersion = 0;
    uint16_t unused = 0;
    uint32_t mark = 0;
    fields.U16(fileVersion);
    fields.U16(unused);
    fields.U32(mark);
    if (mark != kFormatMark) {
        m_nDecodePart = kStrNoProjectFile;
        return kStrFileUnreadable;
    }
    if (fileVersion > FileVersion) {
        return kStrProjectTooNew;
    }
    std::copy(header.begin(), header.end(), m_header.begin());
    version = fileVersion;
    return 0;
}

bool CQ730Doc::ReadPrintTitle(ByteReader& in) {
    return in.Bytes(m_printTitle.bytes);
}

bool CQ730Doc::ReadPlcBlock(ByteReader& in) {
    if (!in.I32(m_nLadderCounter) ||
        !in.Bytes(m_ladder.Range(LadderProgram::LineRecordsStart, kStoredLineBytes)) ||
        !in.Bytes(m_ladder.Range(LadderProgram::LinkMapStart, kStoredLineBytes)) ||
        !in.Bytes(m_ladder.Range(LadderProgram::LineFlagsStart, MaxDisplayLines))) {
        return false;
    }
    for (const StoredTable& table : kStoredTables) {
        if (!in.Bytes(m_ladder.Range(table.start, table.size))) {
            return false;
        }
    }
    if (!m_notes.Read(in)) {
        return false;
    }
    for (int line = 0; line < MaxDisplayLines; ++line) {
        for (int slot = 0; slot < LadderProgram::CommentSlotsPerLine; ++slot) {
            uint32_t length = 0;
            auto bytes = m_ladder.CommentSlot(line, slot);
            if (!in.U32(length) || length > bytes.size() || !in.Bytes(std::span(bytes).first(length))) {
                return false;
            }
        }
    }
    // The area holds 200 display lines: at most 120 of them comment lines.
    int commentLines = m_ladder.CommentLineCount();
    m_nLineCount = BaseLineCount + commentLines;
    return commentLines <= MaxCommentLines;
}

int CQ730Doc::ReadGroupValues(ByteReader& in, int version) {
    uint32_t groupCount = 0;
    if (!in.U32(groupCount)) {
        return kStrFileUnreadable;
    }
    for (uint32_t f = 0; f < groupCount; ++f) {
        uint32_t count = 0;
        if (!in.U32(count)) {
            return kStrFileUnreadable;
        }
        for (uint32_t i = 0; i < count; ++i) {
            std::string value;
            if (!ReadLimitedText(in, kMaxValueLength, value)) {
                return kStrFileUnreadable;
            }
            std::optional<int> position = CurrentEntryPosition(version, static_cast<int>(f),
                                                               static_cast<int>(count), static_cast<int>(i));
            if (!position) {
                continue;
            }
            if (f >= m_groups.size() || static_cast<size_t>(*position) >= m_groups[f].entries.size()) {
                return kStrProjectDoesNotFitDefinition;
            }
            // Older files held group 00's parameter references as plain numbers.
            if (version <= 15 && f == 0 && *position >= 33) {
                value = NormaliseParamCode(value);
            }
            m_groups[f].entries[static_cast<size_t>(*position)].setValue = std::move(value);
        }
    }
    return 0;
}

bool CQ730Doc::ReadCurveSettings(ByteReader& in) {
    for (TrendCurveSetting& curve : m_pFrame->trendCurves) {
        uint32_t itemIndex = 0;
        if (!in.U32(itemIndex) || !ReadLimitedText(in, kMaxCurveTextLength, curve.itemText) ||
            !ReadLimitedText(in, kMaxCurveTextLength, curve.maxText) ||
            !ReadLimitedText(in, kMaxCurveTextLength, curve.minText)) {
            return false;
        }
        curve.itemIndex = static_cast<int>(itemIndex);
    }
    return true;
}

}  // namespace q730
