// The form-714 validator.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blocks/cents.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "checks/signing_date.h"
#include "checks/validation_helper.h"
#include "checks/validators.h"

namespace checks {

namespace {

using VH = CValidationHelper;

// Fields read by the validation, within their records of Form714Data. Those the personal-data,
// result and liquidation records declare come from their headers; the page-only personal fields
// below have no other reader.
namespace v714 {
namespace personal {
using f714::personal::CopyResult;
using f714::personal::GivenName;
using f714::personal::Nif;
using f714::personal::PostalCode;
using f714::personal::Province;
using f714::personal::Surname1;
constexpr blocks::U8 Representation = f714::liq::personal::ReducedLiquidation;  // 1, "x" or "X": a representative acts
constexpr blocks::U8 NoAddress = f714::liq::personal::SecondOption;
constexpr blocks::U8 Office = f714::liq::personal::CommunityFirst;
constexpr blocks::U8 RepresentativeKind{83};
constexpr blocks::U8 AddressMark{141};
constexpr blocks::U8 Street{144};
constexpr blocks::U8 SecondStreet{186};
constexpr blocks::U8 SecondAddressA{256};
constexpr blocks::U8 SecondAddressB{257};
constexpr blocks::Text RepresentativeNif{258, 9};
static_assert(RepresentativeNif.off + RepresentativeNif.width <= f714::Personal.size);
}  // namespace personal
namespace result {
constexpr blocks::F64 Quota = f714::result::AmountToPay;
constexpr blocks::F64 Deducted = f714::result::AlreadyPaid;
constexpr blocks::U8 PaymentMode = f714::result::Option24;
constexpr blocks::U8 DirectDebit = f714::result::Option25;
using f714::result::Account;
}  // namespace result
namespace summary {
using f714::summary::NetWealth;
using f714::summary::NothingToPay;
constexpr blocks::U8 Kind = f714::liq::IncomeTaxMode;
constexpr blocks::F64 Excluded = f714::liq::ExcludedAssets;
constexpr blocks::F64 OtherNetWealth = f714::liq::OtherNetWealth;
constexpr blocks::F64 OtherExcluded = f714::liq::OtherExcluded;
constexpr blocks::F64 OtherFullQuota = f714::liq::OtherFullQuota;
// Tax paid of pair k (0..2).
constexpr blocks::F64 PaidTax(int k) { return f714::liq::PaidTax(static_cast<std::size_t>(k), f714::liq::kPairStride); }
}  // namespace summary
}  // namespace v714

constexpr int kPat001ProvinceBox = 16;  // page 1's box of the province's name
// Page 1's postal codes, each with the finding that names its box: the address's and the
// representative's.
struct PostalCodeBox {
  const char* code;
  int box;
  blocks::Text field;
};
constexpr PostalCodeBox kPostalCodeBoxes[] = {
    {"714R015", 17, {f714::personal::PostalCode.off, 5}},
    {"714R016", 33, {f714::personal::RepresentativeProvince.off, 5}},
};
constexpr int kPat001SigningDayBox = 41;  // page 1's day of the signing date (its month and year follow)

bool emptyChar(unsigned char c) { return c == 0 || c == ' '; }

// A bank account passes numbered check 9 (without touching the stored account).
bool accountValid(std::string_view ccc) {
  for (char c : ccc)
    if (VH::IsCharEmpty(c)) return false;
  return util::CheckBankAccountDigits(ccc) == 0;
}

std::string cut15(std::string_view t) {
  std::string s(util::UpToTerminator(t.substr(0, 15)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

int CValidator714::Validate(int purpose, int member, int section) {
  Begin();
  const DocumentState& doc = check_.Document();
  if (doc.block == nullptr || doc.blockSize < f714::kBlockSize) return highest_;
  const unsigned char* P = doc.block + f714::Personal.offset;
  const unsigned char* R = doc.block + f714::Result.offset;
  const unsigned char* S = doc.block + f714::Summary.offset;
  using namespace v714;

  // Counted, unlike form 100's: a value clipped to its box stops the filing as any error does.
  if (!doc::overflow_warning::Armed()) Report("WIN022", 9, 0, 1, member);
  if (!emptyChar(personal::CopyResult.get(P)) && result::Quota.get(R) - result::Deducted.get(R) <= 0)
    Report("100R079", 1, 36, 1, 2);

  // What the checks put right in the block (a NIF in its normal form, the way of payment picked)
  // is stored at the end of the run as one change.
  std::vector<std::pair<std::size_t, std::string>> writes;
  // Validates the NIF of 9 bytes at `off` of the personal record on a copy; the normal form goes back.
  const auto nifValid = [&](std::size_t off) {
    const std::string before(reinterpret_cast<const char*>(P + off), 9);
    std::string copy = before;
    const bool valid = VH::ValidateNif(copy.data(), 9, false);
    if (copy != before) writes.emplace_back(f714::Personal.offset + off, std::move(copy));
    return valid;
  };

  const char* nif = reinterpret_cast<const char*>(P + personal::Nif.off);
  if (VH::IsBlank(nif, 9)) Report("WIN041", 1, 3, 1, 2);
  else if (!nifValid(personal::Nif.off)) Report("WIN004", 1, 3, 1, 2);

  std::string first = cut15(personal::Surname1.raw(P)), second = cut15(personal::GivenName.raw(P));
  if (first.size() < 2 || second.empty() || (first.size() > 2 && first[0] == first[1] && first[1] == first[2]))
    Report("WIN015", 1, 4, 1, 2);

  unsigned char rep = personal::Representation.get(P);
  if (emptyChar(personal::Office.get(P)) && rep != 1 && rep != 'x' && rep != 'X') Report("WIN006", 1, 36, 1, 2);

  const char* repNif = reinterpret_cast<const char*>(P + personal::RepresentativeNif.off);
  if (!VH::IsCharEmpty(repNif[0]) && !nifValid(personal::RepresentativeNif.off)) Report("WIN004", 1, 18, 1, 2);

  if (rep == 1 && emptyChar(personal::RepresentativeKind.get(P))) Report("714R001", 1, 1, 1, 2);

  bool accountRule = result::DirectDebit.get(R) != 0;
  if (result::PaymentMode.get(R) == 0 && result::DirectDebit.get(R) == 0 && summary::NothingToPay.get(S) == 0) {
    // No way of payment chosen: the debit when there is an account to debit, else cash; a debit
    // is never ticked without an account.
    std::string_view account = result::Account.raw(R);
    const bool whole = std::all_of(account.begin(), account.end(), [](char c) { return c >= '0' && c <= '9'; });
    writes.emplace_back(f714::Result.offset + (whole ? result::DirectDebit : result::PaymentMode).off, std::string(1, '\1'));
    accountRule = whole;
  }
  if (accountRule && !accountValid(result::Account.raw(R))) Report("100R080", 11, 23, 1, 2);

  // The other spouse's figures of joint mode and the tax paid abroad, against this declaration's.
  bool kindC = summary::Kind.get(S) == 'C';
  double otherNet = summary::OtherNetWealth.get(S), otherExcluded = summary::OtherExcluded.get(S);
  if (kindC && blocks::Cents(otherExcluded) > blocks::Cents(otherNet) && otherExcluded != 0) Report("714R002", 10, 10, 1, 2, Counted::No);
  if (kindC && blocks::Cents(summary::OtherFullQuota.get(S)) > blocks::Cents(otherNet) && summary::OtherFullQuota.get(S) > 0)
    Report("714R003", 10, 10, 1, 2);
  double net = summary::NetWealth.get(S);
  if (blocks::Cents(summary::Excluded.get(S)) > blocks::Cents(net) && otherExcluded != 0) Report("714R004", 10, 10, 1, 2);
  const std::int64_t credits = blocks::Cents(summary::PaidTax(2).get(S), summary::PaidTax(1).get(S), summary::PaidTax(0).get(S));
  if (credits > blocks::Cents(net) && credits > 0) Report("714R005", 10, 18, 1, 2);

  bool noStreet = emptyChar(personal::Street.get(P));
  if (noStreet) Report("WIN016", 1, 7, 1, 2);
  if (emptyChar(personal::SecondStreet.get(P)) &&
      (personal::SecondAddressA.get(P) != 0 || personal::SecondAddressB.get(P) != 0))
    Report("WIN018", 1, 7, 1, 2);
  if (rep == 0 && personal::NoAddress.get(P) == 0 && emptyChar(personal::AddressMark.get(P)) && !noStreet)
    Report("WIN019", 1, 7, 1, 2);
  // Anything but a province named would reach the tax office as province "00"; a province its
  // postal code is not of, as a wrong one. A home abroad (+81, +82) has no province.
  switch (ReadProvince(personal::Province.raw(P), personal::PostalCode.raw(P))) {
    case provinces::Verdict::kBlank:
      if (rep == 0 && personal::NoAddress.get(P) == 0) Report("714R007", 1, kPat001ProvinceBox - 1, 1, 2);
      break;
    case provinces::Verdict::kUnknown: Report("714R006", 1, kPat001ProvinceBox - 1, 1, 2); break;
    case provinces::Verdict::kUndecided: Report("714R021", 1, kPat001ProvinceBox - 1, 1, 2); break;
    case provinces::Verdict::kContradicted: Report("714R008", 1, kPat001ProvinceBox - 1, 1, 2); break;
    case provinces::Verdict::kNamed: break;
  }
  // A postal code kept by an earlier version or brought by a transfer file that is no postal code
  // would reach the tax office padded or cut into another; a blank one is no finding here.
  for (const PostalCodeBox& p : kPostalCodeBoxes) {
    const std::string_view code = p.field.raw(P);
    if (!provinces::IsBlankPostalCode(code) && !provinces::IsPostalCode(code)) Report(p.code, 1, p.box - 1, 1, 2);
  }
  // The date the declaration is signed on, at the box of its first part that is no part of a date
  // (one kept from an earlier version or a transfer file).
  switch (SigningDateFault(f714::personal::SigningDate.raw(P), doc.language)) {
    case SigningDatePart::kDay: Report("714R010", 1, kPat001SigningDayBox - 1, 1, 2); break;
    case SigningDatePart::kMonth: Report("714R010", 1, kPat001SigningDayBox, 1, 2); break;
    case SigningDatePart::kYear: Report("714R010", 1, kPat001SigningDayBox + 1, 1, 2); break;
    case SigningDatePart::kNone: break;
  }
  if (!writes.empty() && doc.edit)
    doc.edit([&writes](std::span<std::uint8_t> block) {
      for (const auto& [offset, bytes] : writes)
        if (offset + bytes.size() <= block.size()) std::memcpy(block.data() + offset, bytes.data(), bytes.size());
    });
  return highest_;
}

}  // namespace checks
