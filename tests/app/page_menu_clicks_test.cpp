// The page's menu asked for with the mouse's right button, as the user's hand gives it: the press
// takes the box it lands on as a left click does (the box edited left by its rules), and every item
// then does what it says on that box; over no box, or over a box the edited one's rules kept the
// keyboard from, no item acts on another box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/main_frame.h"
#include "blocks/form714.h"
#include "platform/sound.h"
#include "forms/page_positions.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/popup_menu.h"
#include "support/wait.h"
#include "support/window_fit.h"
#include "support/window_manager.h"
#include "page_clicks.h"
#include "typed_steps.h"
#include "ui/message_dlg.h"

namespace apptest::page_menu_clicks {
namespace {

using namespace apptest::typed;
namespace B = forms::boxes::PAT001;


class PageMenuClicks : public TypedReturnTest {
 protected:
  // What the page's menu offered: whether it came, the items it offered enabled, and whether the
  // item asked for was among them and clicked.
  using Menu = qxtest::PopupChoice;

  // `click` gives the right button's click; once the menu is up, its item `item` is clicked by the
  // hand when the menu offers it enabled, else the menu is closed. Once what the item set going has
  // run, the page's window has the keyboard back, as the window manager gives it.
  Menu RightClickAndChoose(const std::function<testing::AssertionResult()>& click, const QString& item) {
    const Menu seen = qxtest::ClickAndChooseInPopup(click, item);
    qxtest::DeliverQueued();
    if (Page()) Front(*Page());
    EXPECT_TRUE(qxtest::ServerEventsHandled());
    return seen;
  }
  Menu OverBox(int position, const QString& item) {
    return RightClickAndChoose([&] { return qxtest::ClickPageBox(*Page(), position - 1, std::nullopt, Qt::RightButton); },
                               item);
  }
  // A point of the page in view that no box and no control covers, a margin away from any box.
  std::optional<QPoint> EmptyPoint() {
    forms::CFormView* page = Page();
    QWidget* area = page->viewport();
    for (int y = 10; y < area->height() - 10; y += 10)
      for (int x = 10; x < area->width() - 10; x += 10) {
        bool clear = true;
        for (const QPoint d : {QPoint(0, 0), QPoint(-6, -6), QPoint(6, -6), QPoint(-6, 6), QPoint(6, 6)})
          clear = clear && page->HitTestBox(QPoint(x, y) + d) < 0 && !area->childAt(QPoint(x, y) + d);
        if (clear) return QPoint(x, y);
      }
    return std::nullopt;
  }

  std::string Stored(const blocks::Text& field) {
    const std::string s(field.str(f714::record(Current()->Document().Block().data(), f714::Personal)));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The caret moved with the first key, then the selection made with Shift and the others, each
  // key to the field that has the keyboard.
  static void SelectWithKeys(std::initializer_list<Qt::Key> keys) {
    bool first = true;
    for (Qt::Key k : keys) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      QTest::keyClick(focus, k, first ? Qt::NoModifier : Qt::ShiftModifier);
      first = false;
    }
  }
  static QString Clipboard() { return QApplication::clipboard()->text(); }
  // Text put on the clipboard by another program.
  static void CopiedElsewhere(const QString& text) {
    QApplication::clipboard()->setText(text);
    qxtest::DeliverQueued();
  }
};

// The page's menu, asked for in each language, gives each Alt letter to one item. Its Castellano
// items share some letters (the program's own, kept): the same items may share a letter in another
// language, no other item.
TEST_F(PageMenuClicks, ThePageMenuGivesEachAltLetterToOneItemInEveryLanguage) {
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), true);
  ASSERT_NE(Page(), nullptr);
  const std::optional<QPoint> empty = EmptyPoint();
  ASSERT_TRUE(empty) << "no empty point on the page";
  struct Castellano {
    ~Castellano() { app::SetTextLanguage('e'); }
  } back;
  std::vector<QString> castellano;
  std::vector<std::vector<std::size_t>> kept;
  for (char l : {'e', 'c', 'g', 'v'}) {
    SCOPED_TRACE(std::string("language ") + l);
    app::SetTextLanguage(l);
    const Menu m = RightClickAndChoose(
        [&] { return qxtest::HandClicksTaken(Page()->viewport(), *empty, 1, Qt::RightButton); }, QString());
    ASSERT_TRUE(m.came) << "no menu";
    if (l == 'e') {
      castellano = m.items;
      kept = qxtest::SharedMenuLetters(castellano);
    }
    ASSERT_EQ(m.items.size(), castellano.size()) << "the menu has other items than in Castellano";
    for (const std::string& p : qxtest::MenuMnemonicClashes(m.items, "the page's menu", kept))
      ADD_FAILURE() << "(" << l << ") " << p;
  }
}

