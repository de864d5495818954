// What the ladder editor edits: the program area of the project document with
// the fields beside it. The project document implements this, so the editing
// code and its tests need no document of their own.
#pragma once

#include "q730/ladder/elem_note.h"
#include "q730/ladder/ladder_program.h"

namespace q730 {

class LadderDocument {
public:
    virtual ~LadderDocument() = default;

    virtual LadderProgram& Ladder() = 0;
    virtual const LadderProgram& Ladder() const = 0;
    // Display lines: 80 plus the comment lines.
    virtual int LineCount() const = 0;
    virtual void SetLineCount(int count) = 0;
    // The comment-drop counter kept in the project file.
    virtual int LadderCounter() const = 0;
    virtual void SetLadderCounter(int counter) = 0;
    virtual CElemNote& Notes() = 0;
    virtual const CElemNote& Notes() const = 0;
    virtual void SetModifiedFlag(bool modified = true) = 0;
};

}  // namespace q730
