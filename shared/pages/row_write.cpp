// The single-row write of a page: the steps of the program's profile in
// their order, the row step with its gates, and the one register write.
#include <string>

#include "shared/base/decimal_text.h"
#include "shared/base/field_value.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/para_page_core.h"
#include "shared/pages/row_values.h"

// Message 0 stands for the profile's general out-of-range text. The refusal goes through the page
// with its row, unlike Refuse, which only shows a message. The false returned lets a caller end
// its step with the same statement.
bool RowCall::RefuseRange(int message, const char* rangeText) const {
    const int id = message != 0 ? message : page.Profile().msgOutOfRange;
    page.RefuseValue(row, rangeText ? PageMessage(id, {page.CodeOf(row), rangeText}) : LoadString(id));
    return false;
}

// The result is false in both forms of Refuse, so a step can be written as a condition or a
// refusal, and the message appears only when the condition fails.
bool RowCall::Refuse(int message, const std::string& argument) const {
    Ui().ShowMessage(PageMessage(message, {page.CodeOf(row), argument}), MessageKind::Warning);
    return false;
}

bool RowCall::Refuse(int message) const {
    Ui().ShowMessage(LoadString(message), MessageKind::Warning);
    return false;
}

// Puts one text in the control and in the call alike, so that the field, the project and the write
// agree. The value is only the whole part: 12.7 gives 12, which is what the value gates then
// compare.
bool RowCall::Keep(const std::string& text) {
    page.Values().SetText(spec->Control(), text);
    sent = wire = text;
    value = static_cast<int64_t>(LeadingNumber(text));
    return true;
}

// Runs one press of a row's button. The profile's list sets the order of the steps, and they share
// one RowCall: early steps fill in the station, mode and running state, the row step forms the
// value and its texts, and the write and success steps use them. The first step to return false
// ends the press, so nothing after it is sent or recorded.
void ParaPageCore::OnRowButton(int row) {
    if (row < 0 || row >= RowCount()) return;
    // Held until the function returns, so the reads, the questions and the write of one press all
    // happen under the same hold.
    const auto hold = m_drive.HoldLink();
    RowCall call(Call());
    call.row = row;
    call.spec = &Row(row);
    // A row never written from the page answers its press with its own message.
    if (call.spec->readOnly.at == ReadOnlyAt::Never && RefuseEmptyRow(row)) return;
    for (RowStepKind step : m_profile.steps) {
        if (!RunStep(step, call)) return;
    }
}

bool ParaPageCore::RefuseEmptyRow(int row) {
    const RowSpec& spec = Row(row);
    const bool typed = spec.kind == ControlKind::Edit || spec.kind == ControlKind::IntEdit ||
                       spec.kind == ControlKind::HexEdit || spec.kind == ControlKind::CodeEdit;
    // A row only shown holds what the project or the drive gave it.
    if (!typed || spec.use == RowUse::DisplayOnly) return false;
    // The profile's steps have not run yet, so the controls must be read here for the test to see
    // what is typed now.
    m_view->PullValues();
    const std::string& text = m_values.Text(spec.Control());
    if (!IsEmptyField(text)) return false;
    RefuseValue(row, EmptyFieldMessage(text));
    return true;
}

