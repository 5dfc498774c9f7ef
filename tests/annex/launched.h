// Opens an annex dialog the way a box does: through a launcher edit named after its launch entry,
// on a fixture block, with a script run on the modal dialog once it is on screen.
#pragma once

#include <QAbstractButton>
#include <QTest>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launch_support.h"
#include "support/ui_helpers.h"
#include "ui/launcher_edit.h"
#include "support/test_bytes.h"
#include "ui/template_dlg.h"

namespace annextest {

struct Launched {
  int result = 0;         // what the launch returned
  int dialogResult = -1;  // how the dialog ended
};

// `descriptor`: "NAME", "NAME*n" or "NAME*n*m" (variant index n, holder mode m). The launcher lies
// in `over` (a window with the test's declaration, as a page is) or in no window.
inline Launched LaunchOn(QWidget* over, const std::string& descriptor, std::vector<std::uint8_t>& block,
                       const std::function<void(CTemplateDlg&)>& script) {
  Launched out;
  CDialogLauncherEdit l(8, 2, descriptor);
  if (over) l.setParent(over);
  qxtest::TestBytes bytes(block);
  l.HandOver(ui::RecordBytes{doc::BindBytes(bytes, 0, block.size())});
  qxtest::WhenModal([&](QWidget* m) {
    auto* d = dynamic_cast<CTemplateDlg*>(m);
    ASSERT_NE(d, nullptr);
    script(*d);
    out.dialogResult = d->result();
    if (d->isVisible()) static_cast<QAbstractButton*>(d->GetDlgItem(ui::IDCANCEL))->click();
  });
  out.result = l.Launch();
  return out;
}
inline Launched LaunchOn(const std::string& descriptor, std::vector<std::uint8_t>& block,
                       const std::function<void(CTemplateDlg&)>& script) {
  return LaunchOn(nullptr, descriptor, block, script);
}

}  // namespace annextest
