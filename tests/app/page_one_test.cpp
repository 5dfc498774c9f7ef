// Page 1 of the income-tax declaration: the address and its municipalities, the family tables
// and the family wizard they open, the disagreement, certificate and complementary boxes, the
// family data shown, each member's identification and the place and date of signing typed in its
// own view, and the tax-assignment question.
#include "wiring_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "annex/asignacion_tributaria_dlg.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/certificado_dlg.h"
#include "annex/deccomp_dlg.h"
#include "annex/iglesias_dlg.h"
#include "annex/maternidad_dlg.h"
#include "blocks/form100.h"
#include "blocks/form100_n.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "forms/page_positions.h"
#include "forms/pages/ord005.h"
#include "forms/pages/pat010.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/trial_preview.h"
#include "forms/view/form_views.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/wait.h"
#include "ui/companion_button.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"
#include "wizards/disconformidad_dlg.h"

namespace apptest::wiring {
namespace {

// The address of page 1 proposes the municipalities of the postal code typed, those of provinces
// 01 to 09 too, and the municipalities as they stood in 2003.
TEST_F(WiringTest, ThePage1AddressListsTheMunicipalitiesOfThePostalCode) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  forms::CFormView* page = Current()->View();
  ASSERT_EQ(page->GetPageCode(), 201);
  int street = -1;
  for (int i = 0; i < page->GetBoxCount() && street < 0; ++i)
    if (page->GetBox(i)->Identifica == "CALLED") street = i;
  ASSERT_GE(street, 0);
  ASSERT_TRUE(Run({EditBox(street)}));
  const std::pair<const char*, std::vector<QString>> cases[] = {
      {"28013", {QStringLiteral("MADRID")}},
      {"08001", {QStringLiteral("BARCELONA")}},
      {"03001", {QStringLiteral("ALICANTE/ALACANT")}},
      {"15380", {QStringLiteral("CESURAS"), QStringLiteral("OZA DOS RÍOS")}},
  };
  ASSERT_TRUE(Run({Opens<CCambiodomicilioDlg>(Qt::Key_F7, [&cases](CCambiodomicilioDlg& d) {
    for (const auto& [postal, listed] : cases) {
      QWidget* code = d.GetDlgItem(CCambiodomicilioDlg::kPostalCode);
      code->setFocus();
      static_cast<QLineEdit*>(code)->selectAll();
      QTest::keyClicks(code, QString::fromLatin1(postal));
      QTest::keyClick(code, Qt::Key_Tab);
      QComboBox* box = d.MunicipalityBox();
      box->setFocus();
      QApplication::processEvents();
      std::vector<QString> shown;
      for (int i = 0; i + 1 < box->count(); ++i) shown.push_back(box->itemText(i));
      EXPECT_EQ(shown, listed) << postal;
    }
    d.Item<QAbstractButton>(ui::IDCANCEL)->click();
  })}));
}

// ---------------------------------------------------------------- annex boxes of every page

// Page 1's address boxes open the address dialog on the address of their area's member: OK writes
// that member's address and nothing else of the declaration, Cancel nothing, and the keys are back
// on the box afterwards.
TEST_F(WiringTest, ThePage1AddressBoxesWriteOnlyTheirMembersAddress) {
  namespace address = annex::address;
  using D = CCambiodomicilioDlg;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  // Every slot of both address groups holds an address of its own; nothing is shared.
  ReopenAsCouple([](std::uint8_t* block) {
    for (int g : {address::kFirstGroup, address::kSecondGroup})
      for (int m = 1; m <= 5; ++m) {
        std::vector<std::uint8_t> rec(address::kRecordBytes);
        address::StreetType.set(rec.data(), "CL");
        address::Street.set(rec.data(), "CALLE " + std::to_string(10 * (g + 1) + m));
        address::Number.set(rec.data(), std::to_string(m));
        address::Municipality.set(rec.data(), "ALEGRIA", '\0');
        address::Province.set(rec.data(), "Alava");
        address::PostalCode.set(rec.data(), "01001");
        address::Telephone.set(rec.data(), "945000000");
        for (const address::StoredField& s : address::kForm100Groups[g])
          std::memcpy(block + s.offset + s.field.width * static_cast<std::size_t>(m - 1), rec.data() + s.field.off,
                      s.field.width);
      }
    for (std::size_t m = 0; m < 5; ++m) block[address::kSharedFlags + m] = 0;
    block[address::kSpouseSeparate] = 0;
  });
  ASSERT_NE(Current(), nullptr);
  ASSERT_EQ(Seen().ShownMember(), doc::kFamilyUnit);
  Current()->Document().Calculate(1);
  std::uint8_t* block = Block();
  forms::CFormView* page = Current()->View();
  ASSERT_EQ(page->GetPageCode(), 201);

  // Where each spouse's address lies: its own slot, the family unit's slot of its area and the
  // other spouse's view of it.
  struct Case {
    int box;
    std::vector<std::pair<int, int>> places;  // (group, member)
    const char* shown;                       // the street the dialog opens on
  };
  const Case cases[] = {
      {5, {{address::kFirstGroup, 1}, {address::kFirstGroup, 2}, {address::kSecondGroup, 3}}, "CALLE 11"},
      {30, {{address::kSecondGroup, 1}, {address::kSecondGroup, 2}, {address::kFirstGroup, 3}}, "CALLE 21"},
  };
  for (const Case& c : cases)
    for (bool ok : {false, true}) {
      SCOPED_TRACE(testing::Message() << "box " << c.box << (ok ? " OK" : " Cancel"));
      std::vector<bool> allowed(f100::kBlockSize, false);
      for (const auto& [g, m] : c.places)
        for (const address::StoredField& s : address::kForm100Groups[g])
          for (std::size_t i = 0; i < s.field.width; ++i)
            allowed[s.offset + s.field.width * static_cast<std::size_t>(m - 1) + i] = true;
      const std::vector<std::uint8_t> before(block, block + f100::kBlockSize);
      ASSERT_TRUE(Run({EditBox(c.box - 1)}));
      auto* edit = dynamic_cast<CSelStrEdit*>(page->Editor());
      ASSERT_NE(edit, nullptr) << "the address box opens its dialog";
      QString shown;
      ASSERT_TRUE(Run({Opens<D>(Qt::Key_F7, [&shown, ok](D& d) {
        EXPECT_FALSE(d.form714) << "a form-100 address";
        shown = d.Edit(D::kStreet)->text().trimmed();
        QWidget* street = d.GetDlgItem(D::kStreet);
        street->setFocus();
        d.Edit(D::kStreet)->selectAll();
        QTest::keyClicks(street, QStringLiteral("Nueva"));
        QTest::keyClick(street, Qt::Key_Tab);
        d.GetDlgItem(D::kTelephone)->setFocus();
        d.Item<QAbstractButton>(ok ? ui::IDOK : ui::IDCANCEL)->click();
      })}));
      EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << "the member's own address";
      std::vector<std::size_t> changed, stray;
      for (std::size_t i = 0; i < f100::kBlockSize; ++i)
        if (block[i] != before[i]) (allowed[i] ? changed : stray).push_back(i);
      EXPECT_TRUE(stray.empty()) << stray.size() << " bytes changed outside the member's address, the first at "
                                 << (stray.empty() ? 0 : stray.front());
      if (!ok) {
        EXPECT_TRUE(changed.empty()) << "Cancel writes nothing";
      } else {
        for (const auto& [g, m] : c.places) {
          const address::StoredField& street = address::kForm100Groups[g][2];
          EXPECT_EQ(street.field.trimmed(block + street.offset + street.field.width * static_cast<std::size_t>(m - 1) -
                                         street.field.off),
                    "NUEVA")
              << "group " << g << " member " << m;
        }
      }
      EXPECT_EQ(page->EditedBox(), c.box - 1);
      EXPECT_EQ(page->Editor()->window()->focusWidget(), page->Editor()) << "the keys are back on the box";
    }
}

// The descendants and ascendants of page 1 are kept in the family data: their boxes open the
// family wizard as a sheet, on the page of that table.
TEST_F(WiringTest, ThePage1TablesOpenTheFamilyDataOnTheirPage) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetPageCode(), 201);
  for (const auto& [box, wizardPage] : {std::pair{49, Wizard::kDescendantsPage}, std::pair{137, Wizard::kAscendantsPage}}) {
    ASSERT_TRUE(Run({EditBox(box - 1)})) << box;
    int shown = -1;
    script.push_back(Family([&shown](Wizard& w) { shown = w.GetActiveIndex(); }));
    QTest::keyClick(page->Editor(), Qt::Key_F7);
    EXPECT_EQ(shown, wizardPage) << box;
    EXPECT_TRUE(script.empty()) << box;
  }
}

