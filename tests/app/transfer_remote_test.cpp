// Declarations carried out of and into the store: export and import through transfer files, last
// year's wealth-tax store, and remote mode's local copies across runs and machines.
#include "wiring_fixture.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QListWidget>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "app/program_assembly.h"
#include "app/store_commands.h"
#include "blocks/form100.h"
#include "blocks/form100_e5.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "data/store_fixture.h"
#include "forms/pages/ord003.h"
#include "forms/pages/ord004.h"
#include "forms/pages/ord005.h"
#include "forms/print/trial_preview.h"
#include "platform/strings.h"
#include "platform/texts.h"
#include "support/untried.h"
#include "ui/double_edit.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/store/transfer_dialogs.h"
#include "wizards/asistente_datos_fiscales.h"

namespace apptest::wiring {
namespace {

// Export to a transfer file and import back, through the commands and their dialogs.
TEST_F(WiringTest, ExportAndImportThroughTheCommands) {
  script.push_back(Cancel());
  CRentaApp& a = Start();
  store::DeclarationStore& s = assembly->Store();
  ASSERT_TRUE(s.Create(kIncome, store::kKindForm100));
  ASSERT_TRUE(s.Create(kRenamed, store::kKindForm714));
  const std::string file = data.Str() + "copia.ren";

  script.push_back([](QDialog& d) {
    auto& list = dynamic_cast<ui::store_dlg::CExportacionDlg&>(d);
    list.SelectAll(true);
    list.accept();
    return list.result();
  });
  // The first file chooser of a run starts in the user's home, not in a folder of the program.
  script.push_back([chosen = FileChosen(file)](QDialog& d) {
    EXPECT_EQ(dynamic_cast<QFileDialog&>(d).directory(), QDir::home());
    return chosen(d);
  });
  Trigger(ID_EXPORT);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(a.LastTransferPath(), QString::fromStdString(file));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text.toStdString(), platform::Text(store::text::kExported));
  EXPECT_EQ(messages.back().icon, app::kIconInfo) << "a success is no warning";

  ASSERT_TRUE(s.Delete(kIncome, false));
  ASSERT_TRUE(s.Delete(kRenamed, false));
  script.push_back(FileChosen(file));
  script.push_back([](QDialog& d) {
    auto& list = dynamic_cast<ui::store_dlg::CImportacionDlg&>(d);
    list.SelectAll(true);
    list.accept();
    return list.result();
  });
  Trigger(ID_IMPORT);
  EXPECT_EQ(StoredKeys(), (std::vector<std::string>{kIncome, kRenamed}));
  EXPECT_EQ(messages.back().text.toStdString(), platform::Text(store::text::kImported));
}

// "Importación Patrimonio 2002" through its command: the file chosen, last year's declarations
// listed and one imported; a file whose DATOSDEC is a view (over last year's rows or over a
// query without end) or of other columns is refused at once with its message, its list never
// shows and nothing of it is imported.
TEST_F(WiringTest, LastYearsImportRefusesStoresItCannotReadSafely) {
  script.push_back(Cancel());
  Start();
  const std::string refused = platform::Text(store::previous::kRefused);
  const auto good = storetest::GoodLastYearStore();
  const std::string goodPath = data.Str() + "DatRed2002.db";
  ASSERT_TRUE(storetest::WriteLastYearStore(goodPath, good.sql));
  script.push_back(FileChosen(goodPath));
  QStringList listed;
  script.push_back([&listed](QDialog& d) {
    auto& dlg = dynamic_cast<ui::store_dlg::CImportacionPatrimonioDlg&>(d);
    for (int i = 0; i < dlg.List()->count(); ++i) listed << dlg.List()->item(i)->text();
    dlg.List()->item(0)->setSelected(true);
    QTest::mouseClick(dlg.AcceptButton(), Qt::LeftButton);
    return dlg.result();
  });
  Trigger(ID_IMPORT_LAST_YEAR);
  EXPECT_EQ(listed, QStringList{QStringLiteral("ALFA")});
  ASSERT_EQ(StoredKeys(), std::vector<std::string>{"ALFA"});
  EXPECT_EQ(StoredBlock("ALFA")[6286], 0x77);
  EXPECT_EQ(messages.back().text.toStdString(), platform::Text(store::text::kImported));
  ASSERT_TRUE(assembly->Store().Delete("ALFA", false));

  for (const auto& [what, sql] : storetest::HostileLastYearStores()) {
    SCOPED_TRACE(what);
    const std::string path = data.Str() + "hostil.db";
    ASSERT_TRUE(storetest::WriteLastYearStore(path, sql));
    ExpectLastYearRefused(path, refused);
  }
}

// Each entry of a folder by its name: its kind, size, time of its last change and its file number,
// so that a file written, replaced or added shows (without reading stores of a hundred megabytes).
std::map<std::string, std::string> Listing(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    entries[e.path().filename().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                                             std::to_string(st.st_mtim.tv_sec) + "." +
                                             std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ino);
  }
  return entries;
}

