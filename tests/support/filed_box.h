// What a form-100 filing file carries in one box: the field of page `page`'s box `position`, where
// the layout lays it after the page's record head ("<P202" ...). A box the layout reads more than
// once (a repeated block) is read at its first place.
#pragma once

#include <string>

#include "data/db/ado.h"
#include "support/filing_layout_walk.h"

namespace qxtest {

inline std::string FiledBox(db::CAdoConnection& local, const std::string& text, int page, int position) {
  // Built by appending: the optimiser misreads `" " + std::to_string(...)` as an overlapping copy.
  const std::string number = std::to_string(page);
  const std::string code = std::string(" ").append(number);
  std::size_t place = 0;
  for (const LayoutStep& r : ReadLayoutSteps(local, "internet")) {
    if (r.page != code) continue;
    const std::size_t length = static_cast<std::size_t>(r.kind == 'D' ? r.length + r.decimals : r.kind == 'R' ? 2 : r.length);
    if (r.position == position && r.kind != 'C') {
      const std::size_t record = text.find(std::string("<P").append(number));
      return record == std::string::npos ? std::string("no page ").append(number) : text.substr(record + place, length);
    }
    place += length;
  }
  return std::string("no box ").append(std::to_string(position)).append(" in the layout");
}

}  // namespace qxtest
