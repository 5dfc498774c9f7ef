// Declarations carried out of and into the store: export and import through transfer files, last
// year's wealth-tax store, and remote mode's local copies across runs and machines.
#include "wiring_fixture.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QListWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QAbstractItemView>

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
#include "support/focus_typist.h"
#include "support/modal_driver.h"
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
  // user ends it, or, `killed`, ended without its end (the program killed: nothing of the end of a
  // run is done).
  void RunWith(app::AppOptions o, const std::function<void()>& during, bool killed = false) {
    ui::store_dlg::CIndiceDeclaracionesDlg::ResetLocalCopiesLoaded();  // a new run of the program
    program = std::make_unique<CRentaApp>(std::move(o));
    assembly = std::make_unique<CProgramAssembly>(*program, [this](QDialog& d) { return RunModal(d); });
    ASSERT_EQ(program->InitInstance(), CRentaApp::Start::Running);
    during();
    if (!killed) program->ExitInstance(0);
    assembly.reset();
    program.reset();
  }

  // Members of one shared store, each with a profile and a data folder of their own.
  struct Member {
    std::string profile, data;
  };
  Member Joins(const TempDir& shared, const TempDir& configFolder, const TempDir& dataFolder) {
    std::ofstream(configFolder.Path() / "QUILDXAN.INI") << "[Remota]\nRemota=1\n[Directorios]\nDirBDRed=" + shared.Str() + "\n";
    return {configFolder.Str() + "QUILDXAN.INI", dataFolder.Str()};
  }
  // A run of `who`, its index cancelled unless `index` answers it.
  void RunAs(const Member& who, const std::function<void()>& during, Step index = {}, bool killed = false) {
    app::AppOptions o = Options();
    o.profilePath = who.profile;
    o.folders.userData = who.data;
    script.push_back(index ? std::move(index) : Cancel());
    RunWith(std::move(o), during, killed);
  }

  // A block told apart from the others by its declarant's identification number.
  static std::vector<std::uint8_t> Marked(int kind, const std::string& nif) {
    std::vector<std::uint8_t> b(kind == store::kKindForm100 ? f100::kBlockSize : f714::kBlockSize, 0);
    if (kind == store::kKindForm100)
      f100::family::HolderNif(doc::kDeclarant - 1).set(f100::record(b.data(), f100::Family), nif);
    else
      f714::personal::Nif.set(f714::record(b.data(), f714::Personal), nif);
    return b;
  }
  void Write(const std::string& key, int kind, const std::string& nif) {
    ASSERT_TRUE(assembly->Store().WriteRow(key, kind, std::nullopt, Marked(kind, nif)));
  }
  std::vector<std::string> SortedKeys() {
    std::vector<std::string> keys = StoredKeys();
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  // The identification number the open wealth-tax declaration's row holds.
  std::string StoredNif(const std::string& key) {
    const std::vector<std::uint8_t> b = StoredBlock(key);
    return b.size() == f714::kBlockSize ? std::string(f714::personal::Nif.trimmed(f714::record(b.data(), f714::Personal)))
                                        : std::string();
  }
  // The open wealth-tax declaration identified by `nif` and saved, as a user saves it.
  void SaveWithNif(const std::string& nif) {
    ASSERT_NE(Current(), nullptr);
    f714::personal::Nif.set(f714::record(Block(), f714::Personal), nif);
    testfix::AnnounceAll(Current()->Document().Model());
    Trigger(ID_FILE_SAVE);
    ASSERT_FALSE(Current()->IsModified()) << "saved";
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

// Two members on one shared store edit five declarations in turn, each saving every one of them at
// each of their starts, six times over: every start finds the five declarations and only them (a
// member's copies hold versions the store has moved past, which add nothing), and nothing is said.
TEST_F(RemoteRuns, RemoteModeTwoMembersEditingInTurnKeepTheIndexAtItsDeclarations) {
  TempDir shared, beaConfig, beaData;
  const Member ana = Joins(shared, config, data), bea = Joins(shared, beaConfig, beaData);
  newStoreAnswer = kPlainYes;  // the first start makes the shared store
  const std::vector<std::pair<std::string, int>> declarations = {
      {"UNO", store::kKindForm100}, {"DOS", store::kKindForm714}, {"TRES", store::kKindForm100},
      {"CUATRO", store::kKindForm714}, {"CINCO", store::kKindForm100}};
  RunAs(ana, [&] {
    for (const auto& [key, kind] : declarations) ASSERT_TRUE(assembly->Store().Create(key, kind));
  });
  messages.clear();
  std::vector<std::string> keys;
  for (const auto& d : declarations) keys.push_back(d.first);
  std::sort(keys.begin(), keys.end());
  for (int round = 1; round <= 6; ++round)
    for (const Member* who : {&bea, &ana}) {
      SCOPED_TRACE("round " + std::to_string(round) + (who == &ana ? ", Ana" : ", Bea"));
      RunAs(*who, [&] {
        EXPECT_EQ(SortedKeys(), keys);
        for (const auto& [key, kind] : declarations)
          Write(key, kind, std::to_string(round) + (who == &ana ? "A" : "B") + key);
      });
      ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    }
  RunAs(bea, [&] {
    EXPECT_EQ(SortedKeys(), keys);
    EXPECT_EQ(StoredBlock("DOS"), Marked(store::kKindForm714, "6ADOS")) << "Ana's last figures";
  });
  EXPECT_TRUE(messages.empty());
}

// Ana changes a declaration, deletes one (with "Baja" in the index) and renames one; Bea's next
// start finds her local copies holding them as they were, and they bring nothing back: the store
// has moved past them. Later the shared store is put back as it was after Ana's first run (a copy
// of the file restored): Bea's next start brings back what that store lost, and names why: the
// declaration it never held comes back under its name, and her figures of one it holds with older
// ones sit beside it as "1 name".
TEST_F(RemoteRuns, RemoteModeBringsBackOnlyWhatTheStoreLost) {
  TempDir shared, beaConfig, beaData, backup;
  const Member ana = Joins(shared, config, data), bea = Joins(shared, beaConfig, beaData);
  newStoreAnswer = kPlainYes;
  RunAs(ana, [&] {
    for (const auto& [key, kind] : {std::pair{"DE ANA", store::kKindForm100}, std::pair{"BORRADA", store::kKindForm100},
                                    std::pair{"ANTIGUA", store::kKindForm714}})
      ASSERT_TRUE(assembly->Store().Create(key, kind));
    Write("DE ANA", store::kKindForm100, "11111111H");
    Write("BORRADA", store::kKindForm100, "22222222J");
    Write("ANTIGUA", store::kKindForm714, "33333333P");
  });
  std::filesystem::copy_file(shared.Path() / db::kDeclarationsFile, backup.Path() / db::kDeclarationsFile);
  RunAs(bea, [] {});
  RunAs(ana,
        [&] {
          ASSERT_EQ(StoredKeys().size(), 2u) << "deleted in the index";
          Write("DE ANA", store::kKindForm100, "44444444A");
          ASSERT_TRUE(assembly->Store().Rename("ANTIGUA", "NUEVA", false));
          ASSERT_TRUE(assembly->Store().Create("OTRA DE ANA", store::kKindForm714));
          Write("OTRA DE ANA", store::kKindForm714, "55555555K");
        },
        Index([](IndexDlg& dlg) {
          Select(dlg, "BORRADA");
          Click(dlg, sid::kBaja);
          Click(dlg, sid::kCancelar);
        }));

  messages.clear();
  RunAs(bea, [&] {
    EXPECT_EQ(SortedKeys(), (std::vector<std::string>{"DE ANA", "NUEVA", "OTRA DE ANA"}));
    EXPECT_EQ(StoredBlock("DE ANA"), Marked(store::kKindForm100, "44444444A")) << "Ana's figures";
  });
  EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();

  std::filesystem::copy_file(backup.Path() / db::kDeclarationsFile, shared.Path() / db::kDeclarationsFile,
                             std::filesystem::copy_options::overwrite_existing);
  messages.clear();
  RunAs(bea, [&] {
    EXPECT_EQ(SortedKeys(), (std::vector<std::string>{"1 DE ANA", "ANTIGUA", "BORRADA", "DE ANA", "OTRA DE ANA"}));
    EXPECT_EQ(StoredBlock("DE ANA"), Marked(store::kKindForm100, "11111111H")) << "the store's own figures stay";
    EXPECT_EQ(StoredBlock("1 DE ANA"), Marked(store::kKindForm100, "44444444A")) << "the lost ones beside them";
    EXPECT_EQ(StoredBlock("OTRA DE ANA"), Marked(store::kKindForm714, "55555555K"));
  });
  const QString folder = QString::fromStdString(app::MachineCopiesFolder(bea.data, {}));
  const QString lines = platform::LoadString(store::text::kLocalCopyBeside).arg(QStringLiteral("DE ANA"), QStringLiteral("1 DE ANA")) +
                        QLatin1Char('\n') + platform::LoadString(store::text::kLocalCopyRestored).arg(QStringLiteral("OTRA DE ANA"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().text, platform::LoadString(store::text::kLocalCopiesAdded).arg(folder, lines));
  EXPECT_EQ(messages.front().icon, kIconInfo);

  messages.clear();
  RunAs(bea, [&] { EXPECT_EQ(StoredKeys().size(), 5u); });
  EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
}

// A member's run killed after a save (nothing of the end of the run done): the next start finds the
// declaration as saved and adds nothing. The copies follow each save, so once the store is lost
// the next start brings back what was last saved, not what the last whole run carried.
TEST_F(RemoteRuns, RemoteModeARunKilledAfterASaveLeavesCopiesAsCurrentAsTheStore) {
  WriteProfile("[Remota]\nRemota=1\n");
  const auto run = [&](Step index, const std::function<void()>& during, bool killed) {
    script.push_back(std::move(index));
    RunWith(Options(), during, killed);
  };
  run(Create("DE ANA", true), [&] { SaveWithNif("11111111H"); }, false);
  run(Choose("DE ANA"), [&] { SaveWithNif("22222222J"); }, true);
  messages.clear();
  run(Cancel(), [&] {
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"DE ANA"}));
    EXPECT_EQ(StoredNif("DE ANA"), "22222222J");
  }, true);
  EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();

  std::filesystem::remove(data.Path() / db::kDeclarationsFile);
  run(Cancel(), [&] {
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"DE ANA"}));
    EXPECT_EQ(StoredNif("DE ANA"), "22222222J") << "what was last saved";
  }, false);
  const QString folder = QString::fromStdString(app::MachineCopiesFolder(data.Str(), {}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().text,
            platform::LoadString(store::text::kLocalCopiesAdded)
                .arg(folder, platform::LoadString(store::text::kLocalCopyRestored).arg(QStringLiteral("DE ANA"))));
}

