// Writes the seeds of the last-year import fuzzer into a folder: for each schema of the table of
// cases, a small store of two rows, as the fuzzer takes a file's bytes (a first byte that is odd).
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
  return 0;
}
