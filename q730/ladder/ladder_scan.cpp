/*
 * Simulates a ladder program scan by scan on the tables held in LadderScanEngine, and handles
 * typed analog values and the run marks of the usage table. A scan turns element states into
 * conducting contacts, carries power from the left column to the right through contacts and
 * vertical links, lets the coils change element states and blocks, then refreshes the contacts and
 * works out the drive frequency. A scanned node is 1 when powered and -1 when not, and keeps its
 * value from the scan before so that edges can be found. A program must be set before a start or a
 * scan. AdvanceTimers only adds elapsed time; the blocks act on it at the next scan.
 */
#include "q730/ladder/ladder_scan.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "q730/ladder/element_usage.h"

namespace q730 {

namespace {

// Columns 2 and 3 are the nodes at the right of slots 1 and 2, where D and d contacts work;
// RefreshContactStates holds such a contact in slot 0 at 0.
bool IsEdgeColumn(int column) {
    return column == 2 || column == 3;
}

}  // namespace

LadderScanEngine::LadderScanEngine() {
    // V6 and V7 start at 0.1, the low end of their ranges in kAnalogRanges, so the start value is
    // one that AcceptAnalogText would take.
    for (int i = 0; i < 8; ++i) analog[i] = AnalogStart(i);
}

// ---- Start and stop. ----

void LadderScanEngine::ClearElementStates() {
    inputs.fill(0);
    outputs.fill(0);
    relays.fill(0);
    timerOut.fill(0);
    counterOut.fill(0);
    comparatorOut.fill(0);
    inverterOut.fill(0);
    asOut.fill(0);
    mdOut.fill(0);
}

// Also drops elapsed times, counts and the previous inputs used for edges. StartSimulation does
// not call this, so a run starts from whatever the last stop left here.
void LadderScanEngine::ClearBlockStates() {
    timers.fill({});
    counters.fill({});
    comparators.fill({});
    asBlocks.fill({});
    mdBlocks.fill({});
    inverters.fill({});
}

void LadderScanEngine::ResetContacts() {
    for (int u = 0; u < Lines; ++u) {
        for (int k = 0; k < Slots; ++k) {
            // The null test lets the stop methods run with no program set; every contact then
            // reads 0. The coil slot, k = 3, starts at 0 even with a program.
            contactOn[u][k] = m_program && k < 3 && Letter(u, k) == '-' ? 1 : 0;
            nodePower[u][k] = {1, 1};
        }
    }
}

void LadderScanEngine::StartSimulation() {
    firstScan = true;
    simulating = true;
    ClearElementStates();
    ResetContacts();
    for (int u = 0; u < Lines; ++u) {
        for (int k = 0; k < Slots; ++k) {
            if (Letter(u, k) != 'd') continue;
            contactOn[u][k] = 0;
            // A value of 0 is neither 1 nor -1. The first node pass moves it into previous, and a
            // falling edge needs previous == 1, so d cannot fire merely because the run began.
            nodePower[u][k].current = 0;
        }
    }
    lastInverterCoil = FindLastInverterCoil();
}

void LadderScanEngine::StopSimulation() {
    firstScan = true;
    simulating = false;
    ClearElementStates();
    ClearBlockStates();
    driveStatus.fill(0);
    for (int i = 0; i < 8; ++i) analog[i] = AnalogStart(i);
    ResetContacts();
    lastInverterCoil = -1;
    runFlag = 0;
    directionFlag = 0;
    mode7Gate = 0;
}

void LadderScanEngine::StartMonitoring() {
    ResetContacts();
    monitoring = true;
    lastInverterCoil = FindLastInverterCoil();
}

void LadderScanEngine::StopMonitoring() {
    monitoring = false;
    ClearElementStates();
    ClearBlockStates();
    ResetContacts();
    lastInverterCoil = -1;
    runFlag = 0;
    directionFlag = 0;
}

// Lines are searched from the top and a later match replaces an earlier one. SimulateDrive only
// asks whether the result is -1, that is, whether the program drives the inverter at all.
int LadderScanEngine::FindLastInverterCoil() const {
    int found = -1;
    for (int u = 0; u < Lines; ++u) {
        const LadderLine line = Line(u);
        if (line.CoilLetter() != 'F') continue;
        const int n = line.CoilNumber();
        // A number outside 1-8 names no block.
        if (n >= 1 && n <= ElementCounts::Blocks) found = n - 1;
    }
    return found;
}

// ---- Element states. ----

int LadderScanEngine::ElementState(char letter, int index) const {
    const bool closed = letter >= 'a' && letter <= 'z';
    const char upper = closed ? static_cast<char>(letter - 'a' + 'A') : letter;
    auto pick = [index](const auto& table) -> int {
        // A number out of range is no element: it neither conducts nor inverts.
        return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<size_t>(index)] : -1;
    };
    int state = -1;
    switch (upper) {
        case 'I':
            state = pick(inputs);
            break;
        case 'Q':
            state = pick(outputs);
            break;
        case 'M':
            state = pick(relays);
            break;
        case 'T':
            state = pick(timerOut);
            break;
        case 'C':
            state = pick(counterOut);
            break;
        case 'G':
            state = pick(comparatorOut);
            break;
        case 'F':
            state = pick(inverterOut);
            break;
        default:
            break;
    }
    // This must come before the negation: a missing element gives -1, and 1 - (-1) would return 2.
    // So 'm' with a bad index gives 0, not 1, while 'm' on a relay that is on gives 1 - 1 = 0.
    if (state < 0) return 0;
    return closed ? 1 - state : state;
}

