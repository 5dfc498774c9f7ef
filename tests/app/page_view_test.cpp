// The pages of an open declaration: opening on the first page, typing box by box, paging, zoom,
// help, validation and its jumps, the member shown, the overflow warning, the results summary,
// the payment page and the repaints an edit causes.
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QTimer>
#include <QPointer>
#include <QMenuBar>
#include <QMenu>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QStatusBar>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "annex/resumen_declaraciones_dlg.h"
#include "app/program_assembly.h"
#include "blocks/form100_a.h"
#include "blocks/form100_k.h"
#include "blocks/form100_n.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "blocks/form714_sections.h"
#include "checks/avisos_model.h"
#include "data/doc/doc714.h"
#include "data/doc/overflow_warning.h"
#include "data/doc/renta_doc.h"
#include "forms/pages/ord004.h"
#include "forms/pages/ord005.h"
#include "forms/pages/ord017.h"
#include "forms/print/member_selection_dlg.h"
#include "forms/print/trial_preview.h"
#include "forms/view/form_views.h"
#include "modules/activity_select_dlg.h"
#include "platform/help.h"
#include "platform/help_texts.h"
#include "ui/lista_edit.h"
#include "forms/filing/sheet_list_writer.h"
#include "forms/page_positions.h"
#include "blocks/form100.h"
#include "ui/box_field.h"
#include "platform/cp1252.h"
#include "ui/companion_button.h"
#include "ui/double_edit.h"
#include "ui/edit_ex.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/lookup_catalogue.h"
#include "support/popup_menu.h"
#include "support/focus_typist.h"
#include "support/model_access.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "data/doc/field_ref.h"

namespace apptest::wiring {
namespace {

// The main road: a declaration opens on its first page, the user fills a box and moves on with
// Tab, pages through the declaration with the frame's commands and the go-to-page dialog, and
// zooms; the box prompt stands in the status bar.
TEST_F(WiringTest, ADeclarationOpensOnItsFirstPageAndIsFilledBoxByBox) {
  script.push_back(Create(kWealth, true));
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetPageCode(), 301);
  EXPECT_EQ(Current()->Frame()->widget(), page);
  ASSERT_EQ(page->EditedBox(), 0) << "the first editable box is open";
  EXPECT_FALSE(page->GetBox(0)->prompt.empty());
  EXPECT_EQ(a.MainFrame()->statusBar()->currentMessage(), QString::fromStdString(page->GetBox(0)->prompt));

  page->GoToBox(3);
  ASSERT_TRUE(Settle([&] { return page->EditedBox() == 3; })) << "the posted click opens the NIF";
  QTest::keyClicks(page->Editor(), QStringLiteral("12345678z"));
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  EXPECT_EQ(page->EditedBox(), 4);
  const std::uint8_t* per = f714::record(Block(), f714::Personal);
  EXPECT_EQ(f714::personal::Nif.str(per), "12345678Z");
  EXPECT_EQ(page->GetBox(48)->displayText, QStringLiteral("12345678Z"));
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));
  if (const char* out = std::getenv("QX_UPDATE_IMAGES")) {
    a.MainFrame()->resize(1100, 800);
    QApplication::processEvents();
    a.MainFrame()->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/page_view.png"));
  }

  // Paging: next, first, the go-to-page dialog and last.
  EXPECT_FALSE(Enabled(ID_FIRST_PAGE));
  Trigger(ID_NEXT_PAGE);
  ASSERT_NE(Current()->View(), nullptr);
  EXPECT_EQ(Current()->View()->GetPageCode(), 302);
  EXPECT_GT(Current()->View()->GetBoxCount(), 0);
  Trigger(ID_FIRST_PAGE);
  EXPECT_EQ(Current()->View()->GetPageCode(), 301);
  EXPECT_EQ(Current()->View()->GetBox(3)->displayText, QStringLiteral("12345678Z"));
  script.push_back(GoToPage(QStringLiteral("10")));
  Trigger(ID_GO_TO_PAGE);
  EXPECT_EQ(Current()->View()->GetPageCode(), 310);
  EXPECT_GT(Current()->View()->GetBoxCount(), 0);
  EXPECT_TRUE(Enabled(ID_LAST_PAGE));
  Trigger(ID_LAST_PAGE);
  EXPECT_EQ(Current()->View()->GetPageCode(), 311);
  EXPECT_FALSE(Enabled(ID_LAST_PAGE));
  EXPECT_TRUE(Enabled(ID_FIRST_PAGE));
  EXPECT_TRUE(Enabled(ID_PREV_PAGE));
  // Reached another way (a box to go to), the page commands follow the page at once.
  Trigger(ID_FIRST_PAGE);
  EXPECT_FALSE(Enabled(ID_PREV_PAGE));
  a.MainFrame()->GoToBox(11, 0);
  EXPECT_EQ(Current()->View()->GetPageCode(), 311);
  EXPECT_TRUE(Enabled(ID_FIRST_PAGE));
  EXPECT_TRUE(Enabled(ID_PREV_PAGE));
  EXPECT_FALSE(Enabled(ID_NEXT_PAGE));

  // Zoom: the document's zoom and the profile's text.
  EXPECT_FALSE(Enabled(ID_ZOOM_OUT));
  Trigger(ID_ZOOM_IN);
  EXPECT_DOUBLE_EQ(Current()->Document().Zoom(), 1.25);
  EXPECT_EQ(a.ZoomText(), QStringLiteral("1.25"));
  EXPECT_TRUE(Enabled(ID_ZOOM_OUT));
}

// Paging through a saved declaration of either form shows what its pages derive (the payment and
// the refund, the region code, the way of payment) without modifying it: the save command stays off.
TEST_F(WiringTest, PagingThroughASavedDeclarationModifiesNothing) {
  script.push_back(Create(kWealth, true));
  Start();
  for (int form : {3, 2}) {
    SCOPED_TRACE(form);
    if (form == 2) {
      CreateIncome(kIncome);
      Trigger(ID_FILE_NEW);
    }
    ASSERT_NE(Current(), nullptr);
    ASSERT_EQ(Current()->KindByte(), form);
    Trigger(ID_FILE_SAVE);
    ASSERT_FALSE(Current()->IsModified());
    std::vector<int> shown{Current()->View()->GetPageCode()};
    while (Enabled(ID_NEXT_PAGE) && shown.size() < 40) {
      Trigger(ID_NEXT_PAGE);
      shown.push_back(Current()->View()->GetPageCode());
      EXPECT_FALSE(Current()->IsModified()) << shown.back();
    }
    EXPECT_EQ(shown.back(), form == 3 ? 311 : 217) << "the payment page last";
    Trigger(ID_FIRST_PAGE);
    EXPECT_FALSE(Current()->IsModified());
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));
  }
}

