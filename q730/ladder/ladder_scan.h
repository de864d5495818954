// The run state of the ladder program and its scan on the PC: which contacts
// conduct, where power reaches, the element states that contacts read, the
// states of the function blocks, the analog values V1 to V8 and the simulated
// drive. The PC simulation fills these tables by scanning the program; the
// online monitor fills the same tables from the drive. No window, no clock:
// the ladder view's timers call ScanProgram and AdvanceTimers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "q730/ladder/element_ranges.h"
#include "q730/ladder/ladder_program.h"

namespace q730 {

struct TimerState {
    int value1 = 0, value2 = 0;    // current values in whole units of the base
    int preset1 = 0, preset2 = 0;  // presets as read, 0..9999
    int counting = 0;
    int phase2 = 0;  // mode 7: in the Off phase
    int input = 0, prevInput = 0;
    float elapsed1 = 0, elapsed2 = 0;        // tenths of a second
    float presetUnit1 = 0, presetUnit2 = 0;  // presets in the base's unit
};

struct CounterState {
    int count = 0, preset = 0;
    int input = 0, prevInput = 0;
};

struct ComparatorState {
    int input = 0, value = 0, upper = 0, lower = 0;
};

// AS and MD blocks.
struct ArithState {
    int result = 0;
    int64_t v1 = 0, v2 = 0, v3 = 0;
    int prevResult = 0;
    int input = 0, prevInput = 0;
};
using AsState = ArithState;
using MdState = ArithState;

struct InverterState {
    int input = 0;
    int frequency1 = 0, frequency2 = 0;  // 0.01 Hz, or 0.1 Hz with the resolution flag
};

// What the drive-control blocks read of the project's parameters.
struct ScanDriveParams {
    double p0102 = 60.0;           // maximum frequency, Hz
    double p0012 = 100.0;          // upper frequency limit, % of 01-02
    double p0013 = 0.0;            // lower frequency limit, % of 01-02
    bool resolutionTenth = false;  // frequencies in 0.1 Hz instead of 0.01 Hz
};

// The drive status values shown by the drive status window.
enum DriveStatusKind {
    StatusSetFrequency = 0,
    StatusOutputFrequency,
    StatusOutputVoltage,
    StatusDcVoltage,
    StatusOutputCurrent,
    StatusOutputTorque,
    StatusAvi,
    StatusAci,
    StatusPotentiometer,
    DriveStatusCount
};

class LadderScanEngine {
public:
    static constexpr int Lines = BaseLineCount;
    static constexpr int Slots = 4;  // three contacts and the coil

    struct Node {
        int current = 1, previous = 1;
    };

    LadderScanEngine();

    // The program that scans and block evaluations read; it must outlive the engine's use.
    void SetProgram(const LadderProgram* program) { m_program = program; }
    const LadderProgram& Program() const { return *m_program; }
    void SetDriveParams(const ScanDriveParams& params) { m_params = params; }
    const ScanDriveParams& DriveParams() const { return m_params; }

    // ---- Start and stop. ----
    // Simulation start: first scan pending, element outputs cleared, falling-edge
    // slots reset, the last F coil found.
    void StartSimulation();
    // Simulation stop: every state back to the idle picture, V1-V8 to their start values.
    void StopSimulation();
    // Monitor start and stop: the idle picture; drive values and V1-V8 kept.
    void StartMonitoring();
    void StopMonitoring();
    // Every '-' conducts, every node powered.
    void ResetContacts();
    void ClearElementStates();
    void ClearBlockStates();

    // ---- The scan (timer 1) and the elapsed time (timer 2). ----
    void ScanProgram();
    void AdvanceTimers();
    // ContactOn from the element states (pass 1 before the node pass, 2 after the coils).
    void RefreshContactStates(int pass);
    // The node pass of the simulation.
    void NodePass();
    void CoilPass();
    void SimulateDrive();

    // ---- Monitoring: the tables from the drive's element registers. ----
    // The seven registers from 0xA401: I, T, C, M (high byte M1-M8, low byte
    // M9-MF), F, G, Q, one kind per register.
    using ElementRegisters = std::array<uint16_t, 7>;
    void ApplyElementRegisters(const ElementRegisters& registers);
    // The node pass of the monitor: links from the connector bytes, falling
    // edges from the node history.
    void MonitorNodePass();
    // One monitor pass on the tables: contacts from the old states, nodes,
    // the new states, contacts again.
    void ApplyMonitorPass(const ElementRegisters& registers);