int LadderScanEngine::ContactState(const ContactRef& ref) const {
    if (ref.IsLow()) return 0;
    // References count from 1 and the tables from 0. A number of 0 becomes index -1, which
    // ElementState answers with 0.
    return ElementState(static_cast<char>(ref.letter), ref.number - 1);
}

void LadderScanEngine::SetRelay(int number, int state) {
    if (number >= 1 && number <= ElementCounts::M)
        relays[static_cast<size_t>(number - 1)] = static_cast<uint8_t>(state);
}

// ---- Contact states. ----

void LadderScanEngine::ContactStateOf(uint8_t modifier, char letter, int index, int line, int slot) {
    // Letters without a case leave the slot as it was. S and D have no element table of their own
    // here, so their slot shows the power of the node at its left.
    switch (letter) {
        case 'I':
        case 'Q':
        case 'M':
        case 'T':
        case 'C':
        case 'G':
        case 'F':
        case 'i':
        case 'q':
        case 'm':
        case 't':
        case 'c':
        case 'g':
        case 'f':
            contactOn[line][slot] = ElementState(letter, index);
            return;
        case 'S':
            contactOn[line][slot] = nodePower[line][slot].current;
            return;
        case 'D':
            if (modifier == 'M') contactOn[line][slot] = nodePower[line][slot].current;
            return;
        default:
            return;
    }
}

void LadderScanEngine::RefreshContactStates(int /*pass*/) {
    for (int u = 0; u < Lines; ++u) {
        const LadderLine line = Line(u);
        for (int k = 0; k < 3; ++k) {
            const char letter = line.ContactLetter(k);
            if (letter == '-') {
                contactOn[u][k] = 1;
            } else if (letter == ' ' || (k == 0 && (letter == 'D' || letter == 'd'))) {
                // A D or d in slot 0 has no scanned node at its left, since the node pass starts
                // at column 1, so it never conducts. In slots 1 and 2 they match no branch here
                // and keep what ApplyEdge last gave them.
                contactOn[u][k] = 0;
            } else if (letter != 'D' && letter != 'd') {
                ContactStateOf(0, letter, line.ContactNumber(k) - 1, u, k);
            }
        }
        if (line.CoilLetter() == ' ')
            contactOn[u][3] = 0;
        else
            ContactStateOf(line.CoilModifier(), line.CoilLetter(), line.CoilNumber() - 1, u, 3);
    }
}

// ---- The node pass. ----

bool LadderScanEngine::Linked(int u, int column) const {
    if (u + 1 >= Lines) return false;
    // The lower line of the pair holds the link, at byte 2, 6 or 10 of its map for columns 1, 2
    // and 3.
    return m_program->LinkMapBytes(u + 1)[static_cast<size_t>(4 * (column - 1) + 2)] == 3;
}

