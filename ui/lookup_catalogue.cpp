/*
 * Reads the catalogue table TABLAS and turns a lookup row's name in one language into the same
 * row's name in another. For the second task ReadRowsInLanguages gathers the descriptions of the
 * language tables under a column they share, IndexNames maps each folded name to its rows, and
 * LookupTextIn searches that index. Both results are stored in the connection's DerivedData under
 * separate keys, so later calls on that connection reuse them instead of reading the tables again.
 * SigningMonthIn sends month names down the same path, while ParseFixedFilter works on text alone.
 */
#include "ui/lookup_catalogue.h"

#include <QString>

#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "checks/signing_date.h"
#include "data/db/ado.h"
#include "platform/cp1252.h"
#include "ui/signing_month.h"

namespace ui {

namespace {
// Held but not owned: nothing here deletes it, and it is null until SetLookupConnection has run.
db::CAdoConnection* g_lookupConnection = nullptr;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

void SetLookupConnection(db::CAdoConnection* connection) { g_lookupConnection = connection; }
db::CAdoConnection* LookupConnection() { return g_lookupConnection; }

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// The width bounds the scan, so a field filled to its last byte needs no terminating zero. A null
// field gives an empty text.
std::string FieldText(const void* field, std::size_t width) {
  if (!field) return {};
  const char* p = static_cast<const char*>(field);
  std::size_t n = 0;
  while (n < width && p[n] != '\0') ++n;
  return platform::Cp1252ToUtf8(std::string(p, n));
}

// Only the first plus cuts: "A+B+C" gives "B+C".
std::string CatalogueRow::KeyColumn() const {
  const auto plus = keyColumn.find('+');
  return plus == std::string::npos ? keyColumn : keyColumn.substr(plus + 1);
}

std::string LookupLink::FilterPrefix() const {
  const std::span<const std::uint8_t> source = filterSource.Bytes();
  if (source.empty()) return {};
  const std::string s = FieldText(source.data(), source.size());
  return s.substr(0, 2);
}

std::string BaseTableName(std::string_view fileName) {
  return std::string(fileName.substr(0, std::min(fileName.find('.'), fileName.size())));
}

std::string CatalogueKey(std::string_view fileName) {
  std::string base = BaseTableName(fileName);
  if (base.size() >= 8) base[7] = static_cast<char>(std::toupper(static_cast<unsigned char>(base[7])));
  return base;
}

// "MESES__E.TAB" with letter 'c' gives "MESES__c". A base shorter than eight characters has no
// place for the letter and comes back unchanged.
std::string LanguageTable(std::string_view fileName, char letter) {
  std::string base = BaseTableName(fileName);
  if (base.size() >= 8) base[7] = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return base;
}

std::optional<CatalogueRow> ReadCatalogueRow(db::CAdoConnection* connection, std::string_view fileName) {
  if (!connection || !connection->IsOpen()) return std::nullopt;
  const std::string key = CatalogueKey(fileName);
  if (key.empty()) return std::nullopt;
  db::CAdoRecordset rs;
  if (!rs.Open("TABLAS", connection, db::Filter::Eq("NOMTABLA", key))) return std::nullopt;
  CatalogueRow row;
  std::string v;
  auto text = [&](const char* col) {
    // The result of GetText is not looked at, so the buffer is emptied first: otherwise a column
    // that yields nothing could repeat the text of the one before.
    v.clear();
    rs.GetText(col, v);
    return TrimRight(v);
  };
  row.key = key;
  row.order = text("NomOrden");
  row.keyColumn = text("CamClave");
  row.descr = text("CamDescr");
  row.descr2 = text("CamDescr2");
  row.ret = text("CamDevol");
  row.filter = text("CamFiltro");
  std::int32_t n = 0;
  rs.GetInt("ordenada", n);
  row.ordered = n == -1 ? 1 : n;
  n = 0;
  rs.GetInt("Cortar", n);
  row.cut = n;
  rs.Close();
  return row;
}

namespace {

// Capitals without accents, cedillas or tildes: "Marc" and "MARÇ" read alike.
std::string Folded(const std::string& utf8) {
  // Form D splits an accented letter into its base letter and a combining mark, and the loop drops
  // the mark. Index keys and searched texts must both pass through here, or they would no longer
  // meet.
  QString out;
  for (const QChar c : QString::fromStdString(utf8).normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.toUpper().trimmed().toStdString();
}

// The descriptions of each row of a look-up table in every language's table, by the column the
// languages share.
struct RowsInLanguages {
  // A letter's position is also the position of its name in each row. 'x' has to stay last, since
  // LookupTextIn accepts only the first four as languages to write in, and 'e' first, since its
  // name is the fallback.
  static constexpr std::array<char, 5> kLetters = {'e', 'c', 'g', 'v', 'x'};
  std::vector<std::array<std::string, 5>> rows;  // UTF-8, trailing blanks removed; "" where absent
  std::vector<std::vector<std::string>> more;     // a row's further names in a table (EUSKADI, NAVARRA)
  std::set<std::string> keys;                     // the shared column's values, folded: codes, not names
};

std::shared_ptr<const RowsInLanguages> ReadRowsInLanguages(db::CAdoConnection* connection, std::string_view fileName) {
  // CatalogueKey capitalises the eighth character, so "MESES__e" and "MESES__E" share one entry.
  std::shared_ptr<void>& slot = connection->DerivedData("lookup-languages\x1f" + CatalogueKey(fileName));
  if (slot) return std::static_pointer_cast<const RowsInLanguages>(slot);
  auto read = std::make_shared<RowsInLanguages>();
  // Stored before it is filled: every early return below leaves an empty result in the slot, and
  // the next call gets that instead of trying again.
  slot = read;
  const std::optional<CatalogueRow> row = ReadCatalogueRow(connection, fileName);
  if (!row || !db::IsIdentifier(row->descr)) return read;
  std::string same;
  // The key column is preferred and the sort column is the second choice. The description itself
  // cannot serve, as it is what differs between languages.
  for (const std::string& c : {row->KeyColumn(), row->order})
    if (same.empty() && db::IsIdentifier(c) && c != row->descr) same = c;
  if (same.empty()) return read;
  std::map<std::string, std::size_t> at;
  // A key that several rows of one language's table share (a municipality's number, the same in
  // every province) names none of them in another table.
  std::set<std::string> shared;
  for (std::size_t l = 0; l < RowsInLanguages::kLetters.size(); ++l) {
    std::set<std::string> seen;
    const std::string table = LanguageTable(fileName, RowsInLanguages::kLetters[l]);
    if (!connection->HasTable(table)) continue;
    db::CAdoRecordset rs;
    if (!rs.Open(table, connection, db::Filter())) continue;
    for (bool more = true; more && !rs.IsEOF(); more = rs.MoveNext()) {
      std::string key, descr;
      rs.GetText(same, key);
      rs.GetText(row->descr, descr);
      key = TrimRight(key);
      read->keys.insert(Folded(key));
      // The 'x' table is exempt because it may list several spellings under one key, which there
      // is no sign of ambiguity.
      if (RowsInLanguages::kLetters[l] != 'x' && !seen.insert(key).second) shared.insert(key);
      // The first table that has a key creates its row; later tables find it in the map and fill
      // their own position in the same row.
      auto [it, added] = at.emplace(key, read->rows.size());
      if (added) {
        read->rows.emplace_back();
        read->more.emplace_back();
      }
      std::string& kept = read->rows[it->second][l];
      if (kept.empty()) kept = TrimRight(descr);
      else read->more[it->second].push_back(TrimRight(descr));
    }
    rs.Close();
  }
  for (const std::string& key : shared) {
    // Emptied rather than erased, because the map holds row positions that an erase would shift.
    // IndexNames skips empty names, so such a row is never found.
    read->rows[at[key]] = {};
    read->more[at[key]].clear();
  }
  return read;
}

// The first `width` characters of a UTF-8 text, trailing blanks removed.
std::string Cut(const std::string& utf8, std::size_t width) {
  // A width of 0 means no cut. Characters are counted in the decoded text, so an accented letter
  // counts as one although it takes two bytes in UTF-8.
  const QString q = QString::fromStdString(utf8);
  return TrimRight(width && static_cast<std::size_t>(q.size()) > width ? q.left(static_cast<qsizetype>(width)).toStdString() : utf8);
}

// The rows each name names, cut to a field's width and folded: read once per width.
struct NameIndex {
  std::shared_ptr<const RowsInLanguages> rows;
  std::map<std::string, std::vector<std::size_t>> rowsOf;
};

std::shared_ptr<const NameIndex> IndexNames(db::CAdoConnection* connection, std::string_view fileName, std::size_t width) {
  // This reference is held while ReadRowsInLanguages asks for an entry of its own, so DerivedData
  // must keep it valid when entries are added.
  std::shared_ptr<void>& slot =
      connection->DerivedData("lookup-names\x1f" + CatalogueKey(fileName) + "\x1f" + std::to_string(width));
  if (slot) return std::static_pointer_cast<const NameIndex>(slot);
  auto index = std::make_shared<NameIndex>();
  index->rows = ReadRowsInLanguages(connection, fileName);
  for (std::size_t r = 0; r < index->rows->rows.size(); ++r) {
    const auto names = [&](const auto& list) {
      for (const std::string& name : list) {
        if (name.empty()) continue;
        std::vector<std::size_t>& of = index->rowsOf[Folded(Cut(name, width))];
        // Rows are visited in rising order, so comparing with the last entry is enough to list a
        // row once when several languages spell its name alike.
        if (of.empty() || of.back() != r) of.push_back(r);
      }
    };
    names(index->rows->rows[r]);
    names(index->rows->more[r]);
  }
  slot = index;
  return index;
}

}  // namespace

std::optional<std::string> LookupTextIn(db::CAdoConnection* connection, std::string_view fileName, const std::string& text,
                                        std::size_t width, char letter) {
  if (!connection || !connection->IsOpen() || fileName.find('.') == std::string_view::npos) return std::nullopt;
  std::size_t target = 0;
  while (target < 4 && RowsInLanguages::kLetters[target] != std::tolower(static_cast<unsigned char>(letter))) ++target;
  if (target == 4) return std::nullopt;
  const std::string typed = Folded(text);
  if (typed.empty()) return std::nullopt;
  // A field that keeps a code (a key, or a cut too short to be a name) is not a row's name.
  if (width > 0 && width < 3) return std::nullopt;
  const std::shared_ptr<const NameIndex> index = IndexNames(connection, fileName, width);
  // A text that is also a code counts as the code, even if some row has it as a name.
  if (index->rows->keys.contains(typed)) return std::nullopt;
  const auto found = index->rowsOf.find(typed);
  if (found == index->rowsOf.end()) return std::nullopt;
  std::optional<std::string> written;
  for (const std::size_t r : found->second) {
    const auto& names = index->rows->rows[r];
    // A row without a name in the wanted language falls back to its 'e' name.
    const std::string w = Cut(names[target].empty() ? names[0] : names[target], width);
    // Several rows may share the name as long as they all write the same result; the first
    // difference makes the answer nothing.
    if (w.empty() || (written && *written != w)) return std::nullopt;
    written = w;
  }
  // The row's name in that language already, in other capitals or accents: kept as it was written.
  if (written && Folded(*written) == typed) return std::nullopt;
  return written;
}

// Nothing comes back only when SigningMonthName finds no month in the text.
std::optional<std::string> SigningMonthIn(db::CAdoConnection* connection, std::string_view kept, char letter) {
  // Both forms' month lists; form 714's month box names it.
  constexpr std::string_view kMonthList = "MESES__E.TAB";
  const std::string month = checks::SigningMonthName(kept);
  if (month.empty()) return std::nullopt;
  // Nothing from the list: the month's name is the same in that language.
  return LookupTextIn(connection, kMonthList, month, 0, letter).value_or(month);
}

// For "  A = 'X' AND B <> 'Y'" the first turn yields A equal to X and steps over AND; the second
// adds B unequal to Y and returns at the end of the text. One condition that does not parse
// discards the whole filter, and so does a trailing AND.
std::optional<db::Filter> ParseFixedFilter(std::string_view text) {
  // Conditions "COL = 'V'" or "COL <> 'V'" joined by AND.
  std::optional<db::Filter> out;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  while (true) {
    skip();
    std::size_t s = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
    const std::string col(text.substr(s, i - s));
    skip();
    bool ne = false;
    if (text.substr(i, 2) == "<>") {
      ne = true;
      i += 2;
    } else if (i < text.size() && text[i] == '=') {
      ++i;
    } else {
      return std::nullopt;
    }
    skip();
    if (i >= text.size() || text[i] != '\'') return std::nullopt;
    // The value runs to the very next quote; a doubled quote is not read as an escaped one.
    const std::size_t close = text.find('\'', i + 1);
    if (close == std::string_view::npos || !db::IsIdentifier(col)) return std::nullopt;
    const std::string value(text.substr(i + 1, close - i - 1));
    i = close + 1;
    db::Filter f = ne ? db::Filter::Ne(col, value) : db::Filter::Eq(col, value);
    out = out ? (*out && f) : f;
    skip();
    if (i >= text.size()) return out;
    if (Upper(std::string(text.substr(i, 3))) != "AND") return std::nullopt;
    i += 3;
  }
}

}  // namespace ui