// Last year's store of `n` wealth-tax rows keyed by the SQL expression `key` of their number i.
std::string LastYearRows(std::size_t n, const std::string& key) {
  return std::string("CREATE TABLE DATOSDEC ") + storetest::kLastYearColumns +
         "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) +
         ") INSERT INTO DATOSDEC SELECT " + key + ", 3, '0', x'00' FROM n";
}

// Last year's stores larger than any store of declarations are refused with their message, their
// list never shown, nothing imported and nothing written beside them: 99,999 rows of names of 999
// bytes sharing their first 990, and one row more than the bound on rows. A store of as many rows
// as the bound allows is listed whole.
TEST_F(WiringTest, LastYearsStoresBeyondAnyStoreAreRefusedAndOneWithinIsListedWhole) {
  script.push_back(Cancel());
  Start();
  const std::filesystem::path folder = data.Path() / "anterior";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "DatRed2002.db").string();
  const std::size_t bound = store::previous::kMaxLastYearRows;
  const auto rows = LastYearRows;
  const struct {
    const char* what;
    std::string sql;
  } refused[] = {
      {"99,999 names of 999 bytes", rows(99'999, "printf('%.990c%09d', 'N', i)")},
      {"a row more than the bound", rows(bound + 1, "'D' || i")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(storetest::WriteLastYearStore(path, c.sql));
    const auto before = Listing(folder);
    ExpectLastYearRefused(path, platform::Text(store::previous::kTooLarge));
    EXPECT_EQ(Listing(folder), before);
  }

  ASSERT_TRUE(storetest::WriteLastYearStore(path, rows(bound, "printf('D%04d', i)")));
  script.push_back(FileChosen(path));
  int listed = 0;
  QString first, last;
  script.push_back([&](QDialog& d) {
    auto& dlg = dynamic_cast<ui::store_dlg::CImportacionPatrimonioDlg&>(d);
    listed = dlg.List()->count();
    first = dlg.List()->item(0)->text();
    last = dlg.List()->item(listed - 1)->text();
    return static_cast<int>(QDialog::Rejected);
  });
  messages.clear();
  Trigger(ID_IMPORT_LAST_YEAR);
  EXPECT_EQ(listed, static_cast<int>(bound));
  EXPECT_EQ(first, QStringLiteral("D0001"));
  EXPECT_EQ(last, QStringLiteral("D1000"));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(StoredKeys().empty());
}

// An office whose profile lets its store hold more declarations than that bound kept as many last
// year: last year's store of as many rows as the profile allows is listed whole, and its
// declarations import; one of a row more is refused.
TEST_F(WiringTest, LastYearsStoreIsBoundedByWhatTheProfileAllows) {
  constexpr std::size_t kAllowed = 1'500;
  static_assert(kAllowed > store::previous::kMaxLastYearRows);
  WriteProfile("[Parametros]\nMaxDeclar=" + std::to_string(kAllowed) + "\n");
  script.push_back(Cancel());
  Start();
  const std::filesystem::path folder = data.Path() / "anterior";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "DatRed2002.db").string();

  ASSERT_TRUE(storetest::WriteLastYearStore(path, LastYearRows(kAllowed + 1, "printf('D%04d', i)")));
  ExpectLastYearRefused(path, platform::Text(store::previous::kTooLarge));

  ASSERT_TRUE(storetest::WriteLastYearStore(path, LastYearRows(kAllowed, "printf('D%04d', i)")));
  script.push_back(FileChosen(path));
  int listed = 0;
  QString last;
  script.push_back([&](QDialog& d) {
    auto& dlg = dynamic_cast<ui::store_dlg::CImportacionPatrimonioDlg&>(d);
    listed = dlg.List()->count();
    last = dlg.List()->item(listed - 1)->text();
    dlg.List()->item(listed - 1)->setSelected(true);
    QTest::mouseClick(dlg.AcceptButton(), Qt::LeftButton);
    return dlg.result();
  });
  messages.clear();
  Trigger(ID_IMPORT_LAST_YEAR);
  EXPECT_EQ(listed, static_cast<int>(kAllowed));
  EXPECT_EQ(last, QStringLiteral("D1500"));
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{"D1500"});
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text.toStdString(), platform::Text(store::text::kImported));
}

