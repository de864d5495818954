#include "q730/pages/page_hooks_05_13.h"

#include "q730/pages/page_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730::page_hooks {

namespace {

constexpr int kFirstFaultName = 61976;
constexpr int kFaultNames = 62;

}  // namespace

std::string FaultRecordText(const PageCall&, const std::string& stored) {
    if (stored == "--") return stored;
    const int code = AtoiLike(stored);
    const bool named = code >= 0 && code < kFaultNames;
    return stored + ":" + (named ? LoadString(kFirstFaultName + code) : std::string());
}

std::string NothingShown(const PageCall&, const std::string&) {
    return std::string();
}

void FillModeName(PageCall& call) {
    const ParaPageCore& page = call.page;
    for (int row = 0; row < page.RowCount(); ++row) {
        const RowSpec& spec = page.Row(row);
        if (spec.description.staticId == 0) continue;
        const std::string stored = call.document.Value(page.Table().groupIndex, page.EntryOf(row));
        const char* name = stored == "0" ? "VF" : stored == "2" ? "SLV" : stored == "5" ? "PM SLV" : "";
        call.page.Values().SetText(spec.description.staticId, name);
    }
}

bool Step1308(RowCall& call) {
    const int selection = call.page.Values().Selection(call.spec->Control());
    if (selection < 0) return call.Refuse(kStrNoSelection, std::string());
    const std::string text = std::to_string(selection);
    const float version = call.Facts().firmware;
    const bool beyondVersion =
        (version < 1.421f && selection > 10) || (version >= 1.421f && version < 1.51f && selection > 16);
    if (beyondVersion || selection == 1) return call.Refuse(kStrValueRetained, text);
    if (selection == 0) {
        Ui().ShowMessage(FillText(LoadString(kStrValueNotWritten), {text}), MessageKind::Warning);
        return false;
    }
    call.value = selection;
    call.sent = call.wire = text;
    return true;
}

}  // namespace q730::page_hooks
