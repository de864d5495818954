/*
 * Runs a keypad dialog around one poller: clicks on the picture either page the display in the
 * window or become jobs that the poller runs beside its regular tick. The constructor loads the
 * dialog, binds its controls and joins the window group, but nothing is polled until the derived
 * window calls StartPolling. The chosen station is held in three places that Address sets
 * together, and changes of the link's stations come in through the group.
 */
#include "shared/monitor/ui/keypad_base.h"

#include <wx/xrc/xmlres.h>

#include "shared/monitor/ui/live_window.h"
#include "shared/ui/wx_text.h"

// Members are initialised in the order they are declared, so m_kept can already read m_stations
// and m_textsOf. Moving either below it in the class would break this.
CKeyPadBase::CKeyPadBase(wxWindow* parent, StationList stations, const KeypadLook& look,
                         std::shared_ptr<LiveGroup> group)
    : m_stations(std::move(stations)),
      m_textsOf(look.stationTexts),
      m_kept(m_stations, FirstStation(m_textsOf(m_stations), m_stations)),
      m_group(GroupOrOwn(std::move(group))),
      m_paging(look.paging),
      m_stopKey(look.stopKey),
      m_keyAreas(look.keyAreas) {
    // The dialog window is created here, not by the base constructor, so the control lookups and
    // bindings have to come after it.
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    BindControls(look);
    // FREQ.SET says what the keys say, before its own checks.
    m_host.toldRefused = [this] { return ToldRefused(); };
    KeepEnterFromClosing(*this, m_frequency);
    // Escape closes the keypad as its close box does: it has no Cancel
    // button that the dialog's own handling would press for it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Skip passes the key on; without it no control in the dialog would receive typing. Escape
        // together with a modifier is passed on as well.
        if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        Close();
    });
    m_poller.TellLostLineTo(m_group, [this](const ExchangeResult& lost) { return LineFailureText(lost); });
    m_groupMember = m_group->Join({[this] { return m_poller.EndTicks(); },
                                   [this](const StationList& left) { TakeStations(left); },
                                   [this] { m_poller.FailureTold(); }, [this] { return m_poller.Ticks(); }});
}

CKeyPadBase::~CKeyPadBase() {
    // The group holds callbacks that capture this window, so it has to let go of them before the
    // members they use are destroyed.
    m_group->Leave(m_groupMember);
    m_poller.Stop();
}

void CKeyPadBase::TakeStations(const StationList& stations) {
    m_stations = stations;
    // Both copies are renewed before ShowStation, which reads the entries from one and the station
    // from the other.
    m_kept.TakeStations(stations);
    ShowStation();
}

void CKeyPadBase::Address(int station) {
    m_kept.Choose(station);
    m_nStation = station;
    m_host.station = station;
}

void CKeyPadBase::ShowStation() {
    ShowStationChoice(m_station, m_textsOf(m_stations), m_kept);
}

void CKeyPadBase::StartPolling() {
    // PollTick and Redraw are pure virtual here, which is why this runs from the derived
    // constructor and not from this class's own.
    m_poller.AddTick([this] { return PollTick(); });
    Redraw();
    Fit();
    CentreOnParent();
    m_poller.Start();
}

void CKeyPadBase::BindControls(const KeypadLook& look) {
    m_picture = new CPictureWidget(this, wxID_ANY, wxDefaultPosition, look.pictureSize);
    wxXmlResource::Get()->AttachUnknownControl(kPictureControl, m_picture, this);
    if (look.keyAreas) m_picture->SetKeyAreas(*look.keyAreas);
    m_picture->SetKeyHandler([this](int key) { PressKey(key); });
    m_frequency = new CRangeEdit(this, wxID_ANY, m_host, look.frequencyTexts);
    wxXmlResource::Get()->AttachUnknownControl(kFrequencyControl, m_frequency, this);
    // ChangeValue sets the text without a wxEVT_TEXT event, so the starting value doesn't count as
    // typing.
    m_frequency->ChangeValue(Wx(m_strFrequency));
    BindFilter(m_frequency, m_strFrequency, [this](const std::string& kept, const std::string& typed) {
        return FilterFrequency(kept, typed);
    });

    m_station = XRCCTRL(*this, kStationControl, wxChoice);
    // Gives the poller's station and the FREQ.SET host their first value; until then m_nStation
    // holds its default of 1.
    Address(m_kept.Station());
    ShowStation();
    if (m_station) {
        m_station->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            if (const auto chosen =
                    StationOfEntry(m_textsOf(m_stations), m_station->GetSelection(), m_stations))
                Address(*chosen);
        });
    }
    // The item numbers are bound by reference, so a choice has already stored its new value when
    // OnItemsChanged runs.
    const KeypadChoices choices =
        BindKeypadChoices(*this, m_nDisplayItem, m_anLineItem, [this] { OnItemsChanged(); });
    m_display = choices.display;
    m_lines = choices.lines;
}

void CKeyPadBase::PressKey(int key) {
    if (key == m_paging.upKey || key == m_paging.downKey) {
        m_nDisplayItem = StepDisplayItem(m_nDisplayItem, key, m_paging);
        // Setting the selection from code sends no wxEVT_CHOICE, so OnItemsChanged has to be
        // called by hand below.
        if (m_display) m_display->SetSelection(m_nDisplayItem);
        OnItemsChanged();
        return;
    }
    RunKey(key);
}

bool CKeyPadBase::ToldRefused() const {
    // While the group's failure is untold the poller refuses the press
    // unseen: the message about to show tells what the user needs.
    return !m_group->Telling() && ToldNoStation(m_stations, UnlinkedText(), m_kept);
}

void CKeyPadBase::PostKeyJob(std::function<KeyOutcome()> job, CommandKind kind, int key) {
    if (ToldRefused()) return;
    std::string name;
    if (m_keyAreas) {
        for (const KeyArea& area : m_keyAreas->Areas()) {
            // The search doesn't stop at a match: if several areas share a key, the last one's
            // name is used.
            if (area.key == key) name = area.name;
        }
    }
    // A key pressed while a command is under way is dropped by the poller, unseen.
    m_poller.Post(
        [job = std::move(job), kind] {
            // The job and the wording of its message run inside the posted function, when the
            // poller gets to it, not during the click.
            KeyOutcome outcome = job();
            outcome.message = CommandMessage(std::move(outcome.message), kind);
            return KeyJobOutcome(outcome);
        },
        kind, std::move(name));
}
