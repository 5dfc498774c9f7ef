// The help asked for with F1 or a window's help button, under a window manager, opens above the
// window that asked for it, wherever that is: a page's box, an annex's dialog, a step of the family
// wizard, the declarations' index. It has the keyboard and is the window on top where it stands;
// it takes the keys and clicks the user gives it while the asking window stays open, and Escape
// closes it and hands the keyboard back to the field it was in. F1 opens the topic of the window
// it is pressed in, whether the keyboard is in a field or on a button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <string>

#include "annex/aaee_ed_dlg.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/epigrafe_dlg.h"
#include "annex/inmobiliario_dlg.h"
#include "annex/rdto_trabajo_dlg.h"
#include "forms/page_positions.h"
#include "platform/help.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "support/focus_typist.h"
#include "ui/dialog_template.h"
#include "ui/store/store_dialogs.h"
#include "wizards/datos_fam.h"

namespace apptest::help_above {
namespace {

using namespace apptest::typed;
using Wizard = famwiz::CDatosFam;

platform::HelpViewer* HelpOnScreen() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* h = qobject_cast<platform::HelpViewer*>(w); h && h->isVisible()) return h;
  return nullptr;
}

std::string Named(const QWidget* w) {
  if (!w) return "nothing";
  std::string s = w->metaObject()->className();
  // Appended, not added: the optimiser's overlap check misreads a chain of string additions.
  if (const int id = ui::ControlId(const_cast<QWidget*>(w))) s.append(" ").append(std::to_string(id));
  return s;
}

