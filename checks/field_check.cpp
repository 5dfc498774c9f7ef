/*
 * Runs the numbered checks on the raw bytes of a field, carries sums and row choices from one part
 * of the form to another, and records findings in the corrections store. RunCheck is the entry for
 * every number: table checks test the value and, on refusal, reset the field and show a message;
 * carry-overs change the document's block through its edit callback; selections rewrite the record
 * passed in. AddCorrection and ClearResults work separately from this, under the key that
 * SetDeclarationKey must have set beforehand. Offsets are in bytes and members are numbered from 1
 * throughout.
 */
#include "checks/field_check.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "blocks/cents.h"
#include "blocks/field.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_j.h"
#include "blocks/form100_o.h"
#include "data/store/store.h"
#include "checks/signing_date.h"
#include "checks/validation_helper.h"

namespace checks {

namespace {

using VH = CValidationHelper;
using Byte = unsigned char;

// RefuseAsCheck5 takes message, icon and field reset from the table row of check 5. RefuseSilently
// answers 0 but shows nothing and leaves the field as typed.
enum class Outcome { Accept, Refuse, RefuseAsCheck5, RefuseSilently };

// What a refused field becomes.
enum class Refusal {
  Blanks,      // every character a blank
  ZeroBytes,   // every byte 0
  Emptied,     // first character the terminator
  Unchanged,
  ZeroAmount,  // the double becomes 0
  Set365,      // the double becomes 365
  BothZero,    // two consecutive doubles become 0
};

// One line of the check table. The width matters to Blanks and ZeroBytes alone; the other refusals
// write at fixed places.
struct CheckRule {
  int number;
  const char* code;  // nullptr: never refused with a message
  int icon;
  Refusal refusal;
  std::size_t width;      // bytes of the field the refusal touches
  bool messageFirst;      // the message comes before the field changes
  Outcome (*test)(CFieldCheck&, Byte* value);
  // Of a date check, the period it takes (DDMMYYYY, both days taken): a real date refused is told
  // that period instead of `code`.
  const char* first = nullptr;
  const char* last = nullptr;
};

// Fields have a fixed width and need not end in a terminator, so the length is always given.
std::string_view chars(const Byte* v, std::size_t n) { return {reinterpret_cast<const char*>(v), n}; }
char* text(Byte* v) { return reinterpret_cast<char*>(v); }
// The offset counts bytes, not doubles: amount(v, 8) is the second of two consecutive amounts.
double amount(const Byte* v, std::size_t off = 0) { return blocks::F64{off}.get(v); }
Outcome accept(bool ok) { return ok ? Outcome::Accept : Outcome::Refuse; }

Outcome nifEntities(CFieldCheck&, Byte* v) { return accept(VH::ValidateNif(text(v), 9, true)); }
Outcome nifPersons(CFieldCheck&, Byte* v) { return accept(VH::ValidateNif(text(v), 9, false)); }
Outcome nifOrNumberPersons(CFieldCheck&, Byte* v) { return accept(VH::ValidateNifOrNumber(text(v), 9, false)); }
Outcome nifOrNumberEntities(CFieldCheck&, Byte* v) { return accept(VH::ValidateNifOrNumber(text(v), 9, true)); }
Outcome nifEgh(CFieldCheck&, Byte* v) {
  if (!VH::ValidateNifOrNumber(text(v), 9, true)) return Outcome::Refuse;
  char c = text(v)[0];
  return accept(c == 0 || c == 'E' || c == 'G' || c == 'H');
}

Outcome date(CFieldCheck&, Byte* v) { return accept(VH::IsValidDate(chars(v, 8))); }

template <const char* Low>
Outcome dateAfter(CFieldCheck&, Byte* v) {
  // An impossible date is refused as check 5. For check 15, "31022003" therefore gives WIN008
  // after the field is blanked, not its own WIN005 before.
  if (!VH::IsValidDate(chars(v, 8))) return Outcome::RefuseAsCheck5;
  // Both bounds lie one day outside the period that the table tells the user: 31122001 and
  // 01012004 for 01012002 to 31122003. A change here needs the matching change in the table's
  // first and last.
  return accept(VH::IsDateInRange(chars(v, 8), Low, "01012004", true));
}
// Named arrays, because a string literal cannot be a template argument.
constexpr char k1998[] = "01011998", k2001[] = "31122001", k2000[] = "31122000", k1999[] = "31121999",
               k2002[] = "31122002";

template <const char* Low, const char* High>
Outcome dateBetween(CFieldCheck&, Byte* v) {
  // Copied because CheckDateRange takes a C string and the eight characters may have no terminator
  // after them. Unlike in dateAfter, Low and High are the very days shown to the user, and an
  // impossible date is refused under the check's own rule.
  std::string d(chars(v, 8));
  return accept(VH::CheckDateRange(d.c_str(), Low, High, 1, false));
}
constexpr char kMay2000[] = "01052000", kEnd2000[] = "31122000", kMay2004[] = "03052004", kEnd2004[] = "31122004";

Outcome longDate(CFieldCheck& check, Byte* v) {
  return accept(SigningDateTyped(std::string_view(text(v), 16), check.Document().language));
}

Outcome province(CFieldCheck&, Byte* v) {
  // The view spans two characters even when one was typed, so it is cut at the terminator before
  // the lookup.
  std::string code(util::UpToTerminator(chars(v, 2)));
  return accept(VH::IsProvinceCode(code.c_str()));
}

Outcome bankAccount(CFieldCheck&, Byte* v) {
  // An account with any of its 20 characters empty is turned down without a message and left as it
  // is; only a full one gets its check digits tested and can raise WIN012.
  for (std::size_t i = 0; i < 20; ++i)
    if (VH::IsCharEmpty(text(v)[i])) return Outcome::RefuseSilently;
  return accept(util::CheckBankAccountDigits(chars(v, 20)) == 0);
}

Outcome bankAccountIfComplete(CFieldCheck&, Byte* v) {
  // Looks at the first character of each of the four parts only. If one of them is empty the
  // account counts as not yet complete and is accepted; a part that starts filled but ends blank
  // still goes to the digit check.
  for (std::size_t part : {0u, 4u, 8u, 10u})
    if (VH::IsCharEmpty(text(v)[part])) return Outcome::Accept;
  return accept(util::CheckBankAccountDigits(chars(v, 20)) == 0);
}

// Completes a typed year in place: "85" -> "1985", "5" -> "1905", "985" -> "1985".
void completeYear(char* c, char century0, char century1, char singleLead, char thousands) {
  // One or two digits typed. A single digit first gets singleLead in front, so "7" in check 17
  // becomes "97" and then "1997". The digits are moved to the end before the century overwrites
  // their old place.
  if (c[2] == ' ') {
    if (c[1] == ' ') {
      c[1] = c[0];
      c[0] = singleLead;
    }
    c[2] = c[0];
    c[3] = c[1];
    c[0] = century0;
    c[1] = century1;
  }
  // Three digits typed; the branch above has already filled the fourth place for shorter input.
  // Shifting starts from the right so that no digit is overwritten before it is copied.
  if (c[3] == ' ') {
    c[3] = c[2];
    c[2] = c[1];
    c[1] = c[0];
    c[0] = thousands;
  }
}

int yearNumber(const char* c) {
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    // Stops at the first character that is no digit: "19x5" gives 19, and text without a leading
    // digit gives 0.
    if (c[i] < '0' || c[i] > '9') break;
    n = n * 10 + (c[i] - '0');
  }
  return n;
}

Outcome year101(CFieldCheck&, Byte* v) {
  char* c = text(v);
  if (VH::IsCharEmpty(c[0])) return Outcome::Accept;
  // The completed year is written into the field itself before the range is tested, so an accepted
  // field holds the longer form.
  completeYear(c, '1', '9', '0', '1');
  int n = yearNumber(c);
  return accept((n >= 1886 && n <= 2003) || (n == 0 && chars(v, 4) != "0000"));
}
Outcome year16(CFieldCheck&, Byte* v) {
  char* c = text(v);
  if (VH::IsCharEmpty(c[0])) return Outcome::Accept;
  // Short years fall in the 2000s: "5" becomes "2005" and passes, "12" becomes "2012" and is
  // refused.
  completeYear(c, '2', '0', '0', '2');
  int n = yearNumber(c);
  return accept(n >= 2004 && n <= 2009);
}
Outcome year17(CFieldCheck&, Byte* v) {
  char* c = text(v);
  if (VH::IsCharEmpty(c[0])) return Outcome::Accept;
  // Short years fall in the 1900s, a single digit in the nineties: "97" becomes "1997" and passes,
  // "95" becomes "1995" and is refused.
  completeYear(c, '1', '9', '9', '1');
  int n = yearNumber(c);
  return accept(n >= 1996 && n <= 1999);
}

Outcome percentBelow100(CFieldCheck&, Byte* v) { return accept(amount(v) >= 0 && amount(v) < 100); }
Outcome percentUpTo100(CFieldCheck&, Byte* v) { return accept(amount(v) >= 0 && amount(v) <= 100); }
Outcome daysInYear(CFieldCheck&, Byte* v) { return accept(amount(v) <= 365); }
Outcome zeroOrFrom33(CFieldCheck&, Byte* v) { return accept(amount(v) == 0 || amount(v) >= 33); }
Outcome months1To12(CFieldCheck&, Byte* v) { return accept(amount(v) != 0 && amount(v) <= 12); }
// The second percentage lies 8 bytes after the first, which is why the refusal of this check sets
// two consecutive doubles to 0.
Outcome twoPercentsUpTo100(CFieldCheck&, Byte* v) { return accept(blocks::Cents(amount(v, 0), amount(v, 8)) <= blocks::Cents(100)); }
// Here the value is the start of a larger record with the two amounts at bytes 24 and 32. A first
// amount of 0 asks for no second; a refusal shows the message and changes nothing.
Outcome secondAmountWhenFirst(CFieldCheck&, Byte* v) { return accept(amount(v, 24) == 0 || amount(v, 32) != 0); }
Outcome always(CFieldCheck&, Byte*) { return Outcome::Accept; }

// The numbered checks: number, message, icon, what a refused field becomes.
constexpr CheckRule kChecks[] = {
    {1, "WIN004", kIconExclamation, Refusal::Blanks, 9, false, nifEntities},
    {21, "WIN004", kIconExclamation, Refusal::Blanks, 9, false, nifPersons},
    {2, "DNIE001", kIconExclamation, Refusal::Blanks, 9, false, nifOrNumberPersons},
    {22, "DNIE001", kIconExclamation, Refusal::Blanks, 9, false, nifOrNumberEntities},
    {23, "WIN003", kIconExclamation, Refusal::Blanks, 9, false, nifEgh},
    {5, "WIN008", kIconExclamation, Refusal::Blanks, 8, false, date},
    {11, "WIN008", kIconExclamation, Refusal::Blanks, 8, false, dateAfter<k1998>, "02011998", "31122003"},
    {12, "WIN008", kIconExclamation, Refusal::Blanks, 8, false, dateAfter<k2001>, "01012002", "31122003"},
    {13, "WIN008", kIconExclamation, Refusal::Blanks, 8, false, dateAfter<k2000>, "01012001", "31122003"},
    {14, "WIN008", kIconExclamation, Refusal::Blanks, 8, false, dateAfter<k1999>, "01012000", "31122003"},
    {15, "WIN005", kIconExclamation, Refusal::Blanks, 8, true, dateAfter<k2002>, "01012003", "31122003"},
    {6, "WIN008", kIconExclamation, Refusal::Unchanged, 16, false, longDate},
    {8, "CODE001", kIconExclamation, Refusal::Emptied, 2, false, province},
    {9, "WIN012", kIconStop, Refusal::Emptied, 20, false, bankAccount},
    {10, "WIN012", kIconStop, Refusal::Unchanged, 20, false, bankAccountIfComplete},
    {101, "WIN005", kIconStop, Refusal::ZeroBytes, 4, false, year101},
    {16, "WIN007", kIconStop, Refusal::ZeroBytes, 4, false, year16},
    {17, "WIN007", kIconStop, Refusal::ZeroBytes, 4, false, year17},
    {102, "100R130", kIconStop, Refusal::ZeroAmount, 8, false, percentBelow100},
    {103, "100R009", kIconStop, Refusal::ZeroAmount, 8, false, percentUpTo100},
    {104, "WIN1001", kIconStop, Refusal::Set365, 8, false, daysInYear},
    {18, "WIN008", kIconStop, Refusal::ZeroBytes, 8, false, dateBetween<kMay2000, kEnd2000>, "01052000", "31122000"},
    {19, "WIN008", kIconStop, Refusal::ZeroBytes, 8, false, dateBetween<kMay2004, kEnd2004>, "03052004", "31122004"},
    {20, "100R158", kIconStop, Refusal::ZeroAmount, 8, false, zeroOrFrom33},
    {24, "100R149", kIconStop, Refusal::ZeroAmount, 8, false, months1To12},
    {3, "PRU001", kIconExclamation, Refusal::BothZero, 16, false, twoPercentsUpTo100},
    {201, "100R012", kIconStop, Refusal::Unchanged, 0, false, secondAmountWhenFirst},
    {4, nullptr, 0, Refusal::Unchanged, 0, false, always},
    {202, nullptr, 0, Refusal::Unchanged, 0, false, always},
    {206, nullptr, 0, Refusal::Unchanged, 0, false, always},
};

// Null also for the carry-over and selection numbers, which are not in the table, so RunCheck must
// deal with those before it dereferences the result.
const CheckRule* findCheck(int number) {
  for (const auto& r : kChecks)
    if (r.number == number) return &r;
  return nullptr;
}

constexpr bool isCarryOver(int n) { return n == 203 || n == 209 || n == 204 || n == 205; }
constexpr bool isSelection(int n) { return n == 207 || n == 208; }

void applyRefusal(const CheckRule& rule, Byte* v) {
  switch (rule.refusal) {
    case Refusal::Blanks: std::memset(v, ' ', rule.width); break;
    case Refusal::ZeroBytes: std::memset(v, 0, rule.width); break;
    // Only the first character is overwritten. That ends the text, while the characters behind it
    // stay in memory.
    case Refusal::Emptied: v[0] = 0; break;
    case Refusal::Unchanged: break;
    case Refusal::ZeroAmount: blocks::F64{0}.set(v, 0.0); break;
    case Refusal::Set365: blocks::F64{0}.set(v, 365.0); break;
    case Refusal::BothZero:
      blocks::F64{0}.set(v, 0.0);
      blocks::F64{8}.set(v, 0.0);
      break;
  }
}

}  // namespace

