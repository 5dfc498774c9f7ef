// Start-up and shutdown: one running copy, the introduction, the databases and the index.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/app_texts.h"
#include "app/command_line.h"
#include "app/sections_bar.h"
#include "app/single_instance.h"
#include "app_fixture.h"
#include "data/db/ado.h"
#include "data/db/databases.h"
#include "data/settings/ini_file.h"
#include "data/store/store.h"
#include "platform/help.h"
#include "support/file_calls.h"
#include "support/wait.h"
#include "ui/messages.h"

using namespace apptest;

TEST_F(AppTest, StartsToTheIndexWithTheMainWindowAndCreatesTheDeclarationsDatabase) {
  ASSERT_FALSE(std::filesystem::exists(data.Path() / "DatRed.db"));
  app::CRentaApp& a = Start();

  EXPECT_EQ(index.runs, 1);
  EXPECT_FALSE(index.lastNewFlag);
  EXPECT_EQ(introRuns, 1);  // shown by default
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "DatRed.db"));
  EXPECT_TRUE(a.Databases().Declarations().IsOpen());
  EXPECT_TRUE(a.Databases().Local().IsOpen());
  EXPECT_TRUE(a.Databases().Modules().IsOpen());
  app::CMainFrame* f = a.MainFrame();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), QStringLiteral("QUILDEXAN"));
  EXPECT_EQ(f->menuBar()->actions().size(), 5);
  EXPECT_FALSE(f->SectionsBar()->isVisible());
  EXPECT_EQ(f->PaneText(1), QString());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(a.HelpFile(), QString::fromStdString(shipped) + QStringLiteral("quildxae.hlp"));
}

TEST_F(AppTest, TickingTheIntroductionTurnsItOffForLaterStarts) {
  tickIntro = true;
  Start();
  EXPECT_EQ(introRuns, 1);
  settings::IniFile ini(config.Str() + "QUILDXAN.INI");
  ini.Load();
  EXPECT_EQ(ini.GetString("Inicio", "Introduccion", ""), "FALSE");
  apps.back()->ExitInstance(0);
  apps.clear();
  Start();
  EXPECT_EQ(introRuns, 1);
}

TEST_F(AppTest, AnyIntroductionTextButTRUEShowsNoIntroduction) {
  WriteProfile("[Inicio]\nIntroduccion=true\n");
  Start();
  EXPECT_EQ(introRuns, 0);
}

TEST_F(AppTest, ASecondStartHandsOverToTheFirstAndEnds) {
  app::AppOptions o = Options();
  app::CRentaApp& first = MakeApp(o);
  ASSERT_EQ(first.InitInstance(), app::CRentaApp::Start::Running);
  int activations = 0;
  QObject::connect(first.Instance(), &app::SingleInstance::activationRequested, [&] { ++activations; });
  first.MainFrame()->showMinimized();

  app::CRentaApp& second = MakeApp(o);
  EXPECT_EQ(second.InitInstance(), app::CRentaApp::Start::HandedOver);
  EXPECT_EQ(second.MainFrame(), nullptr);
  EXPECT_TRUE(qxtest::WaitUntil([&] { return activations != 0; }));
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(first.MainFrame()->isMinimized());
  EXPECT_EQ(index.runs, 1);  // only the first copy showed the index

  // Once the first copy has ended, a new start runs on its own.
  first.ExitInstance(0);
  app::CRentaApp& third = MakeApp(o);
  EXPECT_EQ(third.InitInstance(), app::CRentaApp::Start::Running);
}

// One store, one writer: a copy started with another profile on the store a running copy holds
// brings that copy to the front and ends without opening the store, whichever of the two profiles
// started first and however the profile spells the store's folder; once the first has ended, it
// starts on that store.
TEST_F(AppTest, ASecondCopyOnTheSameStoreFromAnotherProfileHandsOverToTheFirst) {
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  TempDir links;
  std::filesystem::create_directory_symlink(data.Path(), links.Path() / "store");
  struct Case {
    const char* remote;
    bool otherFirst;
    std::string folder;
  } const cases[] = {
      {"0", false, data.Str()},       {"1", false, data.Str()},
      {"0", true, data.Str()},        {"1", true, data.Str()},
      {"0", false, links.Str() + "store/"}, {"0", true, data.Str() + "./"},
  };
  const QString user = Options().instanceName;  // one user's copies share the name's stem
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("remote ") + c.remote + (c.otherFirst ? ", other profile first, " : ", own profile first, ") +
                 c.folder);
    TempDir otherConfig, otherData;
    std::ofstream(otherConfig.Path() / "QUILDXAN.INI")
        << "[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=" << c.remote << "\n[Directorios]\nDirBDRed=" << c.folder << "\n";
    app::AppOptions own = Options(), other = Options();
    own.instanceName = other.instanceName = user;
    other.profilePath = otherConfig.Str() + "QUILDXAN.INI";
    other.folders.userData = otherData.Str();

    app::CRentaApp& first = MakeApp(c.otherFirst ? other : own);
    ASSERT_EQ(first.InitInstance(), app::CRentaApp::Start::Running);
    ASSERT_TRUE(first.Databases().Declarations().IsOpen());
    int activations = 0;
    QObject::connect(first.Instance(), &app::SingleInstance::activationRequested, [&] { ++activations; });
    messages.clear();
    const int runs = index.runs;
    app::CRentaApp& second = MakeApp(c.otherFirst ? own : other);
    EXPECT_EQ(second.InitInstance(), app::CRentaApp::Start::HandedOver);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_FALSE(second.Databases().Declarations().IsOpen());
    EXPECT_EQ(second.MainFrame(), nullptr);
    EXPECT_EQ(index.runs, runs);
    EXPECT_TRUE(qxtest::WaitUntil([&] { return activations == 1; })) << "the first copy was not brought to the front";

    first.ExitInstance(0);
    app::CRentaApp& later = MakeApp(c.otherFirst ? own : other);
    EXPECT_EQ(later.InitInstance(), app::CRentaApp::Start::Running);
    EXPECT_TRUE(std::filesystem::equivalent(later.Databases().Declarations().Path(), data.Path() / db::kDeclarationsFile));
    for (auto& a : apps) a->ExitInstance(0);
    apps.clear();
  }
}

