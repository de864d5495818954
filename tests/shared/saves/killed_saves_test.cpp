// Every writer of whole files, killed in the middle of a large save: the file
// stays as it was, and the next save of it leaves no temporary file behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/base/csv_file.h"
#include "shared/base/handover_writer.h"
#include "shared/base/port_settings.h"
#include "shared/base/program_folder.h"
#include "shared/exchange/list_exchange.h"
#include "shared/profile/profile_file.h"
#include "shared/trend/trend_bitmap.h"
#include "shared/trend/trend_file.h"
#include "shared/workbook/workbook.h"
#include "support/killed_write.h"
#include "support/test_folder.h"

namespace {

// Texts of about `size` bytes, one a line, each line its own.
std::vector<std::string> Lines(size_t size) {
    std::vector<std::string> lines;
    for (size_t made = 0; made < size; made += 16) lines.push_back("line " + std::to_string(made));
    return lines;
}

std::string Text(size_t size) {
    std::string text;
    for (const std::string& line : Lines(size)) text += line + "\n";
    return text;
}

// One sheet with a line to each row, all in column 0.
Workbook Sheet(size_t size) {
    Workbook book;
    book.sheets.push_back({"Sheet1", {}});
    const std::vector<std::string> lines = Lines(size);
    for (size_t row = 0; row < lines.size(); ++row)
        book.sheets[0].SetCell(static_cast<int>(row), 0, lines[row]);
    return book;
}

TrendRecording Recording(size_t size) {
    TrendRecording recording;
    for (auto& curve : recording.curves) curve.item = "A";
    // A sample stands for 32 bytes of the size: 256 makes 8 samples, the large size 32768.
    for (size_t i = 0; i < size / 32; ++i) {
        TrendSample sample;
        sample.time = static_cast<double>(i) * 0.1;
        sample.text = {std::to_string(i % 100) + ".50", "1.0", "2.0", "3.0"};
        // The window is far longer than the recording, whose last sample lies at about 3277, so
        // the store drops none and the file grows with the size.
        recording.store.Append(sample, 1e9);
    }
    return recording;
}

// Both trend writers share this; the flag alone chooses between workbook and CSV.
bool SaveTrend(const std::string& path, size_t size, bool workbook) {
    const TrendRecording recording = Recording(size);
    return WriteTrendFile(path, workbook, recording.curves, recording.store, TrendTimeText::Hundredths,
                          nullptr);
}

// A save of the file at path of about `size` bytes; true when it was saved.
using Save = std::function<bool(const std::string& path, size_t size)>;

// The file is a bare name inside the test's folder, while save receives the full path.
struct Writer {
    const char* name;
    const char* file;
    Save save;
};

// Each save must report failure through its result, since the test asserts on it for the small
// saves. A new writer of whole files needs only an entry here to be put through the same kill.
const Writer kWriters[] = {
    {"a list exported as CSV", "export.csv",
     [](const std::string& path, size_t size) { return WriteExchangeCsv(Lines(size), path, {}); }},
    {"a list exported as a workbook", "export.xlsx",
     [](const std::string& path, size_t size) { return WriteExchangeWorkbook(Sheet(size), path, {}); }},
    {"a CSV file", "table.csv",
     [](const std::string& path, size_t size) {
         // Close gives the result of the whole save; the calls before it are not asked.
         CCsvFile file;
         file.OpenForWriting(path);
         file.WriteLines(Lines(size));
         return file.Close(nullptr);
     }},
    {"a trend file as CSV", "trend.csv",
     [](const std::string& path, size_t size) { return SaveTrend(path, size, false); }},
    {"a trend file as a workbook", "trend.xlsx",
     [](const std::string& path, size_t size) { return SaveTrend(path, size, true); }},
    {"a picture of the trend", "trend.bmp",
     [](const std::string& path, size_t size) {
         // Three bytes for each of size / 4 pixels, while the file takes four. For 256 that is 192
         // bytes of colour for a picture 4 wide and 16 high; the width must stay size / 64 to
         // match.
         const std::vector<uint8_t> rgb(size / 4 * 3, 0x80);
         return WriteBmp32(path, static_cast<int>(size / 4 / 16), 16, rgb, nullptr);
     }},
    {"a port-settings file", "qcomfile.ini",
     [](const std::string& path, size_t size) {
         // The settings are saved by name into the user's settings folder, so that folder is first
         // pointed at the path's own, last slash included. The name below must equal the entry's
         // file.
         SetUserSettingsFolder(path.substr(0, path.rfind('/') + 1));
         return SaveSettingsText(Text(size), "qcomfile.ini");
     }},
    {"the program's profile", "Program.conf",
     [](const std::string& path, size_t size) {
         // Size / 1024 + 1 entries of 1000 characters: one for the small save, 1025 for the large.
         const std::unique_ptr<wxConfigBase> profile(NewProgramProfile("", path, true));
         // Long values: the toolkit's profile is slow to take many entries.
         for (size_t i = 0; i <= size / 1024; ++i)
             profile->Write(wxString::Format("/List/Entry%zu", i),
                            wxString(static_cast<char>('a' + i % 26), 1000));
         return profile->Flush();
     }},
    {"the hand-over file", "curfile.ini",
     [](const std::string& path, size_t size) { return WriteHandoverFile(path, Text(size), nullptr); }},
};

// The names in the folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

// The small save makes the file that must survive and later the one that clears up; the large one
// has to be long enough to be caught halfway.
constexpr size_t kSmall = 256;
constexpr size_t kLarge = 1 << 20;

TEST(KilledSaves, TheNextSaveLeavesNoTemporaryBehind) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TestFolder folder;
        const std::string path = folder.File(writer.file);
        ASSERT_TRUE(writer.save(path, kSmall));
        // Read before the kill, as the reference for the unchanged file.
        const std::string before = folder.Read(writer.file);
        // Killed once its file has a good part of what it writes; a file of
        // the system's temporary folder would be made here too.
        ASSERT_TRUE(KillMidWrite(
            [&] {
                setenv("TMPDIR", folder.Path().c_str(), 1);
                // The result is not used: the save is meant to be killed before it returns.
                writer.save(path, kLarge);
            },
            kLarge / 4));
        // This proves that the kill fell inside the save. Without a leftover, the last check would
        // pass with nothing to clear.
        EXPECT_EQ(TemporaryFilesIn(folder.Path()).size(), 1u) << "the killed save left its temporary";
        EXPECT_EQ(folder.Read(writer.file), before) << "the file is as it was";
        ASSERT_TRUE(writer.save(path, kSmall));
        // The whole folder is compared, so a leftover under a name that TemporaryFilesIn does not
        // count fails too.
        EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{writer.file}) << "nothing but the file";
    }
}

}  // namespace