void CFieldCheck::SetDeclarationKey(const std::string& key) {
  // Characters, not bytes, as the store pads its keys: a cut inside an accented letter would
  // leave rows that the store's own key never matches.
  key_ = store::PadKey(store::FirstChars(key, kKeyLength));
}

bool CFieldCheck::IsKnownCheck(int number) {
  return findCheck(number) != nullptr || isCarryOver(number) || isSelection(number);
}

// Collects the codes that the table checks can show, including those of the period messages. A
// code shared by several checks, such as WIN008, is listed once, at its first place in table
// order.
std::vector<std::string> CFieldCheck::MessageCodes() {
  std::vector<std::string> codes;
  const auto add = [&codes](const char* code) {
    if (code != nullptr && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.emplace_back(code);
  };
  for (const auto& r : kChecks) {
    add(r.code);
    if (r.first != nullptr) add(OutsidePeriod(r.first, r.last).code);
  }
  return codes;
}

int CFieldCheck::ShowCheckMessage(const std::string& code, int icon, const std::string& extra) {
  return messages_.ShowMessage(code, static_cast<MessageIcon>(icon), extra);
}

// Answers 1 when the value is accepted or the work is done, 0 when it is refused. The value must
// be writable for the whole width of the field, because both year completion and refusals write
// into it.
int CFieldCheck::RunCheck(int number, void* value) {
  value_ = value;
  Byte* v = static_cast<Byte*>(value);
  if (!IsKnownCheck(number)) {
    // A caller asked for a check that does not exist: a program fault, not a user error.
    messages_.Notice("Comprobación de campo desconocida: " + std::to_string(number));
    return 0;
  }
  if (isCarryOver(number)) {
    // Carry-overs ignore the value and need a form 100 block of full size and an edit callback.
    // Without these nothing is changed, yet the answer is still 1.
    if (doc_.kind == kForm100 && doc_.block != nullptr && doc_.blockSize >= f100::kBlockSize && doc_.edit) {
      const bool joint = doc_.joint;
      // The size is tested again on the span that the callback receives, since CarryOverPerHolder
      // itself does no bounds check. The lambda holds copies of number and joint, not references
      // to locals.
      doc_.edit([number, joint](std::span<std::uint8_t> block) {
        if (block.size() >= f100::kBlockSize) CarryOverPerHolder(number, block.data(), joint);
      });
    }
    return 1;
  }
  if (isSelection(number)) {
    if (v != nullptr) SelectRowsPerMember(number, v);
    return 1;
  }
  const CheckRule& rule = *findCheck(number);
  // Stands before the null test, so a check without a message accepts even a null value.
  if (rule.code == nullptr) return 1;
  if (v == nullptr) return 0;

  Outcome outcome = rule.test(*this, v);
  if (outcome == Outcome::Accept) return 1;
  if (outcome == Outcome::RefuseSilently) return 0;
  // The chosen row also decides whether the message or the reset comes first, not just the code.
  // The row of check 5 must stay in the table, as its pointer is dereferenced unchecked.
  const CheckRule& refusal = outcome == Outcome::RefuseAsCheck5 ? *findCheck(5) : rule;
  // A real date out of the period is told the period, before the refusal blanks it.
  std::optional<DatePeriodRefusal> period;
  // For check 12, 15031999 is a real date before 01012002, so the user is told the period;
  // "31022003" is not a date and gets no period. A blank field is left out because it has no date
  // to compare.
  if (outcome == Outcome::Refuse && rule.first != nullptr && VH::IsValidDate(chars(v, 8)) && !VH::IsBlank(text(v), 8))
    period = OutsidePeriod(rule.first, rule.last);
  auto show = [&] {
    // With messages off the field is still reset and the answer is still 0.
    if (!messagesOn_) return;
    if (period) ShowCheckMessage(period->code, refusal.icon, period->period);
    else ShowCheckMessage(refusal.code, refusal.icon, "");
  };
  // Only check 15 asks for this order, which leaves the typed date in the field while its message
  // is shown.
  if (refusal.messageFirst) show();
  applyRefusal(refusal, v);
  if (!refusal.messageFirst) show();
  return 0;
}

// Records one finding, keeping a single row per code and member. False means that the store failed
// to read or write.
bool CFieldCheck::AddCorrection(const std::string& code, int vista, int numcontr, int severidad, int sujetodecl) {
  int member = sujetodecl;
  // Form 714 files its findings under member 2, whatever member was passed.
  if (doc_.kind == kForm714) {
    member = 2;
  } else if (member < 1 || member > 5 ||
             (member != doc_.declaration.ShownMember() && !doc_.declaration.HouseholdHas(member))) {
    // A member outside 1 to 5, or one neither shown nor in the household, would leave a finding
    // under nobody, so it goes to the member on screen.
    member = doc_.declaration.ShownMember();
  }
  std::optional<CorrectionRow> found;
  if (!store_.Find(key_, code, member, found)) return false;
  CorrectionRow row{key_, code, 4, vista, severidad, numcontr, member};
  if (found) {
    // An error is not lowered to a warning: with severity 1 stored and 0 arriving the old row
    // stays, and that counts as success. At equal or higher severity the newer page and box
    // replace the old ones.
    if (found->severidad > severidad) return true;
    return store_.Update(row);
  }
  return store_.Insert(row);
}

// AddCorrection only adds or rewrites rows, so findings that no longer apply stay until this is
// called.
bool CFieldCheck::ClearResults() { return store_.Clear(key_); }

// ---------------------------------------------------------------------------------------------
// Carry-overs from section A rows to the holder slots of section J (offsets in Form100Data).

namespace {

constexpr std::size_t kSectionA = f100::SectionA.offset;
constexpr std::size_t kRowsA = f100::sec_a::kRows, kRowSizeA = f100::sec_a::kRowSize;
constexpr std::size_t kRowKindA = 72;  // the row's kind character, kept by the page
// The kind character must come directly after the eight bytes of the annex amount; a layout change
// that moves either stops the build here.
static_assert(f100::sec_a::PromoterContributionsAnnex.off + 8 == kRowKindA);

struct ClearRange {
  std::size_t from, to;  // inclusive
};

// Describes one carry-over from section A rows to section J slots. In rows and slots alike the
// first byte is the holder code, so only the places of the amounts are given.
struct CarryOver {
  int number;
  char kind;               // row kind character summed
  std::size_t rowAmount;   // amount summed, within the row
  int holders[4];
  int holderCount;
  std::size_t firstSlot;   // block offset
  int slotCount;
  std::size_t slotSize;
  std::size_t slotAmount;  // amount within the slot
  ClearRange clears[3];
  int clearCount;
  bool firstSlotOnly;      // a holder is placed in its first slot only
};

namespace sj = f100::sec_j;
// Turns an offset within section J into one within the block. In the table below firstSlot counts
// from the block, whereas slotAmount and the clear ranges count from the slot.
constexpr std::size_t inJ(std::size_t off) { return f100::SectionJ.offset + off; }
constexpr std::size_t kSportRowSize = sj::SportHolder(1).off - sj::SportHolder(0).off;
constexpr CarryOver kCarryOvers[] = {
    {203, '1', f100::sec_a::PromoterContributionsAnnex.off, {2, 3}, 2, inJ(sj::kPensionRows), sj::kPensionRowCount,
     sj::kPensionRowSize, sj::pension::PromoterYearIn.off, {{64, 79}}, 1, false},
    {209, '3', f100::sec_a::PromoterContributions.off, {2, 3}, 2, inJ(sj::kSportRows), sj::kSportRowCount,
     kSportRowSize, sj::SportPromoter(0).off - sj::kSportRows, {{8, 23}}, 1, false},
    {204, '2', f100::sec_a::PromoterContributions.off, {2, 3, 4, 5}, 4, inJ(sj::kDisabledRows), sj::kDisabledRowCount,
     sj::kDisabledRowSize, sj::disabled::Promoter.off, {{1, 9}, {16, 24}, {32, 63}}, 3, true},
};

int holderCode(const Byte* block, std::size_t off) {
  int h = blocks::U8{off}.get(block);
  // Codes above 5 count as no holder, which keeps the result a valid index into the six-entry
  // arrays used below.
  return h > 5 ? 0 : h;
}

// Per holder code (0..5), the sum of the amounts of section A rows of one kind.
std::array<double, 6> sumRows(const Byte* block, char kind, std::size_t rowAmount) {
  std::array<double, 6> sums{};
  for (std::size_t r = 0; r < kRowsA; ++r) {
    std::size_t row = kSectionA + r * kRowSizeA;
    int h = holderCode(block, row);
    // The kind is stored as a character, so '1' is compared and not the number 1. Rows of another
    // kind or without a holder add nothing.
    if (h == 0 || blocks::U8{row + kRowKindA}.get(block) != static_cast<Byte>(kind)) continue;
    sums[static_cast<std::size_t>(h)] += blocks::F64{row + rowAmount}.get(block);
  }
  return sums;
}

// Works in two passes. With sums of 150 for holder 2 and 80 for holder 3, and slot 0 already held
// by 2, the first pass writes 150 there and the second gives the first free slot to holder 3 with
// 80.
void carryOver(const CarryOver& c, Byte* block) {
  auto sums = sumRows(block, c.kind, c.rowAmount);
  bool placed[6] = {};
  auto isHolder = [&](int h) {
    for (int i = 0; i < c.holderCount; ++i)
      if (c.holders[i] == h) return true;
    return false;
  };
  for (int s = 0; s < c.slotCount; ++s) {
    std::size_t slot = c.firstSlot + static_cast<std::size_t>(s) * c.slotSize;
    int h = holderCode(block, slot);
    if (h == 0 || !isHolder(h) || (c.firstSlotOnly && placed[h])) continue;
    // Written even when the sum is 0, so an amount from rows that have since been removed does not
    // linger in the slot.
    blocks::F64{slot + c.slotAmount}.set(block, sums[static_cast<std::size_t>(h)]);
    placed[h] = true;
  }
  // Has to follow the complete first pass: a holder may own a later slot, and giving out free
  // slots earlier would enter that holder twice.
  for (int s = 0; s < c.slotCount; ++s) {
    std::size_t slot = c.firstSlot + static_cast<std::size_t>(s) * c.slotSize;
    if (blocks::U8{slot}.get(block) != 0) continue;
    for (int i = 0; i < c.holderCount; ++i) {
      int h = c.holders[i];
      if (placed[h] || sums[static_cast<std::size_t>(h)] == 0) continue;
      // Both ends are inclusive, hence the + 1: {64, 79} clears 16 bytes. Clearing comes before
      // the holder and amount are written, so that a range covering the amount cannot wipe it.
      for (int k = 0; k < c.clearCount; ++k)
        blocks::Area{slot + c.clears[k].from, c.clears[k].to - c.clears[k].from + 1}.clear(block);
      blocks::U8{slot}.set(block, static_cast<Byte>(h));
      blocks::F64{slot + c.slotAmount}.set(block, sums[static_cast<std::size_t>(h)]);
      placed[h] = true;
      // A slot takes one holder; the next holder waits for the next free slot.
      break;
    }
  }
}

// Check 205: the other spouse's kind-"4" rows of a joint declaration in mode 1.
constexpr blocks::U8 kSpouseSlotHolder{inJ(sj::SpouseContributor.off)};
constexpr blocks::F64 kSpouseSlotSecond{inJ(sj::SpouseContribution[0].off)};
constexpr blocks::F64 kSpouseSlotAmount{inJ(sj::SpouseContribution[1].off)};
constexpr std::size_t kSpouseRowAmount = f100::sec_a::PromoterContributions.off;

// The slot names the other spouse than the one whose rows are summed: rows of holder 2 totalling
// 600 fill a free slot with holder 3 and 600. Outside a joint declaration in mode 1 nothing is
// touched.
void carryOverSpouse(Byte* block, bool joint) {
  if (!joint || f100::GetDeclarationMode(block) != 1) return;
  auto sums = sumRows(block, '4', kSpouseRowAmount);
  int h = kSpouseSlotHolder.get(block);
  if (h == 2 || h == 3) {
    double sum = sums[h == 2 ? 3 : 2];
    // With no sum and no second amount the slot is released. The test below then sees it as free
    // and can fill it from the other spouse's rows in the same call.
    if (sum == 0 && kSpouseSlotSecond.get(block) == 0) kSpouseSlotHolder.set(block, 0);
    else kSpouseSlotAmount.set(block, sum);
  }
  if (kSpouseSlotHolder.get(block) == 0) {
    // When both spouses have rows and the slot is free, those of holder 2 win.
    if (sums[2] != 0) {
      kSpouseSlotHolder.set(block, 3);
      kSpouseSlotAmount.set(block, sums[2]);
    } else if (sums[3] != 0) {
      kSpouseSlotHolder.set(block, 2);
      kSpouseSlotAmount.set(block, sums[3]);
    }
  }
}

}  // namespace

// The block must have at least f100::kBlockSize bytes, which the caller ensures. A number that is
// not a carry-over changes nothing.
void CarryOverPerHolder(int number, unsigned char* block, bool joint) {
  if (number == 205) return carryOverSpouse(block, joint);
  for (const auto& c : kCarryOvers)
    if (c.number == number) carryOver(c, block);
}

// ---------------------------------------------------------------------------------------------
// Row selection per member in section O (offsets within Form100SectionO).

namespace {

struct SelectionSource {
  int number;
  std::size_t rows;       // three rows of 48 bytes
  std::size_t selectors;  // selector byte of row k at selectors + 40k; 0: the row's own code byte
  std::size_t outputShift;
};
namespace so = f100::sec_o;
// Check 207 picks among the housing accounts (selector: the code of the housing column of the same
// index), check 208 among the account deposits; their output sets lie in the page data after each.
constexpr SelectionSource kSelections[] = {{207, so::kHousingAccounts, so::kHousingColumns, 0},
                                           {208, so::kDepositRows, 0, 1108}};
constexpr std::size_t kSelRowSize = so::kHousingAccountSize;
constexpr std::size_t kSelAmount = so::DepositAmount(0).off - so::kDepositRows;
constexpr std::size_t kSelectorStride = so::kHousingColumnSize;
// The loop in SelectRowsPerMember reads both tables with one row size and one amount offset, so
// the two layouts must agree.
static_assert(so::kDepositRowSize == kSelRowSize &&
              so::HousingAccountAmount(0).off - so::kHousingAccounts == kSelAmount);

// Identification fields of a row and where they go in the first and second output set of member i.
struct IdField {
  // The target is base + stride * member + outputShift. Members start at 1, so a base lies one
  // stride before the first target: 1193 with stride 8 gives 1201 for member 1, and 2309 with the
  // shift of check 208.
  std::size_t rowOff, size, firstBase, firstStride, secondBase, secondStride;
};
// Together the fields cover bytes 16 to 43 of a row. The last three share a stride of 10, the sum
// of their sizes 4, 4 and 2, so they lie side by side for each member.
constexpr IdField kIdFields[] = {
    {16, 8, 1193, 8, 1338, 8},   {24, 4, 1237, 4, 1382, 4},   {28, 4, 1257, 4, 1402, 4},
    {32, 2, 1279, 2, 1424, 2},   {34, 4, 1281, 10, 1426, 10}, {38, 4, 1285, 10, 1430, 10},
    {42, 2, 1289, 10, 1434, 10},
};
constexpr std::size_t kFirstCode = 1195, kSecondCode = 1340;

void writeSet(Byte* rec, const SelectionSource& s, int member, bool second, int row) {
  std::size_t i = static_cast<std::size_t>(member);
  std::size_t codeOff = (second ? kSecondCode : kFirstCode) + i + s.outputShift;
  // No row was chosen. The set is cleared so that an earlier choice does not remain in the output.
  if (row < 0) {
    blocks::U8{codeOff}.set(rec, 0);
    for (const auto& f : kIdFields)
      blocks::Area{(second ? f.secondBase + f.secondStride * i : f.firstBase + f.firstStride * i) + s.outputShift,
                   f.size}
          .clear(rec);
    return;
  }
  std::size_t rowOff = s.rows + kSelRowSize * static_cast<std::size_t>(row);
  blocks::U8{codeOff}.set(rec, member == 1 ? blocks::U8{rowOff}.get(rec) : Byte{2});
  for (const auto& f : kIdFields) {
    // Holds the largest size in kIdFields; a wider field there needs a larger buffer here.
    Byte tmp[8];
    blocks::Area{rowOff + f.rowOff, f.size}.copyOut(rec, tmp);
    blocks::Area{(second ? f.secondBase + f.secondStride * i : f.firstBase + f.firstStride * i) + s.outputShift,
                 f.size}
        .copyIn(rec, tmp);
  }
}

}  // namespace

// For members 1 to 3, picks up to two of the three rows with an amount and copies their
// identification to the member's two output sets. The record must begin at section O, since the
// offsets count from there.
void SelectRowsPerMember(int number, unsigned char* rec) {
  for (const auto& s : kSelections) {
    if (s.number != number) continue;
    for (int member = 1; member <= 3; ++member) {
      double v[3];
      for (int k = 0; k < 3; ++k) {
        std::size_t row = s.rows + kSelRowSize * static_cast<std::size_t>(k);
        double a = blocks::F64{row + kSelAmount}.get(rec);
        int selector = s.selectors ? blocks::U8{s.selectors + kSelectorStride * static_cast<std::size_t>(k)}.get(rec)
                                   : blocks::U8{row}.get(rec);
        // Member 1 sees every amount in full, the others only their share. An amount of 300 counts
        // 150 for members 2 and 3 under selector 1; under selector 2 it counts 300 for member 2
        // and 0 for member 3.
        v[k] = member == 1 ? a : selector == 1 ? a / 2 : selector == member ? a : 0.0;
      }
      int nonZero[3], n = 0;
      for (int k = 0; k < 3; ++k)
        if (v[k] != 0) nonZero[n++] = k;
      // An index left at -1 makes writeSet clear that set.
      int first = -1, second = -1;
      if (n == 1) {
        first = nonZero[0];
      } else if (n == 2) {
        // The larger amount goes first; of two equal amounts the earlier row does.
        first = v[nonZero[1]] > v[nonZero[0]] ? nonZero[1] : nonZero[0];
        second = first == nonZero[0] ? nonZero[1] : nonZero[0];
      } else if (n == 3) {
        // With three different amounts the smallest drops out and the others keep their row order,
        // not the order of size: 100, 300, 200 gives rows 1 and 2, and 300, 100, 200 gives rows 0
        // and 2.
        int drop = (v[0] < v[1] && v[0] < v[2]) ? 0 : (v[1] < v[0] && v[1] < v[2]) ? 1 : 2;
        first = drop == 0 ? 1 : 0;
        second = drop == 2 ? 1 : 2;
      }
      writeSet(rec, s, member, false, first);
      writeSet(rec, s, member, true, second);
    }
  }
}

}  // namespace checks
