// The program's help: HTML pages in the resource bundle, and the topic that F1
// opens for the ladder element under the cursor.
#pragma once

#include <optional>
#include <string>

namespace q730 {

struct LadderProgram;

// A selected cell of the ladder view: column 0 to 6, display line 0 to 199.
struct LadderCell {
    int column = 0;
    int displayLine = 0;
};

// The element at a cell: the contact letter of columns 0, 2 and 4, the coil
// letter of column 6 ("AS" for an S coil after the prefix A, "MD" for a D coil
// after M); empty for a connector column or a comment line.
std::string HelpElementAt(const LadderProgram& program, const LadderCell& cell);

// The topic of an element ("::/LadderToolsBar.htm#I" ... "::/FunctionBlock.htm#MD");
// empty for any other text, which opens the whole help.
std::string HelpTopicForElement(const std::string& element);

// The folder of the help pages in the bundle: <program folder>Uiskin/<name>/.
std::string HelpFolder(const std::string& programFolder, const std::string& helpName);
// The page a topic names inside the help folder ("LadderToolsBar.htm"), and its
// anchor ("I"); the whole help is "index.htm" without an anchor.
struct HelpPage {
    std::string file;
    std::string anchor;
};
HelpPage HelpPageForTopic(const std::string& topic);
// A file URL of a page: the path percent-encoded, then "#anchor" when there is one.
std::string FileUrl(const std::string& path, const std::string& anchor = {});

}  // namespace q730