// The store lost, and another in its place that holds 48 declarations: the local copies bring back
// what fits within the store's 50 and no more. What does not fit is named, and its copy kept aside
// untouched (never overwritten), for the user to bring back once there is room.
TEST_F(RemoteRuns, RemoteModeLocalCopiesFillTheStoreToItsFiftyAndNoFurther) {
  WriteProfile("[Remota]\nRemota=1\n");
  const std::vector<std::string> lost = {"P1", "P2", "P3", "P4", "P5"};
  script.push_back(Cancel());
  RunWith(Options(), [&] {
    for (const std::string& key : lost) {
      ASSERT_TRUE(assembly->Store().Create(key, store::kKindForm714));
      Write(key, store::kKindForm714, "NIF " + key);
    }
  });
  const std::filesystem::path copies = app::MachineCopiesFolder(data.Str(), {});
  const auto copyBytes = store::ReadWholeFile((copies / "Decla.714").string());
  ASSERT_TRUE(copyBytes.has_value());
  std::filesystem::remove(data.Path() / db::kDeclarationsFile);
  {
    db::CAdoConnection other;
    ASSERT_TRUE(other.Open(data.Str() + db::kDeclarationsFile, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(other));
    store::DeclarationStore filled(other);
    for (int i = 0; i < 48; ++i) ASSERT_TRUE(filled.Create("OTRA " + std::to_string(i), store::kKindForm714));
  }
  messages.clear();
  script.push_back(Cancel());
  RunWith(Options(), [&] {
    EXPECT_EQ(StoredKeys().size(), 50u);
    EXPECT_EQ(StoredNif("P1"), "NIF P1");
    EXPECT_EQ(StoredNif("P2"), "NIF P2");
    EXPECT_FALSE(assembly->Store().Exists("P3"));
  });
  const std::string kept = (copies / "Decla.714.bak").string();
  EXPECT_EQ(store::ReadWholeFile(kept), copyBytes) << "kept aside untouched";
  EXPECT_TRUE(std::filesystem::exists(copies / "Decla.714")) << "a new copy of the store written beside it";
  const QString folder = QString::fromStdString(copies.string());
  QStringList lines;
  for (const char* key : {"P3", "P4", "P5"})
    lines << platform::LoadString(store::text::kLocalCopyLeftOut).arg(QString::fromLatin1(key));
  const QString told = platform::LoadString(store::text::kLocalCopiesNoRoom)
                           .arg(folder, QStringLiteral("50"), lines.join(QLatin1Char('\n')), QString::fromStdString(kept));
  const QString added = platform::LoadString(store::text::kLocalCopiesAdded)
                            .arg(folder, platform::LoadString(store::text::kLocalCopyRestored).arg(QStringLiteral("P1")) +
                                             QLatin1Char('\n') +
                                             platform::LoadString(store::text::kLocalCopyRestored).arg(QStringLiteral("P2")));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, added);
  EXPECT_EQ(messages[1].text, told);
  EXPECT_EQ(messages[1].icon, kIconWarning);
}

