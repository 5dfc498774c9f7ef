// A figure typed into a box of the assembled program that opens a dialog, or the calculator's result
// copied there, lands in the amount the box shows, whatever the dialog: one of several columns of
// rows held for the row's holder, or the amount the box's computed value comes from.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "annex/acquisition_value_dlg.h"
#include "annex/alterpatri_dlg.h"
#include "annex/cambiodomicilio_dlg.h"
#include "annex/divid6_dlg.h"
#include "annex/entered_amounts_dlg.h"
#include "annex/impurentas_dlg.h"
#include "annex/pcuotint_dlg.h"
#include "annex/pimpextr_dlg.h"
#include "annex/rdto_trabajo_dlg.h"
#include "annex/transmission_value_dlg.h"
#include "app/main_frame.h"
#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_o.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "forms/page_positions.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "support/modal_driver.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "typed_steps.h"
#include "ui/launcher_edit.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/edit_ex.h"
#include "ui/message_dlg.h"
#include "ui/refused_key.h"
#include "wizards/datos_fam.h"
#include "wizards/family_data.h"
#include "page_clicks.h"

namespace apptest::typed_launchers {
namespace {

using namespace apptest::typed;
using T = qxtest::FocusTypist;

// The digits a field shows, without the thousands points and a zero decimal part.
QString Digits(QString t) {
  t.remove(u'.').remove(u' ');
  if (t.endsWith(QStringLiteral(",00"))) t.chop(3);
  return t;
}

QString FieldText(QWidget& dialog, int id) {
  auto* e = qobject_cast<QLineEdit*>(ui::FindControl(&dialog, id));
  return e ? Digits(e->text()) : QStringLiteral("(no control %1)").arg(id);
}

class TypedLaunchers : public TypedReturnTest {
 protected:
  // A single man's return, his NIF and birth date typed in the family wizard.
  void OpenSingleMan() {
    OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, [](famwiz::CDatosFam& w) {
      using P1 = famwiz::CDatosFam1;
      CTemplatePropPg& p = w.PersonalPage();
      for (auto [id, keys] : {std::pair{P1::kDeclNif, "12345678Z"}, std::pair{P1::kDeclBirth, "15061970"}}) {
        QWidget* c = Control(p, id);
        qxtest::ClickGivesKeyboard(c);
        qxtest::HandClick(c, qxtest::TextEnd(c));
        EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys) + QStringLiteral("\t")));
      }
      w.SetActivePage(famwiz::CDatosFam::kAdditionalPage);
      QCoreApplication::processEvents();
      ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
    });
    ASSERT_NE(Page(), nullptr);
  }
  std::vector<std::uint8_t> Stored() {
    const auto block = Current()->Document().Block();
    return {block.begin(), block.end()};
  }
  const std::uint8_t* Record(const blocks::RecordDef& record) {
    return f100::record(Current()->Document().Block().data(), record);
  }
  QString Shown(int box) {
    Page()->GetBox(box - 1)->UpdateText();
    return Page()->GetBox(box - 1)->displayText.trimmed();
  }
  // What a paste into a box that opens a dialog on typing leaves: the dialog's field, the beeps and
  // the status bar's line as the dialog has it.
  struct PastedIntoOpener {
    QString field = QStringLiteral("(no dialog)"), line;
    int beeps = 0;
  };
  // `text` pasted by `key` into box `box`, which opens a dialog: what control `field` holds once it
  // is in; then the row's holder `holder` chosen (0: none) and OK, or Cancel.
  PastedIntoOpener PasteIntoBox(int box, const T::Key& key, const char* text, int field, int holder, bool ok) {
    ClickBox(box);
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    program->MainFrame()->ShowPrompt(QString());
    PastedIntoOpener seen;
    const int beeps = platform::BeepCount();
    T keys({key});
    qxtest::ModalDriver drive;
    drive.Expect<QDialog>("the box's dialog", [&](QDialog& d) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      EXPECT_TRUE(qxtest::WaitActive(&d)) << "the dialog has the keyboard";
      qxtest::DeliverQueued();
      seen.field = FieldText(d, field);
      seen.line = program->MainFrame()->PromptShown();
      seen.beeps = platform::BeepCount() - beeps;
      if (ok && holder) ChooseHolder(d, holder, "D");
      Press(d, ok ? OkCaption() : Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << "\"" << text << "\" pasted into box " << box << ": " << drive.Next();
    EXPECT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    return seen;
  }
  // The holder `letter` typed into the holder selector `id`, clicked as a person puts the keyboard
  // there.
  static void ChooseHolder(QWidget& dialog, int id, const char* letter) {
    QWidget* holder = Control(dialog, id);
    if (!holder) return;
    qxtest::ClickGivesKeyboard(holder);
    qxtest::HandClick(holder);
    EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(letter) + QStringLiteral("\t")));
  }
};

namespace ord014 = forms::boxes::ORD014;
namespace so = f100::sec_o;

