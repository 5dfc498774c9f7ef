// What a user types into a field lands there whole, whatever road put the keyboard in it: a date
// after Tab, Shift+Tab, a click at its end or over a selection; a look-up list's first row by its
// code or its name, a blank over a value; a figure with its thousands point; a figure typed before
// its holder. The named roads run also under the virtual X server at a person's pace; the walks
// run the same inputs over every field of their kind.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "annex/acquisition_value_dlg.h"
#include "annex/autonom3ct_dlg.h"
#include "annex/tipoelempatrim_dlg.h"
#include "annex/tit2dat1_dlg.h"
#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "blocks/form100_g4.h"
#include "blocks/form714.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "support/bound_box.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/model_access.h"
#include "support/wait.h"
#include "typed_steps.h"
#include "ui/date_edit.h"
#include "ui/edit_ex.h"
#include "ui/lista_edit.h"
#include "ui/message_dlg.h"
#include "ui/titular_edit.h"
#include "wizards/datos_fam.h"

namespace apptest::typedfields {
namespace {

using namespace apptest::typed;
using T = qxtest::FocusTypist;
using Wizard = famwiz::CDatosFam;
using P1 = famwiz::CDatosFam1;
namespace FW = f100::family_wizard;
namespace item = f100::sec_g4::item;

// A person types a key every 120 ms or so: on the virtual X server the keys come at that pace;
// offscreen, as fast as the event loop goes.
int Pace() { return QGuiApplication::platformName() == QStringLiteral("xcb") ? 120 : 0; }
bool Keys(const QString& typed) { return qxtest::TypeAtFocus(typed, Pace()); }
bool Keys(const std::vector<T::Key>& keys) { return qxtest::TypeAtFocus(keys, Pace()); }
T::Key Ctrl(Qt::Key key) { return T::Plain(key, Qt::ControlModifier); }

// A click toward the right end of `w`, left of a button drawn over it there, its window given the
// keyboard as the window manager does.
void ClickAtEnd(QWidget* w) {
  qxtest::ClickGivesKeyboard(w);
  qxtest::HandClick(w, qxtest::TextEnd(w));
  QCoreApplication::processEvents();
}

// The eight characters a date field holds.
std::string DateHeld(const CEditEx& date) { return date.Box() ? qxtest::BoundText(*date.Box(), 8) : std::string(); }

// The texts a coded message shows.
QString Shown(QWidget& message) {
  QString text;
  for (QLabel* l : message.findChildren<QLabel*>())
    if (l->isVisible()) text += l->text();
  return text;
}

// Every road the keyboard takes into the date field `date` (the focus on it), a date typed on
// each: a click at its end, empty then filled; Tab from the field before, over the date it
// selects; Shift+Tab from the field after; all of it selected (Ctrl+A in a dialog; on a page,
// where Ctrl+A is the menus' "Abrir", Shift+Home from its end); Tab into it emptied. What the
// field holds once the digits are in, road by road; "(not reached)" when the road left the
// keyboard elsewhere.
struct DateRoad {
  const char* road;
  const char* typed;
};
constexpr DateRoad kDateRoads[] = {
    {"a click at its end, empty", "15061930"}, {"Tab from the field before", "02021932"},
    {"Shift+Tab from the field after", "03031933"}, {"a click at its end, filled", "04041934"},
    {"all of it selected", "05051935"},             {"Tab into it emptied", "06061936"},
};

// Leaves the date backwards: Shift+Tab walks its sections back to the day, then leaves it.
void LeaveBackwards(QWidget* date) {
  for (int i = 0; i < 3 && QApplication::focusWidget() == date; ++i) Keys({T::Backtab()});
}

// `date()` is the date field, or null when the keyboard is not in it (a page's box has a new
// editor each time it is reached).
std::vector<std::string> TypeDateOnEveryRoad(const std::function<CDateEdit*()>& date, bool onPage = false) {
  const std::vector<T::Key> selectAll =
      onPage ? std::vector<T::Key>{T::Plain(Qt::Key_End), T::Plain(Qt::Key_Home, Qt::ShiftModifier)}
             : std::vector<T::Key>{Ctrl(Qt::Key_A)};
  std::vector<T::Key> emptied = selectAll;
  emptied.push_back(T::Plain(Qt::Key_Delete));
  std::vector<std::string> held;
  const auto in = [&] { return date() && QApplication::focusWidget() == date(); };
  for (const DateRoad& r : kDateRoads) {
    const std::string road = r.road;
    if (!in()) break;
    if (road == "a click at its end, empty" || road == "a click at its end, filled") {
      ClickAtEnd(date());
    } else if (road == "Tab from the field before") {
      LeaveBackwards(date());
      Keys(QStringLiteral("\t"));
    } else if (road == "Shift+Tab from the field after") {
      Keys(QStringLiteral("\t"));
      Keys({T::Backtab()});
    } else if (road == "all of it selected") {
      ClickAtEnd(date());
      Keys(selectAll);
    } else {
      ClickAtEnd(date());
      Keys(emptied);
      LeaveBackwards(date());
      Keys(QStringLiteral("\t"));
    }
    if (!in()) {
      held.push_back("(not reached)");
      break;
    }
    Keys(QString::fromLatin1(r.typed));
    held.push_back(in() ? DateHeld(*date()) : std::string("(left)"));
  }
  held.resize(std::size(kDateRoads), "(not reached)");
  return held;
}

class TypedFields : public TypedReturnTest {
 protected:
  // A new income-tax return of a single man, or of a married couple filing jointly, living in
  // `region`: NIFs and dates of birth typed, the declarant's sex clicked; `then` goes on in the
  // wizard.
  void OpenSingleMan(const Fill& then = {}, const QString& region = QStringLiteral("MADRID")) {
    OpenFamily(false, then, region);
  }
  void OpenCouple(const Fill& then = {}, const QString& region = QStringLiteral("MADRID")) {
    OpenFamily(true, then, region);
  }
  // A question of the program (a plain message box), answered by `answer`; unexpected without one.
  std::function<void(QMessageBox&)> question;
  int questions = 0;