// The copy kept aside for lack of room comes back by the road its message names: the user deletes
// three declarations in the index, runs Archivo > Importar, picks the file type the message names,
// finds the copy the message names where that type leads, and imports the three declarations it
// named, with their figures.
TEST_F(RemoteRuns, RemoteModeACopyKeptAsideComesBackThroughTheImportItsMessageNames) {
  WriteProfile("[Remota]\nRemota=1\n");
  const std::vector<std::string> lost = {"P1", "P2", "P3", "P4", "P5"};
  script.push_back(Cancel());
  RunWith(Options(), [&] {
    for (const std::string& key : lost) {
      ASSERT_TRUE(assembly->Store().Create(key, store::kKindForm714));
      Write(key, store::kKindForm714, "NIF " + key);
    }
  });
  std::filesystem::remove(data.Path() / db::kDeclarationsFile);
  {
    db::CAdoConnection other;
    ASSERT_TRUE(other.Open(data.Str() + db::kDeclarationsFile, db::OpenMode::Create));
    ASSERT_TRUE(db::CreateDeclarationsSchema(other));
    store::DeclarationStore filled(other);
    for (int i = 0; i < 48; ++i) ASSERT_TRUE(filled.Create("OTRA " + std::to_string(i), store::kKindForm714));
  }
  const std::filesystem::path copies = app::MachineCopiesFolder(data.Str(), {});
  const QString kept = QString::fromStdString((copies / "Decla.714.bak").string());
  messages.clear();
  // The first index of the run: the load has named what did not fit; three declarations go.
  const Step index = Index([](IndexDlg& dlg) {
    for (const char* key : {"OTRA 0", "OTRA 1", "OTRA 2"}) {
      Select(dlg, key);
      Click(dlg, sid::kBaja);
    }
    Click(dlg, sid::kCancelar);
  });
  QString told;
  QString typeChosen;
  QStringList listed;
  script.push_back(index);
  RunWith(Options(), [&] {
    for (const ShellMessage& m : messages)
      if (m.text.contains(kept)) told = m.text;
    ASSERT_FALSE(told.isEmpty()) << "no message names the copy kept aside, " << kept.toStdString();
    ASSERT_EQ(StoredKeys().size(), 47u);
    // Archivo > Importar: the type that shows the kept copies, the copy, "Abrir".
    script.push_back([&](QDialog& d) {
      auto& files = dynamic_cast<CFileDialogEx&>(d);
      files.show();
      auto* types = files.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      if (!types || types->count() < 2) {
        ADD_FAILURE() << "the import offers one file type only: " << (types ? types->itemText(0).toStdString() : "");
        return static_cast<int>(QDialog::Rejected);
      }
      typeChosen = types->itemText(1);
      types->setFocus();
      QTest::keyClick(types, Qt::Key_Down);
      QAbstractItemView* view = nullptr;
      QModelIndex copy;
      const bool shown = qxtest::WaitUntil([&] {
        for (auto* v : files.findChildren<QAbstractItemView*>()) {
          // The folder's files, listed or in detail (not the places, nor the columns' heading).
          const bool listing = v->objectName() == QLatin1String("listView") || v->objectName() == QLatin1String("treeView");
          if (!listing || !v->isVisible() || !v->model()) continue;
          for (int r = 0; r < v->model()->rowCount(v->rootIndex()); ++r) {
            const QModelIndex at = v->model()->index(r, 0, v->rootIndex());
            if (at.data().toString() == QLatin1String("Decla.714.bak")) {
              view = v;
              copy = at;
            }
          }
        }
        return view != nullptr;
      });
      if (!shown) {
        ADD_FAILURE() << "the type \"" << typeChosen.toStdString() << "\" does not show the kept copy; the dialog is in "
                      << files.directory().absolutePath().toStdString();
        return static_cast<int>(QDialog::Rejected);
      }
      view->scrollTo(copy);
      qxtest::WaitUntil([&] { return view->viewport()->rect().contains(view->visualRect(copy).center()); });
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(copy).center());
      QAbstractButton* open = files.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
      QTest::mouseClick(open, Qt::LeftButton);
      return files.result();
    });
    // The declarations the message named, chosen in the import's list.
    script.push_back([&](QDialog& d) {
      auto& list = dynamic_cast<ui::store_dlg::CImportacionDlg&>(d);
      list.show();
      for (int i = 0; i < list.List()->count(); ++i) {
        QListWidgetItem* item = list.List()->item(i);
        listed << item->text().trimmed();
        if (told.contains(QStringLiteral("«%1»").arg(item->text().trimmed())))
          QTest::mouseClick(list.List()->viewport(), Qt::LeftButton, {}, list.List()->visualItemRect(item).center());
      }
      QTest::mouseClick(list.AcceptButton(), Qt::LeftButton);
      return list.result();
    });
    messages.clear();
    Trigger(ID_IMPORT);
    EXPECT_TRUE(script.empty()) << "the import's list never came";
    EXPECT_EQ(listed, (QStringList{"P1", "P2", "P3", "P4", "P5"}));
    for (const char* key : {"P3", "P4", "P5"}) EXPECT_EQ(StoredNif(key), std::string("NIF ") + key) << key;
    EXPECT_EQ(StoredKeys().size(), 50u);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text.toStdString(), platform::Text(store::text::kImported));
  });
  // The type the message names is the one that showed the copy.
  const QString typeName = typeChosen.left(typeChosen.indexOf(QLatin1String(" (")));
  EXPECT_FALSE(typeName.isEmpty());
  EXPECT_TRUE(told.contains(QStringLiteral("«%1»").arg(typeName)))
      << "the message names another type than the one that shows the copy (" << typeName.toStdString()
      << "): " << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("Importar")));
}

