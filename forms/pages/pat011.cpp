#include "forms/pages/pat011.h"

#include <QDate>
#include <QScopedValueRollback>

#include <cstring>

#include "blocks/field.h"
#include "blocks/form714.h"
#include "data/doc/doc714.h"
#include "forms/page_positions.h"
#include "forms/pages/bank_account.h"
#include "forms/pages/derived_writes.h"
#include "forms/pages/page_declaration.h"

namespace forms {

namespace {

namespace box = boxes::PAT011;
namespace res = f714::result;

constexpr std::size_t kR = f714::Result.offset, kS = f714::Summary.offset, kP = f714::Personal.offset;
constexpr blocks::F64 Due{kR + res::AmountToPay.off}, AlreadyPaid{kR + res::AlreadyPaid.off},
    Difference{kR + res::Difference.off}, ToPay{kR + res::BarcodeAmount.off};
constexpr blocks::U8 Cash{kR + res::Option24.off}, Debit{kR + res::Option25.off};
constexpr blocks::F64 SummaryResult{kS + f714::summary::Result.off};
constexpr blocks::U8 NothingToPay{kS + f714::summary::NothingToPay.off};
constexpr blocks::Text DeclarationDate{kS + 553, 8};
constexpr blocks::U8 PartialAllowed{kP + 453};
// The two marks of the way of payment and the account after them.
constexpr std::size_t kPaymentBytes = 2 + res::Account.width;
constexpr int kPartial = box::INGRESADO, kCash = box::EFECTIVO, kDebit = box::ADEUDO, kFirstAccount = box::CTA1,
              kReferenceCode = box::REFCODIGO;
constexpr int kAccountBoxes[] = {box::CTA1, box::CTA2, box::CTA3, box::CTA4};
constexpr int kPaymentBoxes[] = {box::EFECTIVO, box::ADEUDO, box::CTA1, box::CTA2, box::CTA3, box::CTA4};
constexpr int kDefaultHelp = 667;

template <std::size_t N>
void Editable(CBindingTableList& list, const int (&positions)[N], bool on) {
  for (int p : positions)
    if (CBoxField* b = list.Position(p)) b->SoloLectur = on ? 0 : 1;
}

AccountParts AccountOf(std::uint8_t* b) {
  std::uint8_t* r = b + kR;
  return {r + res::AccountEntity.off, r + res::AccountBranch.off, r + res::AccountControl.off,
          r + res::AccountNumber.off};
}

void BlankAccount(doc::CProg32Doc& d) {
  const AccountParts account = AccountOf(d.MutableBlock().data());
  for (std::size_t i = 0; i < account.size(); ++i) StoreFill(d, account[i], ' ', kAccountPartWidth[i]);
}

// The amount due and the difference (never negative), from the result and the partial payment
// when it may be typed; then the way of payment from the amount still to pay: without one it is
// cleared with the account and nothing of it can be typed; with one the debit is taken while
// neither way is chosen.
void DerivePayment(CBindingTableList& list, std::uint8_t* b, const DerivedWrites& w) {
  const bool partial = PartialAllowed.get(b) != 0;
  Editable(list, {kPartial}, partial);
  if (partial) {
    w.Set(b, Due, SummaryResult.get(b));
    const double difference = SummaryResult.get(b) - AlreadyPaid.get(b);
    w.Set(b, Difference, difference < 0 ? 0.0 : difference);
  } else {
    w.Set(b, Due, 0.0);
    w.Set(b, Difference, 0.0);
  }
  const bool toPay = ToPay.get(b) > 0;
  w.Set(b, NothingToPay, toPay ? 0 : 1);
  Editable(list, {kCash, kDebit}, toPay);
  if (!toPay) {
    w.Fill(b + Cash.off, 0, kPaymentBytes);
    Editable(list, kAccountBoxes, false);
  } else if (!Cash.get(b) && !Debit.get(b)) {
    // By debit when there is an account to debit, else in cash: the program never ticks a debit
    // without an account.
    const bool debit = AccountComplete(AccountOf(b));
    w.Set(b, debit ? Debit : Cash, 1);
    Editable(list, kAccountBoxes, debit);
  }
}

}  // namespace

void CBoxesPAT011::ApplyAccountRule() {
  const std::span<std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  const bool open = Cash.get(block.data()) == 0 && Debit.get(block.data()) != 0;
  Editable(*this, kAccountBoxes, open);
}

void CBoxesPAT011::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  const std::span<std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  std::uint8_t* b = block.data();
  Derive(DerivedWrites::kInPlace);
  if (b[DeclarationDate.off] == 0) {
    const std::string date = today ? today() : QDate::currentDate().toString(QStringLiteral("ddMMyyyy")).toStdString();
    std::memcpy(b + DeclarationDate.off, date.data(), std::min<std::size_t>(8, date.size()));
  }
  // The month is picked from the months' list, which reads and writes the box's own field.
  if (internetCopy && *internetCopy)
    if (CBoxField* box = Position(kReferenceCode)) box->data = nullptr;
  ApplyAccountRule();
}