// Typing in a box offers the save command at once, with no menu opened and no page changed:
// Ctrl+G (and the toolbar's button) right after the keys stores what was typed.
TEST_F(WiringTest, CtrlGRightAfterTypingSavesTheTypedBox) {
  script.push_back(Create(kWealth, true));
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  Trigger(ID_FILE_SAVE);
  QAction* save = a.MainFrame()->Action(ID_FILE_SAVE);
  ASSERT_FALSE(save->isEnabled());
  // A shortcut reaches only the active window: the frame is shown anew so that the offscreen
  // platform exposes it and can make it active.
  a.MainFrame()->hide();
  a.MainFrame()->showNormal();
  ASSERT_TRUE(qxtest::ShowActive(a.MainFrame()));
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Run({EditBox(3)}));
  QTest::keyClicks(page->Editor(), QStringLiteral("12345678z"));
  EXPECT_TRUE(save->isEnabled()) << "offered as soon as the box holds a change";
  QTest::keyClick(page->Editor(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(Current()->IsModified());
  EXPECT_FALSE(save->isEnabled()) << "nothing left to save";
  const std::vector<std::uint8_t> stored = StoredBlock(kWealthStored);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(f714::personal::Nif.str(f714::record(stored.data(), f714::Personal)), "12345678Z");
}

// F1 on a box opens the help of that box: on page 1 the topic of its area, not the one on amounts,
// dates and texts; on pages 4 and 5 and on form 714 its page's topic, or the box's own where it
// opens a window, not the contents.
TEST_F(WiringTest, F1OnABoxShowsTheBoxsOwnTopic) {
  struct Case {
    int page;      // typed into "Ir a la página"
    int position;  // of the box
    int topic;
  };
  const auto press = [&](const Case& c) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " box " << c.position);
    ASSERT_TRUE(Run({ShowPage(c.page), EditBox(c.position - 1)}));
    QTest::keyClick(Page()->Editor(), Qt::Key_F1);
    platform::HelpViewer* help = platform::HelpViewer::Instance();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentTopic(), c.topic);
    EXPECT_FALSE(platform::HelpTitle(c.topic).isEmpty());
    help->close();
  };
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  for (const Case& c : {Case{1, 24, 62}, Case{1, 5, 62}, Case{1, 163, 63}, Case{1, 165, 64}, Case{1, 162, 65},
                        Case{1, 168, 66}, Case{2, 66, 209}, Case{4, 4, 287}, Case{5, 6, 326}})
    press(c);
  Trigger(ID_FILE_SAVE);
  script.push_back(Create(kWealth, true));
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  for (const Case& c : {Case{1, 3, 701}, Case{3, 4, 702}, Case{10, 11, 727}, Case{10, 21, 728}})
    press(c);
}

// Ver > Idioma with a box being edited: the declaration reopens in the new language on the same
// page, with the editor on the box it was on (not on the page's first box) and the value typed
// there kept.
TEST_F(WiringTest, TheLanguageSwitchReopensOnTheBoxBeingEdited) {
  namespace sec = f714::sections;
  constexpr int kDescription = 5, kAmount = 6;  // the second row of section G1
  ASSERT_TRUE(Run({NewWealthTax(kWealth), ShowPage(5, 305), EditBox(kDescription)}));
  QTest::keyClicks(Page()->Editor(), QStringLiteral("FONDOS"));
  QTest::keyClick(Page()->Editor(), Qt::Key_Tab);
  ASSERT_EQ(Page()->EditedBox(), kAmount);
  ASSERT_LT(Page()->FindEditableFrom(0, 1), kAmount) << "a box after the page's first editable one";
  QTest::keyClicks(Page()->Editor(), QStringLiteral("20000,25"));

  // The language as the user picks it: the item of the Idioma menu under Ver.
  CMainFrame* frame = program->MainFrame();
  frame->UpdateCommandStates();
  QAction* catalan = nullptr;
  for (QAction* top : frame->menuBar()->actions())
    if (top->menu() && top->menu()->title() == QStringLiteral("&Ver"))
      for (QAction* item : top->menu()->actions())
        if (item->menu() && item->menu()->title() == QStringLiteral("&Idioma") &&
            item->menu()->actions().contains(frame->Action(ID_LANG_C)))
          catalan = frame->Action(ID_LANG_C);
  ASSERT_NE(catalan, nullptr) << "Ver > Idioma > Catalán";
  ASSERT_TRUE(catalan->isEnabled());
  catalan->trigger();
  EXPECT_EQ(program->InterfaceLanguage(), 'c');
  ASSERT_TRUE(Settle([&] { return Page() && Page()->GetPageCode() == 305 && Page()->Editor(); }));
  EXPECT_TRUE(Settle([&] { return Page()->EditedBox() == kAmount; })) << "the editor is on box " << Page()->EditedBox();
  const std::uint8_t* g1 = f714::record(Block(), sec::G1.record);
  EXPECT_DOUBLE_EQ(sec::G1.table.amount(1).get(g1), 20000.25) << "the value typed";
}

// The interface language chosen as a person chooses it: Ver clicked on the menu bar, Idioma in its
// menu, then the language's item; whether the item was there to click.
bool ChooseLanguageFromTheMenus(CMainFrame& frame, int command) {
  frame.UpdateCommandStates();
  QAction* item = frame.Action(command);
  const auto shownMenu = [](QMenu* m) { return qxtest::WaitUntil([m] { return m->isVisible(); }); };
  QMenuBar* bar = frame.menuBar();
  for (QAction* top : bar->actions()) {
    if (!top->menu() || top->menu()->title() != QStringLiteral("&Ver")) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    if (!shownMenu(top->menu())) return false;
    for (QAction* sub : top->menu()->actions()) {
      if (!sub->menu() || !sub->menu()->actions().contains(item)) continue;
      QTest::mouseClick(top->menu(), Qt::LeftButton, {}, top->menu()->actionGeometry(sub).center());
      if (!shownMenu(sub->menu()) || !item->isEnabled()) return false;
      QTest::mouseClick(sub->menu(), Qt::LeftButton, {}, sub->menu()->actionGeometry(item).center());
      return true;
    }
  }
  return false;
}