// A local copy nothing of which can be loaded (cut inside its first declaration, or holding the
// other form's declarations) is kept aside untouched and its message says that no declaration of
// it was loaded, naming where it is kept; the store is as it was.
TEST_F(RemoteRuns, RemoteModeACopyNothingOfWhichLoadsSaysSo) {
  WriteProfile("[Remota]\nRemota=1\n");
  const std::filesystem::path copies = app::MachineCopiesFolder(data.Str(), {});
  const auto bytesOf = [](const std::filesystem::path& path) { return *store::ReadWholeFile(path.string()); };
  const struct {
    const char* what;
    std::function<std::vector<std::uint8_t>()> copy;  // what stands at Decla.714
  } cases[] = {
      {"cut inside its first declaration",
       [&] {
         std::vector<std::uint8_t> b = bytesOf(copies / "Decla.714");
         b.resize(b.size() / 2);
         return b;
       }},
      {"the other form's declarations", [&] { return bytesOf(copies / "Decla.100"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(data.Path() / db::kDeclarationsFile);
    std::filesystem::remove_all(copies);
    script.push_back(Cancel());
    RunWith(Options(), [&] {
      ASSERT_TRUE(assembly->Store().Create("RENTA", store::kKindForm100));
      ASSERT_TRUE(assembly->Store().Create("PATRIMONIO", store::kKindForm714));
      Write("PATRIMONIO", store::kKindForm714, "PRIMERO");
    });
    const std::vector<std::uint8_t> copy = c.copy();
    ASSERT_TRUE(store::WriteFileAtomically((copies / "Decla.714").string(), copy));
    // The store lost its wealth-tax declaration.
    {
      db::CAdoConnection store;
      ASSERT_TRUE(store.Open(data.Str() + db::kDeclarationsFile));
      ASSERT_TRUE(store.Execute("DELETE FROM DATOSDEC WHERE TIPODEC = 3; DELETE FROM VERSIONES"));
    }
    coded.shown.clear();
    script.push_back(Cancel());
    RunWith(Options(), [&] { EXPECT_EQ(SortedKeys(), std::vector<std::string>{"RENTA"}); });
    const std::string kept = (copies / "Decla.714.bak").string();
    EXPECT_EQ(store::ReadWholeFile(kept), copy) << "kept aside untouched";
    ASSERT_EQ(coded.shown.size(), 1u);
    EXPECT_EQ(coded.shown[0].code, QString::fromLatin1(store::msg::kLocalCopyNoneLoaded.data()));
    const QString told = coded.shown[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("No se ha podido cargar ninguna declaración"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("se han cargado"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromStdString(kept))) << told.toStdString();
  }
}

// What stands at the name of a local copy and can be no copy of one (a folder, a pipe, a file larger
// than any copy) is named with why, and kept aside untouched; the other copy is loaded still, so
// the declaration the store lost comes back and the copies written at the end hold it.
TEST_F(RemoteRuns, RemoteModeACopyThatCannotBeReadIsNamedAndTheOtherStillLoads) {
  WriteProfile("[Remota]\nRemota=1\n");
  const std::filesystem::path copies = app::MachineCopiesFolder(data.Str(), {});
  const std::filesystem::path copy = copies / "Decla.100", kept = copies / "Decla.100.bak";
  const struct {
    const char* what;
    std::function<void()> place;  // puts it at Decla.100
    int why;
    std::function<bool()> keptAside;  // it stands at Decla.100.bak as it was
  } cases[] = {
      {"a folder",
       [&] {
         std::filesystem::create_directory(copy);
         std::ofstream(copy / "nota.txt") << "de otro";
       },
       store::text::kCopyIsFolder,
       [&] {
         std::ifstream in(kept / "nota.txt");
         return std::string(std::istreambuf_iterator<char>(in), {}) == "de otro";
       }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(copy.c_str(), 0600), 0); }, store::text::kCopyIsNoFile,
       [&] { return std::filesystem::is_fifo(kept); }},
      {"a file larger than any copy",
       [&] {
         std::ofstream(copy).put('x');
         std::filesystem::resize_file(copy, store::kMaxTransferFileBytes + 1);
       },
       store::text::kCopyTooLarge, [&] { return std::filesystem::file_size(kept) == store::kMaxTransferFileBytes + 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(data.Path() / db::kDeclarationsFile);
    std::filesystem::remove_all(copies);
    script.push_back(Cancel());
    RunWith(Options(), [&] {
      ASSERT_TRUE(assembly->Store().Create("PATRIMONIO", store::kKindForm714));
      Write("PATRIMONIO", store::kKindForm714, "PRIMERO");
    });
    std::filesystem::remove(data.Path() / db::kDeclarationsFile);
    std::filesystem::remove(copy);
    c.place();
    messages.clear();
    script.push_back(Cancel());
    RunWith(Options(), [&] {
      EXPECT_EQ(StoredNif("PATRIMONIO"), "PRIMERO") << "the other copy loaded";
    });
    const QString told = platform::LoadString(store::text::kLocalCopyUnreadable)
                             .arg(QString::fromStdString(copy.string()), platform::LoadString(c.why),
                                  QString::fromStdString(kept.string()));
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [&](const ShellMessage& m) { return m.text == told; }), 1)
        << told.toStdString();
    EXPECT_TRUE(c.keptAside()) << "kept aside untouched";
    const auto written = store::DecodeLocalCopy(*store::ReadWholeFile((copies / "Decla.714").string()), store::kKindForm714, 50);
    ASSERT_EQ(written.entries.size(), 1u) << "the copy written at the end";
    EXPECT_EQ(written.entries[0].key, "PATRIMONIO");
  }
}

// The import's question about a name the store holds already: a new name left blank, one the store
// holds and one chosen for another declaration of the same file are each refused with the message
// of that reason, the question staying open on what was typed; the declarations come in under the
// names at last given, with their figures.
TEST_F(WiringTest, TheImportsRenamingSaysWhyANameIsRefused) {
  script.push_back(Cancel());
  Start();
  store::DeclarationStore& s = assembly->Store();
  for (const char* key : {"ANA", "LUIS"}) {
    ASSERT_TRUE(s.Create(key, store::kKindForm714));
    std::vector<std::uint8_t> block(f714::kBlockSize, 0);
    f714::personal::Nif.set(f714::record(block.data(), f714::Personal), std::string("NIF ") + key);
    ASSERT_TRUE(s.WriteRow(key, store::kKindForm714, std::nullopt, block));
  }
  const std::string file = data.Str() + "familia.ren";
  const std::vector<std::string> both{"ANA", "LUIS"};
  ASSERT_TRUE(s.Export(file, both, false));
  const QString rename = platform::LoadString(94022).remove(u'&');  // "Renombrar declaración"
  // Each name typed into the question's name field, as a user types it, and OK clicked; the
  // codes of the messages that refused it.
  std::vector<std::vector<QString>> refused;
  const auto answer = [&](ui::store_dlg::CDeclaracionExistenteImportDlg& d, std::vector<const char*> names) {
    QAbstractButton* renaming = qxtest::ButtonNamed(d, rename);
    ASSERT_NE(renaming, nullptr) << "no choice \"" << rename.toStdString() << "\"";
    QTest::mouseClick(renaming, Qt::LeftButton);
    for (const char* name : names) {
      coded.shown.clear();
      QTest::mouseClick(d.NameEdit(), Qt::LeftButton);
      d.NameEdit()->selectAll();
      EXPECT_TRUE(qxtest::TypeAtFocus(QString::fromLatin1(name)));
      QTest::mouseClick(d.AcceptButton(), Qt::LeftButton);
      refused.push_back(coded.Codes());
      if (!coded.shown.empty()) {
        EXPECT_TRUE(d.isVisible()) << name;
        EXPECT_EQ(d.NameEdit()->text().compare(QString::fromLatin1(name), Qt::CaseInsensitive), 0)
            << "what was typed stays: " << d.NameEdit()->text().toStdString();
      }
    }
  };
  qxtest::ModalDriver drive;
  using Clash = ui::store_dlg::CDeclaracionExistenteImportDlg;
  drive.Expect<Clash>("ANA's name", [&](Clash& d) { answer(d, {"   ", "luis", "Nueva"}); });
  drive.Expect<Clash>("LUIS's name", [&](Clash& d) { answer(d, {"nueva", "Otra"}); });
  script.push_back(FileChosen(file));
  script.push_back([](QDialog& d) {
    auto& list = dynamic_cast<ui::store_dlg::CImportacionDlg&>(d);
    list.show();
    list.SelectAll(true);
    QTest::mouseClick(list.AcceptButton(), Qt::LeftButton);
    return list.result();
  });
  Trigger(ID_IMPORT);
  EXPECT_TRUE(drive.Done()) << "the question never came for " << drive.Next();
  const std::vector<std::vector<QString>> expected{
      {QStringLiteral("WIN047")}, {QStringLiteral("WIN040")}, {}, {QStringLiteral("WIN1180")}, {}};
  EXPECT_EQ(refused, expected);
  std::vector<std::string> keys = StoredKeys();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"ANA", "LUIS", "NUEVA", "OTRA"}));
  for (const auto& [key, nif] : {std::pair{"NUEVA", "NIF ANA"}, std::pair{"OTRA", "NIF LUIS"}}) {
    const std::vector<std::uint8_t> b = StoredBlock(key);
    ASSERT_EQ(b.size(), f714::kBlockSize) << key;
    EXPECT_EQ(f714::personal::Nif.trimmed(f714::record(b.data(), f714::Personal)), nif) << key;
  }
}

