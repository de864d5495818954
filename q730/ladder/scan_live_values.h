// The running program's values as the element editor and the symbol list read
// them, taken from the scan engine's tables (filled by the PC simulation or by
// the online monitor's passes).
#pragma once

#include <functional>

#include "q730/ladder/block_live_values.h"

namespace q730 {

class LadderScanEngine;

class ScanLiveValues : public BlockLiveValues {
public:
    ScanLiveValues(const LadderScanEngine& engine, std::function<bool()> running)
        : m_engine(engine), m_running(std::move(running)) {}

    bool IsRunning() const override { return m_running && m_running(); }
    TimerValues Timer(int index) const override;
    int Counter(int index) const override;
    ComparatorValues Comparator(int index) const override;
    InverterValues Inverter(int index) const override;
    AsMdValues As(int index) const override;
    AsMdValues Md(int index) const override;
    bool ElementOn(int kind, int number) const override;

private:
    const LadderScanEngine& m_engine;
    std::function<bool()> m_running;
};

}  // namespace q730
