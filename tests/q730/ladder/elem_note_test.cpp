/*
 * Exercises keyed notes at two levels: one list of texts ordered by key, then a set of such lists,
 * each tagged with an element kind. Element names such as MD04 are split into a kind prefix and a
 * number, and that number less one is the key in the list. The stored form is a list count
 * followed by each list's entry count, kind and fixed-size records, and the tests compare it byte
 * by byte, read it back and write it again. Reading adds to the lists already held, so damaged
 * input has to be refused before the set is touched.
 */
#include "q730/ladder/elem_note.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shared/base/byte_stream.h"

using namespace q730;

namespace {

std::vector<uint8_t> Written(const CElemNote& notes) {
    ByteWriter out;
    notes.Write(out);
    return out.Take();
}

// Reads four bytes with the lowest first. The top byte is widened to unsigned before the shift,
// because as an int a value of 0x80 or more would be shifted into the sign bit. Nothing checks the
// range, so callers must know that at + 3 lies inside the bytes.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(KeyedTextList, KeysStayAscendingAndUnique) {
    CKeyedTextList list(NoteKindT);
    EXPECT_TRUE(list.SetText(2, "third"));
    EXPECT_TRUE(list.SetText(0, "first"));
    // Keys are signed, so -1 has to sort ahead of 0 although it is added last.
    EXPECT_TRUE(list.SetText(-1, "negative"));
    EXPECT_TRUE(list.SetText(2, "replaced"));
    ASSERT_EQ(list.Entries().size(), 3u);
    EXPECT_EQ(list.Entries()[0].key, -1);
    EXPECT_EQ(list.Entries()[1].key, 0);
    EXPECT_EQ(list.Entries()[2].text, "replaced");
    EXPECT_FALSE(list.SetText(0, ""));  // an empty text removes the note
    EXPECT_EQ(list.Lookup(0), "");
    // Key 7 was never stored, so nothing changes. The result tells whether a text is held
    // afterwards, not whether the list changed: removing key 0 above gave false as well.
    EXPECT_FALSE(list.SetText(7, ""));
    EXPECT_EQ(list.Entries().size(), 2u);
    list.Remove(99);
    EXPECT_EQ(list.Entries().size(), 2u);
}

TEST(KeyedTextList, TextsAreCutToTheirRecord) {
    CKeyedTextList list(NoteKindI);
    // The text field of a record has 2000 bytes and the last is kept for the NUL, which leaves
    // 1999.
    EXPECT_TRUE(list.SetText(0, std::string(2500, 'a')));
    EXPECT_EQ(list.Lookup(0).size(), 1999u);
    // 1998 ASCII bytes and a two-byte character: the character does not fit and goes whole.
    EXPECT_TRUE(list.SetText(1, std::string(1998, 'a') + "\xC3\xA9"));
    EXPECT_EQ(list.Lookup(1).size(), 1998u);
    // The explicit length carries the NUL into the string. The text ends there, so "ab" remains;
    // in the last case nothing remains, which counts as an empty text.
    EXPECT_TRUE(list.SetText(2, std::string("ab\0cd", 5)));
    EXPECT_EQ(list.Lookup(2), "ab");
    EXPECT_FALSE(list.SetText(3, std::string("\0x", 2)));
}

TEST(ElemNote, NamesFindTheirKindAndKey) {
    CElemNote notes;
    // MD and M hold the same key, so a lookup that matched only the first letter would return the
    // wrong text.
    notes.AddList(NoteKindMD)->SetText(3, "math four");
    notes.AddList(NoteKindM)->SetText(3, "relay four");
    notes.AddList(NoteKindAS)->SetText(1, "add two");
    notes.AddList(NoteKindT)->SetText(2, "timer three");
    EXPECT_EQ(notes.GetNoteText("MD04"), "math four");
    EXPECT_EQ(notes.GetNoteText("M04"), "relay four");
    EXPECT_EQ(notes.GetNoteText("AS02"), "add two");
    EXPECT_EQ(notes.GetNoteText("T03"), "timer three");
    EXPECT_EQ(notes.GetNoteText("t03"), "");  // only upper-case prefixes
    EXPECT_EQ(notes.GetNoteText("T0Z"), "");
    EXPECT_EQ(notes.GetNoteText("AX02"), "");
    EXPECT_EQ(notes.GetNoteText("T"), "");
    EXPECT_EQ(CElemNote::KindFromText('A', 'S'), NoteKindAS);
    EXPECT_EQ(CElemNote::KindFromText('A', 'X'), 0);
    EXPECT_EQ(CElemNote::KindPrefix(9), "MD");
    // Numbers on either side of the kinds fall back to "I". As KindFromText returns 0 for unknown
    // letters, its result must be tested before it is turned into a prefix.
    EXPECT_EQ(CElemNote::KindPrefix(0), "I");
    EXPECT_EQ(CElemNote::KindPrefix(10), "I");
}

