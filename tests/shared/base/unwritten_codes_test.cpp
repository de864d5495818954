// What a write did not write: which codes are named, in which order, and how
// a list of codes is joined and wrapped for a message box.
#include "shared/base/unwritten_codes.h"

#include <gtest/gtest.h>

#include "shared/base/message_layout.h"

namespace {

struct NamingCase {
    const char* name;
    std::vector<std::string> codes;  // the group's entries by position
    std::vector<int> writable;
    std::vector<int> sent;
    std::vector<std::string> namedElsewhere;
    std::vector<std::string> namedBefore;  // what earlier groups of the write named
    std::vector<std::string> named;
};

const std::vector<std::string> kGroup07{"07-27", "07-28", "07-29", "07-30", "07-31"};

TEST(UnwrittenCodes, NameWhatTheCommandWritesAndThisWriteDidNotSend) {
    const NamingCase cases[] = {
        {"EverythingSent", kGroup07, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {}, {}, {}},
        // 07-30 goes only to a band of versions; the drive is outside it.
        {"BandOnlyEntry", kGroup07, {0, 1, 2, 3, 4}, {0, 1, 2, 4}, {}, {}, {"07-30"}},
        // A step skipped because the read that gates it failed.
        {"SkippedStep", kGroup07, {0, 1, 2, 3, 4}, {1, 2, 3, 4}, {}, {}, {"07-27"}},
        // Entries the command never writes are not named.
        {"NeverWritten", kGroup07, {0, 2}, {}, {}, {}, {"07-27", "07-29"}},
        // In entry order, whatever the order of the steps and of what was sent.
        {"EntryOrder", kGroup07, {4, 3, 0}, {}, {}, {}, {"07-27", "07-30", "07-31"}},
        {"SentOutOfOrder", kGroup07, {0, 1, 2, 3, 4}, {4, 0, 2}, {}, {}, {"07-28", "07-30"}},
        // A frequency the limits kept back is named by its own message.
        {"FrequencyNamedElsewhere", {"05-01", "05-02", "05-03"}, {0, 1, 2}, {1}, {"05-01"}, {}, {"05-03"}},
        // Each once: a code named by an earlier group, or twice in the project.
        {"NamedBefore", kGroup07, {0, 1}, {}, {}, {"07-27"}, {"07-27", "07-28"}},
        {"DuplicateCode", {"13-06", "13-06", "13-07"}, {0, 1, 2}, {2}, {}, {}, {"13-06"}},
        // A writable position the project lacks names nothing.
        {"PositionBeyondTheProject", {"24-00"}, {0, 5}, {}, {}, {}, {"24-00"}},
        {"NothingWritable", kGroup07, {}, {}, {}, {}, {}},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> named = c.namedBefore;
        NoteUnwritten({c.codes, c.writable, c.sent}, c.namedElsewhere, named);
        std::vector<std::string> expected = c.namedBefore;
        for (const std::string& code : c.named) {
            if (std::find(expected.begin(), expected.end(), code) == expected.end()) expected.push_back(code);
        }
        EXPECT_EQ(named, expected);
    }
}

std::vector<std::string> NumberedCodes(int count) {
    std::vector<std::string> codes;
    for (int i = 1; i <= count; ++i)
        codes.push_back("05-" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return codes;
}

// Each list breaks its line at its own count, chosen in one place: a group
// page's frequencies after the eleventh code, the Write command's and what a
// stopped write sent after the seventeenth, the rest never.
TEST(UnwrittenCodes, JoinWithCommasAndOneLineBreakOnlyBetweenCodes) {
    const std::string seventeen =
        "05-01,05-02,05-03,05-04,05-05,05-06,05-07,05-08,05-09,05-10,05-11,05-12,05-13,05-14,05-15,05-16,05-"
        "17";
    const struct {
        int count;
        CodeList list;
        std::string joined;
    } cases[] = {
        {0, CodeList::PageFrequencies, ""},
        {1, CodeList::OneLine, "05-01"},
        {2, CodeList::OneLine, "05-01,05-02"},
        {18, CodeList::OneLine, seventeen + ",05-18"},
        {13, CodeList::PageFrequencies,
         "05-01,05-02,05-03,05-04,05-05,05-06,05-07,05-08,05-09,05-10,05-11,\n05-12,05-13"},
        // A list that ends at the break has no break and no comma after it.
        {11, CodeList::PageFrequencies, "05-01,05-02,05-03,05-04,05-05,05-06,05-07,05-08,05-09,05-10,05-11"},
        {17, CodeList::WriteFrequencies, seventeen},
        {18, CodeList::WriteFrequencies, seventeen + ",\n05-18"},
        {18, CodeList::WentOut, seventeen + ",\n05-18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined);
        EXPECT_EQ(JoinCodes(NumberedCodes(c.count), c.list), c.joined);
    }
}

// One pixel a character, as a fixed-pitch font measures whole characters.
int ByteWidth(const std::string& line) {
    return static_cast<int>(line.size());
}

// Every line of the wrapped text ends after a whole code (and its comma),
// and joined again the lines give the text back.
TEST(UnwrittenCodes, AMessageBoxBreaksAListOnlyBetweenCodes) {
    const std::string list = JoinCodes(NumberedCodes(40), CodeList::WriteFrequencies);
    const std::string text =
        "The drive does not take these parameters of the project, so they were not written: " + list;
    for (int width : {20, 31, 45, 60, 97}) {
        SCOPED_TRACE(width);
        const std::string wrapped = WrapText(text, width, ByteWidth);
        std::string joined;
        size_t start = 0;
        while (start <= wrapped.size()) {
            const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
            const std::string line = wrapped.substr(start, end - start);
            EXPECT_FALSE(line.empty());
            EXPECT_LE(static_cast<int>(line.size()), width) << line;
            const bool inList = line.starts_with("05-");
            if (inList) {
                EXPECT_EQ(line.size() % 6, line.ends_with(",") ? 0u : 5u) << line;
            }
            if (!joined.empty()) joined += joined.ends_with(",") ? "" : " ";
            joined += line;
            start = end + 1;
        }
        std::string expected = text;
        expected.erase(expected.find('\n'), 1);
        EXPECT_EQ(joined, expected);
    }
}

}  // namespace
