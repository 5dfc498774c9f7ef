#include "forms/pages/print_page_list.h"

#include <algorithm>

#include "ui/box_field.h"

namespace forms {

void CPrintPageList::UnbindAll(int rebind) {
  if (rebind) ReleasePageData();
  for (int i = 0; i < GetSize(); ++i) {
    GetAt(i)->Unbind();
    GetAt(i)->option = nullptr;
    GetAt(i)->SoloLectur = 1;
  }
}

void CPrintPageList::Bind(int position, std::span<const char> text) { BindShown(Position(position), text); }

void CPrintPageList::BindBlock(int position, std::size_t offset, std::size_t width) {
  BindToBlock(Position(position), Declaration().Model(), offset, width);
}

void CPrintPageList::BindTable(std::span<const FieldBinding> table, int k) {
  for (const FieldBinding& f : table) {
    CBoxField* box = Position(f.position);
    if (!box) continue;
    const char type = box->TypeLetter();
    const std::size_t width = type == 'F' || type == 'R' ? 8 : std::max<std::size_t>(1, f.stride);
    BindBlock(f.position, f.offset + static_cast<std::size_t>(k) * f.stride, width);
  }
}

void CPrintPageList::BindSheetLabels(int copyLabel, int declarantCode, int spouseCode) {
  doc::CRentaDoc::PrintSheet& sheet = Sheet();
  Bind(copyLabel, sheet.copyLabel);
  if (declarantCode) Bind(declarantCode, sheet.identificationCodes[0]);
  if (spouseCode) Bind(spouseCode, sheet.identificationCodes[1]);
}

int CPrintPageList::Member() const {
  if (fixedMember && memberIndex >= 1 && memberIndex <= 5) return memberIndex;
  return Declaration().ShownMember();
}

doc::CRentaDoc::PrintSheet& CPrintPageList::Sheet() { return document_ ? document_->PrintSheetState() : idle_; }

doc::CRentaDoc* RentaDocument(IPageHost& host) { return dynamic_cast<doc::CRentaDoc*>(host.PageDocument()); }

}  // namespace forms
