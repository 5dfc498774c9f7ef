#include "forms/pages/print_page_list.h"

#include <algorithm>

#include "ui/box_field.h"

namespace forms {

void CPrintPageList::UnbindAll(int rebind) {
  if (rebind) ReleasePageData();
  for (int i = 0; i < GetSize(); ++i) {
    GetAt(i)->data = nullptr;
    GetAt(i)->option = nullptr;
    GetAt(i)->SoloLectur = 1;
  }
}

void CPrintPageList::Bind(int position, void* data) {
  if (CBoxField* box = Position(position)) box->data = data;
}

void CPrintPageList::BindTable(std::span<const FieldBinding> table, int k) {
  const std::span<std::uint8_t> block = Block();
  for (const FieldBinding& f : table) {
    CBoxField* box = Position(f.position);
    if (!box) continue;
    const std::size_t at = f.offset + static_cast<std::size_t>(k) * f.stride;
    const char type = box->TypeLetter();
    const std::size_t width = type == 'F' || type == 'R' ? 8 : std::max<std::size_t>(1, f.stride);
    box->data = at + width <= block.size() ? block.data() + at : nullptr;
  }
}

void CPrintPageList::BindSheetLabels(int copyLabel, int declarantCode, int spouseCode) {
  doc::CRentaDoc::PrintSheet& sheet = Sheet();
  Bind(copyLabel, sheet.copyLabel.data());
  if (declarantCode) Bind(declarantCode, sheet.identificationCodes[0].data());
  if (spouseCode) Bind(spouseCode, sheet.identificationCodes[1].data());
}

int CPrintPageList::Member() const {
  if (fixedMember && memberIndex >= 1 && memberIndex <= 5) return memberIndex;
  return Declaration().ShownMember();
}

doc::CRentaDoc::PrintSheet& CPrintPageList::Sheet() { return document_ ? document_->PrintSheetState() : idle_; }

doc::CRentaDoc* RentaDocument(IPageHost& host) { return dynamic_cast<doc::CRentaDoc*>(host.PageDocument()); }

}  // namespace forms
