// The declaration a page works on. A page's box list reaches it through the view it is shown in,
// a list on no page (a filing page's) through the one its maker gave it; the bytes a page rule writes beside the box
// being edited go through the model, so that its listeners hear of them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "forms/view/box_list.h"
#include "forms/view/page_view.h"
#include "ui/declaration_of.h"

namespace forms {

// The block of the document a page's host holds; empty without one.
inline std::span<std::uint8_t> DocumentBlock(IPageHost& host) {
  doc::CProg32Doc* d = host.PageDocument();
  return d ? d->MutableBlock() : std::span<std::uint8_t>();
}

inline doc::DeclarationRef DeclarationOf(const CHolderPageBoxList& list) { return list.Declaration(); }

// The member a list shows: the member it is fixed to (1-5), else the member shown.
inline int ShownMemberOf(const CHolderPageBoxList& list) {
  if (list.fixedMember && list.memberIndex >= 1 && list.memberIndex <= 5) return list.memberIndex;
  return DeclarationOf(list).ShownMember();
}
// The slot (0-4) of the member a list shows; 0 without one.
inline int ShownSlotOf(const CHolderPageBoxList& list) {
  const int shown = ShownMemberOf(list);
  return shown >= 1 ? shown - 1 : 0;
}

// Stores `bytes` at `at`: through the model inside the document's block, in place elsewhere.
inline void StoreAt(doc::CProg32Doc& d, const std::uint8_t* at, std::span<const std::uint8_t> bytes) {
  ui::StoreBytes(d.Declaration(), const_cast<std::uint8_t*>(at), bytes);
}
inline void StoreByte(doc::CProg32Doc& d, const std::uint8_t* at, std::uint8_t value) { StoreAt(d, at, {&value, 1}); }
// `count` bytes of `value` from `at`.
inline void StoreFill(doc::CProg32Doc& d, const std::uint8_t* at, std::uint8_t value, std::size_t count) {
  StoreAt(d, at, std::vector<std::uint8_t>(count, value));
}

}  // namespace forms
