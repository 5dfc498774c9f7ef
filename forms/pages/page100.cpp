#include "forms/pages/page100.h"

#include "forms/pages/ord003.h"
#include "forms/pages/ord004.h"
#include "forms/pages/ord005.h"
#include "forms/pages/ord006.h"
#include "forms/pages/ord007.h"
#include "forms/pages/ord008.h"
#include "data/doc/renta_doc.h"

#include "forms/pages/ord001.h"
#include "forms/pages/ord002.h"
#include "forms/pages/ord009.h"
#include "forms/pages/ord010.h"
#include "forms/pages/ord011.h"
#include "forms/pages/ord012.h"
#include "forms/pages/ord013.h"
#include "forms/pages/ord014.h"
#include "forms/pages/ord015.h"
#include "forms/pages/ord016.h"
#include "forms/pages/ord017.h"
#include "forms/pages/firma.h"
#include "forms/pages/ord018.h"
#include "forms/pages/ord020.h"
#include "forms/pages/pagpdf.h"
#include "forms/pages/page_rules.h"

namespace forms {

CPage100::CPage100(IPageHost& host, int pageCode, std::unique_ptr<CBindingTableList> list, QWidget* parent)
    : CRentaVista(host, pageCode, std::move(list), parent) {
  BindHeader(pageCode);
}

void CPage100::BindHeader(int pageCode) {
  // Pages 2 to 16 head every sheet with the NIF and the name of the member shown; page 5 has
  // the reference first.
  if (pageCode < 202 || pageCode > 216) return;
  auto* d = dynamic_cast<doc::CRentaDoc*>(GetDocument());
  if (!d || !Boxes()) return;
  d->FillHeaderIdentification();
  const int nif = pageCode == 205 ? 2 : 1;
  // The first holder's NIF (9 characters), then the name.
  const std::span<const char> header(d->HeaderIdentification());
  Boxes()->BindOutside(nif, header);
  if (header.size() > 9) Boxes()->BindOutside(nif + 1, header.subspan(9));
}

int CPage100::EndEdit(int position, int result) {
  RepaintBoxes();
  if (CPageBoxList* list = BoxList()) list->RefreshBoxStates(position);
  return result;
}

int CPage100::OnBoxSubDialogValue(int /*position*/) {
  if (doc::CProg32Doc* d = GetDocument()) d->Calculate(1);
  return 0;
}

void RegisterForm100Pages() {
  // ORD018, ORD020 and PAGPDF are printed only: never in the document's page list.
  RegisterRulePages<ORD001, ORD002, ORD003, ORD004, ORD005, ORD006, ORD007, ORD008, ORD009, ORD010, ORD011, ORD012,
                    ORD013, ORD014, ORD015, ORD016, ORD017, ORD018, ORD020, PAGPDF, CFirma>();
  RegisterFamilyTableOpeners();
}

}  // namespace forms
