// Page 7 as the user meets it: the holders of its narrow columns shown whole in every language,
// the fund dialog opened on the amount of the box it is opened from, the earlier years' balances
// it keeps without offsetting them, and the sale of shares under captions that name its sums.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "annex/alterpatri_dlg.h"
#include "annex/reinvestment_funds_dlg.h"
#include "annex/tit2dat1_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g2.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "support/focus_typist.h"
#include "support/page_image.h"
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

// What box `position` of the page shown shows, as a number.
double PageSevenFigure(forms::CFormView& page, int position) {
  CBoxField* box = page.GetBox(position - 1);
  if (!box) return -1.0;
  box->UpdateText();
  QString t = box->displayText.trimmed();
  t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
  return t.toDouble();
}

struct LanguageCommand {
  int command;
  char letter;
};
constexpr LanguageCommand kPageSevenLanguages[] = {{ID_LANG_E, 'e'}, {ID_LANG_C, 'c'}, {ID_LANG_G, 'g'}, {ID_LANG_V, 'v'}};

// A saver's earlier years' balance typed into page 7's table of balances pending offset (D, 2.500),
// with a salary of 30.000 and a short-term fund gain of 1.000: the calculation keeps the table and
// offsets nothing of it, so the general base stays 31.000, and the page says so in every language,
// on its picture (screen and print) and in the prompt of the amount: the table is informative and
// the balances offset this year go to page 9's boxes 12, 14, 20 and 21. The same 2.500 typed into
// page 9's box 12 is offset: 1.000 against the year's gain, the rest against the income.
TEST_F(WiringTest, Page7SaysItsPendingBalancesAreNotOffsetAndWhereOffsetBalancesGo) {
  namespace g1 = f100::sec_g1;
  namespace ord009_at = forms::boxes::ORD009;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(30000.0),
                   Writes("a fund's short-term gain of 1.000",
                          [](std::uint8_t* block) {
                            std::uint8_t* rec = f100::record(block, f100::SectionG1);
                            g1::Holder.set(rec, 2);
                            g1::ShortTermValue1.set(rec, 1000.0);
                          }),
                   ShowPage(7, 207)}));
  ASSERT_TRUE(ClickBox(ord007_at::PNTIT1));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
  ASSERT_TRUE(ClickBox(ord007_at::PNIMP1));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("2500\t")));
  const std::uint8_t* rec = f100::record(Block(), f100::SectionG1);
  ASSERT_EQ(rec[0], 2) << "the holder typed";
  ASSERT_EQ(blocks::F64{8}.get(rec), 2500.0) << "the balance typed";
  ASSERT_TRUE(Run({ShowPage(9, 209)}));
  EXPECT_EQ(PageSevenFigure(*Page(), ord009_at::HBIG), 31000.0) << "page 7's balance is not offset";

  // The page's own words, in each language.
  const struct {
    char letter;
    const char* notOffset;
    const char* where;
    const char* boxes;
    const char* prompt;
  } said[] = {
      {'e', "Solo informativo: el cálculo no compensa estos importes.",
       "Los saldos negativos que se compensan en 2003 se consignan en la página 9:",
       "casillas 12 y 14 (base imponible general) y 20 y 21 (base imponible especial).", "se compensa en la página 9"},
      {'c', "Només informatiu: el càlcul no compensa aquests imports.",
       "Els saldos negatius que es compensen el 2003 es consignen a la pàgina 9:",
       "caselles 12 i 14 (base imposable general) i 20 i 21 (base imposable especial).", "es compensa a la pàgina 9"},
      {'g', "Só informativo: o cálculo non compensa estes importes.",
       "Os saldos negativos que se compensan en 2003 consígnanse na páxina 9:",
       "casas 12 e 14 (base impoñible xeral) e 20 e 21 (base impoñible especial).", "compénsase na páxina 9"},
      {'v', "Només informatiu: el càlcul no compensa estos imports.",
       "Els saldos negatius que es compensen en 2003 es consignen en la pàgina 9:",
       "caselles 12 i 14 (base imposable general) i 20 i 21 (base imposable especial).", "es compensa en la pàgina 9"},
  };
  for (const LanguageCommand& language : kPageSevenLanguages) {
    SCOPED_TRACE(std::string(1, language.letter));
    Trigger(language.command);
    ASSERT_TRUE(Run({ShowPage(7, 207)}));
    const auto& words = *std::find_if(std::begin(said), std::end(said), [&](const auto& w) { return w.letter == language.letter; });
    const QStringList texts = qxtest::PictureTexts(*Page());
    ASSERT_FALSE(texts.isEmpty()) << "the page's picture draws no text";
    for (const char* line : {words.notOffset, words.where, words.boxes})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(line))) << "page 7 does not say \"" << line << "\"";
    ASSERT_TRUE(Run({EditBox(ord007_at::PNIMP1 - 1)}));
    const CBoxField* amount = Page()->GetBox(ord007_at::PNIMP1 - 1);
    EXPECT_NE(QString::fromStdString(amount->prompt).indexOf(QString::fromUtf8(words.prompt)), -1)
        << "the amount's prompt reads \"" << amount->prompt << "\"";
  }
  Trigger(ID_LANG_E);

  // Typed where the page says, the balance offsets the year's short-term gain.
  ASSERT_TRUE(Run({ShowPage(9, 209), EditBox(ord009_at::HCOMP9902 - 1), Opens<CTit2dat1Dlg>(Qt::Key_F7, [](CTit2dat1Dlg& d) {
                     QApplication::setActiveWindow(&d);
                     for (const auto& [id, keys] : {std::pair{CTit2dat1Dlg::kHolders[0], "D"},
                                                    std::pair{CTit2dat1Dlg::kAmounts[0], "2500"}}) {
                       QWidget* field = d.GetDlgItem(id);
                       ASSERT_NE(field, nullptr) << id;
                       field->setFocus();
                       qxtest::Type(field, QString::fromLatin1(keys));
                     }
                     auto* ok = static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK));
                     ok->setFocus();
                     ok->click();
                   })}));
  EXPECT_EQ(PageSevenFigure(*Page(), ord009_at::HBIG), 28500.0)
      << "page 9's box 12 offsets the balance: against the year's gain, and its rest against the income";
}