// A profile's MaxDeclar past what the profile's numbers hold is taken as the largest they hold,
// never as its low bits (4294967306 would be ten): last year's twelve declarations import whole.
TEST_F(WiringTest, AMaxDeclarPastItsRangeLetsLastYearsDeclarationsImport) {
  script.push_back(Cancel());
  CRentaApp& a = Start();
  const std::string path = data.Str() + "DatRed2002.db";
  ASSERT_TRUE(storetest::WriteLastYearStore(path, LastYearRows(12, "printf('D%02d', i)")));
  for (const char* typed : {"99999999999", "4294967306"}) {
    SCOPED_TRACE(typed);
    WriteProfile(std::string("[Parametros]\nMaxDeclar=") + typed + "\n");
    EXPECT_EQ(a.Profile().MaxDeclarations(), std::numeric_limits<int>::max());
    for (const std::string& key : StoredKeys()) ASSERT_TRUE(assembly->Store().Delete(key, false));
    script.push_back(FileChosen(path));
    int listed = 0;
    script.push_back([&](QDialog& d) {
      auto& dlg = dynamic_cast<ui::store_dlg::CImportacionPatrimonioDlg&>(d);
      listed = dlg.List()->count();
      for (int i = 0; i < listed; ++i) dlg.List()->item(i)->setSelected(true);
      QTest::mouseClick(dlg.AcceptButton(), Qt::LeftButton);
      return dlg.result();
    });
    messages.clear();
    Trigger(ID_IMPORT_LAST_YEAR);
    EXPECT_EQ(listed, 12);
    EXPECT_EQ(StoredKeys().size(), 12u);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text.toStdString(), platform::Text(store::text::kImported));
  }
}

// A profile's MaxDeclar below zero allows no declaration: confirming last year's declarations is
// refused with the store-full message and that limit, nothing is imported, and the dialog stays
// for the user to cancel.
TEST_F(WiringTest, ANegativeMaxDeclarImportsNothingAndTheDialogStays) {
  WriteProfile("[Parametros]\nMaxDeclar=-3\n");
  script.push_back(Cancel());
  Start();
  const std::string path = data.Str() + "DatRed2002.db";
  ASSERT_TRUE(storetest::WriteLastYearStore(path, LastYearRows(2, "printf('D%02d', i)")));
  script.push_back(FileChosen(path));
  bool stayed = false;
  script.push_back([&](QDialog& d) {
    auto& dlg = dynamic_cast<ui::store_dlg::CImportacionPatrimonioDlg&>(d);
    dlg.show();
    dlg.List()->item(0)->setSelected(true);
    QTest::mouseClick(dlg.AcceptButton(), Qt::LeftButton);
    stayed = dlg.isVisible() && dlg.result() != QDialog::Accepted;
    auto* cancel = qobject_cast<QAbstractButton*>(ui::FindControl(&dlg, ui::IDCANCEL));
    EXPECT_TRUE(cancel && cancel->isVisible());
    if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
    return dlg.result();
  });
  messages.clear();
  Trigger(ID_IMPORT_LAST_YEAR);
  EXPECT_TRUE(stayed) << "the dialog closed though nothing was imported";
  EXPECT_TRUE(StoredKeys().empty());
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text.toStdString(), store::StoreFullText(-3));
}