// A declarations file that is empty, not a database, or another program's database is no store:
// the start-up names it and stops, and the file keeps every byte (nothing is created in it).
TEST_F(AppTest, AnUnreadableDeclarationsDatabaseShowsItsMessageAndStops) {
  const std::string store = (data.Path() / "DatRed.db").string();
  auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  struct Case {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"zero bytes", [&] { std::ofstream(store, std::ios::binary | std::ios::trunc); }},
      {"not a database", [&] { std::ofstream(store, std::ios::binary | std::ios::trunc) << std::string(4096, 'x'); }},
      {"another program's database",
       [&] {
         std::filesystem::remove(store);
         db::CAdoConnection other;
         ASSERT_TRUE(other.Open(store, db::OpenMode::Create));
         ASSERT_TRUE(other.Execute("CREATE TABLE AGENDA (NOMBRE TEXT); INSERT INTO AGENDA VALUES ('ANA');"));
       }},
      // A store the program did not make (in remote mode its folder may be anyone's): what the
      // program reads as its tables would run queries of the file's own.
      {"a store whose DATOSFISC is a view over a query without end",
       [&] {
         std::filesystem::remove(store);
         db::CAdoConnection other;
         ASSERT_TRUE(other.Open(store, db::OpenMode::Create));
         ASSERT_TRUE(db::CreateDeclarationsSchema(other));
         ASSERT_TRUE(other.Execute(
             "DROP TABLE DATOSFISC; CREATE VIEW DATOSFISC AS WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 "
             "FROM n) SELECT 'A' AS CLAVE, i AS SUJETODECLA, 0 AS TAMANOFICHEROSI, 0 AS TAMANOFICHERONO, "
             "NULL AS FICHEROSI, NULL AS FICHERONO FROM n"));
       }},
      {"a store with a trigger",
       [&] {
         std::filesystem::remove(store);
         db::CAdoConnection other;
         ASSERT_TRUE(other.Open(store, db::OpenMode::Create));
         ASSERT_TRUE(db::CreateDeclarationsSchema(other));
         ASSERT_TRUE(other.Execute("CREATE TRIGGER T AFTER INSERT ON DATOSDEC BEGIN DELETE FROM CONTADORES; END"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    const std::string before = bytesOf(store);
    messages.clear();
    const int runsBefore = index.runs;
    app::CRentaApp& a = MakeApp(Options());
    EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Failed);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, app::Text(app::kStrStoreNotOurs, 'e').arg(QString::fromStdString(store)));
    EXPECT_EQ(messages.back().icon, app::kIconStop);
    EXPECT_EQ(index.runs, runsBefore);
    EXPECT_FALSE(a.Databases().Declarations().IsOpen());
    EXPECT_FALSE(a.Databases().Local().IsOpen());
    EXPECT_EQ(bytesOf(store), before) << "the file was left as it was";
    a.ExitInstance(1);
  }
}

// A folder where the store is made at the first run, in the user's own data folder, is named as
// it is in any other folder (90094), in one message, and the engine is never asked to open it.
TEST_F(AppTest, AFolderAtTheStoresNameInTheUsersDataFolderIsNamedAndStops) {
  std::filesystem::create_directory(data.Path() / "DatRed.db");  // a folder where the file should be
  app::CRentaApp& a = MakeApp(Options());
  EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Failed);
  ASSERT_EQ(messages.size(), 1u) << messages.back().text.toStdString();
  EXPECT_EQ(messages.back().text,
            app::Text(app::kStrStoreIsFolder, 'e').arg(QString::fromStdString((data.Path() / "DatRed.db").string())));
  EXPECT_EQ(messages.back().icon, app::kIconStop);
  EXPECT_EQ(index.runs, 0);
  EXPECT_FALSE(a.Databases().Local().IsOpen());
}

// A second name of the store put at the name of its journal or of its log stops the start before
// the store is read, and the message names that file; no name of the store loses a byte. Once the
// second name is gone the program starts on the store with its declarations.
TEST_F(AppTest, AStoresSecondNameAtItsJournalsOrLogsNameStopsTheStartAndIsNamed) {
  const std::string store = (data.Path() / db::kDeclarationsFile).string();
  {
    db::CAdoConnection c;
    ASSERT_TRUE(c.Open(store, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(c));
    store::DeclarationStore declarations(c);
    ASSERT_TRUE(declarations.Create("GUARDADA", store::kKindForm100));
  }
  auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytesOf(store);
  for (const char* suffix : {"-journal", "-wal"}) {
    SCOPED_TRACE(suffix);
    const std::string planted = store + suffix;
    ASSERT_EQ(::link(store.c_str(), planted.c_str()), 0);
    messages.clear();
    app::CRentaApp& a = MakeApp(Options());
    EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Failed);
    const QString named = app::Text(app::kStrFileInTheWay, 'e').arg(QString::fromStdString(planted));
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const app::ShellMessage& m) {
      return m.text == named && m.icon == app::kIconStop;
    }));
    EXPECT_EQ(index.runs, 0);
    EXPECT_EQ(bytesOf(store), before);
    struct stat st {};
    ASSERT_EQ(::lstat(planted.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    for (auto& started : apps) started->ExitInstance(0);
    apps.clear();
    ASSERT_EQ(::unlink(planted.c_str()), 0);
  }
  app::CRentaApp& a = MakeApp(Options());
  ASSERT_EQ(a.InitInstance(), app::CRentaApp::Start::Running);
  store::DeclarationStore declarations(a.Databases().Declarations());
  EXPECT_TRUE(declarations.Exists("GUARDADA"));
}

