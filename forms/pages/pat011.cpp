#include "forms/pages/pat011.h"

#include <QScopedValueRollback>


#include "blocks/field.h"
#include "blocks/form714.h"
#include "data/doc/doc714.h"
#include "forms/page_positions.h"
#include "forms/pages/bank_account.h"
#include "forms/pages/derived_writes.h"
#include "forms/pages/page_declaration.h"

namespace forms {

namespace {

namespace pat011_box = boxes::PAT011;
namespace res = f714::result;

constexpr blocks::RecordDef kResult = f714::Result;
// The partial payment may be typed while the declaration copies the result.
constexpr blocks::U8 PartialAllowed = f714::personal::CopyResult;
constexpr int kPartial = pat011_box::INGRESADO, kCash = pat011_box::EFECTIVO, kDebit = pat011_box::ADEUDO, kFirstAccount = pat011_box::CTA1,
              kReferenceCode = pat011_box::REFCODIGO;
constexpr int kAccountBoxes[] = {pat011_box::CTA1, pat011_box::CTA2, pat011_box::CTA3, pat011_box::CTA4};
constexpr int kPaymentBoxes[] = {pat011_box::EFECTIVO, pat011_box::ADEUDO, pat011_box::CTA1, pat011_box::CTA2, pat011_box::CTA3, pat011_box::CTA4};
constexpr BankAccount kAccount{kResult, {res::AccountEntity, res::AccountBranch, res::AccountControl, res::AccountNumber}};

template <std::size_t N>
void Editable(CBindingTableList& list, const int (&positions)[N], bool on) {
  for (int p : positions)
    if (CBoxField* b = list.Position(p)) b->SoloLectur = on ? 0 : 1;
}


void BlankAccount(doc::DeclarationModel& d) {
  for (const blocks::Text& part : kAccount.parts) StoreFill(d, kResult, part, ' ');
}

// What can be typed of the payment: the partial payment while the declaration copies the result;
// the two ways while there is an amount to pay; the account with the debit. The calculation
// settles the amounts and the way of payment; the page writes nothing.
void ApplyPaymentLocks(CBindingTableList& list, std::span<const std::uint8_t> b) {
  Editable(list, {kPartial}, Get(b, f714::Personal, PartialAllowed) != 0);
  const bool toPay = Get(b, kResult, res::BarcodeAmount) > 0;
  Editable(list, {kCash, kDebit}, toPay);
  if (!toPay) Editable(list, kAccountBoxes, false);
}

}  // namespace

void PAT011::ApplyAccountRule() {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  const bool open = Get(block, kResult, res::Option24) == 0 && Get(block, kResult, res::Option25) != 0;
  Editable(Boxes(), kAccountBoxes, open);
}

void PAT011::Bound(int /*rebind*/) {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  ApplyLocks();
  // The month is picked from the months' list, which reads and writes the box's own field.
  if (internetCopy_ && *internetCopy_)
    if (CBoxField* box = Position(kReferenceCode)) box->Unbind();
}

void PAT011::ApplyLocks() {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  ApplyAccountRule();
  ApplyPaymentLocks(Boxes(), block);
}

void PAT011::ShownBy(IPageHost& host) {
  if (auto* d = dynamic_cast<doc::C714Doc*>(host.PageDocument())) internetCopy_ = &d->PrintSheetState().internetCopy;
}

void PAT011::BeforeRepaint() {
  if (!plainRepaint_) ApplyLocks();
}

void PAT011::Repainted() {
  if (plainRepaint_) return;
  const int edited = Page().EditedBox();
  if (Page().Editing() && edited >= 0 && Position(edited + 1)->SoloLectur) Page().EditBox(-1);
}

std::optional<int> PAT011::OnBoxEdited(int position) {
  doc::DeclarationModel* d = Model();
  if (!d || Block().size() < f714::kBlockSize) return 1;
  const RuleRun run(d);
  const std::span<const std::uint8_t> b = Block();
  if (position == kPartial) {
    if (Get(b, kResult, res::AmountToPay) - Get(b, kResult, res::AlreadyPaid) >= 0) {
      Editable(Boxes(), {kCash, kDebit}, true);
    } else {
      d->Store(kResult, res::Option24, std::uint8_t{0});
      d->Store(kResult, res::Option25, std::uint8_t{0});
      BlankAccount(*d);
      Editable(Boxes(), kPaymentBoxes, false);
    }
  } else if (position >= kFirstAccount && position <= kFirstAccount + 3) {
    if (!CheckAccount(kAccount)) {
      const auto part = static_cast<std::size_t>(position - kFirstAccount);
      StoreFill(*d, kResult, kAccount.parts[part], 0);
      // The hot box moves on to the box after the refused part (positions count from 1).
      Page().GoToBox(position);
    }
  }
  Page().Calculate(1);
  Page().RepaintBoxes();
  return 1;
}

std::optional<int> PAT011::OnBoxValueChanged(int position) {
  doc::DeclarationModel* d = Model();
  if (!d || Block().size() < f714::kBlockSize || (position != kCash && position != kDebit)) return 0;
  const RuleRun run(d);
  const std::span<const std::uint8_t> b = Block();
  // Cash and debit exclude each other: the other mark is the opposite of the one changed. The
  // account goes with the debit.
  const blocks::U8 changed = position == kCash ? res::Option24 : res::Option25;
  const blocks::U8 other = position == kCash ? res::Option25 : res::Option24;
  d->Store(kResult, other, static_cast<std::uint8_t>(Get(b, kResult, changed) != 0 ? 0 : 1));
  const bool debit = Get(b, kResult, res::Option25) != 0;
  if (!debit) BlankAccount(*d);
  Editable(Boxes(), kAccountBoxes, debit);
  const QScopedValueRollback plain(plainRepaint_, true);
  Page().RepaintBoxes();
  return 1;
}

std::optional<int> PAT011::OnBoxValueCleared(int position) {
  doc::DeclarationModel* d = Model();
  if (!d || Block().size() < f714::kBlockSize || (position != kCash && position != kDebit)) return 0;
  const RuleRun run(d);
  // The other way of payment is taken.
  const int other = position == kCash ? kDebit : kCash;
  d->Store(kResult, other == kCash ? res::Option24 : res::Option25, std::uint8_t{1});
  return OnBoxValueChanged(other);
}

}  // namespace forms
