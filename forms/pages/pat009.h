// Form 714, page 9 (309): the summary of assets, debts and bases, computed only.
#pragma once

#include "forms/pages/page714.h"

namespace forms {

class PAT009 : public CPage714 {
  Q_OBJECT
 public:
  static constexpr int kCode = 309;
  static constexpr int kEditedHelp = 723;
  explicit PAT009(IPageHost& host, QWidget* parent = nullptr) : CPage714(host, kCode, parent) {}
  // Nothing typed here recalculates.
  int OnBoxEdited(int) override { return 1; }
  // The box under the point opened for editing: the page's context when an editor opened, the
  // program's first topic otherwise.
  int OnHelpHitTest(QPoint point) override { return EditBoxAt(point) ? kEditedHelp : 1; }
};

}  // namespace forms