// A signing date whose month was chosen in Castellano (form 714's from the month list of page 1,
// form 100's typed on page 1), the interface then switched to Catalán from its menus: another day
// typed and Tab keep the date whole, its month the one chosen, and no message says it is invalid.
TEST_F(WiringTest, TheSigningDatesMonthChosenBeforeALanguageSwitchStaysAMonth) {
  const struct Form {
    bool wealth;
    int page, day, month, year;
    std::size_t date;  // where the date lies in the block
  } forms[] = {
      {true, 301, forms::boxes::PAT001::DIADECL, forms::boxes::PAT001::MESDECL, forms::boxes::PAT001::ANODECL,
       f714::Personal.offset + f714::personal::SigningDate.off},
      {false, 201, forms::boxes::ORD001::DDDECLARP, forms::boxes::ORD001::MMDECLARP, forms::boxes::ORD001::AADECLARP,
       f100::Family.offset + f100::family::SigningDate.off},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.wealth ? "form 714" : "form 100");
    coded.shown.clear();
    ASSERT_TRUE(Run({f.wealth ? NewWealthTax(kWealth) : NewIncomeTax(kIncome), ShowPage(f.page % 100, f.page)}));
    const auto dateNow = [&] { return std::string(reinterpret_cast<const char*>(Block() + f.date), 16); };
    const auto typeInto = [&](int box, const char* keys) {
      ASSERT_TRUE(ClickBox(box)) << "box " << box;
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys)));
    };
    typeInto(f.day, "15\t");
    if (f.wealth) {
      // The month from its list, which a click on the box opens.
      ASSERT_TRUE(ClickBox(f.month));
      auto* month = dynamic_cast<CListaEdit*>(Page()->Editor());
      ASSERT_NE(month, nullptr);
      ASSERT_TRUE(Settle([&] { return month->List() && month->List()->isVisible(); })) << "the month list opens";
      QListWidget* list = month->List();
      const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("ENERO"), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << "the Castellano months listed";
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
      QTest::keyClick(list, Qt::Key_Return);
      ASSERT_TRUE(Settle([&] { return !month->ListOpen(); }));
    } else {
      typeInto(f.month, "ENERO\t");
    }
    typeInto(f.year, "2004\t");
    ASSERT_EQ(dateNow(), "15ENERO     2004");
    ASSERT_EQ(coded.Codes(), std::vector<QString>{});

    ASSERT_TRUE(ChooseLanguageFromTheMenus(*program->MainFrame(), ID_LANG_C)) << "Ver > Idioma > Catalán";
    ASSERT_TRUE(Settle([&] { return program->InterfaceLanguage() == 'c' && Page() && Page()->GetPageCode() == f.page; }));
    // Another day: the one shown deleted, the new one typed.
    ASSERT_TRUE(ClickBox(f.day));
    using Typist = qxtest::FocusTypist;
    EXPECT_TRUE(qxtest::TypeAtFocus({Typist::Plain(Qt::Key_End), Typist::Plain(Qt::Key_Backspace), Typist::Plain(Qt::Key_Backspace)}));
    EXPECT_TRUE(qxtest::TypeAtFocus(QStringLiteral("16\t")));
    EXPECT_EQ(coded.Codes(), std::vector<QString>{}) << "the date is refused";
    EXPECT_EQ(dateNow(), "16ENERO     2004");
    EXPECT_EQ(Page()->GetBox(f.day - 1)->displayText.trimmed(), QStringLiteral("16"));
    Trigger(ID_LANG_E);
    ASSERT_TRUE(Settle([&] { return program->InterfaceLanguage() == 'e' && Page(); }));
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
  }
}

// Form 714's signing month chosen from the list of page 1 in each language: the block keeps it as
// the tax office reads it (MARÇ chosen in Catalan kept as MARZO), the box shows it in the user's
// words, and the filing file holds it twice. Filed in each interface language, the file differs
// only in its language letter (E, C, G, V) and its seal. A block an older copy left holding another
// language's name (MARÇ, MARC, XANEIRO, SETIEMBRE) is read as that month and filed as it. Form
// 100's month, typed, is filed as the tax office reads it too, and alike in every language.
TEST_F(WiringTest, TheSigningMonthIsKeptAndFiledAsTheTaxOfficeReadsItInEveryLanguage) {
  namespace B = forms::boxes::PAT001;
  const std::size_t monthAt = f714::Personal.offset + f714::personal::SigningDate.off + 2;
  const auto padded = [](const char* month) {
    std::string s = platform::Utf8ToCp1252(month);
    s.resize(10, ' ');
    return s;
  };
  const auto signedOn = [&](const char* month) { return "15" + padded(month) + "2004"; };
  const auto times = [](const std::string& file, const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = file.find(text); at != std::string::npos; at = file.find(text, at + 1)) ++n;
    return n;
  };
  const auto kept = [&] { return std::string(reinterpret_cast<const char*>(Block() + monthAt), 10); };
  const auto shown = [&] {
    CBoxField* box = Page()->GetBox(B::MESDECL - 1);
    box->UpdateText();
    return box->displayText.trimmed().toStdString();
  };
  const auto speak = [&](int command, char letter, int page) {
    Trigger(command);
    return Settle([&] { return program->InterfaceLanguage() == letter && Page() && Page()->GetPageCode() == page; });
  };
  const struct Language {
    int command;
    char letter;
  } languages[] = {{ID_LANG_E, 'e'}, {ID_LANG_C, 'c'}, {ID_LANG_G, 'g'}, {ID_LANG_V, 'v'}};
  // `again`, filed in the interface language `letter`, against `filed`, filed in Castellano:
  // the language letter is the interface's in upper case, and only it and the seal differ.
  const auto sameButLanguage = [&](const std::string& filed, std::string again, char letter, const std::string& layout) {
    const std::size_t language = LayoutPlace("IDIOMA", layout), seal = LayoutPlace("SELLO", layout);
    ASSERT_EQ(filed.size(), again.size()) << "interface " << letter;
    EXPECT_EQ(filed[language], 'E');
    EXPECT_EQ(again[language], std::toupper(letter)) << "interface " << letter;
    again[language] = filed[language];
    again.replace(seal, forms::kSealChars, filed, seal, forms::kSealChars);
    const auto differ = std::mismatch(filed.begin(), filed.end(), again.begin(), again.end());
    EXPECT_EQ(again, filed) << "interface " << letter << ": the file differs from byte " << (differ.first - filed.begin());
  };

  ASSERT_TRUE(Run({NewWealthTax(kWealth), ShowPage(1, 301)}));
  for (const auto& [box, keys] : {std::pair{B::DIADECL, "15\t"}, std::pair{B::ANODECL, "2004\t"}}) {
    ASSERT_TRUE(ClickBox(box));
    EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(keys)));
  }
  const struct Choice {
    Language language;
    const char* line;  // as the list of the language shows it
    const char* taxOffice;
  } choices[] = {{languages[1], "MARÇ", "MARZO"},
                 {languages[2], "XUÑO", "JUNIO"},
                 {languages[3], "SETEMBRE", "SEPTIEMBRE"},
                 {languages[0], "ENERO", "ENERO"}};
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(speak(c.language.command, c.language.letter, 301));
    ASSERT_TRUE(ClickBox(B::MESDECL));
    auto* month = dynamic_cast<CListaEdit*>(Page()->Editor());
    ASSERT_NE(month, nullptr);
    ASSERT_TRUE(Settle([&] { return month->List() && month->List()->isVisible(); })) << "the month list opens";
    QListWidget* list = month->List();
    const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(c.line), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << "the month listed in the user's words";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(Settle([&] { return !month->ListOpen(); }));
    EXPECT_EQ(kept(), padded(c.taxOffice)) << "kept as the tax office reads it";
    EXPECT_EQ(shown(), c.line) << "shown in the user's words";
    // Saved as chosen (a save renews the references of a declaration changed): the languages then
    // change only the language letter of it.
    Trigger(ID_FILE_SAVE);
    ASSERT_TRUE(speak(ID_LANG_E, 'e', 301));
    const std::string filed = FilingFileBuilt(0);
    EXPECT_EQ(times(filed, signedOn(c.taxOffice)), 2u) << "pages 1 and 11 of the filing file";
    for (const Language& l : languages) {
      ASSERT_TRUE(speak(l.command, l.letter, 301));
      EXPECT_EQ(kept(), padded(c.taxOffice)) << "interface " << l.letter;
      sameButLanguage(filed, FilingFileBuilt(0), l.letter, "internet_patrimonio");
    }
  }

  // Blocks of older copies, read with the interface in Catalan.
  ASSERT_TRUE(speak(ID_LANG_C, 'c', 301));
  const struct Old {
    const char* held;
    const char* taxOffice;
    const char* catalan;
  } olds[] = {{"MARÇ", "MARZO", "MARÇ"},       {"MARC", "MARZO", "MARÇ"},          {"XANEIRO", "ENERO", "GENER"},
              {"SETIEMBRE", "SEPTIEMBRE", "SETEMBRE"}, {"XUÑO", "JUNIO", "JUNY"}, {"agosto", "AGOSTO", "AGOST"}};
  for (const Old& o : olds) {
    SCOPED_TRACE(o.held);
    ASSERT_TRUE(Run({Writes("an older copy's month", [&](std::uint8_t* block) {
      const std::string bytes = padded(o.held);
      std::memcpy(block + monthAt, bytes.data(), bytes.size());
    })}));
    EXPECT_EQ(shown(), o.catalan);
    EXPECT_EQ(times(FilingFileBuilt(0), signedOn(o.taxOffice)), 2u);
  }
  ASSERT_TRUE(speak(ID_LANG_E, 'e', 301));
  program->ExitInstance(0);
  assembly.reset();
  program.reset();
  IndexDlg::ResetLocalCopiesLoaded();

  // Form 100's month, typed in Catalan on page 1.
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(1, 201)}));
  ASSERT_TRUE(speak(ID_LANG_C, 'c', 201));
  namespace O = forms::boxes::ORD001;
  for (const auto& [box, keys] : {std::pair{O::DDDECLARP, "15\t"}, std::pair{O::MMDECLARP, "MARÇ\t"}, std::pair{O::AADECLARP, "2004\t"}}) {
    ASSERT_TRUE(ClickBox(box));
    EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromUtf8(keys)));
  }
  Trigger(ID_FILE_SAVE);
  const std::string filedInCatalan = FilingFileBuilt(doc::kDeclarant);
  EXPECT_EQ(filedInCatalan.find(platform::Utf8ToCp1252("MARÇ")), std::string::npos);
  ASSERT_TRUE(speak(ID_LANG_E, 'e', 201));
  const std::string filed100 = FilingFileBuilt(doc::kDeclarant);
  EXPECT_EQ(filed100.substr(LayoutPlace("MMDECLARP", "internet", "Identifica"), 10), padded("MARZO"));
  for (const Language& l : languages) {
    ASSERT_TRUE(speak(l.command, l.letter, 201));
    sameButLanguage(filed100, FilingFileBuilt(doc::kDeclarant), l.letter, "internet");
  }
  ASSERT_TRUE(speak(ID_LANG_E, 'e', 201));
}

