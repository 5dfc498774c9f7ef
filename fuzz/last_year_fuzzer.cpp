// The import of last year's wealth-tax declarations over any file the user may pick: a store
// built from the input (a schema of a table of cases, including views, queries without end and
// other columns, and rows of any content), or the input's bytes taken as the file itself. The
// import must end (each statement's work is bounded), never read outside a row, never change
// the file it reads, and either import from a store it accepts or import nothing at all.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/db/ado.h"
#include "data/db/databases.h"
#include "data/store/previous_year.h"
#include "data/store/store.h"
#include "last_year_stores.h"

namespace {

std::string& LastYearPath() {
  static std::string path;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  const bool shm = std::filesystem::is_directory("/dev/shm", ec);
  char pattern[] = "/dev/shm/qx-last-year-fuzz-XXXXXX";
  char fallback[] = "/tmp/qx-last-year-fuzz-XXXXXX";
  char* made = mkdtemp(shm ? pattern : fallback);
  if (!made) std::abort();
  LastYearPath() = std::string(made) + "/DatRed2002.db";
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(LastYearPath()).parent_path(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  if (size == 0) return 0;
  const std::string path = LastYearPath();
  std::error_code ec;
  for (const char* end : {"", "-journal", "-wal", "-shm"}) fs::remove(path + end, ec);
  // The first byte chooses: a store built from the rest, or the rest as the file's bytes.
  FuzzedDataProvider in(data + 1, size - 1);
  if (data[0] & 1) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                                static_cast<std::streamsize>(size - 1));
  } else if (!lastyear::BuildStore(in, path)) {
    return 0;
  }
  std::vector<char> before;
  {
    std::ifstream f(path, std::ios::binary);
    before.assign(std::istreambuf_iterator<char>(f), {});
  }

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
    if (imp.Open(path)) {
      const std::vector<std::string> names = imp.Declarations();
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
  // The file read is left as it was.
  std::ifstream f(path, std::ios::binary);
  if (std::vector<char>(std::istreambuf_iterator<char>(f), {}) != before) std::abort();
  return 0;
}
