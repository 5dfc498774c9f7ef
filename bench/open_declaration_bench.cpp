// A saved declaration of a household with the usual kinds of income, in the assembled program:
// opened as the index's choice opens it, up to its first page painted; and the "Avisos y errores"
// window opened on it, up to that window painted.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/application.h"
#include "app/declaration_document.h"
#include "app/main_frame.h"
#include "app/program_assembly.h"
#include "bench_app.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "checks/avisos_model.h"
#include "data/db/ado.h"
#include "data/db/databases.h"
#include "data/doc/renta_doc.h"
#include "data/store/store.h"
#include "forms/view/form_views.h"
#include "ui/avisos_errores_dlg.h"
#include "wizards/fiscal_file.h"
#include "wizards/fiscal_layout_tsv.h"
#include "wizards/fiscal_transfer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kKey = "FAMILIA GARCIA LOPEZ";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Notes the first paint of a widget that `watched` accepts.
struct PaintWatch : QObject {
  std::function<bool(QObject*)> watched;
  bool painted = false;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !painted && watched && watched(o)) painted = true;
    return false;
  }
  void Await() {
    while (!painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
};

bool IsPageViewport(QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  return w && w->parentWidget() && dynamic_cast<forms::CFormView*>(w->parentWidget()) != nullptr;
}

// The program on temporary folders with one saved declaration: a married couple filing jointly,
// the amounts of a fiscal-data file on its pages, a salary. The program's modal windows go to
// `onModal` (the index is left at once).
struct Program {
  Program() {
    qxbench::App();
    std::random_device r;
    base = std::filesystem::temp_directory_path() / ("qx_bench_open_" + std::to_string(r()));
    std::filesystem::create_directories(base / "config");
    std::filesystem::create_directories(base / "data");
    std::ofstream(base / "config" / "QUILDXAN.INI") << "[Inicio]\nIntroduccion=FALSE\n[Aspecto]\nBarApartados=1\n";
    {
      db::CAdoConnection c("DatRed");
      ok = c.Open((base / "data" / db::kDeclarationsFile).string(), db::OpenMode::Create) &&
           db::CreateDeclarationsSchema(c) && store::DeclarationStore(c).Create(kKey, store::kKindForm100);
    }
    app::AppOptions o;
    o.instanceName = QStringLiteral("qx-bench-open-%1").arg(QCoreApplication::applicationPid());
    o.profilePath = (base / "config" / "QUILDXAN.INI").string();
    o.folders.userData = (base / "data").string() + "/";
    o.folders.shipped = QX_BINARY_DIR "/resources/";
    program = std::make_unique<app::CRentaApp>(std::move(o));
    assembly = std::make_unique<app::CProgramAssembly>(*program, [this](QDialog& d) {
      return onModal ? onModal(d) : static_cast<int>(QDialog::Rejected);
    });
    ok = ok && program->InitInstance() == app::CRentaApp::Start::Running;
    if (ok) Fill();
  }
  ~Program() {
    if (program) program->ExitInstance(0);
    assembly.reset();
    program.reset();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }

  app::CDeclarationDocument* Current() { return assembly->CurrentDeclaration(); }
  void Open() { program->OpenDeclaration(kKey, store::kKindForm100, std::string(), false); }
  void Close() {
    program->CloseAllDeclarations();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // The household and its income written once, saved as the program saves it.
  void Fill() {
    Open();
    if (!Current()) {
      ok = false;
      return;
    }
    const fiscal::Layout layout =
        fiscal::LayoutFromTsv(Slurp(QX_SOURCE_DIR "/resources/db/DatLocal/DFLISTASE.tsv"),
                              Slurp(QX_SOURCE_DIR "/resources/db/DatLocal/DFCAMPOSE.tsv"));
    const fiscal::FiscalFile file =
        fiscal::ReadFiscalFile(Slurp(QX_SOURCE_DIR "/resources/examples/matrimonio_hijos.df"), layout);
    fiscal::FiscalTransfer t;
    int slot = 0;
    for (const fiscal::Run& run : file.runs) {
      if (++slot >= fiscal::kPageSlots) break;
      fiscal::PageAmounts& page = t.pages[static_cast<std::size_t>(slot)];
      t.pageKeys[static_cast<std::size_t>(slot)] = run.key;
      for (std::size_t k = 0; k < 14; ++k) page.Add(k, 250.0 + 10.0 * static_cast<double>(k));
      page.hasData = true;
    }
    fiscal::ImportSession session;
    Current()->Document().Model().Edit([&](std::span<std::uint8_t> block) {
      f100::personal::DeclarationMode.set(f100::record(block.data(), f100::Personal), 1);
      f100::family::CommunityCodeCopy(doc::kSpouse - 1).set(f100::record(block.data(), f100::Family), "13");
      f100::sec_a::MoneyPay.set(f100::record(block.data(), f100::SectionA), 31250.0);
      fiscal::WriteFiscalData(t, session, block);
    });
    ok = Current()->Save();
    Close();
  }

  qxbench::AcceptingMessages accepting;
  ui::ScopedMessageService answer{accepting};
  std::filesystem::path base;
  std::function<int(QDialog&)> onModal;
  std::unique_ptr<app::CRentaApp> program;
  std::unique_ptr<app::CProgramAssembly> assembly;
  bool ok = false;
};

// The index's choice to the first page painted: the declaration read, calculated, its page built
// and shown in its frame with the sections list.
void BM_OpenSavedDeclarationToItsFirstPage(benchmark::State& state) {
  Program p;
  if (!p.ok) return state.SkipWithError("the program or its declaration could not be set up");
  for (auto _ : state) {
    PaintWatch watch;
    watch.watched = IsPageViewport;
    qApp->installEventFilter(&watch);
    const auto start = Clock::now();
    p.Open();
    if (!p.Current()) return state.SkipWithError("the declaration did not open");
    watch.Await();
    const auto end = Clock::now();
    qApp->removeEventFilter(&watch);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    p.Close();
  }
}
BENCHMARK(BM_OpenSavedDeclarationToItsFirstPage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// "Avisos y errores" on the open declaration, as its command opens it: the declaration checked,
// the window built and painted.
void BM_OpenFindingsWindow(benchmark::State& state) {
  Program p;
  if (!p.ok) return state.SkipWithError("the program or its declaration could not be set up");
  p.Open();
  if (!p.Current()) return state.SkipWithError("the declaration did not open");
  QAction* command = p.program->MainFrame()->Action(app::ID_ERRORS);
  Clock::time_point painted;
  bool shown = false;
  p.onModal = [&](QDialog& d) -> int {
    if (!dynamic_cast<checks::CAvisosErroresDlg*>(&d)) return static_cast<int>(QDialog::Rejected);
    PaintWatch watch;
    watch.watched = [&d](QObject* o) { return o == &d || (o->isWidgetType() && d.isAncestorOf(static_cast<QWidget*>(o))); };
    qApp->installEventFilter(&watch);
    d.show();
    watch.Await();
    painted = Clock::now();
    qApp->removeEventFilter(&watch);
    d.hide();
    shown = true;
    return checks::kAvisosClosed;
  };
  for (auto _ : state) {
    shown = false;
    p.program->MainFrame()->UpdateCommandStates();
    const auto start = Clock::now();
    command->trigger();
    if (!shown) return state.SkipWithError("the window did not open");
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  p.onModal = {};
}
BENCHMARK(BM_OpenFindingsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
