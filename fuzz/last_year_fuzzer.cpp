// The import of last year's wealth-tax declarations over any file the user may pick: a store
// built from the input (a schema of a table of cases, including views, queries without end and
// other columns, rows of any content, and many rows or long keys described in a few bytes), or
// the input's bytes taken as the file itself. The import must end (its work is bounded), never
// read outside a row, never change the file it reads nor write beside it, and either import
// from a store it accepts or import nothing at all.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/db/ado.h"
#include "data/db/databases.h"
#include "data/store/previous_year.h"
#include "data/store/store.h"
#include "last_year_stores.h"

namespace {

// The fuzzer's folder (in memory when the system has a memory folder): the store the input
// makes, alone in a folder of its own, and the folder the import makes its private copies in.
std::string& Folder() {
  static std::string folder;
  return folder;
}
std::string StoreFolder() { return Folder() + "/tienda"; }
std::string CopiesFolder() { return Folder() + "/copias"; }

// Every file of a folder with what any write to it changes: its size, times and inode.
std::map<std::string, std::array<std::int64_t, 6>> Contents(const std::string& folder) {
  std::map<std::string, std::array<std::int64_t, 6>> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    struct stat info {};
    if (::stat(e.path().c_str(), &info) != 0) std::abort();
    files[e.path().filename().string()] = {static_cast<std::int64_t>(info.st_size), info.st_mtim.tv_sec,
                                           info.st_mtim.tv_nsec, info.st_ctim.tv_sec, info.st_ctim.tv_nsec,
                                           static_cast<std::int64_t>(info.st_ino)};
  }
  return files;
}

}  // namespace

// Every input frees blocks of tens of kilobytes: with the default quarantine (256 MB) each new
// block lands on fresh pages and most of the run went to the kernel's page faults. A smaller one
// still keeps thousands of freed blocks poisoned.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  const bool shm = std::filesystem::is_directory("/dev/shm", ec);
  char pattern[] = "/dev/shm/qx-last-year-fuzz-XXXXXX";
  char fallback[] = "/tmp/qx-last-year-fuzz-XXXXXX";
  char* made = mkdtemp(shm ? pattern : fallback);
  if (!made) std::abort();
  Folder() = made;
  if (!std::filesystem::create_directory(StoreFolder(), ec) || !std::filesystem::create_directory(CopiesFolder(), ec))
    std::abort();
  // The import's private copies of the store go where the temporary files go.
  setenv("TMPDIR", CopiesFolder().c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  if (size == 0) return 0;
  const std::string path = StoreFolder() + "/DatRed2002.db";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(StoreFolder(), ec)) fs::remove(e.path(), ec);
  // The first byte chooses: the rest as the file's bytes (bit 0), or a store built from the
  // rest, which starts with the header of many rows when bit 1 is set.
  if (data[0] & 1) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                                static_cast<std::streamsize>(size - 1));
  } else {
    const std::uint8_t* rest = data + 1;
    std::size_t left = size - 1;
    lastyear::Bulk bulk;
    if (data[0] & 2) {
      if (left < lastyear::kBulkHeaderBytes) return 0;
      bulk = lastyear::ReadBulk(rest);
      rest += lastyear::kBulkHeaderBytes;
      left -= lastyear::kBulkHeaderBytes;
    }
    FuzzedDataProvider in(rest, left);
    if (!lastyear::BuildStore(in, path, bulk)) return 0;
  }
  const auto before = Contents(StoreFolder());

  // This year's store: in memory for the whole run, emptied before each input.
  static lastyear::Quiet quiet;
  static db::CAdoConnection& current = [] () -> db::CAdoConnection& {
    auto* c = new db::CAdoConnection("DatRed");
    c->SetReporter(&quiet);
    if (!c->Open(":memory:", db::OpenMode::Create) || !db::CreateDeclarationsSchema(*c)) std::abort();
    return *c;
  }();
  if (!current.Execute("DELETE FROM DATOSDEC; DELETE FROM DATOSFISC")) std::abort();
  store::DeclarationStore now(current);

  int rows = 0;
  {
    store::previous::PreviousYearImport imp(now);
    imp.SetSizeBounds(lastyear::kFuzzRows, store::previous::kMaxLastYearKeyBytes);
    if (imp.Open(path)) {
      // A few of them: importing each costs far more than listing it.
      std::vector<std::string> names = imp.Declarations();
      if (names.size() > 8) names.resize(8);
      rows = static_cast<int>(names.size());
      const int result = imp.ImportSelected(names, [](std::string_view n) { return std::string(n) + " 2002"; });
      if (result != 0 && result != 1) std::abort();
    }
  }
  // Nothing more than listed, nothing but wealth-tax declarations, and every amount left behind.
  if (now.Count() > rows || now.Count() > store::kMaxDeclarations) std::abort();
  for (const store::IndexRow& r : now.List()) {
    auto d = now.Load(r.key);
    if (!d || d->kind != store::kKindForm714 || d->block.size() != store::kForm714Bytes) std::abort();
    for (const store::previous::CarriedRange& range : store::previous::kCarried)
      for (int k = 0; k < range.rows; ++k) {
        const std::size_t row = range.thisOffset + static_cast<std::size_t>(k) * range.rowSize;
        const std::size_t amount = range.rowSize == 72 ? row + 64 : row + 48;
        for (std::size_t b = amount; b < row + range.rowSize; ++b)
          if (d->block[b] != 0) std::abort();
      }
  }
  // The file read is left as it was, nothing is written beside it, and its private copy is gone.
  if (Contents(StoreFolder()) != before) std::abort();
  if (!fs::is_empty(CopiesFolder(), ec)) std::abort();
  return 0;
}
