// The declarations store over rows as any program may have left them in DatRed.db (keys of any
// bytes and length, any form number and modality, blocks of any size, fiscal rows of any sizes):
// listing, loading, copying, renaming, the transfer file and remote mode's local copies must
// neither read outside what a row holds nor lose a row they did not mean to touch.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/db/ado.h"
#include "data/db/databases.h"
#include "data/store/store.h"

namespace {

struct Quiet : db::ErrorReporter {
  void Report(const db::DbError&) override {}
};

std::string& Folder() {
  static std::string folder;
  return folder;
}

// The two stores live in memory for the whole run and are emptied before each input: building a
// database file and its schema anew for every input cost far more than the store's own work.
db::CAdoConnection& Store(const char* name) {
  static Quiet quiet;
  auto* c = new db::CAdoConnection(name);
  c->SetReporter(&quiet);
  if (!c->Open(":memory:", db::OpenMode::Create) || !db::CreateDeclarationsSchema(*c)) std::abort();
  return *c;
}

// The harness's own statements come from the connection's cache: parsing them anew for every
// input and row cost as much as the store's work.
void Run(db::CAdoConnection& c, const char* sql, const std::function<void(sqlite3_stmt*)>& bind = {}) {
  sqlite3_stmt* st = nullptr;
  if (c.AcquireStatement(sql, &st) != SQLITE_OK) std::abort();
  if (bind) bind(st);
  sqlite3_step(st);
  c.ReleaseStatement(st);
}

void Empty(db::CAdoConnection& c) {
  for (const char* table : {"DELETE FROM DATOSDEC", "DELETE FROM DATOSFISC", "DELETE FROM CORREGIX", "DELETE FROM CONTADORES"})
    Run(c, table);
  c.NoteWrite();
}

// A row written straight into the table, past every rule of the store.
void AddRaw(db::CAdoConnection& c, const std::string& key, std::int64_t kind, const std::string& modality,
            const std::vector<std::uint8_t>& block) {
  Run(c, "INSERT INTO DATOSDEC (CLAVE, TIPODEC, MODALIDAD, DATOS) VALUES (?, ?, ?, ?)", [&](sqlite3_stmt* st) {
    sqlite3_bind_blob(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);  // text of any bytes
    sqlite3_bind_int64(st, 2, kind);
    sqlite3_bind_text(st, 3, modality.data(), static_cast<int>(modality.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 4, block.data(), static_cast<int>(block.size()), SQLITE_STATIC);
  });
}

void AddFiscalRaw(db::CAdoConnection& c, const std::string& key, std::int64_t member, std::int64_t sizeYes,
                  std::int64_t sizeNo, const std::vector<std::uint8_t>& yes, const std::vector<std::uint8_t>& no) {
  Run(c,
      "INSERT INTO DATOSFISC (CLAVE, SUJETODECLA, TAMANOFICHEROSI, TAMANOFICHERONO, FICHEROSI, FICHERONO) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, member);
        sqlite3_bind_int64(st, 3, sizeYes);
        sqlite3_bind_int64(st, 4, sizeNo);
        sqlite3_bind_blob(st, 5, yes.data(), static_cast<int>(yes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 6, no.data(), static_cast<int>(no.size()), SQLITE_TRANSIENT);
      });
}

}  // namespace

// Every input frees blocks of up to 95 kB: with the default quarantine (256 MB) each new block
// lands on fresh pages and most of the run went to the kernel's page faults. A smaller one still
// keeps hundreds of freed blocks poisoned.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The transfer file and the local copies are written for every input: in memory when the
  // system has a memory folder, where writing them through to the disk costs nothing.
  std::error_code ec;
  const bool shm = std::filesystem::is_directory("/dev/shm", ec);
  char pattern[] = "/dev/shm/qx-store-fuzz-XXXXXX";
  char fallback[] = "/tmp/qx-store-fuzz-XXXXXX";
  char* made = mkdtemp(shm ? pattern : fallback);
  if (!made) std::abort();
  Folder() = std::string(made) + "/";
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  FuzzedDataProvider in(data, size);
  const std::string dir = Folder();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  static db::CAdoConnection& conn = Store("DatRed");
  static db::CAdoConnection& other = Store("otra");
  Empty(conn);
  Empty(other);

  std::vector<std::string> keys;
  const int rows = in.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < rows; ++i) {
    std::string key = in.ConsumeRandomLengthString(70);
    const std::int64_t kind = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int64_t>(1, 3) : in.ConsumeIntegral<std::int64_t>();
    const std::string modality = in.ConsumeRandomLengthString(3);
    // Mostly blocks of the forms' sizes, sometimes cut or grown.
    std::size_t bytes = in.ConsumeIntegralInRange<std::size_t>(0, 4);
    bytes = bytes == 0 ? in.ConsumeIntegralInRange<std::size_t>(0, 512) : bytes == 1 ? db::kForm714BlockBytes : db::kForm100BlockBytes;
    std::vector<std::uint8_t> block = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 256));
    block.resize(bytes, static_cast<std::uint8_t>(i));
    AddRaw(conn, key, kind, modality, block);
    const int fiscal = in.ConsumeIntegralInRange(0, 5);
    for (int f = 0; f < fiscal; ++f) {
      const auto yes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 64));
      const auto no = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 64));
      AddFiscalRaw(conn, key, in.ConsumeIntegral<std::int64_t>(), in.ConsumeIntegralInRange<std::int64_t>(-8, 4096),
                   in.ConsumeIntegralInRange<std::int64_t>(-8, 4096), yes, no);
    }
    keys.push_back(std::move(key));
  }

  store::DeclarationStore st(conn);
  const std::vector<store::IndexRow> listed = st.List();
  (void)st.Count();
  std::vector<std::string> listedKeys;
  for (const store::IndexRow& r : listed) {
    (void)st.Exists(r.key);
    if (auto d = st.Load(r.key)) {
      // A row read whole: a block at most what the row held.
      if (d->fiscal.size() > 64) std::abort();
    }
    listedKeys.push_back(store::TrimKey(r.key));
  }
  // The transfer file and remote mode's local copies, then a fresh store loading them back.
  (void)st.Export(dir + "traspaso.dec", listedKeys, false);
  (void)st.ReadTransfer(dir + "traspaso.dec");
  const int before = st.Count();
  (void)st.ExportLocalCopies(dir);
  {
    store::DeclarationStore fresh(other);
    (void)fresh.LoadLocalCopies(dir);
    if (fresh.Count() > store::kMaxDeclarations) std::abort();
  }
  if (st.Count() != before) std::abort();  // exporting changes nothing
  // The operations of the index on the first listed row.
  if (!listedKeys.empty()) {
    const std::string k = listedKeys.front();
    if (auto copy = st.Duplicate(k)) (void)st.Load(*copy);
    const std::string renamed = in.ConsumeRandomLengthString(60);
    (void)st.Rename(k, renamed, false);
    (void)st.Delete(renamed, false);
  }
  return 0;
}
