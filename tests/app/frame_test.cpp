// The main frame's commands, their enabling rules, the language switch and the dialogs.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QListWidget>
#include <QTextEdit>
#include <QTabBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include "app/about_dialog.h"
#include "app/app_texts.h"
#include "app/sections_bar.h"
#include "app/version_info.h"
#include "data/settings/ini_file.h"
#include "app_fixture.h"
#include "platform/help.h"
#include "platform/help_texts.h"
#include "platform/strings.h"
#include "support/modal_driver.h"
#include "support/window_fit.h"
#include "ui/controls/link_label.h"
#include "ui/refused_key.h"

using namespace apptest;

namespace {
bool Enabled(app::CRentaApp& a, int id) {
  a.MainFrame()->UpdateCommandStates();
  return a.MainFrame()->Action(id)->isEnabled();
}

// How a label's text is drawn, read from its picture: in a colour (a link's blue or purple, not a
// grey), and underlined (a row of ink across the whole text).
struct InkLook {
  bool coloured = false;
  bool underlined = false;
};
InkLook LookOf(QWidget& w) {
  const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  const QRgb paper = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                       return a.second < b.second;
                     })->first;
  InkLook look;
  std::vector<int> inkInRow(static_cast<std::size_t>(image.height()), 0);
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (std::abs(qRed(c) - qRed(paper)) + std::abs(qGreen(c) - qGreen(paper)) + std::abs(qBlue(c) - qBlue(paper)) < 60)
        continue;
      ++inkInRow[static_cast<std::size_t>(y)];
      left = std::min(left, x);
      right = std::max(right, x);
      look.coloured |= std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 60;
    }
  for (int n : inkInRow) look.underlined |= right >= left && n * 10 >= (right - left + 1) * 9;
  return look;
}

// Opens the About box by its menu command and judges its two links as the user meets them: `live`
// ones are drawn as links and a click opens their address; others are drawn as disabled text, and
// a click opens nothing and says nothing.
void OpenAboutAndJudgeItsLinks(app::CRentaApp& a, const std::vector<app::ShellMessage>& messages, bool live) {
  QStringList opened;
  CLinkLabel::SetOpener([&opened](const QUrl& url) {
    opened << url.toString();
    return true;
  });
  const std::size_t said = messages.size();
  qxtest::ModalDriver driver;
  driver.Expect<app::CAboutDlg>("the About box", [&](app::CAboutDlg& about) {
    for (int id : {app::CAboutDlg::kWebLink, app::CAboutDlg::kMailLink}) {
      SCOPED_TRACE(id);
      QWidget* link = about.GetDlgItem(id);
      ASSERT_NE(link, nullptr);
      ASSERT_TRUE(link->isVisible());
      EXPECT_EQ(link->isEnabled(), live);
      const InkLook look = LookOf(*link);
      EXPECT_EQ(look.coloured, live);
      EXPECT_EQ(look.underlined, live);
      QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    qxtest::Click(about, app::Text(app::kStrAboutOk, 'e').remove(u'&'));
  });
  ASSERT_TRUE(a.MainFrame()->Action(app::ID_APP_ABOUT)->isEnabled());
  a.MainFrame()->Action(app::ID_APP_ABOUT)->trigger();
  EXPECT_TRUE(driver.RunUntilDone());
  EXPECT_EQ(opened.size(), live ? 2 : 0) << opened.join(u' ').toStdString();
  EXPECT_EQ(messages.size(), said);
  CLinkLabel::SetOpener(nullptr);
}
}  // namespace

