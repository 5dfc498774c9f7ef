// What the store tests share: a recorder of coded messages with a scripted answer.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/db/ado.h"
#include "data/message_service.h"
#include "data/store/store.h"

namespace storetest {

struct MessageRecorder : IMessageService {
  std::vector<std::string> codes;
  std::vector<std::string> extras;  // the text each coded message was given
  int answer = 1;
  int ShowMessage(std::string_view code, MessageIcon, std::string_view extra) override {
    codes.emplace_back(code);
    extras.emplace_back(extra);
    return answer;
  }
  std::vector<std::string> notices;
  void Notice(std::string_view text) override { notices.emplace_back(text); }
  int Count(std::string_view c) const { return static_cast<int>(std::count(codes.begin(), codes.end(), c)); }
};

// The key "D<n>" of the n-th of many declarations.
inline std::string NumberedKey(int n) { return std::string("D").append(std::to_string(n)); }

// Messages of a store: coded ones to the recorder, plain texts into `plain`.
inline store::StoreMessages RecordedMessages(MessageRecorder* recorder, std::vector<std::string>* plain) {
  store::StoreMessages m;
  m.coded = recorder;
  if (plain) m.plain = [plain](std::string_view t, MessageIcon) { plain->emplace_back(t); };
  return m;
}

// Last year's stores as a file the user may pick holds them: the statements that make each.
// The good one holds the wealth-tax declaration "ALFA" (its block all 0x77); the others are
// not stores the import may read, however they answer.
inline constexpr const char* kLastYearColumns = "(CLAVE VARCHAR(50), TIPODEC INTEGER, MODALIDAD VARCHAR(1), DATOS BLOB)";
inline const std::string kLastYearRow = "('ALFA', 3, '0', x'" + std::string(2 * 22024, '7') + "')";
struct LastYearStore {
  const char* what;
  std::string sql;
};
inline LastYearStore GoodLastYearStore() {
  std::string sql = "CREATE TABLE DATOSDEC ";
  sql.append(kLastYearColumns).append("; INSERT INTO DATOSDEC VALUES ").append(kLastYearRow);
  return {"a store of last year", sql};
}
inline std::vector<LastYearStore> HostileLastYearStores() {
  return {
      {"DATOSDEC a view over last year's rows",
       std::string("CREATE TABLE ANTES ")
           .append(kLastYearColumns)
           .append("; INSERT INTO ANTES VALUES ")
           .append(kLastYearRow)
           .append("; CREATE VIEW DATOSDEC AS SELECT * FROM ANTES")},
      // Each new number is kept to tell the next ones apart: it never ends, and grows on disk.
      {"DATOSDEC a view over an endless query",
       "CREATE VIEW DATOSDEC AS WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n) "
       "SELECT 'ALFA' || i AS CLAVE, 3 AS TIPODEC, '0' AS MODALIDAD, zeroblob(22024) AS DATOS FROM n"},
      {"DATOSDEC of texts",
       "CREATE TABLE DATOSDEC (CLAVE VARCHAR(50), TIPODEC VARCHAR(1), MODALIDAD VARCHAR(1), DATOS VARCHAR(255)); "
       "INSERT INTO DATOSDEC VALUES ('ALFA', '3', '0', 'un texto en lugar de un bloque')"},
  };
}
// Writes the store of `sql` at `path` (replacing any file there).
inline bool WriteLastYearStore(const std::string& path, const std::string& sql) {
  std::remove(path.c_str());
  db::CAdoConnection c;
  return c.Open(path, db::OpenMode::Create) && c.Execute(sql);
}

// The wealth-tax declarations an interrupted store of last year committed.
inline const std::vector<std::string> kCommittedLastYear = {"COMMITTED 1", "COMMITTED 2", "COMMITTED 3", "COMMITTED 4",
                                                            "COMMITTED 5"};
// Last year's store as a crash left it, "DatRed2002.db" in `folder` with its journal: five
// declarations committed (kCommittedLastYear), then a transaction that renamed them and added
// five more, whose changes had already reached the file when it ended (the engine's cache
// overflowed), the journal beside it holding what they overwrote. Read without its journal it
// shows what was never committed. Made in `scratch`.
inline bool WriteInterruptedLastYearStore(const std::filesystem::path& folder, const std::filesystem::path& scratch) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(scratch, ec);
  fs::create_directories(folder, ec);
  const std::string made = (scratch / "DatRed2002.db").string();
  db::CAdoConnection writer;
  std::string sql = std::string("CREATE TABLE DATOSDEC ") + kLastYearColumns + ";";
  for (const std::string& key : kCommittedLastYear)
    sql += " INSERT INTO DATOSDEC VALUES ('" + key + "', 3, '0', zeroblob(22024));";
  if (!writer.Open(made, db::OpenMode::Create) || !writer.Execute(sql) ||
      !writer.Execute("PRAGMA cache_size = 1; BEGIN; UPDATE DATOSDEC SET CLAVE = 'CAMBIADO ' || rowid; "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
                      "INSERT INTO DATOSDEC SELECT 'UNCOMMITTED ' || i, 3, '0', zeroblob(22024) FROM n"))
    return false;
  for (const char* suffix : {"", "-journal"}) {
    fs::copy_file(made + suffix, folder / (std::string("DatRed2002.db") + suffix), fs::copy_options::overwrite_existing,
                  ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace storetest