class HelpAbove : public TypedReturnTest {
 protected:
  // The help asked for in `window`, with F1 at the keyboard in `field` (clicked first) or with a
  // click on `button`: it opens above the window with the keyboard, fits the screen, moves its
  // index on a key and shows the entry clicked; Escape closes it and the keyboard is back in the
  // field or on the button, in the window that asked.
  void SetUp() override {
    // Stacking, and a window manager's hand-over of the keyboard, are the X server's (the X list).
    TypedReturnTest::SetUp();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "on the X server only";
  }
  void ExpectHelpAbove(QWidget& window, QWidget* field, QAbstractButton* button, const std::string& where,
                       int* topic = nullptr) {
    SCOPED_TRACE(where);
    ASSERT_EQ(HelpOnScreen(), nullptr) << "a help left open";
    const QPointer<QWidget> asking(&window);
    Front(window);
    if (field) {
      ASSERT_TRUE(qxtest::ClickGivesKeyboard(field));
      qxtest::HandClick(field, qxtest::TextEnd(field));
      ASSERT_EQ(QApplication::focusWidget(), field) << "the field clicked has not the focus";
    }
    const bool asked = button ? qxtest::ClickOnScreen(button->mapToGlobal(button->rect().center()))
                              : qxtest::PressOnKeyboard(Qt::Key_F1);
    ASSERT_TRUE(asked) << "the click or the key reached no window: " << qxtest::KeyboardSeen();
    qxtest::ServerEventsHandled();
    const QPointer<platform::HelpViewer> help(HelpOnScreen());
    ASSERT_TRUE(help) << "no help on screen: " << qxtest::KeyboardSeen();
    // A case that fails leaves no help to the next.
    const auto closeLeft = qScopeGuard([&help] {
      if (help && help->isVisible()) help->close();
    });
    ASSERT_TRUE(asking && asking->isVisible());
    if (topic) *topic = help->CurrentTopic();
    const QPointer<QWidget> keyboardWas(asking->focusWidget());
    if (field) {
      EXPECT_EQ(keyboardWas, field);
    }

    const auto center = [&] { return help->mapToGlobal(help->rect().center()); };
    const auto seen = [&] {
      return qxtest::KeyboardSeen() + "; on top at the help's centre: " +
             Named(help ? QApplication::topLevelAt(center()) : nullptr);
    };
    ASSERT_TRUE(qxtest::WaitUntil(
        [&] {
          return help && help->isVisible() && QApplication::activeWindow() == help && qxtest::KeyboardIn(help) &&
                 QApplication::topLevelAt(center()) == help;
        },
        [&] { return !help || qxtest::ScreenSettled(); }, seen))
        << "the help is not the window on top with the keyboard";
    EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()))
        << "the help does not fit the screen";

    // A key moves the index, a click shows the entry clicked.
    auto* index = help->findChild<QListWidget*>();
    ASSERT_TRUE(index && index->count() > 1);
    const int row = index->currentRow();
    ASSERT_TRUE(qxtest::PressOnKeyboard(row + 1 < index->count() ? Qt::Key_Down : Qt::Key_Up));
    qxtest::ServerEventsHandled();
    EXPECT_NE(index->currentRow(), row) << "the key did not reach the help: " << seen();
    QListWidgetItem* other = index->item(row + 1 < index->count() ? row + 1 : row - 1);
    index->scrollToItem(other);
    ASSERT_TRUE(qxtest::ClickOnScreen(index->viewport()->mapToGlobal(index->visualItemRect(other).center())));
    qxtest::ServerEventsHandled();
    EXPECT_EQ(help->CurrentTopic(), other->data(Qt::UserRole).toInt()) << "the click did not reach the help: " << seen();

    ASSERT_TRUE(qxtest::PressOnKeyboard(Qt::Key_Escape));
    EXPECT_TRUE(qxtest::WaitUntil(
        [&] {
          return (!help || !help->isVisible()) && asking && asking->isVisible() &&
                 QApplication::activeWindow() == asking->window() && qxtest::KeyboardIn(asking) &&
                 QApplication::focusWidget() == keyboardWas;
        },
        [] { return qxtest::ScreenSettled(); }, seen))
        << "Escape did not close the help and give the keyboard back to " << Named(keyboardWas);
  }

  // The dialog `T` that F7 opens on box `position` of page 2, asked for its help with F1 in
  // `field` and with its help button, then cancelled.
  template <class T>
  void DialogOfPageTwo(int position, int field, const std::string& name) {
    GoToPage(2);
    ClickBox(position);
    qxtest::ModalDriver drive;
    drive.Expect<T>(name, [&](T& d) {
      int byKey = 0, byButton = 0;
      ExpectHelpAbove(d, Control(d, field), nullptr, name + ", F1", &byKey);
      ExpectHelpAbove(d, nullptr, qobject_cast<QAbstractButton*>(Control(d, ui::kHelpButtonId)), name + ", its button",
                      &byButton);
      // A field without a topic of its own opens the dialog's, where its choices are explained.
      EXPECT_EQ(byKey, byButton) << name << ": F1 in a field and the help button open other topics";
      EXPECT_NE(byButton, 1) << name << ": the help button opens the contents";
      Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(drive.RunUntilDone(qxtest::OnlyQueued, [] { return qxtest::KeyboardSeen(); }));
  }
};

// The declarations' index and the family wizard's first step as a new return is made, then a box
// of page 2 and the lettings' and the wages' dialogs it opens.
TEST_F(HelpAbove, TheHelpOpensAboveTheWindowThatAskedAndGivesItsKeyboardBack) {
  bool indexAsked = false, wizardAsked = false;
  const QString name = QStringLiteral("GARCIA LOPEZ, MARIA");
  const Fill single = [&](Wizard& w) {
    wizardAsked = true;
    ExpectHelpAbove(w, Control(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif), nullptr, "the wizard's first step, F1");
    ExpectHelpAbove(w, nullptr, w.FrameButton(Wizard::kIdHelp), "the wizard's first step, its button");
    ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
    ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
    w.SetActivePage(Wizard::kAdditionalPage);
    QCoreApplication::processEvents();
    ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
  };
  Answering([this] { StartProgram(); },
            [&](QWidget& m) {
              if (auto* index = dynamic_cast<ui::store_dlg::CIndiceDeclaracionesDlg*>(&m); index && !indexAsked) {
                indexAsked = true;
                ExpectHelpAbove(*index, Control(*index, store::index_id::kKeyField), nullptr, "the declarations' index, F1");
              }
              Answer(m, name, false, single);
            },
            [this] { return Page() != nullptr; });
  ASSERT_TRUE(indexAsked && wizardAsked);
  ASSERT_NE(Page(), nullptr);

  GoToPage(2);
  ClickBox(3);
  ExpectHelpAbove(*Page()->Editor()->window(), Page()->Editor(), nullptr, "page 2's box 3, F1");
  DialogOfPageTwo<CInmobiliarioDlg>(forms::boxes::ORD002::IINGRESOS, CInmobiliarioDlg::kHolders[0], "the lettings' dialog");
  DialogOfPageTwo<CRdtoTrabajoDlg>(3, CRdtoTrabajoDlg::CellId(0, 0), "the wages' dialog");
}

// F1 opens the topic of the window it is pressed in, the one its help button opens, with the
// keyboard in a field or on a button: the family wizard's first step (its NIF, then "Siguiente",
// which F1 leaves where it is), the domicile dialog of page 1 and page 3's income and heading
// dialogs. None of them opens the help's contents.
class WindowHelp : public TypedReturnTest {
 protected:
  // The topic the help shows once F1 is pressed with the keyboard on `at` (a field clicked, a button
  // reached with Tab), the help closed after; 0 when none opened.
  static int F1On(QWidget* at) {
    if (!at) return 0;
    Front(*at);
    if (qobject_cast<QAbstractButton*>(at)) {
      at->setFocus(Qt::TabFocusReason);
    } else {
      EXPECT_TRUE(qxtest::ClickGivesKeyboard(at));
      qxtest::HandClick(at, qxtest::TextEnd(at));
    }
    EXPECT_EQ(QApplication::focusWidget(), at);
    EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_F1)}));
    return Shown();
  }
  static int Clicked(QAbstractButton* help) {
    if (!help) return 0;
    qxtest::MouseClick(help);
    return Shown();
  }
  static int Shown() {
    QCoreApplication::processEvents();
    platform::HelpViewer* help = HelpOnScreen();
    const int topic = help ? help->CurrentTopic() : 0;
    if (help) help->close();
    QCoreApplication::processEvents();
    return topic;
  }
  // The dialog `T` F7 opens on box `position` of the page shown: F1 in `field` and on its OK button
  // opens `topic`, as its help button does where it has one; then Cancel.
  template <class T>
  void DialogOnBox(int position, int field, int topic, const std::string& name) {
    ClickBox(position);
    qxtest::ModalDriver drive;
    drive.Expect<T>(name, [&](T& d) {
      EXPECT_EQ(F1On(Control(d, field)), topic) << name << ", F1 in a field";
      EXPECT_EQ(F1On(Control(d, ui::IDOK)), topic) << name << ", F1 on OK";
      if (auto* help = qobject_cast<QAbstractButton*>(ui::FindControl(&d, ui::kHelpButtonId))) {
        EXPECT_EQ(Clicked(help), topic) << name << ", its help button";
      }
      Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << name << ": " << drive.Next();
  }
};

TEST_F(WindowHelp, F1InAFieldOrOnAButtonOpensTheTopicOfItsWindow) {
  constexpr int kPersonalData = 61, kAddress = 62, kDirectEstimation = 217, kHeadings = 328;
  bool wizardAsked = false;
  Answering([this] { StartProgram(); },
            [&](QWidget& m) {
              auto* w = dynamic_cast<Wizard*>(&m);
              if (w && !wizardAsked) {
                wizardAsked = true;
                Front(*w);
                QWidget* nif = Control(w->PersonalPage(), famwiz::CDatosFam1::kDeclNif);
                EXPECT_EQ(F1On(nif), kPersonalData) << "F1 in the NIF";
                EXPECT_EQ(F1On(w->FrameButton(Wizard::kIdWizNext)), kPersonalData) << "F1 on Siguiente";
                EXPECT_EQ(w->GetActiveIndex(), Wizard::kPersonalPage) << "F1 on Siguiente moved the wizard on";
                EXPECT_EQ(Clicked(w->FrameButton(Wizard::kIdHelp)), kPersonalData) << "its help button";
              }
              Answer(m, QStringLiteral("GARCIA LOPEZ, MARIA"), false, [](Wizard& wizard) {
                ClickAndType(wizard.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
                ClickAndType(wizard.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
                wizard.SetActivePage(Wizard::kAdditionalPage);
                QCoreApplication::processEvents();
                ClickMark(wizard.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
              });
            },
            [this] { return Page() != nullptr; });
  ASSERT_TRUE(wizardAsked);
  ASSERT_NE(Page(), nullptr);

  DialogOnBox<CCambiodomicilioDlg>(5, CCambiodomicilioDlg::kStreet, kAddress, "the domicile dialog");
  // The declarant's professional activity on page 3.
  GoToPage(3);
  TypeInBox(4, QStringLiteral("D"));
  TypeInBox(5, QStringLiteral("5"));
  TypeInBox(6, QStringLiteral("X"));
  DialogOnBox<CAaeeEdDlg>(10, CAaeeEdDlg::kOperatingIncome, kDirectEstimation, "the income dialog");
  DialogOnBox<CEpigrafeDlg>(8, CEpigrafeDlg::kCode, kHeadings, "the heading dialog");
}

}  // namespace
}  // namespace apptest::help_above