 private:
  void OpenFamily(bool married, const Fill& then, const QString& region) {
    const QString name = QStringLiteral("GARCIA LOPEZ, MARIA");
    const Fill fill = [married, then](Wizard& w) {
      CTemplatePropPg& p = w.PersonalPage();
      if (married) ClickMark(p, P1::kMarried);
      std::vector<std::pair<int, const char*>> typed{{P1::kDeclNif, "12345678Z"}, {P1::kDeclBirth, "15061970"}};
      if (married) typed.insert(typed.end(), {{P1::kSpouseNif, "87654321X"}, {P1::kSpouseBirth, "02021972"}});
      for (auto [id, keys] : typed) {
        ClickAtEnd(Control(p, id));
        EXPECT_TRUE(Keys(QString::fromLatin1(keys) + QStringLiteral("\t")));
      }
      w.SetActivePage(Wizard::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kMale, 2));
      if (then) then(w);
    };
    Answering(
        [this] { StartProgram(); },
        [this, name, fill, region](QWidget& m) {
          if (auto* box = qobject_cast<QMessageBox*>(&m); box && question) {
            ++questions;
            return question(*box);
          }
          auto* w = dynamic_cast<Wizard*>(&m);
          if (!w) return Answer(m, name, false, fill);
          Front(*w);
          fill(*w);
          w->SetActivePage(Wizard::kRegionPage);
          QCoreApplication::processEvents();
          QWidget* joint = w->RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[0]);
          ChooseFromList(*w, famwiz::CComauto::kNameIds[joint && joint->isEnabled() ? 0 : 1], region);
          Press(*w, QStringLiteral("Finalizar"));
        },
        [this] { return Page() != nullptr; });
  }
};

// ---------------------------------------------------------------- dates