TEST_F(AppTest, CommandsAreOfferedOnlyWhenAnsweredAndAllowed) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  app::CMainFrame* f = a.MainFrame();
  // Built elsewhere and not connected yet: greyed.
  for (int id : {app::ID_FILE_SAVE, app::ID_FILE_PRINT, app::ID_IMPORT, app::ID_EXPORT, app::ID_FIRST_PAGE,
                 app::ID_ZOOM_IN, app::ID_FILE_SEND, app::ID_ERRORS, app::ID_FOCUS_SWITCH})
    EXPECT_FALSE(Enabled(a, id)) << id;
  for (int id : {app::ID_FILE_NEW, app::ID_FILE_OPEN, app::ID_APP_EXIT, app::ID_APP_ABOUT, app::ID_REORGANIZE,
                 app::ID_WEB_RULES, app::ID_UPDATE_VERSION, app::ID_INTRODUCTION, app::ID_CALCULATOR,
                 app::ID_HELP_FINDER})
    EXPECT_TRUE(Enabled(a, id)) << id;
  EXPECT_FALSE(Enabled(a, app::ID_SECTIONS_BAR));

  int imports = 0, prints = 0;
  f->SetCommandHandler(app::ID_IMPORT, [&] { ++imports; });
  f->SetCommandHandler(app::ID_FILE_PRINT, [&] { ++prints; });
  EXPECT_TRUE(Enabled(a, app::ID_IMPORT));
  EXPECT_FALSE(Enabled(a, app::ID_FILE_PRINT));  // no declaration open
  f->Action(app::ID_IMPORT)->trigger();
  EXPECT_EQ(imports, 1);

  // With a declaration open: import is withdrawn, printing offered.
  index.answer = {app::IndexChoice::Ok, false, "JUAN", false};
  f->Action(app::ID_FILE_OPEN)->trigger();
  ASSERT_NE(a.GetCurrentDocument(), nullptr);
  EXPECT_FALSE(Enabled(a, app::ID_IMPORT));
  EXPECT_TRUE(Enabled(a, app::ID_FILE_PRINT));
  // The sections bar's item shows the bar's state and turns it off and on again.
  ASSERT_FALSE(f->SectionsBar()->isHidden());
  EXPECT_TRUE(Enabled(a, app::ID_SECTIONS_BAR));
  EXPECT_TRUE(f->Action(app::ID_SECTIONS_BAR)->isChecked());
  f->Action(app::ID_SECTIONS_BAR)->trigger();
  EXPECT_TRUE(f->SectionsBar()->isHidden());
  EXPECT_FALSE(f->Action(app::ID_SECTIONS_BAR)->isChecked());
  f->Action(app::ID_SECTIONS_BAR)->trigger();
  EXPECT_FALSE(f->SectionsBar()->isHidden());
  EXPECT_TRUE(f->Action(app::ID_SECTIONS_BAR)->isChecked());
  f->Action(app::ID_IMPORT)->trigger();  // a disabled accelerator does nothing
  EXPECT_EQ(imports, 1);
}

namespace {
// The letters of the letter-only commands of a declaration: its filing (both forms, "Archivo"),
// its personal and family data and its results summary (form 100, "Herramientas"). Languages in
// the order e, c, g, v.
struct DeclarationItem {
  int id;
  int popup;  // of the menu bar
  bool bothForms;
  const char* letters;
};
constexpr DeclarationItem kDeclarationItems[] = {
    {app::ID_FILE_SEND, 0, true, "tltl"},
    {app::ID_PERSONAL_DATA, 1, false, "dddd"},
    {app::ID_RESULTS_SUMMARY, 1, false, "rrrr"},
};

// The letters of the items carrying `id` that popup `popup` of the menu bar shows, empty when it
// shows none; "?" for an item without one.
std::string ShownLetters(app::CMainFrame& f, int popup, int id) {
  std::string letters;
  QMenu* menu = f.menuBar()->actions().value(popup) ? f.menuBar()->actions().value(popup)->menu() : nullptr;
  if (!menu) return "(no popup)";
  for (QAction* item : menu->actions())
    if (item->isVisible() && item->data().toInt() == id) {
      const QChar c = qxtest::MnemonicOf(item->text().section(QLatin1Char('\t'), 0, 0));
      letters += c.isNull() ? '?' : static_cast<char>(c.unicode());
    }
  return letters;
}
}  // namespace

