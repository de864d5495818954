/*
 * Picks the window class for a page from the table its core carries. MakeR640Page walks kClasses,
 * compares table addresses and calls the matching entry's Make function, which creates the window.
 * The page classes add no behaviour to CParaPage, so the choice affects the window's type and
 * nothing else.
 */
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
    // The template gives every class a function of the same signature, so a plain pointer can be
    // stored in kClasses. The parent window owns the new page and deletes it with its other
    // children.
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
    {&kPara05Page1, Make<CPara05Page1>},   {&kPara05Page2, Make<CPara05Page2>},
    {&kPara05Page3, Make<CPara05Page3>},   {&kPara06Page1, Make<CPara06Page1>},
    {&kPara06Page2, Make<CPara06Page2>},   {&kPara06Page3, Make<CPara06Page3>},
    {&kPara07Page1, Make<CPara07Page1>},   {&kPara08Page1A, Make<CPara08Page1A>},
    {&kPara08Page2A, Make<CPara08Page2A>}, {&kPara08Page1B, Make<CPara08Page1B>},
    {&kPara08Page2B, Make<CPara08Page2B>}, {&kPara09Page1, Make<CPara09Page1>},
    {&kPara09Page2B, Make<CPara09Page2B>}, {&kPara10Page1A, Make<CPara10Page1A>},
    {&kPara10Page1B, Make<CPara10Page1B>}, {&kPara10Page2, Make<CPara10Page2>},
    {&kPara10Page3, Make<CPara10Page3>},   {&kPara11Page1, Make<CPara11Page1>},
    {&kPara11Page2A, Make<CPara11Page2A>}, {&kPara11Page2B, Make<CPara11Page2B>},
    {&kPara12Page1, Make<CPara12Page1>},   {&kPara13Page1, Make<CPara13Page1>},
};

}  // namespace

CParaPage* MakeR640Page(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    for (const PageClass& page : kClasses) {
        if (page.table == &core->Table()) return page.make(parent, core);
    }
    // A table left out of kClasses ends here without an error: the page opens, only without its
    // own class.
    return new CParaPage(parent, core);
}

}  // namespace r640