// The declarant's date of birth (the wizard's first step) and an ascendant's (its third step's
// grid) take a date on every road into them; the return keeps the last one.
TEST_F(TypedFields, ADateLandsWhateverRoadPutTheKeyboardInItsField) {
  std::vector<std::string> birth, ascendant;
  OpenSingleMan([&](Wizard& w) {
    w.SetActivePage(Wizard::kPersonalPage);
    QCoreApplication::processEvents();
    auto* own = dynamic_cast<CDateEdit*>(Control(w.PersonalPage(), P1::kDeclBirth));
    ASSERT_NE(own, nullptr);
    ClickAtEnd(own);
    Keys({Ctrl(Qt::Key_A), T::Plain(Qt::Key_Delete)});
    birth = TypeDateOnEveryRoad([own] { return own; });
    Keys(QStringLiteral("\t"));
    w.SetActivePage(Wizard::kAscendantsPage);
    QCoreApplication::processEvents();
    ClickAtEnd(Control(w.AscendantsPage(), 1437));
    Keys(QStringLiteral("GARCIA PEREZ JUAN"));
    auto* date = dynamic_cast<CDateEdit*>(Control(w.AscendantsPage(), 1447));
    ASSERT_NE(date, nullptr);
    // Tab goes along the ascendant's row, from the name to the date.
    Keys(QStringLiteral("\t"));
    ASSERT_EQ(QApplication::focusWidget(), date) << "Tab from the ascendant's name";
    ascendant = TypeDateOnEveryRoad([date] { return date; });
    // The row's link: an ascendant of the declarant.
    ClickAtEnd(Control(w.AscendantsPage(), 1467));
    Keys(QStringLiteral("D\t"));
  });
  ASSERT_EQ(birth.size(), std::size(kDateRoads));
  ASSERT_EQ(ascendant.size(), std::size(kDateRoads));
  for (std::size_t i = 0; i < std::size(kDateRoads); ++i) {
    EXPECT_EQ(birth[i], kDateRoads[i].typed) << "date of birth, " << kDateRoads[i].road;
    EXPECT_EQ(ascendant[i], kDateRoads[i].typed) << "ascendant's date of birth, " << kDateRoads[i].road;
  }
  ASSERT_NE(Current(), nullptr);
  const std::uint8_t* block = Current()->Document().Block().data();
  EXPECT_EQ(f100::wizard_personal::DeclarantBirth.raw(f100::record(block, f100::Personal)), "06061936");
  const std::uint8_t* first = f100::record(block, f100::Family) + FW::Ascendants.off;
  EXPECT_EQ(f100::ascendant_entry::BirthDate.raw(first), "06061936");
}

// Escape while a date is typed in the new return's wizard asks whether to leave it; "No" keeps
// every digit typed, and the date goes on where it was: the declarant's and an ascendant's.
TEST_F(TypedFields, EscapeAndNoInTheWizardKeepADateBeingTyped) {
  question = [](QMessageBox& m) { qxtest::HandClick(m.button(QMessageBox::No)); };
  struct Case {
    const char* before;  // typed before Escape
    const char* after;   // typed after "No"
  } const cases[] = {{"150619", "30"}, {"15061930", ""}, {"1506", "1930"}};
  std::vector<std::string> held;
  OpenSingleMan([&](Wizard& w) {
    const auto typeAround = [&](CDateEdit* date) {
      for (const Case& c : cases) {
        ClickAtEnd(date);
        Keys({Ctrl(Qt::Key_A), T::Plain(Qt::Key_Delete)});
        Keys(QString::fromLatin1(c.before));
        const int asked = questions;
        Keys({T::Plain(Qt::Key_Escape)});
        EXPECT_TRUE(Settle([&] { return questions > asked && QApplication::activeModalWidget() == &w; })) << "the question";
        Keys(QString::fromLatin1(c.after));
        held.push_back(DateHeld(*date) + " " + date->text().toStdString());
      }
      Keys(QStringLiteral("\t"));
    };
    w.SetActivePage(Wizard::kPersonalPage);
    QCoreApplication::processEvents();
    typeAround(dynamic_cast<CDateEdit*>(Control(w.PersonalPage(), P1::kDeclBirth)));
    w.SetActivePage(Wizard::kAscendantsPage);
    QCoreApplication::processEvents();
    ClickAtEnd(Control(w.AscendantsPage(), 1437));
    Keys(QStringLiteral("GARCIA PEREZ JUAN"));
    typeAround(dynamic_cast<CDateEdit*>(Control(w.AscendantsPage(), 1447)));
    ClickAtEnd(Control(w.AscendantsPage(), 1467));
    Keys(QStringLiteral("D\t"));
  });
  ASSERT_EQ(held.size(), 2 * std::size(cases));
  for (const std::string& h : held) EXPECT_EQ(h, "15061930 15/06/1930");
  ASSERT_NE(Current(), nullptr);
  const std::uint8_t* block = Current()->Document().Block().data();
  EXPECT_EQ(f100::wizard_personal::DeclarantBirth.raw(f100::record(block, f100::Personal)), "15061930");
  EXPECT_EQ(f100::ascendant_entry::BirthDate.raw(f100::record(block, f100::Family) + FW::Ascendants.off), "15061930");
}