// Alt with a letter opens the one item of a menu that underlines it. In every language, with no
// declaration open and with either form open, no two items of the menu bar or of one of its menus
// (their submenus included) answer the same letter; a declaration's filing, and form 100's personal
// and family data and results summary, are items with their letter.
TEST_F(AppTest, EveryMenuGivesEachAltLetterToOneItemInEveryLanguage) {
  WriteProfile("[Idioma]\nIdioDisp=1111\n[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  app::CMainFrame* f = a.MainFrame();
  const struct {
    const char* state;
    bool open;
    bool wealthTax;
  } states[] = {{"no declaration", false, false}, {"form 100", true, false}, {"form 714", true, true}};
  for (const auto& s : states) {
    if (s.open) {
      index.answer = {app::IndexChoice::Ok, false, "JUAN", s.wealthTax};
      ASSERT_TRUE(TriggerCommand(*f, app::ID_FILE_OPEN));
      ASSERT_NE(a.GetCurrentDocument(), nullptr);
      ASSERT_EQ(a.GetCurrentDocument()->KindByte(), s.wealthTax ? 3 : 2);
    }
    ASSERT_EQ(a.GetCurrentDocument() != nullptr, s.open);
    for (char l : {'e', 'c', 'g', 'v'}) {
      a.SwitchLanguage(l);
      ASSERT_EQ(a.InterfaceLanguage(), l);
      f->UpdateCommandStates();
      for (const std::string& p : qxtest::MenuMnemonicClashes(f->menuBar()->actions(), "the menu bar"))
        ADD_FAILURE() << s.state << " (" << l << "): " << p;
      const int language = static_cast<int>(std::string("ecgv").find(l));
      for (const DeclarationItem& item : kDeclarationItems) {
        const bool shown = s.open && (item.bothForms || !s.wealthTax);
        EXPECT_EQ(ShownLetters(*f, item.popup, item.id), shown ? std::string(1, item.letters[language]) : std::string())
            << s.state << " (" << l << "): command " << item.id;
      }
    }
  }
  a.SwitchLanguage('e');
}

TEST_F(AppTest, RemoteModeWithdrawsTheWebUpdateAndPrinterCommands) {
  WriteProfile("[Remota]\nRemota=1\nImpExp=0\n[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  a.MainFrame()->SetCommandHandler(app::ID_IMPORT_LAST_YEAR, [] {});
  for (int id : {app::ID_WEB_RULES, app::ID_WEB_FAQ, app::ID_WEB_HOME, app::ID_WEB_CDF, app::ID_FILE_PRINT_SETUP,
                 app::ID_UPDATE_VERSION, app::ID_IMPORT_LAST_YEAR})
    EXPECT_FALSE(Enabled(a, id)) << id;
  // The About box's links open nothing here, and look it.
  OpenAboutAndJudgeItsLinks(a, messages, false);
}

// Out of remote mode the same links look like links and open their address.
TEST_F(AppTest, TheAboutBoxLinksLookLiveWhereTheyOpen) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  OpenAboutAndJudgeItsLinks(Start(), messages, true);
}

TEST_F(AppTest, LanguagesOfferedAndCheckedFollowTheProfile) {
  WriteProfile("[Idioma]\nIdioDisp=1010\nIdiomaV=g\n[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  EXPECT_EQ(a.InterfaceLanguage(), 'g');
  EXPECT_TRUE(Enabled(a, app::ID_LANG_E));
  EXPECT_FALSE(Enabled(a, app::ID_LANG_C));
  EXPECT_TRUE(Enabled(a, app::ID_LANG_G));
  EXPECT_FALSE(Enabled(a, app::ID_LANG_V));
  EXPECT_TRUE(a.MainFrame()->Action(app::ID_LANG_G)->isChecked());
  EXPECT_FALSE(a.MainFrame()->Action(app::ID_LANG_E)->isChecked());
  EXPECT_EQ(a.MainFrame()->MenuBarPopup(0)->title(), QStringLiteral("&Arquivo"));
}

// The introduction says that the program runs in four languages and where to choose one: it
// names the menus a user opens and the four languages as that menu lists them, in each language.
TEST_F(AppTest, TheIntroductionSaysWhereToChooseTheLanguage) {
  for (char letter : {'e', 'c', 'g', 'v'}) {
    SCOPED_TRACE(std::string(1, letter));
    WriteProfile("[Idioma]\nIdioDisp=1111\nIdiomaV=" + std::string(1, letter) + "\nIdiomaI=" + std::string(1, letter) + "\n");
    QString text;
    app::AppOptions o = Options();
    o.runIntroduction = [&text, letter](app::CIntroDlg& d) {
      if (auto* view = d.findChild<QTextEdit*>()) {
        text = view->toPlainText();
        // With QX_RENDER_DIR set, the window is saved there with the languages' paragraph in view.
        if (const QString dir = qEnvironmentVariable("QX_RENDER_DIR"); !dir.isEmpty()) {
          d.show();
          view->find(QStringLiteral("Idiom"));
          d.grab().save(QStringLiteral("%1/introduction_languages_%2.png").arg(dir).arg(QLatin1Char(letter)));
          d.hide();
        }
      }
      return true;
    };
    app::CRentaApp& a = MakeApp(std::move(o));
    ASSERT_EQ(a.InitInstance(), app::CRentaApp::Start::Running);
    ASSERT_FALSE(text.isEmpty()) << "no introduction shown";
    const auto plain = [](QString t) { return t.remove(u'&'); };
    app::CMainFrame* f = a.MainFrame();
    QMenu* languages = nullptr;
    QMenu* holder = nullptr;
    for (int i = 0; QMenu* popup = f->MenuBarPopup(i); ++i)
      for (QAction* item : popup->actions())
        if (item->menu() && item->menu()->actions().contains(f->Action(app::ID_LANG_E))) {
          languages = item->menu();
          holder = popup;
        }
    ASSERT_NE(languages, nullptr);
    for (const QString& name : {plain(holder->title()), plain(languages->title())})
      EXPECT_TRUE(text.contains(name)) << "the introduction does not name the menu " << name.toStdString();
    for (int id : {app::ID_LANG_E, app::ID_LANG_C, app::ID_LANG_G, app::ID_LANG_V}) {
      const QString name = plain(f->Action(id)->text());
      EXPECT_TRUE(text.contains(name, Qt::CaseInsensitive)) << "the introduction does not name " << name.toStdString();
    }
    a.ExitInstance(0);
    apps.pop_back();
  }
}

// "Temas de Ayuda" lists each topic once, in every language: no two entries read alike, and help
// asked for by any number (the F1 of every dialog) selects the entry of its text. The holders'
// detail that thirty regional deductions share is one entry.
TEST_F(AppTest, TheHelpIndexListsEachTopicOnce) {
  for (char letter : {'e', 'c', 'g', 'v'}) {
    SCOPED_TRACE(std::string(1, letter));
    WriteProfile("[Idioma]\nIdioDisp=1111\nIdiomaV=" + std::string(1, letter) + "\nIdiomaI=" + std::string(1, letter) +
                 "\n[Inicio]\nIntroduccion=FALSE\n");
    app::CRentaApp& a = Start();
    ASSERT_TRUE(TriggerCommand(*a.MainFrame(), app::ID_HELP_FINDER));
    QPointer<platform::HelpViewer> help = platform::HelpViewer::Instance();
    ASSERT_TRUE(help && help->isVisible());
    auto* index = help->findChild<QListWidget*>();
    ASSERT_NE(index, nullptr);
    std::map<QString, int> listed;
    for (int r = 0; r < index->count(); ++r) ++listed[index->item(r)->text()];
    for (const auto& [title, times] : listed) EXPECT_EQ(times, 1) << title.toStdString();
    for (const platform::HelpTopic& t : platform::HelpIndex::Get().Topics()) {
      platform::ShowHelp(t.id);
      ASSERT_NE(index->currentItem(), nullptr) << t.id;
      EXPECT_EQ(index->currentItem()->text(), platform::HelpTitle(t.id)) << t.id;
    }
    help->close();
    a.ExitInstance(0);
    apps.pop_back();
  }
}

// The four languages ship with the program: a new profile offers them all, and keeps offering
// them once the frame has written the profile.
TEST_F(AppTest, ANewProfileOffersEveryLanguageThatShips) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  for (int id : {app::ID_LANG_E, app::ID_LANG_C, app::ID_LANG_G, app::ID_LANG_V}) EXPECT_TRUE(Enabled(a, id)) << id;
  a.MainFrame()->Action(app::ID_LANG_V)->trigger();
  EXPECT_EQ(a.InterfaceLanguage(), 'v');
  a.ExitInstance(0);
  settings::IniFile ini(config.Str() + "QUILDXAN.INI");
  ini.Load();
  EXPECT_EQ(ini.GetString("Idioma", "IdioDisp", ""), "1111");
  EXPECT_EQ(ini.GetString("Idioma", "IdiomaV", ""), "v");
}

// The interface language chosen from the menu is in the profile at once, not only after a normal
// exit: a run that ends otherwise starts again in the language chosen.
TEST_F(AppTest, TheLanguageChosenIsKeptWhenItIsChosen) {
  WriteProfile("[Idioma]\nIdioDisp=1111\nIdiomaV=e\nIdiomaI=e\n[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  a.MainFrame()->Action(app::ID_LANG_G)->trigger();
  ASSERT_EQ(a.InterfaceLanguage(), 'g');
  settings::IniFile ini(config.Str() + "QUILDXAN.INI");
  ini.Load();
  EXPECT_EQ(ini.GetString("Idioma", "IdiomaV", ""), "g") << "before the program ends";
  EXPECT_EQ(ini.GetString("Idioma", "IdiomaI", ""), "g");
  a.ExitInstance(0);
}

TEST_F(AppTest, SwitchingTheLanguageRetranslatesAndReopensTheDeclarationWhereItWas) {
  WriteProfile("[Idioma]\nIdioDisp=1111\n[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start({app::IndexChoice::Ok, false, "MARTA", false});
  app::CMainFrame* f = a.MainFrame();
  ASSERT_NE(lastDoc, nullptr);
  lastDoc->place = {5, 0, 3, 17};
  FakeDocument* before = lastDoc;

  a.SwitchLanguage('c');
  EXPECT_EQ(a.InterfaceLanguage(), 'c');
  EXPECT_EQ(a.PrintingLanguage(), 'c');
  EXPECT_EQ(f->MenuBarPopup(0)->title(), QStringLiteral("&Arxiu"));
  EXPECT_EQ(f->Action(app::ID_FILE_NEW)->text(), QStringLiteral("&Nova Declaració\tCtrl+N"));
  EXPECT_EQ(f->Action(app::ID_FILE_SAVE)->toolTip(), QStringLiteral("Desar"));
  EXPECT_EQ(a.HelpFile().right(12), QStringLiteral("quildxac.hlp"));
  EXPECT_EQ(a.KeyToReopen(), "MARTA");
  ASSERT_NE(lastDoc, before);
  EXPECT_EQ(lastDoc->key, "MARTA");
  EXPECT_EQ(lastDoc->restored.page, 5);
  EXPECT_EQ(lastDoc->restored.shownMember, 3);
  EXPECT_EQ(lastDoc->restored.box, 17);
  EXPECT_EQ(f->SectionsBar()->Tabs()->tabText(0), QStringLiteral("Dades personals"));

  // The language in use: nothing happens, not even a reopening.
  FakeDocument* current = lastDoc;
  a.SwitchLanguage('c');
  EXPECT_EQ(lastDoc, current);
}

TEST_F(AppTest, ARefusedCloseAbandonsTheLanguageSwitchAndTheIndex) {
  WriteProfile("[Idioma]\nIdioDisp=1111\n[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start({app::IndexChoice::Ok, false, "LUIS", true});
  ASSERT_NE(lastDoc, nullptr);
  EXPECT_EQ(lastDoc->kind, 3);
  lastDoc->refuseClose = true;
  a.SwitchLanguage('v');
  EXPECT_EQ(a.InterfaceLanguage(), 'e');
  a.RunOpenCommand(false);
  EXPECT_EQ(index.runs, 1);  // the index was not shown again
  EXPECT_EQ(a.GetCurrentDocument(), lastDoc);
}

TEST_F(AppTest, HelpTopicsAndTheVersionUpdateWithoutItsService) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  EXPECT_EQ(a.HelpTopicFor(25), 1);  // no declaration open
  std::vector<int> topics;
  a.SetHelpViewer([&](const QString&, int topic) { topics.push_back(topic); });
  index.answer = {app::IndexChoice::Ok, false, "ANA", false};
  a.RunOpenCommand(false);
  EXPECT_EQ(a.HelpTopicFor(25), 25);
  EXPECT_EQ(a.HelpTopicFor(0), 1);
  EXPECT_EQ(a.HelpTopicFor(1000), 1);
  a.WinHelp(1200);
  EXPECT_EQ(topics, std::vector<int>{1});

  messages.clear();
  a.RunVersionUpdate();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QStringLiteral("CONEXIÓN CON EL SERVIDOR NO DISPONIBLE"));
  QStringList call;
  a.SetUpdateService([] { return 1; }, [&](const QString& form, const QString& year, const QString& version,
                                           const QString&, const QString&) { call = {form, year, version}; });
  a.RunVersionUpdate();
  EXPECT_EQ(call, (QStringList{"100", "2003", app::GetProductVersion()}));
}

TEST_F(AppTest, ReorganizingTheDeclarationsDatabaseReportsAndKeepsItOpen) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  messages.clear();
  a.OnReorganizeData();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, QStringLiteral("WIN033"));
  EXPECT_TRUE(a.Databases().Declarations().IsOpen());
}