// A finding of the family data (page 100) opens the family wizard on the page it names.
TEST_F(WiringTest, AFindingOfTheFamilyDataOpensTheWizardOnItsPage) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  int shown = -1;
  script.push_back(Family([&shown](Wizard& w) { shown = w.GetActiveIndex(); }));
  Current()->GoToBox(100, Wizard::kAscendantsPage);
  EXPECT_EQ(shown, Wizard::kAscendantsPage);
  EXPECT_TRUE(script.empty());
}

// Page 1 shows what the family wizard wrote into the personal record: the civil status and the
// date of birth of the member shown, in the view and in the list a print binds to the declarant.
TEST_F(WiringTest, Page1ShowsTheCivilStatusAndBirthDateOfTheFamilyData) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetPageCode(), 201);
  ASSERT_EQ(Seen().ShownMember(), doc::kDeclarant);
  page->RepaintBoxes();
  constexpr int kSingle = 18, kMarried = 20, kBirth = 22;
  EXPECT_EQ(page->GetBox(kBirth - 1)->displayText, QStringLiteral("15/06/1970")) << "the wizard's date of birth";
  EXPECT_EQ(page->GetBox(kSingle - 1)->displayText, QStringLiteral("X")) << "single";
  EXPECT_TRUE(page->GetBox(kMarried - 1)->displayText.trimmed().isEmpty());
  const std::uint8_t* block = Block();
  EXPECT_EQ(blocks::Text({1473 + 8, 8}).str(block), "15061970") << "the declarant's slot, which a print reads";
  EXPECT_EQ(blocks::Text({1453 + 4, 4}).str(block), "1970");
  EXPECT_EQ(block[753 + 1], 1);
  EXPECT_EQ(block[763 + 1], 0);
}

