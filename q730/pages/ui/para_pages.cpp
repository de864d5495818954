#include "q730/pages/ui/para_pages.h"

#include "q730/pages/page_tables.h"
#include "q730/pages/ui/para_pages_05_13.h"

namespace q730 {

namespace {

template <class Page>
CParaPage* Make(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    return new Page(parent, core);
}

struct PageClass {
    const PageTable* table;
    CParaPage* (*make)(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core);
};

const PageClass kPageClasses[] = {
    {&kPara00Page1, Make<CPara00Page1>}, {&kPara00Page2, Make<CPara00Page2>},
    {&kPara00Page3, Make<CPara00Page3>}, {&kPara00Page4, Make<CPara00Page4>},
    {&kPara00Page5, Make<CPara00Page5>}, {&kPara01Page1, Make<CPara01Page1>},
    {&kPara01Page2, Make<CPara01Page2>}, {&kPara02Page1, Make<CPara02Page1>},
    {&kPara02Page2, Make<CPara02Page2>}, {&kPara03Page1, Make<CPara03Page1>},
    {&kPara03Page2, Make<CPara03Page2>}, {&kPara03Page3, Make<CPara03Page3>},
    {&kPara03Page4, Make<CPara03Page4>}, {&kPara04Page1, Make<CPara04Page1>},
    {&kPara04Page2, Make<CPara04Page2>},
};

}  // namespace

CParaPage* MakeQ730Page(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    for (const PageClass& page : kPageClasses) {
        if (page.table == &core->Table()) return page.make(parent, core);
    }
    if (CParaPage* page = MakeQ730Page0513(parent, core)) return page;
    return new CParaPage(parent, core);
}

}  // namespace q730
