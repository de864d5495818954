/*
 * Keeps note texts in lists keyed by number, one list per kind, and converts them to and from a
 * flat byte stream. New texts enter a list through SetText, for edits and loading alike, so key
 * order and the size limit are kept in one place. A lookup by name goes from KindFromText to
 * FindList to Lookup. CElemNote::Read loads each block into a fresh list and changes its own lists
 * after the last block has been read.
 */
#include "q730/ladder/elem_note.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shared/base/byte_stream.h"
#include "shared/base/hex_digits.h"
#include "shared/base/utf8_text.h"

namespace q730 {

bool CKeyedTextList::SetText(int32_t key, std::string_view text) {
    std::string_view fitted = FitUtf8(text, MaxTextBytes);
    if (fitted.empty()) {
        Remove(key);
        return false;
    }
    // The first entry whose key is not smaller serves both branches: an equal key is overwritten,
    // otherwise the new entry goes in front of it. With keys 0 and 4, key 2 lands before 4.
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key >= key; });
    if (it != m_entries.end() && it->key == key) {
        it->text = std::string(fitted);
    } else {
        m_entries.insert(it, Entry{key, std::string(fitted)});
    }
    return true;
}

void CKeyedTextList::Remove(int32_t key) {
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key == key; });
    if (it != m_entries.end()) {
        m_entries.erase(it);
    }
}

std::string CKeyedTextList::Lookup(int32_t key) const {
    for (const Entry& e : m_entries) {
        if (e.key == key) {
            return e.text;
        }
    }
    return {};
}

void CKeyedTextList::Write(ByteWriter& out) const {
    out.U32(static_cast<uint32_t>(m_entries.size()));
    out.I32(m_nKind);
    for (const Entry& e : m_entries) {
        out.I32(e.key);
        out.Bytes(std::span(reinterpret_cast<const uint8_t*>(e.text.data()), e.text.size()));
        // A stored text has at most 1999 bytes, so the subtraction cannot wrap and at least one
        // zero follows the text. Read rejects a record without it.
        out.Zeros(RecordTextSize - e.text.size());
    }
}

bool CKeyedTextList::Read(ByteReader& in) {
    int32_t count = 0;
    int32_t kind = 0;
    if (!in.I32(count) || !in.I32(kind) || count < 0) {
        return false;
    }
    // This proves that the records fit, which is why the loop leaves the results of I32 and View
    // unchecked. With 4007 bytes left, one record of 2004 passes and two do not.
    if (static_cast<size_t>(count) > in.Remaining() / RecordSize) {
        return false;
    }
    m_nKind = kind;
    for (int32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        std::span<const uint8_t> field;
        in.I32(key);
        in.View(RecordTextSize, field);
        auto nul = std::find(field.begin(), field.end(), uint8_t{0});
        if (nul == field.end()) {
            return false;
        }
        // SetText sorts records that arrive out of order, lets the last of equal keys win and
        // drops empty texts, so the list can end up shorter than count.
        SetText(key, std::string_view(reinterpret_cast<const char*>(field.data()),
                                      static_cast<size_t>(nul - field.begin())));
    }
    return true;
}

CElemNote::CElemNote(const CElemNote& other) {
    *this = other;
}

CElemNote& CElemNote::operator=(const CElemNote& other) {
    if (this != &other) {
        // The copies are complete before m_lists is replaced, so a failed allocation leaves the
        // old notes in place.
        std::vector<std::unique_ptr<CKeyedTextList>> lists;
        lists.reserve(other.m_lists.size());
        for (const auto& list : other.m_lists) {
            lists.push_back(std::make_unique<CKeyedTextList>(*list));
        }
        m_lists = std::move(lists);
    }
    return *this;
}

std::string CElemNote::GetNoteText(std::string_view name) const {
    if (name.size() < 2) {
        return {};
    }
    const CKeyedTextList* list = FindList(KindFromText(name[0], name[1]));
    if (list == nullptr) {
        return {};
    }
    int high = HexCharToNibble(name[name.size() - 2]);
    int low = HexCharToNibble(name[name.size() - 1]);
    if (high < 0 || low < 0) {
        return {};
    }
    // The digits are hexadecimal and the key is zero-based: M1F gives 1 * 16 + 15 - 1 = 30.
    return list->Lookup(high * 16 + low - 1);
}

const CKeyedTextList* CElemNote::FindList(int32_t kind) const {
    for (const auto& list : m_lists) {
        if (list->Kind() == kind) {
            return list.get();
        }
    }
    return nullptr;
}

CKeyedTextList* CElemNote::FindList(int32_t kind) {
    return const_cast<CKeyedTextList*>(std::as_const(*this).FindList(kind));
}

CKeyedTextList* CElemNote::AddList(int32_t kind) {
    m_lists.push_back(std::make_unique<CKeyedTextList>(kind));
    return m_lists.back().get();
}

int32_t CElemNote::KindFromText(char first, char second) {
    switch (first) {
        case 'I':
            return NoteKindI;
        case 'Q':
            return NoteKindQ;
        case 'M':
            return second == 'D' ? NoteKindMD : NoteKindM;
        case 'T':
            return NoteKindT;
        case 'C':
            return NoteKindC;
        case 'G':
            return NoteKindG;
        case 'F':
            return NoteKindF;
        case 'A':
            return second == 'S' ? NoteKindAS : 0;
        default:
            return 0;
    }
}

std::string CElemNote::KindPrefix(int32_t kind) {
    static const std::array<const char*, 9> kPrefixes = {"I", "Q", "M", "T", "C", "G", "F", "AS", "MD"};
    return kind >= 1 && kind <= 9 ? kPrefixes[static_cast<size_t>(kind - 1)] : "I";
}

void CElemNote::Write(ByteWriter& out) const {
    out.U32(static_cast<uint32_t>(m_lists.size()));
    for (const auto& list : m_lists) {
        list->Write(out);
    }
}

bool CElemNote::Read(ByteReader& in) {
    int32_t count = 0;
    // Every list block takes at least its 8-byte head.
    if (!in.I32(count) || count < 0 || static_cast<size_t>(count) > in.Remaining() / 8) {
        return false;
    }
    std::vector<std::unique_ptr<CKeyedTextList>> lists;
    for (int32_t i = 0; i < count; ++i) {
        auto list = std::make_unique<CKeyedTextList>(NoteKindI);
        if (!list->Read(in)) {
            return false;
        }
        lists.push_back(std::move(list));
    }
    // The lists go behind those already present, and FindList takes the first match, so an earlier
    // list of the same kind hides a later one.
    for (auto& list : lists) {
        m_lists.push_back(std::move(list));
    }
    return true;
}

}  // namespace q730