// Last year's store as a crash left it, with the journal of a transaction never committed whose
// changes had already reached the file: the list holds exactly the declarations it committed, one
// of them imports, and nothing is written beside the store.
TEST_F(WiringTest, AnInterruptedLastYearsStoreListsWhatItCommitted) {
  script.push_back(Cancel());
  Start();
  const std::filesystem::path folder = data.Path() / "anterior";
  ASSERT_TRUE(storetest::WriteInterruptedLastYearStore(folder, data.Path() / "hecho"));
  const auto before = Listing(folder);
  script.push_back(FileChosen((folder / "DatRed2002.db").string()));
  std::vector<std::string> listed;
  script.push_back([&listed](QDialog& d) {
    auto& dlg = dynamic_cast<ui::store_dlg::CImportacionPatrimonioDlg&>(d);
    for (int i = 0; i < dlg.List()->count(); ++i) listed.push_back(dlg.List()->item(i)->text().toStdString());
    dlg.List()->item(2)->setSelected(true);
    QTest::mouseClick(dlg.AcceptButton(), Qt::LeftButton);
    return dlg.result();
  });
  Trigger(ID_IMPORT_LAST_YEAR);
  EXPECT_EQ(listed, storetest::kCommittedLastYear);
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{"COMMITTED 3"});
  EXPECT_EQ(messages.back().text.toStdString(), platform::Text(store::text::kImported));
  EXPECT_EQ(Listing(folder), before);
}

// The private copy an import makes of last year's store, left in the temporary folder by a run
// killed while its list was open, is gone after the next start. The copy of an import still
// running stays, and so do another user's folder of that name and a link of that name (with
// what it leads to).
TEST_F(WiringTest, TheCopyAKilledImportLeftIsGoneAfterTheNextStart) {
  TempDir temp, outside;
  struct Scoped {
    QByteArray before = qgetenv("TMPDIR");
    bool had = qEnvironmentVariableIsSet("TMPDIR");
    ~Scoped() {
      if (had) qputenv("TMPDIR", before);
      else qunsetenv("TMPDIR");
    }
  } restore;
  qputenv("TMPDIR", QByteArray::fromStdString(temp.Path().string()));
  const std::string path = data.Str() + "DatRed2002.db";
  ASSERT_TRUE(storetest::WriteLastYearStore(path, storetest::GoodLastYearStore().sql));
  auto copies = [&] {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp.Path()))
      if (e.path().filename().string().starts_with("qx-ajeno-")) names.insert(e.path().filename().string());
    return names;
  };
  // Last year's store opened as the import opens it, in a process of its own that holds its
  // copy until it is killed; its pid.
  auto importing = [&]() -> pid_t {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
      db::CAdoConnection last;
      const char opened = last.Open(path, db::OpenMode::Foreign) ? 'o' : 'x';
      if (::write(ready[1], &opened, 1) == 1)
        for (;;) ::pause();
      ::_exit(2);
    }
    char opened = 0;
    const bool ok = child > 0 && ::read(ready[0], &opened, 1) == 1 && opened == 'o';
    ::close(ready[0]);
    ::close(ready[1]);
    return ok ? child : -1;
  };
  const pid_t killed = importing();
  ASSERT_GT(killed, 0);
  const std::set<std::string> left = copies();
  const pid_t running = importing();
  ASSERT_GT(running, 0);
  std::set<std::string> inUse = copies();
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(inUse.size(), 2u);
  inUse.erase(*left.begin());
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists(temp.Path() / *left.begin() / "copia.db"));

  std::ofstream(outside.Path() / "nota.txt") << "de otro";
  std::filesystem::create_symlink(outside.Path(), temp.Path() / "qx-ajeno-enlace");
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    std::filesystem::create_directories(temp.Path() / "qx-ajeno-otro");
    std::ofstream(temp.Path() / "qx-ajeno-otro" / "copia.db") << "de otro";
    ASSERT_EQ(::chown((temp.Path() / "qx-ajeno-otro").c_str(), 62001, 62001), 0);
  }

  script.push_back(Cancel());
  Start();
  std::set<std::string> stay = {*inUse.begin(), "qx-ajeno-enlace"};
  if (asRoot) stay.insert("qx-ajeno-otro");
  EXPECT_EQ(copies(), stay);
  EXPECT_TRUE(std::filesystem::exists(temp.Path() / *inUse.begin() / "copia.db"));
  EXPECT_TRUE(std::filesystem::is_symlink(temp.Path() / "qx-ajeno-enlace"));
  EXPECT_TRUE(std::filesystem::exists(outside.Path() / "nota.txt"));
  if (asRoot) {
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "qx-ajeno-otro" / "copia.db"));
  }
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  if (const char* why = qxtest::NeedsRoot()) GTEST_SKIP() << "not tried here: another user's folder (" << why << ")";
}