// A window rectangle in the profile far past any screen, its numbers past what an int holds, opens
// the main window within what a window can be: its width is never worked out past an int's range.
TEST_F(AppTest, AWindowRectangleFarPastAnyScreenOpensAWindowOfASize) {
  for (const char* typed : {"-99999999999", "99999999999"}) {
    SCOPED_TRACE(typed);
    WriteProfile(std::string("[Inicio]\nIntroduccion=FALSE\n[Aspecto]\nEstado=3\nPosicion=") + typed + "\n");
    app::CRentaApp& a = Start();
    ASSERT_NE(a.MainFrame(), nullptr);
    const QRect shown = a.MainFrame()->normalGeometry().isValid() ? a.MainFrame()->normalGeometry()
                                                                 : a.MainFrame()->geometry();
    EXPECT_GE(shown.width(), 200);
    EXPECT_LE(shown.width(), QWIDGETSIZE_MAX);
    EXPECT_GE(shown.height(), 150);
    for (auto& started : apps) started->ExitInstance(0);
    apps.clear();
  }
}

TEST_F(AppTest, AMissingLocalDatabaseStopsBeforeTheModulesDatabase) {
  TempDir emptyShipped;
  shipped = emptyShipped.Str();
  app::CRentaApp& a = MakeApp(Options());
  EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Failed);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, app::Text(app::kStrDbLocal, 'e'));
  EXPECT_FALSE(a.Databases().Modules().IsOpen());
}

// A declarations file cut short opens, but the user hears of it before working on it.
TEST_F(AppTest, ADeclarationsFileCutShortIsReportedAtStartUp) {
  Start().ExitInstance(0);
  apps.clear();
  const auto path = data.Path() / db::kDeclarationsFile;
  ASSERT_TRUE(std::filesystem::exists(path));
  auto hasCut = [this] {
    return std::any_of(messages.begin(), messages.end(),
                       [](const app::ShellMessage& m) { return m.code == QLatin1String("ALM005"); });
  };
  EXPECT_FALSE(hasCut());
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
  Start();
  EXPECT_TRUE(hasCut());
}

TEST_F(AppTest, EmbeddedStartLeavesTheFrameHiddenWithNoDatabaseAndNoIndex) {
  app::AppOptions o = Options();
  o.embedding = true;
  app::CRentaApp& a = MakeApp(o);
  EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Embedded);
  EXPECT_FALSE(a.MainFrame()->isVisible());
  EXPECT_FALSE(a.Databases().Declarations().IsOpen());
  EXPECT_EQ(index.runs, 0);
  EXPECT_EQ(introRuns, 0);  // a new profile, but no one to answer the introduction
}

TEST_F(AppTest, ShutdownSavesTheFrameSettingsExceptInRemoteMode) {
  {
    app::CRentaApp& a = Start();
    a.MainFrame()->ToolBar()->hide();
    a.ExitInstance(0);
    EXPECT_FALSE(a.Databases().Declarations().IsOpen());
    settings::IniFile ini(config.Str() + "QUILDXAN.INI");
    ini.Load();
    EXPECT_EQ(ini.GetInt("Aspecto", "BarTool", -1), 0);
  }
  apps.clear();
  WriteProfile("[Remota]\nRemota=1\n[Inicio]\nIntroduccion=FALSE\n");
  int exports = 0;
  app::CRentaApp& r = MakeApp(Options());
  r.SetRemoteExport([&] { ++exports; });
  ASSERT_EQ(r.InitInstance(), app::CRentaApp::Start::Running);
  r.MainFrame()->ToolBar()->hide();
  r.ExitInstance(0);
  EXPECT_EQ(exports, 1);
  settings::IniFile ini(config.Str() + "QUILDXAN.INI");
  ini.Load();
  EXPECT_EQ(ini.GetInt("Aspecto", "BarTool", -1), -1);
}

// The help window closes with its own button and with Escape wherever its keys are; Archivo >
// Salir closes it with every other window of the program, so that the process can end, and the
// profile is written by then.
TEST_F(AppTest, LeavingTheProgramClosesItsWindowsAndWritesTheProfile) {
  app::CRentaApp& a = Start();
  auto openHelp = [&] {
    EXPECT_TRUE(TriggerCommand(*a.MainFrame(), app::ID_HELP_FINDER));
    QPointer<platform::HelpViewer> help = platform::HelpViewer::Instance();
    EXPECT_TRUE(help->isVisible());
    // The window on screen becomes the active one, as the window manager makes it.
    QApplication::setActiveWindow(help);
    EXPECT_TRUE(qxtest::WaitActive(help));
    return help;
  };
  QPointer<platform::HelpViewer> help = openHelp();
  // Closed, the window hides at once and goes with the queue: one still on screen stays.
  const auto stillOpen = [&] { return help && help->isVisible(); };
  ASSERT_TRUE(help);
  ASSERT_NE(help->CloseButton(), nullptr);
  EXPECT_EQ(help->CloseButton()->text().remove(QLatin1Char('&')), QStringLiteral("Cerrar"));
  QTest::mouseClick(help->CloseButton(), Qt::LeftButton);
  EXPECT_TRUE(qxtest::WaitUntil([&] { return !help; }, stillOpen)) << "closed, the window goes";

  help = openHelp();
  ASSERT_TRUE(help && QApplication::focusWidget());
  EXPECT_EQ(QApplication::focusWidget()->window(), help.data());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(qxtest::WaitUntil([&] { return !help; }, stillOpen)) << "Escape closes the window";

  help = openHelp();
  ASSERT_TRUE(help);
  a.MainFrame()->ToolBar()->hide();
  ASSERT_TRUE(TriggerCommand(*a.MainFrame(), app::ID_APP_EXIT));
  EXPECT_TRUE(qxtest::WaitUntil([&] { return !help || !help->isVisible(); })) << "the help stays open";
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " \"" << w->windowTitle().toStdString() << "\"";
  settings::IniFile ini(config.Str() + "QUILDXAN.INI");
  ini.Load();
  EXPECT_EQ(ini.GetInt("Aspecto", "BarTool", -1), 0) << "the profile is written as the program ends";
  EXPECT_EQ(ini.GetString("Idioma", "IdiomaV", ""), "e");
}

