// The monitor's share of the run state: element states from the drive's
// registers and the node pass that shows where power flows.
#include "q730/ladder/ladder_scan.h"

namespace q730 {

namespace {

// Bit i goes to states[first + i] as 0 or 1 and bits from count up are ignored. The caller keeps
// first + count within N.
template <size_t N>
void BitsToStates(std::array<uint8_t, N>& states, unsigned bits, size_t first = 0, size_t count = N) {
    for (size_t i = 0; i < count; ++i) states[first + i] = static_cast<uint8_t>((bits >> i) & 1u);
}

}  // namespace

void LadderScanEngine::ApplyElementRegisters(const ElementRegisters& r) {
    auto high = [&r](int k) { return static_cast<unsigned>(r[static_cast<size_t>(k)] >> 8); };
    BitsToStates(inputs, high(0));
    BitsToStates(timerOut, high(1));
    BitsToStates(counterOut, high(2));
    BitsToStates(relays, high(3), 0, 8);
    // Relays continue in the low byte: r[3] = 0x0102 sets relays[0] from the high byte and
    // relays[9] from bit 1 here.
    BitsToStates(relays, r[3] & 0x7Fu, 8, 7);
    BitsToStates(inverterOut, high(4));
    BitsToStates(comparatorOut, high(5));
    BitsToStates(outputs, high(6));
}

bool LadderScanEngine::MonitorLinked(int u, int column) const {
    // A link mark on the last line leads nowhere.
    if (u + 1 >= Lines) return false;
    // The connector is the byte just before the column's own cell: column 2 reads byte 7.
    const uint8_t connector = m_program->LineBytes(u)[static_cast<size_t>(4 * column - 1)];
    return connector == LadderLine::LinkDown || connector == LadderLine::LinkBoth;
}

// True for the one pass in which the node left of a 'd' contact drops from 1 to -1. It needs
// column - 1 to be updated already in this pass, so that previous holds the last pass's value.
bool LadderScanEngine::MonitorFall(int u, int column) const {
    if (column != 2 && column != 3) return false;
    const Node& node = nodePower[u][column - 1];
    return Letter(u, column - 1) == 'd' && node.current == -1 && node.previous == 1;
}

void LadderScanEngine::MonitorEdge(int u, int column, bool unpoweredGroup) {
    if (column > 2) return;
    ApplyEdge(u, column, false);
    if (unpoweredGroup && Letter(u, column) == 'd' && contactOn[u][column] == 0) contactOn[u][column] = -1;
}

// Handles line u and the lines linked below it as one node: a single powered line with a
// conducting contact powers them all. Returns the line after the group, so the caller moves on by
// at least one line.
int LadderScanEngine::MonitorGroup(int u, int column, bool powered) {
    const int k = column - 1;
    bool power = powered && Conducts(u, k);
    int end = u;
    while (MonitorLinked(end, column)) {
        if (nodePower[end + 1][k].current == 1 && Conducts(end + 1, k)) power = true;
        ++end;
    }
    for (int g = u; g <= end; ++g) {
        Node& node = nodePower[g][column];
        node.previous = node.current;
        node.current = power ? 1 : -1;
        // In a group entered with power, a 'd' line takes its own fall instead of the group's
        // result.
        if (powered && Letter(g, k) == 'd' && (column == 2 || column == 3))
            node.current = MonitorFall(g, column) ? 1 : -1;
        MonitorEdge(g, column, !powered);
    }
    return end + 1;
}

void LadderScanEngine::MonitorNodePass() {
    // Columns run left to right because each reads the current values of the column before it.
    // Column 0 is only read here.
    for (int column = 1; column <= 3; ++column) {
        int u = 0;
        while (u < Lines) {
            if (nodePower[u][column - 1].current == 1) {
                u = MonitorGroup(u, column, true);
            } else if (MonitorLinked(u, column)) {
                u = MonitorGroup(u, column, false);
            } else {
                Node& node = nodePower[u][column];
                node.previous = node.current;
                node.current = MonitorFall(u, column) ? 1 : -1;
                MonitorEdge(u, column, false);
                ++u;
            }
        }
    }
}

void LadderScanEngine::ApplyMonitorPass(const ElementRegisters& registers) {
    // The node pass runs before the new registers are stored, so inputs, outputs and the other
    // element states still come from the previous pass while it works. The second refresh follows
    // the new states.
    RefreshContactStates(1);
    MonitorNodePass();
    ApplyElementRegisters(registers);
    RefreshContactStates(2);
}

}  // namespace q730
