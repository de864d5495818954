// The counter, comparator and drive-control pages of the element editor: rows
// of operands (a constant or a reference) and contacts over one block record,
// run by one page engine with a table of rows per page.
#pragma once

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "q730/ladder/ui/element_pages.h"

class CValidatedEdit;

namespace q730 {

// An operand of the record: bytes x, y, z, the list that chooses its source,
// and how its constant is typed and stored.
struct OperandRowSpec {
    const char* prefix;  // control names IDC_<prefix>_VALUE, _TYPE, _NUMBER, _ON, _OFF
    size_t x, y, z;
    SourceList list;
    // Edit mask of the constant ("#####", "###.##"); none: no constant form.
    const char* mask;
    // The typed constant as a stored value; empty refuses it.
    std::function<std::optional<int>(std::string_view text)> read;
    // A timer preset: a four-digit constant in x and y; z is kept unless the
    // preset names an AS or MD block.
    bool fourDigit = false;
};

// A contact of the record: letter byte at `at`, number byte after it.
struct ContactRowSpec {
    const char* prefix;  // IDC_<prefix>_LETTER, IDC_<prefix>_NUMBER
    size_t at;
};

// A five-digit constant with a fixed point ("#####" 12345, "###.##" 123.45,
// "####.#" 1234.5): a time is `decimals` 1, a frequency 2.
struct FixedConstantSpec {
    const char* prefix;  // IDC_<prefix>_VALUE
    size_t at;
    const char* mask;
    std::optional<int> (*read)(std::string_view text);
};

class CBlockPage : public CElementPage {
public:
    void Fill(const CoilEdit& edit) override;
    void Load(int index) override;
    const BlockTable* Table() const override { return m_table ? &*m_table : nullptr; }

    struct OperandRow {
        OperandRowSpec spec;
        CValidatedEdit* value = nullptr;
        CNotifyComboBox* type = nullptr;
        wxTextCtrl* number = nullptr;
        wxRadioButton* on = nullptr;
        wxRadioButton* off = nullptr;
        wxString numberText;
    };
    struct ContactRow {
        ContactRowSpec spec;
        wxChoice* letter = nullptr;
        wxTextCtrl* number = nullptr;
        wxString numberText;
    };
    struct ConstantRow {
        FixedConstantSpec spec;
        CValidatedEdit* value = nullptr;
    };
    std::vector<OperandRow> m_operands;
    std::vector<ContactRow> m_contacts;
    std::vector<ConstantRow> m_constants;
    wxChoice* m_mode = nullptr;
    wxStaticText* m_modeText = nullptr;
    wxTextCtrl* m_current = nullptr;

protected:
    CBlockPage(int pageKind, std::vector<OperandRowSpec> operands, std::vector<ContactRowSpec> contacts,
               std::vector<FixedConstantSpec> constants, NumberListKeys keys = BlockPageKeys());
    void OnCreated() override;
    void OnSelectNumber(int index) override;
    std::span<uint8_t> Record() { return m_table->Record(m_index); }
    // What a page does before its rows are shown (masks by the record).
    virtual void PrepareLoad() {}
    // What a page adds to loading: its mode list and which rows it enables.
    virtual void LoadMode() {}
    // The block's live values while the program runs.
    virtual void ShowLiveValues() {}
    // The text of an operand's constant in its edit.
    virtual wxString OperandConstantText(const OperandRow& row, int value) const;
    // The list entry of the record's mode, and the mode of an entry.
    virtual void OnMode() {}
    static wxString ConstantText(const char* mask, int value);
    // Shows the mode figure of a bitmap number (0: none).
    void ShowFigure(int bitmap);
    static void EnableRow(OperandRow& row, bool enable);
    static void EnableIfAny(wxWindow* window, bool enable) {
        if (window) window->Enable(enable);
    }

private:
    CValidatedEdit* MakeEdit(const wxString& name, const char* mask);
    void LoadOperand(OperandRow& row);
    void LoadContact(ContactRow& row);
    void OnSourceType(wxCommandEvent& event);
    void OnOperandValue(OperandRow& row);
    void OnOperandNumber(OperandRow& row);
    void OnTimerPhase(OperandRow& row, int phase);
    void OnContactLetter(ContactRow& row);
    void OnContactNumber(ContactRow& row);
    void OnConstant(ConstantRow& row);
    void DisableInputs();

    int m_pageKind;
    std::optional<BlockTable> m_table;
};

class CCounterBlockDlg : public CBlockPage {
public:
    static constexpr const char* kResource = "IDD_COUNTER_BLOCK";
    CCounterBlockDlg();

protected:
    const char* Resource() const override { return kResource; }
    void LoadMode() override;
    void OnMode() override;
    void ShowLiveValues() override;
};

class CComparatorBlockDlg : public CBlockPage {
public:
    static constexpr const char* kResource = "IDD_COMPARATOR_BLOCK";
    CComparatorBlockDlg();

protected:
    const char* Resource() const override { return kResource; }
    void LoadMode() override;
    void OnMode() override;
    void ShowLiveValues() override;
};

// The timer page: mode and time bases, the preset (and the Off time of mode
// 7), the reset contact of modes 2, 3, 4 and 6.
class CFunctionBlockPage : public CBlockPage {
public:
    static constexpr const char* kResource = "IDD_TIMER_BLOCK";
    CFunctionBlockPage();

    wxChoice* m_base1 = nullptr;
    wxChoice* m_base2 = nullptr;

protected:
    const char* Resource() const override { return kResource; }
    void OnCreated() override;
    void PrepareLoad() override;
    void LoadMode() override;
    void OnMode() override;
    void ShowLiveValues() override;
    wxString OperandConstantText(const OperandRow& row, int value) const override;

private:
    int Base(int preset) const;
    void OnBase(int preset);
    void ShowSecondColumn(bool shown);
};

// The AS and MD pages: three operands (AsMdOperand) and the overflow relay.
class CAsMdPage : public CBlockPage {
public:
    wxChoice* m_outputKind = nullptr;
    wxTextCtrl* m_outputNumber = nullptr;

protected:
    CAsMdPage(int pageKind, int lowestV3);
    void OnCreated() override;
    void LoadMode() override;
    void ShowLiveValues() override;

private:
    void OnOutputKind();
    void OnOutputNumber();

    int m_pageKind;
    wxString m_outputText;
};

class CAsBlockDlg : public CAsMdPage {
public:
    static constexpr const char* kResource = "IDD_AS_BLOCK";
    CAsBlockDlg() : CAsMdPage(ToolAs, 0) {}

protected:
    const char* Resource() const override { return kResource; }
};

// V3 divides: it must be 1 or more.
class CMdBlockPage : public CAsMdPage {
public:
    static constexpr const char* kResource = "IDD_MD_BLOCK";
    CMdBlockPage() : CAsMdPage(ToolMd, 1) {}

protected:
    const char* Resource() const override { return kResource; }
};

class CInverterBlockDlg : public CBlockPage {
public:
    static constexpr const char* kResource = "IDD_INVERTER_BLOCK";
    CInverterBlockDlg();

protected:
    const char* Resource() const override { return kResource; }
    void ShowLiveValues() override;
};

}  // namespace q730