// True lets the next step run and false ends the press. A step that the table or the row does not
// ask for returns true without doing anything.
bool ParaPageCore::RunStep(RowStepKind step, RowCall& call) {
    const RowSpec& spec = *call.spec;
    switch (step) {
        case RowStepKind::ReadOnlyBeforeLink:
            return spec.readOnly.at != ReadOnlyAt::BeforeLinkTest || call.Refuse(spec.readOnly.message);
        case RowStepKind::Connected:
            return m_drive.Facts().connected || call.Refuse(m_profile.msgNotConnected);
        case RowStepKind::ReadOnlyAfterLink:
            return spec.readOnly.at != ReadOnlyAt::AfterLinkTest || call.Refuse(spec.readOnly.message);
        case RowStepKind::Exchange:
            // The values are pulled first because the row step later forms its text from them and
            // not from the controls.
            m_view->PullValues();
            return Exchange();
        case RowStepKind::CheckPage:
            return CheckValues();
        case RowStepKind::Station:
            return m_drive.SelectStation(call.station);
        case RowStepKind::Unlock:
            return m_drive.Unlock(call.station);
        case RowStepKind::ControlMode:
            return ReadPressState(call);
        case RowStepKind::RunState:
            // Fills the running flag that both running steps test, so a profile must list this
            // step before either of them.
            return !m_table.readsRunState || m_drive.ReadRunState(call.station, call.running);
        case RowStepKind::EarlyRunning:
            return !call.running || spec.running != Running::RefusedEarly || RefuseRunning(call);
        case RowStepKind::Firmware:
            // With modelCodeFirst the model code is read here, ahead of the firmware, and the
            // ModelCode step then does nothing, so it is read once per press.
            if (m_table.modelCodeFirst && !m_drive.ReadModelCode(call.station)) return false;
            return !m_table.readsFirmware || m_drive.ReadFirmware(call.station);
        case RowStepKind::ModelCode:
            return m_table.modelCodeFirst || m_drive.ReadModelCode(call.station);
        case RowStepKind::RowStep:
            return RunRowStep(call);
        case RowStepKind::LateRunning:
            return !call.running || spec.running != Running::RefusedLate || RefuseRunning(call);
        case RowStepKind::ModelQuestion:
            return AskModelQuestion(m_drive, m_profile, call.station);
        case RowStepKind::AfterQuestion:
            return !spec.hooks.afterQuestion || spec.hooks.afterQuestion(call);
        case RowStepKind::Write:
            // The wire text is sent, while the sent text is what the project keeps. They differ
            // for digit, clock and code rows, so neither can stand in for the other.
            return WriteParameter(call.row, call.wire, call.station);
        case RowStepKind::Success:
            Succeed(call);
            return true;
    }
    return false;
}

bool ParaPageCore::RefuseRunning(const RowCall& call) const {
    Ui().ShowMessage(m_drive.RunningRefusal(call.station, LoadString(m_profile.msgRunning)),
                     MessageKind::Warning);
    return false;
}

bool ParaPageCore::ReadPressState(RowCall& call) {
    if (!m_table.readsControlMode) return true;
    // PassMode judges the mode read here, so this step must come before the row step. The extra
    // register is read only by tables that also read the control mode; a negative number means
    // there is none.
    if (!m_drive.ReadControlMode(call.station, call.mode)) return false;
    return m_table.extraRead < 0 || m_drive.ReadRegister(call.station, m_table.extraRead, call.extra);
}

bool ParaPageCore::Refresh0102(int station) {
    if (m_drive.Refresh0102(station)) return true;
    Ui().ShowMessage(m_drive.LastError(), MessageKind::Error);
    return false;
}

// Passes silently when the drive's code equals the project's. Otherwise the boundary splits the
// codes into two classes, with the boundary itself in the lower one: for a boundary of 10, codes 3
// and 5 ask the model question, and codes 3 and 12 ask the class question. Answering no ends the
// press.
bool AskModelQuestion(PageDrive& drive, const PageProfile& profile, int station) {
    int code = 0;
    if (!drive.ReadDriveCode(station, code)) return false;
    const int project = drive.Facts().modelCode;
    if (code == project) return true;
    const int boundary = profile.questionClassBoundary;
    const bool sameClass = (code <= boundary) == (project <= boundary);
    return Ui().AskYesNo(LoadString(sameClass ? profile.msgModelDiffers : profile.msgClassDiffers), false);
}

void ParaPageCore::Succeed(RowCall& call) {
    const size_t row = static_cast<size_t>(call.row);
    // Profiles without this flag stored the text at the end of the row step. Either way it must be
    // in m_strSent before SetValue below copies it to the project.
    if (m_profile.sentOnConfirmedWrite) m_strSent[row] = call.sent;
    m_bRowSent[row] = 1;
    // The written text becomes the set value, so that the project says what the drive holds.
    const int entry = EntryOf(call.row);
    m_document.SetValue(m_table.groupIndex, entry, m_strSent[row]);
    m_document.SetModified(m_table.groupIndex, entry, false);
    m_document.MarkProjectChanged();
    m_document.RowsChanged(m_table.groupIndex);
    m_document.Repaint();
    Ui().ShowMessage(LoadString(m_profile.msgWritten), MessageKind::Information);
}

// ---- The row step ----

