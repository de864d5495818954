// What every fuzz target sets up once: the resource strings, a user interface
// that drops messages, and a program folder holding the data files.
#pragma once

void SetUpFuzzing();
