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
    {&kPara04Page2, Make<CPara04Page2>}, {&kPara14Page1, Make<CPara14Page1>},
    {&kPara14Page2, Make<CPara14Page2>}, {&kPara14Page3, Make<CPara14Page3>},
    {&kPara14Page4, Make<CPara14Page4>}, {&kPara14Page5, Make<CPara14Page5>},
    {&kPara15Page1, Make<CPara15Page1>}, {&kPara15Page2, Make<CPara15Page2>},
    {&kPara15Page3, Make<CPara15Page3>}, {&kPara15Page4, Make<CPara15Page4>},
    {&kPara16Page1, Make<CPara16Page1>}, {&kPara16Page2, Make<CPara16Page2>},
    {&kPara16Page3, Make<CPara16Page3>}, {&kPara16Page4, Make<CPara16Page4>},
    {&kPara17Page1, Make<CPara17Page1>}, {&kPara17Page2, Make<CPara17Page2>},
    {&kPara18Page1, Make<CPara18Page1>}, {&kPara20Page1, Make<CPara20Page1>},
    {&kPara20Page2, Make<CPara20Page2>}, {&kPara21Page1, Make<CPara21Page1>},
    {&kPara22Page1, Make<CPara22Page1>}, {&kPara22Page2, Make<CPara22Page2>},
    {&kPara22Page3, Make<CPara22Page3>}, {&kPara24Page1, Make<CPara24Page1>},
    {&kPara24Page2, Make<CPara24Page2>},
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
