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

QString TypedFigureText(CTemplateDlg& d, int id) {
  auto* e = d.Item<QLineEdit>(id);
  return e ? QString(e->text()).remove(u'.').trimmed() : QString();
}

// Where the figure belongs: a count or a percentage that would keep only its first digits is
// passed over for the amount after it.
TEST_F(TypedFigureInRows, TheFigureWaitsInTheFirstAmountThatTakesItWhole) {
  struct Case {
    const char* descriptor;
    int field;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"IDD_MATERNIDAD", CMaternidadDlg::kAdvance, annex::maternidad::kBlockSize},        // not the count of persons
      {"IDD_IMASD*1", CImasdDlg::kTotals[0], annex::imasd::kBlockSize},                    // the first research row
      {"IDD_IMPURENTAS", CImpurentasDlg::kCells[3][0], 432},                               // not the share in percent
      {"IDD_OBRAMINU", CObraminuDlg::kWithin[0], 192},                                     // not the second row's holder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptor);
    std::vector<std::uint8_t> block(c.bytes, 0);
    const ui::TypedIntoNextDialog typed(QStringLiteral("7351"), ui::TypedKind::Figure);
    annextest::Launch(view.Host(), c.descriptor, std::span<std::uint8_t>(block), [&](CTemplateDlg& d) {
      QWidget* field = d.GetDlgItem(c.field);
      ASSERT_NE(field, nullptr);
      EXPECT_TRUE(qxtest::WaitUntil([&] { return TypedFigureText(d, c.field) == QStringLiteral("7351"); }))
          << TypedFigureText(d, c.field).toStdString();
      EXPECT_EQ(QApplication::focusWidget(), field);
      EXPECT_TRUE(field->isEnabled());
    });
  }
}

}  // namespace
