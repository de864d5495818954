// The engine of every parameter page (the shape "CParaPage"): it fills a page
// from the document, filters what is typed, checks and commits the page's
// values, and writes one row to a drive at the press of the row's button,
// all by the page's table and the program's profile. The wx page only moves
// controls into the engine's values and back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/pages/clock_fields.h"
#include "shared/pages/page_profile.h"
#include "shared/pages/page_seams.h"
#include "shared/pages/page_table.h"
#include "shared/pages/stored_values.h"

// The values of a page's controls: edit texts and list selections by control id.
class PageValues {
public:
    const std::string& Text(int control) const;
    void SetText(int control, std::string text) { m_texts[control] = std::move(text); }
    // -1 when nothing is selected.
    int Selection(int control) const;
    void SetSelection(int control, int selection) { m_selections[control] = selection; }
    // A control that the page enables or disables when it opens (what the
    // drive allows); nothing: as its table says.
    std::optional<bool> Enabled(int control) const;
    void SetEnabled(int control, bool enabled) { m_enabled[control] = enabled; }

private:
    std::map<int, std::string> m_texts;
    std::map<int, int> m_selections;
    std::map<int, bool> m_enabled;
};

// What the hooks of a page see.
struct PageCall {
    ParaPageCore& page;
    PageDrive& drive;
    PageDocument& document;
    PageFacts Facts() const { return drive.Facts(); }
};

// What the hooks of a row see while its write runs.
struct RowCall : PageCall {
    explicit RowCall(const PageCall& call) : PageCall(call) {}
    int row = 0;
    const RowSpec* spec = nullptr;
    int station = 0;
    int mode = -1;  // the control mode read at the press (-1: not read)
    int extra = 0;  // the page's extra read
    bool running = false;
    int companionValue = 0;  // the row's companion read
    int64_t value = 0;       // the row's number (selection, whole number, code) for its gates
    std::string sent;        // the text remembered as sent: the form the document holds
    std::string wire;        // the text that the write converts

    // Focuses the row's control, shows `message` (with the code and the range
    // text when a range text is given) and returns false.
    bool RefuseRange(int message, const char* rangeText = nullptr) const;
    // Shows a message with the row's code and an argument; returns false.
    bool Refuse(int message, const std::string& argument) const;
    bool Refuse(int message) const;
    // The text becomes the row's member and its sent and written text; true.
    bool Keep(const std::string& text);
};

class ParaPageCore {
public:
    ParaPageCore(const PageTable& table, const PageProfile& profile, PageDocument& document,
                 PageDrive& drive);

    const PageTable& Table() const { return m_table; }
    const PageProfile& Profile() const { return m_profile; }
    PageDocument& Document() const { return m_document; }
    PageDrive& Drive() const { return m_drive; }
    void SetView(PageView* view) { m_view = view ? view : &m_noView; }
    PageView& View() const { return *m_view; }
    PageValues& Values() { return m_values; }
    const PageValues& Values() const { return m_values; }
    PageCall Call() { return {*this, m_drive, m_document}; }

    // ---- Rows and entries ----
    int RowCount() const { return static_cast<int>(m_table.rows.size()); }
    const RowSpec& Row(int row) const { return m_table.rows[static_cast<size_t>(row)]; }
    // The entry whose set value row `row` shows and commits.
    int EntryOf(int row) const;
    // The group row of `row`: the list position that the highlight names.
    int GroupRowOf(int row) const { return m_table.firstRow + row; }
    // The first entry the page needs that the document lacks (-1: none);
    // `row` gets the page row that needs it.
    int MissingEntry(int* row = nullptr) const;
    // The code GG-NN that the row's label shows.
    std::string LabelOf(int row) const;
    std::string CodeOf(int row) const;
    int RowOfControl(int control) const;
    int ButtonId(int row) const { return m_profile.buttonBase + row; }
    int LabelId(int row) const { return m_profile.labelBase + row; }
    void SetHighlightRow(int groupRow) { m_nHighlightRow = groupRow; }
    int HighlightRow() const { return m_nHighlightRow; }
    // Whether label `row` is painted red.
    bool IsRed(int row) const;
    bool IsKeypadControl(int control) const;

    // ---- Values ----
    // Fills the values from the document (OnInitDialog).
    void Fill();
    // The range text shown right of a row's control: its table's, else its fixed range's.
    std::string StaticCaption(int row) const;
    // The run-time range captions: (control id, text).
    std::vector<std::pair<int, std::string>> Captions();
    // The text a filtered edit keeps after a change; the edit's value takes
    // it. `message` gets the exchange's message when the text was refused so.
    std::string Filter(int control, const std::string& newText, std::string* message = nullptr);
    // A list changed its selection (already in the values); a row with a
    // description static takes the text of the new selection as that static's text.
    void SelectionChanged(int control);
    // The periodic renewal (with the run-time captions): the page's tick hook.
    void Tick();
    // The filter a row's edit runs now.
    FilterKind FilterOf(const RowSpec& row);
    // The description statics of the rows: (static id, text).
    std::vector<std::pair<int, std::string>> Descriptions() const;

