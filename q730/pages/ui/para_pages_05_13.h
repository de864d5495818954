// The page classes of the Q730's groups 05 to 13 (see para_pages.h).
#pragma once

#include <memory>

#include "q730/pages/ui/para_pages.h"

namespace q730 {

Q730_PAGE_CLASS(CPara07Page1);
Q730_PAGE_CLASS(CPara07Page2);
Q730_PAGE_CLASS(CPara07Page3);
Q730_PAGE_CLASS(CPara07Page4);
Q730_PAGE_CLASS(CPara08Page1);
Q730_PAGE_CLASS(CPara08Page2);
Q730_PAGE_CLASS(CPara08Page3);
Q730_PAGE_CLASS(CPara08Page4);
Q730_PAGE_CLASS(CPara09Page1);
Q730_PAGE_CLASS(CPara09Page2);
Q730_PAGE_CLASS(CPara10Page1);
Q730_PAGE_CLASS(CPara10Page2);
Q730_PAGE_CLASS(CPara10Page3);
Q730_PAGE_CLASS(CPara10Page4);
Q730_PAGE_CLASS(CPara10Page5);
Q730_PAGE_CLASS(CPara12Page1);
Q730_PAGE_CLASS(CPara12Page2);
Q730_PAGE_CLASS(CPara12Page3);
Q730_PAGE_CLASS(CPara12Page4);
Q730_PAGE_CLASS(CPara12Page5);
Q730_PAGE_CLASS(CPara12Page6);
Q730_PAGE_CLASS(CPara12Page7);
Q730_PAGE_CLASS(CPara13Page1);
Q730_PAGE_CLASS(CPara13Page2);
Q730_PAGE_CLASS(CPara13Page3);
Q730_PAGE_CLASS(CPara13Page4);
Q730_PAGE_CLASS(CPara13Page5);

#undef Q730_PAGE_CLASS

// The window of a page of groups 05 to 13; null for a page of another group.
CParaPage* MakeQ730Page0513(wxWindow* parent, const std::shared_ptr<ParaPageCore>& core);

}  // namespace q730