// Edge contacts in slot `column` (1 or 2) conduct on the change of the node at their left.
void LadderScanEngine::ApplyEdge(int u, int column, bool risingOff) {
    // Column 3 is followed by the coil, which has no edge contact to set. For the others, node and
    // contact share the index because a node stands at the left of its slot.
    if (column > 2) return;
    const Node& node = nodePower[u][column];
    const char letter = Letter(u, column);
    if (letter == 'D')
        contactOn[u][column] = !risingOff && node.previous == -1 && node.current == 1 ? 1 : 0;
    else if (letter == 'd')
        contactOn[u][column] = node.previous == 1 && node.current == -1 ? 1 : 0;
}

// Handles a group of linked lines whose top line has power at the left of slot k. Returns the line
// after the group, so the caller does not visit its members again.
int LadderScanEngine::NodePowered(int u, int column) {
    const int k = column - 1;
    bool power = Conducts(u, k);
    int end = u;
    while (Linked(end, column)) {
        if (nodePower[end + 1][k].current == 1 && Conducts(end + 1, k)) power = true;
        ++end;
    }
    bool anyConducts = false;
    for (int g = u; g <= end; ++g) {
        Node& node = nodePower[g][column];
        node.previous = node.current;
        node.current = power ? 1 : -1;
        if (IsEdgeColumn(column) && Letter(g, k) == 'd') node.current = Conducts(g, k) ? 1 : -1;
        // The contact at the right of this node is set here, before the last loop may raise the
        // node, and is read when the next column is worked out.
        ApplyEdge(g, column, false);
        anyConducts = anyConducts || Conducts(g, k);
    }
    if (anyConducts)
        for (int g = u; g <= end; ++g) nodePower[g][column].current = 1;
    return end + 1;
}

int LadderScanEngine::NodeUnpoweredLinked(int u, int column) {
    const int k = column - 1;
    bool power = false;
    int j = u;
    for (;;) {
        if (IsEdgeColumn(column) && Letter(j, k) == 'd' && Conducts(j, k)) {
            power = true;
            // A conducting falling edge carries the group on past the last link.
            if (++j >= Lines) return u + 1;
            continue;
        }
        if (!Linked(j, column)) break;
        // A lower line can feed the whole group: if line u has no power but line u + 1 has power
        // at its left and a conducting contact, both nodes become 1.
        if (nodePower[j + 1][k].current == 1 && Conducts(j + 1, k)) power = true;
        ++j;
    }
    for (int g = u; g <= j; ++g) {
        Node& node = nodePower[g][column];
        node.previous = node.current;
        node.current = power ? 1 : -1;
        ApplyEdge(g, column, false);
    }
    return j + 1;
}

// With no power at the left, only a falling-edge contact can power the node. When the node before
// slot 1 goes from 1 to -1, ApplyEdge makes d conduct, and column 2 gets 1 here. At the next scan
// that earlier node is -1 twice, d opens and the pulse has lasted one scan.
void LadderScanEngine::NodeSingle(int u, int column) {
    const int k = column - 1;
    Node& node = nodePower[u][column];
    node.previous = node.current;
    node.current = IsEdgeColumn(column) && Letter(u, k) == 'd' && Conducts(u, k) ? 1 : -1;
    ApplyEdge(u, column, true);
}

// Each step returns the next line still to do. Visiting a node twice in a scan would copy the new
// value into previous and lose the edge.
void LadderScanEngine::NodeColumn(int column) {
    int u = 0;
    while (u < Lines) {
        if (nodePower[u][column - 1].current == 1) {
            u = NodePowered(u, column);
        } else if (Linked(u, column)) {
            u = NodeUnpoweredLinked(u, column);
        } else {
            NodeSingle(u, column);
            ++u;
        }
    }
}

// The order from left to right matters: each column reads the nodes and the edge contacts that the
// column before it has just set.
void LadderScanEngine::NodePass() {
    for (int column = 1; column <= 3; ++column) NodeColumn(column);
}

// ---- Coils. ----

