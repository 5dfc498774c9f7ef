// Last year's stores for the last-year import fuzzer and its seeds: a schema of a table of
// cases (last year's own, and the ways a file may differ from it) and rows of any content,
// chosen by the input.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "data/db/ado.h"

namespace lastyear {

struct Quiet final : db::ErrorReporter {
  void Report(const db::DbError&) override {}
};

inline constexpr const char* kSchemas[] = {
    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB)",
    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50) NOT NULL COLLATE NOCASE, TIPODEC INTEGER, DATOS BLOB); "
    "CREATE INDEX DATOSDEC_CLAVE ON DATOSDEC (CLAVE)",
    "CREATE TABLE ANTES (CLAVE VARCHAR(50), TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB); "
    "CREATE VIEW DATOSDEC AS SELECT * FROM ANTES",
    "CREATE TABLE ANTES (CLAVE VARCHAR(50), TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB); "
    "CREATE VIEW DATOSDEC AS WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n) "
    "SELECT CLAVE || i AS CLAVE, TIPODEC, MODALIDAD, DATOS FROM ANTES, n",
    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC VARCHAR(1), MODALIDAD VARCHAR(1), DATOS VARCHAR(255))",
    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50) PRIMARY KEY, TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB) "
    "WITHOUT ROWID",
    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC INTEGER, MODALIDAD VARCHAR(1), "
    "DATOS BLOB GENERATED ALWAYS AS (zeroblob(22024)))",
    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB); "
    "CREATE INDEX DATOSDEC_X ON DATOSDEC (rtrim(CLAVE), TIPODEC)",
    "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB); "
    "CREATE TABLE ANTES (N INTEGER); "
    "CREATE TRIGGER T AFTER INSERT ON ANTES BEGIN INSERT INTO ANTES SELECT N + 1 FROM ANTES; END",
};

// Many rows described in a few bytes. A built store's input whose first byte has bit 1 set goes
// on with this header; the engine itself then writes `rows` rows whose keys are `lead`, the
// row's number and '0's up to `keyBytes` bytes. Counts and lengths take one byte each on a
// scale of powers of two (Scaled), so that most inputs stay small and a few reach past the
// import's bounds.
struct Bulk {
  std::uint32_t rows = 0;        // 1 byte, scaled up to kBulkRowsShift
  std::uint32_t keyBytes = 0;    // 1 byte, scaled up to kBulkKeyShift
  std::int8_t kind = 3;          // 1 byte: TIPODEC of every row
  std::uint16_t blockBytes = 0;  // 1 byte: under 0xF0 itself, else 22024 + (byte - 0xF4)
  char lead = 'K';               // 1 byte
};
inline constexpr std::size_t kBulkHeaderBytes = 1 + 1 + 1 + 1 + 1;
inline constexpr int kBulkRowsShift = 9;   // up to about 1,000 rows
inline constexpr int kBulkKeyShift = 16;   // up to about 125 KB
// The most bytes of keys, and of blocks, one input's rows take together (at least one row is
// written whole).
inline constexpr std::uint64_t kBulkAllKeyBytes = std::uint64_t{64} << 10;
inline constexpr std::uint64_t kBulkAllBlockBytes = std::uint64_t{512} << 10;
// The import's bounds in the fuzzer: the same on keys, smaller on rows than the program's, so
// that stores past them stay cheap to build.
inline constexpr std::size_t kFuzzRows = 300;

// Byte b: the high nibble picks a power of two up to 2^maxShift, the low one a sixteenth step
// above it; 0 is 0.
inline std::uint32_t Scaled(std::uint8_t b, int maxShift) {
  const int shift = (b >> 4) * maxShift / 15;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(16 + (b & 15)) << shift) / 16 - 1);
}
// The smallest byte that scales to at least `value`.
inline std::uint8_t Unscaled(std::uint32_t value, int maxShift) {
  for (int b = 0; b < 255; ++b)
    if (Scaled(static_cast<std::uint8_t>(b), maxShift) >= value) return static_cast<std::uint8_t>(b);
  return 255;
}

inline Bulk ReadBulk(const std::uint8_t* p) {
  Bulk b;
  b.rows = Scaled(p[0], kBulkRowsShift);
  b.keyBytes = Scaled(p[1], kBulkKeyShift);
  if (b.keyBytes > 0)
    b.rows = static_cast<std::uint32_t>(std::min<std::uint64_t>(b.rows, std::max<std::uint64_t>(1, kBulkAllKeyBytes / b.keyBytes)));
  b.kind = static_cast<std::int8_t>(p[2]);
  b.blockBytes = static_cast<std::uint16_t>(p[3] < 0xF0 ? p[3] : 22024 + p[3] - 0xF4);
  if (b.blockBytes > 0)
    b.rows = static_cast<std::uint32_t>(std::min<std::uint64_t>(b.rows, std::max<std::uint64_t>(1, kBulkAllBlockBytes / b.blockBytes)));
  b.lead = static_cast<char>(p[4]);
  return b;
}

