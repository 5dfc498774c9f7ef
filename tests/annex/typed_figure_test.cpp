// A figure typed into the box that opens a row dialog, before any row has a holder: it lands in
// the first amount that takes it whole, the row's rules leave it there while it has the focus, and
// the holder chosen afterwards keeps it.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdint>
#include <span>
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
#include "support/wait.h"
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

}  // namespace