// Page 1's disagreement box opens the disagreement dialog, whose member edit opens the concepts; a
// ticked concept reaches the declaration's block when both end with OK.
TEST_F(WiringTest, TheDisagreementBoxOfPageOneOpensTheDisagreementDialogs) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ASSERT_EQ(Page()->GetBox(161)->NombreVent, "IDD_DISCONFORMIDAD");
  ASSERT_TRUE(Run({EditBox(161), Opens<wizards::CDisconformidadDlg>(Qt::Key_X, [](wizards::CDisconformidadDlg& d) {
                     qxtest::WhenModal([](QWidget* c) {
                       auto* concepts = dynamic_cast<wizards::CDfdisconfDlg*>(c);
                       ASSERT_NE(concepts, nullptr);
                       concepts->Item<QCheckBox>(wizards::CDfdisconfDlg::kFirstConcept + 13)->setChecked(true);
                       concepts->Item<QAbstractButton>(ui::IDOK)->click();
                     });
                     d.Item<CSubDialogEdit>(wizards::CDisconformidadDlg::kMemberEdits[0])->OpenSubDialog();
                     d.Item<QAbstractButton>(ui::IDOK)->click();
                   })}));
  const std::uint8_t* block = Block();
  EXPECT_EQ(block[4644], 1) << "a member disagrees";
  EXPECT_EQ(block[4645], 1) << "the declarant";
  EXPECT_EQ(blocks::I32{4644 + 80 + 4 * 13}.get(block), 1) << "with the donations";
}