// Page 14's box 6, the other donations, shows the three columns of its dialog added up: the figure
// typed into it waits in the first row's donations in general for the row's holder, which brings
// it back, and OK stores it there; OK before the holder says that the row has no holder (WIN1110),
// stays on it, and Cancel leaves the return as it was. Typed alone or followed by Tab.
TEST_F(TypedLaunchers, AFigureTypedIntoTheDonationsBoxIsTheFirstRowsDonationsInGeneral) {
  OpenSingleMan();
  GoToPage(14);
  ASSERT_EQ(Page()->GetPageCode(), 214);
  const std::vector<std::uint8_t> household = Stored();
  struct Road {
    const char* keys;
    bool holderFirst;
  } const roads[] = {{"300", true}, {"300\t", true}, {"300", false}};
  for (const Road& road : roads) {
    SCOPED_TRACE(testing::Message() << "\"" << road.keys << "\" typed, " << (road.holderFirst ? "the holder, OK" : "OK"));
    Current()->Document().Model().Replace(household);
    Current()->Document().Calculate(1);
    ClickBox(ord014::DOTTOT);
    QString held, heldAfterHolder, asked;
    bool stayed = false, onHolder = false, acted = false;
    T keys(QString::fromLatin1(road.keys));
    qxtest::ModalDriver drive;
    drive.Expect<CFundaci3Dlg>("the donations", [&](CFundaci3Dlg& d) {
      // The figure is placed once the dialog has the keyboard, which on the X server comes later.
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      held = FieldText(d, CFundaci3Dlg::kGeneral[0]);
      if (road.holderFirst) {
        ChooseHolder(d, CFundaci3Dlg::kHolders[0], "D");
        heldAfterHolder = FieldText(d, CFundaci3Dlg::kGeneral[0]);
      }
      Press(d, OkCaption());
      qxtest::DeliverQueued();
      stayed = d.isVisible();
      if (stayed) {
        // The message gone, the keyboard comes back to the dialog: where it lands there is read.
        EXPECT_TRUE(qxtest::WaitKeysLanded([] { return true; }, &d));
        onHolder = ui::ControlId(QApplication::focusWidget()) == CFundaci3Dlg::kHolders[0];
        Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
      }
      acted = true;
    });
    if (!road.holderFirst)
      drive.Expect<CMessageDlg>("the holder asked for", [&asked](CMessageDlg& m) {
        asked = m.Text();
        Press(m, OkCaption());
      });
    EXPECT_TRUE(drive.RunUntilDone([&] { return acted; }, [&] { return "the first row's donations held \"" + held.toStdString() + "\""; }));
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_EQ(held.toStdString(), "300") << "the first row's donations in general as the dialog came";
    const std::uint8_t* sectionO = Record(f100::SectionO);
    if (road.holderFirst) {
      EXPECT_EQ(heldAfterHolder.toStdString(), "300") << "the first row's donations in general once its holder is chosen";
      EXPECT_FALSE(stayed) << "OK left the dialog open";
      EXPECT_EQ(so::DonationGeneral(0).get(sectionO), 300.0) << "the first row's donations in general stored";
      EXPECT_EQ(so::DonationCode(0).get(sectionO), 2) << "the first row's holder stored";
      EXPECT_EQ(so::DonationPriority(0).get(sectionO) + so::DonationOtherEntities(0).get(sectionO), 0.0)
          << "another column took the figure";
      EXPECT_EQ(Shown(ord014::DOTTOT).toStdString(), "300") << "box 6";
    } else {
      EXPECT_EQ(asked.toStdString(), CMessageDlg::Compose(QStringLiteral("WIN1110"), 0).text.toStdString())
          << "what OK said before the holder";
      EXPECT_TRUE(stayed) << "OK closed the dialog with the figure and no holder";
      EXPECT_TRUE(onHolder) << "OK left the keyboard elsewhere than on the row's holder";
      EXPECT_EQ(Stored(), household) << "Cancel kept the return";
    }
  }
}

// The calculator opened on page 14's box 6: "Copiar resultado" is offered, and the result goes
// where a figure typed into the box goes, the first row's donations in general, stored once the
// row's holder is chosen and OK pressed.
TEST_F(TypedLaunchers, TheCalculatorsResultOnTheDonationsBoxIsTheFirstRowsDonationsInGeneral) {
  OpenSingleMan();
  GoToPage(14);
  ClickBox(ord014::DOTTOT);
  QString held;
  qxtest::ModalDriver drive;
  drive.Expect<CCalculadoraDlg>("the calculator", [](CCalculadoraDlg& c) {
    // Under a window manager the keys reach the calculator once it has the keyboard.
    EXPECT_TRUE(qxtest::WaitActive(&c)) << qxtest::KeyboardSeen();
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("250+50=")));
    QAbstractButton* copy = c.Button(CCalculadoraDlg::IDC_COPY_RESULT);
    ASSERT_TRUE(copy && copy->isVisible() && copy->isEnabled()) << "\"Copiar resultado\" offered";
    qxtest::HandClick(copy);
  });
  drive.Expect<CFundaci3Dlg>("the donations", [&](CFundaci3Dlg& d) {
    // The result is placed once the dialog has the keyboard, which on the X server comes later.
    EXPECT_TRUE(qxtest::WaitKeysLanded([] { return true; }, &d));
    held = FieldText(d, CFundaci3Dlg::kGeneral[0]);
    ChooseHolder(d, CFundaci3Dlg::kHolders[0], "D");
    Press(d, OkCaption());
  });
  ASSERT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F5)}));
  EXPECT_TRUE(drive.RunUntilDone([] { return true; }, [] { return std::string("the calculator's road ended"); }));
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  EXPECT_EQ(held.toStdString(), "300") << "the first row's donations in general as the dialog came";
  EXPECT_EQ(so::DonationGeneral(0).get(Record(f100::SectionO)), 300.0) << "the first row's donations in general stored";
  EXPECT_EQ(Shown(ord014::DOTTOT).toStdString(), "300") << "box 6";
}

// F7 and Alt+Down on a box that shows no amount open its dialog without a word of an amount that
// waits for its holder or is fixed there: the line tells nothing the screen does not show. The
// page-2 boxes of work, capital and real-estate income, page 14's and page 15's (a young tenant's
// rent, in Andalucía) boxes that open dialogs of rows held for their holders.
TEST_F(TypedLaunchers, F7OrAltDownOnAnEmptyBoxSaysNothingOfAnAmountItDoesNotShow) {
  regionName = QString::fromUtf8("ANDALUCÍA");
  OpenSingleMan();
  struct Box {
    int page, box;
  } const boxes[] = {{2, 3}, {2, 16}, {2, 17}, {2, 19}, {2, 66}, {14, 3}, {14, 6}, {15, 7}};
  const std::pair<const char*, T::Key> keys[] = {{"F7", T::Plain(Qt::Key_F7)},
                                                 {"Alt+Down", T::Plain(Qt::Key_Down, Qt::AltModifier)}};
  const std::vector<std::uint8_t> before = Stored();
  for (const Box& b : boxes) {
    GoToPage(b.page);
    for (const auto& [name, key] : keys) {
      SCOPED_TRACE(testing::Message() << name << " on page " << b.page << " box " << b.box);
      ClickBox(b.box);
      ASSERT_EQ(Shown(b.box), QString());
      program->MainFrame()->ShowPrompt(QString());
      QString line;
      T typed({key});
      qxtest::ModalDriver drive;
      drive.Expect<QDialog>("the box's dialog", [&](QDialog& d) {
        EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return typed.Done(); }, &d));
        // What the dialog does once shown has run.
        QCoreApplication::processEvents();
        line = program->MainFrame()->PromptShown();
        d.reject();
      });
      EXPECT_TRUE(qxtest::DriveUntilDone(drive, typed)) << drive.Next();
      ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
      EXPECT_NE(line, ui::refused::AmountAwaitsHolder());
      EXPECT_NE(line, ui::refused::AmountLocked());
    }
  }
  EXPECT_EQ(Stored(), before);
}