TEST_F(AppTest, AFailedDocumentCreationShowsWIN039AndOpensNothing) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = MakeApp(Options());
  a.SetDocumentFactory(app::kForm100Template, [] { return std::unique_ptr<app::IDeclarationDocument>(); });
  index.answer = {app::IndexChoice::Ok, false, "X", false};
  ASSERT_EQ(a.InitInstance(), app::CRentaApp::Start::Running);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().code, QStringLiteral("WIN039"));
  EXPECT_EQ(a.GetCurrentDocument(), nullptr);
}

TEST_F(AppTest, WebCommandsOpenTheirAddressThroughTheLinkOpener) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  std::vector<QUrl> opened;
  CLinkLabel::SetOpener([&](const QUrl& u) {
    opened.push_back(u);
    return true;
  });
  a.MainFrame()->Action(app::ID_WEB_FAQ)->trigger();
  a.MainFrame()->Action(app::ID_WEB_HOME)->trigger();
  CLinkLabel::SetOpener(nullptr);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].toString(), app::WebAddress(app::ID_WEB_FAQ, app::GetProductVersion()));
  EXPECT_EQ(opened[1].toString(), QString::fromLatin1(app::kTaxWebServer) + QLatin1Char('/'));
}

TEST(WebAddress, CarriesFormYearVersionAndPage) {
  const QString nor = app::WebAddress(app::ID_WEB_RULES, QStringLiteral("1.00"));
  EXPECT_TRUE(nor.endsWith(QStringLiteral("/vornes/acceso/servurl.htm?PRG=100&EJE=2003&VER=1.00&URL=NOR&EXT=NADA"))) << nor.toStdString();
  EXPECT_TRUE(app::WebAddress(app::ID_WEB_FAQ, QStringLiteral("1.00")).contains(QStringLiteral("URL=FAQ")));
  EXPECT_TRUE(app::WebAddress(app::ID_WEB_CDF, QString()).contains(QStringLiteral("VER=&URL=CDF")));
  EXPECT_TRUE(app::WebAddress(app::ID_FILE_NEW, QStringLiteral("1.00")).isEmpty());
}

