// Import of last year's wealth-tax declarations: each chosen form-714 declaration of the
// previous edition's store becomes a new declaration of this year's store that keeps the
// descriptions of its rows (texts, codes, holders) and none of its amounts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/ado.h"
#include "data/store/store.h"

namespace store::previous {

// One range carried over: rows of a fixed size followed by a tail (the section's total), at
// this year's and last year's offsets. A section may hold a second run of rows.
struct CarriedRange {
  const char* record;
  std::size_t thisOffset;
  std::size_t lastOffset;
  int rows;
  std::size_t rowSize;  // 72 (one amount at +64) or 64 (amounts at +48 and +56)
  std::size_t tail;     // bytes after the rows (zeroed)
  int rows2 = 0;        // a second run after the first tail
  std::size_t tail2 = 0;
  constexpr std::size_t Bytes() const { return rows * rowSize + tail + rows2 * rowSize + tail2; }
};

inline constexpr CarriedRange kCarried[] = {
    {"Form714SectionB", 1688, 1688, 21, 72, 8},
    {"Form714SectionC", 3216, 3216, 14, 72, 8, 13, 16},
    {"Form714SectionD", 5184, 5184, 14, 72, 8},
    {"Form714SectionE", 6760, 6752, 16, 72, 8},
    {"Form714SectionF1", 7920, 7912, 16, 72, 8},
    {"Form714SectionF2", 9080, 9072, 15, 72, 8},
    {"Form714SectionG1", 10176, 10168, 13, 72, 8},
    {"Form714SectionG2", 11120, 11112, 19, 72, 8},
    {"Form714SectionG3", 12496, 12488, 14, 72, 8},
    {"Form714SectionG4", 13520, 13512, 11, 72, 8},
    {"Form714SectionH1", 14320, 14312, 6, 72, 8},
    {"Form714SectionH2", 14760, 14752, 6, 72, 8},
    {"Form714SectionI", 15200, 15192, 6, 72, 8},
    {"Form714SectionJ", 15640, 15632, 6, 64, 8},
    {"Form714SectionK", 16040, 16032, 14, 72, 8},
    {"Form714SectionL", 17056, 17048, 10, 72, 8},
    {"Form714SectionM", 17784, 17776, 9, 64, 8},
    {"Form714SectionN", 18368, 18360, 7, 72, 8},
    {"Form714SectionO", 18888, 18880, 5, 72, 8},
    {"Form714SectionP", 19256, 19248, 5, 72, 8},
    {"Form714SectionQ", 19624, 19616, 12, 72, 8},
    {"Form714Debts", 20496, 20488, 13, 72, 8},
};
static_assert(kCarried[0].Bytes() == 1520 && kCarried[1].Bytes() == 1968 && kCarried[5].Bytes() == 1088 &&
              kCarried[13].Bytes() == 392 && kCarried[16].Bytes() == 584 && kCarried[17].Bytes() == 512);

// Section A: only the first 57 bytes of each of its 21 rows.
inline constexpr std::size_t kRowsAOffset = 160;
inline constexpr int kRowsA = 21;
inline constexpr std::size_t kRowASize = 72;
inline constexpr std::size_t kRowACarried = 57;
// The two NIFs of Form714Personal (9 characters and a terminator); the second lies one byte
// earlier last year.
inline constexpr std::size_t kNifOffset = 6286, kLastNifOffset = 6286;
inline constexpr std::size_t kSecondNifOffset = 6458, kLastSecondNifOffset = 6457;
inline constexpr std::size_t kNifBytes = 10;

// Zeroes, in last year's block, every row amount and section total of the carried ranges and
// the amounts of section A's rows.
void ClearPreviousAmounts(std::span<std::uint8_t> lastYear);
// This year's block: zeros, then the ranges above copied from last year's block.
void ConvertPreviousBlock(std::span<const std::uint8_t> lastYear, std::span<std::uint8_t> thisYear);

inline constexpr int kCannotOpen = 82;  // string "Imposible inicializar la Base de Datos RED"
// A file that opens but is no store of declarations this program can read safely (its
// DATOSDEC is a view or has other columns, or reading it takes more work than any store
// needs): nothing is imported from it.
inline constexpr int kRefused = 94048;
// A folder, a pipe or a device picked as the file: nothing is read from it.
inline constexpr int kNotAFile = 94041;
// A store larger than any store of declarations: more rows than LastYearRowBound, a key longer
// than kMaxLastYearKeyBytes, or a file over LastYearFileBytes.
inline constexpr int kTooLarge = 94049;
// A store holds fifty declarations (kMaxDeclarations) unless the profile's MaxDeclar allows more:
// twenty times fifty leaves room for an edition whose profile let it hold more, and lists at once.
inline constexpr std::size_t kMaxLastYearRows = 1'000;
// The rows last year's store may have where this year's may hold `maxDeclarations`: as many as
// that (the office kept as many last year), and never fewer than kMaxLastYearRows.
constexpr std::size_t LastYearRowBound(int maxDeclarations) {
  return maxDeclarations > 0 && static_cast<std::size_t>(maxDeclarations) > kMaxLastYearRows
             ? static_cast<std::size_t>(maxDeclarations)
             : kMaxLastYearRows;
}
static_assert(LastYearRowBound(kMaxDeclarations) == kMaxLastYearRows && LastYearRowBound(-1) == kMaxLastYearRows &&
              LastYearRowBound(5'000) == 5'000);
// The bytes of last year's file read where it may have `rows` rows: db::kForeignFileBytes for
// kMaxLastYearRows, and as much more as the rows are more.
constexpr std::uint64_t LastYearFileBytes(std::size_t rows) {
  return rows <= kMaxLastYearRows ? db::kForeignFileBytes
                                  : (db::kForeignFileBytes * rows + kMaxLastYearRows - 1) / kMaxLastYearRows;
}
static_assert(LastYearFileBytes(300) == db::kForeignFileBytes && LastYearFileBytes(2'000) == 2 * db::kForeignFileBytes);
// A key is a name of fifty characters padded with blanks: at most 200 bytes of UTF-8 even if
// every character took four.
inline constexpr std::size_t kMaxLastYearKeyBytes = 255;

class PreviousYearImport {
 public:
  // `workLimit`: the most steps of the engine one statement on last year's file may run;
  // `workBudget`: the most all of them may run together, from the opening to the import.
  explicit PreviousYearImport(DeclarationStore& current, std::uint64_t workLimit = db::kForeignWorkLimit,
                              std::uint64_t workBudget = db::kForeignWorkBudget);

  // Opens last year's store as a foreign file (a private copy, read-only, views and triggers
  // off, the work bounded), checks that its DATOSDEC is a plain table with the columns read
  // and lists its form-714 declarations in one pass over the table. A file that does not open
  // shows kCannotOpen, one that is no regular file kNotAFile, one too large kTooLarge, and one
  // that opens but is refused kRefused (so is one left mid-transaction with a journal of
  // several files). `limit`: the most declarations this year's store may hold (the profile's
  // MaxDeclar), which bounds last year's rows (LastYearRowBound).
  bool Open(const std::string& path, int limit = kMaxDeclarations);
  // The bounds on the rows of last year's DATOSDEC (at least, as LastYearRowBound's floor) and
  // on the bytes of a key (smaller ones let the fuzzer reach them with small stores).
  void SetSizeBounds(std::size_t rows, std::size_t keyBytes) {
    maxRows_ = rows;
    maxKeyBytes_ = keyBytes;
  }
  // Steps of the engine spent on last year's file since it was opened.
  std::uint64_t WorkSpent() const { return last_.WorkSpent(); }
  // Last year's form-714 keys without trailing blanks, sorted ascending (read by Open).
  const std::vector<std::string>& Declarations() const { return names_; }
  // FALSE (with the store-full text) when `selected` more would exceed `limit`.
  bool CheckDeclarationLimit(std::size_t selected, int limit = kMaxDeclarations);
  // For a name taken this year: the new name, or nullopt to skip that declaration.
  using ResolveTaken = std::function<std::optional<std::string>(std::string_view name)>;
  // Imports the named declarations in one transaction, the store holding at most `limit`;
  // 1 when every row was written. A read of last year's file that fails refuses the file
  // (kRefused) and imports nothing.
  int ImportSelected(std::span<const std::string> names, const ResolveTaken& resolve, int limit = kMaxDeclarations);
  // "&Aceptar": the limit, the import, the success message. FALSE keeps the dialog open: the limit
  // refused the import, or a declaration could not be written into this year's store (nothing
  // then is kept).
  bool Confirm(std::span<const std::string> names, const ResolveTaken& resolve, int limit = kMaxDeclarations);

 private:
  // Engine errors of last year's file are not shown one by one: any of them refuses the file.
  struct Errors final : db::ErrorReporter {
    int count = 0;
    void Report(const db::DbError&) override { ++count; }
  };
  bool CheckShape();
  bool ReadKeys(int& refusal);
  void Refuse(int message = kRefused);

  // A form-714 row of last year's DATOSDEC: its key without trailing blanks and its row id.
  struct Row {
    std::string key;
    std::int64_t id;
  };
  DeclarationStore& current_;
  std::uint64_t workLimit_;
  std::uint64_t workBudget_;
  std::size_t maxRows_ = kMaxLastYearRows;  // the floor of the bound on rows
  std::size_t rowBound_ = kMaxLastYearRows;  // the bound on rows of the file being read
  std::size_t maxKeyBytes_ = kMaxLastYearKeyBytes;
  Errors errors_;
  db::CAdoConnection last_{"DatRed 2002"};
  std::vector<std::string> names_;
  std::vector<Row> rows_;  // ordered by key as the store compares keys, then as in the file
  bool writeFailed_ = false;  // the last import could not write into this year's store
};

}  // namespace store::previous