// A remote save costs what it changes, whatever else the store holds: with fifty declarations it
// reads no other declaration than with two, and with a record of 100,000 rows (other machines'
// copies, years of them) it runs as many of the engine's steps as with ten. Its local copy holds
// what was saved.
TEST_F(RemoteRuns, RemoteModeASaveCostsWhatItChangesWhateverElseTheStoreHolds) {
  WriteProfile("[Remota]\nRemota=1\n");
  struct Cost {
    std::uint64_t steps = 0, bytes = 0;
  };
  const struct {
    const char* what;
    int declarations;
    int recordRows;
  } stores[] = {{"two declarations, a record of ten rows", 2, 10},
                {"two declarations, a record of 100,000 rows", 2, 100'000},
                {"fifty declarations, a record of ten rows", 50, 10}};
  std::vector<Cost> costs;
  const std::filesystem::path copies = app::MachineCopiesFolder(data.Str(), {});
  for (const auto& c : stores) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(data.Path() / db::kDeclarationsFile);
    std::filesystem::remove_all(copies);
    {
      db::CAdoConnection made;
      ASSERT_TRUE(made.Open(data.Str() + db::kDeclarationsFile, db::OpenMode::Create));
      ASSERT_TRUE(db::CreateDeclarationsSchema(made));
      store::DeclarationStore filled(made);
      for (int i = 0; i < c.declarations; ++i) {
        const std::string key = std::string("D").append(std::to_string(i));
        ASSERT_TRUE(filled.Create(key, store::kKindForm714));
        ASSERT_TRUE(filled.WriteRow(key, store::kKindForm714, std::nullopt, Marked(store::kKindForm714, key)));
      }
      // Blocks the store recorded over years of use.
      ASSERT_TRUE(made.Execute("INSERT INTO VERSIONES (CLAVE, SELLO) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                               "SELECT i + 1 FROM n WHERE i < " +
                               std::to_string(c.recordRows) + ") SELECT 'ANTIGUA', printf('%016x', i) FROM n"));
    }
    Cost cost;
    script.push_back(Choose("D1"));
    RunWith(Options(), [&] {
      SaveWithNif("PRIMERO");
      db::CAdoConnection& declarations = program->Databases().Declarations();
      declarations.SetWorkBudget(std::numeric_limits<std::uint64_t>::max() / 2);
      const std::uint64_t before = declarations.BytesRead();
      SaveWithNif("SEGUNDO");
      cost = {declarations.WorkSpent(), declarations.BytesRead() - before};
      declarations.SetWorkBudget(0);
      const auto copy = store::DecodeLocalCopy(*store::ReadWholeFile((copies / "Decla.714").string()),
                                               store::kKindForm714, 50);
      ASSERT_EQ(copy.entries.size(), static_cast<std::size_t>(c.declarations));
      const auto saved = std::find_if(copy.entries.begin(), copy.entries.end(),
                                      [](const store::TransferDeclaration& e) { return e.key == "D1"; });
      ASSERT_NE(saved, copy.entries.end());
      EXPECT_EQ(f714::personal::Nif.trimmed(f714::record(saved->block.data(), f714::Personal)), "SEGUNDO")
          << "the local copy holds what was saved";
    });
    costs.push_back(cost);
  }
  ASSERT_EQ(costs.size(), 3u);
  const Cost& ten = costs[0];
  EXPECT_LE(costs[1].steps, ten.steps + ten.steps / 20)
      << "with a record of 100,000 rows a save ran " << costs[1].steps << " steps of the engine, with ten " << ten.steps;
  EXPECT_EQ(costs[1].bytes, ten.bytes) << "with a record of 100,000 rows a save read " << costs[1].bytes
                                       << " bytes of the store, with ten " << ten.bytes;
  EXPECT_LT(costs[2].bytes, ten.bytes + f714::kBlockSize)
      << "with fifty declarations a save read " << costs[2].bytes << " bytes of the store, with two " << ten.bytes;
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