TEST(ElemNote, TheFileSectionHoldsListsInOrder) {
    CElemNote notes;
    CKeyedTextList* timers = notes.AddList(NoteKindT);
    timers->SetText(4, "T05");
    timers->SetText(0, "T01");
    notes.AddList(NoteKindI)->SetText(0, "Start");
    // A list without notes is still written, as a header of 8 bytes with entry count 0.
    notes.AddList(NoteKindQ);  // all its notes removed
    std::vector<uint8_t> bytes = Written(notes);
    // A record is a 4-byte key and 2000 text bytes. The sum is 4 + 8 + 4008 + 8 + 2004 + 8 = 6040.
    ASSERT_EQ(bytes.size(), 4 + 8 + 2 * 2004 + 8 + 2004 + 8);
    EXPECT_EQ(U32At(bytes, 0), 3u);
    EXPECT_EQ(U32At(bytes, 4), 2u);  // entry count, then kind
    EXPECT_EQ(U32At(bytes, 8), 4u);
    EXPECT_EQ(U32At(bytes, 12), 0u);  // first key
    EXPECT_EQ(bytes[16], 'T');
    EXPECT_EQ(bytes[19], 0);
    // Key 4 was set first but comes second, since records follow key order.
    EXPECT_EQ(U32At(bytes, 12 + 2004), 4u);
    EXPECT_EQ(U32At(bytes, 12 + 2 * 2004), 1u);
    EXPECT_EQ(U32At(bytes, 12 + 2 * 2004 + 4), 1u);

    CElemNote back;
    ByteReader in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(back.ListCount(), 3u);
    EXPECT_EQ(back.List(0).Kind(), NoteKindT);
    EXPECT_EQ(back.List(2).Kind(), NoteKindQ);
    EXPECT_TRUE(back.List(2).Entries().empty());
    EXPECT_EQ(Written(back), bytes);
}

TEST(ElemNote, ReadingSortsDropsEmptyTextsAndAppends) {
    // Two blocks of kind T: the first is found; in it key 3 twice (the later wins) and an empty record.
    ByteWriter out;
    out.U32(2);
    out.U32(3);
    out.U32(NoteKindT);
    for (auto [key, text] : {std::pair{3, "old"}, std::pair{1, ""}, std::pair{3, "new"}}) {
        out.I32(key);
        // Only the characters are written here; the zeros that fill the field to 2000 bytes also
        // end the text.
        out.Bytes(std::span(reinterpret_cast<const uint8_t*>(text), std::strlen(text)));
        out.Zeros(2000 - std::strlen(text));
    }
    out.U32(0);
    out.U32(NoteKindT);
    std::vector<uint8_t> bytes = out.Take();
    CElemNote notes;
    notes.AddList(NoteKindI)->SetText(0, "kept");
    ByteReader in(bytes);
    ASSERT_TRUE(notes.Read(in));
    ASSERT_EQ(notes.ListCount(), 3u);
    EXPECT_EQ(notes.GetNoteText("I01"), "kept");
    // List 0 is the one held before the read, so the two blocks land at 1 and 2, and the search
    // stops at the first of its kind.
    ASSERT_EQ(notes.FindList(NoteKindT), &notes.List(1));
    ASSERT_EQ(notes.List(1).Entries().size(), 1u);
    EXPECT_EQ(notes.GetNoteText("T04"), "new");
}

TEST(ElemNote, ADamagedSectionIsRefusedAndChangesNothing) {
    CElemNote source;
    source.AddList(NoteKindC)->SetText(1, "counter");
    const std::vector<uint8_t> good = Written(source);
    std::vector<std::vector<uint8_t>> damaged;
    // The whole section has 2016 bytes. The cuts fall inside the list count (0, 3), right after it
    // (4), inside the list header (11), before the record (12) and one byte short of the end
    // (2015).
    for (size_t cut : {size_t{0}, size_t{3}, size_t{4}, size_t{11}, size_t{12}, size_t{2015}}) {
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    std::vector<uint8_t> negative = good;
    negative.at(3) = 0x80;  // list count below 0
    damaged.push_back(negative);
    std::vector<uint8_t> noNul = good;
    for (size_t i = 16; i < noNul.size(); ++i) noNul[i] = 'x';  // a text without its NUL
    damaged.push_back(noNul);
    for (const auto& bytes : damaged) {
        CElemNote notes;
        // The note held beforehand shows a partial read: a list appended before the failure would
        // raise the count to 2.
        notes.AddList(NoteKindI)->SetText(0, "kept");
        ByteReader in(bytes);
        EXPECT_FALSE(notes.Read(in)) << bytes.size();
        ASSERT_EQ(notes.ListCount(), 1u);
        EXPECT_EQ(notes.GetNoteText("I01"), "kept");
    }
}

TEST(ElemNote, CopiesAreDeep) {
    CElemNote notes;
    notes.AddList(NoteKindG)->SetText(0, "one");
    CElemNote copy = notes;
    CKeyedTextList* list = copy.FindList(NoteKindG);
    ASSERT_NE(list, nullptr);
    // If both sets shared one list, this change would show in the original too.
    list->SetText(0, "changed");
    EXPECT_EQ(notes.GetNoteText("G01"), "one");
    EXPECT_EQ(copy.GetNoteText("G01"), "changed");
}

}  // namespace
