// Page 7 as the user meets it: the holders of its narrow columns shown whole in every language,
// and the fund dialog opened on the amount of the box it is opened from.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include "annex/reinvestment_funds_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_g1.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "ui/box_field.h"

namespace apptest::wiring {
namespace {

namespace ord007_at = forms::boxes::ORD007;

// Three fund rows, of the declarant, in common and of the spouse.
void PageSevenThreeFunds(std::uint8_t* block) {
  namespace g1 = f100::sec_g1;
  std::uint8_t* rec = f100::record(block, f100::SectionG1);
  const std::uint8_t holders[] = {2, 1, 3};
  for (std::size_t r = 0; r < 3; ++r) g1::Holder.set(rec + r * g1::kRowSize, holders[r]);
}

// The ink of `box` as the page draws it (`mode` 0 on screen, 1 printed), on white with room all
// round: the part of it that lies outside the box's own area.
int PageSevenInkOutside(const CBoxField& box, const QFont& font, int mode, QImage* drawn) {
  const QRect area = box.Area();
  const int margin = 120;
  QImage image(area.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setFont(font);
    box.Draw(p, area.left() - margin, area.top() - margin, mode);
  }
  const QRect inside = area.translated(-area.topLeft() + QPoint(margin, margin));
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!inside.contains(x, y) && qGray(image.pixel(x, y)) < 128) ++outside;
  if (drawn) *drawn = image;
  return outside;
}

// The holder's word in the fund rows' narrow holder column is drawn whole within its box, in each
// language: nothing of it runs under the next box, where the next box's face would cover it.
TEST_F(WiringTest, Page7ShowsEachHoldersWordWholeInItsColumn) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("three funds", PageSevenThreeFunds), ShowPage(7, 207)}));
  const QString dir = qEnvironmentVariable("QX_RENDER_DIR");
  for (const auto& [command, letter] : {std::pair{ID_LANG_E, 'e'}, std::pair{ID_LANG_C, 'c'},
                                        std::pair{ID_LANG_G, 'g'}, std::pair{ID_LANG_V, 'v'}}) {
    SCOPED_TRACE(std::string(1, letter));
    if (letter != 'e') Trigger(command);
    ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == 207; }));
    forms::CFormView* page = Page();
    for (int first : {ord007_at::FATIT1, ord007_at::FATIT2, ord007_at::FATIT3}) {
      const CBoxField* holder = page->GetBox(first - 1);
      ASSERT_NE(holder, nullptr);
      ASSERT_FALSE(holder->displayText.trimmed().isEmpty()) << "box " << first << " shows no holder";
      for (int mode : {0, 1}) {
        QImage drawn;
        EXPECT_EQ(PageSevenInkOutside(*holder, page->font(), mode, &drawn), 0)
            << "\"" << holder->displayText.toStdString() << "\" runs out of box " << first << (mode ? " printed" : "");
        if (!dir.isEmpty())
          drawn.save(QStringLiteral("%1/page7_holder%2_%3_%4.png").arg(dir).arg(first).arg(letter).arg(mode));
      }
    }
    if (!dir.isEmpty()) {
      QDir().mkpath(dir);
      page->viewport()->grab().save(QStringLiteral("%1/page7_%2.png").arg(dir).arg(letter));
    }
    // Edited, the box shows the word whole as well: the edit does not scroll it.
    ASSERT_TRUE(Run({EditBox(ord007_at::FATIT1 - 1)}));
    auto* edit = qobject_cast<QLineEdit*>(page->Editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), page->GetBox(ord007_at::FATIT1 - 1)->displayText);
    // Nothing of the word lies beyond the edit's view: from its first letter to its last the
    // cursor moves by the word's whole width, the text never scrolled.
    edit->setCursorPosition(0);
    const int first = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->setCursorPosition(static_cast<int>(edit->text().trimmed().size()));
    const int last = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    EXPECT_EQ(last - first, edit->fontMetrics().horizontalAdvance(edit->text().trimmed()))
        << "\"" << edit->text().toStdString() << "\" scrolls in its box";
    if (!dir.isEmpty()) page->viewport()->grab().save(QStringLiteral("%1/page7_%2_edited.png").arg(dir).arg(letter));
  }
}

// F7 on a fund's amount opens the fund dialog on that amount: the long-term gain's box on the
// long-term gain, the short-term loss's on the short-term loss.
TEST_F(WiringTest, Page7OpensTheFundDialogOnTheAmountOfItsBox) {
  const struct {
    int box;
    int field;
  } cases[] = {
      {ord007_at::FAGL1, CFondosDlg::kLongGains},
      {ord007_at::FAPC1, CFondosDlg::kShortLosses},
      {ord007_at::FAGC1, CFondosDlg::kShortGains},
      {ord007_at::FAPL1, CFondosDlg::kLongLosses},
  };
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Writes("three funds", PageSevenThreeFunds), ShowPage(7, 207)}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    int focused = 0;
    ASSERT_TRUE(Run({EditBox(c.box - 1), Opens<CFondosDlg>(Qt::Key_F7, [&focused](CFondosDlg& d) {
                       QApplication::setActiveWindow(&d);
                       Settle([&] { return QApplication::focusWidget() != nullptr; });
                       for (int id : {CFondosDlg::kShortGains, CFondosDlg::kShortLosses,
                                      CFondosDlg::kLongGains, CFondosDlg::kLongLosses})
                         if (d.GetDlgItem(id) == QApplication::focusWidget()) focused = id;
                       static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDCANCEL))->click();
                     })}));
    EXPECT_EQ(focused, c.field);
    // A figure typed into the box lands in the same amount.
    QString typed;
    ASSERT_TRUE(Run({EditBox(c.box - 1), Opens<CFondosDlg>(Qt::Key_7, [&typed, &c](CFondosDlg& d) {
                       QApplication::setActiveWindow(&d);
                       auto* amount = qobject_cast<QLineEdit*>(d.GetDlgItem(c.field));
                       ASSERT_NE(amount, nullptr);
                       Settle([&] { return !amount->text().isEmpty(); });
                       typed = amount->text();
                       static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDCANCEL))->click();
                     })}));
    EXPECT_TRUE(typed.startsWith(u'7')) << typed.toStdString();
  }
}

}  // namespace
}  // namespace apptest::wiring
