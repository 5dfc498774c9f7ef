// A return entered as a user types it, through the windows of the assembled program: marks that
// mean what was clicked, dates typed after a click into them, keys that open a dialog and land in
// it, lists that select what was typed, and a page that opens with its focused box in view.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/doc/field_ref.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/deccomp_dlg.h"
#include "annex/impurentas_dlg.h"
#include "annex/plpengen_dlg.h"
#include "annex/rdto_trabajo_dlg.h"
#include "annex/tipo_captura_datos_dlg.h"
#include "app/declaration_document.h"
#include "app/intro_dialog.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "app/sections_bar.h"
#include "blocks/form100.h"
#include "blocks/form100_g4.h"
#include "blocks/form714.h"
#include "forms/page_positions.h"
#include "forms/view/form_views.h"
#include "forms/view/goto_page_dlg.h"
#include "blocks/form714_sections.h"
#include "data/db/ado.h"
#include "platform/cp1252.h"
#include "platform/sound.h"
#include "journey_fixture.h"
#include "typed_steps.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "support/model_access.h"
#include "support/ui_helpers.h"
#include "support/window_manager.h"
#include "ui/box_edit.h"
#include "ui/box_field.h"
#include "ui/date_edit.h"
#include "ui/dialog_template.h"
#include "ui/edit_host.h"
#include "ui/grid/grid_cell_editor.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/lista_edit.h"
#include "ui/lookup_catalogue.h"
#include "ui/annex_dlg.h"
#include "ui/message_dlg.h"
#include "ui/sel_str_edit.h"
#include "ui/store/store_dialogs.h"
#include "ui/typed_opening.h"
#include "wizards/comprobacion_dlg.h"
#include "wizards/datos_fam.h"
#include "wizards/datos_fiscales_dlg148.h"

namespace {

using namespace app;
using namespace apptest::typed;
namespace sid = store::index_id;
namespace FW = f100::family_wizard;
using Wizard = famwiz::CDatosFam;
using Index = ui::store_dlg::CIndiceDeclaracionesDlg;


// A click into the field toward its right end (past an empty date's mask), then the keys.
void ClickAndType(QWidget& w, int id, const QString& keys) {
  QWidget* c = Control(w, id);
  if (!c) return;
  qxtest::ClickGivesKeyboard(c);
  qxtest::HandClick(c, qxtest::TextEnd(c));
  EXPECT_TRUE(qxtest::TypeAtFocus(keys + QStringLiteral("\t"))) << "control " << id;
  QCoreApplication::processEvents();
}
// A married couple on the family wizard's personal page, as the user types it: the married mark
// clicked, the declarant's NIF 12345678Z and the spouse's 87654321X, born 15-06-1970 and
// 02-02-1972.
void TypeMarriedCouple(CTemplatePropPg& p) {
  using P1 = famwiz::CDatosFam1;
  ClickMark(p, P1::kMarried);
  ClickAndType(p, P1::kDeclNif, QStringLiteral("12345678Z"));
  ClickAndType(p, P1::kSpouseNif, QStringLiteral("87654321X"));
  ClickAndType(p, P1::kDeclBirth, QStringLiteral("15061970"));
  ClickAndType(p, P1::kSpouseBirth, QStringLiteral("02021972"));
}

// A person's pace on the virtual X server, a key every 120 ms or so; offscreen, as fast as the
// event loop goes.
int Pace() { return QGuiApplication::platformName() == QStringLiteral("xcb") ? 120 : 0; }

// The program's coded messages as they come up, each one's text read once, in order.
struct MessagesRead {
  std::vector<QString> said;
  QList<QPointer<QWidget>> seen;
  // The message up now, null when none; its text is read the first time it is seen.
  CMessageDlg* Up() {
    auto* m = dynamic_cast<CMessageDlg*>(QApplication::activeModalWidget());
    if (!m || !m->isVisible()) return nullptr;
    if (!seen.contains(QPointer<QWidget>(m))) {
      seen.append(m);
      QString text;
      for (QLabel* l : m->findChildren<QLabel*>())
        if (l->isVisible()) text += l->text();
      said.push_back(text);
    }
    return m;
  }
};
// The message `m` answered with its OK, from a fresh single shot: the poll that saw it stays free.
void AnswerWithOk(CMessageDlg* m) {
  const QPointer<QWidget> target(m);
  QTimer::singleShot(0, m, [target] {
    if (target) Press(*target, OkCaption());
  });
}

// `keys` typed at the focus at a person's pace; each coded message that comes on the way is read
// and answered with its OK, as a user answers it (the keys typed meanwhile go where the keyboard
// is, the message's window included). The texts the messages showed, in order.
std::vector<QString> TypeReadingMessages(const std::vector<qxtest::FocusTypist::Key>& keys, const std::string& what) {
  MessagesRead read;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const std::size_t before = read.said.size();
    if (CMessageDlg* m = read.Up(); m && read.said.size() > before) AnswerWithOk(m);
  });
  poll.start();
  qxtest::FocusTypist typist(keys, Pace());
  // Done once every key is in, no message is on screen and none is on its way: what the keys set
  // going (a check queued as the box is left) has run.
  EXPECT_TRUE(Settle([&] {
    if (!typist.Done() || QApplication::activeModalWidget()) return false;
    qxtest::DeliverQueued();
    return !QApplication::activeModalWidget();
  })) << "typing " << what << ": " << qxtest::KeyboardSeen();
  poll.stop();
  QCoreApplication::processEvents();
  return read.said;
}
std::vector<QString> TypeReadingMessages(const QString& keys) {
  return TypeReadingMessages(qxtest::FocusTypist::KeysOf(keys), keys.toStdString());
}
// `keys` typed at the focus at `paceMs` a key (waited for on the X server, stood in elsewhere:
// qxtest::TypeAtPace), as a person types a name without looking up: a message that comes on the way
// takes the keys typed on while it is up, and is read and answered with its OK once the typing is
// over. The texts of the messages seen, in order. `window`: the dialog typed into, which stays up.
std::vector<QString> TypeThenReadMessages(const QString& keys, int paceMs, QWidget* window = nullptr) {
  MessagesRead read;
  std::vector<QString>& said = read.said;
  QPointer<QWidget> answering;
  qxtest::FocusTypist typist(keys, paceMs, qxtest::PauseHere());
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    CMessageDlg* m = read.Up();
    if (!m || !typist.Done() || answering == m) return;
    answering = m;
    AnswerWithOk(m);
  });
  poll.start();
  EXPECT_TRUE(Settle([&] { return typist.Done() && QApplication::activeModalWidget() == window; })) << "typing " << keys.toStdString();
  poll.stop();
  QCoreApplication::processEvents();
  return said;
}
std::string Joined(const std::vector<QString>& texts) {
  std::string out;
  for (const QString& t : texts) out += (out.empty() ? "" : " | ") + t.toStdString();
  return out.empty() ? "(none)" : out;
}

// The month's field of a signing date (16 characters from `date`), without its padding.
std::string MonthOf(std::span<const std::uint8_t> block, std::size_t date) {
  std::string month(reinterpret_cast<const char*>(block.data() + date + 2), 10);
  while (!month.empty() && (month.back() == ' ' || month.back() == '\0')) month.pop_back();
  return month;
}

class Typing : public TypedReturnTest {
 protected:
  void OpenNew(bool wealth, const Fill& fill = {}) {
    TypedReturnTest::OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), wealth, fill);
  }
  // A new income-tax return of a single man, his NIF and date of birth typed, his sex clicked.
  void OpenNewSingleMan() {
    OpenNew(false, [](Wizard& w) {
      ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, QStringLiteral("12345678Z"));
      ClickAndType(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, QStringLiteral("15061970"));
      w.SetActivePage(Wizard::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kMale, 2));
    });
  }
  // The entry reading `text` on tab `tab` of the sections list (shown if it was hidden)
  // double-clicked through the server as a hand does: the tab clicked, the entry's branch open and
  // the entry in view.
  void DoubleClickSectionsEntry(int tab, const char* text) {
    CMainFrame* frame = program->MainFrame();
    if (!frame->SectionsBar() || !frame->SectionsBar()->isVisible()) {
      ASSERT_TRUE(apptest::TriggerCommand(*frame, app::ID_SECTIONS_BAR));
    }
    app::CBarraApartados* bar = frame->SectionsBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    QTabBar* tabs = bar->Tabs();
    if (tabs->currentIndex() != tab) qxtest::HandClick(tabs, tabs->tabRect(tab).center());
    ASSERT_EQ(tabs->currentIndex(), tab);
    const auto found = bar->Tree()->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    for (QTreeWidgetItem* up = found[0]->parent(); up; up = up->parent()) up->setExpanded(true);
    bar->Tree()->scrollToItem(found[0]);
    qxtest::HandDoubleClick(bar->Tree()->viewport(), bar->Tree()->visualItemRect(found[0]).center());
  }
  // The address of page 1's box `position` typed in the dialog F7 opens on it, a place of
  // Valencia with its accents: the street, the municipality and the province typed, not chosen.
  // What the municipality showed as typed.
  QString TypeAccentedAddress(int position) {
    ClickBox(position);
    QString town;
    qxtest::ModalDriver drive;
    drive.Expect<CCambiodomicilioDlg>("address", [&town](CCambiodomicilioDlg& d) {
      using D = CCambiodomicilioDlg;
      ChooseFromList(d, D::kStreetType, QStringLiteral("CALLE"));
      ClickAndType(d, D::kStreet, QStringLiteral("CAMÍ DE L'ÈRA"));
      ClickAndType(d, D::kNumber, QStringLiteral("12"));
      ClickAndType(d, D::kPostalCode, QStringLiteral("46001"));
      QComboBox* box = d.MunicipalityBox();
      ASSERT_NE(box, nullptr);
      qxtest::ClickGivesKeyboard(box->lineEdit());
      qxtest::HandClick(box->lineEdit());
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("VALÈNCIA"), Pace()));
      town = box->currentText();
      ClickAndType(d, D::kTelephone, QStringLiteral("963000000"));
      ClickAndType(d, D::kProvince, QStringLiteral("VALÈNCIA"));
      Press(d, OkCaption());
    });
    drive.Expect<CMessageDlg>("address notice", [](CMessageDlg& m) { Press(m, OkCaption()); });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << "address of box " << position << ": " << drive.Next();
    return town;
  }
  // Every name of every province typed into the province list of the address dialog that F7 opens
  // on page 1's box `position`: every name the lists show, in any of the four languages, and every
  // other official, co-official or older name of the province, at once; Alicante's names a key a
  // second too (stood in offscreen; on the X server only ALACANT so, one road). Each leaves in the field the row as
  // the Castellano list names it, what the tax office reads; Aceptar then stores the row.
  void TypeEveryProvinceName(int position, const std::function<std::string()>& storedProvince) {
    // A whole address first, so that Aceptar takes it.
    TypeAccentedAddress(position);
    db::CAdoConnection* local = Current()->LocalDatabase();
    ASSERT_NE(local, nullptr);
    // Each name people write a province by, with the name the Castellano list gives its row.
    std::map<std::string, std::string> castellano;
    std::set<std::pair<QString, std::string>> names;
    for (const char* table : {"PROVINCE", "PROVINCC", "PROVINCG", "PROVINCV", "PROVINCX"}) {
      db::CAdoRecordset rs;
      ASSERT_TRUE(rs.Open(table, local)) << table;
      for (; rs.IsNotAtEnd(); rs.MoveNext()) {
        const std::string code = rs.GetFieldText("CLAVE"), name = rs.GetFieldText("DESCRIPC");
        if (std::string(table) == "PROVINCE") castellano[code] = name;
        // A bracket typed opens the list: "Palmas (Las)" is written, not typed.
        if (!QString::fromStdString(name).contains(u'(')) names.emplace(QString::fromStdString(name), code);
      }
    }
    ASSERT_EQ(castellano.size(), 52u);
    for (const char* alacant : {"Alacant", "Castelló", "València", "Bizkaia", "Gipuzkoa", "Araba", "Illes Balears", "Girona",
                                "Lleida", "A Coruña", "Ourense", "Nafarroa"})
      EXPECT_NE(std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == QString::fromUtf8(alacant); }),
                names.end())
          << alacant << " is no name of a province";
    const bool onServer = qxtest::PauseHere() == qxtest::FocusTypist::Pause::Waited;
    {
      ClickBox(position);
      qxtest::ModalDriver drive;
      drive.Expect<CCambiodomicilioDlg>("address", [&](CCambiodomicilioDlg& d) {
        auto* field = dynamic_cast<CListaEdit*>(Control(d, CCambiodomicilioDlg::kProvince));
        ASSERT_TRUE(field && field->Box() && field->Box()->IsBound());
        const auto held = [field] {
          const CBoxField& b = *field->Box();
          std::string t(reinterpret_cast<const char*>(b.Bound() + b.TextOffset()), static_cast<std::size_t>(b.width));
          while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
          return platform::Cp1252ToUtf8(t);
        };
        const auto type = [&](const QString& typed, int pace) {
          qxtest::ClickGivesKeyboard(field);
          qxtest::HandClick(field, QPoint(4, field->height() / 2));
          return TypeThenReadMessages(typed + QStringLiteral("\t"), pace, &d);
        };
        for (const auto& [name, code] : names) {
          if (onServer && code != "03") continue;
          std::string row = platform::Utf8ToCp1252(castellano[code]).substr(0, static_cast<std::size_t>(field->Box()->width));
          row = platform::Cp1252ToUtf8(row.erase(row.find_last_not_of(' ') + 1));
          // As the list writes it, at once; Alicante's in capitals, a key a second, too.
          for (const auto& [typed, pace] : {std::pair{name, 0}, std::pair{name.toUpper(), 1000}}) {
            if (pace > 0 && (onServer ? typed != QStringLiteral("ALACANT") : code != "03")) continue;
            SCOPED_TRACE(testing::Message() << "\"" << typed.toStdString() << "\" typed " << pace << " ms a key");
            const std::vector<QString> said = type(typed, pace);
            EXPECT_EQ(Joined(said), "(none)");
            EXPECT_EQ(held(), row);
          }
        }
        type(QStringLiteral("ALACANT"), 0);
        EXPECT_EQ(held(), "Alicante");
        Press(d, OkCaption());
      });
      drive.Expect<CMessageDlg>("address notice", [](CMessageDlg& m) { Press(m, OkCaption()); });
      QTest::keyClick(Page()->Editor(), Qt::Key_F7);
      EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << drive.Next();
      EXPECT_EQ(storedProvince(), "Alicante") << "the province Aceptar stored";
    }
  }
  // What form 714's page 1 holds in its region box (the community's code) or its month box (the
  // signing date's month), without the padding.
  std::string HeldOnWealthPageOne(int box) {
    const std::span<std::uint8_t> raw = testfix::RawBlock(Current()->Document());
    if (box != forms::boxes::PAT001::CCAA)
      return MonthOf(raw, f714::Personal.offset + f714::personal::SigningDate.off);
    std::string v(f714::personal::Region.raw(raw.data() + f714::Personal.offset));
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
    return v;
  }
  // The box `box` reached with Tab from the one before it (a click on a list box opens its list).
  void ReachWithTab(int box) {
    ClickBox(box - 1);
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
    ASSERT_EQ(Page()->EditedBox(), box - 1);
  }
  // The text of `width` cp1252 characters at `offset` of the declaration, without its padding.
  std::string StoredText(std::size_t offset, std::size_t width) {
    const std::span<std::uint8_t> raw = testfix::RawBlock(Current()->Document());
    std::string t = platform::Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(raw.data() + offset), width));
    if (const auto nul = t.find('\0'); nul != std::string::npos) t.resize(nul);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

