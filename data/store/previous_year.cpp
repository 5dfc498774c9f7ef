#include "data/store/previous_year.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace store::previous {

namespace {

void Zero(std::span<std::uint8_t> b, std::size_t off, std::size_t n) {
  if (off + n <= b.size()) std::memset(b.data() + off, 0, n);
}

void ClearRows(std::span<std::uint8_t> b, std::size_t start, int rows, std::size_t rowSize, std::size_t tail) {
  for (int r = 0; r < rows; ++r) {
    std::size_t row = start + static_cast<std::size_t>(r) * rowSize;
    if (rowSize == 72) Zero(b, row + 64, 8);
    else Zero(b, row + 48, 16);
  }
  Zero(b, start + static_cast<std::size_t>(rows) * rowSize, tail);
}

void Copy(std::span<const std::uint8_t> from, std::size_t fromOff, std::span<std::uint8_t> to, std::size_t toOff,
          std::size_t n) {
  if (fromOff + n <= from.size() && toOff + n <= to.size()) std::memcpy(to.data() + toOff, from.data() + fromOff, n);
}

}  // namespace

void ClearPreviousAmounts(std::span<std::uint8_t> last) {
  for (int k = 0; k < kRowsA; ++k) Zero(last, kRowsAOffset + kRowASize * static_cast<std::size_t>(k) + 64, 8);
  for (const CarriedRange& r : kCarried) {
    ClearRows(last, r.lastOffset, r.rows, r.rowSize, r.tail);
    if (r.rows2) ClearRows(last, r.lastOffset + r.rows * r.rowSize + r.tail, r.rows2, r.rowSize, r.tail2);
  }
}

void ConvertPreviousBlock(std::span<const std::uint8_t> last, std::span<std::uint8_t> now) {
  std::fill(now.begin(), now.end(), 0);
  Copy(last, kLastNifOffset, now, kNifOffset, kNifBytes);
  Copy(last, kLastSecondNifOffset, now, kSecondNifOffset, kNifBytes);
  for (int k = 0; k < kRowsA; ++k) {
    std::size_t row = kRowsAOffset + kRowASize * static_cast<std::size_t>(k);
    Copy(last, row, now, row, kRowACarried);
  }
  for (const CarriedRange& r : kCarried) Copy(last, r.lastOffset, now, r.thisOffset, r.Bytes());
}

PreviousYearImport::PreviousYearImport(DeclarationStore& current, std::uint64_t workLimit, std::uint64_t workBudget)
    : current_(current), workLimit_(workLimit), workBudget_(workBudget) {
  last_.SetReporter(&errors_);
}

void PreviousYearImport::Refuse(int message) {
  last_.Close();
  names_.clear();
  rows_.clear();
  current_.Messages().Plain(message, MessageIcon::Stop);
}

bool PreviousYearImport::CheckShape() {
  sqlite3* h = last_.Handle();
  auto step = [h](const char* sql, const std::function<bool(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_bind_text(st, 1, "DATOSDEC", -1, SQLITE_STATIC) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) ok = row(st);
    sqlite3_finalize(st);
    return ok && rc == SQLITE_DONE;
  };
  auto text = [](sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
  };
  // An ordinary table whose rows have ids: no view, no virtual table, nothing the engine
  // computes while it reads.
  int tables = 0;
  if (!step("SELECT type, wr FROM pragma_table_list WHERE schema = 'main' AND name = ?1 COLLATE NOCASE",
            [&](sqlite3_stmt* st) {
              ++tables;
              return text(st, 0) == "table" && sqlite3_column_int(st, 1) == 0;
            }) ||
      tables != 1)
    return false;
  // The columns read, each stored (not generated) and of the kind it is read as.
  struct Wanted {
    const char* name;
    bool (*kind)(db::FieldType);
    bool seen = false;
  } wanted[] = {
      {"CLAVE", [](db::FieldType t) { return t == db::FieldType::VarWChar || t == db::FieldType::LongVarWChar; }},
      {"TIPODEC", [](db::FieldType t) { return t == db::FieldType::Integer || t == db::FieldType::BigInt; }},
      {"DATOS", [](db::FieldType t) { return t == db::FieldType::LongVarBinary; }},
  };
  if (!step("SELECT name, type, hidden FROM pragma_table_xinfo(?1)", [&](sqlite3_stmt* st) {
        const std::string name = text(st, 0);
        for (Wanted& w : wanted)
          if (db::SameText(name, w.name)) {
            if (w.seen || sqlite3_column_int(st, 2) != 0 || !w.kind(db::FieldTypeFromDeclared(text(st, 1))))
              return false;
            w.seen = true;
          }
        return true;
      }))
    return false;
  return std::all_of(std::begin(wanted), std::end(wanted), [](const Wanted& w) { return w.seen; });
}