// The page moves on to another box while the dialog its editor opened runs (the editor is replaced
// then): the dialog stays open and answers, Cancel closes it and leaves the return as it was, and
// the editor replaced goes once the dialog is done.
TEST_F(TypedLaunchers, ABoxsDialogRunsOnWhenThePageReplacesItsEditorMeanwhile) {
  constexpr int kDividends = 17, kInterest = 16;
  OpenSingleMan();
  GoToPage(2);
  ClickBox(kDividends);
  const std::vector<std::uint8_t> before = Stored();
  const QPointer<CEditEx> opener = Page()->Editor();
  ASSERT_TRUE(opener);
  bool ranOn = false;
  {
    qxtest::ModalDriver drive;
    drive.Expect<CDivid6Dlg>("the dividends", [&](CDivid6Dlg& d) {
      const QPointer<QWidget> dialog(&d);
      Page()->GoToBox(kInterest - 1);
      // The replaced editor's deletion delivered inside the dialog's loop.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      qxtest::DeliverQueued();
      ranOn = dialog && dialog->isVisible() && opener;
      if (ranOn) Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    QTest::keyClick(opener, Qt::Key_F7);
    EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << drive.Next();
  }
  EXPECT_TRUE(ranOn) << "the dialog or its editor went while the dialog ran";
  EXPECT_TRUE(Settle([&] { return !QApplication::activeModalWidget() && !opener; })) << "the editor replaced stays";
  EXPECT_EQ(Page()->EditedBox(), kInterest - 1);
  EXPECT_TRUE(Stored() == before) << "a cancelled dialog changed the return";
}

namespace ord007 = forms::boxes::ORD007;
namespace g3 = f100::sec_g3;

// Page 7's first transfer, a business asset, its values still empty: "16000" and Tab typed into
// its transfer value lands in the dialog's transmission amount, which that value is what remains
// of after the expenses, and into its acquisition value the acquisition amount, which with its
// expenses and less the depreciation that value is. The Tab goes on from that field to the next,
// OK stores the figure, and the box shows it.
TEST_F(TypedLaunchers, AFigureTypedIntoAnEmptyTransferOrAcquisitionValueIsTheAmountItComesFrom) {
  OpenSingleMan();
  GoToPage(7);
  ASSERT_EQ(Page()->GetPageCode(), 207);
  TypeInBox(ord007::TRTIT1, QStringLiteral("D"));
  TypeInBox(ord007::TRDES1, QStringLiteral("ELEMENTO"));
  ClickBox(ord007::TRCLA1);
  {
    qxtest::ModalDriver kind;
    kind.Expect<QDialog>("TIPO DE ELEMENTO PATRIMONIAL", [](QDialog& d) {
      QWidget* choice = ui::FindControl(&d, 770);  // kind 2, a business asset
      ASSERT_NE(choice, nullptr);
      qxtest::HandClick(choice, QPoint(6, choice->height() / 2));
      Press(d, OkCaption());
    });
    ASSERT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
    ASSERT_TRUE(qxtest::DriveUntilDone(kind));
    ASSERT_TRUE(Settle([] { return !QApplication::activeModalWidget(); }));
  }
  struct Case {
    const char* what;
    int box;
    const char* dialog;
    int field, next;  // the field the figure goes to, and the one the Tab goes on to
    blocks::F64 amount;
  } const cases[] = {
      {"the transfer value", ord007::TRVT1, "CValtranseaDlg", CValtransDlg::kAmount, CValtransDlg::kExpenses, g3::TransferAmount},
      {"the acquisition value", ord007::TRVA1, "CValadquiaDlg", CValadquiShortDlg::kAcquisition, CValadquiShortDlg::kExpenses,
       g3::AcquisitionAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClickBox(c.box);
    ASSERT_TRUE(Shown(c.box).isEmpty()) << "the box is empty";
    QString held;
    int focus = 0;
    std::string opened;
    T keys(QStringLiteral("16000\t"));
    qxtest::ModalDriver drive;
    drive.Expect("the box's dialog", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; }, [&](QWidget& d) {
      opened = d.metaObject()->className();
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      held = FieldText(d, c.field);
      focus = ui::ControlId(QApplication::focusWidget());
      Press(d, OkCaption());
    });
    // The figure opens the box's dialog once its keys are handled, or never.
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_EQ(opened, c.dialog);
    EXPECT_EQ(held.toStdString(), "16000") << "control " << c.field << " as the dialog came";
    EXPECT_EQ(focus, c.next) << "the field with the keyboard once the Tab went on from the figure's";
    EXPECT_EQ(c.amount.get(Record(f100::SectionG3)), 16000.0) << "the first item's amount stored";
    EXPECT_EQ(Shown(c.box).toStdString(), "16.000") << "the box";
  }
}

// Page 14's box 6 holding the first row's 300: "A" typed by mistake opens its dialog on that
// figure, selected, with one beep, and "250" typed on, at any pace, goes into it as into any field
// that has the keyboard; OK stores 250. No key is swallowed.
TEST_F(TypedLaunchers, KeysTypedOnAfterARefusedLetterGoIntoTheFieldWithTheKeyboardAtAnyPace) {
  OpenSingleMan();
  GoToPage(14);
  ASSERT_EQ(Page()->GetPageCode(), 214);
  // The box filled as a person fills it: the figure typed into it, the row's holder, OK.
  ClickBox(ord014::DOTTOT);
  {
    T keys(QStringLiteral("300"));
    qxtest::ModalDriver drive;
    drive.Expect<CFundaci3Dlg>("the donations", [&](CFundaci3Dlg& d) {
      EXPECT_TRUE(Settle([&] { return keys.Done(); }));
      qxtest::DeliverQueued();
      ChooseHolder(d, CFundaci3Dlg::kHolders[0], "D");
      Press(d, OkCaption());
    });
    ASSERT_TRUE(qxtest::DriveUntilDone(drive, keys));
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  }
  ASSERT_EQ(so::DonationGeneral(0).get(Record(f100::SectionO)), 300.0);
  const std::vector<std::uint8_t> filled = Stored();
  for (const int pace : qxtest::Paces()) {
    SCOPED_TRACE(testing::Message() << "\"A250\" typed, " << pace << " ms a key");
    Current()->Document().Model().Replace(filled);
    Current()->Document().Calculate(1);
    ClickBox(ord014::DOTTOT);
    QString held;
    const int beeps = platform::BeepCount();
    int heard = -1;
    T keys(QStringLiteral("A250"), pace);
    qxtest::ModalDriver drive;
    drive.Expect<CFundaci3Dlg>("the donations", [&](CFundaci3Dlg& d) {
      EXPECT_TRUE(Settle([&] { return keys.Done(); }));
      qxtest::DeliverQueued();
      held = FieldText(d, CFundaci3Dlg::kGeneral[0]);
      heard = platform::BeepCount() - beeps;
      Press(d, OkCaption());
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys));
    ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
    EXPECT_EQ(held.toStdString(), "250") << "the first row's donations in general once the keys are in";
    EXPECT_EQ(heard, 1) << "beeps: the letter's alone";
    EXPECT_EQ(so::DonationGeneral(0).get(Record(f100::SectionO)), 250.0) << "stored";
  }
}

namespace ord002 = forms::boxes::ORD002;

// Page 2's box 56, the imputed income its dialog works out from each property's value, share and
// days: "330" typed into it opens nothing, at any pace; each key is refused with a beep, the status
// bar says why and that F7 or the box's "..." button opens the dialog, and the return is as it was.
// F7 then opens it.
TEST_F(TypedLaunchers, AFigureIntoABoxItsDialogWorksOutIsRefusedAloudAndTheStatusBarSaysWhy) {
  OpenSingleMan();
  GoToPage(2);
  ASSERT_EQ(Page()->GetPageCode(), 202);
  const std::vector<std::uint8_t> before = Stored();
  const QString why = platform::LoadString(94231);
  ASSERT_FALSE(why.isEmpty());
  for (const int pace : qxtest::Paces()) {
    SCOPED_TRACE(testing::Message() << "\"330\" typed, " << pace << " ms a key");
    ClickBox(ord002::IMPTOTAL);
    program->MainFrame()->ShowPrompt(QString());
    std::string opened;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible()) return;
      opened = m->metaObject()->className();
      if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    });
    watch.start();
    const int beeps = platform::BeepCount();
    EXPECT_TRUE(qxtest::TypeAtPace(QStringLiteral("330"), pace));
    qxtest::DeliverQueued();
    watch.stop();
    EXPECT_EQ(opened, "") << "a dialog opened";
    EXPECT_EQ(platform::BeepCount() - beeps, 3) << "one beep for each key refused";
    EXPECT_EQ(program->MainFrame()->PromptShown().toStdString(), why.toStdString()) << "the status bar";
    EXPECT_EQ(Stored(), before);
  }
  qxtest::ModalDriver drive;
  drive.Expect<CImpurentasDlg>("the imputed income", [](CImpurentasDlg& d) {
    Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
  });
  ASSERT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
  EXPECT_TRUE(qxtest::DriveUntilDone(drive)) << "F7 typed into box 56";
}

