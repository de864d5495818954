// The page classes of the R640's groups 00 to 13: each keeps its class name
// and is a page window of its table (r640/pages/page_tables.h). A new page is
// one line here and one line in the factory table of para_pages.cpp.
#pragma once

#include <memory>

#include "shared/pages/ui/para_page.h"

namespace r640 {

#define R640_PAGE_CLASS(Name)       \
    class Name : public CParaPage { \
    public:                         \
        using CParaPage::CParaPage; \
    }

R640_PAGE_CLASS(CPara00Page1A);
R640_PAGE_CLASS(CPara00Page2A);
R640_PAGE_CLASS(CPara00Page1B);
R640_PAGE_CLASS(CPara00Page2B);
R640_PAGE_CLASS(CPara00Page3B);
R640_PAGE_CLASS(CPara01Page1);
R640_PAGE_CLASS(CPara01Page2A);
R640_PAGE_CLASS(CPara01Page2B);
R640_PAGE_CLASS(CPara02Page1A);
R640_PAGE_CLASS(CPara02Page1B);
R640_PAGE_CLASS(CPara02Page2B);
R640_PAGE_CLASS(CPara03Page1);
R640_PAGE_CLASS(CPara03Page2A);
R640_PAGE_CLASS(CPara03Page2B);
R640_PAGE_CLASS(CPara04Page1);
R640_PAGE_CLASS(CPara04Page2);
R640_PAGE_CLASS(CPara05Page1);
R640_PAGE_CLASS(CPara05Page2);
R640_PAGE_CLASS(CPara05Page3);
R640_PAGE_CLASS(CPara06Page1);
R640_PAGE_CLASS(CPara06Page2);
R640_PAGE_CLASS(CPara06Page3);
R640_PAGE_CLASS(CPara07Page1);
R640_PAGE_CLASS(CPara08Page1A);
R640_PAGE_CLASS(CPara08Page2A);
R640_PAGE_CLASS(CPara08Page1B);
R640_PAGE_CLASS(CPara08Page2B);
R640_PAGE_CLASS(CPara09Page1);
R640_PAGE_CLASS(CPara09Page2B);
R640_PAGE_CLASS(CPara10Page1A);
R640_PAGE_CLASS(CPara10Page1B);
R640_PAGE_CLASS(CPara10Page2);
R640_PAGE_CLASS(CPara10Page3);
R640_PAGE_CLASS(CPara11Page1);
R640_PAGE_CLASS(CPara11Page2A);
R640_PAGE_CLASS(CPara11Page2B);
R640_PAGE_CLASS(CPara12Page1);
R640_PAGE_CLASS(CPara13Page1);

// The window of a page, of the class its table names (a plain page window
// for a table no class claims).
CParaPage* MakeR640Page(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core);

}  // namespace r640
