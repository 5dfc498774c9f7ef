// The date a declaration is signed on, typed in three boxes over consecutive fields of the block:
// the day (2 characters), the month's name (10) and the year (4).
#pragma once

#include <cstdint>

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

}  // namespace forms
