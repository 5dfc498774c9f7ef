// Last year's stores for the last-year import fuzzer and its seeds: a schema of a table of
// cases (last year's own, and the ways a file may differ from it) and rows of any content,
// chosen by the input.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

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

// A store made from the input, written through a connection of its own.
inline bool BuildStore(FuzzedDataProvider& in, const std::string& path) {
  db::CAdoConnection c;
  static Quiet quiet;
  c.SetReporter(&quiet);
  if (!c.Open(path, db::OpenMode::Create)) return false;
  c.Execute("PRAGMA page_size = 512; PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF");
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
  return true;
}

}  // namespace lastyear
