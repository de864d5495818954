/*
 * Chooses the window class for a parameter page. A page carries its table in its core, and the
 * factory list pairs table addresses with functions that create the matching class. MakeQ730Page
 * searches the list here first, then the one for groups 05 to 13, and falls back to the plain page
 * class.
 */
#include "q730/pages/ui/para_pages.h"

#include "q730/pages/page_tables.h"
#include "q730/pages/ui/para_pages_05_13.h"

namespace q730 {

namespace {

// Each row must pair a table with the class meant for it, since nothing checks that the two names
// agree. A page whose row is absent still opens, but as a plain CParaPage. The order of rows does
// not affect the result while each table is listed once.
const Q730PageClass kPageClasses[] = {
    {&kPara00Page1, MakePage<CPara00Page1>}, {&kPara00Page2, MakePage<CPara00Page2>},
    {&kPara00Page3, MakePage<CPara00Page3>}, {&kPara00Page4, MakePage<CPara00Page4>},
    {&kPara00Page5, MakePage<CPara00Page5>}, {&kPara01Page1, MakePage<CPara01Page1>},
    {&kPara01Page2, MakePage<CPara01Page2>}, {&kPara02Page1, MakePage<CPara02Page1>},
    {&kPara02Page2, MakePage<CPara02Page2>}, {&kPara03Page1, MakePage<CPara03Page1>},
    {&kPara03Page2, MakePage<CPara03Page2>}, {&kPara03Page3, MakePage<CPara03Page3>},
    {&kPara03Page4, MakePage<CPara03Page4>}, {&kPara04Page1, MakePage<CPara04Page1>},
    {&kPara04Page2, MakePage<CPara04Page2>}, {&kPara14Page1, MakePage<CPara14Page1>},
    {&kPara14Page2, MakePage<CPara14Page2>}, {&kPara14Page3, MakePage<CPara14Page3>},
    {&kPara14Page4, MakePage<CPara14Page4>}, {&kPara14Page5, MakePage<CPara14Page5>},
    {&kPara15Page1, MakePage<CPara15Page1>}, {&kPara15Page2, MakePage<CPara15Page2>},
    {&kPara15Page3, MakePage<CPara15Page3>}, {&kPara15Page4, MakePage<CPara15Page4>},
    {&kPara16Page1, MakePage<CPara16Page1>}, {&kPara16Page2, MakePage<CPara16Page2>},
    {&kPara16Page3, MakePage<CPara16Page3>}, {&kPara16Page4, MakePage<CPara16Page4>},
    {&kPara17Page1, MakePage<CPara17Page1>}, {&kPara17Page2, MakePage<CPara17Page2>},
    {&kPara18Page1, MakePage<CPara18Page1>}, {&kPara20Page1, MakePage<CPara20Page1>},
    {&kPara20Page2, MakePage<CPara20Page2>}, {&kPara21Page1, MakePage<CPara21Page1>},
    {&kPara22Page1, MakePage<CPara22Page1>}, {&kPara22Page2, MakePage<CPara22Page2>},
    {&kPara22Page3, MakePage<CPara22Page3>}, {&kPara23Page1, MakePage<CPara23Page1>},
    {&kPara23Page2, MakePage<CPara23Page2>}, {&kPara23Page3, MakePage<CPara23Page3>},
    {&kPara23Page4, MakePage<CPara23Page4>}, {&kPara23Page5, MakePage<CPara23Page5>},
    {&kPara23Page6, MakePage<CPara23Page6>}, {&kPara23Page7, MakePage<CPara23Page7>},
    {&kPara24Page1, MakePage<CPara24Page1>}, {&kPara24Page2, MakePage<CPara24Page2>},
};

}  // namespace

// Tables are matched by address, not by content, so the core must refer to the very object listed;
// a copy of a table with equal fields finds nothing. The first match wins.
CParaPage* MakeFromClasses(std::span<const Q730PageClass> classes, wxWindow* parent,
                           const std::shared_ptr<ParaPageCore>& core) {
    for (const Q730PageClass& page : classes) {
        if (page.table == &core->Table()) return page.make(parent, core);
    }
    return nullptr;
}

// The two lists cover different groups, so a null from the first only means that the search goes
// on. Unlike the two lookups, this function does not use null to report an unlisted table.
CParaPage* MakeQ730Page(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    if (CParaPage* page = MakeFromClasses(kPageClasses, parent, core)) return page;
    if (CParaPage* page = MakeQ730Page0513(parent, core)) return page;
    return new CParaPage(parent, core);
}

}  // namespace q730