// The sexes of a married couple filing jointly, clicked: whichever spouse is clicked, the other
// takes the other sex.
// The dates of birth are typed after a click into their empty boxes; a letter typed into a child's
// name opens the child's dialog with the letters in its first field.
TEST_F(Typing, AFamilyTypedAsTheUserTypesIt) {
  using P1 = famwiz::CDatosFam1;
  auto male = [](int holder) { return famwiz::CDatosFam2::MarkId(FW::kMale, holder); };
  auto female = [](int holder) { return famwiz::CDatosFam2::MarkId(FW::kFemale, holder); };
  QString declBirth, spouseBirth, childName;
  OpenNew(false, [&](Wizard& w) {
    CTemplatePropPg& p = w.PersonalPage();
    TypeMarriedCouple(p);
    declBirth = qobject_cast<QLineEdit*>(p.GetDlgItem(P1::kDeclBirth))->text();
    spouseBirth = qobject_cast<QLineEdit*>(p.GetDlgItem(P1::kSpouseBirth))->text();

    w.SetActivePage(Wizard::kDescendantsPage);
    QCoreApplication::processEvents();
    auto* name = w.DescendantsPage().Item<CSelStrEdit>(famwiz::CDescendientes::IdAt(2, 0));
    ASSERT_TRUE(name && name->isEnabled());
    bool seen = false;
    // The child's dialog, once it runs over the wizard (itself modal meanwhile).
    QTimer childCame;
    childCame.setInterval(1);
    QObject::connect(&childCame, &QTimer::timeout, [&] {
      auto* child = dynamic_cast<famwiz::CDatoshijoDlg*>(QApplication::activeModalWidget());
      if (!child || !child->isVisible() || QApplication::activeWindow() != child) return;
      childCame.stop();
      QCoreApplication::processEvents();
      seen = true;
      childName = qobject_cast<QLineEdit*>(child->GetDlgItem(famwiz::CDatoshijoDlg::kGiven))->text();
      static_cast<QDialog*>(child)->reject();
    });
    childCame.start();
    qxtest::HandClick(name);
    QTest::keyClicks(name, QStringLiteral("ANA"));
    ASSERT_TRUE(Settle([&] { return seen; })) << "the letter opens the child's dialog";

    w.SetActivePage(Wizard::kAdditionalPage);
    QCoreApplication::processEvents();
    CTemplatePropPg& a = w.AdditionalPage();
    ClickMark(a, male(2));
    EXPECT_TRUE(Marked(a, male(2)) && !Marked(a, female(2)));
    EXPECT_TRUE(Marked(a, female(3)) && !Marked(a, male(3))) << "the spouse is offered the other sex";
    // A click on the mark already set keeps it: the declarant stays a man.
    ClickMark(a, female(3));
    EXPECT_TRUE(Marked(a, female(3)) && !Marked(a, male(3)));
    EXPECT_TRUE(Marked(a, male(2)) && !Marked(a, female(2)));
    // The spouse changed by the user: the declarant takes the other sex, and back.
    ClickMark(a, male(3));
    EXPECT_TRUE(Marked(a, male(3)) && !Marked(a, female(3)));
    EXPECT_TRUE(Marked(a, female(2)) && !Marked(a, male(2))) << "both spouses of one sex";
    ClickMark(a, female(3));
    EXPECT_TRUE(Marked(a, female(3)) && Marked(a, male(2)) && !Marked(a, female(2)));
  });
  EXPECT_EQ(declBirth, QStringLiteral("15/06/1970"));
  EXPECT_EQ(spouseBirth, QStringLiteral("02/02/1972"));
  EXPECT_EQ(childName.trimmed(), QStringLiteral("ANA"));
  ASSERT_NE(Current(), nullptr);
  const std::uint8_t* f = f100::record(Current()->Document().Block().data(), f100::Family);
  // Page 1's sex marks (boxes 16 and 17) are these bytes.
  EXPECT_EQ(f[FW::Marks.off + FW::kMale + 1], 1);
  EXPECT_EQ(f[FW::Marks.off + FW::kFemale + 1], 0);
  EXPECT_EQ(f[FW::Marks.off + FW::kMale + 2], 0);
  EXPECT_EQ(f[FW::Marks.off + FW::kFemale + 2], 1);
}

// A married couple entered through the new return's wizard (the declarant a man, the spouse a woman
// by the rule), its family data reopened from page 1 and one spouse's sex changed on the sex page,
// by a click or by the keyboard (Tab to the mark, X), then Aceptar: the other spouse has taken the
// other sex, and page 1's boxes 16 and 17 of both spouses are stored so, each way round.
TEST_F(Typing, ASpouseOfOneSexGivesTheOtherTheOtherSexAtEveryOpening) {
  using P2 = famwiz::CDatosFam2;
  OpenNew(false, [](Wizard& w) {
    CTemplatePropPg& p = w.PersonalPage();
    TypeMarriedCouple(p);
    w.SetActivePage(Wizard::kAdditionalPage);
    QCoreApplication::processEvents();
    ClickMark(w.AdditionalPage(), P2::MarkId(FW::kMale, 2));
  });
  ASSERT_NE(Current(), nullptr);
  // Boxes 16 (man) and 17 (woman) of the declarant (1) and the spouse (2), as stored.
  const auto stored = [this] {
    const std::uint8_t* f = f100::record(Current()->Document().Block().data(), f100::Family);
    std::string out;
    for (int member : {1, 2})
      out += std::string(member == 1 ? "declarant " : ", spouse ") + (f[FW::Marks.off + FW::kMale + member] ? "H" : "-") +
             (f[FW::Marks.off + FW::kFemale + member] ? "M" : "-");
    return out;
  };
  ASSERT_EQ(stored(), "declarant H-, spouse -M") << "as entered";
  const struct {
    const char* road;
    bool keyboard;
    std::size_t sex;  // the declarant's new sex
    const char* after;
  } changes[] = {
      {"a click on the declarant's Mujer", false, FW::kFemale, "declarant -M, spouse H-"},
      {"a click on the declarant's Hombre", false, FW::kMale, "declarant H-, spouse -M"},
      {"Tab to the declarant's Mujer, X", true, FW::kFemale, "declarant -M, spouse H-"},
      {"Tab to the declarant's Hombre, X", true, FW::kMale, "declarant H-, spouse -M"},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.road);
    qxtest::ModalDriver drive;
    drive.Expect<Wizard>("the family data", [&c](Wizard& w) {
      Front(w);
      w.SetActivePage(Wizard::kAdditionalPage);
      qxtest::DeliverQueued();
      CTemplatePropPg& a = w.AdditionalPage();
      const int mark = P2::MarkId(c.sex, 2);
      if (!c.keyboard) {
        ClickMark(a, mark);
      } else {
        for (int tabs = 0; tabs < 12 && QApplication::focusWidget() != a.GetDlgItem(mark); ++tabs)
          EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
        ASSERT_EQ(QApplication::focusWidget(), a.GetDlgItem(mark)) << "Tab never reached the mark";
        EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("X")));
      }
      qxtest::HandClick(w.FrameButton(Wizard::kIdOk));
    });
    // Page 1's family data, as the menu opens it.
    ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_PERSONAL_DATA));
    ASSERT_TRUE(drive.RunUntilDone());
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); })) << "the family data stayed open";
    EXPECT_EQ(stored(), c.after);
  }
}

// Digits typed into the work-income box open its dialog and land in its first amount, each key
// where the keyboard focus is when it comes: the dialog starts on that amount with the figure
// typed so far, whether the keys came before the dialog was on screen or after, and keeps it
// when the entry's holder is chosen afterwards.
TEST_F(Typing, DigitsTypedIntoALauncherBoxLandInItsDialog) {
  OpenNewSingleMan();
  struct Case {
    const char* pace;
    const char* beforeDialog;  // typed into the box
    const char* inDialog;      // typed once the dialog is on screen
  } const cases[] = {{"all keys at once", "30000", ""}, {"one key, then the dialog", "3", "0000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pace);
    GoToPage(2);
    ClickBox(3);
    QString typed, afterHolder;
    bool startsOnAmount = false;
    // Typed once the event loop runs, from the driver's wait below.
    qxtest::FocusTypist keys(QString::fromLatin1(c.beforeDialog));
    qxtest::ModalDriver drive;
    drive.Expect<CRdtoTrabajoDlg>("work income", [&](CRdtoTrabajoDlg& d) {
      auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
      ASSERT_NE(amount, nullptr);
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(c.inDialog)));
      // Read once it is there or can no longer come; what was seen is judged below.
      (void)qxtest::WaitOnKeys(&d, [amount] { return QString(amount->text()).remove(u'.').trimmed() == QStringLiteral("30000"); }, &keys);
      typed = amount->text();
      startsOnAmount = QApplication::focusWidget() == amount;
      // The entry's holder, chosen afterwards.
      qxtest::HandClick(Control(d, CRdtoTrabajoDlg::CellId(0, 0)));
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
      (void)qxtest::WaitOnKeys(&d, [amount] { return amount->isEnabled() && !amount->text().trimmed().isEmpty(); });
      afterHolder = amount->text();
      Press(d, OkCaption());
    });
    ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(typed.remove(u'.').trimmed(), QStringLiteral("30000"));
    EXPECT_TRUE(startsOnAmount) << "the dialog starts on the amount that took the first key";
    EXPECT_EQ(afterHolder.remove(u'.').trimmed().left(5), QStringLiteral("30000")) << "kept when the holder came";
    CBoxField* box = Page()->GetBox(2);
    box->UpdateText();
    EXPECT_EQ(box->displayText.trimmed(), QStringLiteral("30.000"));
  }
}

// A key typed into page 1's complementary-return box opens its dialog on the first check mark, which
// takes the key; the keys typed on go there too.
TEST_F(Typing, AKeyTypedIntoAMarkBoxLandsInTheDialogsFirstMark) {
  OpenNewSingleMan();
  ASSERT_EQ(Page()->GetPageCode(), 201);
  ClickBox(174);
  int first = -1, focused = 0;
  QString mark;
  qxtest::ModalDriver drive;
  drive.Expect<CDeccompDlg>("complementary return", [&](CDeccompDlg& d) {
    for (std::size_t k = 0; k < CDeccompDlg::kEarlier.size() && first < 0; ++k)
      if (d.GetDlgItem(CDeccompDlg::kEarlier[k])->isEnabled()) first = CDeccompDlg::kEarlier[k];
    ASSERT_GE(first, 0);
    auto* e = qobject_cast<QLineEdit*>(d.GetDlgItem(first));
    Settle([e] { return !e->text().trimmed().isEmpty(); });
    mark = e->text();
    focused = QApplication::focusWidget() ? ui::ControlId(QApplication::focusWidget()) : 0;
    // The earlier return's result, which a marked column needs.
    const auto column = std::find(CDeccompDlg::kEarlier.begin(), CDeccompDlg::kEarlier.end(), first) -
                        CDeccompDlg::kEarlier.begin();
    qxtest::HandClick(Control(d, CDeccompDlg::kToPay[static_cast<std::size_t>(column)]));
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("100\t")));
    Press(d, OkCaption());
  });
  qxtest::FocusTypist keys(QStringLiteral("xx"));
  ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
  EXPECT_EQ(focused, first) << "the dialog starts on its first mark";
  EXPECT_EQ(mark.trimmed(), QStringLiteral("X"));
  const auto k = static_cast<std::size_t>(
      std::find(CDeccompDlg::kEarlier.begin(), CDeccompDlg::kEarlier.end(), first) - CDeccompDlg::kEarlier.begin());
  EXPECT_EQ(Current()->Document().Block()[annex::deccomp::kMarks + k], 1) << "the mark typed is stored";
}