// Page 2's boxes refuse aloud what they cannot take, and the status bar says why: a figure pasted
// into box 56, whose dialog gives its value, refused as typing it is, and a figure typed on the net
// work income (box 15), which the page works out and a click leaves locked. The return is as it was.
TEST_F(TypedLaunchers, AKeyABoxOfThePageRefusesIsBeepedAndSaidOnTheStatusBar) {
  OpenSingleMan();
  GoToPage(2);
  ASSERT_EQ(Page()->GetPageCode(), 202);
  const std::vector<std::uint8_t> before = Stored();
  struct Case {
    int box;
    bool opens;  // the click gives the box its editor; else it stays locked
    std::vector<T::Key> keys;
    QString why;
  } const cases[] = {
      {ord002::IMPTOTAL, true, {T::Plain(Qt::Key_V, Qt::ControlModifier)}, platform::LoadString(94231)},
      {ord002::TNETO, false, T::KeysOf(QStringLiteral("5")), ui::refused::Locked()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.box);
    forms::CFormView* page = Page();
    if (c.opens) {
      ClickBox(c.box);
    } else {
      ASSERT_TRUE(qxtest::ClickPageBox(*page, c.box - 1, page->GetBox(c.box - 1)->Area().center()));
      ASSERT_TRUE(qxtest::WaitUntil([&] { return !page->JumpPending() && QApplication::focusWidget() == page; }));
    }
    QApplication::clipboard()->setText(QStringLiteral("330"));
    program->MainFrame()->ShowPrompt(QString());
    const int beeps = platform::BeepCount();
    EXPECT_TRUE(qxtest::TypeAtFocus(c.keys));
    EXPECT_EQ(platform::BeepCount() - beeps, 1);
    EXPECT_EQ(program->MainFrame()->PromptShown(), c.why);
    EXPECT_EQ(Stored(), before);
  }
}

namespace ord007 = forms::boxes::ORD007;
namespace ord001 = forms::boxes::ORD001;

// The keyboard in a dialog opened from a box: the line shows the field's own prompt or none, never
// the prompt of the page's box under the dialog; back on the page, the box's own again. The address
// dialog of page 1's box 5 (F7), every field reached by Tab.
TEST_F(TypedLaunchers, ADialogsFieldNeverShowsThePromptOfThePagesBox) {
  OpenSingleMan();
  ClickBox(ord001::CALLED);
  const QString pagePrompt = program->MainFrame()->PromptShown();
  ASSERT_FALSE(pagePrompt.isEmpty());
  std::vector<std::pair<int, QString>> seen;
  {
    T keys({T::Plain(Qt::Key_F7)});
    qxtest::ModalDriver drive;
    drive.Expect<CCambiodomicilioDlg>("the address", [&](CCambiodomicilioDlg& d) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      QCoreApplication::processEvents();
      std::vector<const QWidget*> visited;
      for (QWidget* w = QApplication::focusWidget(); w && std::find(visited.begin(), visited.end(), w) == visited.end();
           w = QApplication::focusWidget()) {
        visited.push_back(w);
        seen.push_back({ui::ControlId(w), program->MainFrame()->PromptShown()});
        EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_Tab)}));
      }
      Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << drive.Next();
  }
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const auto& s) { return s.first == CCambiodomicilioDlg::kTelephone; }))
      << "Tab never reached the telephone";
  for (const auto& [id, line] : seen) EXPECT_NE(line, pagePrompt) << "control " << id;
  // The keyboard back on the page, as the window manager gives it.
  Front(*Page());
  EXPECT_TRUE(Settle([this] { return QApplication::focusWidget() == Page()->Editor(); })) << qxtest::KeyboardSeen();
  EXPECT_EQ(program->MainFrame()->PromptShown(), pagePrompt) << "back on the page";
}