inline std::string WriteBulk(const Bulk& b) {
  std::string out;
  out += static_cast<char>(Unscaled(b.rows, kBulkRowsShift));
  out += static_cast<char>(Unscaled(b.keyBytes, kBulkKeyShift));
  out += static_cast<char>(b.kind);
  out += static_cast<char>(b.blockBytes < 0xF0 ? b.blockBytes : 0xF4 + (b.blockBytes - 22024));
  out += b.lead;
  return out;
}

inline void AddBulkRows(db::CAdoConnection& c, const Bulk& bulk, std::size_t schema) {
  if (bulk.rows == 0) return;
  const bool intoView = schema == 2 || schema == 3;
  const std::string sql = std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) ") +
                          "INSERT INTO " + (intoView ? "ANTES" : "DATOSDEC") +
                          (schema == 6 ? " (CLAVE, TIPODEC) " : " (CLAVE, TIPODEC, DATOS) ") +
                          "SELECT ?2 || i || substr(?6, length(?2 || i) + 1), ?4" +
                          (schema == 6 ? "" : ", zeroblob(?5)") + " FROM n";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(c.Handle(), sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(st, 1, bulk.rows);
    sqlite3_bind_text(st, 2, &bulk.lead, 1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 4, bulk.kind);
    if (schema != 6) sqlite3_bind_int64(st, 5, bulk.blockBytes);
    const std::string filler(bulk.keyBytes, '0');
    sqlite3_bind_text(st, 6, filler.data(), static_cast<int>(filler.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
}

// The tables and rows of a store made from the input.
inline bool FillStore(db::CAdoConnection& c, FuzzedDataProvider& in, const Bulk& bulk) {
  // Small pages keep small stores small; many rows are written far faster on large ones.
  c.Execute(std::string("PRAGMA page_size = ") + (bulk.rows > 0 ? "4096" : "512") +
            "; PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF");
  const std::size_t schema = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSchemas) - 1);
  if (!c.Execute(kSchemas[schema])) return false;
  const bool intoView = schema == 2 || schema == 3;
  sqlite3_stmt* st = nullptr;
  const std::string insert = std::string("INSERT INTO ") + (intoView ? "ANTES" : "DATOSDEC") +
                             (schema == 6 ? " (CLAVE, TIPODEC, MODALIDAD) VALUES (?, ?, ?)"
                                          : schema == 1 ? " (CLAVE, TIPODEC, DATOS) VALUES (?, ?, ?)"
                                                        : " VALUES (?, ?, ?, ?)");
  if (sqlite3_prepare_v2(c.Handle(), insert.c_str(), -1, &st, nullptr) != SQLITE_OK) return true;
  const int rows = in.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < rows; ++i) {
    const std::string key = in.ConsumeRandomLengthString(70);
    const std::int64_t kind = in.ConsumeBool() ? 3 : in.ConsumeIntegral<std::int64_t>();
    // Mostly blocks of last year's size, sometimes cut or grown, of any bytes.
    std::size_t bytes = in.ConsumeIntegralInRange<std::size_t>(0, 3);
    bytes = bytes == 0 ? in.ConsumeIntegralInRange<std::size_t>(0, 300) : bytes == 1 ? 22024 : 22024 + 64;
    std::vector<std::uint8_t> block = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 128));
    block.resize(bytes, static_cast<std::uint8_t>(i + 1));
    sqlite3_reset(st);
    sqlite3_bind_blob(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);  // a text of any bytes
    sqlite3_bind_int64(st, 2, kind);
    if (schema == 1) {
      sqlite3_bind_blob(st, 3, block.data(), static_cast<int>(block.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_text(st, 3, "0", 1, SQLITE_STATIC);
      if (schema != 6) sqlite3_bind_blob(st, 4, block.data(), static_cast<int>(block.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
  AddBulkRows(c, bulk, schema);
  return true;
}

// A store made from the input, written through a connection of its own.
inline bool BuildStore(FuzzedDataProvider& in, const std::string& path, const Bulk& bulk = {}) {
  db::CAdoConnection c;
  static Quiet quiet;
  c.SetReporter(&quiet);
  return c.Open(path, db::OpenMode::Create) && FillStore(c, in, bulk);
}

}  // namespace lastyear