// The signing month reads in the language of the screen on every page of either form that shows
// it, whichever language it was typed or chosen in (the pages only printed show it in the print's:
// EveryPrintShowsTheSigningMonthInItsOwnLanguage).
TEST_F(WiringTest, TheSigningMonthIsShownInTheScreensLanguageOnEveryPage) {
  const auto speak = [&](int command, char letter, int page) {
    Trigger(command);
    return Settle([&] { return program->InterfaceLanguage() == letter && Page() && Page()->GetPageCode() == page; });
  };
  struct Shown {
    int command;
    char letter;
    const char* month;
  } const june[] = {{ID_LANG_E, 'e', "JUNIO"}, {ID_LANG_C, 'c', "JUNY"}, {ID_LANG_G, 'g', "XUÑO"}, {ID_LANG_V, 'v', "JUNY"}};
  struct MonthBox {
    int page, code, position;
  };
  const auto walk = [&](std::initializer_list<MonthBox> boxes) {
    for (const Shown& l : june)
      for (const MonthBox& b : boxes) {
        SCOPED_TRACE(testing::Message() << "interface " << l.letter << ", page " << b.page << " box " << b.position);
        ASSERT_TRUE(Run({ShowPage(b.page, b.code)}));
        ASSERT_TRUE(speak(l.command, l.letter, b.code));
        CBoxField* box = Page()->GetBox(b.position - 1);
        box->UpdateText();
        EXPECT_EQ(box->displayText.trimmed().toStdString(), l.month);
      }
  };
  // Form 100: typed in Catalan on page 1.
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), ShowPage(1, 201)}));
  ASSERT_TRUE(speak(ID_LANG_C, 'c', 201));
  namespace O = forms::boxes::ORD001;
  for (const auto& [box, keys] : {std::pair{O::DDDECLARP, "15\t"}, std::pair{O::MMDECLARP, "JUNY\t"}, std::pair{O::AADECLARP, "2004\t"}}) {
    ASSERT_TRUE(ClickBox(box));
    EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromUtf8(keys)));
  }
  walk({{17, 217, forms::boxes::ORD017::MES}, {1, 201, O::MMDECLARP}});
  ASSERT_TRUE(speak(ID_LANG_E, 'e', 201));
  program->ExitInstance(0);
  assembly.reset();
  program.reset();
  IndexDlg::ResetLocalCopiesLoaded();

  // Form 714: chosen by its name in Gallego on page 1.
  namespace P = forms::boxes::PAT001;
  ASSERT_TRUE(Run({NewWealthTax(kWealth), ShowPage(1, 301)}));
  ASSERT_TRUE(speak(ID_LANG_G, 'g', 301));
  for (const auto& [box, keys] : {std::pair{P::DIADECL, "15\t"}, std::pair{P::MESDECL, "XUÑO\t"}, std::pair{P::ANODECL, "2004\t"}}) {
    ASSERT_TRUE(ClickBox(box));
    EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromUtf8(keys)));
  }
  walk({{11, 311, forms::boxes::PAT011::MES}, {1, 301, P::MESDECL}});
  ASSERT_TRUE(speak(ID_LANG_E, 'e', 301));
}

// A declaration whose holder has no name yet heads its pages with nothing, not a lone comma, on
// both forms.
TEST_F(WiringTest, APageHeadShowsNoNameBeforeOneIsGiven) {
  struct Head {
    int page, code, position;
  };
  const auto walk = [&](std::initializer_list<Head> heads) {
    for (const Head& h : heads) {
      SCOPED_TRACE(testing::Message() << "page " << h.code);
      ASSERT_TRUE(Run({ShowPage(h.page, h.code)}));
      CBoxField* name = Page()->GetBox(h.position - 1);
      name->UpdateText();
      EXPECT_EQ(name->displayText.trimmed().toStdString(), "");
    }
  };
  CreateIncome("SIN NOMBRE");
  Launch();
  ASSERT_NE(Page(), nullptr);
  walk({{2, 202, 2}, {5, 205, 3}, {16, 216, 2}});
  program->ExitInstance(0);
  assembly.reset();
  program.reset();
  IndexDlg::ResetLocalCopiesLoaded();
  script.push_back(Create("SIN NOMBRE 714", true));
  Launch();
  ASSERT_NE(Page(), nullptr);
  walk({{2, 302, 2}, {10, 310, 2}});
}