TEST(Dialogs, IntroductionFileAndAboutBoxFollowTheLanguage) {
  EXPECT_EQ(app::CIntroDlg::IntroFilePath(QStringLiteral("/opt/qx/"), 'g'), QStringLiteral("/opt/qx/Intro__g.html"));
  EXPECT_EQ(app::CIntroDlg::IntroFilePath(QString(), 'e'), QStringLiteral("Intro__e.html"));
  app::CIntroDlg intro(nullptr, QString(), 'c', false);
  EXPECT_EQ(intro.windowTitle(), QStringLiteral("QUILDEXAN  -  INTRODUCCIÓ"));
  EXPECT_EQ(static_cast<QLabel*>(intro.GetDlgItem(app::CIntroDlg::kVersion))->text(),
            QStringLiteral("Versió ") + app::GetProductVersion());
  app::CAboutDlg about(nullptr, 'v', false, false);
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Quant a QUILDEXAN"));
  EXPECT_EQ(about.PaintedName(), QStringLiteral("QUILDEXAN "));  // the first 10 characters
  EXPECT_TRUE(about.GetDlgItem(app::CAboutDlg::kWebLink)->isEnabled());
}

// The About box's build date is the same numbers in every language: no month name of the compiler's.
TEST(Dialogs, TheBuildDateIsWrittenInNumbers) {
  EXPECT_EQ(app::BuildDateText("Mar  5 2004"), QStringLiteral("05/03/2004"));
  EXPECT_EQ(app::BuildDateText("Dec 31 2003"), QStringLiteral("31/12/2003"));
  EXPECT_EQ(app::BuildDateText("??? ?? ????"), QStringLiteral("??? ?? ????"));
  for (char letter : {'e', 'c', 'g', 'v'})
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(app::VersionFor(letter).privateBuild).hasMatch())
        << letter << ": " << app::VersionFor(letter).privateBuild.toStdString();
}