bool ParaPageCore::RunRowStep(RowCall& call) {
    const RowSpec& spec = *call.spec;
    // The row step goes from refusals that need no value to those that do. Reads and gates come
    // first, then the text is formed, then the value is compared with the companion and the value
    // gates. A new check on the value belongs after the forming call, since the value is not set
    // before it.
    if (spec.readOnly.at == ReadOnlyAt::RowStep) return call.Refuse(spec.readOnly.message);
    if (spec.refresh0102 && !Refresh0102(call.station)) return false;
    if (!spec.companion.afterGates && !RunCompanionReads(call)) return false;
    if (!PassFirmware(call) || !PassMode(call)) return false;
    if (spec.companion.afterGates && !RunCompanionReads(call)) return false;
    // A row's own step hook replaces FormText entirely, so it must set value, sent and wire
    // itself: the checks below and the write rely on them.
    if (!(spec.hooks.step ? spec.hooks.step(call) : FormText(call))) return false;
    // Refuses a value equal to the one just read from the companion register and names the other
    // code. It needs the companion reads to have run, whichever side of the gates they are on.
    if (spec.companion.otherCode && call.value == call.companionValue)
        return call.Refuse(m_profile.msgSameValue, spec.companion.otherCode);
    if (!PassValueGates(call)) return false;
    if (spec.hooks.afterChecks && !spec.hooks.afterChecks(call)) return false;
    // Stored before the press is finished, so the text stays in m_strSent even if a later step
    // ends the press.
    if (!m_profile.sentOnConfirmedWrite) m_strSent[static_cast<size_t>(call.row)] = call.sent;
    return true;
}

bool ParaPageCore::RunCompanionReads(RowCall& call) {
    const CompanionRead& read = call.spec->companion;
    if (read.reg >= 0 && !m_drive.ReadRegister(call.station, read.reg, call.companionValue)) return false;
    int ignored = 0;
    // Only the success of the second read counts; its value is dropped.
    if (read.reg2 >= 0 && !m_drive.ReadRegister(call.station, read.reg2, ignored)) return false;
    // The required value is enforced only when a message is set. Without one, the read just
    // supplies companionValue for the comparison in the row step.
    if (read.reg >= 0 && read.message != 0 && call.companionValue != read.required)
        return call.Refuse(read.message);
    return true;
}

bool ParaPageCore::PassFirmware(const RowCall& call) const {
    const FirmwareGate& gate = call.spec->firmware;
    if (gate.message == 0) return true;
    const PageFacts facts = m_drive.Facts();
    // Variant 1 has its own firmware window, and any other variant uses v0. The same choice is
    // made for the value gates.
    const FwWindow& window = facts.variant == 1 ? gate.v1 : gate.v0;
    return window.Holds(facts.firmware) || call.Refuse(gate.message);
}

// A mode the gate does not allow can still pass from the firmware openFrom upward. Otherwise the
// most specific text wins: the profile's message for that mode, then the gate's own message, then
// the general one with the mode's number.
bool ParaPageCore::PassMode(const RowCall& call) const {
    const ModeGate& gate = call.spec->mode;
    const PageFacts facts = m_drive.Facts();
    if (!m_table.readsControlMode || gate.Allows(call.mode, facts.variant, facts.firmware)) return true;
    if (facts.firmware >= gate.openFrom) return true;
    for (const auto& [mode, message] : m_profile.modeMessages) {
        // An entry with message 0 does not refuse; the search goes on to the fallbacks below.
        if (message != 0 && mode == call.mode) return call.Refuse(message);
    }
    if (gate.otherMessage != 0) return call.Refuse(gate.otherMessage);
    return call.Refuse(m_profile.msgReservedMode, std::to_string(call.mode));
}

bool ParaPageCore::PassValueGates(const RowCall& call) const {
    const PageFacts facts = m_drive.Facts();
    for (const RowValueGate& gate : call.spec->valueGates) {
        const FwWindow& window = facts.variant == 1 ? gate.v1 : gate.v0;
        // These gates work the other way round from PassFirmware: a window that holds makes the
        // refusal apply. Both ends of the range from..to are refused, and the first gate that
        // matches decides the message.
        if (call.value < gate.from || call.value > gate.to || !window.Holds(facts.firmware)) continue;
        if (gate.focus) m_view->FocusControl(call.spec->Control());
        return call.Refuse(gate.message, gate.rangeText ? gate.rangeText : std::to_string(call.value));
    }
    return true;
}