// An export to a name as long as a folder's entry may nearly be (250 bytes) is written: the file
// being written has a short name of its own beside it. What killed runs left in that folder goes
// first; the user's files that look alike stay.
TEST_F(WiringTest, AnExportToALongNameIsWrittenAndClearsWhatKilledRunsLeft) {
  script.push_back(Cancel());
  Start();
  ASSERT_TRUE(assembly->Store().Create(kIncome, store::kKindForm100));
  const std::string name = std::string(246, 'd') + ".ren";
  const std::string file = data.Str() + name;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process that has ended
  const std::string ended = std::to_string(child);
  const auto make = [&](const std::string& leftover) {
    const std::filesystem::path p = data.Path() / leftover;
    std::ofstream(p) << "partial";
    std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  for (const std::string& n : {".qx-" + ended + "-1.tmp", ".qx-filing-" + ended + "-2.tmp", std::string(".qx-notas.tmp"), "copia.ren.tmp" + ended})
    make(n);
  script.push_back([](QDialog& d) {
    auto& list = dynamic_cast<ui::store_dlg::CExportacionDlg&>(d);
    list.SelectAll(true);
    list.accept();
    return list.result();
  });
  script.push_back(FileChosen(file));
  messages.clear();
  Trigger(ID_EXPORT);
  ASSERT_TRUE(std::filesystem::exists(file));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text.toStdString(), platform::Text(store::text::kExported));
  for (const std::string& n : {".qx-" + ended + "-1.tmp", ".qx-filing-" + ended + "-2.tmp"})
    EXPECT_FALSE(std::filesystem::exists(data.Path() / n)) << n;
  for (const std::string& n : {std::string(".qx-notas.tmp"), "copia.ren.tmp" + ended})
    EXPECT_TRUE(std::filesystem::exists(data.Path() / n)) << n;
}

// The success of an export is told in the message box the program really shows, with the
// information icon (the program's own message service stands over the recording double for it).
TEST_F(WiringTest, TheExportsSuccessShowsTheInformationIcon) {
  script.push_back(Cancel());
  Start();
  ASSERT_TRUE(assembly->Store().Create(kIncome, store::kKindForm100));
  const std::string file = data.Str() + "exito.ren";
  script.push_back([](QDialog& d) {
    auto& list = dynamic_cast<ui::store_dlg::CExportacionDlg&>(d);
    list.SelectAll(true);
    list.accept();
    return list.result();
  });
  script.push_back(FileChosen(file));
  ui::CDialogMessages programs;
  ui::ScopedMessageService realBoxes(programs);
  QString shown;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = box->text();
    icon = box->icon();
    box->accept();
  });
  watch.start(5);
  Trigger(ID_EXPORT);
  watch.stop();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(shown.toStdString(), platform::Text(store::text::kExported));
  EXPECT_EQ(icon, QMessageBox::Information) << "a success is no warning";
}

