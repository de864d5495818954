#include "r640/pages/ui/para_pages.h"

#include "r640/pages/page_tables.h"

namespace r640 {

namespace {

struct PageClass {
    const PageTable* table;
    CParaPage* (*make)(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core);
};

template <class Page>
CParaPage* Make(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    return new Page(parent, core);
}

const PageClass kClasses[] = {
    {&kPara00Page1A, Make<CPara00Page1A>}, {&kPara00Page2A, Make<CPara00Page2A>},
    {&kPara00Page1B, Make<CPara00Page1B>}, {&kPara00Page2B, Make<CPara00Page2B>},
    {&kPara00Page3B, Make<CPara00Page3B>}, {&kPara01Page1, Make<CPara01Page1>},
    {&kPara01Page2A, Make<CPara01Page2A>}, {&kPara01Page2B, Make<CPara01Page2B>},
    {&kPara02Page1A, Make<CPara02Page1A>}, {&kPara02Page1B, Make<CPara02Page1B>},
    {&kPara02Page2B, Make<CPara02Page2B>}, {&kPara03Page1, Make<CPara03Page1>},
    {&kPara03Page2A, Make<CPara03Page2A>}, {&kPara03Page2B, Make<CPara03Page2B>},
    {&kPara04Page1, Make<CPara04Page1>},   {&kPara04Page2, Make<CPara04Page2>},
};

}  // namespace

CParaPage* MakeR640Page(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    for (const PageClass& page : kClasses) {
        if (page.table == &core->Table()) return page.make(parent, core);
    }
    return new CParaPage(parent, core);
}

}  // namespace r640
