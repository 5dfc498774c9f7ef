// The date a declaration is signed on, typed in three boxes over consecutive fields of the block:
// the day (2 characters), the month's name (10) and the year (4). Several pages of both forms show
// it (form 100's pages 1, 13 and 17, form 714's pages 1 and 11); whichever box of whichever page
// is typed into, the one rule checks it.
#pragma once

#include <cstdint>
#include <optional>

#include "blocks/form100.h"
#include "blocks/form714.h"
#include "forms/pages/page_declaration.h"
#include "forms/view/page_view.h"

namespace forms {

enum class DatePart { Day, Month, Year };

// Checks the part just typed (the year as a year first, then the whole date); a refused part is
// emptied through the declaration's model. The checks' answer: 0 refused.
inline int CheckSigningDate(IPageHost& host, const blocks::RecordDef& record, const blocks::Text& date, DatePart part) {
  constexpr int kDateCheck = 6, kYearCheck = 16;
  struct Field {
    std::size_t offset, width;
  };
  constexpr Field kFields[] = {{0, 2}, {2, 10}, {12, 4}};
  const Field f = kFields[static_cast<int>(part)];
  const std::size_t day = record.offset + date.off;
  int result = part == DatePart::Year ? CheckField(host, kYearCheck, day + f.offset, f.width) : 1;
  if (result) result = CheckField(host, kDateCheck, day, date.width);
  if (!result)
    if (doc::CProg32Doc* d = host.PageDocument()) StoreFill(*d, day + f.offset, 0, f.width);
  return result;
}

// Where the declaration of `model` keeps its signing date (a form-100 or a form-714 block).
struct SigningDateField {
  blocks::RecordDef record;
  blocks::Text date;
};
inline std::optional<SigningDateField> SigningDateOf(const doc::DeclarationModel& model) {
  if (model.Block().size() == f100::kBlockSize) return SigningDateField{f100::Family, f100::family::SigningDate};
  if (model.Block().size() == f714::kBlockSize) return SigningDateField{f714::Personal, f714::personal::SigningDate};
  return std::nullopt;
}

// The part of the declaration's signing date that `box` shows, when it shows one.
inline std::optional<DatePart> SigningDatePartOf(const CBoxField& box, const doc::DeclarationModel& model) {
  const std::optional<SigningDateField> where = SigningDateOf(model);
  if (!where || box.field.target != &model) return std::nullopt;
  const std::size_t day = where->record.offset + where->date.off;
  if (box.field.offset == day) return DatePart::Day;
  if (box.field.offset == day + 2) return DatePart::Month;
  if (box.field.offset == day + 12) return DatePart::Year;
  return std::nullopt;
}

// The signing date's rule on the box just typed into, when it shows a part of the date: 0 refused
// (the part emptied, and said); 1 accepted, or no such box.
inline int CheckSigningDateBox(IPageHost& host, const CBoxField& box) {
  doc::CProg32Doc* d = host.PageDocument();
  if (!d) return 1;
  const std::optional<DatePart> part = SigningDatePartOf(box, d->Model());
  if (!part) return 1;
  const SigningDateField where = *SigningDateOf(d->Model());
  return CheckSigningDate(host, where.record, where.date, *part);
}

}  // namespace forms
