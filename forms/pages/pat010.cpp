#include "forms/pages/pat010.h"

#include "blocks/field.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "data/message_service.h"
#include "platform/strings.h"
#include "tallyvex.h"

namespace forms {

namespace {
constexpr std::size_t kS = f714::Summary.offset, kP = f714::Personal.offset;
constexpr blocks::U8 NoExemptMinimum{kP + 81};
// In the summary: the net wealth is the base the amount in Ceuta and Melilla may not exceed.
constexpr blocks::F64 NetBase = f714::summary::NetWealth, CeutaMelilla{512};
constexpr int kLockedWithoutMinimum[] = {CBoxesPAT010::kQuotaLimit, CBoxesPAT010::kTaxPaidAbroad};
constexpr int kIncomeTaxQuota = CBoxesPAT010::kIncomeTaxQuota, kTaxPaidAbroad = CBoxesPAT010::kTaxPaidAbroad,
              kCeutaMelillaBox = CBoxesPAT010::kCeutaMelilla;
constexpr int kCeutaMelillaText = 184;
constexpr std::size_t kPaidPairsBytes = f714::liq::kPairStride * f714::liq::kPairs;
static_assert(f714::liq::PaidTotal.off + 8 == f714::liq::PaidTax.off &&
              f714::liq::PaidTax.off + kPaidPairsBytes == f714::liq::BroughtValues.off);
}  // namespace

void CBoxesPAT010::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  const std::span<std::uint8_t> block = Block();
  taxPaid_ = {};
  quotaLimit_ = {};
  if (block.size() < f714::kBlockSize) return;
  std::uint8_t* b = block.data();
  std::uint8_t* s = b + kS;
  taxPaid_.block = s + f714::liq::PaidTax.off;
  taxPaid_.item1 = s + f714::liq::NetWealth.off;
  taxPaid_.size = static_cast<std::int32_t>(kPaidPairsBytes);
  LinkBox(kTaxPaidAbroad, &taxPaid_);
  quotaLimit_.block = s + f714::liq::IncomeTaxMode.off;
  quotaLimit_.item1 = s + f714::liq::NetWealth.off;
  quotaLimit_.size = static_cast<std::int32_t>(f714::liq::SecondBaseCopy.off - f714::liq::IncomeTaxMode.off);
  LinkBox(kQuotaLimit, &quotaLimit_);
  for (int p : kLockedWithoutMinimum) LockBox(p, NoExemptMinimum.get(b) != 0);
}

void CBoxesPAT010::ReleasePageData() {
  for (int p : {kTaxPaidAbroad, kQuotaLimit})
    if (CBoxField* box = Position(p)) box->option = nullptr;
  taxPaid_ = {};
  quotaLimit_ = {};
  CBindingTableList::ReleasePageData();
}

void PAT010::RepaintBoxes() {
  doc::CProg32Doc* d = GetDocument();
  if (d && d->Block().size() >= f714::kBlockSize) {
    const bool locked = NoExemptMinimum.get(d->Block().data()) != 0;
    CBoxField* first = GetBox(kLockedWithoutMinimum[0] - 1);
    const bool wasEditable = first && first->SoloLectur == 0;
    for (int p : kLockedWithoutMinimum)
      if (CBoxField* b = GetBox(p - 1)) b->SoloLectur = locked ? 1 : 0;
    if (locked && wasEditable && Editor() && EditedBox() == kLockedWithoutMinimum[0] - 1) MoveToAdjacentBox(1);
  }
  CPage714::RepaintBoxes();
}

void PAT010::Liquidate(int pass) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return;
  std::uint8_t* b = d->MutableBlock().data();
  if (pass < 0) {
    Calculos714LI(b + kS, b + kP, -1);
    Calculos714LI(b + kS, b + kP, 0);
  } else {
    Calculos714LI(b + kS, b + kP, pass);
  }
  d->Calculate(0);
}

int PAT010::OnBoxEdited(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return 1;
  std::uint8_t* b = d->MutableBlock().data();
  if (position == kCeutaMelillaBox) {
    const double amount = CeutaMelilla.get(b + kS);
    if (amount > NetBase.get(b + kS) && amount != 0) {
      if (IMessageService* m = Host().Messages())
        m->ShowMessage("100P058", MessageIcon::Stop, platform::LoadString(kCeutaMelillaText).toStdString());
      d->Model().Store(f714::Summary, CeutaMelilla, 0.0);
      if (CEditEx* e = Editor()) e->LoadFromData(1);
      d->Calculate(0);
      return 0;
    }
  }
  if (position == kIncomeTaxQuota || position == kTaxPaidAbroad || position == kCeutaMelillaBox) Liquidate(-1);
  return 1;
}

int PAT010::OnBoxSubDialogValue(int position) {
  if (position == kIncomeTaxQuota) Liquidate(1);
  else if (position == kTaxPaidAbroad) Liquidate(2);
  else if (position == CBoxesPAT010::kQuotaLimit) Liquidate(-1);
  else if (doc::CProg32Doc* d = GetDocument()) d->Calculate(0);
  if (doc::CProg32Doc* d = GetDocument()) d->Model().WrittenAll();
  return 1;
}

}  // namespace forms