// A field reached with Tab or Shift+Tab has its value selected, so that the figures typed replace
// it: the share of ownership, set to 100 when the owner is chosen, becomes what is typed.
TEST_F(Typing, AFieldReachedWithTabTakesTheTypedValueInPlaceOfItsOwn) {
  OpenNewSingleMan();
  GoToPage(2);
  ClickBox(56);
  using T = qxtest::FocusTypist;
  struct Step {
    const char* what;
    std::vector<T::Key> keys;
    double share;  // the share shown once the keys are in
  };
  std::vector<T::Key> back{T::Backtab()};
  for (const T::Key& k : T::KeysOf(QStringLiteral("75\t"))) back.push_back(k);
  const std::vector<Step> steps = {
      {"owner chosen", T::KeysOf(QStringLiteral("D\t")), 100.0},
      {"Tab in, then 50", T::KeysOf(QStringLiteral("50\t")), 50.0},
      {"Shift+Tab back, then 75", back, 75.0},
  };
  std::vector<double> shown;
  qxtest::ModalDriver drive;
  drive.Expect<CImpurentasDlg>("imputed income", [&](CImpurentasDlg& d) {
    auto* share = qobject_cast<QLineEdit*>(d.GetDlgItem(CImpurentasDlg::kCells[CImpurentasDlg::kShare][0]));
    ASSERT_NE(share, nullptr);
    qxtest::HandClick(Control(d, CImpurentasDlg::kCells[CImpurentasDlg::kHolder][0]));
    for (const Step& s : steps) {
      EXPECT_TRUE(T(s.keys).Finish()) << s.what;
      QCoreApplication::processEvents();
      shown.push_back(QString(share->text()).remove(u'.').replace(u',', u'.').toDouble());
    }
    // The property's other data are not given: the dialog is left without keeping anything.
    Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
  });
  QTest::keyClick(Page()->Editor(), Qt::Key_F7);
  ASSERT_TRUE(qxtest::DriveUntilDone(drive));
  ASSERT_EQ(shown.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_DOUBLE_EQ(shown[i], steps[i].share) << steps[i].what;
}

// Form 714's region box takes the community as the user gives it: its code, its name or a beginning
// of it that no other community's has, typed into the box reached with Tab, or into the list that a
// click on the box opens, the list's first line as any other; a blank empties it. A beginning that
// two communities share names neither: leaving the box with it is refused aloud. The box keeps the
// code, as a line clicked in the list leaves it.
TEST_F(Typing, AWealthTaxReturnsRegionIsTypedAsANameOrACode) {
  OpenNew(true);
  ASSERT_EQ(Page()->GetPageCode(), 301);
  constexpr int kRegionBox = 37;
  const auto region = [this] {
    const std::uint8_t* p = testfix::RawBlock(Current()->Document()).data() + f714::Personal.offset;
    return f714::personal::Region.raw(p);
  };
  enum class Road { Tab, Click };
  struct Case {
    Road road;
    const char* typed;
    const char* code;
  } const cases[] = {
      {Road::Tab, "MAD", "12"},  {Road::Tab, "12", "12"},   {Road::Tab, "GAL", "11"},    {Road::Tab, "17", "17"},
      {Road::Click, "MAD", "12"}, {Road::Click, "09", "09"}, {Road::Click, "CANT", "06"},
      // The list's first line, by its code or its name, into the box emptied by a blank.
      {Road::Tab, " ", "  "},     {Road::Tab, "01", "01"},   {Road::Tab, " ", "  "},      {Road::Tab, "AN", "01"},
      {Road::Click, " ", "  "},   {Road::Click, "01", "01"}, {Road::Tab, " ", "  "},      {Road::Tab, "ANDALUCIA", "01"},
      // "A" begins ANDALUCÍA and ARAGÓN: it names neither, and the box keeps what it had.
      {Road::Tab, " ", "  "},     {Road::Tab, "A", "  "},    {Road::Click, "A", "  "},    {Road::Tab, "09", "09"},
      {Road::Tab, "A", "09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.road == Road::Tab ? "Tab, then " : "a click, then ") << c.typed);
    if (c.road == Road::Tab) {
      ClickBox(kRegionBox - 1);
      ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
      ASSERT_EQ(Page()->EditedBox(), kRegionBox - 1);
    } else {
      ClickBox(kRegionBox);
    }
    auto* box = dynamic_cast<CListaEdit*>(Page()->Editor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ListOpen(), c.road == Road::Click) << "a click opens the list, Tab does not";
    // A beginning of several lines left with Tab is refused aloud.
    const std::vector<QString> said = TypeReadingMessages(QString::fromLatin1(c.typed) + QStringLiteral("\t"));
    EXPECT_EQ(said.size(), std::string(c.typed) == "A" ? 1u : 0u) << "messages: " << Joined(said);
    EXPECT_EQ(std::string(region()), c.code);
    CBoxField* shown = Page()->GetBox(kRegionBox - 1);
    shown->UpdateText();
    EXPECT_EQ(shown->displayText.trimmed().toStdString(), QString::fromLatin1(c.code).trimmed().toStdString())
        << "the box shows the code";
  }
}

// The message a name a look-up list does not hold gets, the one a beginning of several rows' names
// gets, and the one a date that is not a date gets.
bool SaysNotInList(const QString& text) { return text.contains(QStringLiteral("no es el código ni el nombre")); }
bool SaysSharedBeginning(const QString& text) {
  return text.contains(QStringLiteral("es el principio del nombre de más de una línea"));
}
bool SaysNotADate(const QString& text) { return text.contains(QStringLiteral("La fecha no es válida")); }
bool SaysNotAYear(const QString& text) { return text.contains(QStringLiteral("El año de la fecha no es válido")); }

// Whether the status bar's `status` says why the name the message `said` names was refused: it
// names it too, between the same quotes.
bool SaysWhyOfTheSame(const QString& status, const QString& said) {
  const QString named = said.section(u'\u00AB', 1).section(u'\u00BB', 0, 0);
  return !named.isEmpty() && status.contains(u'\u00AB' + named + u'\u00BB') && status.size() > named.size() + 2;
}

// The offsets at which two blocks differ.
std::vector<std::size_t> DifferingBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    if (a[k] != b[k]) out.push_back(k);
  return out;
}

// Names typed key by key into form 714's region box and page 1's month, as a person types them
// without looking up: a name the list holds, in any of the program's languages and with or without
// its accents, is taken (Gallego's XANEIRO is January with the interface in Castellano), and so is
// the name people use for a row, a word of its name that no other row's begins with (MURCIA,
// RIOJA, BALEARES, LEÓN); a name it does not hold, or a beginning two rows share (CASTILLA), is
// refused aloud, on screen and in the status bar, and the declaration is left as it was, whatever
// rows the name's first letters passed on the way ("ZZZQ" begins with no word) and whatever the
// keys typed on while the message opened. A name of code 99 (NAVARRA, NAFARROA, EUSKADI, 99),
// which form 100 takes, is refused with why: its places are not declared on this return. Pasted
// (Ctrl+V, Shift+Insert) the name is typing: the box shows what typing it shows and Tab stores
// the same, or it is refused the same, with its reason; pasted into the box's open list after Up
// it is taken or refused as there, the box and declaration as the list found them.
TEST_F(Typing, ALookUpBoxTakesOnlyARowTheUserNamedTypedOrPasted) {
  OpenNew(true);
  ASSERT_EQ(Page()->GetPageCode(), 301);
  namespace B = forms::boxes::PAT001;
  const auto block = [this] { return testfix::RawBlock(Current()->Document()); };
  enum Outcome { kTaken, kNotInList, kShared, kForal };
  struct Case {
    int box;
    const char* before;  // typed first ("" a blank, which empties the box)
    const char* typed;
    const char* kept;    // what the box's field holds afterwards
    Outcome outcome;
  } const cases[] = {
      // Names of no community (of another list, or not as this list writes them): refused.
      {B::CCAA, "MADRID", "ZZZQ", "12", kNotInList},
      // The places of code 99, which form 100 takes (a foral territory, abroad): refused with why.
      {B::CCAA, "", "NAVARRA", "", kForal},         {B::CCAA, "MADRID", "99", "12", kForal},
      {B::CCAA, "", "NAFARROA", "", kForal},        {B::CCAA, "GALICIA", "EUSKADI", "11", kForal},
      {B::CCAA, "", "ENERO", "", kNotInList},       {B::CCAA, "GALICIA", "MURCIAS", "11", kNotInList},
      // A beginning of two communities' names (CASTILLA-LA MANCHA, CASTILLA Y LEÓN) names neither.
      {B::CCAA, "", "CASTILLA", "", kShared},       {B::CCAA, "09", "CASTILLA", "09", kShared},
      // The names people use: a word of one community's name, in any of the four languages.
      {B::CCAA, "", "MURCIA", "13", kTaken},        {B::CCAA, "MADRID", "MURCIA", "13", kTaken},
      {B::CCAA, "", "BALEARES", "04", kTaken},      {B::CCAA, "GALICIA", "ASTURIAS", "03", kTaken},
      {B::CCAA, "", "RIOJA", "16", kTaken},         {B::CCAA, "", "BALEARS", "04", kTaken},
      {B::CCAA, "", "CEUTA", "18", kTaken},         {B::CCAA, "", "MELILLA", "19", kTaken},
      {B::CCAA, "09", "VALENCIA", "17", kTaken},    {B::CCAA, "", "LEÓN", "08", kTaken},
      {B::CCAA, "", "leon", "08", kTaken},          {B::CCAA, "", "MANCHA", "07", kTaken},
      // The list's names, without their accents or hyphen, and in the program's other languages.
      {B::CCAA, "", "CATALUNA", "09", kTaken},      {B::CCAA, "", "CASTILLA LA MANCHA", "07", kTaken},
      {B::CCAA, "", "ILLES BALEARS", "04", kTaken}, {B::CCAA, "", "REXION DE MURCIA", "13", kTaken},
      {B::CCAA, "", "CIUDAD DE CEUTA", "18", kTaken},
      // Months: a name in any of the four languages is the month's; another list's name is refused.
      {B::MESDECL, "", "XANEIRO", "ENERO", kTaken}, {B::MESDECL, "", "SETEMBRE", "SEPTIEMBRE", kTaken},
      {B::MESDECL, "MARZO", "MURCIA", "MARZO", kNotInList}, {B::MESDECL, "", "ZZZQ", "", kNotInList},
      {B::MESDECL, "", "XANEIROZZ", "", kNotInList}, {B::MESDECL, "", "JU", "", kShared},
      {B::MESDECL, "", "JUL", "JULIO", kTaken},     {B::MESDECL, "", "XUNO", "JUNIO", kTaken},
  };
  using Key = qxtest::FocusTypist::Key;
  const Key ctrlV = qxtest::FocusTypist::Plain(Qt::Key_V, Qt::ControlModifier);
  const Key shiftInsert = qxtest::FocusTypist::Plain(Qt::Key_Insert, Qt::ShiftModifier);
  enum Road { kTyped, kCtrlV, kShiftInsert, kIntoTheOpenList };
  const char* const roads[] = {"typed", "pasted with Ctrl+V", "pasted with Shift+Insert",
                               "pasted with Ctrl+V into its list opened with Alt+Down, after Up"};
  for (const Case& c : cases) {
    QString shownTyped;
    for (const Road road : {kTyped, kCtrlV, kShiftInsert, kIntoTheOpenList}) {
      SCOPED_TRACE(testing::Message() << "box " << c.box << " holding \"" << c.before << "\", \"" << c.typed << "\" "
                                      << roads[road]);
      ReachWithTab(c.box);
      const QString first = *c.before ? QString::fromLatin1(c.before) : QStringLiteral(" ");
      ASSERT_EQ(Joined(TypeReadingMessages(first + QStringLiteral("\t"))), "(none)");
      const std::vector<std::uint8_t> before(block().begin(), block().end());
      ReachWithTab(c.box);
      program->MainFrame()->ShowPrompt(QString());
      QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
      std::vector<QString> said;
      switch (road) {
        case kTyped: said = TypeThenReadMessages(QString::fromUtf8(c.typed), Pace()); break;
        case kCtrlV: said = TypeReadingMessages({ctrlV}, "Ctrl+V"); break;
        case kShiftInsert: said = TypeReadingMessages({shiftInsert}, "Shift+Insert"); break;
        case kIntoTheOpenList:
          said = TypeReadingMessages({qxtest::FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier),
                                      qxtest::FocusTypist::Plain(Qt::Key_Up), ctrlV},
                                     "Alt+Down, Up, Ctrl+V");
          break;
      }
      // What the box shows once the name is in, before Tab: a paste shows what typing shows.
      const QString shown = Page()->Editor() ? Page()->Editor()->text() : QString();
      if (road == kTyped) {
        shownTyped = shown;
      } else if (road != kIntoTheOpenList) {
        EXPECT_EQ(shown.toStdString(), shownTyped.toStdString()) << "what the box shows";
      }
      // The status bar as the name left it, or as Tab's refusal (a name still shared) leaves it.
      QString prompt = program->MainFrame()->PromptShown();
      const std::vector<QString> atTab = TypeReadingMessages(QStringLiteral("\t"));
      if (!atTab.empty()) prompt = program->MainFrame()->PromptShown();
      said.insert(said.end(), atTab.begin(), atTab.end());
      EXPECT_EQ(HeldOnWealthPageOne(c.box), c.kept);
      if (c.outcome != kTaken) {
        ASSERT_EQ(said.size(), 1u) << "the messages seen: " << Joined(said);
        if (c.outcome == kForal) {
          // Why: the return is not the one of a member who lives there; and what works instead, for a
          // member living in a community (the list) and for one living abroad (page 1's box 1 or 3).
          EXPECT_TRUE(said[0].contains(QStringLiteral("clave 99")) && said[0].contains(QStringLiteral("Hacienda foral")))
              << said[0].toStdString();
          EXPECT_TRUE(prompt.contains(QStringLiteral("clave 99")))
              << "the status bar: \"" << prompt.toStdString() << "\"";
          static const QRegularExpression boxThree(QStringLiteral(R"(\b(casilla|la) 3\b)"));
          for (const QString& advice : {said[0], prompt})
            EXPECT_TRUE(advice.contains(QStringLiteral("en la lista")) && advice.contains(QStringLiteral("extranjero")) &&
                        advice.contains(QStringLiteral("página 1")) && advice.contains(QStringLiteral("casilla 1")) &&
                        advice.contains(boxThree))
                << "no advice for each case: \"" << advice.toStdString() << "\"";
        } else {
          EXPECT_TRUE(c.outcome == kShared ? SaysSharedBeginning(said[0]) : SaysNotInList(said[0])) << said[0].toStdString();
          // The status bar says it too, naming what was typed, for a user who heard no beep.
          EXPECT_TRUE(SaysWhyOfTheSame(prompt, said[0]))
              << "the status bar: \"" << prompt.toStdString() << "\"";
        }
        const std::vector<std::size_t> changed = DifferingBytes(before, block());
        EXPECT_TRUE(changed.empty()) << changed.size() << " bytes of the declaration changed, the first at "
                                     << (changed.empty() ? 0 : changed.front());
      } else {
        EXPECT_EQ(Joined(said), "(none)");
        EXPECT_FALSE(prompt.contains(QStringLiteral("letra a letra")))
            << "the status bar: \"" << prompt.toStdString() << "\"";
      }
    }
  }
}

