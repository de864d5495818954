/*
 * Holds the factory list for the pages of groups 05 to 13 and searches it on behalf of
 * MakeQ730Page. The search itself is the shared MakeFromClasses, so the same rule applies: a page
 * is recognised by the address of its table. Null tells the caller that the page is not listed
 * here.
 */
#include "q730/pages/ui/para_pages_05_13.h"

#include "q730/pages/page_tables_05_13.h"

namespace q730 {

namespace {

// A page added to these groups needs its row here, with the table and the class of the same page.
// Without it the lookup returns null and MakeQ730Page shows the page in the plain class, with no
// message to point to the gap.
const Q730PageClass kPageClasses05To13[] = {
    {&kPara05Page1, MakePage<CPara05Page1>}, {&kPara05Page2, MakePage<CPara05Page2>},
    {&kPara05Page3, MakePage<CPara05Page3>}, {&kPara05Page4, MakePage<CPara05Page4>},
    {&kPara05Page5, MakePage<CPara05Page5>}, {&kPara06Page1, MakePage<CPara06Page1>},
    {&kPara06Page2, MakePage<CPara06Page2>}, {&kPara06Page3, MakePage<CPara06Page3>},
    {&kPara06Page4, MakePage<CPara06Page4>}, {&kPara06Page5, MakePage<CPara06Page5>},
    {&kPara07Page1, MakePage<CPara07Page1>}, {&kPara07Page2, MakePage<CPara07Page2>},
    {&kPara07Page3, MakePage<CPara07Page3>}, {&kPara07Page4, MakePage<CPara07Page4>},
    {&kPara08Page1, MakePage<CPara08Page1>}, {&kPara08Page2, MakePage<CPara08Page2>},
    {&kPara08Page3, MakePage<CPara08Page3>}, {&kPara08Page4, MakePage<CPara08Page4>},
    {&kPara09Page1, MakePage<CPara09Page1>}, {&kPara09Page2, MakePage<CPara09Page2>},
    {&kPara10Page1, MakePage<CPara10Page1>}, {&kPara10Page2, MakePage<CPara10Page2>},
    {&kPara10Page3, MakePage<CPara10Page3>}, {&kPara10Page4, MakePage<CPara10Page4>},
    {&kPara10Page5, MakePage<CPara10Page5>}, {&kPara11Page1, MakePage<CPara11Page1>},
    {&kPara11Page2, MakePage<CPara11Page2>}, {&kPara11Page3, MakePage<CPara11Page3>},
    {&kPara11Page4, MakePage<CPara11Page4>}, {&kPara11Page5, MakePage<CPara11Page5>},
    {&kPara11Page6, MakePage<CPara11Page6>}, {&kPara11Page7, MakePage<CPara11Page7>},
    {&kPara12Page1, MakePage<CPara12Page1>}, {&kPara12Page2, MakePage<CPara12Page2>},
    {&kPara12Page3, MakePage<CPara12Page3>}, {&kPara12Page4, MakePage<CPara12Page4>},
    {&kPara12Page5, MakePage<CPara12Page5>}, {&kPara12Page6, MakePage<CPara12Page6>},
    {&kPara12Page7, MakePage<CPara12Page7>}, {&kPara13Page1, MakePage<CPara13Page1>},
    {&kPara13Page2, MakePage<CPara13Page2>}, {&kPara13Page3, MakePage<CPara13Page3>},
    {&kPara13Page4, MakePage<CPara13Page4>}, {&kPara13Page5, MakePage<CPara13Page5>},
};

}  // namespace

// Null is an ordinary answer, not an error, so a caller must test the result before using it, as
// MakeQ730Page does.
CParaPage* MakeQ730Page0513(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    return MakeFromClasses(kPageClasses05To13, parent, core);
}

}  // namespace q730
