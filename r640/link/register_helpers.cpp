#include "r640/link/register_helpers.h"

#include <cstdint>

#include "portwire/exchange.h"
#include "portwire/framing.h"
#include "r640/document/param_types.h"
#include "r640/link/drive_session.h"
#include "r640/link/link_texts.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace r640 {

namespace {


using LineFailureNote = std::function<std::string()>;

// What a helper says when its exchange fails and when the reply carries
// another function byte.
enum class OnFailure {
    Silent,         // nothing
    Communication,  // 61479 for every failure
    ByKindOrOther,  // 61477/61478, any other kind 61479; a connection closed as such
};
enum class OnWrongReply { Silent, Communication, ExceptionText };

struct HelperRule {
    uint16_t reg;
    bool paced;
    OnFailure onFailure;
    OnWrongReply onWrongReply;
};

// The reads before a write tell each failure as what it is: a CRC error, a
// time-out, a closed connection, the drive's exception.
constexpr HelperRule kLockRule{kRegParamPassword, true, OnFailure::ByKindOrOther,
                               OnWrongReply::ExceptionText};
constexpr HelperRule kRunStateRule{kRegStatusWord, false, OnFailure::ByKindOrOther,
                                   OnWrongReply::ExceptionText};
constexpr HelperRule kIdentityRule{0, false, OnFailure::ByKindOrOther, OnWrongReply::ExceptionText};
constexpr HelperRule kShownParamRule{0, false, OnFailure::Communication, OnWrongReply::Communication};
constexpr HelperRule kSilentParamRule{0, false, OnFailure::Silent, OnWrongReply::Silent};

HelperRule At(HelperRule rule, uint16_t reg) {
    rule.reg = reg;
    return rule;
}

std::string TextOfKind(const ExchangeResult& result) {
    return TransportFailureText(result.errType, result);
}

void Show(const std::string& text) {
    Ui().ShowMessage(text, MessageKind::Error);
}

// A report that may follow a lost drive ends with the note, so that the
// stations found gone come in the same message; `after`, where not empty,
// follows the failure's own text on a line of its own.
void ReportFailure(OnFailure rule, const ExchangeResult& result, const std::string& prefix,
                   const LineFailureNote& note, const std::string& after) {
    std::string text;
    switch (rule) {
        case OnFailure::Silent:
            return;
        case OnFailure::Communication:
            text = LoadString(kStrCommunication);
            break;
        case OnFailure::ByKindOrOther:
            text = TextOfKind(result);
            break;
    }
    if (!after.empty()) text += "\n" + after;
    Show(WithLineFailureNote(prefix + text, result.errType, note));
}

void ReportWrongReply(OnWrongReply rule, uint8_t exceptionCode, const std::string& prefix,
                      const std::string& after) {
    const std::string tail = after.empty() ? std::string() : "\n" + after;
    switch (rule) {
        case OnWrongReply::Silent:
            return;
        case OnWrongReply::Communication:
            Show(prefix + LoadString(kStrCommunication) + tail);
            return;
        case OnWrongReply::ExceptionText:
            Show(prefix + ModbusExceptionText(exceptionCode, kR640Exceptions) + tail);
            return;
    }
}

// One register read by the rule: true with the register's value, false after
// the rule's report. The reply's station and byte count are not compared; its
// CRC is the transport's concern. A report starts with `prefix`, `after`
// follows its own text, and after a failure that may have lost the drive it
// ends with what `note` gives.
bool ReadWord(CTransportHolder& transport, int station, const HelperRule& rule, int& value,
              const std::string& prefix, const LineFailureNote& note, const std::string& after = {}) {
    uint8_t request[8] = {};
    uint8_t reply[7] = {};
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), rule.reg, 1, request);
    ExchangeResult result;
    const int kind = rule.paced ? transport.SendPaced(request, sizeof request, reply, sizeof reply, result)
                                : transport.CommandSend(request, sizeof request, reply, sizeof reply, result);
    if (kind != ErrTypeReply) {
        ReportFailure(rule.onFailure, result, prefix, note, after);
        return false;
    }
    if (reply[1] != kFnReadRegisters) {
        ReportWrongReply(rule.onWrongReply, reply[2], prefix, after);
        return false;
    }
    value = reply[3] * 256 + reply[4];
    return true;
}

}  // namespace

bool DriveMayBeGone(int kind) {
    return kind == ErrTypeTimeout || kind == ErrTypeComm;
}

std::string WithLineFailureNote(std::string message, int kind, const std::function<std::string()>& note) {
    if (!DriveMayBeGone(kind) || !note) return message;
    const std::string noted = note();
    if (!noted.empty()) message += "\n" + noted;
    return message;
}

