#include "checks/signing_date.h"

#include <array>
#include <cstddef>

#include "checks/validation_helper.h"
#include "platform/cp1252.h"

namespace checks {

namespace {

using VH = CValidationHelper;

// The months' names in capitals without accents, cedillas or tildes: Castellano (with the older
// SETIEMBRE), Catalan (Valencian writes them alike) and Galician.
using Names = std::array<const char*, 12>;
constexpr Names kCastellano = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                               "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
constexpr Names kCatalan = {"GENER", "FEBRER", "MARC",     "ABRIL",   "MAIG",     "JUNY",
                            "JULIOL", "AGOST", "SETEMBRE", "OCTUBRE", "NOVEMBRE", "DESEMBRE"};
constexpr Names kGalician = {"XANEIRO", "FEBREIRO", "MARZO",    "ABRIL",   "MAIO",     "XUNO",
                             "XULLO",   "AGOSTO",   "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DECEMBRO"};
constexpr const char* kSeptemberOld = "SETIEMBRE";

// cp1252 capitals, accented letters as their plain ones, Ç as C and Ñ as N.
std::string Folded(std::string_view cp1252) {
  std::string s = platform::UpperCp1252(cp1252);
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xC0 && b <= 0xC5) c = 'A';
    else if (b == 0xC7) c = 'C';
    else if (b >= 0xC8 && b <= 0xCB) c = 'E';
    else if (b >= 0xCC && b <= 0xCF) c = 'I';
    else if (b == 0xD1) c = 'N';
    else if (b >= 0xD2 && b <= 0xD6) c = 'O';
    else if (b >= 0xD9 && b <= 0xDC) c = 'U';
  }
  return s;
}

bool Blank(std::string_view text) {
  for (char c : text)
    if (!VH::IsCharEmpty(c)) return false;
  return true;
}

// The word of the month part: up to its terminator, without the blanks that pad it.
std::string_view Word(std::string_view month) {
  std::string_view w = util::UpToTerminator(month);
  while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
  while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
  return w;
}

}  // namespace

std::string SigningMonthNumber(std::string_view word, char language) {
  const std::string_view w = Word(word);
  // The month's number, as the month list names its rows ("01" to "12").
  if (w.size() == 2 && w[0] >= '0' && w[0] <= '9' && w[1] >= '0' && w[1] <= '9') {
    const int number = (w[0] - '0') * 10 + (w[1] - '0');
    return number >= 1 && number <= 12 ? std::string(w) : std::string("13");
  }
  // No three letters begin two months' names in the program's languages: the interface
  // language chooses none.
  (void)language;
  const std::string typed = Folded(w);
  const auto begins = [&typed](std::string_view name) {
    return typed.size() >= 3 && typed.size() <= name.size() && name.substr(0, typed.size()) == typed;
  };
  for (std::size_t index = 0; index < 12; ++index) {
    bool named = index == 8 && begins(kSeptemberOld);
    for (const Names* names : {&kCastellano, &kCatalan, &kGalician}) named = named || begins((*names)[index]);
    if (named) return std::string(index < 9 ? "0" : "").append(std::to_string(index + 1));
  }
  return "13";
}

std::string SigningMonthName(std::string_view word) {
  const std::string number = SigningMonthNumber(word, 'e');
  if (number == "13") return {};
  return kCastellano[static_cast<std::size_t>((number[0] - '0') * 10 + (number[1] - '0') - 1)];
}

bool SigningDateTyped(std::string_view date, char language) {
  if (date.size() < 16) return false;
  if (VH::IsCharEmpty(date[0])) return true;
  std::string built(date.substr(0, 2));
  built += VH::IsCharEmpty(date[2]) ? std::string("01") : SigningMonthNumber(date.substr(2, 10), language);
  built += VH::IsCharEmpty(date[12]) ? std::string("2000") : std::string(date.substr(12, 4));
  return VH::IsValidDate(built);
}

SigningDatePart SigningDateFault(std::string_view date, char language) {
  if (date.size() < 16 || Blank(date)) return SigningDatePart::kNone;
  const std::string_view day = date.substr(0, 2), month = date.substr(2, 10), year = date.substr(12, 4);
  if (VH::IsCharEmpty(day[0])) return SigningDatePart::kDay;
  if (Word(month).empty()) return SigningDatePart::kMonth;
  if (VH::IsCharEmpty(year[0])) return SigningDatePart::kYear;
  const std::string number = SigningMonthNumber(month, language);
  if (number == "13") return SigningDatePart::kMonth;
  int y = 0;
  for (char c : year) {
    if (c < '0' || c > '9') return SigningDatePart::kYear;
    y = y * 10 + (c - '0');
  }
  if (y < 2004 || y > 2009) return SigningDatePart::kYear;
  if (!VH::IsValidDate(std::string(day) + number + std::string(year))) return SigningDatePart::kDay;
  return SigningDatePart::kNone;
}

}  // namespace checks
