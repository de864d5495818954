#include "q730/pages/ui/para_pages_05_13.h"

#include "q730/pages/page_tables_05_13.h"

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
    {&kPara05Page1, Make<CPara05Page1>}, {&kPara05Page2, Make<CPara05Page2>},
    {&kPara05Page3, Make<CPara05Page3>}, {&kPara05Page4, Make<CPara05Page4>},
    {&kPara05Page5, Make<CPara05Page5>}, {&kPara06Page1, Make<CPara06Page1>},
    {&kPara06Page2, Make<CPara06Page2>}, {&kPara06Page3, Make<CPara06Page3>},
    {&kPara06Page4, Make<CPara06Page4>}, {&kPara06Page5, Make<CPara06Page5>},
    {&kPara07Page1, Make<CPara07Page1>}, {&kPara07Page2, Make<CPara07Page2>},
    {&kPara07Page3, Make<CPara07Page3>}, {&kPara07Page4, Make<CPara07Page4>},
    {&kPara08Page1, Make<CPara08Page1>}, {&kPara08Page2, Make<CPara08Page2>},
    {&kPara08Page3, Make<CPara08Page3>}, {&kPara08Page4, Make<CPara08Page4>},
    {&kPara09Page1, Make<CPara09Page1>}, {&kPara09Page2, Make<CPara09Page2>},
    {&kPara10Page1, Make<CPara10Page1>}, {&kPara10Page2, Make<CPara10Page2>},
    {&kPara10Page3, Make<CPara10Page3>}, {&kPara10Page4, Make<CPara10Page4>},
    {&kPara10Page5, Make<CPara10Page5>}, {&kPara11Page1, Make<CPara11Page1>},
    {&kPara11Page2, Make<CPara11Page2>}, {&kPara11Page3, Make<CPara11Page3>},
    {&kPara11Page4, Make<CPara11Page4>}, {&kPara11Page5, Make<CPara11Page5>},
    {&kPara11Page6, Make<CPara11Page6>}, {&kPara11Page7, Make<CPara11Page7>},
    {&kPara12Page1, Make<CPara12Page1>}, {&kPara12Page2, Make<CPara12Page2>},
    {&kPara12Page3, Make<CPara12Page3>}, {&kPara12Page4, Make<CPara12Page4>},
    {&kPara12Page5, Make<CPara12Page5>}, {&kPara12Page6, Make<CPara12Page6>},
    {&kPara12Page7, Make<CPara12Page7>}, {&kPara13Page1, Make<CPara13Page1>},
    {&kPara13Page2, Make<CPara13Page2>}, {&kPara13Page3, Make<CPara13Page3>},
    {&kPara13Page4, Make<CPara13Page4>}, {&kPara13Page5, Make<CPara13Page5>},
};

}  // namespace

CParaPage* MakeQ730Page0513(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    for (const PageClass& page : kPageClasses) {
        if (page.table == &core->Table()) return page.make(parent, core);
    }
    return nullptr;
}

}  // namespace q730