// What the refusal of code 99 advises a member living abroad works: page 1's box 1 or box 3
// marked, the region box takes nothing to choose (box 3 gives it code 20, box 1 empties it) and is
// locked; the mark taken off, the region box takes a community again.
TEST_F(Typing, AMemberLivingAbroadMarksBoxOneOrThreeInPlaceOfARegion) {
  OpenNew(true);
  ASSERT_EQ(Page()->GetPageCode(), 301);
  namespace B = forms::boxes::PAT001;
  TypeInBox(B::CCAA, QStringLiteral("MADRID"));
  ASSERT_EQ(HeldOnWealthPageOne(B::CCAA), "12");
  for (const auto& [mark, region] : {std::pair{B::OBLREAL, ""}, std::pair{B::OBLPERS, "20"}}) {
    SCOPED_TRACE(testing::Message() << "box " << mark);
    TypeInBox(mark, QStringLiteral("X"));
    EXPECT_EQ(HeldOnWealthPageOne(B::CCAA), region);
    EXPECT_NE(Page()->GetBox(B::CCAA - 1)->SoloLectur, 0) << "the region box is open";
    TypeInBox(mark, QStringLiteral(" "));
    EXPECT_EQ(Page()->GetBox(B::CCAA - 1)->SoloLectur, 0) << "the region box stays locked";
    TypeInBox(B::CCAA, QStringLiteral("MADRID"));
    EXPECT_EQ(HeldOnWealthPageOne(B::CCAA), "12");
  }
}

// The paces a name is typed at in the tests below (qxtest::Paces); a person's pace on the X server only
// for the cases that ask for it, where each key costs its pause.
std::vector<int> PacesFor(bool personsPaceOnTheServer) { return personsPaceOnTheServer ? qxtest::Paces() : std::vector<int>{0}; }

// Names people type into form 714's look-up boxes at every pace, a key a second included,
// without looking up: the name is every letter typed since the box got the keyboard, whatever the
// pauses. The region takes the community named, in any of the four languages ("PRINCIPAT
// D'ASTÚRIES", its apostrophe inside the name, or "MELILLA", a word of CIUDAD DE MELILLA, passing
// MADRID's "M" on the way), and refuses aloud a name no community has, the box left as it was
// ("MURCIAS" passes REGIÓN DE MURCIA on the way); the month takes
// its number and every name of the month in the four languages, the older SETIEMBRE included, as
// form 100's month does; page 11's date typed from its day keeps the month named.
TEST_F(Typing, ANameTypedAtAnyPaceTakesOnlyTheRowItNamesOnAWealthTaxReturn) {
  OpenNew(true);
  ASSERT_EQ(Page()->GetPageCode(), 301);
  namespace B = forms::boxes::PAT001;
  namespace P11 = forms::boxes::PAT011;
  const auto block = [this] { return testfix::RawBlock(Current()->Document()); };
  const std::size_t date = f714::Personal.offset + f714::personal::SigningDate.off;
  struct Case {
    int box;
    const char* typed;
    const char* kept;  // the region's code or the month's name afterwards ("" none)
    bool refused;
    bool personsPaceOnTheServer;
  } const cases[] = {
      {B::CCAA, "MELILLA", "19", false, true}, {B::CCAA, "RIOJA", "16", false, false},
      {B::CCAA, "MURCIAS", "", true, false},
      {B::CCAA, "MADRID", "12", false, false}, {B::CCAA, "GALICIA", "11", false, false},
      {B::CCAA, "CANTABRIA", "06", false, false},
      {B::CCAA, "PRINCIPAT D'ASTÚRIES", "03", false, false},
      {B::CCAA, "principat d'astúries", "03", false, false},
      {B::MESDECL, "MARZO", "MARZO", false, false}, {B::MESDECL, "ENERO", "ENERO", false, false},
      {B::MESDECL, "XANEIRO", "ENERO", false, false}, {B::MESDECL, "SETIEMBRE", "SEPTIEMBRE", false, false},
      {B::MESDECL, "01", "ENERO", false, false},    {B::MESDECL, "MURCIA", "", true, false},
  };
  for (const Case& c : cases) {
    for (const int pace : PacesFor(c.personsPaceOnTheServer)) {
      SCOPED_TRACE(testing::Message() << "box " << c.box << ", \"" << c.typed << "\" typed " << pace << " ms a key");
      // Emptied by a blank, then reached with Tab from the box before it.
      ClickBox(c.box - 1);
      ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t \t")));
      ClickBox(c.box - 1);
      ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
      ASSERT_EQ(Page()->EditedBox(), c.box - 1);
      const std::vector<std::uint8_t> before(block().begin(), block().end());
      const std::vector<QString> said = TypeThenReadMessages(QString::fromUtf8(c.typed) + QStringLiteral("\t"), pace);
      EXPECT_EQ(HeldOnWealthPageOne(c.box), c.kept);
      if (c.refused) {
        ASSERT_FALSE(said.empty()) << "no message";
        for (const QString& text : said) EXPECT_TRUE(SaysNotInList(text)) << text.toStdString();
        const std::vector<std::size_t> changed = DifferingBytes(before, block());
        EXPECT_TRUE(changed.empty()) << changed.size() << " bytes changed, the first at " << (changed.empty() ? 0 : changed.front());
      } else {
        EXPECT_EQ(Joined(said), "(none)");
      }
    }
  }
  GoToPage(11);
  ASSERT_EQ(Page()->GetPageCode(), 311);
  for (const int pace : PacesFor(true)) {
    SCOPED_TRACE(testing::Message() << "page 11, 15 Tab XANEIRO Tab 1999 typed " << pace << " ms a key");
    std::fill_n(block().begin() + static_cast<std::ptrdiff_t>(date), 16, std::uint8_t{0});
    testfix::AnnounceAll(Current()->Document().Model());
    QCoreApplication::processEvents();
    ClickBox(P11::DIA);
    const std::vector<QString> said = TypeThenReadMessages(QStringLiteral("15\tXANEIRO\t1999\t"), pace);
    std::string kept(reinterpret_cast<const char*>(block().data() + date), 16);
    for (char& ch : kept)
      if (ch == '\0') ch = ' ';
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    EXPECT_EQ(kept, "15ENERO");
    ASSERT_EQ(said.size(), 1u) << Joined(said);
    EXPECT_TRUE(SaysNotAYear(said[0])) << said[0].toStdString();
  }
}

// `keys` typed at the focus at `paceMs` a key, each message on the way answered by the keys typed
// on (a Return typed once it is up, as the user answers it); the texts of the messages seen, in
// order. A message the keys leave open is answered with its OK and named.
std::vector<QString> TypeAnsweringWithTheKeys(const QString& keys, int paceMs) {
  MessagesRead read;
  std::vector<QString>& said = read.said;
  qxtest::FocusTypist typist(keys, paceMs, qxtest::PauseHere());
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    CMessageDlg* m = read.Up();
    if (!m || !typist.Done()) return;
    said.push_back(QStringLiteral("(left open by the keys)"));
    AnswerWithOk(m);
  });
  poll.start();
  EXPECT_TRUE(Settle([&] { return typist.Done() && !QApplication::activeModalWidget(); }))
      << "typing " << keys.toStdString() << ": " << qxtest::KeyboardSeen();
  poll.stop();
  qxtest::DeliverQueued();
  return said;
}

// A name refused and its message answered with Return, then the name the message asks for typed,
// at once and at a person's pace: the retyped name lands on its row, as the user follows the
// advice, and leaves the box with Tab; the letters typed after the refused name's first wrong one,
// which went to the message, take nothing. Before it is retyped, the status bar says why the name
// was refused, naming it. Form 714's region box empty ("CANTAV", then CANTABRIA) and holding
// MADRID ("GALLICIA" refused at "GALL", then GALICIA), its month ("XANEIROS", then XANEIRO).
TEST_F(Typing, ANameRetypedAfterItsRefusalIsAnsweredLandsOnTheRowItNames) {
  OpenNew(true);
  ASSERT_EQ(Page()->GetPageCode(), 301);
  namespace B = forms::boxes::PAT001;
  struct Case {
    int box;
    const char* before;   // typed first (a blank empties the box)
    const char* refused;  // typed, then Return, which answers its message
    const char* refusedAt;
    const char* retyped;  // typed then, and Tab
    const char* kept;
  } const cases[] = {
      {B::CCAA, " ", "CANTAV", "CANTAV", "CANTABRIA", "06"},
      {B::CCAA, "MADRID", "GALLICIA", "GALL", "GALICIA", "11"},
      {B::MESDECL, " ", "XANEIROS", "XANEIROS", "XANEIRO", "ENERO"},
  };
  for (const Case& c : cases) {
    for (const int pace : qxtest::Paces()) {
      SCOPED_TRACE(testing::Message() << "box " << c.box << " holding \"" << c.before << "\": \"" << c.refused
                                      << "\" Return \"" << c.retyped << "\" Tab, " << pace << " ms a key");
      ReachWithTab(c.box);
      ASSERT_EQ(Joined(TypeReadingMessages(QString::fromLatin1(c.before) + QStringLiteral("\t"))), "(none)");
      const std::string before = HeldOnWealthPageOne(c.box);
      ReachWithTab(c.box);
      program->MainFrame()->ShowPrompt(QString());
      const std::vector<QString> said = TypeAnsweringWithTheKeys(QString::fromLatin1(c.refused) + QStringLiteral("\r"), pace);
      ASSERT_EQ(said.size(), 1u) << Joined(said);
      EXPECT_TRUE(SaysNotInList(said[0]) && said[0].contains(QStringLiteral("\u00AB%1\u00BB").arg(QLatin1String(c.refusedAt))))
          << said[0].toStdString();
      EXPECT_EQ(HeldOnWealthPageOne(c.box), before) << "the refused name changed the box";
      EXPECT_TRUE(SaysWhyOfTheSame(program->MainFrame()->PromptShown(), said[0]))
          << "the status bar once the message is answered: \"" << program->MainFrame()->PromptShown().toStdString() << "\"";
      ASSERT_EQ(Page()->EditedBox(), c.box - 1) << "the keyboard left the box refused";
      const std::vector<QString> retyped = TypeAnsweringWithTheKeys(QString::fromLatin1(c.retyped) + QStringLiteral("\t"), pace);
      EXPECT_EQ(Joined(retyped), "(none)");
      EXPECT_EQ(HeldOnWealthPageOne(c.box), c.kept) << "the name retyped as the message asks";
      EXPECT_NE(Page()->EditedBox(), c.box - 1) << "Tab left the box";
    }
  }
}

// Form 714's region and month boxes, their list opened by a click, a row named in the open list
// (its code, its name, its name in another language) and ONE Tab, at once and at a person's pace:
// the row is stored and the keyboard is in the box that Tab reaches from the box with its list
// closed, its list closed, ready for what is typed next.
TEST_F(Typing, OneTabTakesTheRowNamedInTheOpenListAndMovesOn) {
  OpenNew(true);
  ASSERT_EQ(Page()->GetPageCode(), 301);
  namespace B = forms::boxes::PAT001;
  // Where Tab goes from each box, its list closed and nothing typed.
  std::map<int, int> next;
  for (const int box : {B::CCAA, B::MESDECL}) {
    ClickBox(box - 1);
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t\t")));
    next[box] = Page()->EditedBox();
    ASSERT_NE(next[box], box - 1);
  }
  struct Case {
    int box;
    const char* typed;
    const char* kept;
  } const cases[] = {
      {B::CCAA, "19", "19"},           {B::CCAA, "MADRID", "12"}, {B::CCAA, "A RIOXA", "16"},
      {B::MESDECL, "MARZO", "MARZO"}, {B::MESDECL, "XANEIRO", "ENERO"},
  };
  for (const Case& c : cases) {
    for (const int pace : qxtest::Paces()) {
      SCOPED_TRACE(testing::Message() << "box " << c.box << ", its list open, \"" << c.typed << "\" Tab, " << pace
                                      << " ms a key");
      ClickBox(c.box);
      auto* box = dynamic_cast<CListaEdit*>(Page()->Editor());
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(box->ListOpen()) << "a click opens the list";
      const std::vector<QString> said = TypeThenReadMessages(QString::fromUtf8(c.typed) + QStringLiteral("\t"), pace);
      EXPECT_EQ(Joined(said), "(none)");
      EXPECT_EQ(HeldOnWealthPageOne(c.box), c.kept);
      EXPECT_EQ(Page()->EditedBox(), next[c.box]) << "the keyboard after one Tab";
      auto* now = dynamic_cast<CListaEdit*>(Page()->Editor());
      EXPECT_FALSE(now && now->ListOpen() && Page()->EditedBox() == c.box - 1) << "the list is still open";
      EXPECT_EQ(QApplication::focusWidget(), Page()->Editor()) << "the keys typed next go to the box Tab reached";
    }
  }
}

