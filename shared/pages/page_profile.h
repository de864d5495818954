// What makes the pages of one program differ while the engine stays one: the
// window ids of the row buttons and labels, the order of the steps of a
// single-row write, and the numbers of the messages. The Q730 and the R640
// each fill one profile.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

// The steps of a single-row write; a profile lists them in its order. A step
// that the page or row does not have passes.
enum class RowStepKind : uint8_t {
    ReadOnlyBeforeLink,  // a row the page never writes answers its message
    Connected,           // the program must be linked
    ReadOnlyAfterLink,
    Exchange,     // the controls into the values; integer edits checked
    CheckPage,    // the page's CheckValues
    Station,      // the station is chosen
    Unlock,       // the drive's parameter lock
    ControlMode,  // 00-00 (and the page's extra read), pages that read it
    RunState,
    EarlyRunning,  // rows refused early while the drive runs
    Firmware,
    ModelCode,      // sets the document's model variant
    RowStep,        // gates, range, text of the row
    LateRunning,    // rows refused late while the drive runs
    ModelQuestion,  // the drive's model code against the project's
    AfterQuestion,  // the row's own check after the question
    Write,
    Success,
};

struct PageProfile {
    int buttonBase = 0;   // row i: button buttonBase + i
    int labelBase = 0;    // row i: label labelBase + i
    int highestCode = 0;  // the highest parameter code a code field may name
    std::span<const RowStepKind> steps{};

    int msgNotConnected = 0;
    int msgOutOfRange = 0;
    int msgOutOfRangeOf = 0;  // the same naming the parameter and its range (code, range text); 0: none
    int msgRunning = 0;
    int msgWritten = 0;
    int msgRetained = 0;        // the parameter does not exist in this firmware
    int msgRangeOfVersion = 0;  // "... parameter %s is %s ..." (code, range text)
    int msgValueRetained = 0;   // "... parameter %s's value %s ..." (code, value)
    int msgSameValue = 0;       // two parameters that may not be equal (code, code)
    int msgModelDiffers = 0;    // the drive's model differs within one class
    int msgClassDiffers = 0;    // the drive's model is of the other class
    int msgNoSelection = 0;     // a list without selection (code)
    int msgNotANumber = 0;      // a text its register cannot take (text, code)
    int msgReservedMode = 0;    // a mode-gated row under a reserved control mode (code, mode)
    int msgNoClass = 0;         // a class-ranged row of a model of neither class (code, model)
    int msgExchange = 0;        // an integer edit outside its exchange range (code, range)
    int msgResolution = 0;      // a frequency finer than the drive's resolution (text, code)
    // The texts of a value the project cannot hold: the pattern (code, value,
    // why), then one text a ValueFault in its order (stored_values.h).
    int valueFaultTexts = 0;
    // Control modes with a message of their own: (mode, message).
    std::array<std::pair<int, int>, 3> modeMessages{};
    // The model class of a model code: 0 the low class, 1 the high class, -1 neither.
    int (*modelClass)(int modelCode) = nullptr;
    // The model question asks within one class when both codes lie on the
    // same side of this boundary (codes up to it form one class).
    int questionClassBoundary = 0;
    // The row's sent text is kept only once the drive confirmed the write, so
    // that a later OK never takes a text the drive did not get for its value.
    bool sentOnConfirmedWrite = false;
};
