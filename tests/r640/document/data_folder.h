// The folder of the R640 data files the program ships.
#pragma once

#include <string>

inline const std::string kData = FERROWEN_SOURCE_DIR "/resources/r640/data/";