void LadderScanEngine::RunCoil(int u) {
    const LadderLine line = Line(u);
    const int input = nodePower[u][3].current == 1 ? 1 : 0;
    const bool was = nodePower[u][3].previous == 1;
    const int n = line.CoilNumber() - 1;
    const char letter = line.CoilLetter();
    const uint8_t modifier = line.CoilModifier();
    auto inRange = [n](int count) { return n >= 0 && n < count; };
    switch (letter) {
        case 'M':
        case 'Q': {
            if (!inRange(letter == 'M' ? ElementCounts::M : ElementCounts::Q)) return;
            uint8_t& state = letter == 'M' ? relays[static_cast<size_t>(n)] : outputs[static_cast<size_t>(n)];
            if (modifier == LadderLine::PulseCoil) {
                // Nodes start as powered in both scans, so was is true in the first scan even for
                // an input that has just appeared. Without the firstScan test such a coil would
                // miss its first toggle.
                if (input && (!was || firstScan)) state = state ? 0 : 1;
            } else if (modifier == LadderLine::SetCoil) {
                if (input) state = 1;
            } else if (modifier == LadderLine::ResetCoil) {
                if (input) state = 0;
            } else {
                state = static_cast<uint8_t>(input);
            }
            return;
        }
        case 'T':
            if (!inRange(ElementCounts::Blocks)) return;
            timers[n].prevInput = timers[n].input;
            timers[n].input = input;
            timerOut[n] = static_cast<uint8_t>(EvaluateBlock(modifier, 'T', n));
            return;
        case 'C':
            if (!inRange(ElementCounts::Blocks)) return;
            counters[n].prevInput = counters[n].input;
            counters[n].input = input;
            // The first scan only records the input. A coil already powered at the start then has
            // prevInput 1 in the second scan and is not counted as a rising edge.
            if (!firstScan) counterOut[n] = static_cast<uint8_t>(EvaluateBlock(modifier, 'C', n));
            return;
        case 'G':
            if (!inRange(ElementCounts::Blocks)) return;
            comparators[n].input = input;
            comparatorOut[n] = static_cast<uint8_t>(EvaluateBlock(modifier, 'G', n));
            return;
        case 'S':
        case 'D': {
            if (!inRange(ElementCounts::Arith)) return;
            ArithState& s = letter == 'S' ? asBlocks[n] : mdBlocks[n];
            s.prevInput = s.input;
            s.input = input;
            auto& out = letter == 'S' ? asOut : mdOut;
            out[n] = static_cast<uint8_t>(EvaluateBlock(modifier, letter, n));
            return;
        }
        case 'F':
            if (!inRange(ElementCounts::Blocks)) return;
            inverters[n].input = input;
            // This holds only until SimulateDrive, which sets the flag again from the active
            // block. If a later F coil without input has cleared it, it is restored there.
            runFlag = input;
            inverterOut[n] = static_cast<uint8_t>(EvaluateBlock(modifier, 'F', n));
            if (!inverters[n].input) return;
            // Only one drive-control block is active: the later line wins.
            for (int other = 0; other < ElementCounts::Blocks; ++other) {
                if (other == n || !inverters[other].input) continue;
                inverters[other].input = 0;
                inverterOut[other] = static_cast<uint8_t>(EvaluateBlock(LadderLine::PlainCoil, 'F', other));
            }
            return;
        default:
            return;
    }
}

void LadderScanEngine::CoilPass() {
    for (int u = 0; u < Lines; ++u) RunCoil(u);
}

// Runs after the coils, when the active block is settled. With no active block the set frequency
// is 0 and directionFlag keeps its last value.
void LadderScanEngine::SimulateDrive() {
    if (lastInverterCoil == -1) return;
    const auto active =
        std::find_if(inverters.begin(), inverters.end(), [](const InverterState& s) { return s.input != 0; });
    if (active == inverters.end()) {
        analog[0] = 0;
    } else {
        const InverterBlock block = m_program->Inverter(static_cast<int>(active - inverters.begin()) + 1);
        const int frequency =
            ContactState(block.SpeedSelectContact()) == 1 ? active->frequency2 : active->frequency1;
        // Frequencies are whole hundredths, so 6000 becomes 60.0 in V1. Operands that read V1 see
        // it from the next scan on.
        analog[0] = static_cast<float>(frequency * 0.01);
        directionFlag = ContactState(block.DirectionContact());
        runFlag = active->input;
    }
    driveStatus[StatusSetFrequency] = analog[0];
}

void LadderScanEngine::ScanProgram() {
    RefreshContactStates(1);
    NodePass();
    CoilPass();
    RefreshContactStates(2);
    SimulateDrive();
    firstScan = false;
}