// Page 8's first item, as a user fills it: the holder, the description, the kind typed into its
// box (its dialog opens on that kind, which OK takes), the dates after Tab, and on after them to
// the values the dates open. A date clicked before the row has a kind says what it waits for and
// takes nothing; the acquisition date then takes a date on every road into it.
TEST_F(TypedFields, PageEightsDatesTakeWhatIsTypedAndSayWhatTheyWaitFor) {
  namespace B = forms::boxes::ORD008;
  OpenSingleMan();
  GoToPage(8);
  const auto itemBytes = [this] {
    return f100::record(Current()->Document().Block().data(), f100::SectionG4) + f100::sec_g4::itemOffset(0);
  };
  ClickBox(B::EPTIT1);
  ASSERT_TRUE(Keys(QStringLiteral("D\tPISO\t")));
  EXPECT_EQ(Page()->EditedBox(), B::EPCLA1 - 1) << "on the kind";

  // The date before the kind: clicked, a digit typed.
  QString said;
  {
    forms::CFormView* page = Page();
    Front(*page);
    const QRect area = page->GetBox(B::EPFTR1 - 1)->Area();
    qxtest::HandClick(page->viewport(), QPoint(area.left() + 6, area.center().y()) - page->ScrollPosition());
    qxtest::ModalDriver drive;
    drive.Expect<CMessageDlg>("what the date waits for", [&said](CMessageDlg& m) {
      said = Shown(m);
      Press(m, OkCaption());
    });
    qxtest::FocusTypist keys(QStringLiteral("0"), Pace());
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
    EXPECT_TRUE(keys.Finish());
  }
  EXPECT_TRUE(said.contains(QStringLiteral("clase del elemento"))) << said.toStdString();
  EXPECT_EQ(item::TransferDate.raw(itemBytes()), std::string(8, ' '));

  // The kind typed into its box.
  ClickBox(B::EPCLA1);
  bool chosen = false;
  {
    qxtest::ModalDriver drive;
    drive.Expect<CTipoelempatrimDlg>("the kind", [&chosen](CTipoelempatrimDlg& d) {
      // As the user sees it once the dialog has the keyboard.
      auto* three = qobject_cast<QRadioButton*>(ui::FindControl(&d, 24601));
      EXPECT_TRUE(qxtest::WaitActive(&d));
      chosen = three && qxtest::WaitUntil([three] { return three->isChecked(); }, qxtest::OnlyQueued);
      Press(d, OkCaption());
    });
    qxtest::FocusTypist keys(QStringLiteral("3"), Pace());
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
  }
  EXPECT_TRUE(chosen) << "the dialog shows the kind typed";
  EXPECT_EQ(item::AssetType.get(itemBytes()), '3');

  // The dates after Tab, and Tab on to the transfer value.
  ASSERT_TRUE(Settle([this] { return Page() && Page()->EditedBox() == B::EPCLA1 - 1 && !QApplication::activeModalWidget(); }));
  ASSERT_TRUE(Keys(QStringLiteral("\t01062003\t01011990\t")));
  EXPECT_EQ(item::TransferDate.raw(itemBytes()), "01062003");
  EXPECT_EQ(item::AcquisitionDate.raw(itemBytes()), "01011990");
  EXPECT_EQ(Page()->EditedBox(), B::EPVTR1 - 1) << "Tab goes on to the value the dates open";

  // Every road into the acquisition date.
  ASSERT_TRUE(Keys({T::Backtab()}));
  const auto date = [this] {
    return Page() && Page()->EditedBox() == B::EPFAD1 - 1 ? dynamic_cast<CDateEdit*>(Page()->Editor()) : nullptr;
  };
  const std::vector<std::string> held = TypeDateOnEveryRoad(date, true);
  for (std::size_t i = 0; i < std::size(kDateRoads); ++i)
    EXPECT_EQ(held[i], kDateRoads[i].typed) << kDateRoads[i].road;
  Keys(QStringLiteral("\t"));
  EXPECT_EQ(item::AcquisitionDate.raw(itemBytes()), kDateRoads[std::size(kDateRoads) - 1].typed);
}

