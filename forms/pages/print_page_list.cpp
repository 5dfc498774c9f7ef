/*
 * Binds the boxes of printed pages read-only. A page first clears its boxes, then binds them from
 * a table of block offsets or to texts of the print sheet; the block comes from the document given
 * at construction or, failing that, from the host.
 */
#include "forms/pages/print_page_list.h"

#include <algorithm>

#include "ui/box_field.h"

namespace forms {

void CPrintRules::ShownBy(IPageHost& host) {
  // A document of another type leaves this null, and Sheet() then answers the idle sheet.
  if (!document_) document_ = dynamic_cast<doc::CRentaDoc*>(host.PageDocument());
}

void CPrintRules::UnbindAll(int rebind) {
  CPageRulesList& list = Boxes();
  if (rebind) list.ReleasePageData();
  for (int i = 0; i < list.GetSize(); ++i) {
    list.GetAt(i)->Unbind();
    list.GetAt(i)->option = nullptr;
    list.GetAt(i)->SoloLectur = 1;
  }
}

void CPrintRules::Bind(int position, std::span<const char> text) { Boxes().BindShown(Position(position), text); }

void CPrintRules::BindBlock(int position, std::size_t offset, std::size_t width) {
  BindToBlock(Position(position), PrintedDeclaration().Model(), offset, width);
}

void CPrintRules::BindTable(std::span<const FieldBinding> table, int k) {
  for (const FieldBinding& f : table) {
    CBoxField* box = Position(f.position);
    if (!box) continue;
    const char type = box->TypeLetter();
    // Types F and R take 8 bytes whatever the stride; others take the stride, at least 1. With
    // offset 100, stride 4 and k = 2 the field starts at 108.
    const std::size_t width = type == 'F' || type == 'R' ? 8 : std::max<std::size_t>(1, f.stride);
    BindBlock(f.position, f.offset + static_cast<std::size_t>(k) * f.stride, width);
  }
}

void CPrintRules::BindSheetLabels(int copyLabel, int declarantCode, int spouseCode) {
  doc::CRentaDoc::PrintSheet& sheet = Sheet();
  Bind(copyLabel, sheet.copyLabel);
  if (declarantCode) Bind(declarantCode, sheet.identificationCodes[0]);
  if (spouseCode) Bind(spouseCode, sheet.identificationCodes[1]);
}

int CPrintRules::Member() const {
  const CPageRulesList& list = Boxes();
  // An index outside 1 to 5 falls back to the shown member.
  if (list.fixedMember && list.memberIndex >= 1 && list.memberIndex <= 5) return list.memberIndex;
  return PrintedDeclaration().ShownMember();
}

doc::CRentaDoc::PrintSheet& CPrintRules::Sheet() { return document_ ? document_->PrintSheetState() : idle_; }

}  // namespace forms