namespace {

// Statements on last year's file, finalized on every path.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { Finish(); }
  void Finish() {
    sqlite3_finalize(s);
    s = nullptr;
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

struct ByKey {
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return db::CompareText(Key(a), Key(b)) < 0;
  }
  static std::string_view Key(std::string_view k) { return k; }
  template <typename R>
  static std::string_view Key(const R& row) {
    return row.key;
  }
};

}  // namespace

bool PreviousYearImport::ReadKeys(int& refusal) {
  // One pass over every row, in the file's order: each counts against the bound on rows, and
  // only the keys of form-714 rows are read at all.
  Statement st(last_.Handle(),
               "SELECT rowid, TIPODEC = ?1, CASE WHEN TIPODEC = ?1 THEN CLAVE END FROM DATOSDEC ORDER BY rowid");
  if (!st.s || sqlite3_bind_int64(st.s, 1, kKindForm714) != SQLITE_OK) return false;
  std::size_t seen = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    if (++seen > rowBound_) {
      refusal = kTooLarge;
      return false;
    }
    if (sqlite3_column_int(st.s, 1) != 1) continue;
    std::string key;
    const int type = sqlite3_column_type(st.s, 2);
    if (type != SQLITE_NULL && type != SQLITE_BLOB) {
      const int bytes = sqlite3_column_bytes(st.s, 2);
      if (static_cast<std::size_t>(bytes) > maxKeyBytes_) {
        refusal = kTooLarge;
        return false;
      }
      key.assign(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2)), static_cast<std::size_t>(bytes));
    }
    rows_.push_back({TrimKey(key), sqlite3_column_int64(st.s, 0)});
  }
  return rc == SQLITE_DONE && !last_.WorkLimitReached();
}

bool PreviousYearImport::Open(const std::string& path, int limit) {
  // LastYearRowBound(limit) unless the fuzzer lowered the floor.
  rowBound_ = std::max(maxRows_, static_cast<std::size_t>(std::max(limit, 0)));
  names_.clear();
  rows_.clear();
  errors_.count = 0;
  // Last year's store is another edition's file, and any file the user picks: read it only,
  // as a foreign file.
  last_.SetForeignFileBytes(LastYearFileBytes(rowBound_));
  if (!last_.Open(path, db::OpenMode::Foreign)) {
    const db::ForeignRefusal why = last_.LastOpenRefusal();
    current_.Messages().Plain(why == db::ForeignRefusal::NotAFile   ? kNotAFile
                              : why == db::ForeignRefusal::TooLarge ? kTooLarge
                              : why == db::ForeignRefusal::Unsafe   ? kRefused
                                                                    : kCannotOpen,
                              MessageIcon::Stop);
    return false;
  }
  last_.SetWorkLimit(workLimit_);
  last_.SetWorkBudget(workBudget_);
  int refusal = kRefused;
  if (!CheckShape() || !ReadKeys(refusal)) {
    Refuse(refusal);
    return false;
  }
  names_.reserve(rows_.size());
  for (const Row& r : rows_) names_.push_back(r.key);
  std::sort(names_.begin(), names_.end());
  std::stable_sort(rows_.begin(), rows_.end(), ByKey{});
  return true;
}

