// The base of the rules of the form-100 pages that exist on paper only (ORD018, ORD020, PAGPDF):
// they bind, and derive, check and enable nothing. Besides the block they read what the
// printing keeps in the document for the sheet being printed (copy label and kind, internet copy,
// identification codes, payment barcode text).
#pragma once

#include <span>

#include "blocks/form100.h"
#include "data/doc/renta_doc.h"
#include "forms/pages/page_rules.h"

namespace forms {

// Block offsets of fields of the family record, of sections N and Q, of the result and of the
// summary.
namespace printed {
constexpr std::size_t F(std::size_t o) { return f100::Family.offset + o; }
constexpr std::size_t R(std::size_t o) { return f100::Result.offset + o; }
constexpr std::size_t N(std::size_t o) { return f100::SectionN.offset + o; }
constexpr std::size_t Q(std::size_t o) { return f100::SectionQ.offset + o; }
constexpr std::size_t S(std::size_t o) { return f100::Summary.offset + o; }
}  // namespace printed

// A box bound to a field of the block: at `offset` + k x `stride`, k the list's occurrence.
struct FieldBinding {
  int position;
  std::size_t offset;
  std::size_t stride;
};

// The rules of a printed page: they bind every box themselves, read-only.
class CPrintRules : public CPageRules {
 public:
  // `document`: the form-100 document whose sheet is printed; without one, its view's document's.
  CPrintRules(int pageCode, PageTraits::HolderMode holderMode, doc::CRentaDoc* document)
      : CPageRules(pageCode, {.holderMode = holderMode, .bindsBoxes = true}), document_(document) {}
  void ShownBy(IPageHost& host) override;

 protected:
  // Unbinds every box and makes it read-only (the tables released first on a rebind).
  void UnbindAll(int rebind);
  // Binds `table` at occurrence `k`; a field outside the block stays unbound.
  void BindTable(std::span<const FieldBinding> table, int k);
  // Binds box `position` to a text the document or the rules keep outside the block, to show.
  void Bind(int position, std::span<const char> text);
  // Binds box `position` to the `width` bytes at `offset` of the block (unbound outside it).
  void BindBlock(int position, std::size_t offset, std::size_t width);
  // The member printed: the list's own when fixed to one, else the shown member (0: none).
  int Member() const;
  // The slot a per-member field is bound at.
  int Occurrence() const { return Boxes().Occurrence(); }
  // The sheet state of the document; an idle one (no copy being printed) without a document.
  doc::CRentaDoc::PrintSheet& Sheet();
  // The copy label of the sheet and the identification codes of the declarant and the spouse (a
  // position 0 binds nothing).
  void BindSheetLabels(int copyLabel, int declarantCode, int spouseCode = 0);
  doc::CRentaDoc* Document() const { return document_; }
  doc::DeclarationRef PrintedDeclaration() const {
    return document_ ? document_->Declaration() : doc::DeclarationRef();
  }

 private:
  doc::CRentaDoc* document_;
  doc::CRentaDoc::PrintSheet idle_;
};

}  // namespace forms