// The status bar names the member shown in the language the user chose from Ver > Idioma, for
// every member of the household and every language.
TEST_F(WiringTest, TheStatusBarNamesTheMemberShownInTheInterfaceLanguage) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ReopenAsCouple(AddFirstChild);
  ASSERT_NE(Current(), nullptr);
  struct Names {
    int language;
    const char* words[4];  // family unit, declarant, spouse, child 1
  };
  static const Names kNames[] = {
      {ID_LANG_C, {"U.FAMILIAR", "DECLARANT", "CÒNJUGE", "FILL 1r"}},
      {ID_LANG_G, {"U.FAMILIAR", "DECLARANTE", "CÓNXUXE", "FILLO 1º"}},
      {ID_LANG_V, {"U.FAMILIAR", "DECLARANT", "CÒNJUGE", "FILL 1r"}},
      {ID_LANG_E, {"U.FAMILIAR", "DECLARANTE", "CÓNYUGE", "HIJO 1º"}},
  };
  constexpr int kMembers[] = {ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE, ID_MEMBER_CHILD1};
  CMainFrame* frame = program->MainFrame();
  for (const Names& n : kNames) {
    SCOPED_TRACE(n.language);
    frame->UpdateCommandStates();
    QAction* language = frame->Action(n.language);
    ASSERT_TRUE(language && language->isEnabled());
    language->trigger();
    ASSERT_TRUE(Settle([&] { return Current() && Current()->View(); })) << "the declaration opened again";
    ASSERT_TRUE(dynamic_cast<doc::CRentaDoc&>(Current()->Document()).CanShowMember(doc::kChild1));
    for (std::size_t i = 0; i < std::size(kMembers); ++i) {
      Trigger(kMembers[i]);
      EXPECT_EQ(frame->PaneText(1).toStdString(), n.words[i]) << "member " << i + 1;
    }
  }
}

// The status command validates the declaration and lists the findings in "Avisos y errores";
// jumping to one goes to its page through the main frame.
TEST_F(WiringTest, ValidationWithAFindingOpensTheWindowAndJumpsToItsPage) {
  script.push_back(Create(kWealth, true));
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  Current()->Document().NavigatePage(99, 0);
  ASSERT_EQ(Current()->Document().CurrentPage(), 10);

  std::vector<std::string> listed;
  script.push_back([&](QDialog& d) {
    auto& dlg = dynamic_cast<checks::CAvisosErroresDlg&>(d);
    EXPECT_FALSE(dlg.Control(checks::CAvisosErroresDlg::kIdPrint)->isEnabled()) << "an error: nothing can be printed";
    int row = 0;
    for (std::size_t i = 0; i < dlg.Model().Rows().size(); ++i) {
      listed.push_back(dlg.Model().Rows()[i].code);
      if (listed.back() == "WIN041") row = static_cast<int>(i) + 1;
    }
    EXPECT_GT(row, 0);
    dlg.OnActivate(row, 0);
    return dlg.result();
  });
  Trigger(ID_ERRORS);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "WIN041"), listed.end()) << "the declarant's NIF is missing";
  EXPECT_EQ(Current()->LastValidation(), 1);
  EXPECT_TRUE(SettleReview());
  EXPECT_EQ(Current()->Document().CurrentPage(), 0) << "the finding's box is on the first page";
  std::optional<checks::CorrectionRow> row;
  checks::DatabaseCorrectionsStore corrections(a.Databases().Declarations());
  ASSERT_TRUE(corrections.Find(store::PadKey(kWealthStored), "WIN041", 2, row));
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->vista, 1);
  EXPECT_EQ(row->numcontr, 3);

  // Deleting the declaration takes its findings with it.
  a.CloseAllDeclarations();
  ASSERT_TRUE(assembly->Store().Delete(kWealthStored, false));
  ASSERT_TRUE(corrections.Find(store::PadKey(kWealthStored), "WIN041", 2, row));
  EXPECT_FALSE(row.has_value());
}

// A signing date kept that is no date (a transfer file's or an earlier version's: a day, the month
// "D" and a year) is listed by the findings window of both forms, and its "Revisar" opens page 1's
// month box, where the date is typed.
TEST_F(WiringTest, ASigningDateThatIsNotADateIsAFindingThatOpensItsBox) {
  const struct Form {
    bool wealth;
    std::size_t date;
    const char* code;
    int firstPage, monthBox;
  } forms[] = {
      {true, f714::Personal.offset + f714::personal::SigningDate.off, "714R010", 301, forms::boxes::PAT001::MESDECL},
      {false, f100::Family.offset + f100::family::SigningDate.off, "100R170", 201, forms::boxes::ORD001::MMDECLARP},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.code);
    ASSERT_TRUE(Run({f.wealth ? NewWealthTax(kWealth) : NewIncomeTax(kIncome)}));
    const std::string kept = "15D         2004";
    std::copy(kept.begin(), kept.end(), Block() + f.date);
    testfix::AnnounceAll(Current()->Document().Model());
    std::string listed;
    bool reviewed = false;
    script.push_back([&](QDialog& d) {
      auto& findings = dynamic_cast<checks::CAvisosErroresDlg&>(d);
      findings.show();
      listed = FindingsListed(findings);
      auto* grid = dynamic_cast<qx::grid::CRejillaCtrl*>(findings.Control(checks::CAvisosErroresDlg::kIdGrid));
      int row = -1;
      for (int r = 1; grid && r < grid->GetRowCount(); ++r)
        if (grid->GetItemText(r, 0).toStdString() == f.code) row = r;
      if (row > 0) {
        grid->EnsureVisible(row, 1);
        QRect cell;
        grid->GetCellRect(row, 1, cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(qobject_cast<QAbstractButton*>(findings.Control(checks::CAvisosErroresDlg::kIdReview)),
                          Qt::LeftButton);
        reviewed = true;
      } else {
        QTest::mouseClick(qobject_cast<QAbstractButton*>(findings.Control(checks::CAvisosErroresDlg::kIdCancel)),
                          Qt::LeftButton);
      }
      findings.hide();
      return findings.result();
    });
    Trigger(ID_ERRORS);
    EXPECT_NE(listed.find(f.code), std::string::npos) << "the findings listed: " << listed;
    ASSERT_TRUE(reviewed);
    EXPECT_TRUE(Settle([&] {
      forms::CFormView* page = Current() ? Current()->View() : nullptr;
      return page && !page->JumpPending() && page->GetPageCode() == f.firstPage && page->EditedBox() == f.monthBox - 1;
    })) << "\"Revisar\" opens page 1's month box";
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
    IndexDlg::ResetLocalCopiesLoaded();
  }
}

