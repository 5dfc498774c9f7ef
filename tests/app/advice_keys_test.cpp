// What the program tells a user to press does what it says where it says it: every box of both
// forms' pages that names Alt+Down (its prompt, or what it says as the key is pressed) opens its
// list on that key, and Escape leaves the declaration byte for byte; every box whose prompt names
// F7 opens its window on F7. And a reason is said while it holds: the one said of a name a list
// refused is gone once the list is opened again.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "forms/view/form_views.h"
#include "support/focus_typist.h"
#include "ui/box_field.h"
#include "ui/edit_ex.h"
#include "ui/edit_host.h"
#include "ui/lista_edit.h"
#include "wizards/datos_fam.h"

namespace apptest::wiring {
namespace {

using qxtest::FocusTypist;

// Whether `text` names Alt+Down, in any of the program's languages.
bool NamesAltDown(const QString& text) {
  for (const char* name : {"Alt+Flecha abajo", "Alt+Fletxa avall", "Alt+Frecha abaixo"})
    if (text.contains(QString::fromUtf8(name), Qt::CaseInsensitive)) return true;
  return false;
}

class AdviceKeys : public FamilyWiringTest {
 protected:
  std::vector<std::uint8_t> Now() { return {Current()->Document().Block().begin(), Current()->Document().Block().end()}; }
  QString StatusBar() { return program->MainFrame()->PromptShown(); }

  // `key` pressed in the box edited, every window it opens cancelled as a user cancels it (the
  // program's own runner's through the script); how many opened.
  int PressCancelling(const FocusTypist::Key& key) {
    int opened = 0;
    const std::size_t queued = script.size();
    script.push_back([&opened](QDialog&) {
      ++opened;
      return static_cast<int>(QDialog::Rejected);
    });
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&opened] {
      const QPointer<QWidget> modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      ++opened;
      auto* cancel = qobject_cast<QAbstractButton*>(ui::FindControl(modal, ui::IDCANCEL));
      if (cancel && cancel->isEnabled()) cancel->click();
      if (modal && modal->isVisible()) QTest::keyClick(modal, Qt::Key_Escape);
    });
    timer.start();
    qxtest::TypeAtFocus({key});
    QCoreApplication::processEvents();
    timer.stop();
    if (script.size() > queued) script.pop_back();
    return opened;
  }

  // Every box of the page shown that takes the keyboard: Alt+Down pressed in it opens its list
  // wherever the box's prompt, or what the status bar says as the key is pressed, names that key,
  // and in every look-up box (whose reasons name it); Escape then leaves the declaration byte for
  // byte. F7 opens a window wherever the prompt names F7. What a key changed is given back before
  // the next box.
  void WalkPage(std::vector<std::string>& faults, int& listsOpened, int& windowsOpened) {
    forms::CFormView* page = Current()->View();
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      const CBoxField* box = page->GetBox(i);
      if (box->SoloLectur || box->PintarEn == 2) continue;
      const auto reach = [&] {
        page->GoToBox(i);
        QCoreApplication::processEvents();
        return page->EditedBox() == i && page->Editor();
      };
      if (!reach()) continue;
      const std::string where = "page " + std::to_string(page->GetPageCode()) + " box " + std::to_string(i + 1) + " " +
                                box->Identifica;
      const QString prompt = StatusBar();
      const std::vector<std::uint8_t> before = Now();
      QPointer<CListaEdit> list = dynamic_cast<CListaEdit*>(page->Editor());
      const bool lookUp = list && !list->ControlReadOnly();
      const int windows = PressCancelling(FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier));
      const QString said = StatusBar();
      if (list && list->ListOpen()) {
        ++listsOpened;
        qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Escape)});
        QCoreApplication::processEvents();
        if (list && list->ListOpen()) faults.push_back(where + ": Escape left its list open");
        if (Now() != before) faults.push_back(where + ": its list opened by Alt+Down and closed by Escape changed the declaration");
      } else if (windows == 0) {
        if (lookUp) faults.push_back(where + ": Alt+Down opened no list in a look-up box; the status bar says \"" + said.toStdString() + "\"");
        else if (NamesAltDown(prompt) || NamesAltDown(said))
          faults.push_back(where + ": Alt+Down opened nothing, yet the status bar says \"" +
                           (NamesAltDown(said) ? said : prompt).toStdString() + "\"");
      }
      if (prompt.contains(QLatin1String("F7")) && reach()) {
        const int opened = PressCancelling(FocusTypist::Plain(Qt::Key_F7));
        if (opened > 0) ++windowsOpened;
        else faults.push_back(where + ": its prompt \"" + prompt.toStdString() + "\" names F7, which opened no window");
      }
      if (Now() != before) {
        Current()->Document().Model().Replace(before);
        QCoreApplication::processEvents();
      }
    }
  }

  void WalkForm(int pages, std::vector<std::string>& faults, int& listsOpened, int& windowsOpened) {
    for (int n = 1; n <= pages; ++n) {
      SCOPED_TRACE(testing::Message() << "page " << n);
      ASSERT_TRUE(Run({ShowPage(n)}));
      WalkPage(faults, listsOpened, windowsOpened);
    }
  }
};