// The request boxes of page one open their requests; OK writes the member's mark and the family
// unit's into the declaration.
TEST_F(WiringTest, TheCertificateBoxOfPageOneOpensTheCertificateRequest) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  constexpr int kCertificateBox = 164;  // position 165
  ASSERT_EQ(page->GetBox(kCertificateBox)->NombreVent, "IDD_CERTIFICADO");
  ASSERT_EQ(page->GetBox(kCertificateBox + 1)->NombreVent, "IDD_BORRADOR");
  ASSERT_TRUE(Run({EditBox(kCertificateBox)}));
  bool opened = false;
  qxtest::WhenModal([&](QWidget* m) {
    auto* d = dynamic_cast<CCertificadoDlg*>(m);
    ASSERT_NE(d, nullptr);
    opened = true;
    QWidget* declarant = d->GetDlgItem(CCertificadoDlg::kMarks[0]);
    declarant->setFocus();
    QTest::keyClick(declarant, Qt::Key_X);
    d->Item<QAbstractButton>(ui::IDOK)->click();
  });
  // Opened by a double click (a key would open it too, and be typed into its first field).
  QTest::mouseDClick(page->Editor(), Qt::LeftButton);
  ASSERT_TRUE(opened);
  const std::uint8_t* block = Block();
  EXPECT_EQ(block[annex::requests::kCertificateMarks], 1) << "the family unit asks";
  EXPECT_EQ(block[annex::requests::kCertificateMarks + 1], 1) << "the declarant";
  EXPECT_EQ(block[annex::requests::kDraftMarks + 1], 0) << "not the pre-filled return";
}

// Page 1's complementary-return boxes open their dialog on the ten marks of the block: the key
// that opens it lands in the mark the box shows, no other; OK writes the mark typed and the earlier
// result, and nothing of the personal and family data around them.
TEST_F(WiringTest, ThePage1ComplementaryBoxesEditTheirMarks) {
  namespace f = annex::deccomp;
  using D = CDeccompDlg;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  forms::CFormView* page = Current()->View();
  ASSERT_EQ(page->GetPageCode(), 201);
  std::uint8_t* block = Block();
  struct Case {
    int box;
    int mark;        // the dialog's mark the box shows
    std::size_t at;  // where it lies in the block
  } const cases[] = {{174, D::kEarlier[1], f::kMarks + 1}, {175, D::kSpecial[1], f::kMarks + 5 + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.box);
    const std::vector<std::uint8_t> before(block, block + f100::SectionE1.offset);
    // The box opens the complementary-return dialog.
    ASSERT_TRUE(Run({EditBox(c.box - 1), Opens<D>(Qt::Key_X, [&c](D& d) {
                       const auto marked = [&d] {
                         std::string seen;
                         for (const auto& marks : {D::kEarlier, D::kSpecial})
                           for (int id : marks) seen += d.Edit(id)->text().trimmed().isEmpty() ? '.' : 'X';
                         return seen;
                       };
                       // The key is placed as the dialog takes the keyboard, or anywhere else it can no
                       // longer come to the box's own mark.
                       EXPECT_TRUE(qxtest::WaitUntil(
                           [&] { return d.Edit(c.mark)->text().trimmed() == QLatin1String("X"); },
                           [&] { return QApplication::activeWindow() == &d || marked().find('X') != std::string::npos; }, marked))
                           << "the key that opened the dialog, in the box's own mark";
                       // Each field clicked first, as the user moves from one to the next.
                       for (auto [id, keys] : {std::pair{c.mark, QStringLiteral("x")}, {D::kToPay[1], QStringLiteral("250")}}) {
                         QWidget* e = d.GetDlgItem(id);
                         QTest::mouseClick(e, Qt::LeftButton);
                         d.Edit(id)->selectAll();
                         QTest::keyClicks(e, keys);
                         QTest::keyClick(e, Qt::Key_Tab);
                       }
                       d.Item<QAbstractButton>(ui::IDOK)->click();
                       if (d.isVisible()) d.Item<QAbstractButton>(ui::IDCANCEL)->click();
                     })}));
    for (std::size_t i = f::kMarks; i < f::kMarks + 10; ++i)
      EXPECT_EQ(block[i], i == c.at ? 1 : before[i]) << "the mark at " << i - f::kMarks;
    EXPECT_DOUBLE_EQ(blocks::F64{f::kToPay + 8}.get(block), 250.0) << "the declarant's earlier result";
    std::vector<std::size_t> stray;
    for (std::size_t i = 0; i < before.size(); ++i)
      if (block[i] != before[i] && (i < f::kMarks || i >= f::kMarks + 10)) stray.push_back(i);
    EXPECT_TRUE(stray.empty()) << stray.size() << " bytes of the personal and family data changed, the first at "
                               << (stray.empty() ? 0 : stray.front());
  }
}