    // The current text of a parameter of this page or another page of the
    // same dialog (as typed there); the project's value while none holds a text.
    std::optional<std::string> LiveText(int code) const;
    void SetLiveSource(std::function<std::optional<std::string>(int code)> source) {
        m_liveSource = std::move(source);
    }
    // The text a row shows of `code` as typed now; nothing when the page has no such row.
    std::optional<std::string> OwnText(int code) const;

    // ---- The group dialog's calls ----
    // Integer edits within their exchange ranges; else focus, message, false.
    bool Exchange();
    // The checked rows within their ranges (reformatting them); else focus, 61649, false.
    bool CheckValues();
    // The out-of-range message of a row: naming the parameter and its range
    // (lo~hi) where the program has such a text and a range is given, else the plain one.
    std::string OutOfRangeMessage(int row, const std::string& range) const;
    // Puts the cursor into the row's box with its text selected (on its tab)
    // and shows the message.
    void RefuseValue(int row, const std::string& message) const;
    // A field the user types a value into, left empty, holds no value: the
    // press says so on the field (RefuseValue) and writes nothing. True then.
    bool RefuseEmptyRow(int row);
    // The rows into the document (OnOK).
    void Commit();
    // The text a row commits; nothing for a list without selection (its old text stays).
    std::optional<std::string> CommitText(int row);
    // Why the project cannot hold the document's value of a row of the filled
    // page: its form, then the checks of CheckValues (`values`) and of the
    // exchange (`exchange`) as the group's OK runs them. Nothing when it can.
    std::optional<StoredFault> StoredValueFault(int row, bool values, bool exchange);

    // ---- Single-row write ----
    void OnRowButton(int row);
    bool WriteParameter(int row, const std::string& text, int station);

    // Reads the drive's 01-02; a failure is shown and stops the caller.
    bool Refresh0102(int station);

    // The range that applies to a row range now.
    RangeChoice ActiveRange(const RowRange& range, bool rowWrite);
    // The decimals a row shows under a range choice.
    int ShownDecimals(const RowSpec& row, const RangeChoice* choice) const;

    // Per row: the text last prepared for a single-row write, and whether a
    // single-row write of the row succeeded while this page object lives.
    std::array<std::string, 10> m_strSent;
    std::array<int, 10> m_bRowSent{};

private:
    bool RunStep(RowStepKind step, RowCall& call);
    bool RunRowStep(RowCall& call);
    bool FormText(RowCall& call);
    bool FormListText(RowCall& call);
    bool FormDigitsText(RowCall& call);
    bool FormEditText(RowCall& call);
    bool FormCodeText(RowCall& call);
    bool PassFirmware(const RowCall& call) const;
    bool PassMode(const RowCall& call) const;
    bool PassValueGates(const RowCall& call) const;
    // Shows the running refusal (naming the stations that run, where the drive seam can).
    bool RefuseRunning(const RowCall& call) const;
    bool ReadPressState(RowCall& call);
    void Succeed(RowCall& call);
    bool CheckRow(int row);
    bool RunCompanionReads(RowCall& call);
    void FillDigits(const RowSpec& row, const std::string& text);
    bool ExchangeValid(const RowSpec& row, const std::string& text) const;
    bool FormClockText(RowCall& call);
    ClockFields ClockFieldsOf(const RowSpec& row) const;
    int BadClockField(const RowSpec& row) const;
    bool ClockYearInRange(const RowSpec& row) const;
    std::string ClockMessage(const RowSpec& row, int field) const;
    std::string FilterClock(const RowSpec& row, int control, const std::string& newText,
                            std::string* message);
    std::string ExchangeMessage(const RowSpec& row) const;
    static std::string ExchangeRangeText(const RowSpec& row);
    std::optional<StoredFault> StoredFormFault(const RowSpec& row, const std::string& text);
    std::optional<StoredFault> StoredCheckFault(int row, bool values, bool exchange);

    const PageTable& m_table;
    const PageProfile& m_profile;
    PageDocument& m_document;
    PageDrive& m_drive;
    PageView m_noView;
    PageView* m_view = &m_noView;
    PageValues m_values;
    int m_nHighlightRow = -1;
    std::function<std::optional<std::string>(int code)> m_liveSource;
};

// The clock kind of a time or date row.
ClockKind ClockKindOf(const RowSpec& row);

// Reads the drive's model code and, when it differs from the project's, asks
// whether to go on (within one class or across classes). False: stop.
bool AskModelQuestion(PageDrive& drive, const PageProfile& profile, int station);

// Texts of the profile's messages: the numbered text, filled with the arguments.
std::string PageMessage(int message, std::initializer_list<std::string> arguments = {});
