// Remote mode's store: a save of one declaration, which the local copies follow, and the first
// index of a run, which reads the copies back, on a store of fifty form-100 declarations whose
// record of blocks holds the given number of rows besides the program's own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/db/ado.h"
#include "data/db/databases.h"
#include "data/store/store.h"

namespace {

class RemoteStore {
 public:
  explicit RemoteStore(std::int64_t recordRows) {
    std::random_device r;
    dir_ = std::filesystem::temp_directory_path() / ("qx_bench_" + std::to_string(r()) + std::to_string(r()));
    copies_ = (dir_ / "copias").string() + "/";
    std::filesystem::create_directories(copies_);
    if (!conn.Open((dir_ / db::kDeclarationsFile).string(), db::OpenMode::Create) ||
        !db::CreateDeclarationsSchema(conn))
      return;
    // Rows of a store long in use: blocks other machines' copies held, written years ago.
    if (!conn.Execute("INSERT INTO VERSIONES (CLAVE, SELLO) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                      "FROM n WHERE i < " +
                      std::to_string(recordRows) + ") SELECT 'ANTIGUA ' || (i % 50), printf('%016x', i) FROM n"))
      return;
    std::vector<std::uint8_t> block(store::kForm100Bytes);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7);
    for (int i = 0; i < 50; ++i) {
      const std::string key = std::string("D").append(std::to_string(i));
      block[0] = static_cast<std::uint8_t>(i);
      if (!store.Create(key, store::kKindForm100) || !store.WriteRow(key, store::kKindForm100, 'I', block)) return;
    }
    // The end of the run that made them: its copies written.
    if (!store.ExportLocalCopies(copies_)) return;
    saved_ = block;
    ready_ = true;
  }
  ~RemoteStore() {
    conn.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool Ready(benchmark::State& state) {
    if (!ready_) state.SkipWithError("could not build the remote store");
    return ready_;
  }
  // One save of declaration D7 with a figure changed, by the run `run`.
  bool Save(store::DeclarationStore& run) {
    ++saved_[100];
    return run.WriteRow("D7", store::kKindForm100, 'I', saved_);
  }
  const std::string& Copies() const { return copies_; }

  db::CAdoConnection conn{"DatRed"};
  store::DeclarationStore store{conn};

 private:
  std::filesystem::path dir_;
  std::string copies_;
  std::vector<std::uint8_t> saved_;
  bool ready_ = false;
};

void BM_RemoteSave(benchmark::State& state) {
  RemoteStore f(state.range(0));
  if (!f.Ready(state)) return;
  // A new run: its first index reads the copies back, which then follow every save.
  store::DeclarationStore run(f.conn);
  if (!run.LoadLocalCopies(f.Copies())) state.SkipWithError("the copies were not read");
  run.KeepLocalCopiesIn(f.Copies());
  for (auto _ : state)
    if (!f.Save(run)) {
      state.SkipWithError("the save failed");
      break;
    }
}
BENCHMARK(BM_RemoteSave)->ArgName("record_rows")->Arg(10)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A new run's first index: the copies read back into the store (nothing to add).
void BM_RemoteStart(benchmark::State& state) {
  RemoteStore f(state.range(0));
  if (!f.Ready(state)) return;
  for (auto _ : state) {
    store::DeclarationStore run(f.conn);
    if (!run.LoadLocalCopies(f.Copies())) {
      state.SkipWithError("the copies were not read");
      break;
    }
  }
}
BENCHMARK(BM_RemoteStart)->ArgName("record_rows")->Arg(10)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
