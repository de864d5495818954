// Element notes: a free text per numbered ladder element (such as the name of
// the signal wired to an input), one keyed list per element kind. Notes live in
// the project file only; the drive image has no room for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ByteReader;
class ByteWriter;

namespace q730 {

// The element kind as the notes number it (apart from ElementKind: AS and MD
// have kinds, and a normally-closed contact shares its element's note).
enum NoteKind : int32_t {
    NoteKindI = 1,
    NoteKindQ = 2,
    NoteKindM = 3,
    NoteKindT = 4,
    NoteKindC = 5,
    NoteKindG = 6,
    NoteKindF = 7,
    NoteKindAS = 8,
    NoteKindMD = 9,
};

// The notes of one kind: (key, text) pairs with keys strictly ascending and no
// empty text. The key is the element number minus 1.
class CKeyedTextList {
public:
    struct Entry {
        int32_t key;
        std::string text;
    };

    // A note's record holds 2000 bytes with the terminating NUL.
    static constexpr size_t RecordTextSize = 2000;
    static constexpr size_t MaxTextBytes = RecordTextSize - 1;
    static constexpr size_t RecordSize = 4 + RecordTextSize;

    explicit CKeyedTextList(int32_t kind) : m_nKind(kind) {}

    // Stores a note; an empty text removes the key's note instead and gives
    // false. A text is kept up to its first NUL and at most MaxTextBytes bytes
    // (cut at a character boundary), so that it always fits its file record.
    bool SetText(int32_t key, std::string_view text);
    void Remove(int32_t key);
    // The note of a key, or an empty text.
    std::string Lookup(int32_t key) const;

    int32_t Kind() const { return m_nKind; }
    const std::vector<Entry>& Entries() const { return m_entries; }

    // One list block: u32 entry count, u32 kind, then a 2004-byte record per entry.
    void Write(ByteWriter& out) const;
    // Reads a list block; its kind replaces this list's. False when the block is
    // cut short or damaged (a negative count, a text without its NUL).
    bool Read(ByteReader& in);

private:
    int32_t m_nKind;
    std::vector<Entry> m_entries;
};

class CElemNote {
public:
    CElemNote() = default;
    CElemNote(const CElemNote& other);
    CElemNote& operator=(const CElemNote& other);
    CElemNote(CElemNote&&) noexcept = default;
    CElemNote& operator=(CElemNote&&) noexcept = default;
    ~CElemNote() = default;

    // The note of an element named by its prefix and two hex digits (T03, AS02);
    // empty when it has none or the name is not of that form.
    std::string GetNoteText(std::string_view name) const;
    // The first list of a kind, or null.
    CKeyedTextList* FindList(int32_t kind);
    const CKeyedTextList* FindList(int32_t kind) const;
    // Appends a new empty list of a kind (callers look with FindList first).
    // The pointer stays valid until the list is removed.
    CKeyedTextList* AddList(int32_t kind);
    void RemoveAll() { m_lists.clear(); }

    size_t ListCount() const { return m_lists.size(); }
    const CKeyedTextList& List(size_t index) const { return *m_lists.at(index); }

    // NoteKind of a name's first two characters ('M','D' is MD, 'A','S' is AS);
    // 0 for anything else.
    static int32_t KindFromText(char first, char second);
    // "I", "Q", "M", "T", "C", "G", "F", "AS", "MD" for kinds 1 to 9; "I" otherwise.
    static std::string KindPrefix(int32_t kind);

    // The notes section: u32 list count, then each list block in order.
    void Write(ByteWriter& out) const;
    // Reads a notes section and appends its lists. False when the section is cut
    // short or damaged; the lists are then as they were before the call.
    bool Read(ByteReader& in);

private:
    std::vector<std::unique_ptr<CKeyedTextList>> m_lists;
};

}  // namespace q730
