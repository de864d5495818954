// What the page engine needs of its program: a drive (the reads and the one
// register write of a row, the group write), a document (entries, set values,
// modified flags) and a window (controls to values and back, focus). Each
// program implements the drive and the document over its own link and
// project; the wx page implements the window; tests implement all three.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What the rules of a page look at, as the program holds it now.
struct PageFacts {
    bool connected = false;
    int variant = 0;        // the document's model variant flag
    float firmware = 0.0f;  // as last read
    int modelCode = 0;      // the project's model code
    int highFrequency = 0;  // the frequency display flag
    int p0102 = 0;          // the drive's 01-02 in tenths, as last read
};

// A group's texts by entry position.
using GroupTexts = std::array<std::string, 100>;
// (group index, entry position) of entries that a group write sent.
using WrittenEntries = std::vector<std::pair<int, int>>;

class PageDrive {
public:
    virtual ~PageDrive() = default;
    virtual PageFacts Facts() const = 0;

    // Each read or write reports its own failure and returns false.
    virtual bool SelectStation(int& station) = 0;
    virtual bool Unlock(int station) = 0;
    virtual bool ReadControlMode(int station, int& mode) = 0;
    virtual bool ReadRegister(int station, int reg, int& value) = 0;
    virtual bool ReadRunState(int station, bool& running) = 0;
    virtual bool ReadFirmware(int station) = 0;   // the version read becomes Facts().firmware
    virtual bool ReadModelCode(int station) = 0;  // sets the document's model variant
    virtual bool ReadDriveCode(int station, int& code) = 0;
    // Silent: false leaves its reason in LastError().
    virtual bool Refresh0102(int station) = 0;
    virtual std::string LastError() const = 0;
    // One register of a row; shows why when it fails.
    virtual bool WriteRow(int station, int reg, uint16_t value) = 0;
    // Two registers (reg: the high word) in one function 0x10 request; shows why when it fails.
    virtual bool WriteRowPair(int station, int reg, uint32_t value) = 0;
    // Whether the drive (by firmware and control mode) offers a parameter code.
    virtual bool IsParamAvailable(int code) const = 0;

    // A whole group in one go; `written` gets every entry that went out.
    // Silent: false leaves its reason in LastError().
    virtual bool WriteGroup(int groupNumber, const GroupTexts& texts, int station,
                            WrittenEntries& written) = 0;

    // The text of a refusal because the drive runs (`text`: the program's
    // message); a seam that asked several drives may name those that run.
    virtual std::string RunningRefusal(int station, const std::string& text) const {
        (void)station;
        return text;
    }

    // The link held for one command of the pages (a row write, a group
    // transmit), its questions and messages included, while the returned
    // object lives: nothing else of the program exchanges with the drive in
    // between. Nothing to hold by default.
    virtual std::shared_ptr<void> HoldLink() { return nullptr; }

    // Program settings that pages read and set (the Q730's 03-30 setting).
    virtual int Setting(int id) const {
        (void)id;
        return 0;
    }
    virtual void SetSetting(int id, int value) {
        (void)id;
        (void)value;
    }
};

class PageDocument {
public:
    virtual ~PageDocument() = default;
    virtual int EntryCount(int groupIndex) const = 0;
    virtual std::string GroupName(int groupIndex) const = 0;
    // The entry's first text: its code GG-NN, then its name.
    virtual std::string Code(int groupIndex, int position) const = 0;
    virtual std::string Value(int groupIndex, int position) const = 0;
    virtual void SetValue(int groupIndex, int position, const std::string& text) = 0;
    virtual bool Modified(int groupIndex, int position) const = 0;
    virtual void SetModified(int groupIndex, int position, bool modified) = 0;
    // The position of GG-NN in its group; -1 when the group does not hold it.
    virtual int ParamIndex(int groupNumber, int number) const = 0;
    // Whether the parameter definition holds a code (independent of the drive).
    virtual bool IsParameterPresent(int code) const = 0;
    // The group's rows of the parameter list show the document again.
    virtual void RowsChanged(int groupIndex) { (void)groupIndex; }
    // The parameter list repaints (its modified colours).
    virtual void Repaint() {}
    // The project differs from its file now (a written value became its set value).
    virtual void MarkProjectChanged() {}
};

// A program's document as the pages see it, with its parameter list told of
// changes through two callbacks: rowsChanged (the list shows a group's rows
// again) and repaint (the list repaints a group's rows). Either may be empty.
// A repaint covers the groups whose values or marks were set since the last
// one, whoever set them: a write of one group leaves the rest of a long list
// alone, and no group it touched is left showing what it was.
class ListedPageDocument : public PageDocument {
public:
    ListedPageDocument(std::function<void(int)> rowsChanged, std::function<void(int)> repaint)
        : m_rowsChanged(std::move(rowsChanged)), m_repaint(std::move(repaint)) {}

    void SetValue(int groupIndex, int position, const std::string& text) final {
        m_touched.insert(groupIndex);
        StoreValue(groupIndex, position, text);
    }
    void SetModified(int groupIndex, int position, bool modified) final {
        m_touched.insert(groupIndex);
        StoreModified(groupIndex, position, modified);
    }
    void RowsChanged(int groupIndex) override {
        if (m_rowsChanged) m_rowsChanged(groupIndex);
    }
    void Repaint() override {
        const std::set<int> touched = std::exchange(m_touched, {});
        if (!m_repaint) return;
        for (const int groupIndex : touched) m_repaint(groupIndex);
    }

protected:
    // The program's document takes the value or the mark.
    virtual void StoreValue(int groupIndex, int position, const std::string& text) = 0;
    virtual void StoreModified(int groupIndex, int position, bool modified) = 0;

private:
    std::function<void(int)> m_rowsChanged;
    std::function<void(int)> m_repaint;
    std::set<int> m_touched;
};

// The page's window, as the engine needs it.
class PageView {
public:
    virtual ~PageView() = default;
    // Controls into the page's values (before a check or a write).
    virtual void PullValues() {}
    // Values into the controls.
    virtual void PushValues() {}
    // Focuses a control, selects its whole text and scrolls the caret into view.
    virtual void FocusControl(int control) { (void)control; }
};
