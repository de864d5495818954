#include "shared/profile/profile_file.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstdio>
#include <span>

#include "shared/base/atomic_file.h"
#include "shared/base/profile_text.h"
#include "shared/base/settings_files.h"

namespace {

// The toolkit's file profile fed with what the program read itself (bounded,
// without blocking, a regular file only, lines the toolkit cannot parse left
// out) and written back through a temporary file, a link kept and its target
// written. A profile that is there but cannot be read is not written either:
// what it holds stays for a run that can read it.
class ProgramProfile : public wxFileConfig {
public:
    ProgramProfile(const std::string& text, std::string path, bool writable)
        : ProgramProfile(wxMemoryInputStream(text.data(), text.size()), std::move(path), writable) {
        m_written = text;
    }
    ~ProgramProfile() override { ProgramProfile::Flush(); }

    bool Flush(bool = false) override {
        m_problem.clear();
        if (!m_writable) return true;
        wxMemoryOutputStream out;
        if (!Save(out, wxConvUTF8)) {
            m_problem = m_path + ": the profile cannot be put into text";
            return false;
        }
        std::string text(out.GetLength(), '\0');
        out.CopyTo(text.data(), text.size());
        if (text == m_written) return true;
        std::string reason;
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        if (!WriteFileAtomically(m_path, std::span<const uint8_t>(bytes, text.size()), &reason)) {
            m_problem = m_path + ": " + reason;
            std::fprintf(stderr, "%s\n", m_problem.c_str());
            return false;
        }
        m_written = std::move(text);
        return true;
    }

    // Why the last Flush failed; empty after one that did not.
    const std::string& Problem() const { return m_problem; }

private:
    ProgramProfile(wxMemoryInputStream&& in, std::string path, bool writable)
        : wxFileConfig(in, wxConvUTF8), m_path(std::move(path)), m_writable(writable) {
        // Values are taken as written: a '$' in a project's path is no variable.
        SetExpandEnvVars(false);
    }

    std::string m_path;
    bool m_writable;
    std::string m_written;
    std::string m_problem;
};

}  // namespace

wxConfigBase* NewProgramProfile(const std::string& fileText, const std::string& path, bool writable) {
    return new ProgramProfile(SanitiseProfileText(fileText), path, writable);
}

bool SaveProgramProfile(wxConfigBase& profile, std::string* problem) {
    if (profile.Flush()) return true;
    if (problem) {
        const auto* own = dynamic_cast<const ProgramProfile*>(&profile);
        *problem = own ? own->Problem() : "the profile cannot be written";
    }
    return false;
}

wxConfigBase* OpenProfileFile(const std::string& path) {
    std::string text;
    const bool writable = ReadSettingsFile(path, kMaxProfileBytes, text) != SettingsFileRead::Unreadable;
    return NewProgramProfile(text, path, writable);
}
