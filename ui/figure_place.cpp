#include "ui/figure_place.h"

#include <algorithm>

#include "data/doc/declaration_model.h"
#include "ui/box_field.h"

namespace ui {

TypedTarget FigurePlace(const CBoxField* box, const LaunchEntry& entry, const HandedRef& block, std::size_t bytes,
                        int shownMember) {
  using Kind = TypedTarget::Kind;
  const BoxesShow& shows = entry.boxesShow;
  // What the dialog says of every box that opens it comes first: a box cannot show a field of a
  // dialog that works out what all of them show.
  switch (shows.kind) {
    case BoxesShow::Kind::WorkedOut: return {Kind::Nowhere};
    // The dialog's own amount, in whichever copy it keeps (a row's record may be shorter).
    case BoxesShow::Kind::From: return {Kind::Field, shows.amount, 0};
    case BoxesShow::Kind::Own: break;
  }
  if (box) {
    switch (box->shows.kind) {
      case AnnexField::Kind::At: return {Kind::Field, box->shows.offset, bytes};
      case AnnexField::Kind::Computed: return {Kind::Nowhere};
      // A joint figure no member types: the family unit's view takes it, a member's view works it out.
      case AnnexField::Kind::JointAt:
        return shownMember == doc::kFamilyUnit ? TypedTarget{Kind::Field, box->shows.offset, bytes} : TypedTarget{Kind::Nowhere};
      case AnnexField::Kind::Unsaid: break;
    }
    // The field the box lies at, in the record it hands (a member's amount in the member's slot).
    const int slot = std::max(box->NumberSlot(), 0);
    const char type = box->TypeLetter();
    const std::size_t memberStride = type == 'F' || type == 'R' || type == 'M' ? 8 : 0;
    const std::size_t at = box->field.offset + static_cast<std::size_t>(slot) * memberStride;
    if (bytes > 0 && block && box->field.target && box->field.target == block.Target() && at >= block.Offset() &&
        at < block.Offset() + bytes)
      return {Kind::Field, at - block.Offset(), bytes};
  }
  if (shows.amount != BoxesShow::kNoAmount) return {Kind::Field, shows.amount, 0};
  return {Kind::Nowhere};
}

}  // namespace ui