// The tax-assignment question of the income-tax declaration: asked only while neither assignment
// box of the member is marked and "none" was not answered before; each answer is kept in the
// member's no-assignment flag through the declaration's model (a change to be saved), and marking
// now takes the user to the boxes once the question's caller has finished.
TEST_F(WiringTest, TheTaxAssignmentQuestionKeepsItsAnswerAndGoesToTheBoxes) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  std::uint8_t* family = f100::record(Block(), f100::Family);
  namespace fam = f100::family;
  auto answer = [](int option) {
    return [option](QDialog& d) {
      auto& dlg = dynamic_cast<CAsignacionTributariaDlg&>(d);
      dlg.show();
      EXPECT_EQ(dlg.windowTitle(), QStringLiteral("INDIVIDUAL DEL CÓNYUGE"));
      EXPECT_FALSE(dlg.GetDlgItem(CAsignacionTributariaDlg::kByHandId)->isEnabled()) << "filing: no by-hand option";
      if (option == 0) {
        QTest::keyClick(dlg.GetDlgItem(CAsignacionTributariaDlg::kMarkNoneId), Qt::Key_Escape);
      } else {
        QWidget* box = dlg.GetDlgItem(option);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_X);
        QTest::mouseClick(dlg.Item<QAbstractButton>(ui::IDOK), Qt::LeftButton);
      }
      dlg.hide();
      return dlg.result();
    };
  };
  struct Case {
    int option;  // the box marked, 0 for Cancel
    int returned;
    int flag;
  };
  for (const Case c : {Case{CAsignacionTributariaDlg::kMarkNoneId, 1, 1}, Case{0, 1, 0},
                       Case{CAsignacionTributariaDlg::kMarkNowId, 0, 0}}) {
    fam::NoAssignment(3).set(family, 0);
    ASSERT_TRUE(Current()->Document().Save());
    script.push_back(answer(c.option));
    EXPECT_EQ(Current()->AskTaxAssignment(3, true, platform::LoadString(303)), c.returned) << c.option;
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(fam::NoAssignment(3).get(family), c.flag) << c.option;
    EXPECT_EQ(Current()->IsModified(), c.flag != 0) << "the answer is a change to be saved: " << c.option;
  }
  // Once answered "none", the question is not asked again.
  fam::NoAssignment(3).set(family, 1);
  EXPECT_EQ(Current()->AskTaxAssignment(3, true, platform::LoadString(303)), 1);
  EXPECT_EQ(fam::NoAssignment(3).get(family), 1);
  Current()->Document().NavigatePage(5, 0);
  ASSERT_NE(Current()->Document().CurrentPage(), 0);
  EXPECT_TRUE(Settle([&] { return Current()->Document().CurrentPage() == 0; })) << "marking now goes to page 1";

  // A marked box asks nothing and clears the flag.
  fam::SocialPurposeBox(3).set(family, 1);
  fam::NoAssignment(3).set(family, 1);
  EXPECT_EQ(Current()->AskTaxAssignment(3, false, QString()), 1);
  EXPECT_EQ(fam::NoAssignment(3).get(family), 0);
}