TEST_F(AppTest, ClosingTheMainWindowOverThePreviewOnlyClosesThePreview) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  app::CMainFrame* f = a.MainFrame();
  bool previewShown = true;
  f->SetPrintPreviewCloser([&] {
    const bool was = previewShown;
    previewShown = false;
    return was;
  });
  f->close();
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(previewShown);
  f->close();
  EXPECT_FALSE(f->isVisible());
}

TEST_F(AppTest, TheIdlePromptGivesWayToTheBoxPrompt) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  app::CMainFrame* f = a.MainFrame();
  f->ShowPrompt(QString());
  EXPECT_EQ(f->PromptShown(), QStringLiteral("Para obtener ayuda presione F1"));
  f->SetBoxPromptProvider([] { return QStringLiteral("Casilla 001: retribuciones dinerarias"); });
  f->ShowPrompt(QString());
  EXPECT_EQ(f->PromptShown(), QStringLiteral("Casilla 001: retribuciones dinerarias"));
}

namespace {
// The width the status bar draws its message in: from its left margin to its first pane.
int MessageWidth(QStatusBar& bar) {
  int right = bar.width() - 12;
  for (QWidget* w : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isVisible() && w->x() > bar.width() / 2) right = std::min(right, w->x() - 2);
  return right - 6;
}
}  // namespace