// A sale of shares typed into its row's dialog as a loss of 1.500 at short term (10.000 sold,
// 11.500 bought) and a gain of 11.000 at long term (15.000 sold, 4.000 bought): the row's two
// boxes show the sums of the dialog's transmission and acquisition amounts, 25.000 and 15.500,
// under captions that name those amounts as the dialog names them, and the area is headed as the
// sale of shares it holds, in every language.
TEST_F(WiringTest, Page7NamesTheSaleOfSharesAndTheSumsItsRowShows) {
  namespace g2 = f100::sec_g2;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(7, 207)}));
  ASSERT_TRUE(ClickBox(ord007_at::ATTIT1));
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
  QString transmissionHeading, acquisitionHeading;
  ASSERT_TRUE(Run({EditBox(ord007_at::ATGAN1 - 1), Opens<CAlterpatriDlg>(Qt::Key_F7, [&](CAlterpatriDlg& d) {
                     QApplication::setActiveWindow(&d);
                     const struct {
                       int row;
                       const char* sold;
                       const char* bought;
                       const char* kind;
                     } elements[] = {{0, "10000", "11500", "GP1"}, {1, "15000", "4000", "G21"}};
                     for (const auto& e : elements) {
                       for (const auto& [id, keys] : {std::pair{CAlterpatriDlg::kTransmission[e.row], e.sold},
                                                      std::pair{CAlterpatriDlg::kAcquisition[e.row], e.bought}}) {
                         QWidget* field = d.GetDlgItem(id);
                         ASSERT_NE(field, nullptr) << id;
                         field->setFocus();
                         qxtest::Type(field, QString::fromLatin1(keys));
                       }
                       Pick(d.GetDlgItem(CAlterpatriDlg::kKind[e.row]), e.kind);
                     }
                     // The dialog's headings of its two amount columns, as it shows them.
                     for (QLabel* label : d.findChildren<QLabel*>()) {
                       if (label->text() == platform::LoadString(97454)) transmissionHeading = label->text();
                       if (label->text() == platform::LoadString(97455)) acquisitionHeading = label->text();
                     }
                     auto* ok = static_cast<QAbstractButton*>(d.GetDlgItem(ui::IDOK));
                     ok->setFocus();
                     ok->click();
                   })}));
  EXPECT_EQ(transmissionHeading, QStringLiteral("Importe transmisión"));
  EXPECT_EQ(acquisitionHeading, QStringLiteral("Importe adquisición"));
  const std::uint8_t* row = f100::record(Block(), f100::SectionG2);
  EXPECT_EQ(g2::LossesGP1.get(row), 1500.0);
  EXPECT_EQ(g2::GainsG2x.get(row), 11000.0);
  EXPECT_EQ(PageSevenFigure(*Page(), ord007_at::ATGAN1), 25000.0) << "the sum of the amounts sold";
  EXPECT_EQ(PageSevenFigure(*Page(), ord007_at::ATPER1), 15500.0) << "the sum of the amounts bought";

  // The captions over those sums, and the heading over the area.
  const struct {
    char letter;
    const char* heading;
    const char* transmission;
    const char* acquisition;
    const char* transmissionPrompt;
    const char* acquisitionPrompt;
  } said[] = {
      {'e', "Ganancias y pérdidas patrimoniales por la venta de acciones", "Importes de transmisión", "Importes de adquisición",
       "Suma de los importes de transmisión de la venta", "Suma de los importes de adquisición de la venta"},
      {'c', "Guanys i pèrdues patrimonials per la venda d'accions", "Imports de transmissió", "Imports d'adquisició",
       "Suma dels imports de transmissió de la venda", "Suma dels imports d'adquisició de la venda"},
      {'g', "Ganancias e perdas patrimoniais pola venda de accións", "Importes de transmisión", "Importes de adquisición",
       "Suma dos importes de transmisión da venda", "Suma dos importes de adquisición da venda"},
      {'v', "Guanys i pèrdues patrimonials per la venda d'accions", "Imports de transmissió", "Imports d'adquisició",
       "Suma dels imports de transmissió de la venda", "Suma dels imports d'adquisició de la venda"},
  };
  for (const LanguageCommand& language : kPageSevenLanguages) {
    SCOPED_TRACE(std::string(1, language.letter));
    Trigger(language.command);
    ASSERT_TRUE(Run({ShowPage(7, 207)}));
    const auto& words = *std::find_if(std::begin(said), std::end(said), [&](const auto& w) { return w.letter == language.letter; });
    const QStringList texts = qxtest::PictureTexts(*Page());
    EXPECT_TRUE(texts.contains(QString::fromUtf8(words.heading))) << "the area is not headed \"" << words.heading << "\"";
    const struct {
      int position;
      const char* caption;
      const char* prompt;
    } boxes[] = {{ord007_at::ATGAN1, words.transmission, words.transmissionPrompt},
                 {ord007_at::ATPER1, words.acquisition, words.acquisitionPrompt}};
    for (const auto& box : boxes) {
      const CBoxField* shown = Page()->GetBox(box.position - 1);
      QString title = QString::fromStdString(shown->TituloVent);
      title.replace(QLatin1Char('\n'), QLatin1Char(' '));
      EXPECT_EQ(title.simplified().toStdString(), box.caption) << "box " << box.position << "'s caption";
      EXPECT_EQ(shown->prompt, box.prompt) << "box " << box.position << "'s prompt";
    }
  }
  Trigger(ID_LANG_E);
}

}  // namespace
}  // namespace apptest::wiring
