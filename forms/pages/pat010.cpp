#include "forms/pages/pat010.h"

#include "blocks/cents.h"
#include "blocks/field.h"
#include "blocks/form714.h"
#include "blocks/form714_liquidation.h"
#include "data/calc/form714_calculation.h"
#include "data/message_service.h"
#include "platform/strings.h"

namespace forms {

namespace {
constexpr blocks::RecordDef kS = f714::Summary, kP = f714::Personal;
// Under the real obligation there is no exempt minimum.
constexpr blocks::U8 NoExemptMinimum = f714::personal::RealObligation;
// In the summary: the net wealth is the base the amount in Ceuta and Melilla may not exceed.
constexpr blocks::F64 NetBase = f714::summary::NetWealth, CeutaMelilla{512};
constexpr int kLockedWithoutMinimum[] = {PAT010::kQuotaLimit, PAT010::kIncomeTaxQuota, PAT010::kTaxPaidAbroad};
constexpr int kIncomeTaxQuota = PAT010::kIncomeTaxQuota, kTaxPaidAbroad = PAT010::kTaxPaidAbroad,
              kCeutaMelillaBox = PAT010::kCeutaMelilla;
constexpr int kCeutaMelillaText = 184;
constexpr std::size_t kPaidPairsBytes = f714::liq::kPairStride * f714::liq::kPairs;
static_assert(f714::liq::PaidTotal.off + 8 == f714::liq::PaidTax.off &&
              f714::liq::PaidTax.off + kPaidPairsBytes == f714::liq::BroughtValues.off);
// The amounts of the quota limit and of the tax paid abroad take input only with an exempt minimum.
bool Pat010HasExemptMinimum(const LockFacts& facts, std::string_view) {
  return facts.block.size() >= f714::kBlockSize && NoExemptMinimum.get(f714::record(facts.block.data(), kP)) == 0;
}
constexpr BoxLock kPat010Locks[] = {
    {{PAT010::kQuotaLimit, PAT010::kIncomeTaxQuota, PAT010::kTaxPaidAbroad}, Pat010HasExemptMinimum}};
}  // namespace

PAT010::PAT010() : CPageRules(kCode, {.locks = kPat010Locks}) {}

void PAT010::Bound(int /*rebind*/) {
  // A rate reads with both its decimals ("0,20"), on screen and on the printed sheet.
  for (int position : {kMarginalRate, kAverageRate})
    if (CBoxField* box = Position(position)) box->shownDecimals = 2;
  const std::span<const std::uint8_t> block = Block();
  taxPaid_ = {};
  quotaLimit_ = {};
  if (block.size() < f714::kBlockSize) return;
  if (doc::ByteTarget* target = Boxes().BindingTarget()) {
    const ui::HandedRef netWealth = doc::Bind(*target, kS, f714::liq::NetWealth);
    taxPaid_ = {.block = doc::BindBytes(*target, kS.offset + f714::liq::PaidTax.off, kPaidPairsBytes), .item1 = netWealth};
    quotaLimit_ = {.block = doc::BindBytes(*target, kS.offset + f714::liq::IncomeTaxMode.off,
                                           f714::liq::SecondBaseCopy.off - f714::liq::IncomeTaxMode.off),
                   .item1 = netWealth};
  }
  Boxes().LinkBox(kTaxPaidAbroad, &taxPaid_);
  // The income-tax quota is the one the quota limit's inputs hold: its box opens them too.
  Boxes().LinkBox(kQuotaLimit, &quotaLimit_);
  Boxes().LinkBox(kIncomeTaxQuota, &quotaLimit_);
}

void PAT010::Releasing() {
  for (int p : {kTaxPaidAbroad, kQuotaLimit, kIncomeTaxQuota})
    if (CBoxField* box = Position(p)) box->option = nullptr;
  taxPaid_ = {};
  quotaLimit_ = {};
}

void PAT010::BeforeRepaint() {
  // The obligation may change on another page or in a dialog: the editor leaves the box its
  // lock closed.
  if (!Page().Editing()) return;
  for (int position : kLockedWithoutMinimum) {
    const CBoxField* box = Position(position);
    if (box && box->SoloLectur && Page().EditedBox() == position - 1) {
      Page().MoveToAdjacentBox(1);
      return;
    }
  }
}

void PAT010::Liquidate(int pass) {
  doc::DeclarationModel* model = Model();
  if (!model || model->Block().size() < f714::kBlockSize) return;
  model->Calculate([pass](std::span<std::uint8_t> block) { Liquidate714(block.data(), pass); });
  Page().Calculate(0);
}

std::optional<int> PAT010::OnBoxEdited(int position) {
  doc::DeclarationModel* model = Model();
  if (!model || model->Block().size() < f714::kBlockSize) return 1;
  const RuleRun run(model);
  const std::uint8_t* summary = f714::record(model->Block().data(), kS);
  if (position == kCeutaMelillaBox) {
    const double amount = CeutaMelilla.get(summary);
    if (blocks::Cents(amount) > blocks::Cents(NetBase.get(summary)) && amount != 0) {
      Page().AskAbout("100P058", MessageIcon::Stop, platform::LoadString(kCeutaMelillaText).toStdString());
      model->Store(kS, CeutaMelilla, 0.0);
      Page().ReloadEditor();
      Page().Calculate(0);
      return 0;
    }
  }
  if (position == kIncomeTaxQuota || position == kTaxPaidAbroad || position == kCeutaMelillaBox) Liquidate(-1);
  return 1;
}

std::optional<int> PAT010::OnBoxSubDialogValue(int position) {
  // The liquidation over what the dialog stored is one change with it.
  const RuleRun run(Model());
  if (position == kIncomeTaxQuota) Liquidate(1);
  else if (position == kTaxPaidAbroad) Liquidate(2);
  else if (position == kQuotaLimit) Liquidate(-1);
  else Page().Calculate(0);
  return 1;
}

}  // namespace forms