// Every reason a refused key gives reads whole on the main window's status bar at 1280x800, in
// each of the four languages, with what it names as long as a look-up box's name.
TEST_F(AppTest, EveryReasonReadsWholeOnTheStatusBarAt1280x800) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  app::CMainFrame* f = a.MainFrame();
  f->showNormal();
  f->resize(1280, 800);
  f->show();
  QCoreApplication::processEvents();
  QStatusBar* bar = f->statusBar();
  ASSERT_TRUE(bar->isVisible());
  const int room = MessageWidth(*bar);
  ASSERT_GT(room, 600);
  const QFontMetrics metrics(bar->font());
  for (const char language : {'e', 'c', 'g', 'v'}) {
    for (const int id : ui::ReasonStrings()) {
      const QString text = platform::Strings(language).Get(id);
      ASSERT_FALSE(text.isEmpty()) << "string " << id << " in " << language;
      // What a reason names: a name typed, the signs a field takes.
      QString shown = text;
      shown.replace(QStringLiteral("%1"), QStringLiteral("\u00ABCASTILLA-LA MANCHA\u00BB"));
      shown.replace(QStringLiteral("%2"), QStringLiteral(": ; & - _ , . ' /"));
      EXPECT_LE(metrics.horizontalAdvance(shown), room)
          << "string " << id << " in " << language << " is cut at 1280x800: \"" << shown.toStdString() << "\"";
    }
  }
}
