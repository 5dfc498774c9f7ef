#include "forms/filing/filing_pages.h"

#include <memory>

#include "data/doc/declaration_model.h"

#include "forms/pages/firma.h"
#include "forms/pages/ord001.h"
#include "forms/pages/ord002.h"
#include "forms/pages/ord003.h"
#include "forms/pages/ord004.h"
#include "forms/pages/ord005.h"
#include "forms/pages/ord006.h"
#include "forms/pages/ord007.h"
#include "forms/pages/ord008.h"
#include "forms/pages/ord010.h"
#include "forms/pages/ord013.h"
#include "forms/pages/ord014.h"
#include "forms/pages/ord015.h"
#include "forms/pages/ord016.h"
#include "forms/pages/ord017.h"
#include "forms/pages/pat011.h"
#include "forms/pages/page_rules.h"
#include "forms/view/form_views.h"

namespace forms {

namespace {

// The list the page's view shows, with its own bindings, row tables and continuation sheets, so
// that the file holds what the printed sheets hold.
std::unique_ptr<CBindingTableList> PageList(int pageCode, std::span<const std::uint8_t> block, int member) {
  switch (pageCode) {
    case 201: return RulesList<ORD001>(block, member);
    case 202: return RulesList<ORD002>(block, member);
    case 203: return RulesList<ORD003>(block, member);
    case 204: return RulesList<ORD004>(block, member);
    case 205: return RulesList<ORD005>(block, member);
    case 206: return RulesList<ORD006>(block, member);
    case 207: return RulesList<ORD007>(block, member);
    case 208: return RulesList<ORD008>(block, member);
    case 210: return RulesList<ORD010>(block, member);
    case 213: return RulesList<ORD013>(block, member);
    case 214: return RulesList<ORD014>(block, member);
    case 215: return RulesList<ORD015>(block, member);
    case 216: return RulesList<ORD016>(block, member);
    case 217: return RulesList<ORD017>(block, member);
    case CFirma::kCode: return RulesList<CFirma>(block, member);
    case 311: return RulesList<PAT011>(block, -1);
    default: return std::make_unique<CBindingTableList>(pageCode, block, pageCode > 300 ? -1 : member);
  }
}

}  // namespace

FilingPageFactory BindingTableFilingPages(BoxTables tables, std::span<const std::uint8_t> block,
                                          doc::DeclarationRef declaration) {
  return [tables = std::move(tables), block, declaration](int pageCode, int member) -> std::unique_ptr<IFilingPage> {
    std::unique_ptr<CBindingTableList> list = PageList(pageCode, block, member);
    list->SetTables(tables);
    list->SetDeclaration(declaration);
    // A page without box definitions has nothing to file: no message.
    if (CPageBoxList::PageHasBoxes(tables.local, pageCode)) list->LoadBoxesNoGeometry(pageCode);
    return std::make_unique<BoxListFilingPage<CBindingTableList>>(std::move(list));
  };
}

void ReadPrivateCopy(FilingContext& c, const doc::DeclarationModel& open, bool form100, BoxTables tables) {
  auto copy = std::make_shared<doc::DeclarationModel>(open.Block().size());
  copy->SetHousehold(open.Household(), open.FamilyUnitCopy());
  copy->SetModality(open.Modality());
  copy->SetShownMember(open.ShownMember(), open.MemberView());
  copy->Load(open.Block());
  const doc::DeclarationRef declaration(copy.get(), form100);
  c.block = copy->Block();
  if (form100)
    c.showMember = [copy](int m) {
      const int before = copy->ShownMember();
      copy->SetShownMember(m, m == doc::kFamilyUnit ? 1 : 0);
      return before;
    };
  tables.declaration = declaration;
  c.pages = [copy, pages = BindingTableFilingPages(std::move(tables), {}, declaration)](int code, int m) {
    return pages(code, m);
  };
}

}  // namespace forms
