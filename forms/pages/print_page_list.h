// The base of the box lists of the form-100 pages that exist on paper only (ORD018, ORD020,
// PAGPDF): they bind, and derive, check and enable nothing. Besides the block they read what the
// printing keeps in the document for the sheet being printed (copy label and kind, internet copy,
// identification codes, payment barcode text).
#pragma once

#include <span>

#include "blocks/form100.h"
#include "data/doc/renta_doc.h"
#include "forms/pages/page100.h"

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

class CPrintPageList : public CBindingTableList {
 public:
  CPrintPageList(int pageCode, std::span<const std::uint8_t> block, doc::CRentaDoc* document, int memberIndex)
      : CBindingTableList(pageCode, block, memberIndex), document_(document) {}

 protected:
  // Unbinds every box and makes it read-only (the tables released first on a rebind).
  void UnbindAll(int rebind);
  // Binds `table` at occurrence `k`; a field outside the block stays unbound.
  void BindTable(std::span<const FieldBinding> table, int k);
  // Binds box `position` to a text the document or the list keeps outside the block, to show.
  void Bind(int position, std::span<const char> text);
  // Binds box `position` to the `width` bytes at `offset` of the block (unbound outside it).
  void BindBlock(int position, std::size_t offset, std::size_t width);
  // The member the list shows: its own when fixed to one, else the shown member (0: none).
  int Member() const;
  // The sheet state of the document; an idle one (no copy being printed) without a document.
  doc::CRentaDoc::PrintSheet& Sheet();
  // The copy label of the sheet and the identification codes of the declarant and the spouse (a
  // position 0 binds nothing).
  void BindSheetLabels(int copyLabel, int declarantCode, int spouseCode = 0);
  doc::CRentaDoc* Document() const { return document_; }
  doc::DeclarationRef Declaration() const { return document_ ? document_->Declaration() : doc::DeclarationRef(); }

 private:
  doc::CRentaDoc* document_;
  doc::CRentaDoc::PrintSheet idle_;
};

// The document of the host when it is a form-100 document.
doc::CRentaDoc* RentaDocument(IPageHost& host);

// A page printed only, its list reading the host's form-100 document.
template <class List>
class CPrintPage : public CPage100 {
 public:
  static constexpr int kCode = List::kCode;
  explicit CPrintPage(IPageHost& host, QWidget* parent = nullptr)
      : CPage100(host, kCode, std::make_unique<List>(HostBlock(host), RentaDocument(host)), parent) {}
};

}  // namespace forms