// The columns of `image` that hold ink of `color`.
int PageOneInkColumns(const QImage& image, QColor color) {
  int columns = 0;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) < 120) {
        ++columns;
        break;
      }
    }
  return columns;
}

// Back from the church dialog with the joint return's church ticked, box 163's edit shows its
// "X" whole, as wide as the box draws it once left (pictures when QX_RENDER_DIR is set).
TEST_F(WiringTest, Page1ChurchBoxShowsItsMarkWholeAfterItsDialog) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple();
  ASSERT_NE(Current(), nullptr);
  forms::CFormView* page = Current()->View();
  ASSERT_EQ(page->GetPageCode(), 201);
  const int church = forms::boxes::ORD001::IGLESIA - 1;
  ASSERT_TRUE(Run({EditBox(church), Opens<CIglesiasDlg>(Qt::Key_F7, [](CIglesiasDlg& d) {
                     QWidget* joint = d.GetDlgItem(CIglesiasDlg::kMarks[0]);
                     joint->setFocus();
                     QTest::keyClick(joint, Qt::Key_X);
                     d.Item<QAbstractButton>(ui::IDOK)->click();
                   })}));
  ASSERT_TRUE(Settle([&] { return page->EditedBox() == church && page->Editor(); }));
  CEditEx* edit = page->Editor();
  ASSERT_EQ(edit->text(), QStringLiteral("X"));
  // The mark as the edit shows it, selected or not, and as drawn whole on its own.
  const QImage shown = edit->grab().toImage();
  const QColor ink = edit->palette().color(edit->hasSelectedText() ? QPalette::HighlightedText : QPalette::Text);
  QImage whole(QSize(60, 40), QImage::Format_RGB32);
  whole.fill(Qt::white);
  {
    QPainter p(&whole);
    p.setFont(edit->font());
    p.setPen(Qt::black);
    p.drawText(whole.rect(), Qt::AlignCenter, QStringLiteral("X"));
  }
  EXPECT_GE(PageOneInkColumns(shown, ink), PageOneInkColumns(whole, Qt::black) - 1) << "the edit cuts its mark";
  if (const QString dir = qEnvironmentVariable("QX_RENDER_DIR"); !dir.isEmpty()) {
    const QRect around = page->GetBox(church)->Area().translated(-page->ScrollPosition()).adjusted(-40, -12, 120, 12);
    page->viewport()->grab(around).scaled(around.size() * 5).save(dir + "/page1_church_edited.png");
  }
}


// Page 1 takes each member's own identification in that member's own view: the spouse's surname,
// typed over the one there, reaches the joint return's and the declarant's "other spouse"; a
// child's given name goes to its record of the family data; the spouse's representative stays the
// spouse's. No key is refused as in a view for display only.
TEST_F(WiringTest, Page1TakesEachMembersOwnIdentificationInTheirOwnView) {
  namespace fam = f100::family;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    fam::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
    fam::descendant::BirthDate(0).set(family, "01012000");
    fam::descendant::Child1Mark(0).set(family, 1);
  });
  ASSERT_NE(Current(), nullptr);
  const blocks::Text representative{5082 - f100::Family.offset, 32};
  struct Case {
    int view;
    int box;
    const char* keys;  // from the box clicked: a Tab first goes on to the next box, its value selected
    std::vector<blocks::Text> lands;
    const char* text;
  };
  const Case cases[] = {
      {ID_MEMBER_SPOUSE, forms::boxes::ORD001::NIF, "\tRUIZ\t",
       {fam::HolderSurname1(doc::kSpouse - 1), fam::SpouseSurname1(0), fam::SpouseSurname1(doc::kDeclarant - 1)}, "RUIZ"},
      {ID_MEMBER_CHILD1, forms::boxes::ORD001::NOMBRE, "LUCIA\t",
       {fam::HolderGivenName(doc::kChild1 - 1), fam::descendant::GivenName(0)}, "LUCIA"},
      {ID_MEMBER_SPOUSE, forms::boxes::ORD001::NOMREP, "GESTORIA SOL\t", {representative(doc::kSpouse - 1)}, "GESTORIA SOL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Trigger(c.view);
    if (Page()->GetPageCode() != 201) Trigger(ID_FIRST_PAGE);
    ASSERT_EQ(Page()->GetPageCode(), 201);
    messages.clear();
    ASSERT_TRUE(ClickBox(c.box));
    ASSERT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.keys)));
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const app::ShellMessage& m) { return m.code == QStringLiteral("100R025"); }),
              0)
        << "keys refused";
    const std::uint8_t* family = f100::record(Block(), f100::Family);
    for (const blocks::Text& field : c.lands) EXPECT_EQ(field.trimmed(family), c.text) << "at " << field.off;
  }
  EXPECT_EQ(representative(doc::kDeclarant - 1).trimmed(f100::record(Block(), f100::Family)), "")
      << "the declarant's representative is not the spouse's";
}