// A paste is typing, in every kind of field of the program's windows: what is pasted goes through
// the field's rules key by key, and a paste the field cannot take whole is refused whole, said on
// the status bar with a beep, and the field keeps exactly what it held (the figure typed before it);
// what is stored once the field is left is what typing could have stored. The family wizard's NIF
// and date of birth, its region (a look-up, empty: "ANDALUC" pasted is ANDALUCÍA, as typed), page
// 1's place of signing, the donations dialog of page 14's box 6 (F7, holder D), page 7's first
// holder (empty: "D" pasted is DECLARANTE) and the share-sale dialog of page 7, whose amounts take
// eight figures before the comma.
TEST_F(TypedLaunchers, APasteIsTypedAndARefusedOneLeavesTheFieldAsItWas) {
  const T::Key paste = T::Plain(Qt::Key_V, Qt::ControlModifier);
  const auto clipboard = [](const char* text) { QApplication::clipboard()->setText(QString::fromUtf8(text)); };
  QString birthShown, regionShown, regionSaid;
  int regionAt = -1;
  regionName.clear();  // the region is the one pasted
  OpenNew(QStringLiteral("GARCIA LOPEZ, MARIA"), false, [&](famwiz::CDatosFam& w) {
    using P1 = famwiz::CDatosFam1;
    CTemplatePropPg& p = w.PersonalPage();
    QWidget* nif = Control(p, P1::kDeclNif);
    qxtest::ClickGivesKeyboard(nif);
    qxtest::HandClick(nif, qxtest::TextEnd(nif));
    clipboard("5678Z");
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("1234")));
    EXPECT_TRUE(qxtest::TypeAtFocus({paste, T::Plain(Qt::Key_Tab)}));
    QWidget* birth = Control(p, P1::kDeclBirth);
    qxtest::ClickGivesKeyboard(birth);
    qxtest::HandClick(birth, qxtest::TextEnd(birth));
    clipboard("15/06/1970");
    EXPECT_TRUE(qxtest::TypeAtFocus({paste, T::Plain(Qt::Key_Tab)}));
    if (auto* line = qobject_cast<QLineEdit*>(birth)) birthShown = line->text();
    w.SetActivePage(famwiz::CDatosFam::kAdditionalPage);
    QCoreApplication::processEvents();
    ClickMark(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2));
    // The declarant's region, the first of the page that takes input.
    w.SetActivePage(famwiz::CDatosFam::kRegionPage);
    QCoreApplication::processEvents();
    for (int k = 0; k < static_cast<int>(std::size(famwiz::CComauto::kNameIds)) && regionAt < 0; ++k)
      if (QWidget* f = ui::FindControl(&w.RegionPage(), famwiz::CComauto::kNameIds[k]); f && f->isVisible() && f->isEnabled())
        regionAt = k;
    ASSERT_GE(regionAt, 0) << "no region takes input";
    QWidget* region = Control(w.RegionPage(), famwiz::CComauto::kNameIds[regionAt]);
    qxtest::ClickGivesKeyboard(region);
    qxtest::HandClick(region, qxtest::TextEnd(region));
    clipboard("ANDALUC");
    program->MainFrame()->ShowPrompt(QString());
    EXPECT_TRUE(qxtest::TypeAtFocus({paste}));
    if (auto* line = qobject_cast<QLineEdit*>(region)) regionShown = line->text();
    regionSaid = program->MainFrame()->PromptShown();
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_Tab)}));
    // A paste refused leaves no region, which the wizard needs: chosen from the list then, so that
    // what follows is still tried.
    if (auto* line = qobject_cast<QLineEdit*>(region); line && line->text().trimmed().isEmpty())
      ChooseFromList(w, famwiz::CComauto::kNameIds[regionAt], QString::fromUtf8("ANDALUCÍA"));
  });
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(regionShown.toStdString(), "ANDALUCÍA") << "the region pasted; the status bar: \"" << regionSaid.toStdString() << "\"";
  ASSERT_GE(regionAt, 0);
  EXPECT_EQ(std::string(f100::wizard_personal::RegionCode(regionAt).raw(Record(f100::Personal))), "01") << "the region stored";
  EXPECT_EQ(std::string(f100::family::HolderNif.raw(Record(f100::Family))), "12345678Z") << "the NIF typed and pasted";
  EXPECT_EQ(birthShown.toStdString(), "15/06/1970") << "the date of birth pasted";

  // What a paste leaves in the field and on the status bar, and the beeps it takes.
  struct Said {
    QString field, line;
    int beeps = 0;
  };
  const auto pasteInto = [&](QWidget& window, int id, const char* text, bool lineCleared = true) {
    clipboard(text);
    if (lineCleared) program->MainFrame()->ShowPrompt(QString());
    const int beeps = platform::BeepCount();
    EXPECT_TRUE(qxtest::TypeAtFocus({paste}));
    return Said{id ? FieldText(window, id) : QString(), program->MainFrame()->PromptShown(), platform::BeepCount() - beeps};
  };

  // Page 1's place of signing: a sign it does not take refused, a line break taken as a blank.
  GoToPage(1);
  ClickBox(ord001::LUGARDECLP);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("GIRONA")));
  {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    clipboard("A%B");
    const int beeps = platform::BeepCount();
    EXPECT_TRUE(qxtest::TypeAtFocus({paste}));
    EXPECT_EQ(edit->text().toStdString(), "GIRONA") << "a paste with a sign refused";
    EXPECT_EQ(platform::BeepCount() - beeps, 1);
    EXPECT_TRUE(program->MainFrame()->PromptShown().contains(QStringLiteral("\u00ABA%B\u00BB")))
        << program->MainFrame()->PromptShown().toStdString();
    clipboard("\nNord");
    EXPECT_TRUE(qxtest::TypeAtFocus({paste}));
    EXPECT_EQ(edit->text().toStdString(), "GIRONA NORD") << "a line break pasted";
    EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_Tab)}));
  }
  std::string place(f100::family::SigningPlace.str(Record(f100::Family)));
  place.erase(place.find_last_not_of(' ') + 1);
  EXPECT_EQ(place, "GIRONA NORD") << "the place stored, blank-filled to its width";

  // The donations dialog: the first row's donations in general, its holder chosen.
  GoToPage(14);
  ClickBox(ord014::DOTTOT);
  std::vector<Said> donations;
  {
    T keys({T::Plain(Qt::Key_F7)});
    qxtest::ModalDriver drive;
    drive.Expect<CFundaci3Dlg>("the donations", [&](CFundaci3Dlg& d) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      ChooseHolder(d, CFundaci3Dlg::kHolders[0], "D");
      QWidget* general = Control(d, CFundaci3Dlg::kGeneral[0]);
      qxtest::ClickGivesKeyboard(general);
      qxtest::HandClick(general);
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("250")));
      for (const char* text : {"7,5abc", "123456789012345", ",555"}) donations.push_back(pasteInto(d, CFundaci3Dlg::kGeneral[0], text));
      // What the line said of the paste refused before holds no more once the next is taken.
      donations.push_back(pasteInto(d, CFundaci3Dlg::kGeneral[0], ",5", false));
      Press(d, OkCaption());
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << drive.Next();
  }
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  ASSERT_EQ(donations.size(), 4u);
  EXPECT_EQ(donations[0].field.toStdString(), "250") << "\"7,5abc\" pasted after 250";
  EXPECT_EQ(donations[0].beeps, 1);
  EXPECT_TRUE(donations[0].line.contains(QStringLiteral("\u00AB7,5abc\u00BB"))) << donations[0].line.toStdString();
  // Refused whole: nothing of the paste was taken, and the reason says no more.
  EXPECT_EQ(donations[1].field.toStdString(), "250") << "a long figure pasted after 250";
  EXPECT_EQ(donations[1].beeps, 1);
  EXPECT_EQ(donations[1].line, ui::refused::PastedIntegerDigits(8));
  EXPECT_EQ(donations[2].field.toStdString(), "250") << "\",555\" pasted after 250";
  EXPECT_EQ(donations[2].beeps, 1);
  EXPECT_EQ(donations[2].line, ui::refused::PastedDecimals(2));
  EXPECT_EQ(donations[3].field.toStdString(), "250,5") << "\",5\" pasted after 250";
  EXPECT_EQ(donations[3].beeps, 0);
  EXPECT_NE(donations[3].line, ui::refused::PastedDecimals(2)) << "the reason given for \",555\"";
  EXPECT_EQ(so::DonationGeneral(0).get(Record(f100::SectionO)), 250.5) << "the donations in general stored";

  // The work-income dialog's valuation in kind: a third decimal typed is refused, and the reason
  // for it goes once "300,5" pasted over what was typed is taken.
  GoToPage(2);
  ClickBox(ord002::TDINERA);
  const std::vector<std::uint8_t> beforeWages = Stored();
  std::vector<Said> wages;
  {
    T keys({T::Plain(Qt::Key_F7)});
    qxtest::ModalDriver drive;
    drive.Expect<CRdtoTrabajoDlg>("the work income", [&](CRdtoTrabajoDlg& d) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      ChooseHolder(d, CRdtoTrabajoDlg::CellId(0, 0), "D");
      const int inKind = CRdtoTrabajoDlg::CellId(3, 0);
      QWidget* valuation = Control(d, inKind);
      qxtest::ClickGivesKeyboard(valuation);
      qxtest::HandClick(valuation);
      program->MainFrame()->ShowPrompt(QString());
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("300,555")));
      wages.push_back({FieldText(d, inKind), program->MainFrame()->PromptShown(), 0});
      EXPECT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_Home, Qt::ShiftModifier)}));
      wages.push_back(pasteInto(d, inKind, "300,5", false));
      Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << drive.Next();
  }
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  ASSERT_EQ(wages.size(), 2u);
  EXPECT_EQ(wages[0].field.toStdString(), "300,55") << "\"300,555\" typed";
  EXPECT_EQ(wages[0].line, ui::refused::Decimals(2));
  EXPECT_EQ(wages[1].field.toStdString(), "300,5") << "\"300,5\" pasted over it";
  EXPECT_EQ(wages[1].beeps, 0);
  EXPECT_NE(wages[1].line, ui::refused::Decimals(2)) << "the reason given for the third decimal";
  EXPECT_EQ(Stored(), beforeWages) << "Cancel kept the return";

  // The share-sale dialog: eight figures before the comma, the first row's transmission amount.
  GoToPage(7);
  ClickBox(ord007::ATTIT1);
  clipboard("D");
  program->MainFrame()->ShowPrompt(QString());
  ASSERT_TRUE(qxtest::TypeAtFocus({paste}));
  EXPECT_EQ(Page()->Editor()->text().toStdString(), "DECLARANTE")
      << "the holder pasted; the status bar: \"" << program->MainFrame()->PromptShown().toStdString() << "\"";
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
  const std::vector<std::uint8_t> beforeSale = Stored();
  ClickBox(ord007::ATGAN1);
  std::vector<Said> sale;
  QString left;
  {
    T keys({T::Plain(Qt::Key_F7)});
    qxtest::ModalDriver drive;
    drive.Expect<CAlterpatriDlg>("the sale of shares", [&](CAlterpatriDlg& d) {
      EXPECT_TRUE(qxtest::WaitKeysLanded([&] { return keys.Done(); }, &d));
      QWidget* sold = Control(d, CAlterpatriDlg::kTransmission[0]);
      qxtest::ClickGivesKeyboard(sold);
      qxtest::HandClick(sold);
      sale.push_back(pasteInto(d, CAlterpatriDlg::kTransmission[0], "123456789"));
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("125")));
      sale.push_back(pasteInto(d, CAlterpatriDlg::kTransmission[0], "7a"));
      EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
      left = FieldText(d, CAlterpatriDlg::kTransmission[0]);
      Press(d, Plain(platform::LoadString(ui::kStrCancelButton)));
    });
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, keys)) << drive.Next();
  }
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  ASSERT_EQ(sale.size(), 2u);
  EXPECT_EQ(sale[0].field.toStdString(), "") << "nine figures pasted into an amount of eight";
  EXPECT_EQ(sale[0].beeps, 1);
  EXPECT_EQ(sale[0].line, ui::refused::PastedIntegerDigits(8));
  EXPECT_EQ(sale[1].field.toStdString(), "125") << "\"7a\" pasted after 125";
  EXPECT_EQ(sale[1].beeps, 1);
  EXPECT_EQ(left.toStdString(), "125") << "the amount once left";
  EXPECT_EQ(Stored(), beforeSale) << "Cancel kept the return";
}

