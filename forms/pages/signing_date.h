// The date a declaration is signed on, typed in three boxes over consecutive fields of the block:
// the day (2 characters), the month's name (10) and the year (4).
#pragma once

#include <cstdint>
#include <vector>

#include "forms/pages/page_declaration.h"
#include "forms/view/page_view.h"

namespace forms {

enum class DatePart { Day, Month, Year };

// Checks the part just typed (the year as a year first, then the whole date); a refused part is
// emptied, through the declaration's model when there is one. The checks' answer: 0 refused.
inline int CheckSigningDate(IPageHost& host, std::uint8_t* day, DatePart part) {
  constexpr int kDateCheck = 6, kYearCheck = 16;
  struct Field {
    std::size_t offset, width;
  };
  constexpr Field kFields[] = {{0, 2}, {2, 10}, {12, 4}};
  const Field f = kFields[static_cast<int>(part)];
  int result = part == DatePart::Year ? host.RunFieldCheck(kYearCheck, day + f.offset) : 1;
  if (result) result = host.RunFieldCheck(kDateCheck, day);
  if (!result) {
    doc::CProg32Doc* d = host.PageDocument();
    ui::StoreBytes(d ? d->Declaration() : doc::DeclarationRef(), day + f.offset, std::vector<std::uint8_t>(f.width));
  }
  return result;
}

}  // namespace forms