// The place and date of signing are the declaration's: typed in a member's own view on page 1,
// on page 13's open side and on page 17, they reach the declaration and no key is refused as in
// a view for display only.
TEST_F(WiringTest, ThePlaceAndDateOfSigningAreTypedInEachMembersOwnView) {
  namespace fam = f100::family;
  namespace ord001 = forms::boxes::ORD001;
  namespace ord013 = forms::boxes::ORD013;
  namespace ord017 = forms::boxes::ORD017;
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  // The spouses ask to set the declarant's payment against the spouse's refund: page 13 shows
  // both results with the place and date of signing.
  ReopenAsCouple([](std::uint8_t* block) {
    std::uint8_t* family = f100::record(block, f100::Family);
    fam::descendant::BirthDate(0).set(family, "01012000");
    fam::descendant::Child1Mark(0).set(family, 1);
    DeclarantPaysSpouseIsRefunded(block);
    f100::summary::SuspensionRequest.set(f100::record(block, f100::Summary), 1);
    f100::summary::WaiverRequest.set(f100::record(block, f100::Summary), 1);
  });
  ASSERT_NE(Current(), nullptr);
  Current()->Document().Calculate(1);
  struct Case {
    int view;
    int page;
    int box;
    blocks::Text field;
    const char* text;  // typed over what the box holds
  };
  const Case cases[] = {
      {ID_MEMBER_DECLARANT, 1, ord001::LUGARDECLP, fam::SigningPlace, "SEVILLA"},
      {ID_MEMBER_SPOUSE, 1, ord001::AADECLARP, fam::SigningYear, "2004"},
      {ID_MEMBER_DECLARANT, 13, ord013::LUGI1, fam::SigningPlace, "CADIZ"},
      {ID_MEMBER_SPOUSE, 13, ord013::LUGD3, fam::SigningMonth, "MAYO"},
      {ID_MEMBER_SPOUSE, 17, ord017::DIA, fam::SigningDay, "20"},
      {ID_MEMBER_CHILD1, 17, ord017::LUGAR, fam::SigningPlace, "HUELVA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Trigger(c.view);
    ASSERT_TRUE(Run({ShowPage(c.page, 200 + c.page)}));
    ASSERT_EQ(Page()->GetBox(c.box - 1)->SoloLectur, 0) << "open in this view";
    messages.clear();
    ASSERT_TRUE(ClickBox(c.box));
    // Whatever the box held selected, then typed over and left with Tab.
    using Typist = qxtest::FocusTypist;
    std::vector<Typist::Key> keys = {Typist::Plain(Qt::Key_End), Typist::Plain(Qt::Key_Home, Qt::ShiftModifier)};
    for (const Typist::Key& k : Typist::KeysOf(QString::fromLatin1(c.text) + u'\t')) keys.push_back(k);
    ASSERT_TRUE(qxtest::TypeAtFocus(keys));
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const app::ShellMessage& m) { return m.code == QStringLiteral("100R025"); }),
              0)
        << "keys refused";
    EXPECT_EQ(c.field.trimmed(f100::record(Block(), f100::Family)), std::string(c.text));
  }
}

}  // namespace
}  // namespace apptest::wiring