    // ---- Elements and blocks. ----
    // 0 or 1; lower-case letters negate; an unknown letter or a number out of
    // range gives 0.
    int ElementState(char letter, int index) const;
    int ContactState(const ContactRef& ref) const;
    // The output of a block after evaluating its input.
    int EvaluateBlock(uint8_t modifier, char letter, int index);
    // Kinds: 4 T, 5 C, 6 G, 13 AS, 14 MD, 18 F.
    void LoadBlockOperands(int kind, int index);
    int OperandValue(const BlockOperand& operand, int limit) const;
    int64_t AsMdOperandValue(const AsMdOperand& operand) const;
    // Index 0-7 of the F block named by the last line whose coil is 'F', or -1.
    int FindLastInverterCoil() const;

    // ---- The tables. ----
    std::array<std::array<int, Slots>, Lines> contactOn{};
    std::array<std::array<Node, Slots>, Lines> nodePower{};

    std::array<uint8_t, ElementCounts::I> inputs{};
    std::array<uint8_t, ElementCounts::Q> outputs{};
    std::array<uint8_t, ElementCounts::M> relays{};
    std::array<uint8_t, ElementCounts::Blocks> timerOut{}, counterOut{}, comparatorOut{}, inverterOut{};
    std::array<uint8_t, ElementCounts::Arith> asOut{}, mdOut{};

    std::array<TimerState, 8> timers{};
    std::array<CounterState, 8> counters{};
    std::array<ComparatorState, 8> comparators{};
    std::array<AsState, 4> asBlocks{};
    std::array<MdState, 4> mdBlocks{};
    std::array<InverterState, 8> inverters{};

    // V1..V8 (index 0..7).
    std::array<float, 8> analog{};
    std::array<float, DriveStatusCount> driveStatus{};

    bool simulating = false;
    bool monitoring = false;
    bool firstScan = false;
    int lastInverterCoil = -1;
    int runFlag = 0;
    int directionFlag = 0;
    int mode7Gate = 0;

    static constexpr float AnalogStart(int index) { return index == 5 || index == 6 ? 0.1f : 0.0f; }

private:
    LadderLine Line(int u) const { return m_program->Line(u); }
    char Letter(int u, int slot) const {
        return static_cast<char>(m_program->LineBytes(u)[LadderLine::Offset(slot)]);
    }
    bool Linked(int u, int column) const;
    bool Conducts(int u, int slot) const { return contactOn[u][slot] == 1; }
    void ApplyEdge(int u, int column, bool risingOnly0);
    void NodeColumn(int column);
    int NodePowered(int u, int column);
    int NodeUnpoweredLinked(int u, int column);
    void NodeSingle(int u, int column);
    bool MonitorLinked(int u, int column) const;
    bool MonitorFall(int u, int column) const;
    int MonitorGroup(int u, int column, bool powered);
    void MonitorEdge(int u, int column, bool unpoweredGroup);
    void ContactStateOf(uint8_t modifier, char letter, int index, int line, int slot);
    void RunCoil(int u);
    void EvaluateTimer(int index);
    struct TimerInputs {
        int out, reset, e, p;
        float reached;  // elapsed tenths at the preset
    };
    int TimerResult(int mode, TimerState& t, const TimerInputs& in);
    int EvaluateCounter(int index);
    int EvaluateComparator(int index);
    int EvaluateArith(bool md, int index);
    void LoadInverterOperands(int index);
    int InverterFrequency(const BlockOperand& operand, bool second) const;
    int AnalogOperand(int number) const;
    void SetRelay(int number, int state);

    const LadderProgram* m_program = nullptr;
    ScanDriveParams m_params;
};

// The Analog Set window's rule for V1..V8 (index 0..7): a typed value within
// its range (0.001 of slack at both ends) becomes the value; anything else is
// refused and the previous value stays.
struct AnalogRange {
    double low, high;
    int decimals;  // how a refused edit shows the previous value again
    const char* mask;
    const char* initial;
};
const AnalogRange& AnalogRangeOf(int index);
std::optional<float> AcceptAnalogText(int index, const std::string& text);
// The value into V(index + 1) and the drive status value it stands for.
void SetAnalogValue(LadderScanEngine& engine, int index, float value);

class ElementUsage;
// The usage table's run rows: '*' under every element that is on.
void FillRunRows(const LadderScanEngine& engine, ElementUsage& usage);

// Tenths of a second in a timer base's unit: base 3 minutes, otherwise seconds.
float ElapsedInUnit(float elapsed, int base);

}  // namespace q730