void CBoxesPAT011::Derive(DerivedWrites::Mode mode) {
  const std::span<std::uint8_t> block = Block();
  if (block.size() >= f714::kBlockSize) DerivePayment(*this, block.data(), DerivedWrites(*this, mode));
}

PAT011::PAT011(IPageHost& host, QWidget* parent)
    : CPage714(host, kCode, std::make_unique<CBoxesPAT011>(kCode, DocumentBlock714(host)), parent) {
  if (auto* d = dynamic_cast<doc::C714Doc*>(host.PageDocument()))
    List().internetCopy = &d->PrintSheetState().internetCopy;
}

int PAT011::OnHelpHitTest(QPoint point) { return EditBoxAt(point) ? GetBox(EditedBox())->NumeroDeCo : kDefaultHelp; }

void PAT011::RepaintBoxes() {
  List().Derive(inEdit_ ? DerivedWrites::kThroughModel : DerivedWrites::kInPlace);
  CPage714::RepaintBoxes();
  // An editor left on a box that can no longer be typed moves on.
  if (Editor() && EditedBox() >= 0 && GetBox(EditedBox())->SoloLectur) {
    SetHotBox(-1);
    EditHotBox();
  }
}

int PAT011::OnBoxEdited(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return 1;
  const QScopedValueRollback inEdit(inEdit_, true);
  std::uint8_t* b = d->MutableBlock().data();
  if (position == kPartial) {
    d->Declaration().MarkEditedSincePrinted();
    if (Due.get(b) - AlreadyPaid.get(b) >= 0) {
      Editable(Boxes(), {kCash, kDebit}, true);
    } else {
      StoreByte(*d, b + Cash.off, 0);
      StoreByte(*d, b + Debit.off, 0);
      BlankAccount(*d);
      Editable(Boxes(), kPaymentBoxes, false);
    }
  } else if (position >= kFirstAccount && position <= kFirstAccount + 3) {
    const AccountParts account = AccountOf(b);
    if (!CheckBankAccount(Host(), account)) {
      const auto part = static_cast<std::size_t>(position - kFirstAccount);
      StoreFill(*d, account[part], 0, kAccountPartWidth[part]);
      // The hot box moves on to the box after the refused part (positions count from 1).
      GoToBox(position);
    }
  }
  d->Calculate(1);
  RepaintBoxes();
  return 1;
}

int PAT011::OnBoxValueChanged(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize || (position != kCash && position != kDebit)) return 0;
  const QScopedValueRollback inEdit(inEdit_, true);
  std::uint8_t* b = d->MutableBlock().data();
  // Cash and debit exclude each other: the other mark is the opposite of the one changed. The
  // account goes with the debit.
  const blocks::U8 changed = position == kCash ? Cash : Debit, other = position == kCash ? Debit : Cash;
  StoreByte(*d, b + other.off, changed.get(b) != 0 ? 0 : 1);
  const bool debit = Debit.get(b) != 0;
  if (!debit) BlankAccount(*d);
  Editable(Boxes(), kAccountBoxes, debit);
  CPage714::RepaintBoxes();
  return 1;
}

int PAT011::OnBoxValueCleared(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize || (position != kCash && position != kDebit)) return 0;
  // The other way of payment is taken.
  const int other = position == kCash ? kDebit : kCash;
  StoreByte(*d, d->Block().data() + (other == kCash ? Cash : Debit).off, 1);
  return OnBoxValueChanged(other);
}

}  // namespace forms