// Names people type into form 100's month and holder boxes at every pace, a key a second
// included: the month, a text the signing date's rule checks, takes the month's number and every
// name of it in the four languages, SETIEMBRE included, as form 714's month list does, and keeps
// it as typed; page 8's holder takes the member the whole word names ("DECLARANTE" is the
// declarant, never the spouse of its "C"; "CONYUGE" the spouse, never the common holder of its
// "O").
TEST_F(Typing, ANameTypedAtAnyPaceTakesOnlyTheRowItNamesOnAnIncomeTaxReturn) {
  OpenNew(false, [](Wizard& w) {
    using P1 = famwiz::CDatosFam1;
    CTemplatePropPg& p = w.PersonalPage();
    ClickMark(p, P1::kMarried);
    for (auto [id, keys] : {std::pair{P1::kDeclNif, "12345678Z"}, std::pair{P1::kDeclBirth, "15061970"},
                            std::pair{P1::kSpouseNif, "87654321X"}, std::pair{P1::kSpouseBirth, "02021972"}})
      ClickAndType(p, id, QString::fromLatin1(keys));
    w.SetActivePage(Wizard::kAdditionalPage);
    QCoreApplication::processEvents();
    ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(FW::kMale, 2));
  });
  ASSERT_NE(Page(), nullptr);
  const auto block = [this] { return testfix::RawBlock(Current()->Document()); };
  const std::size_t date = f100::Family.offset + f100::family::SigningDate.off;
  struct DatePage {
    int number, day;
  } const pages[] = {{1, forms::boxes::ORD001::DDDECLARP}, {17, forms::boxes::ORD017::DIA}};
  for (const DatePage& p : pages) {
    GoToPage(p.number);
    for (const char* month : {"MARZO", "ENERO", "XANEIRO", "SETIEMBRE", "01"}) {
      for (const int pace : PacesFor(false)) {
        SCOPED_TRACE(testing::Message() << "page " << p.number << ", \"" << month << "\" typed " << pace << " ms a key");
        std::fill_n(block().begin() + static_cast<std::ptrdiff_t>(date), 16, std::uint8_t{0});
        testfix::AnnounceAll(Current()->Document().Model());
        QCoreApplication::processEvents();
        ClickBox(p.day);
        const std::vector<QString> said =
            TypeThenReadMessages(QStringLiteral("15\t") + QString::fromLatin1(month) + QStringLiteral("\t"), pace);
        EXPECT_EQ(MonthOf(block(), date), month);
        EXPECT_EQ(Joined(said), "(none)");
      }
    }
  }
  GoToPage(8);
  namespace B = forms::boxes::ORD008;
  const auto holder = [&] {
    return f100::sec_g4::item::Holder.get(f100::record(block().data(), f100::SectionG4) + f100::sec_g4::itemOffset(0));
  };
  struct Case {
    const char* typed;
    int holder;
    bool personsPaceOnTheServer;
  } const cases[] = {{"DECLARANTE", 2, false}, {"CONYUGE", 3, true}, {"declarante", 2, false}, {"cónyuge", 3, false}};
  for (const Case& c : cases) {
    for (const int pace : PacesFor(c.personsPaceOnTheServer)) {
      SCOPED_TRACE(testing::Message() << "page 8's holder, \"" << c.typed << "\" typed " << pace << " ms a key");
      ClickBox(B::EPTIT1);
      // A click opens the holder's list: Escape closes it, the keyboard in the box.
      if (auto* box = dynamic_cast<CListaEdit*>(Page()->Editor()); box && box->ListOpen()) {
        ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Escape)}));
      }
      ASSERT_EQ(Page()->EditedBox(), B::EPTIT1 - 1);
      const std::vector<QString> said = TypeThenReadMessages(QString::fromUtf8(c.typed) + QStringLiteral("\t"), pace);
      EXPECT_EQ(holder(), c.holder);
      EXPECT_EQ(Joined(said), "(none)");
    }
  }
}

// A place typed with its accents into the address dialog of form 100 and into page 1's place of
// signing: every accented letter a field cannot hold is kept as its plain letter, never cut out of
// the word ("VALÈNCIA" is stored as VALENCIA, not VALNCIA), in the municipality as in the street,
// the province list and the page's boxes; the apostrophe of a Catalan name is kept.
TEST_F(Typing, APlaceTypedWithItsAccentsKeepsEveryLetterOnAnIncomeTaxReturn) {
  namespace a = annex::address;
  OpenNewSingleMan();
  EXPECT_EQ(TypeAccentedAddress(forms::boxes::ORD001::CALLED).toStdString(), "VALENCIA") << "the municipality as typed";
  const auto& group = a::kForm100Groups[a::kFirstGroup];
  const auto stored = [&](const blocks::Text& field) {
    for (const a::StoredField& f : group)
      if (f.field.off == field.off) return StoredText(f.offset, field.width);
    return std::string("(no such field)");
  };
  EXPECT_EQ(stored(a::Street), "CAMI DE L'ERA");
  EXPECT_EQ(stored(a::Municipality), "VALENCIA");
  EXPECT_EQ(stored(a::Province), "Valencia");
  TypeInBox(forms::boxes::ORD001::LUGARDECLP, QStringLiteral("L'ALFÀS DEL PI"));
  EXPECT_EQ(StoredText(f100::Family.offset + f100::family::SigningPlace.off, f100::family::SigningPlace.width),
            "L'ALFAS DEL PI");
}

// The same on form 714: its address dialog, and page 1's province box, which takes a place's name.
TEST_F(Typing, APlaceTypedWithItsAccentsKeepsEveryLetterOnAWealthTaxReturn) {
  namespace a = annex::address;
  OpenNew(true);
  EXPECT_EQ(TypeAccentedAddress(forms::boxes::PAT001::SIGLA).toStdString(), "VALENCIA") << "the municipality as typed";
  const auto stored = [&](const blocks::Text& field) {
    for (const a::StoredField& f : a::kForm714Address)
      if (f.field.off == field.off) return StoredText(f.offset, field.width);
    return std::string("(no such field)");
  };
  EXPECT_EQ(stored(a::Street), "CAMI DE L'ERA");
  EXPECT_EQ(stored(a::Municipality), "VALENCIA");
  EXPECT_EQ(stored(a::Province), "Valencia");
  // The box holds the province the address gave: reached with Tab, its value selected, the name
  // typed replaces it.
  ClickBox(forms::boxes::PAT001::PROVINCIA - 1);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
  ASSERT_EQ(Page()->EditedBox(), forms::boxes::PAT001::PROVINCIA - 1);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("VALÈNCIA\t")));
  EXPECT_EQ(StoredText(f714::Personal.offset + f714::personal::Province.off, f714::personal::Province.width), "VALENCIA");
}

// A province named in the user's language, or in any of its official names (Alacant, Bizkaia, A
// Coruña, Lleida), lands on its row in the province list of both forms' address dialog, in the four
// languages, and the row stored is the one the tax office reads (TypeEveryProvinceName).
TEST_F(Typing, EveryNameOfAProvinceTakesItsRowOnAnIncomeTaxReturn) {
  OpenNewSingleMan();
  const auto& group = annex::address::kForm100Groups[annex::address::kFirstGroup];
  TypeEveryProvinceName(forms::boxes::ORD001::CALLED, [&] {
    for (const annex::address::StoredField& f : group)
      if (f.field.off == annex::address::Province.off) return StoredText(f.offset, annex::address::Province.width);
    return std::string("(no such field)");
  });
}

TEST_F(Typing, EveryNameOfAProvinceTakesItsRowOnAWealthTaxReturn) {
  OpenNew(true);
  TypeEveryProvinceName(forms::boxes::PAT001::SIGLA, [&] {
    for (const annex::address::StoredField& f : annex::address::kForm714Address)
      if (f.field.off == annex::address::Province.off) return StoredText(f.offset, annex::address::Province.width);
    return std::string("(no such field)");
  });
}

// The date the declaration is signed on, typed on form 100's page 1 and on page 17, which show the
// same date: each is checked as page 1 checks it. A month that is no month's name nor a beginning
// of one ("D", "D13", "D13XANEIRO", "XANEIROZZ") is refused with the date's message and emptied; a
// month's name in any of the program's languages, or its first letters, is kept.
TEST_F(Typing, TheSigningDateIsCheckedByOneRuleOnEveryPageThatShowsIt) {
  OpenNewSingleMan();
  struct DatePage {
    int number, day, month;
  } const pages[] = {{1, forms::boxes::ORD001::DDDECLARP, forms::boxes::ORD001::MMDECLARP},
                     {17, forms::boxes::ORD017::DIA, forms::boxes::ORD017::MES}};
  struct Case {
    const char* month;
    const char* kept;  // the month's field afterwards, without its padding
  } const cases[] = {
      {"D", ""},          {"D13", ""},         {"D13XANEIRO", ""}, {"XANEIROZZ", ""},
      {"XANEIRO", "XANEIRO"}, {"ENERO", "ENERO"}, {"SEPT", "SEPT"},  {"GENER", "GENER"},
      {"XUNO", "XUNO"},  // XUÑO typed without its Ñ, as the month lists take it
  };
  const std::size_t at = f100::Family.offset + f100::family::SigningDate.off;
  for (const DatePage& p : pages) {
    GoToPage(p.number);
    ASSERT_EQ(Page()->GetPageCode(), 200 + p.number);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "page " << p.number << ", \"" << c.month << "\" typed as the month");
      // The date emptied as a transfer file may leave it, the page shown again.
      std::span<std::uint8_t> raw = testfix::RawBlock(Current()->Document());
      std::fill_n(raw.begin() + static_cast<std::ptrdiff_t>(at), 16, std::uint8_t{0});
      testfix::AnnounceAll(Current()->Document().Model());
      QCoreApplication::processEvents();
      ClickBox(p.day);
      const std::vector<QString> said = TypeReadingMessages(QStringLiteral("15\t") + QString::fromLatin1(c.month) + QStringLiteral("\t"));
      const std::string date(reinterpret_cast<const char*>(raw.data() + at), 16);
      std::string month = date.substr(2, 10);
      while (!month.empty() && (month.back() == ' ' || month.back() == '\0')) month.pop_back();
      EXPECT_EQ(date.substr(0, 2), "15");
      EXPECT_EQ(month, c.kept);
      if (*c.kept) {
        EXPECT_EQ(Joined(said), "(none)");
      } else {
        ASSERT_EQ(said.size(), 1u) << Joined(said);
        EXPECT_TRUE(SaysNotADate(said[0])) << said[0].toStdString();
      }
    }
  }
}

// Form 714's signing date, on page 1 and on page 11, which show the same date: each part is checked
// as page 1 checks it. A day that is no day and a year outside 2004 to 2009 are refused and emptied,
// each with its message; the month from its list takes a month's name in any language.
TEST_F(Typing, AWealthTaxReturnsSigningDateIsCheckedByOneRuleOnBothPages) {
  OpenNew(true);
  namespace P1 = forms::boxes::PAT001;
  namespace P11 = forms::boxes::PAT011;
  struct DatePage {
    int number, day;
  } const pages[] = {{1, P1::DIADECL}, {11, P11::DIA}};
  struct Case {
    const char* keys;  // from the day, with Tab from one part to the next
    const char* kept;  // the 16 characters afterwards, padding as blanks
    bool (*says)(const QString&);
  } const cases[] = {
      {"D\t", "", SaysNotADate},
      {"32\t", "", SaysNotADate},
      {"15\tXANEIRO\t1999\t", "15ENERO", SaysNotAYear},
      {"15\tXANEIRO\t04\t", "15ENERO     2004", nullptr},
      // The month the day has not: refused, and another month typed over it.
      {"31\tSETEMBRE\tAGOSTO\t2004\t", "31AGOSTO    2004", SaysNotADate},
  };
  const std::size_t at = f714::Personal.offset + f714::personal::SigningDate.off;
  for (const DatePage& p : pages) {
    GoToPage(p.number);
    ASSERT_EQ(Page()->GetPageCode(), 300 + p.number);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "page " << p.number << ", \"" << c.keys << "\" typed");
      std::span<std::uint8_t> raw = testfix::RawBlock(Current()->Document());
      std::fill_n(raw.begin() + static_cast<std::ptrdiff_t>(at), 16, std::uint8_t{0});
      testfix::AnnounceAll(Current()->Document().Model());
      QCoreApplication::processEvents();
      ClickBox(p.day);
      const std::vector<QString> said = TypeReadingMessages(QString::fromLatin1(c.keys));
      std::string date(reinterpret_cast<const char*>(raw.data() + at), 16);
      for (char& ch : date)
        if (ch == '\0') ch = ' ';
      while (!date.empty() && date.back() == ' ') date.pop_back();
      EXPECT_EQ(date, c.kept);
      if (!c.says) {
        EXPECT_EQ(Joined(said), "(none)");
      } else {
        ASSERT_EQ(said.size(), 1u) << Joined(said);
        EXPECT_TRUE(c.says(said[0])) << said[0].toStdString();
      }
    }
  }
}

// Page 1 of form 714 shows its heading and the taxpayer's NIF and names above the box it opens on,
// whichever road brings it, in a window too low for the whole head of the page: the return opened,
// "Ir a la página", the previous page, the sections list from another page and from the page
// itself scrolled to its foot.
TEST_F(Typing, AWealthTaxReturnsFirstPageShowsItsHeadingAndTheTaxpayerOnEveryRoad) {
  OpenNew(true);
  CMainFrame* frame = program->MainFrame();
  // As wide as the screen (the page is laid out for its width), lower than the page's head. A
  // window manager that ends the maximised state after the size was asked for gives the window
  // its earlier size back: the size is asked for again until the window has it.
  const QSize asked(frame->screen()->availableGeometry().width(), 560);
  frame->showNormal();
  frame->resize(asked);
  ASSERT_TRUE(Settle([frame, asked] {
    if (frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) frame->showNormal();
    if (frame->size() != asked) frame->resize(asked);
    return !(frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && frame->size() == asked;
  })) << "the window is " << frame->width() << " x " << frame->height();
  const auto expectHead = [this, frame](const char* road) {
    SCOPED_TRACE(road);
    ASSERT_TRUE(Settle([this] { return Page() && Page()->GetPageCode() == 301 && Page()->Editor(); }));
    forms::CFormView* v = Page();
    // Under a window manager the page settles once the window's own moves have come back.
    const auto headShown = [v] {
      const QRect seen(QPoint(0, 0), v->viewport()->size());
      if (v->GetBox(3)->Area().translated(-v->ScrollPosition()).top() - qRound(32 * v->BoxScale()) < 0) return false;
      for (int position : {4, 5, 6, 7})
        if (!seen.contains(v->GetBox(position - 1)->Area().translated(-v->ScrollPosition()))) return false;
      return v->Editor() && seen.contains(v->Editor()->geometry());
    };
    (void)Settle(headShown);
    const QRect view(QPoint(0, 0), v->viewport()->size());
    SCOPED_TRACE(testing::Message() << "window " << frame->width() << " x " << frame->height() << ", view "
                                    << view.height() << " high scrolled to " << v->ScrollPosition().y()
                                    << ", box " << v->EditedBox() + 1 << " typed into");
    const QRect nif = v->GetBox(3)->Area().translated(-v->ScrollPosition());
    // The heading "SUJETO PASIVO" is the band 32 page units above the NIF.
    EXPECT_GE(nif.top() - qRound(32 * v->BoxScale()), 0) << "the heading is above the window";
    for (int position : {4, 5, 6, 7})
      EXPECT_TRUE(view.contains(v->GetBox(position - 1)->Area().translated(-v->ScrollPosition()))) << "box " << position;
    EXPECT_TRUE(view.contains(v->Editor()->geometry())) << "the box typed into, " << v->EditedBox() + 1;
  };
  {
    forms::CFormView* v = Page();
    ASSERT_NE(v, nullptr);
    ASSERT_GT(v->GetBox(0)->Area().bottom(), v->viewport()->height()) << "the window holds the whole head";
    fprintf(stderr, "DBG frame %d x %d, viewport %d, box0 %d, nif top %d, box7 bottom %d editor %d scale %f\n", frame->width(), frame->height(), v->viewport()->height(), v->GetBox(0)->Area().bottom(), v->GetBox(3)->Area().top(), v->GetBox(6)->Area().bottom(), v->EditedBox(), v->BoxScale());
  }
  expectHead("the return opened");
  GoToPage(2);
  GoToPage(1);
  expectHead("Ir a la página");
  GoToPage(2);
  ASSERT_TRUE(apptest::TriggerCommand(*frame, app::ID_PREV_PAGE));
  expectHead("the previous page");
  // The entry is on the list's first tab.
  const char* const entry = "Identificación del sujeto pasivo";
  GoToPage(2);
  ASSERT_NO_FATAL_FAILURE(DoubleClickSectionsEntry(0, entry));
  expectHead("the sections list, from page 2");
  Page()->ScrollTo(QPoint(0, Page()->verticalScrollBar()->maximum()));
  ASSERT_NO_FATAL_FAILURE(DoubleClickSectionsEntry(0, entry));
  expectHead("the sections list, from the page's foot");
}

// A double click on an entry of the sections list goes to its page as soon as the program has
// the click, however often the list is clicked: each one of a run of them through the window
// manager, which holds every press until it has given the window the keyboard.
TEST_F(Typing, EachDoubleClickOnTheSectionsListGoesToItsPage) {
  OpenNewSingleMan();
  struct Entry {
    int tab;
    const char* text;
    int page;
  } const entries[] = {
      {1, "A. Rendimientos del trabajo", 202},
      {3, "Cuota líquida y cuota resultante de la autoliquidación", 212},
      {1, "E4. Estimación objetiva (módulos)", 204},
      {0, "Identificación y modalidad de declaración", 201},
      {1, "E. Rendimientos de actividades económicas", 203},
  };
  for (int round = 0; round < 6; ++round)
    for (const Entry& e : entries) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", " << e.text);
      ASSERT_NO_FATAL_FAILURE(DoubleClickSectionsEntry(e.tab, e.text));
      EXPECT_TRUE(qxtest::WaitUntil([this, &e] { return Page() && Page()->GetPageCode() == e.page; },
                                    [] { return qxtest::OnlyQueued(); }))
          << "on page " << (Page() ? Page()->GetPageCode() : 0);
    }
}

