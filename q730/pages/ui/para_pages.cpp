#include "q730/pages/ui/para_pages.h"

#include "q730/pages/page_tables.h"
#include "q730/pages/ui/para_pages_05_13.h"

namespace q730 {

namespace {

const Q730PageClass kPageClasses[] = {
    {&kPara00Page1, MakePage<CPara00Page1>}, {&kPara00Page2, MakePage<CPara00Page2>},
    {&kPara00Page3, MakePage<CPara00Page3>}, {&kPara00Page4, MakePage<CPara00Page4>},
    {&kPara00Page5, MakePage<CPara00Page5>}, {&kPara01Page1, MakePage<CPara01Page1>},
    {&kPara01Page2, MakePage<CPara01Page2>}, {&kPara02Page1, MakePage<CPara02Page1>},
    {&kPara02Page2, MakePage<CPara02Page2>}, {&kPara03Page1, MakePage<CPara03Page1>},
    {&kPara03Page2, MakePage<CPara03Page2>}, {&kPara03Page3, MakePage<CPara03Page3>},
    {&kPara03Page4, MakePage<CPara03Page4>}, {&kPara04Page1, MakePage<CPara04Page1>},
    {&kPara04Page2, MakePage<CPara04Page2>},
};

}  // namespace

CParaPage* MakeFromClasses(std::span<const Q730PageClass> classes, wxWindow* parent,
                           const std::shared_ptr<ParaPageCore>& core) {
    for (const Q730PageClass& page : classes) {
        if (page.table == &core->Table()) return page.make(parent, core);
    }
    return nullptr;
}

CParaPage* MakeQ730Page(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    if (CParaPage* page = MakeFromClasses(kPageClasses, parent, core)) return page;
    if (CParaPage* page = MakeQ730Page0513(parent, core)) return page;
    return new CParaPage(parent, core);
}

}  // namespace q730
