// A figure typed into the box that opens a row dialog, before any row has a holder: it lands in
// the first amount that takes it whole, the row's rules leave it there while it has the focus, and
// the holder chosen afterwards keeps it.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "annex/housing_accounts_dlg.h"
#include "annex/imasd_dlg.h"
#include "annex/impurentas_dlg.h"
#include "annex/maternidad_dlg.h"
#include "annex_fixture.h"
#include "data/doc/declaration_model.h"
#include "launch_support.h"
#include "support/focus_typist.h"
#include "support/member_view.h"
#include "support/test_bytes.h"
#include "support/ui_helpers.h"
#include "support/wait.h"
#include "ui/annex_dlg.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/launch_table.h"
#include "ui/launcher_edit.h"
#include "ui/typed_opening.h"

namespace {

class TypedFigureInRows : public annextest::AnnexTest {
 protected:
  qxtest::MemberView view{doc::kFamilyUnit, {1, 1, 1, 0, 0}};  // the couple's family view: rows editable
};

// A figure typed into a box that names no field of a dialog of several amounts (a count and an
// amount, two research rows, a share in percent, a holder and amounts) goes to none of them: each
// would be a guess. The dialog opens where it starts.
TEST_F(TypedFigureInRows, AFigureForNoNamedFieldGoesToNoneOfSeveralAmounts) {
  struct Case {
    const char* descriptor;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"IDD_MATERNIDAD", annex::maternidad::kBlockSize},
      {"IDD_IMASD*1", annex::imasd::kBlockSize},
      {"IDD_IMPURENTAS", 432},
      {"IDD_OBRAMINU", 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptor);
    std::vector<std::uint8_t> block(c.bytes, 0);
    const std::vector<std::uint8_t> before = block;
    const ui::TypedIntoNextDialog typed(QStringLiteral("7351"), ui::TypedKind::Figure);
    annextest::Launch(view.Host(), c.descriptor, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      EXPECT_TRUE(qxtest::WaitUntil([&] { return d.isActiveWindow(); }));
      qxtest::DeliverQueued();
      for (QLineEdit* e : d.findChildren<QLineEdit*>())
        EXPECT_NE(QString(e->text()).remove(u'.').trimmed(), QStringLiteral("7351")) << "control " << ui::ControlId(e);
    });
    EXPECT_EQ(block, before);
  }
}

// Every amount the launch table names for the boxes that open a dialog (ui::BoxesShow: the dialog's
// only amount, or the one every box shows a value worked out from) is a field of figures of that
// dialog: a figure typed into a launcher that names no field of its own lands in it, whole.
TEST_F(TypedFigureInRows, EveryAmountTheLaunchTableNamesTakesTheFigureTypedIntoItsLauncher) {
  std::vector<std::uint8_t> block(4096, 0), items(8 + 1 + 256, 0);
  qxtest::TestBytes blockBytes(block), itemBytes(items);
  ui::AnnexPointerList list{doc::BindBytes(blockBytes, 0, block.size()), doc::BindBytes(itemBytes, 0, 8),
                            doc::BindBytes(itemBytes, 9, 256), 0, 2};
  int named = 0;
  for (const ui::LaunchEntry& e : ui::LaunchTable()) {
    if (e.kind != ui::LaunchKind::Standard || e.boxesShow.amount == ui::BoxesShow::kNoAmount) continue;
    SCOPED_TRACE(e.name);
    ++named;
    std::fill(block.begin(), block.end(), 0);
    list.item1 = e.list == ui::LaunchList::Byte ? doc::BindBytes(itemBytes, 8, 1) : doc::BindBytes(itemBytes, 0, 8);
    // A dialog of variants opened as its boxes name it: variant 2, the one page 14's savings
    // account opens (only there are its holders typed, which open its amounts).
    CDialogLauncherEdit launcher(8, 2, std::string(e.name) + (e.variant ? "*2" : ""));
    launcher.setParent(view.Host());
    if (e.list == ui::LaunchList::None) launcher.HandOver(ui::RecordBytes{doc::BindBytes(blockBytes, 0, block.size())});
    else launcher.HandOver(&list);
    std::optional<std::size_t> heldAt;
    const ui::TypedIntoNextDialog typed(QStringLiteral("7351"), ui::TypedKind::Figure);
    qxtest::WhenModal([&](QWidget* m) {
      EXPECT_TRUE(qxtest::WaitUntil([&] { return m->isActiveWindow(); }));
      qxtest::DeliverQueued();
      std::size_t first = 0, stride = 0;
      if (auto* rows = dynamic_cast<ui::CAnnexRowsDlg*>(m)) {
        first = rows->Layout().first;
        stride = rows->Layout().stride;
      }
      for (CEditEx* f : m->findChildren<CEditEx*>()) {
        const CBoxField* box = f->Box();
        if (QString(f->text()).remove(u'.').remove(QStringLiteral(",00")).trimmed() != QStringLiteral("7351") || !box) continue;
        std::size_t at = box->field.offset;
        if (stride > 0 && at >= first) at = first + (at - first) % stride;
        heldAt = at;
      }
      static_cast<QAbstractButton*>(ui::FindControl(m, ui::IDCANCEL))->click();
    });
    launcher.Launch();
    EXPECT_EQ(heldAt, std::optional<std::size_t>(e.boxesShow.amount)) << "where the figure was held";
  }
  EXPECT_GT(named, 0);
}

}  // namespace