// A page's box reached with Tab or Shift+Tab has its value selected, so that the figures typed
// replace it: an asset's value of 100 becomes 50.
TEST_F(Typing, APageBoxReachedWithTabTakesTheTypedValueInPlaceOfItsOwn) {
  OpenNew(true);
  GoToPage(2);
  ASSERT_EQ(Page()->GetPageCode(), 302);
  constexpr int kDescription = 119, kValue = 120;
  ClickBox(kDescription);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("CUENTA\t100\t")));
  const auto value = [this] {
    CBoxField* box = Page()->GetBox(kValue - 1);
    box->UpdateText();
    return box->displayText.trimmed();
  };
  ASSERT_EQ(value(), QStringLiteral("100"));
  using T = qxtest::FocusTypist;
  ClickBox(kDescription);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t50\t")));
  EXPECT_EQ(value(), QStringLiteral("50")) << "Tab in, then 50";
  std::vector<T::Key> back{T::Backtab()};
  for (const T::Key& k : T::KeysOf(QStringLiteral("75\t"))) back.push_back(k);
  ASSERT_TRUE(qxtest::TypeAtFocus(back));
  EXPECT_EQ(value(), QStringLiteral("75")) << "Shift+Tab back, then 75";
}

// Form 714's first page opens with its focused box on screen, also when the window is then given
// a smaller size (a screen of 800 pixels, less the window manager's bars, leaves the page view
// less height than the header of the page takes).
TEST_F(Typing, AWealthTaxReturnOpensWithItsFocusedBoxInView) {
  OpenNew(true);
  forms::CFormView* page = Page();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetPageCode(), 301);
  ASSERT_NE(page->Editor(), nullptr);
  CMainFrame* frame = program->MainFrame();
  for (int height : {0, 560, 480}) {
    if (height) {
      frame->showNormal();
      frame->resize(frame->width(), height);
    }
    QCoreApplication::processEvents();
    const QRect shown(QPoint(0, 0), page->viewport()->size());
    EXPECT_TRUE(shown.contains(page->Editor()->geometry()))
        << "window " << frame->height() << " high: box " << page->EditedBox() + 1 << " at "
        << page->Editor()->geometry().y() << ", view " << shown.height() << " high, scrolled to "
        << page->ScrollPosition().y();
  }
}

// Typed-ahead selection in every kind of list the program has: the characters typed into the list
// one after another, at every pace, select the first line that begins with them; a character that
// leaves them beginning no line, and those typed on from it, change nothing: a combo box's open
// list goes back to the line it opened on, also after Down and Down, and Return takes that line.
TEST_F(Typing, TypedAheadSelectsTheFirstLineThatBeginsWithWhatWasTyped) {
  OpenNew(true);
  const QStringList months{QStringLiteral("ENERO"),   QStringLiteral("FEBRERO"), QStringLiteral("MARZO"),
                           QStringLiteral("ABRIL"),   QStringLiteral("MAYO"),    QStringLiteral("JUNIO"),
                           QStringLiteral("JULIO"),   QStringLiteral("AGOSTO"),  QStringLiteral("SEPTIEMBRE"),
                           QStringLiteral("OCTUBRE"), QStringLiteral("NOVIEMBRE"), QStringLiteral("DICIEMBRE")};
  QDialog host;
  host.resize(400, 300);
  host.show();
  Front(host);
  // The keys go to the list's keyboard focus at `pace` a key (qxtest::TypeAtPace).
  int pace = 0;
  const auto type = [&pace](QWidget* w, const QString& keys) {
    w->setFocus();
    EXPECT_TRUE(qxtest::TypeAtPace(keys, pace));
  };
  // Each kind: makes the list on `host`, types, and answers the line selected.
  struct Kind {
    const char* name;
    std::function<QString(QDialog&, const QString&)> typeIn;
  };
  doc::WorkingCopy code("typed code", 10);
  auto lookup = [&code, &type](const char* table, int width, bool open) {
    return [&code, &type, table, width, open](QDialog& h, const QString& keys) {
      std::fill(code.Edit().begin(), code.Edit().end(), std::uint8_t{' '});
      auto* e = new CListaEdit(width, ui::LookupConnection(), &h);
      e->SetLookupTable(table);
      e->Bind(doc::BindBytes(code, 0, code.Bytes().size()));
      e->SetupControl();
      e->show();
      e->setFocus();
      QString selected;
      if (open) {
        QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);
        if (!e->List()) return QStringLiteral("(no list)");
        type(e->List(), keys);
        selected = e->List()->currentItem() ? e->List()->currentItem()->text() : QString();
        QTest::keyClick(e->List(), Qt::Key_Escape);
      } else {
        type(e, keys);
        const std::span<const std::uint8_t> typed = code.Bytes().first(static_cast<std::size_t>(width));
        selected = QString::fromStdString(std::string(typed.begin(), typed.end())).trimmed();
      }
      delete e;
      return selected;
    };
  };
  const Kind kinds[] = {
      {"lookup box, months", lookup("MESES__E.TAB", 10, false)},
      {"lookup box, street types", lookup("SIGLAS_E.TAB", 2, false)},
      {"open lookup list", lookup("MESES__E.TAB", 10, true)},
      {"combo box",
       [&months, &type](QDialog& h, const QString& keys) {
         ui::ControlDef def{.id = 700, .kind = ui::Ctl::Combo};
         auto* c = qobject_cast<QComboBox*>(ui::CreateControl(def, &h));
         c->addItems(months);
         c->show();
         c->setFocus();
         type(c, keys);
         const QString t = c->currentText();
         delete c;
         return t;
       }},
      {"open list of a combo box",
       [&months, &type](QDialog& h, const QString& keys) {
         ui::ControlDef def{.id = 701, .kind = ui::Ctl::Combo};
         auto* c = qobject_cast<QComboBox*>(ui::CreateControl(def, &h));
         c->addItems(months);
         c->show();
         c->showPopup();
         QCoreApplication::processEvents();
         type(c->view(), keys);
         const QString t = c->view()->currentIndex().data().toString();
         c->hidePopup();
         delete c;
         return t;
       }},
      {"open list of a combo box, Down, Down, the keys, Return",
       [&months, &type](QDialog& h, const QString& keys) {
         ui::ControlDef def{.id = 703, .kind = ui::Ctl::Combo};
         auto* c = qobject_cast<QComboBox*>(ui::CreateControl(def, &h));
         c->addItems(months);
         c->show();
         c->setFocus();
         c->showPopup();
         QCoreApplication::processEvents();
         QAbstractItemView* view = c->view();
         view->setFocus();
         EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Down), qxtest::FocusTypist::Plain(Qt::Key_Down)}));
         if (!keys.isEmpty()) type(view, keys);
         view->setFocus();
         EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Key{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}}));
         QCoreApplication::processEvents();
         const QString t = c->currentText();
         c->hidePopup();
         delete c;
         return t;
       }},
      {"list box",
       [&months, &type](QDialog& h, const QString& keys) {
         ui::ControlDef def{.id = 702, .kind = ui::Ctl::ListBox};
         auto* l = qobject_cast<QListWidget*>(ui::CreateControl(def, &h));
         l->addItems(months);
         l->show();
         l->setFocus();
         type(l, keys);
         const QString t = l->currentItem() ? l->currentItem()->text() : QString();
         delete l;
         return t;
       }},
      {"grid with a list",
       [&months](QDialog& h, const QString& keys) {
         qx::grid::CRejillaCtrl grid(&h, 3, 1, 1, 0);
         grid.resize(300, 120);
         grid.show();
         auto* chooser = new qx::grid::CGridCellChooser(&grid, QRect(0, 20, 200, 20), false, 1, 1, 0, months,
                                                        months[0], qx::grid::kKeyLeftButton);
         QTest::keyClicks(chooser, keys);
         const QString t = chooser->currentText();
         delete chooser;
         return t;
       }},
  };
  struct Case {
    const char* kind;
    const char* typed;
    const char* selected;
  };
  const Case cases[] = {
      {"lookup box, months", "JUNIO", "JUNIO"},
      {"lookup box, months", "JUL", "JULIO"},
      {"lookup box, months", "N", "NOVIEMBRE"},
      {"lookup box, street types", "CL", "CL"},
      {"lookup box, street types", "CALLE", "CL"},
      {"lookup box, street types", "PZ", "PZ"},
      {"open lookup list", "JUNIO", "JUNIO"},
      {"open lookup list", "SE", "SEPTIEMBRE"},
      {"combo box", "JUNIO", "JUNIO"},
      {"combo box", "JUL", "JULIO"},
      {"combo box", "MA", "MARZO"},
      {"open list of a combo box", "JUNIO", "JUNIO"},
      {"open list of a combo box", "NOV", "NOVIEMBRE"},
      {"list box", "JUNIO", "JUNIO"},
      {"list box", "A", "ABRIL"},
      {"list box", "MAY", "MAYO"},
      // A letter that leaves the name beginning no line is refused, and so is what is typed on
      // from it, whatever the pause: never a line of the letters after it.
      {"list box", "MAYXO", "MAYO"},
      {"combo box", "JULXA", "JULIO"},
      {"open list of a combo box", "NOVXD", "ENERO"},
      {"open list of a combo box, Down, Down, the keys, Return", "", "MARZO"},
      {"open list of a combo box, Down, Down, the keys, Return", "JUN", "JUNIO"},
      {"open list of a combo box, Down, Down, the keys, Return", "Z", "ENERO"},
      {"open list of a combo box, Down, Down, the keys, Return", "NOVXD", "ENERO"},
      {"grid with a list", "JUNIO", "JUNIO"},
      {"grid with a list", "DI", "DICIEMBRE"},
  };
  for (const int p : PacesFor(false)) {
    pace = p;
    for (const Case& c : cases) {
      for (const Kind& k : kinds) {
        if (std::string(k.name) != c.kind) continue;
        EXPECT_EQ(k.typeIn(host, QString::fromLatin1(c.typed)).toStdString(), c.selected)
            << c.kind << ", \"" << c.typed << "\" typed " << pace << " ms a key";
      }
    }
  }
}

}  // namespace
// A figure typed into the work-income box and OK pressed before the entry's holder is given: the
// dialog asks for the holder and keeps the figure; once the holder is chosen, OK stores it.
TEST_F(Typing, AFigureTypedBeforeItsHolderIsKeptUntilTheHolderIsGiven) {
  OpenNewSingleMan();
  GoToPage(2);
  ClickBox(3);
  QString asked;
  qxtest::ModalDriver drive;
  drive.Expect<CRdtoTrabajoDlg>("work income", [&](CRdtoTrabajoDlg& d) {
    auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
    ASSERT_NE(amount, nullptr);
    Settle([amount] { return QString(amount->text()).remove(u'.').trimmed() == QStringLiteral("30000"); });
    Press(d, OkCaption());
    EXPECT_TRUE(d.isVisible()) << "OK without the holder leaves the dialog open";
    EXPECT_EQ(d.focusWidget(), Control(d, CRdtoTrabajoDlg::CellId(0, 0))) << "on the holder";
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
    Settle([amount] { return amount->isEnabled() && !amount->text().trimmed().isEmpty(); });
    Press(d, OkCaption());
  });
  drive.Expect<CMessageDlg>("the holder asked for", [&asked](CMessageDlg& m) {
    for (QLabel* l : m.findChildren<QLabel*>())
      if (l->isVisible()) asked += l->text();
    for (QAbstractButton* b : m.findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled()) return (void)qxtest::HandClick(b);
  });
  qxtest::FocusTypist keys(QStringLiteral("30000"));
  ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
  EXPECT_TRUE(asked.contains(QStringLiteral("titular"))) << asked.toStdString();
  CBoxField* box = Page()->GetBox(2);
  box->UpdateText();
  EXPECT_EQ(box->displayText.trimmed(), QStringLiteral("30.000"));
}