// Goes by coil lines, so a timer without a T coil stands still. Each call adds 4 tenths, that is
// 0.4 s, to a running time.
void LadderScanEngine::AdvanceTimers() {
    for (int u = 0; u < Lines; ++u) {
        const LadderLine line = Line(u);
        if (line.CoilLetter() != 'T') continue;
        const int n = line.CoilNumber() - 1;
        if (n < 0 || n >= ElementCounts::Blocks) continue;
        TimerState& t = timers[n];
        if (t.counting) t.elapsed1 += 4.0f;
        // EvaluateTimer stops counting in the Off phase of mode 7, so elapsed1 rests while
        // elapsed2 runs.
        if (m_program->Timer(n + 1).Mode() == 7 && t.phase2 && mode7Gate) t.elapsed2 += 4.0f;
    }
}

}  // namespace q730

namespace q730 {

void FillRunRows(const LadderScanEngine& e, ElementUsage& usage) {
    const auto fill = [&usage](int row, std::span<const uint8_t> states) {
        std::string& text = usage.runRows[row];
        // The first two characters of a row are left alone. States that do not fit in the row's
        // text are dropped rather than making it longer.
        for (size_t i = 0; i < states.size() && 2 + i < text.size(); ++i) text[2 + i] = states[i] ? '*' : ' ';
    };
    fill(ElementUsage::Inputs, e.inputs);
    fill(ElementUsage::Outputs, e.outputs);
    fill(ElementUsage::Relays, e.relays);
    fill(ElementUsage::Timers, e.timerOut);
    fill(ElementUsage::Counters, e.counterOut);
    fill(ElementUsage::Comparators, e.comparatorOut);
    fill(ElementUsage::Drives, e.inverterOut);
}

}  // namespace q730

namespace q730 {

namespace {

constexpr AnalogRange kFrequency{0.0, 400.0, 2, "###.##", "000.00"};
constexpr AnalogRange kVoltage{0.0, 10.0, 2, "##.##", "00.00"};
constexpr AnalogRange kCurrent{0.1, 999.9, 1, "###.#", "000.1"};
constexpr AnalogRange kPercent{0.1, 200.0, 1, "###.#", "000.1"};
// Indexed like analog, V1 first. The number of decimals agrees with the scale in AnalogOperand:
// two decimals are read times 100, and one decimal, for V6 and V7, times 10.
constexpr const AnalogRange* kAnalogRanges[8] = {&kFrequency, &kFrequency, &kVoltage, &kVoltage,
                                                 &kVoltage,   &kCurrent,   &kPercent, &kFrequency};
// The drive status value each of V1..V7 stands for; V8 none.
constexpr int kStatusOfAnalog[8] = {StatusSetFrequency,  StatusOutputFrequency, StatusAvi,          StatusAci,
                                    StatusPotentiometer, StatusOutputCurrent,   StatusOutputTorque, -1};
constexpr double kSlack = 0.001;

}  // namespace

const AnalogRange& AnalogRangeOf(int index) {
    return *kAnalogRanges[index < 0 || index > 7 ? 0 : index];
}

// Spaces around the number are accepted, other text after it is not: "50.0 " gives 50, "50 Hz"
// gives nothing. A value within the slack is kept as typed and not pulled to the limit, so
// 400.0005 passes for V1.
std::optional<float> AcceptAnalogText(int index, const std::string& text) {
    if (index < 0 || index > 7) return std::nullopt;
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ') ++end;
    if (*end != '\0') return std::nullopt;
    const AnalogRange& range = AnalogRangeOf(index);
    if (value < range.low - kSlack || value > range.high + kSlack) return std::nullopt;
    return static_cast<float>(value);
}

// The value is not checked against its range here; AcceptAnalogText does that. When the program
// has an F coil, SimulateDrive overwrites V1 at each scan, so a value set by hand lasts only until
// then.
void SetAnalogValue(LadderScanEngine& engine, int index, float value) {
    if (index < 0 || index > 7) return;
    engine.analog[static_cast<size_t>(index)] = value;
    if (kStatusOfAnalog[index] >= 0) engine.driveStatus[static_cast<size_t>(kStatusOfAnalog[index])] = value;
}

}  // namespace q730
