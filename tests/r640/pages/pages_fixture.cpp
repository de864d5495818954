/*
 * Sets up the stage on which tests press page rows and transmit groups against a simulated drive.
 * Link comes first: it creates the drive, loads a project for its model, copies the project's set
 * values into the drive's registers and lays the page seams over both. Page and Group build their
 * engines on those seams, so they need a Link before them and a fresh call after each new one.
 * Press and Transmit clear the log and the messages first, so what a test reads afterwards belongs
 * to that one action.
 */
#include "pages_fixture.h"

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/pages/page_table.h"

namespace {

const std::string kData = FERROWEN_SOURCE_DIR "/resources/r640/data/";
const std::string kBundle = FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/";

// A set value as its register holds it (0 for a text that is no number).
uint16_t RegisterOf(const std::string& text) {
    uint16_t value = 0;
    return FactoryWord(text, value) ? value : 0;
}

}  // namespace

std::string Text(int id, std::initializer_list<std::string> arguments) {
    return FillText(LoadString(id), arguments);
}

void PagesFixture::SetUp() {
    InstallUiServices(&ui);
    std::string error;
    ASSERT_TRUE(LoadStringBundle(kBundle, &error)) << error;
}

void PagesFixture::TearDown() {
    // The group and the pages go while the UI services are still installed.
    group.reset();
    pages.clear();
    InstallUiServices(nullptr);
}

void PagesFixture::Link(const R640Setup& setup) {
    drive = std::make_unique<R640Drive>(setup);
    LoadStringBundle(kBundle);
    drive->fields.m_bLinked = 1;
    project.m_strProgramFolder = kData;
    project.m_nModelCode = setup.modelCode;
    document = std::make_unique<CR640Doc>(project);
    ASSERT_FALSE(document->Groups().empty()) << document->LastError();
    document->m_fFirmwareVersion = setup.firmware;
    for (size_t g = 0; g < document->Groups().size(); ++g) {
        const std::vector<ParamEntry>& entries = document->Groups()[g].m_entries;
        for (const ParamEntry& entry : entries) {
            // The number comes from the entry's text, not its position, because a group's numbers
            // can jump: "05-17" yields 17, hence register 5 * 256 + 17 = 0x0511.
            const int number = std::atoi(entry.m_strText.substr(3, 2).c_str());
            drive->sim.SetRegister(static_cast<uint16_t>(g * 256 + number), RegisterOf(entry.m_strSet));
        }
    }
    // The added half rounds to the nearest thousandth, so a product landing just under 1040 is not
    // cut to 1039.
    drive->sim.SetRegister(drivesim::kRegFirmware, static_cast<uint16_t>(setup.firmware * 1000.0f + 0.5f));
    PageLinkHooks hooks;
    hooks.selectStation = [this](int& chosen) {
        chosen = station;
        return true;
    };
    // Pauses are recorded instead of waited out, which keeps the tests fast.
    hooks.pause = [this](std::chrono::milliseconds pause) { pauses.push_back(pause); };
    pageDrive =
        std::make_unique<R640PageDrive>(drive->transport, drive->session, drive->transfer, *document, hooks);
    pageDocument = std::make_unique<R640PageDocument>(*document);
    // Needs both seams, since it builds pages on them, and must precede the two fixed registers
    // below, or its lower bounds could replace them.
    ProjectInRange();
    // The keypad is the run source, and the curve is the user's (01-00 = 7).
    drive->sim.SetRegister(0x0002, 0);
    drive->sim.SetRegister(0x0100, 7);
}

// Each checked row starts at its lower bound (drive alike), so that the tests
// begin at a known edge of every range whatever the shipped factory settings.
void PagesFixture::ProjectInRange() {
    const int family = FamilyIndexOf(project.m_nModelCode);
    for (int number = 0; number <= 13; ++number) {
        for (const GroupFamily& candidate : GroupTableOf(number)->families) {
            // A family of -1 fits every model.
            if (candidate.family != family && candidate.family != -1) continue;
            for (const TabSpec& tab : candidate.tabs) {
                if (tab.page->rows.empty()) continue;
                ParaPageCore page(*tab.page, R640PageProfile(), *pageDocument, *pageDrive);
                for (int row = 0; row < page.RowCount(); ++row) {
                    const RowSpec& spec = page.Row(row);
                    const RangeChoice choice = page.ActiveRange(spec.check, false);
                    std::string low;
                    if (choice.kind == RangeChoice::Kind::Check && choice.spec.Valid()) {
                        low = choice.spec.low;
                    } else if (spec.kind == ControlKind::IntEdit && spec.Committed() && spec.exchangeMin > 0) {
                        low = std::to_string(spec.exchangeMin);  // a whole number its exchange refuses below
                    } else {
                        // A row with neither bound keeps the value Link loaded.
                        continue;
                    }
                    Entry(number, page.EntryOf(row)).m_strSet = low;
                    // The code holds group and number as decimal digits: 517 gives 5 * 256 + 17 =
                    // 0x0511.
                    drive->sim.SetRegister(static_cast<uint16_t>(spec.code / 100 * 256 + spec.code % 100),
                                           RegisterOf(low));
                }
            }
        }
    }
}

ParaPageCore& PagesFixture::Page(const PageTable& table) {
    // Each page has its own heap object, so references returned earlier stay good as the vector
    // grows.
    pages.push_back(std::make_unique<ParaPageCore>(table, R640PageProfile(), *pageDocument, *pageDrive));
    pages.back()->Fill();
    return *pages.back();
}

GroupCore& PagesFixture::Group(int number, int startRow) {
    // Only one group is held; a second call destroys the first and ends its reference.
    group = std::make_unique<GroupCore>(*GroupTableOf(number), R640GroupProfile(), R640PageProfile(),
                                        *pageDocument, *pageDrive, FamilyIndexOf(project.m_nModelCode));
    EXPECT_TRUE(group->CanOpen());
    group->Open(startRow);
    return *group;
}

void PagesFixture::Press(ParaPageCore& page, int row) {
    drive->ClearLog();
    Messages().clear();
    page.OnRowButton(row);
}

void PagesFixture::Transmit() {
    drive->ClearLog();
    Messages().clear();
    // Group must have been called before, as it creates the object used here.
    group->Transmit();
}

std::vector<std::string> PagesFixture::Writes() const {
    std::vector<std::string> writes;
    for (const std::string& frame : Frames()) {
        // Characters 3 and 4 of a frame's text are its function code: "01 10 05 00" counts as a
        // write, "01 03 25 20" does not.
        if (frame.compare(3, 2, "06") == 0 || frame.compare(3, 2, "10") == 0) writes.push_back(frame);
    }
    return writes;
}
