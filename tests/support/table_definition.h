// A store whose table definition was changed by hand (by another tool, or damaged), as the program
// finds it on opening.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace qxtest {

// Writes `definition` as `table`'s definition in the store at `path`, bypassing the engine's checks.
inline void RedefineTable(const std::string& path, const char* table, const std::string& definition) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_exec(raw, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_prepare_v2(raw, "UPDATE sqlite_master SET sql = ? WHERE name = ?", -1, &st, nullptr), SQLITE_OK);
  sqlite3_bind_text(st, 1, definition.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, table, -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(raw);
}

}  // namespace qxtest
