// Last year's store at the largest size the import accepts (1,000 rows, keys of 255 bytes sharing
// all but their last digits, the slowest to sort and compare): its list dialog built and drawn, as
// the user waits for it after choosing the file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPixmap>

#include <filesystem>
#include <random>
#include <string>

#include "bench_app.h"
#include "data/db/ado.h"
#include "data/db/databases.h"
#include "data/store/previous_year.h"
#include "data/store/store.h"
#include "ui/store/transfer_dialogs.h"

namespace {

class StoreAtItsBounds {
 public:
  StoreAtItsBounds() {
    std::random_device r;
    dir_ = std::filesystem::temp_directory_path() / ("qx_bench_" + std::to_string(r()) + std::to_string(r()));
    std::filesystem::create_directories(dir_);
    lastYear_ = (dir_ / "DatRed2002.db").string();
    const std::size_t rows = store::previous::kMaxLastYearRows;
    const std::size_t prefix = store::previous::kMaxLastYearKeyBytes - 9;
    db::CAdoConnection last;
    ready_ = conn.Open((dir_ / db::kDeclarationsFile).string(), db::OpenMode::Create) &&
             db::CreateDeclarationsSchema(conn) && last.Open(lastYear_, db::OpenMode::Create) &&
             last.Execute("CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB); "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(rows) + ") INSERT INTO DATOSDEC SELECT printf('%." + std::to_string(prefix) +
                          "c%09d', 'N', i), 3, '0', zeroblob(22024) FROM n");
  }
  ~StoreAtItsBounds() {
    conn.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool Ready(benchmark::State& state) {
    if (!ready_) state.SkipWithError("could not build the stores");
    return ready_;
  }

  db::CAdoConnection conn{"DatRed"};
  store::DeclarationStore store{conn};
  std::string lastYear_;

 private:
  std::filesystem::path dir_;
  bool ready_ = false;
};

void BM_LastYearStoreAtItsBoundsListed(benchmark::State& state) {
  qxbench::App();
  StoreAtItsBounds f;
  if (!f.Ready(state)) return;
  for (auto _ : state) {
    ui::store_dlg::CImportacionPatrimonioDlg d(f.store, f.lastYear_, 50);
    if (!d.Opened()) {
      state.SkipWithError("the store at its bounds was refused");
      return;
    }
    d.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(d.grab().cacheKey());
    d.hide();
  }
}
BENCHMARK(BM_LastYearStoreAtItsBoundsListed)->Unit(benchmark::kMillisecond);

}  // namespace