TEST(CommandLine, OptionsSwitchesAndIgnoredArguments) {
  using app::ParseCommandLine;
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
  EXPECT_TRUE(ParseCommandLine({"/Embedding"}).embedding);
  EXPECT_TRUE(ParseCommandLine({"-automation"}).embedding);
  const app::CommandLine file = ParseCommandLine({"declaracion.ren"});
  EXPECT_FALSE(file.embedding || file.help || file.version);
  EXPECT_EQ(ParseCommandLine({"--screenshot", "a.png"}).screenshot, QStringLiteral("a.png"));
  EXPECT_FALSE(ParseCommandLine({"--screenshot"}).error.isEmpty());
}

TEST_F(AppTest, AnUnknownLanguageLetterKeepsTheProgramsOwnTexts) {
  WriteProfile("[Idioma]\nIdiomaV=x\n[Inicio]\nIntroduccion=FALSE\n");
  app::CRentaApp& a = Start();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front().text, QStringLiteral("No se ha podido cargar DLL de idioma. \nError: 2"));
  EXPECT_EQ(a.MainFrame()->MenuBarPopup(0)->title(), QStringLiteral("&Archivo"));
  EXPECT_EQ(a.MainFrame()->Action(app::ID_FILE_OPEN)->statusTip(), QStringLiteral("Abrir"));
  // One language throughout: the documents, the message tables and the help file follow the
  // texts shown, not the letter the profile could not give.
  EXPECT_EQ(a.InterfaceLanguage(), 'e');
  EXPECT_EQ(app::TextLanguage(), 'e');
}

// A declarations folder set in the profile is where the user's declarations are: it is read
// whether or not its text ends with a separator, and when the database is not there start-up
// shows string 82 and ends without creating anything (an empty store would hide the
// declarations).
TEST_F(AppTest, AConfiguredDeclarationsFolderIsReadWithOrWithoutItsSeparatorAndNeverCreated) {
  TempDir kept;
  {
    db::CAdoConnection c;
    ASSERT_TRUE(c.Open(kept.Str() + db::kDeclarationsFile, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(c));
    ASSERT_TRUE(c.Execute("INSERT INTO DATOSDEC (CLAVE, TIPODEC) VALUES ('GUARDADA', 2)"));
  }
  for (const std::string& folder : {kept.Path().string(), kept.Str()}) {
    SCOPED_TRACE(folder);
    WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Directorios]\nDirBDRed=" + folder + "\n");
    app::CRentaApp& a = MakeApp(Options());
    ASSERT_EQ(a.InitInstance(), app::CRentaApp::Start::Running);
    db::CAdoRecordset rs;
    EXPECT_TRUE(rs.Open("DATOSDEC", &a.Databases().Declarations()));
    EXPECT_EQ(rs.GetRecordCount(), 1);
    a.ExitInstance(0);
  }
  EXPECT_FALSE(std::filesystem::exists(kept.Path().string() + db::kDeclarationsFile));  // no sibling
  EXPECT_FALSE(std::filesystem::exists(data.Path() / db::kDeclarationsFile));

  TempDir empty;
  for (const std::string& folder : {empty.Str(), empty.Str() + "missing/"}) {
    SCOPED_TRACE(folder);
    messages.clear();
    WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Directorios]\nDirBDRed=" + folder + "\n");
    const int runsBefore = index.runs;
    app::CRentaApp& a = MakeApp(Options());
    EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Failed);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, app::Text(app::kStrDbRed, 'e'));
    EXPECT_EQ(index.runs, runsBefore);
    EXPECT_FALSE(std::filesystem::exists(folder + db::kDeclarationsFile));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / db::kDeclarationsFile));
    a.ExitInstance(1);
  }
  EXPECT_FALSE(std::filesystem::exists(empty.Path() / "missing"));

}

// Remote mode on a shared folder that is not there (a share not mounted, a folder renamed), or that
// holds no store (a share not mounted over an empty folder, a store renamed): the start names what
// it does not find and asks before it makes anything, in the profile's language. No (the answer of
// the Return key) makes nothing, the program does not open, and that question is all it says; Yes
// makes the folder and a new store, and the program opens on it.
TEST_F(AppTest, ARemoteStoreThatIsNotThereIsNamedAndMadeOnlyOnTheUsersYes) {
  TempDir parent;
  const std::string folder = parent.Str() + "compartida/";
  const struct {
    const char* what;
    bool folderThere;
    int question;
    std::string named;
  } cases[] = {
      {"the folder gone", false, app::kStrStoreFolderMissing, folder},
      {"the folder without its store", true, app::kStrStoreFileMissing, folder + db::kDeclarationsFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    if (c.folderThere) std::filesystem::create_directory(folder);
    WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Idioma]\nIdiomaV=c\n[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" +
                 folder + "\n");
    for (const int answer : {kPlainNo, kPlainYes}) {
      newStoreAnswer = answer;
      messages.clear();
      app::CRentaApp& a = MakeApp(Options());
      const app::CRentaApp::Start start = a.InitInstance();
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.front().text, app::Text(c.question, 'c').arg(QString::fromStdString(c.named)));
      EXPECT_EQ(messages.front().buttons, static_cast<int>(PlainButtons::YesNo));
      if (answer == kPlainNo) {
        EXPECT_EQ(start, app::CRentaApp::Start::Failed);
        EXPECT_EQ(messages.size(), 1u) << messages.back().text.toStdString();
        EXPECT_EQ(std::filesystem::exists(folder), c.folderThere);
        if (c.folderThere) {
          EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no store, no lock";
        }
        EXPECT_FALSE(a.Databases().Declarations().IsOpen());
      } else {
        EXPECT_EQ(start, app::CRentaApp::Start::Running);
        EXPECT_EQ(messages.size(), 1u) << messages.back().text.toStdString();
        EXPECT_TRUE(std::filesystem::exists(folder + db::kDeclarationsFile));
        EXPECT_TRUE(a.Databases().Declarations().IsOpen());
      }
      a.ExitInstance(start == app::CRentaApp::Start::Running ? 0 : 1);
    }
  }
}

