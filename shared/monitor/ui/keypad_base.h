// What the keypad windows of both programs share: the picture of the drive's
// keypad whose UP and DOWN keys page its display and whose other keys are
// jobs of the window's poller, the station choice, the display and monitor
// line choices, and the FREQ.SET field (the page engine's range edit) whose
// typing the program's filter keeps to a frequency. The poller ticks every
// 100 ms from when the program's window has been made; a failed tick is the
// window group's failure (shared/monitor/live_group.h), and the station
// choice follows the stations the link keeps.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "shared/link/station_list.h"
#include "shared/monitor/live_group.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/picture_frame.h"
#include "shared/monitor/ui/keypad_choices.h"
#include "shared/monitor/ui/picture_widget.h"
#include "shared/pages/ui/range_edit.h"

// What a program's keypad window is made of.
struct KeypadLook {
    wxSize pictureSize;
    const KeyAreaMap* keyAreas = nullptr;
    DisplayPaging paging;
    RangeEditTexts frequencyTexts;
    // The station list's texts as the program shows them.
    StationTextsOf stationTexts = nullptr;
    // The key whose job is the poller's stop command.
    int stopKey = 0;
};

class CKeyPadBase : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_KEYPAD";
    static constexpr const char* kPictureControl = "IDC_KEYPAD_PICTURE";
    static constexpr const char* kStationControl = "IDC_STATION";
    static constexpr const char* kDisplayControl = KeypadChoices::kDisplayControl;
    static constexpr const char* kFrequencyControl = "IDC_FREQ_SET";
    static constexpr const auto& kLineItemControls = KeypadChoices::kLineItemControls;
    static constexpr const auto& kLineControls = KeypadChoices::kLineControls;

    ~CKeyPadBase() override;

    // A key of the picture, as a click in its area runs it.
    void PressKey(int key);
    CPictureWidget* Picture() const { return m_picture; }
    CRangeEdit* FrequencyEdit() const { return m_frequency; }
    wxChoice* DisplayChoice() const { return m_display; }
    bool PollFailed() const { return m_poller.Failed(); }

protected:
    // `group`: the window group it joins (none: a group of its own).
    CKeyPadBase(wxWindow* parent, StationList stations, const KeypadLook& look,
                std::shared_ptr<LiveGroup> group);
    // The program's window calls this at the end of its constructor: the
    // first picture, the window's size and place, and the first tick.
    void StartPolling();

    // One tick on the poller's worker.
    virtual PollOutcome PollTick() = 0;
    // The text a failed tick gives for an exchange that ended so (on the
    // poller's worker): a key that found the line lost is told with it.
    virtual std::string LineFailureText(const ExchangeResult& lost) const = 0;
    // A failed tick: the poller stops and the group is told.
    PollOutcome PollFailure(std::string failure) const {
        return GroupFailureOutcome(m_group, std::move(failure));
    }
    // Draws the picture and the monitor lines from the last tick.
    virtual void Redraw() = 0;
    // The display or a monitor line shows another item.
    virtual void OnItemsChanged() { Redraw(); }
    // A key other than UP and DOWN.
    virtual void RunKey(int key) = 0;
    // What the FREQ.SET field keeps of `typed` after `kept`.
    virtual std::string FilterFrequency(const std::string& kept, const std::string& typed) const = 0;
    // What a key says once the link has ended (empty: the program never
    // ends the link under an open window).
    virtual std::string UnlinkedText() const { return {}; }
    // A key or FREQ.SET pressed once the link has ended, or has dropped the
    // keypad's station, sends nothing and says so (true).
    bool ToldRefused() const;
    // Posts a key's job (the STOP key's as the poller's stop command, see
    // KindOfKey), unless ToldRefused; its message is shown, a transport
    // failure ends the polling.
    // `key`: the key pressed, whose name (its picture's) a message about the
    // command gives; 0: a job no key names.
    void PostKeyJob(std::function<KeyOutcome()> job, CommandKind kind = CommandKind::Ordinary, int key = 0);
    CommandKind KindOfKey(int key) const {
        return key == m_stopKey ? CommandKind::Stop : CommandKind::Ordinary;
    }

    std::atomic<int> m_nStation{1};
    int m_nDisplayItem = 0;
    std::array<int, 4> m_anLineItem{1, 2, 3, 4};
    std::string m_strFrequency = "0.00";
    RangeEditHost m_host;
    CPictureWidget* m_picture = nullptr;
    CRangeEdit* m_frequency = nullptr;
    std::array<wxStaticText*, 4> m_lines{};
    LivePoller m_poller{std::chrono::milliseconds(100)};

    // The stations the link keeps; none once it has ended.
    const StationList& Stations() const { return m_stations; }

private:
    void BindControls(const KeypadLook& look);
    void TakeStations(const StationList& stations);
    // The station chosen becomes the one the keys and FREQ.SET address.
    void Address(int station);
    void ShowStation();

    StationList m_stations;
    StationTextsOf m_textsOf = nullptr;
    // Kept by its number; dropped by the link, the keys send nothing.
    WindowStation m_kept;
    std::shared_ptr<LiveGroup> m_group;
    int m_groupMember = -1;
    DisplayPaging m_paging;
    int m_stopKey = 0;
    const KeyAreaMap* m_keyAreas = nullptr;
    wxChoice* m_station = nullptr;
    wxChoice* m_display = nullptr;
};
