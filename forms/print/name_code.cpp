/*
 * Works out the short identification code of a taxpayer: the first three characters of the tidied
 * name, a dash and a check letter computed from those characters and the NIF. NormaliseName
 * prepares the name, LetterValue turns characters into numbers, and the constructor adds these to
 * the NIF's number to get the letter. IdentificationCodeOf wraps this for callers that want the
 * code without the dash, or nothing when the name or NIF is blank.
 */
#include "forms/print/name_code.h"

#include <algorithm>

#include "blocks/nif.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/cp1252.h"

namespace forms {
namespace {

constexpr unsigned char kEnye = 0xD1;  // Ñ in cp1252

// Particles and company forms that do not identify a name.
constexpr std::array<std::string_view, 32> kDropped = {
    "DEL", "LAS", "DE", "LA", "EL", "Y", "LOS", "I", "SA", "SL", "SOC", "LTDA", "SAT", "CLA", "ASOC", "COOP",
    "SAE", "SC", "SCL", "SDAD", "SRC", "CB", "CDAD", "ANONIMA", "COMPA\xD1IA", "LIMITADA", "ASOCIACION",
    "COOPERATIVA", "BIENES", "COMUNIDAD", "PROPIETARIOS", "HNOS"};

// Abbreviated surnames, in the order they are written out.
struct Expansion {
  std::string_view from, to;
};
// The blank that ends each pattern demands a following word: "GLEZ RUIZ" becomes "GONZALEZ RUIZ",
// while "GLEZ" alone stays as it is.
constexpr std::array<Expansion, 15> kExpansions = {{
    {"FCO ", "FRANCISCO "},   {"VQUEZ ", "VAZQUEZ "},   {"SCHEZ ", "SANCHEZ "}, {"RGUEZ ", "RODRIGUEZ "},
    {"RREZ ", "RAMIREZ "},    {"MDEZ ", "MENENDEZ "},   {"MNEZ ", "MARTINEZ "}, {"JNEZ ", "JIMENEZ "},
    {"HDEZ ", "HERNANDEZ "},   {"GRREZ ", "GUTIERREZ "}, {"GLEZ ", "GONZALEZ "}, {"FEDEZ ", "FERNANDEZ "},
    {"FDEZ ", "FERNANDEZ "},  {"DGUEZ ", "DOMINGUEZ "}, {"ALREZ ", "ALVAREZ "},
}};

bool IsSeparator(unsigned char c) {
  return c == ' ' || c == ',' || c == '\'' || c == '-' || c == 0xC7 || c == 0xDC || c == 0xB7;
}

unsigned char Upper(unsigned char c) {
  return static_cast<unsigned char>(platform::UpperCp1252(static_cast<char>(c)));
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // An empty pattern would match at the same place for ever.
  if (from.empty()) return;
  std::string out;
  std::size_t done = 0;
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, done)) {
    out.append(s, done, at - done).append(to);
    // The search goes on behind the match in the old text, so inserted text is never searched
    // again.
    done = at + from.size();
  }
  if (done == 0) return;
  s = std::move(out.append(s, done));
}

// The leading number of a text as the C library reads it: blanks, an optional sign, digits.
long long LeadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long v = 0;
  // The bound is tested before each digit is added, so v stays below 10^15 and cannot overflow.
  // Reading stops at the first other character, such as the NIF's final letter.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000000000000LL; ++i) v = v * 10 + (s[i] - '0');
  return negative ? -v : v;
}

// "%2.2d"
std::string TwoDigits(int v) {
  if (v < 0) return std::string("-").append(std::to_string(-v));
  std::string s = std::to_string(v);
  return s.size() < 2 ? std::string("0").append(s) : s;
}

}  // namespace

// Follows the Spanish alphabet: A to N are 1 to 14, Ñ is 15, O to Z are 16 to 27. A blank counts 0
// and anything else -1.
int CNameCode::LetterValue(unsigned char c) {
  c = Upper(c);
  if (c == ' ') return 0;
  if (c == kEnye) return 15;
  if (c >= 'A' && c <= 'N') return c - 'A' + 1;
  if (c >= 'O' && c <= 'Z') return c - 'O' + 16;
  return -1;
}

std::string CNameCode::NormaliseName(std::string_view name) {
  std::string joined;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    bool dropped = false;
    // Only whole words are dropped: "DE LA DEHESA" leaves "DEHESA".
    for (std::string_view d : kDropped) dropped = dropped || word == d;
    if (!dropped) {
      if (!joined.empty()) joined += ' ';
      joined += word;
    }
    word.clear();
  };
  for (char ch : name) {
    const auto c = Upper(static_cast<unsigned char>(ch));
    if (c == 0) break;
    if (IsSeparator(c)) flush();
    else word += static_cast<char>(c);
  }
  flush();
  for (const Expansion& e : kExpansions) ReplaceAll(joined, e.from, e.to);
  for (std::string_view mark : {std::string_view("/"), std::string_view("\\'"), std::string_view("#")})
    ReplaceAll(joined, mark, "\xD1");
  const std::size_t start = joined.find_first_not_of(" \t\r\n\v\f");
  joined.erase(0, start == std::string::npos ? joined.size() : start);
  // Three characters must exist for the indexing below and for the constructor's head.
  if (joined.size() < 3) joined.append(3 - joined.size(), ' ');
  // A one-letter first word stands alone: "O'DONNELL" is split at the apostrophe and gives "O"
  // with two blanks.
  if (joined[1] == ' ') joined[2] = ' ';
  return joined;
}

CNameCode::CNameCode(std::string_view name, std::string_view nif) {
  const std::string head = NormaliseName(name).substr(0, 3);
  std::string number(nif.substr(0, std::min(nif.find('\0'), nif.size())));
  std::string digits;
  // A leading letter is moved in front as its two-digit value and replaced by 0. For "GLEZ RUIZ"
  // (head "GON", 07 16 14) the NIF "X0000001" gives 25071614 + 1, whereas "00000001" gives 71614 +
  // 1.
  if (!number.empty() && !(number[0] >= '0' && number[0] <= '9')) {
    digits = TwoDigits(LetterValue(static_cast<unsigned char>(number[0])));
    number[0] = '0';
  }
  for (char c : head) digits += TwoDigits(LetterValue(static_cast<unsigned char>(c)));
  const long long sum = LeadingNumber(digits) + LeadingNumber(number);
  // A character without a value can make the sum negative: no check letter exists for it.
  if (sum < 0) return;
  code_ = head + "-" + blocks::NifCheckLetter(sum);
}

std::string IdentificationCodeOf(std::string_view name, std::string_view nif) {
  const auto blank = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\0'; });
  };
  // Blocks may pad texts with blanks or NULs, so both count as empty.
  if (blank(name) || blank(nif)) return {};
  std::string code = CNameCode(name, nif).GetCode();
  // NormaliseName splits at dashes, so the one removed here is the constructor's own: "GON-" and
  // its letter become four characters.
  code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
  return code;
}

}  // namespace forms