// A declarations folder the user may not read (nor list what it holds): the start says so once,
// naming it, whether or not in remote mode, and makes nothing there (no lock, no store).
TEST_F(AppTest, ADeclarationsFolderTheUserMayNotReadIsNamedOnceAndNothingIsMade) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every folder (TwoMembersTest tries it as a member)";
  TempDir shared;
  for (const char* remote : {"0", "1"}) {
    SCOPED_TRACE(std::string("remote ") + remote);
    WriteProfile(std::string("[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=") + remote +
                 "\n[Directorios]\nDirBDRed=" + shared.Str() + "\n");
    ASSERT_EQ(::chmod(shared.Path().c_str(), 0300), 0);
    messages.clear();
    app::CRentaApp& a = MakeApp(Options());
    EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Failed);
    ASSERT_EQ(::chmod(shared.Path().c_str(), 0700), 0);
    ASSERT_EQ(messages.size(), 1u) << messages.back().text.toStdString();
    EXPECT_EQ(messages.front().text, app::Text(app::kStrStoreUnreadable, 'e').arg(QString::fromStdString(shared.Str())));
    EXPECT_EQ(messages.front().icon, app::kIconStop);
    EXPECT_TRUE(std::filesystem::is_empty(shared.Path()));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / db::kDeclarationsFile));
    a.ExitInstance(1);
  }
}

// What stands at the name of a store in a folder set in the profile and can be no store (a folder,
// a pipe, a link to a store on a share not mounted) is named in one message, in or out of remote
// mode and whatever the answer to making a new store would be; nothing is made, in the folder (no
// store, no lock) or through the link.
TEST_F(AppTest, AStoresNameThatHoldsNoStoreIsNamedInOneMessageAndNothingIsMade) {
  TempDir shared, elsewhere;
  const std::string store = shared.Str() + db::kDeclarationsFile;
  const std::string target = elsewhere.Str() + db::kDeclarationsFile;
  const struct {
    const char* what;
    std::function<void()> put;
    int text;
    QStringList named;
  } cases[] = {
      {"a folder", [&] { std::filesystem::create_directory(store); }, app::kStrStoreIsFolder,
       {QString::fromStdString(store)}},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0); }, app::kStrStoreNotAFile,
       {QString::fromStdString(store)}},
      {"a link to nothing", [&] { std::filesystem::create_symlink(target, store); }, app::kStrStoreLinkNowhere,
       {QString::fromStdString(store), QString::fromStdString(target)}},
  };
  newStoreAnswer = kPlainYes;
  for (const auto& c : cases)
    for (const char* remote : {"1", "0"}) {
      SCOPED_TRACE(std::string(c.what) + ", remote " + remote);
      std::filesystem::remove_all(store);
      c.put();
      WriteProfile(std::string("[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=") + remote +
                   "\n[Directorios]\nDirBDRed=" + shared.Str() + "\n");
      messages.clear();
      app::CRentaApp& a = MakeApp(Options());
      EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Failed);
      QStringList said;
      for (const auto& m : messages) said << m.text;
      ASSERT_EQ(messages.size(), 1u) << said.join(u'|').toStdString();
      QString expected = app::Text(c.text, 'e');
      for (const QString& n : c.named) expected = expected.arg(n);
      EXPECT_EQ(messages.front().text, expected);
      EXPECT_EQ(messages.front().icon, app::kIconStop);
      std::vector<std::string> left;
      for (const auto& e : std::filesystem::directory_iterator(shared.Path())) left.push_back(e.path().filename().string());
      EXPECT_EQ(left, std::vector<std::string>{db::kDeclarationsFile}) << "nothing made beside what stands there";
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target))) << "a store made through the link";
      EXPECT_FALSE(std::filesystem::exists(data.Path() / db::kDeclarationsFile));
      a.ExitInstance(1);
    }
}

// What takes the store's name while the question whether to make a new store is on screen (a link
// to a file elsewhere that is not there, a folder, a pipe) is named as the start names it before
// the question, once the user has said yes: the start stops, and nothing is made, neither where the
// link leads nor beside what stands there. A store made there meanwhile (another member's start)
// is opened as it is, with what it holds.
TEST_F(AppTest, WhatTakesTheStoresNameWhileTheQuestionIsOnScreenIsNamedAndNothingIsMadeThrough) {
  TempDir shared, elsewhere;
  const std::string store = shared.Str() + db::kDeclarationsFile;
  const std::string target = elsewhere.Str() + db::kDeclarationsFile;
  const struct {
    const char* what;
    std::function<void()> put;
    int text;  // 0: the store is opened
    QStringList named;
  } cases[] = {
      {"a link to a store elsewhere that is not there", [&] { std::filesystem::create_symlink(target, store); },
       app::kStrStoreLinkNowhere, {QString::fromStdString(store), QString::fromStdString(target)}},
      {"a folder", [&] { std::filesystem::create_directory(store); }, app::kStrStoreIsFolder,
       {QString::fromStdString(store)}},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0); }, app::kStrStoreNotAFile,
       {QString::fromStdString(store)}},
      {"another member's new store",
       [&] {
         db::CAdoConnection other;
         ASSERT_TRUE(other.Open(store, db::OpenMode::Create));
         ASSERT_TRUE(db::CreateDeclarationsSchema(other));
         ASSERT_TRUE(store::DeclarationStore(other).Create("ALTA DEL OTRO", store::kKindForm100));
       },
       0, {}},
  };
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" + shared.Str() + "\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(store);
    std::filesystem::remove(shared.Path() / app::SingleInstance::kLockFileName);
    int asked = 0;
    answers.plainAnswer = [&](const PlainMessage& m) {
      if (m.buttons != PlainButtons::YesNo) return kPlainOk;
      ++asked;
      c.put();
      return kPlainYes;
    };
    messages.clear();
    app::CRentaApp& a = MakeApp(Options());
    const app::CRentaApp::Start start = a.InitInstance();
    EXPECT_EQ(asked, 1);
    QStringList said;
    for (const auto& m : messages) said << m.text;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().text, app::Text(app::kStrStoreFileMissing, 'e').arg(QString::fromStdString(store)));
    if (c.text) {
      EXPECT_EQ(start, app::CRentaApp::Start::Failed);
      ASSERT_EQ(messages.size(), 2u) << said.join(u'|').toStdString();
      QString expected = app::Text(c.text, 'e');
      for (const QString& n : c.named) expected = expected.arg(n);
      EXPECT_EQ(messages.back().text, expected);
      EXPECT_EQ(messages.back().icon, app::kIconStop);
      EXPECT_FALSE(a.Databases().Declarations().IsOpen());
      std::vector<std::string> left;
      for (const auto& e : std::filesystem::directory_iterator(shared.Path())) left.push_back(e.path().filename().string());
      EXPECT_EQ(left, std::vector<std::string>{db::kDeclarationsFile}) << "nothing made beside what stands there";
      EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path())) << "a store made through the link";
    } else {
      EXPECT_EQ(start, app::CRentaApp::Start::Running);
      EXPECT_EQ(messages.size(), 1u) << said.join(u'|').toStdString();
      ASSERT_TRUE(a.Databases().Declarations().IsOpen());
      EXPECT_TRUE(store::DeclarationStore(a.Databases().Declarations()).Exists("ALTA DEL OTRO"));
    }
    EXPECT_FALSE(std::filesystem::exists(data.Path() / db::kDeclarationsFile));
    a.ExitInstance(start == app::CRentaApp::Start::Running ? 0 : 1);
  }
}