// Remote mode: the store goes to the local copies at the end of a run and comes back at the
// first index of the next run.
TEST_F(WiringTest, RemoteModeCarriesTheDeclarationsInItsLocalCopies) {
  WriteProfile("[Remota]\nRemota=1\n");
  script.push_back(Cancel());
  Start();
  ASSERT_TRUE(assembly->Store().Create(kRenamed, store::kKindForm714));
  program->ExitInstance(0);
  assembly.reset();
  program.reset();
  const std::filesystem::path copies = app::MachineCopiesFolder(data.Str(), {});
  EXPECT_TRUE(std::filesystem::exists(copies / "Decla.100"));
  ASSERT_TRUE(std::filesystem::exists(copies / "Decla.714"));

  std::filesystem::remove(data.Path() / "DatRed.db");
  ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();  // a new run of the program
  script.push_back(Index([](IndexDlg& dlg) {
    EXPECT_GT(RowOf(dlg, kRenamed), 0) << "loaded from the local copy";
    Click(dlg, sid::kCancelar);
  }));
  Start();
}

// Runs of the program one after another, each started with its own options: a machine, a profile,
// a data folder.
class RemoteRuns : public WiringTest {
 protected:
  // One run: started with `o` (its index answered by the script), `during` done, ended as the
  // user ends it.
  void RunWith(app::AppOptions o, const std::function<void()>& during) {
    ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();  // a new run of the program
    program = std::make_unique<CRentaApp>(std::move(o));
    assembly = std::make_unique<CProgramAssembly>(*program, [this](QDialog& d) { return RunModal(d); });
    ASSERT_EQ(program->InitInstance(), CRentaApp::Start::Running);
    during();
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
  }
};

// Two machines in remote mode on one store, with one data folder (a roaming home): each keeps
// its own local copies; the second machine's end of run leaves the first one's copies as they were,
// and each machine's next run reads back its own.
TEST_F(RemoteRuns, RemoteModeKeepsEachMachinesLocalCopiesApart) {
  WriteProfile("[Remota]\nRemota=1\n");
  const auto ReadFile = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto run = [&](const char* machine, const std::function<void()>& during) {
    app::AppOptions o = Options();
    o.machine = machine;
    RunWith(std::move(o), during);
  };
  const std::filesystem::path a = app::MachineCopiesFolder(data.Str(), "PUESTO-A");
  const std::filesystem::path b = app::MachineCopiesFolder(data.Str(), "PUESTO-B");
  ASSERT_NE(a, b);
  script.push_back(Cancel());
  run("PUESTO-A", [&] { ASSERT_TRUE(assembly->Store().Create("GARCIA", store::kKindForm100)); });
  const std::string copyOfA = ReadFile((a / "Decla.100").string());
  ASSERT_FALSE(copyOfA.empty());

  script.push_back(Cancel());
  run("PUESTO-B", [&] {
    ASSERT_TRUE(assembly->Store().Create("LOPEZ", store::kKindForm100));
    ASSERT_TRUE(assembly->Store().Delete("GARCIA", false));
  });
  EXPECT_EQ(ReadFile((a / "Decla.100").string()), copyOfA) << "the first machine's copy is untouched";
  ASSERT_TRUE(std::filesystem::exists(b / "Decla.100"));
  EXPECT_NE(ReadFile((b / "Decla.100").string()).find("LOPEZ"), std::string::npos);
  EXPECT_EQ(ReadFile((b / "Decla.100").string()).find("GARCIA"), std::string::npos);

  // The store lost: each machine's next run brings back what that machine last carried.
  std::filesystem::remove(data.Path() / "DatRed.db");
  script.push_back(Cancel());
  run("PUESTO-A", [&] { EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"GARCIA"})); });
  std::filesystem::remove(data.Path() / "DatRed.db");
  script.push_back(Cancel());
  run("PUESTO-B", [&] { EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"LOPEZ"})); });
}