bool ParaPageCore::FormText(RowCall& call) {
    switch (call.spec->kind) {
        case ControlKind::Combo:
            return FormListText(call);
        case ControlKind::Digits:
            return FormDigitsText(call);
        case ControlKind::Edit:
        case ControlKind::IntEdit:
            return FormEditText(call);
        case ControlKind::CodeEdit:
            return FormCodeText(call);
        case ControlKind::Time:
        case ControlKind::Date:
            return FormClockText(call);
        case ControlKind::HexEdit: {
            const std::string& text = m_values.Text(call.spec->Control());
            // The gates see 0 for a text that is no hex number. The text itself goes on unchanged,
            // and a row with the Hex send form is then refused when WriteParameter converts it.
            call.value = ParseHexNumber(text).value_or(0);
            call.sent = call.wire = text;
            return true;
        }
    }
    return false;
}

bool ParaPageCore::FormListText(RowCall& call) {
    const RowSpec& spec = *call.spec;
    const int selection = m_values.Selection(spec.Control());
    if (selection < 0) return call.Refuse(m_profile.msgNoSelection, std::string());
    call.value = selection;
    // With a step of 5 and an offset of 10, the third entry, selection 2, gives 20.
    if (spec.form == TextForm::Stepped) call.value = spec.step * selection + spec.offset;
    if (spec.form == TextForm::Mapped) {
        // A list longer than its map is refused here, since the index below would read past the
        // end.
        if (static_cast<size_t>(selection) >= spec.valueMap.size())
            return call.Refuse(m_profile.msgNoSelection, std::string());
        call.value = spec.valueMap[size_t(selection)];
    }
    call.sent = call.wire = std::to_string(call.value);
    return true;
}

bool ParaPageCore::FormDigitsText(RowCall& call) {
    const RowSpec& spec = *call.spec;
    std::string digits;
    for (int d = 0; d < spec.DigitCount(); ++d) {
        const int digit = m_values.Selection(spec.controls[size_t(d)]);
        if (digit < 0) return call.Refuse(m_profile.msgNoSelection, std::string());
        digits += std::to_string(digit);
    }
    // The selections 1, 0, 1, 1 of a base 2 row make the digits 1011. The project keeps these
    // digits behind their prefix, and the wire gets 11.
    call.value = DigitsValue(digits, spec.base);
    call.sent = spec.digitPrefix + digits;
    call.wire = std::to_string(call.value);
    return true;
}

bool ParaPageCore::FormEditText(RowCall& call) {
    const RowSpec& spec = *call.spec;
    const int control = spec.Control();
    // A copy, because SetText below changes this same control.
    const std::string typed = m_values.Text(control);
    // The range is tested on the text as typed, before rounding to the shown decimals, so a value
    // just past a limit cannot be rounded back into it.
    const RangeChoice choice = ActiveRange(spec.write, true);
    if (choice.kind == RangeChoice::Kind::Refuse) {
        if (choice.message != 0) return call.RefuseRange(choice.message, choice.rangeText);
        return call.Refuse(m_profile.msgNoClass, std::to_string(m_drive.Facts().modelCode));
    }
    if (choice.kind == RangeChoice::Kind::Check && TestRange(typed, choice.spec) != RangeResult::Inside)
        return call.RefuseRange(choice.message, choice.rangeText);
    // Catches what no range test saw, as when the row has no range to check. A blank field is let
    // through and becomes 0 in the row's format.
    if (!ParseDecimal(typed) && typed.find_first_not_of(" ") != std::string::npos) return call.RefuseRange(0);
    const bool whole = spec.kind == ControlKind::IntEdit || spec.form == TextForm::Integer;
    const std::string text =
        whole ? FormatWholeText(typed) : FormatNumberText(typed, ShownDecimals(spec, &choice));
    // The field shows the rounded text that is sent. Whole-number rows leave the typed text as it
    // is.
    if (!whole) m_values.SetText(control, text);
    // Only the whole part reaches the value gates: 12.50 is compared as 12.
    call.value = static_cast<int64_t>(LeadingNumber(text));
    call.sent = call.wire = text;
    return true;
}

// The year of a date lies in 12..99 (the drive's calendar).
bool ParaPageCore::ClockYearInRange(const RowSpec& row) const {
    const int year = AtoiLike(m_values.Text(row.Control()));
    return year >= 12 && year <= 99;
}

