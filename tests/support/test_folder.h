// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

// Makes a uniquely named folder on construction, builds the paths for writing and reading files
// from its stored path, and deletes the tree on destruction, so paths handed out outlive their
// files once the object goes.
class TestFolder {
public:
    TestFolder() {
        // mkdtemp replaces the X's in place, hence a mutable string; if it fails, the path stays
        // empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "q730shell-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TestFolder() {
        std::error_code ec;
        // Without owner rights on the folder its entries could not be deleted; the error codes
        // keep the destructor from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file of the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is flushed before
        // the path is returned.
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }
    std::string Read(const std::string& name) const {
        // Opening at the end makes tellg give the size; a file that cannot be opened reads as
        // empty text.
        std::ifstream in(File(name), std::ios::binary | std::ios::ate);
        std::string text(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        return text;
    }

private:
    std::string m_path;
};
