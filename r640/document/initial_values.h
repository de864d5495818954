// The model- and base-frequency-dependent defaults of an R640 table: the
// initial-value file IntialParam.DAT (one line per target parameter, a value
// per model of the model table) and the fixed 50 Hz and 60 Hz values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "r640/document/param_types.h"

namespace r640 {

struct InitialRecord {
    std::string m_strKey;
    std::vector<std::string> m_values;
};

// The lines that both families need, and those of the second family.
inline constexpr size_t kInitialLinesFamily1 = 8;
inline constexpr size_t kInitialLinesFamily2 = 21;

// A line "key:v0,v1,...": the record of it.
InitialRecord ParseInitialLine(std::string_view line);
// The records of a file's text up to a line that is "END" after leading blanks.
std::vector<InitialRecord> ParseInitialValues(std::string_view text);

// The records of an initial-value file, parsed once and kept while its size and
// modification time stay the same; false when the file cannot be opened.
bool ReadInitialValuesFile(const std::string& path, std::vector<InitialRecord>& records);

// The column of a model code in the initial-value file; -1 for a code the
// model table lacks.
int InitialColumnOf(int modelCode);

// False (with `reason`) when the records lack a line or a value the model needs.
bool InitialValuesCover(const std::vector<InitialRecord>& records, int modelCode, std::string& reason);

// Writes the model's values into their targets: the set value too when `toSet`.
// A model without a column changes nothing.
void ApplyInitialRecords(const std::vector<InitialRecord>& records, int modelCode, bool toSet,
                         std::vector<ParamGroup>& groups);

// The 50 Hz (index 0) or 60 Hz (index 1) values of the model's family into
// their targets; `withSet` also writes set values and group 02 position 6 of
// the second family. Any other index changes nothing.
void ApplyBaseFrequencyValues(int modelCode, const std::string& modelText, int baseFreq, bool withSet,
                              std::vector<ParamGroup>& groups);

}  // namespace r640