// Form 714's page 1, its names typed: each right click below, on the box edited or another, a box
// locked or none, and an item chosen there; what it left on the clipboard, in the boxes (the bytes
// stored once the box is left) and where the keyboard is.
TEST_F(PageMenuClicks, EveryItemActsOnTheBoxTheRightButtonOpenedItOver) {
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), true);
  ASSERT_NE(Page(), nullptr);
  TypeInBox(B::APELLIDO2, QStringLiteral("LOPEZ"));
  TypeInBox(B::NOMBRE, QStringLiteral("MARIA"));
  ASSERT_EQ(Stored(f714::personal::Surname2), "LOPEZ");

  // Box A edited with a value typed; Copiar over box B copies B's value, and A keeps what was
  // typed, stored as a left click stores it.
  {
    SCOPED_TRACE("Copiar over another box");
    QApplication::clipboard()->clear();
    ClickBox(B::APELLIDO1);
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("GARCIA")));
    const Menu m = OverBox(B::APELLIDO2, QStringLiteral("Copiar"));
    EXPECT_TRUE(m.chosen) << "offered: " << m.enabled.join(u',').toStdString();
    EXPECT_EQ(Clipboard().toStdString(), "LOPEZ");
    EXPECT_EQ(Page()->EditedBox(), B::APELLIDO2 - 1) << "the box the menu was opened over is the one edited";
    EXPECT_EQ(Stored(f714::personal::Surname1), "GARCIA") << "the box left stores what was typed";
  }
  // Pegar over box B replaces B's value with what was copied; box A, edited before, is as typed.
  {
    SCOPED_TRACE("Pegar over another box");
    ClickBox(B::APELLIDO1);
    CopiedElsewhere(QStringLiteral("SANCHEZ"));
    const Menu m = OverBox(B::NOMBRE, QStringLiteral("Pegar"));
    EXPECT_TRUE(m.chosen) << "offered: " << m.enabled.join(u',').toStdString();
    EXPECT_EQ(Page()->EditedBox(), B::NOMBRE - 1);
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
    EXPECT_EQ(Stored(f714::personal::GivenName), "SANCHEZ") << "the box pasted into";
    EXPECT_EQ(Stored(f714::personal::Surname1), "GARCIA") << "the box edited before";
  }
  // Pegar of what the box refuses (a sign no name holds): the box keeps what it held, the reason
  // is said with the beep; of two lines: one line, the line break a blank, stored so once left.
  {
    SCOPED_TRACE("Pegar of a text refused, then of two lines");
    ClickBox(B::APELLIDO1);
    CopiedElsewhere(QStringLiteral("PE%REZ"));
    program->MainFrame()->ShowPrompt(QString());
    const int beeps = platform::BeepCount();
    Menu m = OverBox(B::NOMBRE, QStringLiteral("Pegar"));
    EXPECT_TRUE(m.chosen) << "offered: " << m.enabled.join(u',').toStdString();
    ASSERT_EQ(Page()->EditedBox(), B::NOMBRE - 1);
    EXPECT_EQ(Page()->Editor()->text().toStdString(), "SANCHEZ") << "the box a refused paste went to";
    EXPECT_EQ(platform::BeepCount() - beeps, 1);
    EXPECT_TRUE(program->MainFrame()->PromptShown().contains(QStringLiteral("\u00ABPE%REZ\u00BB")))
        << "the reason: " << program->MainFrame()->PromptShown().toStdString();
    ClickBox(B::APELLIDO1);
    CopiedElsewhere(QStringLiteral("ANA\nMARIA"));
    m = OverBox(B::NOMBRE, QStringLiteral("Pegar"));
    EXPECT_TRUE(m.chosen) << "offered: " << m.enabled.join(u',').toStdString();
    ASSERT_EQ(Page()->EditedBox(), B::NOMBRE - 1);
    EXPECT_EQ(Page()->Editor()->text().toStdString(), "ANA MARIA") << "two lines pasted";
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
    EXPECT_EQ(Stored(f714::personal::GivenName), "ANA MARIA");
  }
  // On the box edited itself: the selection made there with the keys is what Copiar copies, and
  // it stays.
  {
    SCOPED_TRACE("Copiar over the box edited");
    ClickBox(B::APELLIDO2);
    QApplication::clipboard()->clear();
    SelectWithKeys({Qt::Key_End, Qt::Key_Left, Qt::Key_Left});
    const Menu m = OverBox(B::APELLIDO2, QStringLiteral("Copiar"));
    EXPECT_TRUE(m.chosen) << "offered: " << m.enabled.join(u',').toStdString();
    EXPECT_EQ(Clipboard().toStdString(), "EZ");
    ASSERT_EQ(Page()->EditedBox(), B::APELLIDO2 - 1);
    EXPECT_EQ(Page()->Editor()->selectedText().toStdString(), "EZ") << "the selection stays";
  }
  // Over the page where no box lies, and over a box that takes no input: the edit items have no
  // box to act on, whatever the box edited holds selected.
  const std::optional<QPoint> empty = EmptyPoint();
  ASSERT_TRUE(empty) << "no empty point on the page";
  ASSERT_FALSE(Page()->GetBox(B::PAISRES - 1)->SoloLectur == 0) << "the country of residence takes input";
  const struct {
    const char* where;
    std::function<testing::AssertionResult()> click;
  } nowhere[] = {
      {"no box", [&] { return qxtest::HandClicksTaken(Page()->viewport(), *empty, 1, Qt::RightButton); }},
      {"a locked box", [&] { return qxtest::ClickPageBox(*Page(), B::PAISRES - 1, std::nullopt, Qt::RightButton); }},
  };
  for (const auto& c : nowhere) {
    SCOPED_TRACE(c.where);
    ClickBox(B::APELLIDO1);
    SelectWithKeys({Qt::Key_Home, Qt::Key_End});
    CopiedElsewhere(QStringLiteral("PEREZ"));
    const Menu m = RightClickAndChoose(c.click, QStringLiteral("Pegar"));
    EXPECT_TRUE(m.came) << "no menu";
    EXPECT_FALSE(m.chosen) << "Pegar offered";
    for (const char* item : {"Copiar", "Cortar", "Deshacer"})
      EXPECT_FALSE(m.enabled.contains(QString::fromUtf8(item))) << item << " offered";
    EXPECT_EQ(Clipboard().toStdString(), "PEREZ");
    if (QApplication::focusWidget() == Page()->Editor()) {
      ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
    }
    EXPECT_EQ(Stored(f714::personal::Surname1), "GARCIA") << "the box edited before";
  }
  // The NIF edited holding a value its rules refuse: the right button on another box is refused as
  // a left click is (the message answered), the keyboard stays in the NIF and no menu comes.
  {
    SCOPED_TRACE("over another box, the NIF refused");
    ClickBox(B::NIF);
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("3600")));
    CopiedElsewhere(QStringLiteral("PEREZ"));
    QString said;
    Menu m;
    {
      qxtest::ModalDriver drive;
      drive.Expect<CMessageDlg>("the NIF refused", [&](CMessageDlg& msg) {
        said = msg.Text();
        EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\r")));
      });
      m = OverBox(B::APELLIDO2, QStringLiteral("Pegar"));
      EXPECT_TRUE(qxtest::DriveUntilDone(drive));
    }
    EXPECT_FALSE(said.isEmpty());
    EXPECT_FALSE(m.came) << "a menu came, offering " << m.enabled.join(u',').toStdString();
    ASSERT_TRUE(qxtest::WaitUntil([this] { return !QApplication::activeModalWidget() && Page() && Page()->Editor(); }));
    EXPECT_EQ(Page()->EditedBox(), B::NIF - 1) << "the keyboard left the refused NIF";
    EXPECT_EQ(QApplication::focusWidget(), Page()->Editor()) << qxtest::KeyboardSeen();
    EXPECT_EQ(Stored(f714::personal::Surname2), "LOPEZ") << "the box right-clicked";
  }
}

}  // namespace
}  // namespace apptest::page_menu_clicks
