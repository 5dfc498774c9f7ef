#include "data/doc/doc714.h"

#include <algorithm>
#include <cstdio>

#include "data/doc/overflow_warning.h"
#include "data/util/utilities.h"

namespace doc {

namespace per = f714::personal;

namespace {

std::string Stripped(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : TrimBlanks(s.substr(b));
}

}  // namespace

C714Doc::C714Doc(store::DeclarationStore& store, DocumentHost& host, Calculator calculator, Validator validator)
    : CProg32Doc(store, host, store::kKindForm714, f714::kBlockSize, false),
      calculator_(std::move(calculator)),
      validator_(std::move(validator)) {}

bool C714Doc::OpenDeclaration(std::string_view key, bool isNew) {
  if (!CProg32Doc::OpenDeclaration(key, isNew)) return false;
  ClearDeclarationData();
  kind_ = store::kKindForm714;
  if (!LoadFromDatabase()) return false;
  if (isNew) {
    SaveToDatabase();
    // Never saved by the user: closing asks.
    model_.MarkUnsaved();
  }
  currentPage_ = 0;
  host_.ShowPage(0, 0);
  return true;
}

void C714Doc::Calculate(int mode) {
  CalcRequest r;
  r.mode = mode;
  model_.Calculate([&](std::span<std::uint8_t> block) {
    if (calculator_) calculator_(block, r);
    // A declaration without a date is dated the day it is first calculated: the date printed and
    // filed does not wait for its page to be shown.
    if (block.size() >= f714::kBlockSize) {
      std::uint8_t* sum = f714::record(block.data(), f714::Summary);
      if (sum[f714::summary::DeclarationDate.off] == 0) {
        const LocalTime now = referenceSettings_.clock();
        char date[9];
        std::snprintf(date, sizeof date, "%02d%02d%04d", now.day, now.month, now.year);
        f714::summary::DeclarationDate.set(sum, std::string_view(date, 8));
      }
    }
    // Armed before the views hear of the calculation: their repaint lays every value out again.
    overflow_warning::Arm();
  });
}

bool C714Doc::SaveToDatabase() {
  const bool wasModified = IsModified();
  if (!newDeclaration_) Calculate(1);
  const std::uint8_t* p = Personal();
  const char text0 = static_cast<char>(per::ReferenceText.raw(p)[0]);
  const char number0 = static_cast<char>(per::ReferenceNumber.raw(p)[0]);
  if (text0 == 0 || text0 == ' ' || number0 == 0 || number0 == ' ') model_.SetEditedSincePrinted(true);
  if (model_.EditedSincePrinted() && !keepReferences_) {
    const bool wasPrinted = per::Printed.get(p) == 1;
    // The references renewed and the printed mark cleared: one change.
    const DeclarationModel::Bookkeeping renewal(model_);
    model_.Edit([&](std::span<std::uint8_t> block) {
      std::uint8_t* q = f714::record(block.data(), f714::Personal);
      const std::string nif(per::Nif.str(q));
      BuildReferenceCode(nif, 0);
      per::ReferenceText.set(q, referenceText_.substr(0, 60));
      std::string n = BuildReferenceNumber(3, yearText_, nif, 0, referenceSettings_.clock());
      per::ReferenceNumber.set(q, n.substr(0, 20), '\0');
      if (wasPrinted) per::Printed.set(q, 0);
    });
    model_.SetEditedSincePrinted(false);
    if (wasPrinted) store_.Messages().Coded("WIN026", MessageIcon::Warning, ReplaceSheetsText());
  }
  // A row that is gone cannot take the block: that is a failed save, not a successful one.
  return WriteBlock(kind_, std::nullopt, wasModified);
}

int C714Doc::ValidateDeclaration(int type) {
  {
    // The old findings go and the declaration is saved in one commit, before the calculation
    // that may ask something.
    db::Transaction batch(store_.Connection());
    store_.DeleteCorrections(key_);
    const bool saved = SaveToDatabase();
    batch.Commit();
    if (!saved) return 2;
  }
  Calculate(1);
  if (!validator_) return 1;
  return validator_(type, 2, -1) < 0 ? 1 : 0;
}

void C714Doc::SetPrinted(bool) {
  const DeclarationModel::Bookkeeping printed(model_);
  model_.Store(f714::Personal, per::Printed, std::uint8_t{1});
}

std::string C714Doc::ComposeDeclarantName() {
  const std::uint8_t* p = Personal();
  std::string name = TrimBlanks(per::Surname1.raw(p));
  if (per::Surname1.raw(p)[0] != 0) name += ' ';
  name += Stripped(per::Surname2.raw(p));
  name = TrimBlanks(name);
  // Surnames typed with their comma already (the name box of page 1 takes "SURNAMES, NAME").
  if (name.find(',') == std::string::npos) name = HeaderName(name, Stripped(per::GivenName.raw(p)));
  else name += Stripped(per::GivenName.raw(p));
  SetDeclarantName(name);
  return std::string(declarantName_.data(), 48);
}

void C714Doc::SetDeclarantName(std::string_view name) {
  declarantName_.fill(' ');
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 48), declarantName_.begin());
  declarantName_[48] = 0;
}

std::string C714Doc::BuildBarcodeData() {
  namespace res = f714::result;
  const std::uint8_t* r = f714::record(Block().data(), f714::Result);
  const double x = CUtilities::RoundToDecimals(res::BarcodeAmount.get(r), 2);
  std::string data = x > 0 ? "0" : "3";
  data += "00";
  // The account's digits with a debit; a debit without a whole account (blanks where digits go)
  // carries none, as a payment without a debit does.
  const std::string_view account = res::Account.raw(r);
  const bool whole = std::all_of(account.begin(), account.end(), [](char c) { return c >= '0' && c <= '9'; });
  data += res::Option25.get(r) != 0 && whole ? std::string(account) : std::string(20, '0');
  data += x == 0 ? std::string(22, '0') : BarcodeAmountDigits(x) + BarcodeAmountDigits(x);
  data += "03";
  data += "0A";
  KeepBarcode(barcode_, data);
  return data;
}

std::string C714Doc::GetReferenceText() const {
  std::string n(per::ReferenceNumber.raw(Personal()));
  CUtilities::SqueezeOutBlanks(n);
  n.resize(13);
  return std::string(n.c_str());
}

}  // namespace doc