// Figures typed into a page's amount box as people type them: a point is the decimal comma until
// a third digit or a comma after three digits shows that it grouped thousands.
TEST_F(Typing, AFigureTypedWithThousandsPointsIsStoredAsTyped) {
  OpenNew(true);
  GoToPage(2);
  ASSERT_EQ(Page()->GetPageCode(), 302);
  constexpr int kDescription = 119;
  namespace sec = f714::sections;
  const auto stored = [this] {
    return sec::B.table.amount(0).get(f714::record(Current()->Document().Block().data(), sec::B.record));
  };
  struct Case {
    const char* typed;
    double value;
    int beeps;
  } const cases[] = {
      {"1.234,56", 1234.56, 0}, {"12.5", 12.5, 0},      {"1.234.567,8", 1234567.8, 0},
      {"1.234", 1234.0, 0},     {"-1.234,5", 1234.5, 1}, {"1,234", 1.23, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ClickBox(kDescription);
    const int beeps = platform::BeepCount();
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t") + QString::fromLatin1(c.typed) + QStringLiteral("\t")));
    EXPECT_DOUBLE_EQ(stored(), c.value);
    EXPECT_EQ(platform::BeepCount() - beeps, c.beeps);
  }
}

// The same figure typed into a dialog's amount field, reached by typing into the box that opens it.
TEST_F(Typing, AFigureTypedWithThousandsPointsIntoADialogIsStoredAsTyped) {
  OpenNewSingleMan();
  GoToPage(2);
  ClickBox(3);
  // Typed once the event loop runs, from the driver's wait below.
  qxtest::FocusTypist keys(QStringLiteral("1"));
  qxtest::ModalDriver drive;
  drive.Expect<CRdtoTrabajoDlg>("work income", [&](CRdtoTrabajoDlg& d) {
    auto* amount = qobject_cast<QLineEdit*>(ui::FindControl(&d, CRdtoTrabajoDlg::CellId(1, 0)));
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(qxtest::WaitOnKeys(&d, [amount] { return amount->hasFocus(); }, &keys)) << "the keyboard in the first amount";
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral(".234,56")));
    qxtest::HandClick(Control(d, CRdtoTrabajoDlg::CellId(0, 0)));
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("D\t")));
    EXPECT_TRUE(qxtest::WaitOnKeys(&d, [amount] { return amount->isEnabled(); })) << "the amount taking input once its holder is chosen";
    Press(d, OkCaption());
  });
  ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
  EXPECT_TRUE(keys.Done());
  const CBoxField* box = Page()->GetBox(2);
  ASSERT_TRUE(box->IsBound());
  double v = 0;
  std::memcpy(&v, box->Bound(), sizeof v);
  EXPECT_DOUBLE_EQ(v, 1234.56) << "the box's stored figure";
}

// A description refuses, with a beep each, what its filter does not take (a bracket, a
// percentage), says why on the status bar while the box is being typed into, and keeps the rest of
// what was typed.
TEST_F(Typing, ADescriptionRefusesBracketsAndAPercentageAloud) {
  OpenNew(true);
  GoToPage(2);
  constexpr int kDescription = 119;
  ClickBox(kDescription);
  const QString prompt = program->MainFrame()->PromptShown();
  const int beeps = platform::BeepCount();
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("CUENTA (50%)")));
  const QString line = program->MainFrame()->PromptShown();
  EXPECT_TRUE(line.contains(QStringLiteral("\u00AB)\u00BB"))) << "the status bar says \"" << line.toStdString()
                                                               << "\" (the box's prompt: \"" << prompt.toStdString() << "\")";
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
  const CBoxField* box = Page()->GetBox(kDescription - 1);
  ASSERT_TRUE(box->IsBound());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(box->Bound()), 10), "CUENTA 50 ");
  EXPECT_EQ(platform::BeepCount() - beeps, 3);
}

// A child's full name, "LÓPEZ RIVAS, UXÍA", typed key by key into the first row of the family
// data's children (opened with F7 from page 1's first child's NIF), as page 1's "Apellidos y
// nombre" column reads:
// the child's dialog opens with the letters in its name field, which holds 15 characters. The two
// keys it has no room for are each refused with a beep and the status bar says why while the dialog
// is up; the field keeps all it took ("LOPEZ RIVAS, UX", its accents folded), and that is the
// child's stored name once the dialogs are accepted. On the X server at once and at a person's
// 800 ms a key; offscreen at once.
TEST_F(Typing, AChildsNameLongerThanItsFieldIsRefusedOnScreenKeyByKey) {
  namespace desc = f100::family::descendant;
  using Child = famwiz::CDatoshijoDlg;
  const QString name = QStringLiteral("LÓPEZ RIVAS, UXÍA");
  const std::vector<int> paces =
      QGuiApplication::platformName() == QStringLiteral("xcb") ? std::vector<int>{0, 800} : std::vector<int>{0};
  OpenSingleMan();
  GoToPage(1);
  const std::vector<std::uint8_t> household(Current()->Document().Block().begin(), Current()->Document().Block().end());
  for (const int pace : paces) {
    SCOPED_TRACE(testing::Message() << pace << " ms a key");
    Current()->Document().Model().Replace(household);
    ClickBox(forms::boxes::ORD001::DES1NIF);
    QString held, line, idle;
    int heard = -1;
    bool childDone = false;
    int beeps = 0;
    std::unique_ptr<qxtest::FocusTypist> keys;
    qxtest::ModalDriver drive;
    drive.Expect<Wizard>("the family data", [&](Wizard& w) {
      Front(w);
      w.SetActivePage(Wizard::kDescendantsPage);
      QCoreApplication::processEvents();
      QWidget* cell = w.DescendantsPage().GetDlgItem(famwiz::CDescendientes::IdAt(2, 0));
      ASSERT_NE(cell, nullptr);
      qxtest::ClickGivesKeyboard(cell);
      qxtest::HandClick(cell);
      program->MainFrame()->ShowPrompt(QString());
      idle = program->MainFrame()->PromptShown();
      beeps = platform::BeepCount();
      keys = std::make_unique<qxtest::FocusTypist>(name, pace);
      EXPECT_TRUE(Settle([&] { return childDone; })) << qxtest::KeyboardSeen();
      Press(w, OkCaption());
    });
    drive.Expect<Child>("the child's data", [&](Child& d) {
      auto* given = qobject_cast<QLineEdit*>(d.GetDlgItem(Child::kGiven));
      ASSERT_NE(given, nullptr);
      EXPECT_TRUE(Settle([&] { return keys && keys->Done(); })) << "the name field shows \"" << given->text().toStdString() << "\"";
      qxtest::DeliverQueued();
      held = given->text();
      line = program->MainFrame()->PromptShown();
      heard = platform::BeepCount() - beeps;
      ::ClickAndType(d, Child::kSurname1, QStringLiteral("LOPEZ"));
      ::ClickAndType(d, Child::kBirth, QStringLiteral("10051995"));
      ::ClickAndType(d, Child::kLink, QStringLiteral("D"));
      Press(d, OkCaption());
      childDone = true;
    });
    // The family data's word on a minor child who forms no family unit with the declarant, let pass.
    drive.Expect<CMessageDlg>("the minor child's warning", [](CMessageDlg& m) { Press(m, OkCaption()); });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(drive.RunUntilDone()) << drive.Next();
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_EQ(held.toStdString(), "LOPEZ RIVAS, UX") << "the name field once the keys are in";
    EXPECT_EQ(heard, 2) << "beeps: the two keys past the field's 15 characters";
    EXPECT_NE(line.toStdString(), idle.toStdString()) << "the status bar while the child's dialog is up";
    EXPECT_TRUE(line.contains(QStringLiteral("15"))) << "the status bar says \"" << line.toStdString() << "\"";
    const std::uint8_t* family = f100::record(Current()->Document().Block().data(), f100::Family);
    EXPECT_EQ(std::string(desc::GivenName(0).raw(family)), "LOPEZ RIVAS, UX") << "the child's stored name";
    EXPECT_EQ(std::string(desc::Surname1(0).raw(family)).substr(0, 5), "LOPEZ") << "the child's stored surname";
  }
}

// A withholding above 15 per cent of its income, typed into the rows of a dialog opened on its
// box (cash prizes, other movable-capital income, dividends), or a sportsman's own contribution
// above the mutual's limit, confirmed with OK: the warning's "Corregir" keeps the dialog open with
// the keyboard in the figure that is too high, where the
// user types the mended figure, not on the OK button; OK then takes the dialog. So too for an
// entity's imputed payments on account without its effective taxation, and for Madrid's count of
// multiple births without the holder's own children (mended to 0).
TEST_F(Typing, CorregirPutsTheKeyboardInTheFieldTheWarningNames) {
  OpenSingleMan();
  struct Typed {
    int column;  // of the first row, or the field's id in a dialog without rows
    const char* keys;
  };
  struct Case {
    const char* what;
    int page, box;
    std::vector<Typed> typed;  // holder first
    int named;  // the column, or the field's id, the finding names
    bool rows = true;
    int holderBox = 0;  // on the page, given the declarant before the box's dialog is opened
    std::vector<std::pair<int, const char*>> boxes = {};  // then typed on the page, in order
    const char* mend = "150\t";  // typed where the keyboard is after Corregir
    const char* mended = "150,00";  // what the named field then shows
  } const cases[] = {
      {"cash prizes", 7, 30, {{0, "D"}, {1, "1000"}, {2, "151"}}, 2},
      {"other movable-capital income", 2, 20, {{0, "D"}, {1, "1000"}, {2, "151"}}, 2},
      {"dividends", 2, 17, {{0, "D"}, {1, "1000"}, {2, "1000"}, {3, "151"}}, 3},
      {"sportsmen's contributions above their limit", 10, 39, {{0, "D"}, {1, "25000"}}, 1},
      {"an attributed dividend deduction of 40 per cent of its dividends", 6, 7, {{24706, "1000"}, {24707, "400"}}, 24707, false, 4},
      {"payments on account imputed without the entity's effective taxation", 6, 73, {{1556, "100"}}, 1577, false, 63,
       {{65, "1"}, {67, "1000"}}},
      {"multiple births without the holder's own children (Madrid)", 15, 63, {{400, "1"}}, 400, false, 0, {}, "0\t", ""},
      {"a work income's withholding above 45 per cent of its pay", 2, 3, {{0, "D"}, {1, "1000"}, {2, "451"}}, 2},
      {"a holder's pension contributions of 2003 above the limit of his age", 10, 7,
       {{CPlpengenDlg::kYear, "9000"}}, CPlpengenDlg::kYear, false, 4},
  };
  const QString corregir = Plain(platform::LoadString(208));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoToPage(c.page);
    if (c.holderBox) TypeInBox(c.holderBox, QStringLiteral("D"));
    for (const auto& [box, keys] : c.boxes) TypeInBox(box, QString::fromLatin1(keys));
    ClickBox(c.box);
    QString focusAfter, expected, mended;
    qxtest::ModalDriver drive;
    drive.Expect<CTemplateDlg>(c.what, [&](CTemplateDlg& d) {
      auto* rows = dynamic_cast<ui::CAnnexRowsDlg*>(&d);
      ASSERT_EQ(rows != nullptr, c.rows);
      const auto id = [&](int n) { return rows ? rows->GetControlId(n, 0) : n; };
      for (const Typed& t : c.typed) ::ClickAndType(d, id(t.column), QString::fromLatin1(t.keys));
      QWidget* named = Control(d, id(c.named));
      ASSERT_NE(named, nullptr);
      expected = QString::number(ui::ControlId(named));
      Press(d, OkCaption());
      ASSERT_TRUE(Settle([&] { return QApplication::activeWindow() == &d && QApplication::focusWidget(); }));
      qxtest::DeliverQueued();
      QWidget* f = QApplication::focusWidget();
      focusAfter = f ? QString::number(ui::ControlId(f)) + QStringLiteral(" ") + f->metaObject()->className() : QStringLiteral("none");
      // The mended figure typed where the keyboard is.
      qxtest::TypeAtFocus(QString::fromLatin1(c.mend));
      mended = qobject_cast<QLineEdit*>(named)->text();
      Press(d, OkCaption());
    });
    drive.Expect<CMessageDlg>("the warning", [&](CMessageDlg& m) {
      const QPointer<CMessageDlg> message(&m);
      Press(m, corregir);
      // The message closes once its answer's post has run.
      EXPECT_TRUE(Settle([&] { return !message || !message->isVisible(); }));
    });
    QTest::keyClick(Page()->Editor(), Qt::Key_F7);
    EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << drive.Next();
    EXPECT_EQ(focusAfter.section(u' ', 0, 0).toStdString(), expected.toStdString()) << "the keyboard is on " << focusAfter.toStdString();
    EXPECT_EQ(mended.toStdString(), c.mended) << "the figure typed replaces the one refused";
  }
}

// A box scrolled out of sight by the wheel, its editor still open: a figure typed acts on it only
// once it is back in view. Page 12's box 4 opens its dialog on a figure typed; the box is in sight
// as the dialog comes.
TEST_F(Typing, AFigureTypedIntoABoxScrolledOutOfSightBringsItIntoViewFirst) {
  OpenSingleMan();
  GoToPage(12);
  ClickBox(4);
  forms::CFormView* page = Page();
  ASSERT_NE(page, nullptr);
  QWidget* viewport = page->viewport();
  const auto inView = [&] { return page->Editor() && viewport->rect().contains(page->Editor()->geometry()); };
  ASSERT_TRUE(inView()) << "the box clicked";
  for (int turn = 0; turn < 60 && inView(); ++turn) {
    const QPoint at(viewport->width() / 2, viewport->height() / 2);
    QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QCoreApplication::processEvents();
  }
  ASSERT_FALSE(inView()) << "the wheel left the box in sight";
  bool shownAsOpened = false;
  qxtest::ModalDriver drive;
  drive.Expect<CTemplateDlg>("box 4's dialog", [&](CTemplateDlg& d) {
    shownAsOpened = inView();
    Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
  });
  EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("5")));
  EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << drive.Next();
  EXPECT_TRUE(shownAsOpened) << "the box was out of sight as its dialog opened";
  EXPECT_TRUE(inView()) << "the box once the dialog closed";
}