// A click that GoToBox posted for the box already open, still queued when the user leaves the page
// and the declaration closes, reaches the page left for deletion: it opens nothing there and
// reads nothing of the declaration gone.
TEST_F(WiringTest, AClickQueuedOnAPageWhoseDeclarationClosedIsDropped) {
  script.push_back(Create(kWealth, true));
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  QPointer<forms::CFormView> old = Current()->View();
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(old->EditedBox(), 0);
  const QPointer<CEditEx> editor = old->Editor();
  ASSERT_NE(editor, nullptr);
  old->GoToBox(0);
  ASSERT_TRUE(old->JumpPending());
  Current()->Document().NavigatePage(80, 0);
  ASSERT_NE(Current()->View(), old.data()) << "the first page is left for deletion";
  ASSERT_TRUE(a.CloseAllDeclarations());
  // The queued calls reach the old page before its deletion does.
  ASSERT_FALSE(old.isNull());
  QCoreApplication::sendPostedEvents(old, QEvent::MetaCall);
  ASSERT_FALSE(old.isNull());
  EXPECT_FALSE(old->JumpPending());
  EXPECT_EQ(old->Editor(), editor.data()) << "no editor opened on the closed declaration";
  EXPECT_EQ(old->EditedBox(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
}

// "Revisar" on a missing bank account goes to the payment page's box that wants it: once the user
// ticked the direct debit there, the first box of its account. Not to whatever box the page's own
// refresh would have moved to.
TEST_F(WiringTest, ReviewingAMissingBankAccountGoesToTheAccountsBoxes) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(60000.0)}));
  testfix::AnnounceAll(Current()->Document().Model());
  Current()->Document().Calculate(1);
  const auto review = [&] {
    script.push_back([&](QDialog& d) {
      auto& dlg = dynamic_cast<checks::CAvisosErroresDlg&>(d);
      dlg.show();
      int row = 0;
      for (std::size_t i = 0; i < dlg.Model().Rows().size(); ++i)
        if (dlg.Model().Rows()[i].code == "WIN030") row = static_cast<int>(i) + 1;
      EXPECT_GT(row, 0) << "no account for the tax to pay";
      auto* grid = dlg.findChild<CRejillaCtrl*>();
      QRect cell;
      EXPECT_TRUE(grid->GetCellRect(row, 1, cell));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
      for (auto* b : dlg.findChildren<QAbstractButton*>())
        if (b->text().remove(u'&') == QStringLiteral("Revisar")) b->click();
      dlg.hide();
      return dlg.result();
    });
    Trigger(ID_ERRORS);
    QCoreApplication::processEvents();
  };
  struct Case {
    const char* when;
    int position;
    const char* identifier;
  };
  // A result to pay without a way chosen is paid at the bank; the user ticks the direct debit on
  // page 17, which wants an account.
  Trigger(ID_LAST_PAGE);
  ASSERT_NE(Current()->View(), nullptr);
  ASSERT_EQ(Current()->View()->GetPageCode(), 217);
  ASSERT_TRUE(Run({EditBox(26 - 1)}));
  QTest::keyClicks(Current()->View()->Editor(), QStringLiteral("X"));
  QTest::keyClick(Current()->View()->Editor(), Qt::Key_Tab);
  QCoreApplication::processEvents();
  for (const Case& c : {Case{"the debit chosen", 27, "CTA11"}}) {
    review();
    forms::CFormView* page = Current()->View();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPageCode(), 217) << c.when;
    EXPECT_EQ(page->EditedBox(), c.position - 1) << c.when;
    EXPECT_EQ(page->GetBox(c.position - 1)->Identifica, c.identifier) << c.when;
  }
}

// The open joint declaration publishes its household and shown member: a spouse's view reads and
// refuses as a member view, the family unit's edits, and the save renews the printed references
// that an edit made out of date.
TEST_F(WiringTest, AJointDeclarationsMemberViewsFollowTheShownMember) {
  namespace fam = f100::family;
  CreateIncome(kIncome);
  CRentaApp& a = Start();
  ASSERT_NE(Current(), nullptr);
  ReopenAsCouple({}, [this] {
    EXPECT_EQ(Current(), nullptr) << "no declaration open";
    EXPECT_EQ(Seen().ShownMember(), 0);
    EXPECT_FALSE(Seen().HouseholdHasSeveralHolders());
  });
  ASSERT_NE(Current(), nullptr);
  auto& renta = dynamic_cast<doc::CRentaDoc&>(Current()->Document());
  EXPECT_EQ(Seen().ShownMember(), doc::kFamilyUnit) << "a household with a spouse opens on the family unit";
  EXPECT_TRUE(Seen().HouseholdHasSeveralHolders());
  EXPECT_EQ(a.MainFrame()->PaneText(1), QStringLiteral("U.FAMILIAR"));

  ASSERT_TRUE(renta.CanShowMember(doc::kSpouse));
  // The page shows each member's own NIF in the same box.
  for (int m = 0; m < 5; ++m)
    blocks::Text{773 + 9 * static_cast<std::size_t>(m), 9}.set(testfix::RawBlock(renta).data(), std::string(9, static_cast<char>('1' + m)));
  ASSERT_NE(Current()->View(), nullptr);
  EXPECT_EQ(Current()->View()->GetPageCode(), 201);
  Trigger(ID_NEXT_PAGE);
  EXPECT_EQ(Current()->View()->GetPageCode(), 202);
  EXPECT_GT(Current()->View()->GetBoxCount(), 0);
  Trigger(ID_NEXT_PAGE);
  EXPECT_EQ(Current()->View()->GetPageCode(), 203);
  EXPECT_GT(Current()->View()->GetBoxCount(), 0);
  Trigger(ID_NEXT_PAGE);
  EXPECT_EQ(Current()->View()->GetPageCode(), 204);
  EXPECT_EQ(Current()->View()->GetBoxCount(), 86);
  Trigger(ID_FIRST_PAGE);
  ASSERT_EQ(Current()->View()->GetPageCode(), 201);
  Trigger(ID_MEMBER_DECLARANT);
  EXPECT_EQ(Current()->View()->GetBox(0)->displayText, QStringLiteral("222222222"));
  EXPECT_TRUE(a.MainFrame()->Action(ID_MEMBER_DECLARANT)->isChecked());
  Trigger(ID_MEMBER_SPOUSE);
  EXPECT_EQ(Seen().ShownMember(), doc::kSpouse);
  EXPECT_EQ(Current()->View()->GetBox(0)->displayText, QStringLiteral("333333333"));
  EXPECT_FALSE(Enabled(ID_MEMBER_CHILD1)) << "no first child";
  EXPECT_EQ(a.MainFrame()->PaneText(1), QStringLiteral("CÓNYUGE"));

  // A per-member amount box of the declaration, bound as a page binds it, not marked for member views.
  std::uint8_t* secA = f100::record(testfix::RawBlock(renta).data(), f100::SectionA);
  for (int m = 0; m < 5; ++m) f100::sec_a::NetWorkIncome.set(secA, m, 1000.0 * (m + 1));
  CBoxField box;
  box.StrValidac = "R12*5.2";
  box.ApplyFormatSpec();
  CMoneda edit(&box, Current()->View());
  edit.Bind(doc::Bind(renta.Model(), f100::SectionA, f100::sec_a::NetWorkIncome));
  edit.LoadFromData(0);
  EXPECT_DOUBLE_EQ(CDoubleEdit::ParseAmountText(edit.text()), 3000.0) << "the spouse's slot";
  edit.show();
  const QString before = edit.text();
  qxtest::Type(&edit, "7");
  ASSERT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("100R025")});
  EXPECT_EQ(edit.text(), before);

  // Printed members whose data change get new references at the next save.
  std::uint8_t* family = f100::record(testfix::RawBlock(renta).data(), f100::Family);
  for (int m = 0; m < 5; ++m) fam::MemberStatus(m).set(family, 1);
  renta.ShowMember(doc::kFamilyUnit);
  EXPECT_EQ(Seen().ShownMember(), doc::kFamilyUnit);
  // The member change recalculated the declaration, which derives these amounts from their rows.
  secA = f100::record(testfix::RawBlock(renta).data(), f100::SectionA);
  for (int m = 0; m < 5; ++m) f100::sec_a::NetWorkIncome.set(secA, m, 1000.0 * (m + 1));
  edit.LoadFromData(0);
  EXPECT_DOUBLE_EQ(CDoubleEdit::ParseAmountText(edit.text()), 1000.0) << "the family unit's slot";
  edit.clear();
  qxtest::Type(&edit, "7");
  EXPECT_EQ(edit.text(), QStringLiteral("7"));
  EXPECT_EQ(coded.shown.size(), 1u) << "the family unit's view is editable";
  edit.SetModifiedEx(true);
  ASSERT_EQ(edit.StoreToData(), 1);
  EXPECT_EQ(f100::sec_a::NetWorkIncome.get(secA, 0), 7.0);
  EXPECT_EQ(f100::sec_a::NetWorkIncome.get(secA, 2), 3000.0);
  EXPECT_TRUE(Current()->Document().Model().EditedSincePrinted());

  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  const std::vector<QString> codes = coded.Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), QStringLiteral("WIN026")), 1);
  EXPECT_FALSE(Current()->Document().Model().EditedSincePrinted());
  for (int m = 0; m < 5; ++m) EXPECT_EQ(renta.MemberStatus(m + 1), 0) << m;
}