namespace ord012 = forms::boxes::ORD012;

// A paste is typing, also into a box that opens a dialog when typed into: Ctrl+V or Shift+Insert of
// a figure on page 12's box 4 (the dividend deductions pending, typed for the first row) and on page
// 14's box 6 (the donations) opens the box's dialog with the figure in the field typing puts it in,
// and OK, the row's holder chosen, stores it; a paste that field refuses typed ("5a") is refused
// there whole, aloud, the field empty, and Cancel leaves the return as it was.
TEST_F(TypedLaunchers, APasteIntoABoxThatOpensADialogOpensItAsTypingDoes) {
  OpenSingleMan();
  const std::vector<std::uint8_t> household = Stored();
  struct Case {
    int page, box, field, holder;
    const char* pasted;
    const char* field_shown;  // in the dialog once pasted
    const char* box_shown;    // the box once OK stored it; null: refused, Cancel
  } const cases[] = {
      {12, ord012::DIVANT, CDblimpdivDlg::kPending[0], CDblimpdivDlg::kHolders[0], "5", "5", "5"},
      {14, ord014::DOTTOT, CFundaci3Dlg::kGeneral[0], CFundaci3Dlg::kHolders[0], "300", "300", "300"},
      {12, ord012::DIVANT, CDblimpdivDlg::kPending[0], CDblimpdivDlg::kHolders[0], "5a", "", nullptr},
  };
  for (const Case& c : cases)
    for (const bool shiftInsert : {false, true}) {
      SCOPED_TRACE(testing::Message() << "page " << c.page << " box " << c.box << ", \"" << c.pasted << "\" by "
                                      << (shiftInsert ? "Shift+Insert" : "Ctrl+V"));
      const T::Key key = shiftInsert ? T::Plain(Qt::Key_Insert, Qt::ShiftModifier) : T::Plain(Qt::Key_V, Qt::ControlModifier);
      Current()->Document().Model().Replace(household);
      Current()->Document().Calculate(1);
      GoToPage(c.page);
      const PastedIntoOpener seen = PasteIntoBox(c.box, key, c.pasted, c.field, c.holder, c.box_shown != nullptr);
      EXPECT_EQ(seen.field.toStdString(), c.field_shown) << "the dialog's field";
      if (c.box_shown) {
        EXPECT_EQ(seen.beeps, 0);
        EXPECT_EQ(Digits(Shown(c.box)).toStdString(), c.box_shown) << "the box once stored";
        EXPECT_NE(Stored(), household);
      } else {
        EXPECT_EQ(seen.beeps, 1);
        EXPECT_TRUE(seen.line.contains(QStringLiteral("\u00AB5a\u00BB"))) << seen.line.toStdString();
        EXPECT_EQ(Stored(), household) << "refused, then Cancel";
      }
    }
}

