// The page classes of the Q730's groups: each keeps its class name
// and is a page window of its table (q730/pages/page_tables.h). A new page is
// one line here and one line in the factory table of para_pages.cpp.
#pragma once

#include <memory>
#include <span>

#include "shared/pages/ui/para_page.h"

namespace q730 {

// A page class: a page window of its table (the page files of later groups declare theirs with it).
#define Q730_PAGE_CLASS(Name)       \
    class Name : public CParaPage { \
    public:                         \
        using CParaPage::CParaPage; \
    }

Q730_PAGE_CLASS(CPara00Page1);
Q730_PAGE_CLASS(CPara00Page2);
Q730_PAGE_CLASS(CPara00Page3);
Q730_PAGE_CLASS(CPara00Page4);
Q730_PAGE_CLASS(CPara00Page5);
Q730_PAGE_CLASS(CPara01Page1);
Q730_PAGE_CLASS(CPara01Page2);
Q730_PAGE_CLASS(CPara02Page1);
Q730_PAGE_CLASS(CPara02Page2);
Q730_PAGE_CLASS(CPara03Page1);
Q730_PAGE_CLASS(CPara03Page2);
Q730_PAGE_CLASS(CPara03Page3);
Q730_PAGE_CLASS(CPara03Page4);
Q730_PAGE_CLASS(CPara04Page1);
Q730_PAGE_CLASS(CPara04Page2);
Q730_PAGE_CLASS(CPara14Page1);
Q730_PAGE_CLASS(CPara14Page2);
Q730_PAGE_CLASS(CPara14Page3);
Q730_PAGE_CLASS(CPara14Page4);
Q730_PAGE_CLASS(CPara14Page5);
Q730_PAGE_CLASS(CPara15Page1);
Q730_PAGE_CLASS(CPara15Page2);
Q730_PAGE_CLASS(CPara15Page3);
Q730_PAGE_CLASS(CPara15Page4);
Q730_PAGE_CLASS(CPara16Page1);
Q730_PAGE_CLASS(CPara16Page2);
Q730_PAGE_CLASS(CPara16Page3);
Q730_PAGE_CLASS(CPara16Page4);
Q730_PAGE_CLASS(CPara17Page1);
Q730_PAGE_CLASS(CPara17Page2);
Q730_PAGE_CLASS(CPara18Page1);
Q730_PAGE_CLASS(CPara20Page1);
Q730_PAGE_CLASS(CPara20Page2);
Q730_PAGE_CLASS(CPara21Page1);
Q730_PAGE_CLASS(CPara22Page1);
Q730_PAGE_CLASS(CPara22Page2);
Q730_PAGE_CLASS(CPara22Page3);
Q730_PAGE_CLASS(CPara23Page1);
Q730_PAGE_CLASS(CPara23Page2);
Q730_PAGE_CLASS(CPara23Page3);
Q730_PAGE_CLASS(CPara23Page4);
Q730_PAGE_CLASS(CPara23Page5);
Q730_PAGE_CLASS(CPara23Page6);
Q730_PAGE_CLASS(CPara23Page7);
Q730_PAGE_CLASS(CPara24Page1);
Q730_PAGE_CLASS(CPara24Page2);

// The window of a page, of the class its table names.
CParaPage* MakeQ730Page(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core);

// A page class by its table: the factory tables of the page files.
struct Q730PageClass {
    const PageTable* table;
    CParaPage* (*make)(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core);
};
template <class Page>
CParaPage* MakePage(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core) {
    return new Page(parent, core);
}
// The window of the class in `classes` whose table the page runs; null when none.
CParaPage* MakeFromClasses(std::span<const Q730PageClass> classes, wxWindow* parent,
                           const std::shared_ptr<ParaPageCore>& core);

}  // namespace q730
