// The launcher's document: nothing is read from or written to it. It holds
// the path of the project last opened in the launcher, for the title and the
// recent-file list.
#pragma once

#include <string>

namespace launcher {

class CKV3Doc {
public:
    void OnNewDocument() { m_strPath.clear(); }
    void Open(const std::string& path) { m_strPath = path; }
    const std::string& Path() const { return m_strPath; }
    // The file's name, "Untitled" for the new document.
    std::string Title() const {
        if (m_strPath.empty()) return "Untitled";
        const size_t slash = m_strPath.rfind('/');
        return slash == std::string::npos ? m_strPath : m_strPath.substr(slash + 1);
    }

private:
    std::string m_strPath;
};

}  // namespace launcher