// Both forms, a couple's income-tax return with its children (so that the holder boxes offer every
// member): a box that tells of Alt+Down opens its list on it, a look-up box (a list, a holder) among
// them, whether or not it draws a drop button; a box whose prompt names F7 opens its window on F7.
TEST_F(AdviceKeys, EveryKeyABoxNamesDoesWhatItSaysInThatBox) {
  std::vector<std::string> faults;
  int listsOpened = 0, windowsOpened = 0;
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  WalkForm(11, faults, listsOpened, windowsOpened);
  Trigger(ID_FILE_SAVE);
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family([](Wizard& w) { Couple(w); }));
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  WalkForm(17, faults, listsOpened, windowsOpened);
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " boxes:" << all;
  EXPECT_GT(listsOpened, 0);
  EXPECT_GT(windowsOpened, 0);
}

// A name refused in the family wizard's disability list: the reason is said (the name in quotes
// once) while it holds; the list opened again by Alt+Down, and closed by Escape, say it no more,
// and the field keeps what it held.
TEST_F(AdviceKeys, TheDisabilityListsReasonGoesOnceTheListIsOpenedAgain) {
  bool walked = false;
  CreateIncome(kIncome, Capture::Joint, [&](Wizard& w) {
    Show(w, Wizard::kPersonalPage);
    auto* field = dynamic_cast<CListaEdit*>(w.PersonalPage().GetDlgItem(famwiz::CDatosFam1::kDeclDisability));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(qxtest::ClickGivesKeyboard(field));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    const QString held = field->text();
    const auto altDown = [&] {
      qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier)});
      QCoreApplication::processEvents();
    };
    altDown();
    ASSERT_TRUE(field->ListOpen()) << "Alt+Down opened the list";
    const std::size_t from = coded.shown.size();
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("Z")));
    QCoreApplication::processEvents();
    ASSERT_EQ(coded.shown.size(), from + 1);
    EXPECT_EQ(coded.shown[from].code, QLatin1String(ui::kNameNotInList));
    const QString reason = StatusBar();
    EXPECT_EQ(reason.count(QStringLiteral("\u00ABZ\u00BB")), 1) << reason.toStdString();
    altDown();
    ASSERT_TRUE(field->ListOpen()) << "Alt+Down opened the list again";
    EXPECT_NE(StatusBar(), reason) << "the list opened again still says why a name was refused";
    qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Escape)});
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->ListOpen());
    EXPECT_NE(StatusBar(), reason) << "the list closed says again why a name was refused";
    EXPECT_EQ(field->text(), held);
    walked = true;
    SingleDeclarant(w);
  });
  Start();
  EXPECT_TRUE(walked);
}

}  // namespace
}  // namespace apptest::wiring
