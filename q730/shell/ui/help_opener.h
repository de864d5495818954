// The program's help: HTML pages in the resource bundle, shown by the web
// browser. When they cannot be shown, one message says what is missing: the
// pages, or a program to show them.
#pragma once

#include <string>

namespace q730 {

// Opens a topic ("::/FunctionBlock.htm#T") or, for an empty one, the whole
// help; false when nothing opened. A topic whose page is missing is not
// reported; the whole help is, and so is a missing browser.
bool OpenHelpTopic(const std::string& topic);

}  // namespace q730
