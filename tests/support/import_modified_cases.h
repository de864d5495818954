// The modified state of a project around an import, for both programs: an
// import that changed a value marks the project modified; one that changed
// nothing leaves the state as it was, so the file just exported asks for no
// save at exit.
#pragma once

struct ImportModifiedCase {
    const char* what;
    bool valueChangedSince;  // the file holds a value the project no longer does
    bool modifiedBefore;
    bool modifiedAfter;
};

inline constexpr ImportModifiedCase kImportModifiedCases[] = {
    {"the file just exported, a saved project", false, false, false},
    {"the file just exported, a modified project", false, true, true},
    {"a file that changes a value, a saved project", true, false, true},
    {"a file that changes a value, a modified project", true, true, true},
};
