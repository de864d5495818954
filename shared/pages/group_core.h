// The engine of the group parameter dialog: the pages of one group as tabs
// (by the group table of the model family), the tab a start row opens, the
// dialog's OK (validate the pages, commit them) and its transmit (validate,
// gather the group's texts, gate, write the group to one drive). The wx dialog
// shows what it decides.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "shared/pages/group_table.h"
#include "shared/pages/para_page_core.h"

// What the hooks of a group see while a transmit runs.
struct GroupCall {
    GroupCore& group;
    PageDrive& drive;
    PageDocument& document;
    int station = 0;
    GroupTexts texts{};
    // Sent texts the pages take once the write succeeded: (tab, row, text).
    std::vector<std::tuple<int, int, std::string>> pendingSent{};
    PageFacts Facts() const { return drive.Facts(); }
    // The gathered text of parameter GG-NN of the group ("" when it has no place).
    const std::string& TextOf(int code) const;
    // The entry position of GG-NN in the group; -1 when it has none.
    int PositionOf(int code) const;
};

class GroupCore {
public:
    // The pages of the family's tab set (and its hidden pages) are made, not yet filled.
    GroupCore(const GroupTable& table, const GroupProfile& profile, const PageProfile& pageProfile,
              PageDocument& document, PageDrive& drive, int family);

    const GroupTable& Table() const { return m_table; }
    const GroupFamily& Family() const { return *m_family; }
    PageDocument& Document() const { return m_document; }
    PageDrive& Drive() const { return m_drive; }

    int TabCount() const { return static_cast<int>(m_pages.size()); }
    // The text of a tab: the first follows the group's name.
    std::string TabLabel(int tab) const;
    ParaPageCore& Page(int tab) const { return *m_pages[static_cast<size_t>(tab)]; }
    const std::shared_ptr<ParaPageCore>& SharedPage(int tab) const {
        return m_pages[static_cast<size_t>(tab)];
    }
    int HiddenCount() const { return static_cast<int>(m_hidden.size()); }
    ParaPageCore& HiddenPage(int index) const { return *m_hidden[static_cast<size_t>(index)]; }
    const std::shared_ptr<ParaPageCore>& SharedHiddenPage(int index) const {
        return m_hidden[static_cast<size_t>(index)];
    }

    // Whether the document holds every entry the pages show; otherwise a
    // message names the group and the entry, and the dialog does not open.
    bool CanOpen() const;
    // The first entry a page of the group shows that the project's group
    // lacks, with the text that says so; -1 and no text when none is missing.
    int MissingEntry(std::string* text = nullptr) const;
    // Fills every page from the document and returns the tab of the start
    // row, whose page paints the start row's label red. A start row past the
    // last tab opens the first, with no label red.
    int Open(int startRow);

    // OK: the pages validated and committed; -1, or the tab of the page that refused.
    int Apply();
    // Transmit: the pages validated (unless their checks depend on a drive
    // value read before them), then the station asked for and the drive
    // checks, the pages validated again with what the drive told, the group
    // gathered, gated and written. -1, or the tab of the page that refused. Every
    // outcome has been shown; the modified flags of what went out are cleared.
    int Transmit();

    // The tab of the first field the group writes that the user left empty,
    // said on its field; -1 when none is.
    int RefuseEmptyField();
    // The tab of the first field OK would store that the user left empty,
    // said on its field; -1 when none is. Secrets are not stored, so not asked.
    int RefuseEmptyCommit();
    // The tab whose page refused a validation sequence, or -1.
    int Validate(std::span<const ValidationStep> sequence);
    // The texts of the group from the pages; false after a message naming
    // the parameter whose control holds nothing that can be sent.
    bool Gather(GroupCall& call);

private:
    std::optional<std::string> GatherText(const GatherItem& item, std::string& sent);
    std::optional<std::string> RefuseGather(int message, const GatherItem& item, const std::string& text);

    const GroupTable& m_table;
    const GroupProfile& m_profile;
    PageDocument& m_document;
    PageDrive& m_drive;
    const GroupFamily* m_family = nullptr;
    std::vector<std::shared_ptr<ParaPageCore>> m_pages;
    std::vector<std::shared_ptr<ParaPageCore>> m_hidden;
};

// The edit that an on-screen keypad types into: the control a page lists as
// keypad-edited that the user clicked last. The page is held weakly, so a
// target left from a page that is gone is never used.
class KeypadTarget {
public:
    // A click on a page: the target goes, and the clicked control becomes it
    // when the page lists it.
    void Clicked(const std::shared_ptr<ParaPageCore>& page, int control);
    // The page and control; nothing when there is none or its page is gone.
    std::optional<std::pair<std::shared_ptr<ParaPageCore>, int>> Current() const;
    void Clear() { m_page.reset(); }

private:
    std::weak_ptr<ParaPageCore> m_page;
    int m_control = 0;
};