bool PreviousYearImport::CheckDeclarationLimit(std::size_t selected, int limit) {
  // Compared as signed numbers: a negative limit (a profile's MaxDeclar) allows nothing, where as
  // a size it would allow everything.
  const long long wanted = static_cast<long long>(std::max(current_.Count(), 0)) +
                           static_cast<long long>(std::min<std::size_t>(selected, INT_MAX));
  if (wanted > limit) {
    current_.Messages().Plain(StoreFullText(limit));
    return false;
  }
  return true;
}

int PreviousYearImport::ImportSelected(std::span<const std::string> names, const ResolveTaken& resolve, int limit) {
  writeFailed_ = false;
  if (!last_.IsOpen() || names.empty()) return 0;
  db::Transaction t(current_.Connection());
  int result = 0;
  std::vector<std::uint8_t> lastBlock(kForm714Bytes), now(kForm714Bytes);
  Statement read(last_.Handle(), "SELECT DATOS FROM DATOSDEC WHERE rowid = ?1");
  for (const std::string& name : names) {
    // Last year's names follow this year's rule as typed names do.
    CheckedName ruled = CheckName(name);
    if (!ruled.ok()) {
      current_.Messages().Coded(msg::kImportBadNames, MessageIcon::Warning, name);
      continue;
    }
    std::string newName = ruled.key;
    if (current_.Exists(newName)) {
      auto chosen = resolve ? resolve(newName) : std::nullopt;
      if (!chosen) continue;
      ruled = CheckName(*chosen);
      if (!ruled.ok() || current_.Exists(ruled.key)) continue;
      newName = ruled.key;
    }
    // Every row of that key (as the store compares keys), each read by its row id.
    const auto [first, last] = std::equal_range(rows_.begin(), rows_.end(), std::string_view(name), ByKey{});
    for (auto row = first; row != last; ++row) {
      std::fill(lastBlock.begin(), lastBlock.end(), 0);
      int rc = read.s ? sqlite3_reset(read.s) : SQLITE_ERROR;
      if (rc == SQLITE_OK) rc = sqlite3_bind_int64(read.s, 1, row->id);
      if (rc == SQLITE_OK) rc = sqlite3_step(read.s);
      if ((rc != SQLITE_ROW && rc != SQLITE_DONE) || last_.WorkLimitReached()) {
        read.Finish();
        Refuse();
        return 0;  // rolled back: nothing of a refused file is kept
      }
      if (rc == SQLITE_DONE) continue;
      const int type = sqlite3_column_type(read.s, 0);
      if (type == SQLITE_BLOB || type == SQLITE_TEXT) {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(read.s, 0));
        const auto n = static_cast<std::size_t>(sqlite3_column_bytes(read.s, 0));
        if (bytes) std::copy_n(bytes, std::min(n, lastBlock.size()), lastBlock.begin());
      }
      ClearPreviousAmounts(lastBlock);
      ConvertPreviousBlock(lastBlock, now);
      // A second row of the same name in last year's store would collide here: the first wins.
      if (current_.Exists(newName)) {
        result = 0;
        continue;
      }
      result = current_.Create(newName, kKindForm714, limit) &&
                       current_.WriteRow(newName, kKindForm714, '0', now)
                   ? 1
                   : 0;
      if (!result) {
        writeFailed_ = true;
        return 0;  // rolled back: nothing half-imported
      }
    }
  }
  if (t.Commit()) return result;
  writeFailed_ = true;
  return 0;
}

bool PreviousYearImport::Confirm(std::span<const std::string> names, const ResolveTaken& resolve, int limit) {
  if (!CheckDeclarationLimit(names.size(), limit)) return false;
  if (ImportSelected(names, resolve, limit) == 1)
    current_.Messages().Plain(text::kImported, MessageIcon::Information);
  return !writeFailed_;
}

}  // namespace store::previous
