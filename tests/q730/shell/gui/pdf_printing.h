// Printouts rendered as a printer would: PostScript on A4, turned into PDF
// with Ghostscript, and read back with poppler's tools (texts, page count, a
// picture of a page for a person to look at).
#pragma once

#include <wx/generic/printps.h>
#include <wx/print.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "shared/ui/wx_text.h"
#include "support/test_folder.h"

// Where a test's picture goes: <build>/test-screenshots/<name>.png (defined by
// each test host).
std::string ScreenshotPath(const std::string& name);

// The output of a command line.
inline std::string CommandOutput(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    pclose(pipe);
    return text;
}

// Prints to an A4 PDF of a folder by way of PostScript; its path, empty when that failed.
inline std::string PrintToPdf(wxPrintout& printout, const TestFolder& folder, const std::string& name) {
    const std::string ps = folder.File(name + ".ps");
    const std::string pdf = folder.File(name + ".pdf");
    wxPrintData data;
    data.SetPaperId(wxPAPER_A4);
    data.SetFilename(Wx(ps));
    data.SetPrintMode(wxPRINT_MODE_FILE);
    wxPrintDialogData dialogData(data);
    // Every page: the printer keeps the range within the printout's pages.
    dialogData.SetFromPage(1);
    dialogData.SetToPage(9999);
    wxPostScriptPrinter printer(&dialogData);
    if (!printer.Print(nullptr, &printout, false)) return {};
    if (std::system(("ps2pdf '" + ps + "' '" + pdf + "'").c_str()) != 0) return {};
    return pdf;
}

inline int PdfPages(const std::string& pdf) {
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

inline std::string PdfPageText(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    std::string text = CommandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' -");
    // The PostScript fonts name the hyphen's glyph "minus".
    const std::string minus = "\xE2\x88\x92";
    for (size_t at = text.find(minus); at != std::string::npos; at = text.find(minus, at))
        text.replace(at, minus.size(), "-");
    return text;
}

// A page as a picture among the test screenshots.
inline void PdfPageImage(const std::string& pdf, const std::string& name, int page = 1, int dpi = 70) {
    const std::string out = ScreenshotPath(name);
    const std::string n = std::to_string(page);
    std::system(("pdftoppm -png -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " -singlefile '" +
                 pdf + "' '" + out.substr(0, out.size() - 4) + "'")
                    .c_str());
}

// A word of a page as poppler finds it, with its box in points.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool Meets(const PdfWord& o) const {
        return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
    }
};

inline std::vector<PdfWord> PdfPageWords(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    const std::string html = CommandOutput("pdftotext -bbox -f " + n + " -l " + n + " '" + pdf + "' -");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({m[5].str(), std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()),
                         std::stod(m[4].str())});
    }
    return words;
}