// Form 714's region box holding MADRID (its code 12, saved) and its month box holding MARZO, with
// the interface in each of the four languages: the list, opened by a click into the box or by
// Alt+Down from it, is on the row the box holds. Return, a click on that row, Tab and Escape
// leave the declaration byte for byte as saved (the region's code and the reference that follows
// it) and unmodified; Down moves one row on from it (MURCIA, ABRIL) and writes that row; after
// Down, Up, End, Home, Page Down or Page Up, Escape puts back the row, the declaration byte for
// byte and its saved state, and a save after them changes no reference; so does a name the list
// does not hold typed after them (its message answered), and Tab after it. Opened on an empty box,
// End or Home then Return stores the last or the first row, as a click on it does.
TEST_F(Typing, AnOpenedListIsOnTheRowItsBoxHoldsAndConfirmingOrRefusingANameInItChangesNothing) {
  OpenNew(true);
  ASSERT_EQ(Page()->GetPageCode(), 301);
  namespace B = forms::boxes::PAT001;
  using Key = qxtest::FocusTypist::Key;
  const auto block = [this] {
    const std::span<std::uint8_t> raw = testfix::RawBlock(Current()->Document());
    return std::vector<std::uint8_t>(raw.begin(), raw.end());
  };
  struct Held {
    int box;
    const char* typed;
    const char* kept;  // the region's code or the month's name
    const char* next;  // what Down writes
    const char* refused;  // a name the list does not hold
  } const held[] = {{B::CCAA, "MADRID", "12", "13", "9"}, {B::MESDECL, "MARZO", "MARZO", "ABRIL", "Z"}};
  // Each box empty, its list opened by Alt+Down on no row: End then Return stores the last row and
  // Home then Return the first, as a click on that row does; End then Escape leaves the
  // declaration byte for byte as it was.
  for (const Held& h : held) {
    const auto openEmpty = [&]() -> CListaEdit* {
      ReachWithTab(h.box);
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral(" ")));
      EXPECT_EQ(HeldOnWealthPageOne(h.box), "");
      EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier)}));
      auto* e = dynamic_cast<CListaEdit*>(Page()->Editor());
      return e && e->ListOpen() ? e : nullptr;
    };
    for (const bool end : {true, false}) {
      SCOPED_TRACE(testing::Message() << "box " << h.box << " empty, its list opened, then " << (end ? "End" : "Home"));
      CListaEdit* e = openEmpty();
      ASSERT_NE(e, nullptr) << "the list did not open";
      const int row = end ? e->List()->count() - 1 : 0;
      ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(end ? Qt::Key_End : Qt::Key_Home),
                                       Key{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}}));
      const std::string byKeys = HeldOnWealthPageOne(h.box);
      ASSERT_NE(e = openEmpty(), nullptr) << "the list did not open";
      QListWidget* list = e->List();
      list->scrollToItem(list->item(row));
      qxtest::HandClick(list->viewport(), list->visualItemRect(list->item(row)).center());
      qxtest::DeliverQueued();
      EXPECT_NE(HeldOnWealthPageOne(h.box), "") << "a click on the row stored nothing";
      EXPECT_EQ(byKeys, HeldOnWealthPageOne(h.box)) << "what the keys stored, against a click on the row";
    }
    SCOPED_TRACE(testing::Message() << "box " << h.box << " empty, its list opened, then End, Escape");
    ASSERT_NE(openEmpty(), nullptr) << "the list did not open";
    const std::vector<std::uint8_t> before = block();
    ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_End), qxtest::FocusTypist::Plain(Qt::Key_Escape)}));
    EXPECT_EQ(HeldOnWealthPageOne(h.box), "");
    const std::vector<std::size_t> changed = DifferingBytes(before, block());
    EXPECT_TRUE(changed.empty()) << changed.size() << " bytes changed, the first at " << (changed.empty() ? 0 : changed.front());
  }
  for (const Held& h : held) {
    ReachWithTab(h.box);
    ASSERT_EQ(Joined(TypeReadingMessages(QString::fromLatin1(h.typed) + QStringLiteral("\t"))), "(none)");
    ASSERT_EQ(HeldOnWealthPageOne(h.box), h.kept);
  }
  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_SAVE));
  ASSERT_FALSE(Current()->IsModified());
  const std::vector<std::uint8_t> saved = block();
  ASSERT_EQ(StoredText(f714::Personal.offset + f714::personal::Region.off, 2), "12");
  // How the list is left: keys at the focus, or a click on the row it is on.
  struct Ending {
    const char* what;
    std::vector<Key> keys;
  };
  const Ending endings[] = {
      {"Return", {Key{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}}},
      {"a click on the row it is on", {}},
      {"Tab", {Key{Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")}}},
      {"Escape", {qxtest::FocusTypist::Plain(Qt::Key_Escape)}},
  };
  for (const char language : {'e', 'c', 'g', 'v'}) {
    program->SwitchLanguage(language);
    ASSERT_NE(Page(), nullptr);
    if (Page()->GetPageCode() != 301) GoToPage(1);
    const std::vector<std::size_t> reopened = DifferingBytes(saved, block());
    ASSERT_TRUE(reopened.empty()) << "reopened in " << language << ", " << reopened.size() << " bytes differ, the first at "
                                  << (reopened.empty() ? 0 : reopened.front());
    for (const Held& h : held) {
      for (const bool byClick : {true, false}) {
        // The list open, the keyboard in it.
        const auto open = [&]() -> CListaEdit* {
          if (byClick) {
            ClickBox(h.box);
          } else {
            ReachWithTab(h.box);
            EXPECT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier)}));
          }
          auto* e = dynamic_cast<CListaEdit*>(Page()->Editor());
          return e && e->ListOpen() ? e : nullptr;
        };
        const std::string way = byClick ? "opened by a click" : "opened by Alt+Down";
        for (const Ending& end : endings) {
          SCOPED_TRACE(testing::Message() << "language " << language << ", box " << h.box << " holding " << h.kept << ", "
                                          << way << ", then " << end.what);
          CListaEdit* e = open();
          ASSERT_NE(e, nullptr) << "the list did not open";
          if (end.keys.empty()) {
            QListWidget* list = e->List();
            const int at = list->currentRow();
            ASSERT_GE(at, 0) << "the list is on no row";
            list->scrollToItem(list->item(at));
            qxtest::HandClick(list->viewport(), list->visualItemRect(list->item(at)).center());
            qxtest::DeliverQueued();
          } else {
            ASSERT_TRUE(qxtest::TypeAtFocus(end.keys));
          }
          EXPECT_EQ(HeldOnWealthPageOne(h.box), h.kept);
          const std::vector<std::size_t> changed = DifferingBytes(saved, block());
          EXPECT_TRUE(changed.empty()) << changed.size() << " bytes changed, the first at " << (changed.empty() ? 0 : changed.front());
          // Left modified, every road after it would start from an edited declaration.
          ASSERT_FALSE(Current()->IsModified());
        }
        // A moving key writes the row it moves to; Escape takes every row passed over back: the
        // box, the declaration byte for byte and its saved state as they were.
        for (const bool refuse : {false, true}) {
          for (const Qt::Key move : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp}) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", box " << h.box << " holding " << h.kept << ", "
                                            << way << ", then the key " << QKeySequence(move).toString().toStdString()
                                            << (refuse ? ", \"" + std::string(h.refused) + "\", Tab" : std::string(", Escape")));
            CListaEdit* e = open();
            ASSERT_NE(e, nullptr) << "the list did not open";
            const QString shown = e->text();
            ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(move)}));
            if (move == Qt::Key_Down) {
              EXPECT_EQ(HeldOnWealthPageOne(h.box), h.next) << "Down moves one row on";
            }
            if (refuse) {
              const std::vector<QString> said = TypeReadingMessages(QString::fromLatin1(h.refused));
              EXPECT_EQ(said.size(), 1u) << "the messages: " << Joined(said);
              EXPECT_EQ(HeldOnWealthPageOne(h.box), h.kept) << "the name refused puts the row back";
              EXPECT_EQ(Page()->Editor()->text().toStdString(), shown.toStdString()) << "what the box shows";
              ASSERT_FALSE(Current()->IsModified()) << "after the name refused";
              EXPECT_EQ(Joined(TypeReadingMessages(QStringLiteral("\t"))), "(none)");
              EXPECT_EQ(HeldOnWealthPageOne(h.box), h.kept) << "Tab after the name refused";
            } else {
              ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Escape)}));
              EXPECT_EQ(HeldOnWealthPageOne(h.box), h.kept) << "Escape puts the row back";
            }
            const std::vector<std::size_t> changed = DifferingBytes(saved, block());
            EXPECT_TRUE(changed.empty()) << changed.size() << " bytes changed, the first at " << (changed.empty() ? 0 : changed.front());
            // Left modified, every road after it would start from an edited declaration.
            ASSERT_FALSE(Current()->IsModified());
          }
        }
      }
    }
  }
  program->SwitchLanguage('e');
  // After all that, nothing is left to save: the declaration and its references (the receipt's
  // number that follows the region) stand as saved.
  program->MainFrame()->UpdateCommandStates();
  EXPECT_FALSE(program->MainFrame()->Action(app::ID_FILE_SAVE)->isEnabled()) << "Save, after the lists left with Escape";
  const std::vector<std::size_t> changed = DifferingBytes(saved, block());
  EXPECT_TRUE(changed.empty()) << changed.size() << " bytes changed, the first at " << (changed.empty() ? 0 : changed.front());
  // A row taken after an Escape is an edit: the declaration is modified and can be saved.
  ReachWithTab(B::CCAA);
  ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier),
                                   qxtest::FocusTypist::Plain(Qt::Key_Down), qxtest::FocusTypist::Plain(Qt::Key_Escape)}));
  ASSERT_FALSE(Current()->IsModified());
  ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier),
                                   qxtest::FocusTypist::Plain(Qt::Key_Down), Key{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}}));
  EXPECT_EQ(HeldOnWealthPageOne(B::CCAA), "13");
  EXPECT_TRUE(Current()->IsModified());
  program->MainFrame()->UpdateCommandStates();
  EXPECT_TRUE(program->MainFrame()->Action(app::ID_FILE_SAVE)->isEnabled()) << "Save, after a row taken";
}

// With "VIUDA ALACANT" stored, the index opened by "Nueva declaración": a new name typed key by
// key at every pace, with the keyboard where the index puts it (the list) or after a click on the
// stored row, goes on into the name field whole, "Alta" takes it and the store holds a
// declaration of that name, upper case with its accents; an apostrophe on the way is refused
// aloud, the rest of the name kept, as the field's refusal advises.
TEST_F(Typing, ANewNameTypedInTheIndexIsTakenByAlta) {
  TypedReturnTest::OpenNew(QStringLiteral("VIUDA ALACANT"), true);
  ASSERT_NE(Page(), nullptr);
  ASSERT_TRUE(apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_SAVE));
  struct Case {
    const char* typed;
    const char* stored;
    bool refusedSign;
  } const cases[] = {
      {"VIUDA ALACANT PATRIMONI", "VIUDA ALACANT PATRIMONI", false},
      {"viuda alacant de l'alcúdia", "VIUDA ALACANT DE LALCÚDIA", true},
  };
  for (const Case& c : cases) {
    for (const bool clickRow : {false, true}) {
      for (const int pace : qxtest::Paces()) {
        SCOPED_TRACE(testing::Message() << "\"" << c.typed << "\" typed " << pace << " ms a key "
                                        << (clickRow ? "after a click on the stored row" : "where the keyboard starts"));
        const std::string stored = c.stored;
        QString shown, said;
        bool altaOn = false;
        const auto answer = [&](QWidget& m) {
          auto* index = dynamic_cast<Index*>(&m);
          if (!index) return Answer(m, QString(), true, {});
          Front(*index);
          CRejillaCtrl* grid = index->Grid();
          if (clickRow) {
            int row = -1;
            for (int r = 1; r <= store::kIndexRows && row < 0; ++r)
              if (store::TrimKey(index->Cell(r, 1)) == "VIUDA ALACANT") row = r;
            QRect cell;
            ASSERT_TRUE(row > 0 && grid->GetCellRect(row, 1, cell));
            qxtest::ClickGivesKeyboard(grid);
            qxtest::HandClick(grid->viewport(), cell.center());
            ASSERT_EQ(QApplication::focusWidget(), grid) << "the click gives the list the keyboard";
          }
          program->MainFrame()->ShowPrompt(QString());
          EXPECT_TRUE(qxtest::TypeAtPace(QString::fromUtf8(c.typed), pace));
          qxtest::DeliverQueued();
          auto* name = qobject_cast<QLineEdit*>(index->Control(sid::kKeyField));
          shown = name ? name->text() : QString();
          said = program->MainFrame()->PromptShown();
          altaOn = index->Control(sid::kAlta)->isEnabled();
          if (!altaOn) return static_cast<QDialog*>(index)->reject();
          Press(*index, QStringLiteral("Alta"));
        };
        Answering([this] { apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_NEW); }, answer,
                  [&] { return !altaOn || (Current() && store::TrimKey(Current()->Key()) == stored); });
        EXPECT_EQ(shown.toStdString(), stored) << "the name field once the keys are in";
        EXPECT_TRUE(altaOn) << "\"Alta\" is enabled";
        EXPECT_EQ(said.contains(u'\''), c.refusedSign) << "the status bar: \"" << said.toStdString() << "\"";
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(store::TrimKey(Current()->Key()), stored) << "the declaration opened";
        EXPECT_TRUE(assembly->Store().Exists(stored)) << "the store holds the new name";
        EXPECT_TRUE(assembly->Store().Exists("VIUDA ALACANT"));
        // The name is given back for the next road: the new declaration closed unsaved, which
        // takes it out of the store.
        Answering([this] { apptest::TriggerCommand(*program->MainFrame(), app::ID_FILE_CLOSE); },
                  [](QWidget& m) { Press(m, QStringLiteral("No")); }, [this] { return Current() == nullptr; });
        ASSERT_FALSE(assembly->Store().Exists(stored));
      }
    }
  }
}