namespace pat010 = forms::boxes::PAT010;
namespace liq = f714::liq;

class TypedWealthLaunchers : public TypedLaunchers {
 protected:
  void OpenWealthTaxPageTen() {
    OpenNew(QStringLiteral("ALVAREZ GIL, ANA"), true);
    ASSERT_NE(Page(), nullptr);
    GoToPage(10);
    ASSERT_EQ(Page()->GetPageCode(), 310);
  }
  double Summary(const blocks::F64& field) {
    return field.get(f714::record(Current()->Document().Block().data(), f714::Summary));
  }
  // `keys` typed into box `box` at `pace`, in the dialog of class `Dialog` they open: what control
  // `field` holds once they are in, then OK.
  template <class Dialog>
  QString TypedIntoBox(int box, const QString& keys, int pace, int field) {
    ClickBox(box);
    QString held = QStringLiteral("(no dialog)");
    T typist(keys, pace);
    qxtest::ModalDriver drive;
    drive.Expect<Dialog>("the box's dialog", [&](Dialog& d) {
      EXPECT_TRUE(Settle([&] { return typist.Done(); }));
      qxtest::DeliverQueued();
      held = FieldText(d, field);
      Press(d, OkCaption());
    });
    // The figure opens the box's dialog once its keys are handled, or never.
    EXPECT_TRUE(qxtest::DriveUntilDone(drive, typist)) << "\"" << keys.toStdString() << "\" typed into box " << box;
    EXPECT_TRUE(qxtest::WaitUntil([this] { return !QApplication::activeModalWidget() && Page(); }, qxtest::OnlyQueued,
                                  [] { return qxtest::KeyboardSeen(); }));
    return held;
  }
};

// Form 714's page 10, box 21, the tax paid abroad: a figure typed into it, empty or filled, at any
// pace, is the first element's tax paid (the dialog's field 1809), and OK stores it; the
// calculator's "Copiar resultado" is offered there and its result goes the same way.
TEST_F(TypedWealthLaunchers, AFigureTypedOrCopiedIntoTheTaxPaidAbroadIsTheFirstElementsTax) {
  OpenWealthTaxPageTen();
  const std::vector<std::uint8_t> empty = Stored();
  for (const int pace : qxtest::Paces()) {
    SCOPED_TRACE(testing::Message() << pace << " ms a key");
    Current()->Document().Model().Replace(empty);
    Current()->Document().Calculate(1);
    EXPECT_EQ(TypedIntoBox<CPimpextrDlg>(pat010::LIQ21, QStringLiteral("5000"), pace, CPimpextrDlg::kTaxPaid[0]).toStdString(),
              "5000") << "the box empty";
    EXPECT_EQ(Summary(liq::PaidTax), 5000.0) << "the box empty";
    EXPECT_EQ(TypedIntoBox<CPimpextrDlg>(pat010::LIQ21, QStringLiteral("300"), pace, CPimpextrDlg::kTaxPaid[0]).toStdString(),
              "300") << "the box filled";
    EXPECT_EQ(Summary(liq::PaidTax), 300.0) << "the box filled";
  }
  Current()->Document().Model().Replace(empty);
  Current()->Document().Calculate(1);
  ClickBox(pat010::LIQ21);
  QString held;
  qxtest::ModalDriver drive;
  drive.Expect<CCalculadoraDlg>("the calculator", [](CCalculadoraDlg& c) {
    // A window manager hands the keyboard over once it has shown the window, as a person sees it.
    ASSERT_TRUE(qxtest::WaitActive(&c)) << "the calculator has the keyboard";
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("250+50=")));
    QAbstractButton* copy = c.Button(CCalculadoraDlg::IDC_COPY_RESULT);
    ASSERT_TRUE(copy && copy->isVisible() && copy->isEnabled()) << "\"Copiar resultado\" offered";
    qxtest::HandClick(copy);
  });
  drive.Expect<CPimpextrDlg>("the tax paid abroad", [&](CPimpextrDlg& d) {
    EXPECT_TRUE(qxtest::WaitActive(&d)) << "the dialog has the keyboard";
    qxtest::DeliverQueued();
    held = FieldText(d, CPimpextrDlg::kTaxPaid[0]);
    Press(d, OkCaption());
  });
  ASSERT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F5)}));
  EXPECT_TRUE(drive.RunUntilDone([] { return true; }, [] { return std::string("the calculator's road ended"); }));
  ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
  EXPECT_EQ(held.toStdString(), "300") << "the first element's tax paid as the dialog came";
  EXPECT_EQ(Summary(liq::PaidTax), 300.0) << "stored";
}

