// Writes the seeds of the last-year import fuzzer into a folder: for each schema of the table of
// cases, a small store of two rows, as the fuzzer takes a file's bytes (a first byte that is odd),
// and headers of stores of many rows or long keys.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "last_year_stores.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: last_year_seeds <folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string path = folder + "store.tmp";
  int n = 0;
  for (const char* schema : lastyear::kSchemas) {
    std::filesystem::remove(path);
    {
      db::CAdoConnection c;
      lastyear::Quiet quiet;
      c.SetReporter(&quiet);
      if (!c.Open(path, db::OpenMode::Create)) return 1;
      c.Execute("PRAGMA page_size = 512");
      if (!c.Execute(schema)) return 1;
      const char* table = std::string(schema).find("ANTES (CLAVE") != std::string::npos ? "ANTES" : "DATOSDEC";
      for (const char* row : {"('ALFA', 3, x'0102030405060708')", "('BETA', 2, x'09')"})
        c.Execute(std::string("INSERT INTO ") + table + " (CLAVE, TIPODEC, DATOS) VALUES " + row);
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::ofstream(folder + "store" + std::to_string(++n), std::ios::binary) << '\x01' << bytes;
  }
  std::filesystem::remove(path);
  // Stores of many rows or long keys, as their headers describe them (last year's own schema):
  // within the import's bounds and past them.
  const lastyear::Bulk bulks[] = {
      {40, 20, 3, 22024, 'A'},   {250, 0, 3, 8, 'B'},   {400, 0, 3, 1, 'D'},
      {1, 100'000, 3, 1, 'K'}, {60, 1'001, 3, 1, 'L'}, {1'500, 4, 2, 0, 'R'},
  };
  for (const lastyear::Bulk& b : bulks)
    std::ofstream(folder + "bulk" + std::to_string(++n), std::ios::binary) << '\x02' << lastyear::WriteBulk(b);
  return 0;
}
