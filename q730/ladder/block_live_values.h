// What the element editor and the symbol list read of a running program: whether
// the view simulates or monitors it, and the live values of its blocks and
// elements. The ladder view hands one to the editor while it runs (none while
// editing); the scan engine and the online monitor fill what it reads.
#pragma once

namespace q730 {

class BlockLiveValues {
public:
    struct TimerValues {
        int current1 = 0;
        int current2 = 0;
    };
    struct ComparatorValues {
        int value = 0;
        int upper = 0;
        int lower = 0;
    };
    struct InverterValues {
        int frequency1 = 0;
        int frequency2 = 0;
    };
    struct AsMdValues {
        int result = 0;
        int v1 = 0;
        int v2 = 0;
        int v3 = 0;
    };

    virtual ~BlockLiveValues() = default;

    // True while the view simulates or monitors the program: the pages then
    // take no input.
    virtual bool IsRunning() const = 0;
    // Block values by block index (0-based).
    virtual TimerValues Timer(int index) const = 0;
    virtual int Counter(int index) const = 0;
    virtual ComparatorValues Comparator(int index) const = 0;
    virtual InverterValues Inverter(int index) const = 0;
    virtual AsMdValues As(int index) const = 0;
    virtual AsMdValues Md(int index) const = 0;
    // Whether element `number` of a notes kind (1 I .. 7 F) is on.
    virtual bool ElementOn(int kind, int number) const = 0;
};

}  // namespace q730