// A value too wide for its box warns once per calculation: further overflowing boxes show "ERROR"
// without a message until the calculation arms the warning again; closing the declaration arms it
// too. Showing the value keeps it as the declaration holds it.
TEST_F(WiringTest, TheOverflowWarningIsShownOncePerCalculation) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  ASSERT_EQ(Seen().ShownMember(), doc::kDeclarant);
  CBoxField first, second;
  for (CBoxField* b : {&first, &second}) {
    b->StrValidac = "R8*5.2";
    b->ApplyFormatSpec();
    b->declaration = Seen();  // as the page binds its boxes
  }
  doc::DeclarationModel& model = Current()->Document().Model();
  first.Bind(doc::Bind(model, f100::SectionA, f100::sec_a::NetWorkIncome));
  second.Bind(doc::Bind(model, f100::SectionA, f100::sec_a::MoneyPayTotal));
  const auto overflow = [&] {
    std::uint8_t* secA = f100::record(Block(), f100::SectionA);
    f100::sec_a::NetWorkIncome.set(secA, 1, 100000000.0);
    f100::sec_a::MoneyPayTotal.set(secA, 1, 123456789.0);
    first.UpdateText();
    second.UpdateText();
    EXPECT_EQ(first.displayText, QStringLiteral("ERROR"));
    EXPECT_EQ(second.displayText, QStringLiteral("ERROR"));
    EXPECT_EQ(f100::sec_a::MoneyPayTotal.get(f100::record(Current()->Document().Block().data(), f100::SectionA), 1),
              123456789.0)
        << "the declaration's value kept";
  };
  overflow();
  EXPECT_EQ(coded.Codes(), std::vector<QString>{QStringLiteral("WIN022")});
  EXPECT_FALSE(doc::overflow_warning::Armed());
  overflow();
  EXPECT_EQ(coded.shown.size(), 1u) << "not again before the next calculation";

  Current()->Recalculate();
  EXPECT_TRUE(doc::overflow_warning::Armed());
  overflow();
  EXPECT_EQ(coded.Codes(), (std::vector<QString>{QStringLiteral("WIN022"), QStringLiteral("WIN022")}));

  saveAnswer = kAnswerNo;
  Trigger(ID_FILE_CLOSE);
  EXPECT_TRUE(doc::overflow_warning::Armed()) << "a closing declaration arms it";
}

// "Resumen de Resultados" opens the declaration summary over the open income-tax declaration,
// recalculated first; the lookup lists of the dialogs read the program's local database.
TEST_F(WiringTest, TheResultsSummaryShowsTheRecalculatedDeclaration) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  EXPECT_EQ(ui::LookupConnection(), &program->Databases().Local());
  std::uint8_t* block = Block();
  f100::sec_a::Holder.set(f100::record(block, f100::SectionA), 2);
  f100::sec_a::MoneyPay.set(f100::record(block, f100::SectionA), 24000.0);
  QString declarant;
  script.push_back([&](QDialog& d) {
    auto& dlg = dynamic_cast<CResumenDeclaracionesDlg&>(d);
    dlg.EnsureCreated();
    declarant = dlg.Edit(CResumenDeclaracionesDlg::ControlAt(0, 1))->text();
    return static_cast<int>(ui::IDOK);
  });
  Trigger(ID_RESULTS_SUMMARY);
  const double base = f100::sec_k::GeneralLiquidable.get(f100::record(block, f100::SectionK), 1);
  EXPECT_GT(base, 0.0) << "the summary recalculated the declaration";
  EXPECT_FALSE(declarant.isEmpty());
  EXPECT_EQ(declarant.remove(u'.'), QString::number(base, 'f', 2).replace(u'.', u','));
}

// The last page of an income-tax declaration is the payment document of the member shown: a
// positive result is paid at once (without a debit while there is no account to debit) until two
// instalments are chosen on the page.
TEST_F(WiringTest, ThePaymentPageSplitsAPositiveResultIntoTwoInstalments) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(30000.0)}));
  std::uint8_t* block = Block();
  Current()->Recalculate();
  Trigger(ID_LAST_PAGE);
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetPageClassName(), "ORD017");
  const int h = Seen().ShownMember() - 1;
  const double result = forms::ord017::MemberResult(block, h);
  ASSERT_GT(result, 0.0);
  EXPECT_EQ(*forms::ord017::MarkByte(block, forms::ord017::kAtOnce, h), 1);
  EXPECT_EQ(*forms::ord017::MarkByte(block, forms::ord017::kFirstDebit, h), 0);
  EXPECT_EQ(*forms::ord017::MarkByte(block, forms::ord017::kFirstNoDebit, h), 1);
  EXPECT_EQ(forms::ord017::FirstPayment(block, h), result);

  ASSERT_TRUE(Run({EditBox(forms::ord017::kTwoInstalments - 1)}));
  QTest::keyClick(page->Editor(), Qt::Key_X);
  EXPECT_EQ(*forms::ord017::MarkByte(block, forms::ord017::kAtOnce, h), 0);
  EXPECT_DOUBLE_EQ(forms::ord017::FirstPayment(block, h), result * 0.6);
  EXPECT_EQ(*forms::ord017::MarkByte(block, forms::ord017::kSecondNoDebit, h), 1);
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));
}