// A link to another store put at the store's name while the question whether to make a new one is
// on screen, in the program's own message window: "Sí" opens nothing through it. The start names
// the link and where it leads, and stops; the store it leads to is left byte for byte as it was.
TEST_F(AppTest, ALinkToAStorePutAtTheNameWhileTheQuestionIsOnScreenIsNamedAndNothingIsOpenedThroughIt) {
  TempDir shared, elsewhere;
  const std::string store = shared.Str() + db::kDeclarationsFile;
  const std::string target = elsewhere.Str() + db::kDeclarationsFile;
  {
    db::CAdoConnection other;
    ASSERT_TRUE(other.Open(target, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(other));
    ASSERT_TRUE(store::DeclarationStore(other).Create("DE OTRA CARPETA", store::kKindForm100));
  }
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes(target);
  ASSERT_FALSE(before.empty());
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" + shared.Str() + "\n");
  ui::CDialogMessages programs;
  ui::ScopedMessageService realBoxes(programs);
  QStringList shown;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    shown << box->text();
    if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
      std::filesystem::create_symlink(target, store);
      QTest::mouseClick(yes, Qt::LeftButton);
    } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      QTest::mouseClick(ok, Qt::LeftButton);
    }
  });
  watch.start(5);
  app::CRentaApp& a = MakeApp(Options());
  const app::CRentaApp::Start start = a.InitInstance();
  watch.stop();
  EXPECT_EQ(start, app::CRentaApp::Start::Failed);
  ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
  EXPECT_EQ(shown[0], app::Text(app::kStrStoreFileMissing, 'e').arg(QString::fromStdString(store)));
  EXPECT_EQ(shown[1], app::Text(app::kStrStoreLinkTookName, 'e')
                          .arg(QString::fromStdString(store), QString::fromStdString(target)));
  EXPECT_FALSE(a.Databases().Declarations().IsOpen());
  EXPECT_EQ(bytes(target), before) << "the store the link leads to was written";
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(shared.Path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{db::kDeclarationsFile}) << "nothing made beside the link";
  std::vector<std::string> there;
  for (const auto& e : std::filesystem::directory_iterator(elsewhere.Path())) there.push_back(e.path().filename().string());
  EXPECT_EQ(there, std::vector<std::string>{db::kDeclarationsFile}) << "nothing made beside the store linked to";
  a.ExitInstance(1);
}

