// Shared set-up of the project file tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document_test_base.h"
#include "project_fixture.h"
#include "shared/base/byte_stream.h"

using namespace q730;

// Where the notes section starts: header, model words, print title, program block.
inline constexpr size_t kNotesOffset = 3760;

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProjectTestBase : public DocumentTestBase {
protected:
    // A file of an older version: the program block of a new project, then the
    // given group values and, from version 2 on, the trend-curve block.
    std::vector<uint8_t> OldProjectFile(int version, const std::vector<std::vector<std::string>>& groups) {
        ProjectFrameState blankFrame;
        CQ730Doc blank(blankFrame);
        std::vector<uint8_t> current;
        EXPECT_TRUE(blank.EncodeProject(current));
        // No notes, empty comments: the group block follows at a fixed place.
        const size_t groupBlock = kNotesOffset + 4 + 800 * 4;
        ByteWriter out;
        out.Bytes(std::span(current).first(groupBlock));
        out.U32(static_cast<uint32_t>(groups.size()));
        for (const auto& values : groups) {
            out.U32(static_cast<uint32_t>(values.size()));
            for (const std::string& value : values) {
                out.Text(value);
            }
        }
        if (version >= 2) {
            for (int k = 0; k < 4; ++k) {
                out.U32(1);
                out.Text("item");
                out.Text("50.00");
                out.Text("0.00");
            }
        }
        std::vector<uint8_t> bytes = out.Take();
        bytes[0] = static_cast<uint8_t>(version);
        return bytes;
    }
};
