// The declaration a page works on. A page's box list reaches it through the view it is shown in,
// a list on no page (a filing page's) through the one its maker gave it. Whatever a page rule
// writes goes through the declaration's model: a run of the rules is one transaction, so that the
// listeners hear of what it wrote once and the declaration becomes modified by it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "blocks/field.h"
#include "data/doc/field_ref.h"
#include "forms/view/box_list.h"
#include "ui/box_field.h"
#include "forms/view/page_view.h"
#include "ui/declaration_of.h"

namespace forms {

// The block of the document a page's host holds, for its box list to bind; empty without one.
inline std::span<const std::uint8_t> DocumentBlock(IPageHost& host) {
  doc::CProg32Doc* d = host.PageDocument();
  return d ? d->Block() : std::span<const std::uint8_t>();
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

// Binds `box` to the `width` bytes at `offset` of the declaration's block, through its model;
// unbound without one or outside the block.
inline void BindToBlock(CBoxField* box, doc::DeclarationModel* model, std::size_t offset, std::size_t width) {
  if (!box) return;
  if (model && offset <= model->Block().size() && width <= model->Block().size() - offset)
    box->Bind(doc::BindBytes(*model, offset, width));
  else
    box->Unbind();
}
// Binds `box` to `field` of `record`.
template <typename Field>
void BindToBlock(CBoxField* box, doc::DeclarationModel* model, const blocks::RecordDef& record, const Field& field) {
  BindToBlock(box, model, record.offset + field.off, doc::field_kind::WidthOf(field));
}

// Where `record` starts in a block read as const, and one of its fields.
inline const std::uint8_t* RecordIn(std::span<const std::uint8_t> block, const blocks::RecordDef& record) {
  return blocks::at(block.data(), record.offset);
}
template <typename Field>
auto Get(std::span<const std::uint8_t> block, const blocks::RecordDef& record, const Field& field) {
  return field.get(RecordIn(block, record));
}

// One run of a page's rules (an edit, a mark changed, a value cleared): what they store is one
// change of the declaration, announced once when the run ends. Rules never take back what they
// wrote, so the run always commits.
class RuleRun {
 public:
  explicit RuleRun(doc::CProg32Doc* d) {
    if (d) tx_.emplace(d->Model());
  }
  explicit RuleRun(doc::DeclarationModel* model) {
    if (model) tx_.emplace(*model);
  }
  ~RuleRun() {
    if (tx_) tx_->Commit();
  }
  RuleRun(const RuleRun&) = delete;
  RuleRun& operator=(const RuleRun&) = delete;

 private:
  std::optional<doc::DeclarationModel::Transaction> tx_;
};

// `count` bytes of `value` at `offset` of the block, through the model.
inline void StoreFill(doc::CProg32Doc& d, std::size_t offset, std::uint8_t value, std::size_t count) {
  d.Model().Store(offset, std::vector<std::uint8_t>(count, value));
}
// A text field of `record` filled with `value` bytes.
inline void StoreFill(doc::DeclarationModel& model, const blocks::RecordDef& record, const blocks::Text& field,
                      std::uint8_t value) {
  model.Store(record.offset + field.off, std::vector<std::uint8_t>(field.width, value));
}
inline void StoreFill(doc::CProg32Doc& d, const blocks::RecordDef& record, const blocks::Text& field,
                      std::uint8_t value) {
  StoreFill(d, record.offset + field.off, value, field.width);
}

// The document's field check `number` on a copy of the `width` bytes at `offset` of the block (one
// zero byte after them): what the check rewrites (a refused value emptied, rows selected) is stored
// through the model. The check's answer: 0 refused.
inline int CheckField(IPageHost& host, int number, std::size_t offset, std::size_t width) {
  doc::CProg32Doc* d = host.PageDocument();
  const std::span<const std::uint8_t> block = d ? d->Block() : std::span<const std::uint8_t>();
  if (offset > block.size() || width > block.size() - offset) return host.RunFieldCheck(number, nullptr);
  std::vector<std::uint8_t> value(block.begin() + static_cast<std::ptrdiff_t>(offset),
                                  block.begin() + static_cast<std::ptrdiff_t>(offset + width));
  value.push_back(0);
  const int result = host.RunFieldCheck(number, value.data());
  d->Model().Store(offset, std::span<const std::uint8_t>(value).first(width));
  return result;
}
// The check of a field of `record`.
template <typename Field>
int CheckField(IPageHost& host, int number, const blocks::RecordDef& record, const Field& field) {
  return CheckField(host, number, record.offset + field.off, field.width);
}

}  // namespace forms