// The file opened as the store is the file judged at its name. Another member puts another store
// at the name after the look (a link to a store outside the share, or that store moved there): as
// the opening is about to judge the file and again as it is about to open it; at the first stat of
// the name once the new store stands there (the look that judges it is one, and what follows it
// another); and just before the engine opens the name to write it, after every look of the
// program. Each time the start names what happened in the program's own message window and stops,
// and nothing is written into the store put there nor into the one judged. Both with the question
// whether to make a new store answered, and with a store already there.
TEST_F(AppTest, AStorePutAtTheNameWhileTheStartOpensItIsNamedAndNothingIsWrittenIntoIt) {
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto makeStore = [](const std::string& path, const char* name) {
    db::CAdoConnection other;
    ASSERT_TRUE(other.Open(path, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(other));
    ASSERT_TRUE(store::DeclarationStore(other).Create(name, store::kKindForm100));
  };
  enum class Moment {
    BeforeTheLook,        // the opening's own step before it judges the file
    BeforeTheOpening,     // and before it opens it
    AtTheStat,            // the first stat of the name once a file stands there
    AtTheEnginesOpening,  // the engine's opening of the name to write it
  };
  struct Case {
    const char* what;
    bool storeThere;  // false: the question is answered Yes and a new store is made
    Moment moment;
    bool asLink;  // a link to the other store, or the other store moved to the name
  };
  const Case cases[] = {
      {"new store, a link, before the look", false, Moment::BeforeTheLook, true},
      {"new store, a link, before the opening", false, Moment::BeforeTheOpening, true},
      {"new store, a file, before the look", false, Moment::BeforeTheLook, false},
      {"new store, a file, before the opening", false, Moment::BeforeTheOpening, false},
      {"new store, a link, at the stat after the look", false, Moment::AtTheStat, true},
      {"new store, a file, at the stat after the look", false, Moment::AtTheStat, false},
      {"new store, a link, at the engine's opening", false, Moment::AtTheEnginesOpening, true},
      {"new store, a file, at the engine's opening", false, Moment::AtTheEnginesOpening, false},
      {"a store there, a link, before the look", true, Moment::BeforeTheLook, true},
      {"a store there, a link, before the opening", true, Moment::BeforeTheOpening, true},
      {"a store there, a file, before the opening", true, Moment::BeforeTheOpening, false},
      {"a store there, a link, at the engine's opening", true, Moment::AtTheEnginesOpening, true},
      {"a store there, a file, at the engine's opening", true, Moment::AtTheEnginesOpening, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir shared, elsewhere;
    const std::string store = shared.Str() + db::kDeclarationsFile;
    const std::string target = elsewhere.Str() + db::kDeclarationsFile;
    makeStore(target, "DE OTRA CARPETA");
    if (c.storeThere) makeStore(store, "LA DE AQUI");
    const std::string other = bytes(target);
    const std::string judged = c.storeThere ? bytes(store) : std::string();
    WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" + shared.Str() + "\n");
    bool swapped = false;
    const auto swap = [&] {
      swapped = true;
      std::filesystem::rename(store, shared.Str() + "judged.db");
      if (c.asLink)
        std::filesystem::create_symlink(target, store);
      else
        std::filesystem::rename(target, store);
    };
    int step = 0;
    db::OnStoreNameJudged([&](const std::string&) {
      ++step;
      if ((step == 1 && c.moment == Moment::BeforeTheLook) || (step == 2 && c.moment == Moment::BeforeTheOpening))
        swap();
    });
    // Another member's moves, between two of the start's file calls.
    qxtest::FileCallSeam between([&](const qxtest::FileCall& call) {
      if (swapped || call.path != store) return true;
      struct stat there {};
      if (c.moment == Moment::AtTheStat && call.name == "stat" && ::lstat(store.c_str(), &there) == 0) swap();
      if (c.moment == Moment::AtTheEnginesOpening && call.name == "open" && (call.flags & O_ACCMODE) != O_RDONLY)
        swap();
      return true;
    });
    ui::CDialogMessages programs;
    ui::ScopedMessageService realBoxes(programs);
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      shown << box->text();
      if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        QTest::mouseClick(yes, Qt::LeftButton);
      else if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    watch.start(5);
    app::CRentaApp& a = MakeApp(Options());
    const app::CRentaApp::Start start = a.InitInstance();
    watch.stop();
    db::OnStoreNameJudged({});
    EXPECT_TRUE(swapped) << "the moment never came";
    EXPECT_EQ(start, app::CRentaApp::Start::Failed);
    EXPECT_FALSE(a.Databases().Declarations().IsOpen());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.back(), c.asLink ? app::Text(app::kStrStoreChangedToLink, 'e')
                                           .arg(QString::fromStdString(store), QString::fromStdString(target))
                                     : app::Text(app::kStrStoreChanged, 'e').arg(QString::fromStdString(store)));
    EXPECT_EQ(bytes(c.asLink ? target : store), other) << "the store put at the name was written";
    if (c.storeThere) {
      EXPECT_EQ(bytes(shared.Str() + "judged.db"), judged) << "the store judged was written";
    }
    a.ExitInstance(1);
  }
}

// A pipe put at the store's name (the store moved away) at any moment of the start, before each
// file call the start makes on that name in turn, is never waited on: the start that has not yet
// opened the store names it and stops, lock and all, and the store moved away is left byte for
// byte as it was; nothing opens the pipe in a way that would wait for someone to write it.
TEST_F(AppTest, APipePutAtTheStoresNameAtAnyMomentOfTheStartIsNeverWaitedOn) {
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  TempDir shared;
  const std::string store = shared.Str() + db::kDeclarationsFile;
  const std::string aside = shared.Str() + "apartado.db";
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" + shared.Str() + "\n");
  const QString named = QString::fromStdString(store);
  // Bounded by the calls a start makes on the name: the walk ends at the first start that makes
  // fewer.
  bool walked = false;
  for (int moment = 1; !walked && moment < 400; ++moment) {
    SCOPED_TRACE("the pipe before call " + std::to_string(moment) + " on the name");
    std::filesystem::remove(store);
    std::filesystem::remove(aside);
    std::filesystem::remove(shared.Path() / app::SingleInstance::kLockFileName);
    {
      db::CAdoConnection made;
      ASSERT_TRUE(made.Open(store, db::OpenMode::Create));
      ASSERT_TRUE(db::CreateDeclarationsSchema(made));
      ASSERT_TRUE(store::DeclarationStore(made).Create("LA DE AQUI", store::kKindForm100));
    }
    const std::string before = bytes(store);
    int calls = 0;
    bool put = false, openedBefore = false;
    std::string waited;
    qxtest::FileCallSeam between([&](const qxtest::FileCall& call) {
      if (call.path != store) return true;
      if (++calls == moment) {
        std::filesystem::rename(store, aside);
        EXPECT_EQ(::mkfifo(store.c_str(), 0600), 0);
        put = true;
      }
      struct stat there {};
      // An opening of a pipe made to wait: refused here, so that the test ends and says so.
      if (call.name == "open" || call.name == "fopen") {
        if (::lstat(store.c_str(), &there) == 0 && S_ISFIFO(there.st_mode) && !(call.flags & O_NONBLOCK)) {
          waited = std::string(call.name) + " with flags " + std::to_string(call.flags);
          return false;
        }
        if (!put && (call.flags & O_ACCMODE) != O_RDONLY) openedBefore = true;
      }
      return true;
    });
    messages.clear();
    app::CRentaApp& a = MakeApp(Options());
    const app::CRentaApp::Start start = a.InitInstance();
    EXPECT_EQ(waited, "") << "the start would have waited on the pipe";
    if (!put) {
      walked = true;
      EXPECT_EQ(start, app::CRentaApp::Start::Running) << "with nothing put at the name";
    } else if (!openedBefore) {
      EXPECT_EQ(start, app::CRentaApp::Start::Failed);
      EXPECT_FALSE(a.Databases().Declarations().IsOpen());
      QStringList said;
      for (const auto& m : messages) said << m.text;
      ASSERT_FALSE(messages.empty());
      EXPECT_TRUE(messages.back().text == app::Text(app::kStrStoreNotAFile, 'e').arg(named) ||
                  messages.back().text == app::Text(app::kStrStoreChanged, 'e').arg(named))
          << said.join(u'|').toStdString();
      EXPECT_EQ(bytes(aside), before) << "the store moved away was written";
    }
    struct stat there {};
    if (put) {
      EXPECT_TRUE(::lstat(store.c_str(), &there) == 0 && S_ISFIFO(there.st_mode)) << "the pipe was replaced";
    }
    a.ExitInstance(start == app::CRentaApp::Start::Running ? 0 : 1);
    apps.clear();
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(walked);
}

// An embedded start that no client takes ends by itself after its wait.
TEST_F(AppTest, AnEmbeddedStartWithNoClientEndsAfterItsWait) {
  app::AppOptions o = Options();
  o.embedding = true;
  o.embeddingWaitMs = 10;
  std::vector<int> quits;
  o.quit = [&](int code) { quits.push_back(code); };
  app::CRentaApp& a = MakeApp(o);
  ASSERT_EQ(a.InitInstance(), app::CRentaApp::Start::Embedded);
  EXPECT_TRUE(qxtest::WaitUntil([&] { return !quits.empty(); }));
  EXPECT_EQ(quits, std::vector<int>{0});
  EXPECT_FALSE(a.MainFrame()->isVisible());
}

namespace {

// The declarations index as the program runs it: a modal dialog that only a user ends.
struct ModalIndex : app::IDeclarationsIndex {
  int runs = 0;
  int paints = 0;  // of the index window itself
  struct PaintCount : QObject {
    int* paints;
    explicit PaintCount(int* p) : paints(p) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*paints;
      return false;
    }
  };
  app::IndexChoice Run(QWidget* parent, bool) override {
    ++runs;
    QDialog d(parent);
    d.setModal(true);
    PaintCount count(&paints);
    d.installEventFilter(&count);
    const bool ok = d.exec() == QDialog::Accepted;
    return {ok ? app::IndexChoice::Ok : app::IndexChoice::Cancel, false, {}, false};
  }
};

}  // namespace

// The start-up timing and the screenshots run unattended on a fresh profile: the introduction
// is not waited for, the run's action comes once the index has been painted, and then start-up
// ends.
TEST_F(AppTest, AnUnattendedStartReachesTheIndexRunsItsActionAndEnds) {
  struct Case {
    const char* name;
    bool modalIndex;
  };
  for (const Case& c : {Case{"modal index", true}, Case{"index that returns at once", false}}) {
    SCOPED_TRACE(c.name);
    TempDir freshConfig;
    ModalIndex modal;
    app::AppOptions o = Options();
    o.profilePath = freshConfig.Str() + "QUILDXAN.INI";
    o.runIntroduction = nullptr;  // no one scripts it: it would wait for a user
    int actions = 0;
    bool fromInsideTheIndex = false;
    int paintsBefore = 0;
    o.atIndex = [&] {
      ++actions;
      fromInsideTheIndex = QApplication::activeModalWidget() != nullptr;
      paintsBefore = modal.paints;
    };
    app::CRentaApp& a = MakeApp(o);
    if (c.modalIndex) a.SetDeclarationsIndex(&modal);
    // A start-up that blocks regardless is ended here, and that is the failure.
    bool blocked = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      blocked = true;
      for (QWidget* w; (w = QApplication::activeModalWidget()) && w->close();) {
      }
    });
    watchdog.start(20000);
    EXPECT_EQ(a.InitInstance(), app::CRentaApp::Start::Running);
    EXPECT_FALSE(blocked);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(fromInsideTheIndex, c.modalIndex);
    // The index is on the screen when the action runs: a timing that ends there counts its painting.
    if (c.modalIndex) {
      EXPECT_GE(paintsBefore, 1);
    }
    EXPECT_EQ(c.modalIndex ? modal.runs : index.runs, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(introRuns, 0);
    a.ExitInstance(0);
    index.runs = 0;
  }
}

