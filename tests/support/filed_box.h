// What a form-100 filing file carries in one box: the field of page `page`'s box `position`, where
// the layout lays it after the page's record head ("<P202" ...). A box the layout reads more than
// once (a repeated block) is read at its first place.
#pragma once

#include <string>

#include "data/db/ado.h"
#include "support/filing_layout_walk.h"

namespace qxtest {

inline std::string FiledBox(db::CAdoConnection& local, const std::string& text, int page, int position) {
  const std::string code = " " + std::to_string(page);
  std::size_t place = 0;
  for (const LayoutStep& r : ReadLayoutSteps(local, "internet")) {
    if (r.page != code) continue;
    const std::size_t length = static_cast<std::size_t>(r.kind == 'D' ? r.length + r.decimals : r.kind == 'R' ? 2 : r.length);
    if (r.position == position && r.kind != 'C') {
      const std::size_t record = text.find("<P" + std::to_string(page));
      return record == std::string::npos ? "no page " + std::to_string(page) : text.substr(record + place, length);
    }
    place += length;
  }
  return "no box " + std::to_string(position) + " in the layout";
}

}  // namespace qxtest