// A time or date goes out as its number; the project keeps its text.
bool ParaPageCore::FormClockText(RowCall& call) {
    const RowSpec& spec = *call.spec;
    // The year is tested before the fields are packed into a number, as the packed value no longer
    // shows it on its own.
    if (spec.kind == ControlKind::Date && !ClockYearInRange(spec)) return call.RefuseRange(0);
    const ClockFields fields = ClockFieldsOf(spec);
    call.value = ClockValue(ClockKindOf(spec), fields);
    call.sent = ClockText(ClockKindOf(spec), fields);
    call.wire = std::to_string(call.value);
    return true;
}

bool ParaPageCore::FormCodeText(RowCall& call) {
    const std::string& typed = m_values.Text(call.spec->Control());
    const int code = ParseParamCode(typed);
    // A code must lie within the profile's highest and exist on this drive, so a row cannot point
    // at a parameter the drive lacks.
    if (code < 1 || code > m_profile.highestCode || !m_drive.IsParamAvailable(code))
        return call.RefuseRange(0);
    // Code 1205 becomes 12 x 256 + 5 = 3077. The wire text carries it as the halves 30 and 77,
    // from which the Code send form gets 3077 again. The gates see 1205, not the address.
    const int reg = (code / 100) * 256 + code % 100;
    call.value = code;
    call.sent = FormatParamCode(code);
    // The register address written as two two-digit halves; the write reads it back as a code.
    call.wire = FormatParamCode(reg);
    return true;
}

// ---- The write ----

bool ParaPageCore::WriteParameter(int row, const std::string& text, int station) {
    const RowSpec& spec = Row(row);
    // The refresh goes ahead of the conversion because a frequency's decimals depend on p0102 in
    // the drive's facts.
    if (m_table.refresh0102 == PageRefresh::BeforeWrite) m_drive.Refresh0102(station);
    const std::optional<int64_t> value =
        spec.hooks.convert ? spec.hooks.convert(Call(), text) : RegisterValueOf(spec, text, m_drive.Facts());
    // With p0102 above 3000, 123.45 has a digit too many, but in hundredths it is 12345 and fits,
    // so the resolution message is shown. 700.25 would be 70025 in hundredths, beyond 16 bits, and
    // gets the general message.
    if (!value) {
        // A frequency that hundredths would carry failed only on the drive's resolution.
        const bool finer = spec.send == SendForm::Frequency && m_profile.msgResolution != 0 &&
                           ScaledRegisterValue(text, 2, 0, false).has_value();
        const int message = finer ? m_profile.msgResolution : m_profile.msgNotANumber;
        Ui().ShowMessage(PageMessage(message, {text, CodeOf(row)}), MessageKind::Warning);
        return false;
    }
    // A row without its own register derives it from its code, the group in the high byte and the
    // number in the low one: 1205 gives 3077, or 0x0C05.
    const int reg = spec.reg >= 0 ? spec.reg : (spec.code / 100) * 256 + spec.code % 100;
    // A value its register(s) cannot hold is refused, never cut to fit.
    const int64_t highest = spec.pairWrite ? 0xFFFFFFFFLL : 0xFFFF;
    // RegisterValueOf has checked its own results, but a row's convert hook has not been through
    // it, so this is the check its values meet before the write.
    const int64_t lowest = spec.send == SendForm::Signed ? -0x8000 : 0;
    if (*value < lowest || *value > highest) {
        Ui().ShowMessage(PageMessage(m_profile.msgNotANumber, {text, CodeOf(row)}), MessageKind::Warning);
        return false;
    }
    // Negative values of signed rows go out in two's complement: the mask turns -15 into 0xFFF1.
    const bool written = spec.pairWrite
                             ? m_drive.WriteRowPair(station, reg, static_cast<uint32_t>(*value))
                             : m_drive.WriteRow(station, reg, static_cast<uint16_t>(*value & 0xFFFF));
    if (!written) return false;
    if (spec.hooks.afterWrite) {
        // The hook runs only after a successful write and gets a new call with just the row, spec
        // and station filled in here. The texts, mode and running state of the press are not
        // carried over; the written number comes as its own argument.
        RowCall call(Call());
        call.row = row;
        call.spec = &spec;
        call.station = station;
        spec.hooks.afterWrite(call, *value);
    }
    return true;
}
