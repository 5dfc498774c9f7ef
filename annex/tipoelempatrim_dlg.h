// The kind of a transferred asset element (the rows of the capital-gains pages): a code '1' to '7'
// (0 for none), chosen with one radio group that spans the two group boxes (elements assigned to
// activities or not).
#pragma once

#include "ui/annex_dlg.h"

class CSelStrEdit;

namespace annex::tipoelempatrim {
inline constexpr std::size_t kBlockSize = 1;
inline constexpr blocks::U8 Kind{0};
}  // namespace annex::tipoelempatrim

class CTipoelempatrimDlg : public ui::CAnnexDlg {
  Q_OBJECT
 public:
  static constexpr int kId = 312;
  explicit CTipoelempatrimDlg(const ui::AnnexArgs& args);

  // The selection edit's opener: the kind byte of the row the box hands goes in, the code chosen
  // comes back there after OK (1 OK, 2 cancelled or nothing to edit).
  static int OpenFor(CSelStrEdit& edit);
};
