#include "data/util/province_names.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "data/db/ado.h"
#include "data/util/utilities.h"
#include "platform/cp1252.h"

namespace provinces {

namespace {

// A name (cp1252) as the look-up compares it: upper case, accented letters as their plain ones,
// single blanks between words and none at either end or beside the "/" of two names. A hyphen or a
// point parts words as a blank does: "VITORIA GASTEIZ" is Vitoria-Gasteiz, "S.C.TENERIFE" is
// "S.C. Tenerife".
std::string NameKey(std::string_view cp1252) {
  std::string key;
  for (char c : platform::UpperCp1252(cp1252)) {
    if (c == '-' || c == '.') c = ' ';
    const auto u = static_cast<unsigned char>(c);
    // The accented capitals of cp1252 as their plain letters: Á and A are one letter here.
    if (u >= 0xC0 && u <= 0xC5) c = 'A';
    else if (u == 0xC7) c = 'C';
    else if (u >= 0xC8 && u <= 0xCB) c = 'E';
    else if (u >= 0xCC && u <= 0xCF) c = 'I';
    else if (u == 0xD1) c = 'N';
    else if ((u >= 0xD2 && u <= 0xD6) || u == 0xD8) c = 'O';
    else if (u >= 0xD9 && u <= 0xDC) c = 'U';
    else if (u == 0xDD) c = 'Y';
    if (c == ' ' && (key.empty() || key.back() == ' ' || key.back() == '/')) continue;
    if (c == '/' && !key.empty() && key.back() == ' ') key.pop_back();
    key += c;
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

bool Separator(char c) { return c == ' ' || c == '/'; }

enum class Match { kNone, kWhole, kCutInWord, kCutBetweenWords };

// Whether the typed text (its key, and how many of the box's places it kept) is the name of `key`
// whole or the box's cut of it: a text that fills the box may be a longer name cut at its last
// place, one that leaves only the last place blank a name whose next character was a blank.
Match MatchName(const std::string& key, const std::string& typed, std::size_t kept) {
  if (key == typed) return Match::kWhole;
  if (typed.empty() || key.size() <= typed.size() || key.compare(0, typed.size(), typed) != 0) return Match::kNone;
  const char next = key[typed.size()];
  if (kept == CUtilities::kProvinceBoxWidth)
    return Separator(typed.back()) || Separator(next) ? Match::kCutBetweenWords : Match::kCutInWord;
  if (kept + 1 == CUtilities::kProvinceBoxWidth && next == ' ') return Match::kCutBetweenWords;
  return Match::kNone;
}

struct ProvinceName {
  std::string key, code;
  bool own = true;  // the province's own name; else one of its places' (a capital, an island)
};

// What the look-up reads of the shipped tables, once per connection.
struct ProvinceIndex {
  std::vector<ProvinceName> names;
  // Every way a municipality is written (its whole name, each of its official names, the article
  // put first), by key, with its province; sorted, so that the names a text begins are together.
  std::multimap<std::string, std::string> municipalities;
  bool municipalitiesRead = false;
  // The postal codes that also serve a municipality of another province than their first two
  // digits name, with those provinces.
  std::map<std::string, std::set<std::string>> postalEnclaves;
};

// The ways one official name of a municipality is written: as listed ("PALMAS DE GRAN CANARIA,
// LAS") and with its article first ("LAS PALMAS DE GRAN CANARIA", "L'ALCORA").
void AddMunicipality(ProvinceIndex& index, const std::string& name, const std::string& code) {
  const std::string key = NameKey(name);
  if (key.empty()) return;
  index.municipalities.emplace(key, code);
  const std::size_t comma = key.rfind(", ");
  if (comma == std::string::npos) return;
  const std::string article = key.substr(comma + 2), stem = key.substr(0, comma);
  if (article.empty() || article.size() > 4 || article.find(' ') != std::string::npos) return;
  index.municipalities.emplace(article.back() == '\'' ? article + stem : article + ' ' + stem, code);
}

std::shared_ptr<const ProvinceIndex> Index(db::CAdoConnection& local) {
  std::shared_ptr<void>& slot = local.DerivedData("province names");
  if (slot) return std::static_pointer_cast<const ProvinceIndex>(slot);
  auto index = std::make_shared<ProvinceIndex>();
  const auto text = [](db::CAdoRecordset& rs, const char* column) {
    std::string value;
    rs.GetText(column, value);
    return value;
  };
  // The province's names (those its list shows and the other ones), then its places' names.
  for (const char* table : {"PROVINCE", "PROVINCX", "PROVALIA"}) {
    db::CAdoRecordset rs;
    const bool own = std::string_view(table) != "PROVALIA";
    for (rs.Open(table, &local); rs.IsOpen() && !rs.IsEOF(); rs.MoveNext())
      index->names.push_back({NameKey(platform::Utf8ToCp1252(text(rs, "DESCRIPC"))), text(rs, "CLAVE").substr(0, 2), own});
  }
  {
    db::CAdoRecordset rs;
    for (rs.Open("MUNICIPE", &local, {}, {}, "PROVINCIA, NOMBRE"); rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
      index->municipalitiesRead = true;
      const std::string name = platform::Utf8ToCp1252(text(rs, "NOMBRE")), code = text(rs, "PROVINCIA");
      AddMunicipality(*index, name, code);
      // A municipality of two official names ("DONOSTIA/SAN SEBASTIÁN") is written by each.
      for (std::size_t from = 0, slash; from <= name.size(); from = slash + 1) {
        slash = std::min(name.find('/', from), name.size());
        if (from > 0 || slash < name.size()) AddMunicipality(*index, name.substr(from, slash - from), code);
      }
    }
  }
  {
    db::CAdoRecordset rs;
    for (rs.Open("CPMUNICI", &local, {}, {}, "CP, PROVINCIA"); rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
      const std::string postal = text(rs, "CP"), code = text(rs, "PROVINCIA");
      if (postal.compare(0, 2, code) != 0) index->postalEnclaves[postal].insert(code);
    }
  }
  slot = index;
  return index;
}

// The provinces a postal code is of: its first two digits', and those of the enclaves it serves;
// none when it is no postal code.
std::set<std::string> PostalProvinces(const ProvinceIndex& index, std::string_view postalCode) {
  std::string code(postalCode);
  code.erase(0, std::min(code.find_first_not_of(' '), code.size()));
  code.erase(code.find_last_not_of(' ') + 1);
  if (!IsPostalCode(code)) return {};
  std::set<std::string> provinces{code.substr(0, 2)};
  if (const auto at = index.postalEnclaves.find(code); at != index.postalEnclaves.end())
    provinces.insert(at->second.begin(), at->second.end());
  return provinces;
}

// Whether a municipality of another province than `code` is written as the text, or cut so.
bool MunicipalityElsewhere(const ProvinceIndex& index, const std::string& typed, std::size_t kept, const std::string& code) {
  for (auto at = index.municipalities.lower_bound(typed);
       at != index.municipalities.end() && at->first.compare(0, typed.size(), typed) == 0; ++at)
    if (at->second != code && MatchName(at->first, typed, kept) != Match::kNone) return true;
  return false;
}

}  // namespace

bool IsPostalCode(std::string_view code) {
  if (code.size() != 5 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  int value = 0;
  for (char c : code) value = value * 10 + (c - '0');
  return value >= 1001 && value <= 52999;
}

bool IsBlankPostalCode(std::string_view field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == ' ' || c == '\0'; });
}

Reading ReadProvince(db::CAdoConnection& local, std::string_view name, std::string_view postalCode) {
  Reading reading;
  // One byte a character from here on: the box's width counts characters.
  std::string text = platform::Utf8ToCp1252(name);
  // A blank typed before the name is no part of it.
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  // What the box keeps of a longer name.
  if (text.size() > CUtilities::kProvinceBoxWidth) text.resize(CUtilities::kProvinceBoxWidth);
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty()) return reading;
  const std::shared_ptr<const ProvinceIndex> index = Index(local);
  const std::set<std::string> postal = PostalProvinces(*index, postalCode);
  if (!postal.empty()) reading.postalProvince = std::string(postalCode.substr(postalCode.find_first_not_of(' '), 2));
  reading.verdict = Verdict::kUnknown;
  if (text.size() < 4) return reading;
  const std::string typed = NameKey(text);
  // Each province the text could name, and whether one of its own names says so alone.
  std::map<std::string, bool> named;
  for (const ProvinceName& n : index->names) {
    const Match m = MatchName(n.key, typed, text.size());
    if (m == Match::kNone) continue;
    named[n.code] = named[n.code] || (n.own && (m == Match::kWhole || m == Match::kCutInWord));
  }
  if (named.empty()) return reading;
  if (!postal.empty()) {
    std::vector<std::string> both;
    for (const auto& [code, alone] : named)
      if (postal.count(code)) both.push_back(code);
    if (both.size() == 1) {
      reading.verdict = Verdict::kNamed;
      reading.code = both.front();
    } else if (both.empty()) {
      reading.verdict = Verdict::kContradicted;
      if (named.size() == 1) reading.code = named.begin()->first;
    } else {
      reading.verdict = Verdict::kUndecided;
    }
    return reading;
  }
  reading.verdict = Verdict::kUndecided;
  if (named.size() != 1) return reading;
  const auto& [code, alone] = *named.begin();
  // A place's name, or a name cut between two words, may be the way a municipality of another
  // province is written too: without the tables that say it is not, it names nothing.
  if (!alone && (!index->municipalitiesRead || MunicipalityElsewhere(*index, typed, text.size(), code))) return reading;
  reading.verdict = Verdict::kNamed;
  reading.code = code;
  return reading;
}

}  // namespace provinces
