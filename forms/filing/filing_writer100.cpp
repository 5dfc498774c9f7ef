/*
 * Writes the form-100 filing text of one member, supplying the layout pass with the current page,
 * the texts it may file and the special fields' values. Construction probes the pages laid out by
 * content and turns the empty ones into the pass's filter. Generate then resets the sheet list and
 * the file position, runs the layout and lets FinishFile fill the places recorded on the way.
 * Values that are no plain box come from the records in ctx_.block, addressed by byte offset and
 * member number.
 */
#include "forms/filing/filing_writer100.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "blocks/form100.h"
#include "data/util/province_names.h"
#include "data/util/utilities.h"
#include "forms/page_positions.h"
#include "platform/cp1252.h"
#include "platform/texts.h"

namespace forms {

namespace {

constexpr int kFirstPage = 201;
constexpr int kLastScreenPage = 217;
constexpr int kResultsPage = 213;
constexpr int kRegistryPage = 205;
constexpr int kProductTitleId = 2090;

// Special positions of the form-100 layout.
enum : int {
  kSecondHolderPosition = -453,
  kRepeatMarkPosition = -15,
  kFamilyMarksPosition = -101,
  kRegistryNumber55 = -90,
  kRegistryNumber115 = -91,
  kRegistryYear55 = -92,
  kRegistryYear115 = -93,
  kResultBoxOfPage213 = 12,
};

// Fields the special values read, relative to their records; `m` is the print member (1..5).
namespace fam {
// Members count from 1, so the base lies one byte before the array: member 1 reads byte 1555 and
// member 5 byte 1559.
constexpr blocks::U8 SecondIdentityNif(int m) { return {1554u + static_cast<unsigned>(m)}; }
constexpr blocks::U8 FirstIdentityMark(int m) { return {754u + static_cast<unsigned>(m)}; }
constexpr blocks::U8 FirstIdentitySecondMark(int m) { return {759u + static_cast<unsigned>(m)}; }
// A row holds 18 marks of 4 bytes, hence the stride of 72: mark 0 of row 1 is at 4364, mark 17 of
// row 5 at 4720.
constexpr blocks::I32 FamilyMark(int k, int i) { return {4292u + 72u * static_cast<unsigned>(k) + 4u * static_cast<unsigned>(i)}; }
constexpr int kFamilyMarks = 18;
}  // namespace fam
namespace q {
// The record is kept field by field, not member by member: the five Entity1 texts fill bytes 7892
// to 7911 and Branch1 starts at 7912. Stride and width must stay equal.
constexpr blocks::Text Entity1(int m) { return {7888u + 4u * static_cast<unsigned>(m), 4}; }
constexpr blocks::Text Branch1(int m) { return {7908u + 4u * static_cast<unsigned>(m), 4}; }
constexpr blocks::Text Control1(int m) { return {7930u + 2u * static_cast<unsigned>(m), 2}; }
constexpr blocks::Text Account1(int m) { return {7932u + 10u * static_cast<unsigned>(m), 10}; }
constexpr blocks::Text Entity2(int m) { return {8038u + 4u * static_cast<unsigned>(m), 4}; }
constexpr blocks::Text Branch2(int m) { return {8058u + 4u * static_cast<unsigned>(m), 4}; }
constexpr blocks::Text Control2(int m) { return {8080u + 2u * static_cast<unsigned>(m), 2}; }
constexpr blocks::Text Account2(int m) { return {8082u + 10u * static_cast<unsigned>(m), 10}; }
constexpr blocks::Text RefundEntity(int m) { return {8190u + 4u * static_cast<unsigned>(m), 4}; }
constexpr blocks::Text RefundBranch(int m) { return {8210u + 4u * static_cast<unsigned>(m), 4}; }
constexpr blocks::Text RefundControl(int m) { return {8232u + 2u * static_cast<unsigned>(m), 2}; }
constexpr blocks::Text RefundAccount(int m) { return {8234u + 10u * static_cast<unsigned>(m), 10}; }
constexpr blocks::F64 RefundAmount(int m) { return {8288u + 8u * static_cast<unsigned>(m)}; }
constexpr blocks::U8 SplitPayment(int m) { return {7876u + static_cast<unsigned>(m)}; }
constexpr blocks::U8 SecondPaymentDeferred(int m) { return {8036u + static_cast<unsigned>(m)}; }
constexpr blocks::U8 RefundRequested(int m) { return {8183u + static_cast<unsigned>(m)}; }
}  // namespace q
namespace n {
constexpr blocks::Text EntityOverride(int m) { return {276u + 4u * static_cast<unsigned>(m), 4}; }
constexpr blocks::Text BranchOverride(int m) { return {296u + 4u * static_cast<unsigned>(m), 4}; }
constexpr blocks::Text ControlOverride(int m) { return {318u + 2u * static_cast<unsigned>(m), 2}; }
constexpr blocks::Text AccountOverride(int m) { return {320u + 10u * static_cast<unsigned>(m), 10}; }
constexpr blocks::F64 Result(int m) { return {616u + 8u * static_cast<unsigned>(m)}; }
}  // namespace n
namespace res {
constexpr blocks::F64 MemberResult(int m) { return {72u + 8u * static_cast<unsigned>(m)}; }
}
namespace sum {
constexpr blocks::F64 DeclarantResult{9848};
constexpr blocks::F64 SpouseResult{9856};
constexpr blocks::U8 Compensation(int m) { return {9879u + static_cast<unsigned>(m)}; }
}  // namespace sum
// Member m's 20-character reference text, counted from the start of Form100Data.
constexpr blocks::Text ReferenceText(int m) { return {273u + 20u * static_cast<unsigned>(m), 20}; }

bool Contains(const std::string& name, std::string_view part) { return name.find(part) != std::string::npos; }

// "%w.ws" of a stored text: up to its zero byte, at most w characters, right-aligned in w; then
// blanks as "0".
std::string ZeroFilled(const void* record, const blocks::Text& field) {
  // Blanks inside the text become zeros too, not just the padding: in width 4, "12" gives "0012",
  // "1 2" gives "0102" and an empty text "0000".
  std::string s(field.str(record));
  if (s.size() < field.width) s.insert(0, field.width - s.size(), ' ');
  std::replace(s.begin(), s.end(), ' ', '0');
  return s;
}

std::string OneOrZero(bool on) { return on ? "1" : "0"; }

}  // namespace

std::string LoadProductTitle() { return platform::Text(kProductTitleId); }

namespace {
// The pages the record lays out only when they hold data of its holder; it always holds pages 201,
// 210, 211, 212, 217 and the signature page.
constexpr int kPagesByContent100[] = {202, 203, 204, 205, 206, 207, 208, 209, 213, 214, 215, 216};
}  // namespace

// UnusedPagesFilter runs in the body because it calls SelectPage, which needs ctx_ and holder_ set
// and reaches this class's version only once the base is built. The exclusion list is worked out
// once, here; page data changed later does not alter it.
CFilingFileWriter100::CFilingFileWriter100(int holder, FilingContext context, std::string /*filter*/)
    : CSheetListWriter("internet", std::move(context), {kPagesByContent100, kFirstPage, kLastScreenPage, kSignaturePage}),
      holder_(holder) {
  SetFilter(UnusedPagesFilter());
}

// Checks three boxes of page 201 and one of page 217. A blank code passes, so an empty address
// does not end the pass.
bool CFilingFileWriter100::TextFiled(int pageCode, int position, const CBoxField* box) const {
  const bool postal = (pageCode == kFirstPage && (position == boxes::ORD001::CODPOSTAL || position == boxes::ORD001::CPCONY ||
                                                  position == boxes::ORD001::CPREP)) ||
                      (pageCode == kLastScreenPage && position == boxes::ORD017::CPOSTAL);
  if (!postal) return true;
  const std::string code = BoundText(box);
  return provinces::IsBlankPostalCode(code) || provinces::IsPostalCode(code);
}

// Loads the page, lists its sheet and leaves in inUse_ whether it holds data. The sheet is listed
// before the data is looked at, so the constructor's probing lists empty pages too; Generate
// clears that list and the filter keeps those pages out of the pass. TRUE means only that the page
// was already current, so IsPageInUse reads inUse_ instead.
bool CFilingFileWriter100::SelectPage(int pageCode) {
  if (current_ && pageCode == currentPage_) return true;
  if (current_ && pageCode == kFirstPage) sheets_.clear();
  currentPage_ = pageCode;
  const bool held = (pageCode >= kFirstPage && pageCode <= kLastScreenPage) || pageCode == kSignaturePage;
  current_ = held ? Page(pageCode, holder_) : nullptr;
  if (!current_) return false;
  current_->MarkFiling();
  sheets_ += pageCode == kSignaturePage ? std::string("FIN") : SheetCode(pageCode - 200);

  // The holder has to be the member shown while the page takes its mode and its boxes are read.
  // The number returned here is handed back afterwards; a return in between would leave the holder
  // shown.
  const int shown = ctx_.showMember ? ctx_.showMember(holder_) : 0;
  current_->ApplyHolderMode();
  current_->SelectSheet(1, 0);
  inUse_ = PageHoldsData(2, current_->BoxCount(), [this](int i) { return current_->BoxAt(i); });
  if (ctx_.showMember) ctx_.showMember(shown);
  return false;
}

// Sets value and length together, since length is what the field counts for in the file position.
// FALSE leaves both untouched for the caller's later tests.
bool CFilingFileWriter100::BankOrResultField(const std::string& name, std::string& value, int& length) const {
  const int m = ctx_.member;
  const std::uint8_t* block = ctx_.block.data();
  const std::uint8_t* sq = f100::record(block, f100::SectionQ);
  const std::uint8_t* sn = f100::record(block, f100::SectionN);
  // The refund account: the override of section N, else the refund's own, else the first account.
  const int source = blocks::U8{n::EntityOverride(m).off}.isSet(sn) ? 2 : q::RefundAmount(m).get(sq) != 0.0 ? 1 : 0;
  struct Bank {
    std::string_view name;
    blocks::Text a, b, c;
  };
  // a and b lie in section Q, c in section N, so the source chosen above decides the record
  // pointer as well as the field.
  const std::array<Bank, 4> first{{{"BF_ENT1", q::Entity1(m), q::RefundEntity(m), n::EntityOverride(m)},
                                   {"BF_SUC1", q::Branch1(m), q::RefundBranch(m), n::BranchOverride(m)},
                                   {"BF_DC1", q::Control1(m), q::RefundControl(m), n::ControlOverride(m)},
                                   {"BF_CCC1", q::Account1(m), q::RefundAccount(m), n::AccountOverride(m)}}};
  for (const Bank& f : first)
    if (Contains(name, f.name)) {
      value = source == 2 ? ZeroFilled(sn, f.c) : ZeroFilled(sq, source == 1 ? f.b : f.a);
      length = static_cast<int>(value.size());
      return true;
    }
  const std::array<std::pair<std::string_view, blocks::Text>, 4> second{
      {{"BF_ENT2", q::Entity2(m)}, {"BF_SUC2", q::Branch2(m)}, {"BF_DC2", q::Control2(m)}, {"BF_CCC2", q::Account2(m)}}};
  for (const auto& [fieldName, field] : second)
    if (Contains(name, fieldName)) {
      value = ZeroFilled(sq, field);
      length = static_cast<int>(value.size());
      return true;
    }
  if (Contains(name, "BF_JUS")) {
    if (ctx_.filingFlag && *ctx_.filingFlag) {
      value = std::string(13, '0');
    } else {
      // Characters 0 to 11 and 13 make up the 13 filed; the one at index 12 is left out.
      const std::string_view ref = ReferenceText(m).raw(block);
      value = std::string(ref.substr(0, 12)) + ref[13];
      // A member without a reference yet (zero bytes) has no receipt number: zeros, as while filing.
      if (value.find_first_not_of(std::string_view("\0 ", 2)) == std::string::npos) value.assign(13, '0');
    }
  } else if (Contains(name, "BF_RESUL")) {
    const std::uint8_t* fam = f100::record(block, f100::Family);
    const bool selected = f100::family::ResultFromResultRecord(fam, m);
    value = FormatResultAmount(selected ? res::MemberResult(m).get(f100::record(block, f100::Result))
                                        : n::Result(m).get(sn));
  } else if (Contains(name, "BF_FP")) {
    value = OneOrZero(q::SplitPayment(m).get(sq) != 0);
  } else if (Contains(name, "BF_D2P")) {
    value = OneOrZero(q::SecondPaymentDeferred(m).get(sq) != 0);
  } else {
    return false;
  }
  length = static_cast<int>(value.size());
  return true;
}

// "12/2019" gives "0012" before the slash and "2019" after it; without a slash the whole text is
// the number and the year is "0000". Commas go before the padding, so "1,234" gives "1234". A
// longer part is not cut.
std::string CFilingFileWriter100::SplitRegistryNumber(int box, bool afterSlash) const {
  const std::string text = BoundText(CurrentBox(box));
  const auto slash = text.find('/');
  std::string part;
  if (afterSlash)
    part = slash == std::string::npos ? std::string("0000") : text.substr(slash + 1);
  else
    part = text.substr(0, slash);
  part.erase(std::remove(part.begin(), part.end(), ','), part.end());
  if (part.size() < 4) part.insert(0, 4 - part.size(), '0');
  return part;
}

// The first match in the chain wins; RecordPlaces, FillPrintMark and BankOrResultField do their
// work inside the condition, hence the empty bodies. A row that matches nothing keeps the value
// formatted from its box.
void CFilingFileWriter100::GetSpecialFieldValue(int p, int pageCode, int rowOffset, std::string& value, int& length,
                                                const std::string& name) {
  const int m = ctx_.member;
  const std::uint8_t* block = ctx_.block.data();
  const std::uint8_t* fam = f100::record(block, f100::Family);
  const auto set = [&](std::string v) {
    value = std::move(v);
    length = static_cast<int>(value.size());
  };

  // Steps that end the tests of this page's own fields; the page-201 tail and the repeat mark
  // follow unless a step returns.
  bool tail = true;
  if (p == kSecondHolderPosition && (pageCode == kFirstPage || pageCode == 220)) {
    // With both marks set "10" wins, being tested first; without SecondIdentityNif neither mark
    // counts.
    if (fam::SecondIdentityNif(m).isSet(fam) && fam::FirstIdentityMark(m).isSet(fam))
      set("10");
    else if (fam::SecondIdentityNif(m).isSet(fam) && fam::FirstIdentitySecondMark(m).isSet(fam))
      set("01");
    else
      set("00");
  } else if (p > 0 && pageCode == kSignaturePage) {
    // Ends each filled text of the signature page with a newline. It must be counted in length, or
    // places recorded later would lie too early.
    if (!value.empty()) {
      value += '\n';
      ++length;
    }
    tail = false;
  } else if (RecordPlaces(p, length) || FillPrintMark(p, value, length)) {
  } else if (pageCode == kFirstPage && Contains(name, "ZPROV")) {
    // The postal code of the same address says which province a cut name is, and which it is not.
    std::string code;
    if (Local())
      code = CUtilities::LookUpProvinceCode(*Local(), platform::Cp1252ToUtf8(BoundText(CurrentBox(p))),
                                            BoundText(CurrentBox(boxes::ORD001::CODPOSTAL)));
    set(code.size() == 2 ? code : "00");
  } else if (pageCode == kFirstPage && (Contains(name, "Z61") || Contains(name, "Z71"))) {
    // A box ticked after "no assignment" was answered wins over the stale answer.
    const bool marked = f100::family::ChurchTaxBox(m).get(fam) != 0 || f100::family::SocialPurposeBox(m).get(fam) != 0;
    // "R" needs the answer 1 and neither box ticked. Otherwise the field reports its own box: "X"
    // for a stored 1 or 'X', a blank for anything else or an unbound box.
    if (f100::family::NoAssignment(m).get(fam) == 1 && !marked) {
      set("R");
    } else {
      const CBoxField* box = CurrentBox(p);
      const unsigned char b = box && box->Bound() ? *box->Bound() : 0;
      set(b == 1 || b == 'X' ? "X" : " ");
    }
  } else if (p == kLanguagePosition) {
    set(std::string(1, RecordLanguage(ctx_.language)));
  } else if (p == kFiscalDataPosition) {
    bool found = false;
    if (ctx_.declarations) {
      db::CAdoRecordset rs;
      found = rs.Open("DATOSFISC", ctx_.declarations, db::Filter::Eq("CLAVE", ctx_.key));
    }
    set(OneOrZero(found));
  } else if (p == kFamilyMarksPosition) {
    // Overwrites the formatted value in place and stops at its end, so the field keeps the length
    // the layout gave it.
    for (int i = 0; i < fam::kFamilyMarks && i < static_cast<int>(value.size()); ++i) {
      // Member 1 combines the others: mark i is '1' when any of rows 2 to 5 has it. Other members
      // file their own mark, a digit for 0 to 9.
      if (m == 1) {
        bool any = false;
        for (int k = 2; k <= 5; ++k) any = any || fam::FamilyMark(k, i).get(fam) != 0;
        value[static_cast<std::size_t>(i)] = any ? '1' : '0';
      } else {
        value[static_cast<std::size_t>(i)] = static_cast<char>('0' + (fam::FamilyMark(m, i).get(fam) & 0xFF));
      }
    }
  } else if (pageCode == kFirstPage && BankOrResultField(name, value, length)) {
  } else if (pageCode == kRegistryPage && p <= kRegistryNumber55 && p >= kRegistryYear115) {
    // The positions run downwards, hence the reversed range test: -90 and -91 are the numbers of
    // boxes 55 and 115, -92 and -93 their years.
    const int box = (p == kRegistryNumber55 || p == kRegistryYear55) ? 55 : 115;
    set(SplitRegistryNumber(box, p == kRegistryYear55 || p == kRegistryYear115));
    return;
  } else if (pageCode == kResultsPage && p == kResultBoxOfPage213) {
    const std::uint8_t* summary = f100::record(block, f100::Summary);
    set(FormatResultAmount(m == 2 ? sum::SpouseResult.get(summary) : sum::DeclarantResult.get(summary)));
  }

  if (tail && pageCode == kFirstPage) {
    if (Contains(name, "BF_RD")) set(OneOrZero(q::RefundRequested(m).get(f100::record(block, f100::SectionQ)) != 0));
    if (Contains(name, "BF_CCY")) {
      set(OneOrZero(sum::Compensation(m).get(f100::record(block, f100::Summary)) != 0));
      return;
    }
    if (Contains(name, "REFERENCIA")) {
      if (value.size() > 20) value[20] = ctx_.versionLetter;
      return;
    }
  }
  if (p == kRepeatMarkPosition) {
    SelectPage(pageCode);
    value.assign(1, rowOffset != 0 ? 'C' : ' ');
  }
}

// The list is emptied because the constructor's probing has filled it, and the position restarts
// because RecordPlaces notes places counted from the start of the pass.
bool CFilingFileWriter100::Generate(std::string& path, int mode) {
  sheets_.clear();
  filePosition_ = 0;
  if (!RunLayout(path, mode)) return false;
  if (!FinishFile(path, mode)) return false;
  if (mode == kFilingTextOnly) {
    // Cut only after FinishFile, whose places refer to the whole text.
    if (const auto cut = path.find("<FIRMA"); cut != std::string::npos) path.erase(cut);
  }
  return true;
}

}  // namespace forms
