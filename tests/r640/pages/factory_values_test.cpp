// A new project of every model, at either base frequency, holds the shipped
// factory settings and initial values; its pages must take every one of them
// as it stands: each edit within its check and exchange ranges, each list with
// an item selected. A value the pages refuse would stop the user's first
// apply or group transmit.
#include <string>
#include <vector>

#include "pages_fixture.h"
#include "r640/document/model_table.h"

namespace {

struct Refusal {
    std::string model;
    int baseFreq;
    std::string page;
    std::string code;
    std::string value;
};

// Remembers the control a failed check focuses.
struct FocusView : PageView {
    void FocusControl(int control) override { focused = control; }
    int focused = -1;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r) {
    return out << r.model << " at " << (r.baseFreq == 0 ? "50" : "60") << " Hz, " << r.page << ": " << r.code
               << " = \"" << r.value << "\"";
}

}  // namespace

class FactoryValues : public PagesFixture {
protected:
    // The rows of one page that refuse the project's values, one per row.
    void CheckPage(const PageTable& table, const ModelRecord& model, std::vector<Refusal>& refusals) {
        ParaPageCore& page = Page(table);
        FocusView view;
        page.SetView(&view);
        ASSERT_EQ(page.MissingEntry(), -1) << table.name;
        const auto refuse = [&](int row) {
            const ParamEntry& entry = Entry(table.groupIndex, page.EntryOf(row));
            refusals.push_back(
                {model.name, project.m_nBaseFreq, table.name, entry.m_strText.substr(0, 5), entry.m_strSet});
        };
        for (int row = 0; row < page.RowCount(); ++row) {
            const RowSpec& spec = page.Row(row);
            if (spec.kind == ControlKind::Combo && !spec.disabled && !page.CommitText(row)) refuse(row);
        }
        // Each failing check names its row through the focus and one message;
        // the row is then set to a good value so that the next one shows.
        for (int pass = 0; pass < page.RowCount(); ++pass) {
            ui.messages.clear();
            view.focused = -1;
            if (page.Exchange() && page.CheckValues()) break;
            const int row = page.RowOfControl(view.focused);
            if (row < 0) {
                refusals.push_back({model.name, project.m_nBaseFreq, table.name, "?", ui.messages.back()});
                break;
            }
            refuse(row);
            const RangeChoice choice = page.ActiveRange(page.Row(row).check, false);
            page.Values().SetText(page.Row(row).Control(), choice.spec.Valid()
                                                               ? choice.spec.low
                                                               : std::to_string(page.Row(row).exchangeMin));
        }
        page.SetView(nullptr);
    }
};

TEST_F(FactoryValues, EveryModelsNewProjectPassesItsPages) {
    Link({.modelCode = 1205});
    std::vector<Refusal> refusals;
    for (const ModelRecord& model : ModelTable()) {
        for (int baseFreq : {0, 1}) {
            project.m_nModelCode = model.code;
            drive->fields.m_nModelCode = model.code;  // the pages take their limits from the link's model
            project.m_strModel = model.name;
            project.m_nBaseFreq = baseFreq;
            CR640Doc fresh(project);
            ASSERT_TRUE(fresh.OnNewDocument()) << fresh.LastError();
            document->Groups() = fresh.Groups();
            const int family = FamilyIndexOf(model.code);
            for (int number = 0; number <= 13; ++number) {
                for (const GroupFamily& candidate : GroupTableOf(number)->families) {
                    if (candidate.family != family && candidate.family != -1) continue;
                    for (const TabSpec& tab : candidate.tabs) {
                        if (!tab.page->rows.empty()) CheckPage(*tab.page, model, refusals);
                    }
                }
            }
            pages.clear();
        }
    }
    for (const Refusal& refusal : refusals) ADD_FAILURE() << refusal;
}