// Form 714's page 10: a figure pasted (Ctrl+V, Shift+Insert) into box 21, the tax paid abroad, or
// box 11, the income-tax base, opens the box's dialog with it in the amount typing puts it in, and
// OK stores it; one that amount refuses typed ("12a") is refused there whole, aloud, and after
// Cancel nothing is stored.
TEST_F(TypedWealthLaunchers, APasteIntoABoxThatOpensADialogOpensItAsTypingDoes) {
  OpenWealthTaxPageTen();
  const std::vector<std::uint8_t> empty = Stored();
  struct Case {
    int box, field;
    blocks::F64 stored;
    const char* pasted;
    double value;  // stored; negative: refused, Cancel
  } const cases[] = {
      {pat010::LIQ21, CPimpextrDlg::kTaxPaid[0], liq::PaidTax, "5000", 5000.0},
      {pat010::LIQ11, CPcuotintDlg::kBase, liq::FirstIncomeBase, "1200", 1200.0},
      {pat010::LIQ21, CPimpextrDlg::kTaxPaid[0], liq::PaidTax, "12a", -1},
  };
  for (const Case& c : cases)
    for (const bool shiftInsert : {false, true}) {
      SCOPED_TRACE(testing::Message() << "box " << c.box << ", \"" << c.pasted << "\" by " << (shiftInsert ? "Shift+Insert" : "Ctrl+V"));
      Current()->Document().Model().Replace(empty);
      Current()->Document().Calculate(1);
      const T::Key key = shiftInsert ? T::Plain(Qt::Key_Insert, Qt::ShiftModifier) : T::Plain(Qt::Key_V, Qt::ControlModifier);
      const bool takes = c.value >= 0;
      const PastedIntoOpener seen = PasteIntoBox(c.box, key, c.pasted, c.field, 0, takes);
      if (takes) {
        EXPECT_EQ(seen.field.toStdString(), c.pasted) << "the dialog's amount";
        EXPECT_EQ(Summary(c.stored), c.value) << "stored";
      } else {
        EXPECT_EQ(seen.field.toStdString(), "") << "the dialog's amount";
        EXPECT_EQ(seen.beeps, 1);
        EXPECT_EQ(Summary(c.stored), 0.0) << "refused, then Cancel";
      }
    }
}

// Form 714's page 10, boxes 11 and 14 filled: the limit of the quota reopened on either, by F7 and by
// its "..." button, starts with the keyboard in the amount the box shows (not on the filing mode's
// buttons), its figure selected, so that a figure typed at once replaces it and OK stores that.
TEST_F(TypedWealthLaunchers, TheQuotaLimitReopenedOnABoxsFigureHasTheKeyboardInThatAmount) {
  OpenWealthTaxPageTen();
  struct Case {
    const char* what;
    int box, field;
    blocks::F64 stored;
  } const cases[] = {
      {"the income-tax base", pat010::LIQ11, CPcuotintDlg::kBase, liq::FirstIncomeBase},
      {"the income-tax quota", pat010::LIQ14, CPcuotintDlg::kQuota, liq::IncomeTaxQuota},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TypedIntoBox<CPcuotintDlg>(c.box, QStringLiteral("1200"), 150, c.field).toStdString(), "1200");
    ASSERT_EQ(Summary(c.stored), 1200.0);
    const std::vector<std::uint8_t> filled = Stored();
    for (const bool byButton : {false, true}) {
      SCOPED_TRACE(byButton ? "reopened by its \"...\" button" : "reopened by F7");
      Current()->Document().Model().Replace(filled);
      Current()->Document().Calculate(1);
      ClickBox(c.box);
      int focus = 0;
      QString selected, read;
      qxtest::ModalDriver drive;
      drive.Expect<CPcuotintDlg>("the limit of the quota", [&](CPcuotintDlg& d) {
        EXPECT_TRUE(qxtest::WaitActive(&d)) << "the dialog has the keyboard";
        qxtest::DeliverQueued();
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        focus = ui::ControlId(QApplication::focusWidget());
        if (line) selected = Digits(line->selectedText());
        EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("900")));
        read = FieldText(d, c.field);
        Press(d, OkCaption());
      });
      if (byButton) {
        auto* launcher = dynamic_cast<CDialogLauncherEdit*>(Page()->Editor());
        ASSERT_NE(launcher, nullptr);
        QAbstractButton* button = launcher->Button();
        ASSERT_TRUE(qxtest::WaitUntil([&] { return button && button->isVisible(); })) << "the box's \"...\" button";
        qxtest::HandClick(button);
      } else {
        ASSERT_TRUE(qxtest::TypeAtFocus({T::Plain(Qt::Key_F7)}));
      }
      EXPECT_TRUE(qxtest::DriveUntilDone(drive));
      ASSERT_TRUE(Settle([this] { return !QApplication::activeModalWidget() && Page(); }));
      EXPECT_EQ(focus, c.field) << "the control with the keyboard as the dialog came";
      EXPECT_EQ(selected.toStdString(), "1200") << "what of the figure was selected";
      EXPECT_EQ(read.toStdString(), "900") << "the amount once 900 is typed";
      EXPECT_EQ(Summary(c.stored), 900.0) << "stored";
    }
  }
}

// Form 714's page 2, the first amount of section B (twelve figures before the comma, no sign),
// holding 1.234,5: a figure pasted that typing could not put there is refused whole and the box
// keeps the value under it, or what was typed before the paste; Tab then stores that, never a
// figure nobody typed. A figure written with its thousands points is taken.
TEST_F(TypedWealthLaunchers, APasteIntoAWealthTaxAmountIsTakenWholeOrNotAtAll) {
  OpenNew(QStringLiteral("ALVAREZ GIL, ANA"), true);
  ASSERT_NE(Page(), nullptr);
  GoToPage(2);
  ASSERT_EQ(Page()->GetPageCode(), 302);
  constexpr int kSectionBAmount = 120;
  const auto amount = [this] {
    return f714::sections::B.table.amount(0).get(f714::record(Current()->Document().Block().data(), f714::SectionB));
  };
  ClickBox(kSectionBAmount);
  ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("1234,5\t")));
  ASSERT_EQ(amount(), 1234.5);
  struct Case {
    const char* typed;  // over the whole value, before the paste
    const char* pasted;
    int beeps;
    double stored;
  } const cases[] = {
      {"", "1.234.567.890.123", 1, 1234.5},
      {"9", "x", 1, 9},
      {"", "-5", 1, 9},
      {"", "1.234.567,5", 0, 1234567.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.typed << "\" typed, \"" << c.pasted << "\" pasted");
    ClickBox(kSectionBAmount);
    QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
    std::vector<T::Key> keys{T::Plain(Qt::Key_Home), T::Plain(Qt::Key_End, Qt::ShiftModifier)};
    for (const T::Key& k : T::KeysOf(QString::fromLatin1(c.typed))) keys.push_back(k);
    keys.push_back(T::Plain(Qt::Key_V, Qt::ControlModifier));
    const int beeps = platform::BeepCount();
    ASSERT_TRUE(qxtest::TypeAtFocus(keys));
    EXPECT_EQ(platform::BeepCount() - beeps, c.beeps) << "the status bar says \"" << program->MainFrame()->PromptShown().toStdString() << "\"";
    ASSERT_TRUE(qxtest::TypeAtFocus(QStringLiteral("\t")));
    EXPECT_EQ(amount(), c.stored) << "stored once left";
  }
}

}  // namespace
}  // namespace apptest::typed_launchers