// A store the program can only read is said once at start-up, before anything is typed; the
// program runs on (declarations can still be looked at).
TEST_F(AppTest, AReadOnlyStoreIsReportedOnceAtStartUp) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  WriteProfile("[Inicio]\nIntroduccion=FALSE\n");
  Start();
  apps.back()->ExitInstance(0);
  apps.clear();
  namespace fs = std::filesystem;
  const fs::path store = data.Path() / "DatRed.db";
  fs::permissions(store, fs::perms::owner_read);
  fs::permissions(data.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  messages.clear();
  index.runs = 0;
  app::CRentaApp& a = Start();
  fs::permissions(data.Path(), fs::perms::owner_all);
  fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(a.Databases().Declarations().IsOpen());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().text, app::Text(app::kStrStoreReadOnly, 'e'));
  EXPECT_EQ(index.runs, 1);
}

// A profile far larger than any profile is not read at start-up: the user is told so, with its
// name, the program runs on the defaults, and the file is still as it was when the program ends.
TEST_F(AppTest, AnOversizedProfileIsToldAndLeftAsItWas) {
  const std::string head = "[Aspecto]\nZoom=2.0\n";
  const std::string profile = config.Str() + "QUILDXAN.INI";
  WriteProfile(head + std::string(settings::IniFile::kMaxBytes * 4, ';') + "\n");
  const auto size = std::filesystem::file_size(profile);
  messages.clear();
  app::CRentaApp& a = Start();
  a.ExitInstance(0);
  apps.clear();
  int said = 0;
  for (const app::ShellMessage& m : messages)
    said += m.text == app::Text(app::kStrProfileTooLarge, 'e')
                          .arg(QString::fromStdString(profile))
                          .arg(static_cast<qulonglong>(settings::IniFile::kMaxBytes >> 10));
  EXPECT_EQ(said, 1);
  EXPECT_EQ(std::filesystem::file_size(profile), size);
  std::ifstream in(profile, std::ios::binary);
  std::string start(head.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(start, head);
}

// A config folder the program cannot write is said once in a run, not at every save.
TEST_F(AppTest, AnUnwritableConfigFolderIsSaidOnce) {
  std::ofstream(config.Path() / "notafolder") << "x";
  app::AppOptions o = Options();
  o.profilePath = config.Str() + "notafolder/QUILDXAN.INI";
  app::CRentaApp& a = MakeApp(o);
  ASSERT_EQ(a.InitInstance(), app::CRentaApp::Start::Running);
  a.ExitInstance(0);
  int said = 0;
  for (const app::ShellMessage& m : messages) said += m.text == app::Text(app::kStrProfileUnwritable, 'e');
  EXPECT_EQ(said, 1);
}
