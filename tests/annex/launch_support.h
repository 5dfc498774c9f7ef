// Opening an annex dialog the way the program does: a launcher edit naming its dialog, over a
// fixture declaration whose bytes outside the annex block must never change.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "blocks/form100.h"
#include "support/member_view.h"
#include "support/ui_helpers.h"
#include "ui/launch_table.h"
#include "ui/launcher_edit.h"
#include "ui/template_dlg.h"
#include "support/model_access.h"
#include "support/test_bytes.h"
#include "ui/annex_dlg.h"
#include "ui/declaration_of.h"

namespace annextest {

// A whole form-100 block, every byte a pattern, published as the open declaration's block.
class FixtureDeclaration {
 public:
  FixtureDeclaration() : bytes(testfix::RawBlock(published_.Model())) { std::fill(bytes.begin(), bytes.end(), 0xA5); }
  FixtureDeclaration(const FixtureDeclaration&) = delete;
  FixtureDeclaration& operator=(const FixtureDeclaration&) = delete;
  std::uint8_t* at(std::size_t offset) { return bytes.data() + offset; }
  // A window over this declaration, as a page is.
  QWidget* Host() { return published_.Host(); }

 private:
  qxtest::PublishedDeclaration published_;

 public:
  qxtest::BlockBytes bytes;
};

inline void Press(CTemplateDlg& d, int id) {
  auto* b = d.Item<QAbstractButton>(id);
  ASSERT_NE(b, nullptr) << id;
  b->click();
}

// Runs `act` in the dialog that a launcher edit named `descriptor` opens on what it is handed (a
// record or a pointer list); returns what the launcher returned. The launcher lies in `over` (a
// window with the test's declaration, as a page is) or in no window.
inline int Launch(QWidget* over, const char* descriptor, const ui::Handing& handed, std::function<void(CTemplateDlg&)> act) {
  CDialogLauncherEdit launcher(8, 2, descriptor);
  if (over) launcher.setParent(over);
  launcher.HandOver(handed);
  qxtest::WhenModal([&](QWidget* m) {
    auto* d = dynamic_cast<CTemplateDlg*>(m);
    ASSERT_NE(d, nullptr);
    act(*d);
    if (d->isVisible()) Press(*d, ui::IDCANCEL);
  });
  return launcher.Launch();
}
inline int Launch(QWidget* over, const char* descriptor, ui::AnnexPointerList* list, std::function<void(CTemplateDlg&)> act) {
  return Launch(over, descriptor, ui::Handing(list), std::move(act));
}
// A record of `over`'s declaration, named by where the fixture put it.
inline int Launch(QWidget* over, const char* descriptor, std::uint8_t* at, std::function<void(CTemplateDlg&)> act) {
  return Launch(over, descriptor, ui::RecordBytes{qxtest::InDeclaration(over, at)}, std::move(act));
}
// Bytes the test owns.
inline int Launch(QWidget* over, const char* descriptor, std::span<std::uint8_t> record, std::function<void(CTemplateDlg&)> act) {
  qxtest::TestBytes bytes(record);
  return Launch(over, descriptor, ui::RecordBytes{doc::BindBytes(bytes, 0, record.size())}, std::move(act));
}

// Focus, keys, Tab: the edit stores its value as it loses the focus.
inline void TypeInto(CTemplateDlg& d, int id, const QString& keys) {
  QWidget* e = d.GetDlgItem(id);
  ASSERT_NE(e, nullptr) << id;
  e->setFocus();
  QTest::keyClicks(e, keys);
  QTest::keyClick(e, Qt::Key_Tab);
}


}  // namespace annextest