// The acquisition value of page 8's item: the first expense's date typed, Tab, its amount typed
// at once: the amount lands in the field the date opens, and OK keeps both.
TEST_F(TypedFields, AnAmountTypedRightAfterTheDateLandsInTheFieldTheDateOpens) {
  namespace B = forms::boxes::ORD008;
  OpenSingleMan();
  GoToPage(8);
  ClickBox(B::EPTIT1);
  ASSERT_TRUE(Keys(QStringLiteral("D\tPISO\t")));
  {
    qxtest::ModalDriver drive;
    drive.Expect<CTipoelempatrimDlg>("the kind", [](CTipoelempatrimDlg& d) {
      auto* three = qobject_cast<QRadioButton*>(ui::FindControl(&d, 24601));
      EXPECT_TRUE(qxtest::WaitActive(&d));
      EXPECT_TRUE(three && qxtest::WaitUntil([three] { return three->isChecked(); }, qxtest::OnlyQueued));
      Press(d, OkCaption());
    });
    qxtest::FocusTypist keys(QStringLiteral("3"), Pace());
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
  }
  ASSERT_TRUE(Settle([this] { return Page() && Page()->EditedBox() == B::EPCLA1 - 1 && !QApplication::activeModalWidget(); }));
  ASSERT_TRUE(Keys(QStringLiteral("\t01062003\t01011990\t")));
  ClickBox(B::EPVAD1);
  QString amount;
  qxtest::ModalDriver drive;
  drive.Expect<CValadquina2Dlg>("the acquisition value", [&amount](CValadquina2Dlg& d) {
    ClickAtEnd(Control(d, CValadquiLongDlg::kDate1));
    EXPECT_TRUE(Keys(QStringLiteral("01011995\t1000")));
    if (auto* e = qobject_cast<QLineEdit*>(ui::FindControl(&d, CValadquiLongDlg::kExpense1))) amount = e->text();
    Press(d, OkCaption());
  });
  QTest::keyClick(Page()->Editor(), Qt::Key_F7);
  ASSERT_TRUE(qxtest::DriveUntilDone(drive));
  EXPECT_EQ(amount.toStdString(), "1000");
  const std::uint8_t* bytes = f100::record(Current()->Document().Block().data(), f100::SectionG4) + f100::sec_g4::itemOffset(0);
  EXPECT_EQ(item::Expense1Date.raw(bytes), "01011995");
  EXPECT_EQ(item::Expense1.get(bytes), 1000.0);
}

}  // namespace
}  // namespace apptest::typedfields
