#include "forms/pages/pat010.h"

#include "blocks/field.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "data/message_service.h"
#include "platform/strings.h"
#include "tallyvex.h"

namespace forms {

namespace {
constexpr blocks::RecordDef kS = f714::Summary, kP = f714::Personal;
// Under the real obligation there is no exempt minimum.
constexpr blocks::U8 NoExemptMinimum = f714::personal::RealObligation;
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
  const std::span<const std::uint8_t> block = Block();
  taxPaid_ = {};
  quotaLimit_ = {};
  if (block.size() < f714::kBlockSize) return;
  if (doc::ByteTarget* target = BindingTarget()) {
    const ui::HandedRef netWealth = doc::Bind(*target, kS, f714::liq::NetWealth);
    taxPaid_ = {.block = doc::BindBytes(*target, kS.offset + f714::liq::PaidTax.off, kPaidPairsBytes), .item1 = netWealth};
    quotaLimit_ = {.block = doc::BindBytes(*target, kS.offset + f714::liq::IncomeTaxMode.off,
                                           f714::liq::SecondBaseCopy.off - f714::liq::IncomeTaxMode.off),
                   .item1 = netWealth};
  }
  LinkBox(kTaxPaidAbroad, &taxPaid_);
  LinkBox(kQuotaLimit, &quotaLimit_);
  for (int p : kLockedWithoutMinimum) LockBox(p, NoExemptMinimum.get(f714::record(block.data(), kP)) != 0);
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
    const bool locked = NoExemptMinimum.get(f714::record(d->Block().data(), kP)) != 0;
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
  d->Model().Calculate([pass](std::span<std::uint8_t> block) {
    std::uint8_t* b = block.data();
    if (pass < 0) {
      Calculos714LI(f714::record(b, kS), f714::record(b, kP), -1);
      Calculos714LI(f714::record(b, kS), f714::record(b, kP), 0);
    } else {
      Calculos714LI(f714::record(b, kS), f714::record(b, kP), pass);
    }
  });
  d->Calculate(0);
}

int PAT010::OnBoxEdited(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return 1;
  const RuleRun run(d);
  const std::uint8_t* summary = f714::record(d->Block().data(), kS);
  if (position == kCeutaMelillaBox) {
    const double amount = CeutaMelilla.get(summary);
    if (amount > NetBase.get(summary) && amount != 0) {
      if (IMessageService* m = Host().Messages())
        m->ShowMessage("100P058", MessageIcon::Stop, platform::LoadString(kCeutaMelillaText).toStdString());
      d->Model().Store(kS, CeutaMelilla, 0.0);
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
  return 1;
}

}  // namespace forms