float FirmwareVersionOf(int word) {
    // Scaled in double, then held in single precision: 1040 gives the float
    // nearest 1.04, which the pages' double-precision gate finds below 1.04.
    return static_cast<float>(word * 0.001);
}

RegisterHelpers::RegisterHelpers(CTransportHolder& transport, LinkFields& fields)
    : m_transport(&transport), m_fields(&fields) {}

std::string RegisterHelpers::Prefix(int station) const {
    return m_nameStation ? FormatString(kStrStation, station) : std::string();
}

bool RegisterHelpers::ReadLockState(int station, bool& locked, const std::string& afterFailure) {
    int value = 0;
    if (!ReadWord(*m_transport, station, kLockRule, value, Prefix(station), m_lineFailureNote, afterFailure))
        return false;
    locked = value == kLockedReading;
    return true;
}

bool RegisterHelpers::ReadRunState(int station, bool& running) {
    int value = 0;
    if (!ReadWord(*m_transport, station, kRunStateRule, value, Prefix(station), m_lineFailureNote))
        return false;
    running = (value & 1) != 0;
    return true;
}

bool RegisterHelpers::ReadRunSource(int station) {
    return ReadParam0002(station, m_fields->m_nRunSource);
}

bool RegisterHelpers::ReadParam0002(int station, int& value) {
    return ReadWord(*m_transport, station, At(kShownParamRule, 0x0002), value, Prefix(station),
                    m_lineFailureNote);
}

bool RegisterHelpers::ReadParam0003(int station, int& value) {
    return ReadWord(*m_transport, station, At(kShownParamRule, 0x0003), value, Prefix(station),
                    m_lineFailureNote);
}

bool RegisterHelpers::ReadParam0005(int station, int& value) {
    return ReadWord(*m_transport, station, At(kShownParamRule, 0x0005), value, Prefix(station),
                    m_lineFailureNote);
}

bool RegisterHelpers::ReadParam0006(int station, int& value) {
    return ReadWord(*m_transport, station, At(kShownParamRule, 0x0006), value, Prefix(station),
                    m_lineFailureNote);
}

bool RegisterHelpers::ReadFirmwareVersion(int station, float& version) {
    int value = 0;
    if (!ReadWord(*m_transport, station, At(kIdentityRule, kRegFirmwareVersion), value, Prefix(station),
                  m_lineFailureNote))
        return false;
    version = FirmwareVersionOf(value);
    return true;
}

bool RegisterHelpers::ReadDriveCode(int station, int& code) {
    return ReadWord(*m_transport, station, At(kIdentityRule, kRegDriveCode), code, Prefix(station),
                    m_lineFailureNote);
}

bool RegisterHelpers::ReadModelCode(int station, int& series) {
    return ReadWord(*m_transport, station, At(kIdentityRule, kRegSeries), series, Prefix(station),
                    m_lineFailureNote);
}

bool RegisterHelpers::ReadParam0200(int station, int& value) {
    return ReadWord(*m_transport, station, At(kSilentParamRule, 0x0200), value, Prefix(station),
                    m_lineFailureNote);
}

bool RegisterHelpers::ReadParam0201(int station, int& value) {
    return ReadWord(*m_transport, station, At(kSilentParamRule, 0x0201), value, Prefix(station),
                    m_lineFailureNote);
}

bool RegisterHelpers::ReadParam01(int station, int number, int& value) {
    if (number < 4 || number > 9) return false;
    return ReadWord(*m_transport, station, At(kSilentParamRule, static_cast<uint16_t>(0x0100 + number)),
                    value, Prefix(station), m_lineFailureNote);
}

bool RegisterHelpers::ReadFullModelCode(int station, int& modelCode) {
    int series = 0;
    int code = 0;
    if (!ReadModelCode(station, series) || !ReadDriveCode(station, code)) return false;
    modelCode = series == kSecondFamilySeries ? code + kSecondFamilyOffset : code;
    return true;
}

bool RegisterHelpers::Decide(int station, const std::function<bool()>& reads) {
    return DecideBeyondDoubt(*m_transport, reads,
                             [&](const std::string& text) { Show(Prefix(station) + text); });
}

bool RegisterHelpers::CheckBeforeWrite(int station, bool refuseRunning, float& firmware) {
    // The reads up to the first refusal are one check: one closing read ends
    // them, before the command acts on any of their answers.
    bool locked = false;
    bool running = false;
    const bool read = Decide(station, [&] {
        if (!ReadLockState(station, locked)) return false;
        if (locked) return true;
        if (refuseRunning && !ReadRunState(station, running)) return false;
        return running || ReadFirmwareVersion(station, firmware);
    });
    if (!read) return false;
    if (locked) {
        Show(FormatString(kStrStationLocked, station));
        return false;
    }
    if (running) {
        Show(LoadString(kStrDriveRunning));
        return false;
    }
    return true;
}

}  // namespace r640