// Remote mode, two profiles (two users' settings and data folders) on one shared store. Ana's runs
// change one declaration, delete another and rename a third; Bea's next start finds her local copy
// of each as it was. What it adds is named to her, with why: the deleted declaration back under
// its name, her older figures beside Ana's under a name of their own; the renamed one, which the
// store holds under its new name, adds nothing. Her next start adds nothing and says nothing.
TEST_F(RemoteRuns, RemoteModeNamesWhatTheLocalCopiesOfAnotherProfileBringBack) {
  TempDir shared, beaConfig, beaData;
  const std::string profile = "[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" + shared.Str() + "\n";
  WriteProfile(profile);
  std::ofstream(beaConfig.Path() / "QUILDXAN.INI") << profile;
  struct Member {
    std::string profile, data;
  } const ana{config.Str() + "QUILDXAN.INI", data.Str()}, bea{beaConfig.Str() + "QUILDXAN.INI", beaData.Str()};
  const auto run = [&](const Member& who, const std::function<void()>& during) {
    app::AppOptions o = Options();
    o.profilePath = who.profile;
    o.folders.userData = who.data;
    script.push_back(Cancel());
    RunWith(std::move(o), during);
  };
  // A block told apart from the others by its declarant's identification number.
  const auto block = [](int kind, const char* nif) {
    std::vector<std::uint8_t> b(kind == store::kKindForm100 ? f100::kBlockSize : f714::kBlockSize, 0);
    if (kind == store::kKindForm100)
      f100::family::HolderNif(doc::kDeclarant - 1).set(f100::record(b.data(), f100::Family), nif);
    else
      f714::personal::Nif.set(f714::record(b.data(), f714::Personal), nif);
    return b;
  };
  const auto write = [&](const char* key, int kind, const char* nif) {
    ASSERT_TRUE(assembly->Store().WriteRow(key, kind, std::nullopt, block(kind, nif)));
  };
  run(ana, [&] {
    for (const auto& [key, kind] : {std::pair{"DE ANA", store::kKindForm100}, std::pair{"BORRADA", store::kKindForm100},
                                    std::pair{"ANTIGUA", store::kKindForm714}}) {
      ASSERT_TRUE(assembly->Store().Create(key, kind));
    }
    write("DE ANA", store::kKindForm100, "11111111H");
    write("BORRADA", store::kKindForm100, "22222222J");
    write("ANTIGUA", store::kKindForm714, "33333333P");
  });
  run(bea, [] {});
  run(ana, [&] {
    write("DE ANA", store::kKindForm100, "44444444A");
    ASSERT_TRUE(assembly->Store().Delete("BORRADA", false));
    ASSERT_TRUE(assembly->Store().Rename("ANTIGUA", "NUEVA", false));
  });

  messages.clear();
  run(bea, [&] {
    std::vector<std::string> keys = StoredKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"1 DE ANA", "BORRADA", "DE ANA", "NUEVA"}));
    EXPECT_EQ(StoredBlock("DE ANA"), block(store::kKindForm100, "44444444A")) << "Ana's figures stay";
    EXPECT_EQ(StoredBlock("1 DE ANA"), block(store::kKindForm100, "11111111H")) << "Bea's beside them";
    EXPECT_EQ(StoredBlock("BORRADA"), block(store::kKindForm100, "22222222J"));
  });
  const QString folder = QString::fromStdString(app::MachineCopiesFolder(bea.data, {}));
  const QString lines = platform::LoadString(store::text::kLocalCopyBeside).arg(QStringLiteral("DE ANA"), QStringLiteral("1 DE ANA")) +
                        QLatin1Char('\n') + platform::LoadString(store::text::kLocalCopyRestored).arg(QStringLiteral("BORRADA"));
  const QString told = platform::LoadString(store::text::kLocalCopiesAdded).arg(folder, lines);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().text, told);
  EXPECT_EQ(messages.front().icon, kIconInfo);

  messages.clear();
  run(bea, [&] { EXPECT_EQ(StoredKeys().size(), 4u); });
  EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
}

// Remote mode with the default folders: the local copies lie in the folder of the store they were
// written from. Each start finds the copies' declarations stored already and adds nothing.
TEST_F(WiringTest, RemoteModeWithTheStoreInPlaceKeepsOneRowOverSixStarts) {
  WriteProfile("[Remota]\nRemota=1\n");
  for (int start = 0; start < 6; ++start) {
    ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();  // a new run of the program
    script.push_back(Cancel());
    Start();
    if (start == 0) {
      ASSERT_TRUE(assembly->Store().Create("GARCIA", store::kKindForm100));
    }
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"GARCIA"})) << "start " << start + 1;
    program->ExitInstance(0);
    assembly.reset();
    program.reset();
  }
}

}  // namespace
}  // namespace apptest::wiring