// The page shown repaints from the declaration's events: the store, the page's rules and the
// calculation each ask, and an edit (a value typed and left, a mark) repaints it once.
TEST_F(WiringTest, AnEditRepaintsThePageOnce) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome)}));
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetPageClassName(), "ORD001");
  ASSERT_GE(page->EditedBox(), 0);
  // The NIF the page opens on is full: the name goes on after the first surname.
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  QApplication::processEvents();
  QSignalSpy repaints(page, &forms::CProg32View::boxesRepainted);
  QTest::keyClick(page->Editor(), Qt::Key_End);
  QTest::keyClicks(page->Editor(), QStringLiteral(" GARCIA"));
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(repaints.count(), 1) << "a name typed and left";
  EXPECT_TRUE(Enabled(ID_FILE_SAVE));

  std::uint8_t* block = Block();
  f100::sec_a::Holder.set(f100::record(block, f100::SectionA), 2);
  f100::sec_a::MoneyPay.set(f100::record(block, f100::SectionA), 30000.0);
  Current()->Recalculate();
  Trigger(ID_LAST_PAGE);
  page = Current()->View();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetPageClassName(), "ORD017");
  ASSERT_TRUE(Run({EditBox(forms::ord017::kTwoInstalments - 1)}));
  QSignalSpy marked(page, &forms::CProg32View::boxesRepainted);
  QTest::keyClick(page->Editor(), Qt::Key_X);
  QApplication::processEvents();
  const int h = Seen().ShownMember() - 1;
  EXPECT_EQ(*forms::ord017::MarkByte(block, forms::ord017::kAtOnce, h), 0) << "the page's rule ran";
  EXPECT_EQ(marked.count(), 1) << "a mark";
}

TEST_F(WiringTest, AnEditOfTheWealthTaxRepaintsThePageOnce) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  // The NIF is still to be typed.
  f714::personal::Nif.clear(f714::record(Block(), f714::Personal), '\0');
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Run({EditBox(3)}));
  QSignalSpy repaints(page, &forms::CProg32View::boxesRepainted);
  QTest::keyClicks(page->Editor(), QStringLiteral("12345678z"));
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(page->GetBox(48)->displayText, QStringLiteral("12345678Z"));
  EXPECT_EQ(repaints.count(), 1) << "the NIF typed and left on the first page";

  // A section page: its total recalculated from the row typed.
  Trigger(ID_NEXT_PAGE);
  page = Current()->View();
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->EditedBox(), 0);
  QSignalSpy section(page, &forms::CProg32View::boxesRepainted);
  QTest::keyClicks(page->Editor(), QStringLiteral("1000"));
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(Current()->IsModified());
  EXPECT_EQ(section.count(), 1) << "an amount typed and left on page 2";
}

// The page's menu opened with the right button over the box being edited, and the item `item`
// (its caption without its key) clicked there; false when the menu did not come or did not offer
// the item enabled. `shown` gets the item's whole caption.
bool ChooseFromTheBoxMenu(QWidget* box, const QString& item, QString* shown = nullptr) {
  // The right button clicked on the box, whose press Qt turns into a menu request.
  const qxtest::PopupChoice seen = qxtest::ClickAndChooseInPopup(
      [box] { return testing::AssertionResult(qxtest::HandRightClick(box)) << "the right click on the box"; }, item, true);
  if (shown)
    for (const QString& written : seen.items)
      if (QString(written).section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == item) *shown = written;
  QApplication::processEvents();
  // Where the menu took the keyboard from its window, the window manager gives it back.
  if (!QApplication::activeWindow()) qxtest::GiveKeyboard(box->window());
  QApplication::processEvents();
  return seen.chosen;
}

// Each edit item of the page's menu does on the box it is opened over what its key does there:
// Copiar copies the selection, which Pegar types into another box; Cortar takes the selection out
// and Deshacer puts it back. "Ir a Página..." is there with its key and goes to the page typed.
TEST_F(WiringTest, ThePagesMenuDoesWhatItSaysOnTheBoxItIsOpenedOver) {
  script.push_back(Create(kWealth, true));
  Start();
  forms::CFormView* page = Current()->View();
  ASSERT_NE(page, nullptr);
  page->GoToBox(forms::boxes::PAT001::APELLIDO1 - 1);
  ASSERT_TRUE(Settle([&] { return page->EditedBox() == forms::boxes::PAT001::APELLIDO1 - 1; }));
  QApplication::clipboard()->clear();
  QTest::keyClicks(page->Editor(), QStringLiteral("GARCIA"));
  QTest::keyClick(page->Editor(), Qt::Key_Home);
  QTest::keyClick(page->Editor(), Qt::Key_End, Qt::ShiftModifier);

  ASSERT_TRUE(ChooseFromTheBoxMenu(page->Editor(), QStringLiteral("Copiar")));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "GARCIA") << "Copiar copied the selection";
  EXPECT_EQ(page->Editor()->selectedText().toStdString(), "GARCIA") << "the selection stays";

  ASSERT_TRUE(ChooseFromTheBoxMenu(page->Editor(), QStringLiteral("Cortar")));
  EXPECT_EQ(page->Editor()->text().toStdString(), "") << "Cortar took the selection out";
  ASSERT_TRUE(ChooseFromTheBoxMenu(page->Editor(), QStringLiteral("Deshacer")));
  EXPECT_EQ(page->Editor()->text().toStdString(), "GARCIA") << "Deshacer put it back";
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  ASSERT_EQ(page->EditedBox(), forms::boxes::PAT001::APELLIDO2 - 1);

  ASSERT_TRUE(ChooseFromTheBoxMenu(page->Editor(), QStringLiteral("Pegar")));
  EXPECT_EQ(page->Editor()->text().toStdString(), "GARCIA") << "Pegar typed what was copied";
  QTest::keyClick(page->Editor(), Qt::Key_Tab);
  const std::uint8_t* per = f714::record(Block(), f714::Personal);
  // The stored bytes, as the field's width pads them.
  EXPECT_EQ(f714::personal::Surname1.str(per), "GARCIA         ");
  EXPECT_EQ(f714::personal::Surname2.str(per), "GARCIA         ") << "the pasted box stores what was copied";

  QString goTo;
  script.push_back(GoToPage(QStringLiteral("10")));
  ASSERT_TRUE(ChooseFromTheBoxMenu(page->Editor(), QStringLiteral("Ir a Página..."), &goTo)) << goTo.toStdString();
  EXPECT_TRUE(goTo.endsWith(QStringLiteral("\tCtrl+I"))) << goTo.toStdString();
  EXPECT_TRUE(script.empty()) << "the go-to-page dialog came";
  ASSERT_NE(Current()->View(), nullptr);
  EXPECT_EQ(Current()->View()->GetPageCode(), 310);
}

// "Ir a Página..." is in the Ver menu with its key while a declaration is open.
TEST_F(WiringTest, TheViewMenuGoesToAPage) {
  script.push_back(Create(kWealth, true));
  Start();
  QMenu* view = nullptr;
  for (QAction* a : program->MainFrame()->menuBar()->actions())
    if (a->menu() && a->text().remove(QLatin1Char('&')) == QStringLiteral("Ver")) view = a->menu();
  ASSERT_NE(view, nullptr);
  QAction* goTo = nullptr;
  for (QAction* a : view->actions())
    if (a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == QStringLiteral("Ir a Página...")) goTo = a;
  ASSERT_NE(goTo, nullptr) << "the Ver menu has no item to go to a page";
  EXPECT_TRUE(goTo->isVisible() && goTo->isEnabled());
  EXPECT_TRUE(goTo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_I)));
  script.push_back(GoToPage(QStringLiteral("10")));
  goTo->trigger();
  EXPECT_TRUE(script.empty()) << "the go-to-page dialog came";
  EXPECT_EQ(Current()->View()->GetPageCode(), 310);
}

}  // namespace
}  // namespace apptest::wiring
