#include "forms/pages/pat011.h"

#include <QDate>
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

namespace box = boxes::PAT011;
namespace res = f714::result;
namespace sum = f714::summary;

constexpr blocks::RecordDef kResult = f714::Result, kSummary = f714::Summary;
// The partial payment may be typed while the declaration copies the result.
constexpr blocks::U8 PartialAllowed = f714::personal::CopyResult;
constexpr int kPartial = box::INGRESADO, kCash = box::EFECTIVO, kDebit = box::ADEUDO, kFirstAccount = box::CTA1,
              kReferenceCode = box::REFCODIGO;
constexpr int kAccountBoxes[] = {box::CTA1, box::CTA2, box::CTA3, box::CTA4};
constexpr int kPaymentBoxes[] = {box::EFECTIVO, box::ADEUDO, box::CTA1, box::CTA2, box::CTA3, box::CTA4};
constexpr int kDefaultHelp = 667;
constexpr BankAccount kAccount{kResult, {res::AccountEntity, res::AccountBranch, res::AccountControl, res::AccountNumber}};

template <std::size_t N>
void Editable(CBindingTableList& list, const int (&positions)[N], bool on) {
  for (int p : positions)
    if (CBoxField* b = list.Position(p)) b->SoloLectur = on ? 0 : 1;
}


void BlankAccount(doc::CProg32Doc& d) {
  for (const blocks::Text& part : kAccount.parts) StoreFill(d, kResult, part, ' ');
}

// The amount due and the difference (never negative), from the result and the partial payment
// when it may be typed; then the way of payment from the amount still to pay: without one it is
// cleared with the account and nothing of it can be typed; with one the debit is taken while
// neither way is chosen.
void DerivePayment(CBindingTableList& list, std::span<const std::uint8_t> b, const DerivedWrites& w) {
  const bool partial = Get(b, f714::Personal, PartialAllowed) != 0;
  Editable(list, {kPartial}, partial);
  if (partial) {
    const double result = Get(b, kSummary, sum::Result);
    w.Set(kResult, res::AmountToPay, result);
    const double difference = result - Get(b, kResult, res::AlreadyPaid);
    w.Set(kResult, res::Difference, difference < 0 ? 0.0 : difference);
  } else {
    w.Set(kResult, res::AmountToPay, 0.0);
    w.Set(kResult, res::Difference, 0.0);
  }
  const bool toPay = Get(b, kResult, res::BarcodeAmount) > 0;
  w.Set(kSummary, sum::NothingToPay, toPay ? 0 : 1);
  Editable(list, {kCash, kDebit}, toPay);
  if (!toPay) {
    // The two marks and the account after them.
    w.Set(kResult, res::Option24, 0);
    w.Set(kResult, res::Option25, 0);
    w.Fill(kResult, res::Account, 0);
    Editable(list, kAccountBoxes, false);
  } else if (!Get(b, kResult, res::Option24) && !Get(b, kResult, res::Option25)) {
    // By debit when there is an account to debit, else in cash: the program never ticks a debit
    // without an account.
    const bool debit = AccountComplete(b, kAccount);
    w.Set(kResult, debit ? res::Option25 : res::Option24, 1);
    Editable(list, kAccountBoxes, debit);
  }
}

}  // namespace

void CBoxesPAT011::ApplyAccountRule() {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  const bool open = Get(block, kResult, res::Option24) == 0 && Get(block, kResult, res::Option25) != 0;
  Editable(*this, kAccountBoxes, open);
}

void CBoxesPAT011::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  Derive(DerivedWrites::kWhileShowing);
  if (block[kSummary.offset + sum::DeclarationDate.off] == 0) {
    const std::string date = today ? today() : QDate::currentDate().toString(QStringLiteral("ddMMyyyy")).toStdString();
    DerivedWrites(*this, DerivedWrites::kWhileShowing).Set(kSummary, sum::DeclarationDate, date);
  }
  // The month is picked from the months' list, which reads and writes the box's own field.
  if (internetCopy && *internetCopy)
    if (CBoxField* box = Position(kReferenceCode)) box->Unbind();
  ApplyAccountRule();
}

void CBoxesPAT011::Derive(DerivedWrites::Mode mode) {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() >= f714::kBlockSize) DerivePayment(*this, block, DerivedWrites(*this, mode));
}

PAT011::PAT011(IPageHost& host, QWidget* parent)
    : CPage714(host, kCode, std::make_unique<CBoxesPAT011>(kCode, DocumentBlock714(host)), parent) {
  if (auto* d = dynamic_cast<doc::C714Doc*>(host.PageDocument()))
    List().internetCopy = &d->PrintSheetState().internetCopy;
}

int PAT011::OnHelpHitTest(QPoint point) { return EditBoxAt(point) ? GetBox(EditedBox())->NumeroDeCo : kDefaultHelp; }

void PAT011::RepaintBoxes() {
  List().Derive(inEdit_ ? DerivedWrites::kAfterEdit : DerivedWrites::kWhileShowing);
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
  const RuleRun run(d);
  const std::span<const std::uint8_t> b = d->Block();
  if (position == kPartial) {
    d->Declaration().MarkEditedSincePrinted();
    if (Get(b, kResult, res::AmountToPay) - Get(b, kResult, res::AlreadyPaid) >= 0) {
      Editable(Boxes(), {kCash, kDebit}, true);
    } else {
      d->Model().Store(kResult, res::Option24, std::uint8_t{0});
      d->Model().Store(kResult, res::Option25, std::uint8_t{0});
      BlankAccount(*d);
      Editable(Boxes(), kPaymentBoxes, false);
    }
  } else if (position >= kFirstAccount && position <= kFirstAccount + 3) {
    if (!CheckBankAccount(Host(), b, kAccount)) {
      const auto part = static_cast<std::size_t>(position - kFirstAccount);
      StoreFill(*d, kResult, kAccount.parts[part], 0);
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
  const RuleRun run(d);
  const std::span<const std::uint8_t> b = d->Block();
  // Cash and debit exclude each other: the other mark is the opposite of the one changed. The
  // account goes with the debit.
  const blocks::U8 changed = position == kCash ? res::Option24 : res::Option25;
  const blocks::U8 other = position == kCash ? res::Option25 : res::Option24;
  d->Model().Store(kResult, other, static_cast<std::uint8_t>(Get(b, kResult, changed) != 0 ? 0 : 1));
  const bool debit = Get(b, kResult, res::Option25) != 0;
  if (!debit) BlankAccount(*d);
  Editable(Boxes(), kAccountBoxes, debit);
  CPage714::RepaintBoxes();
  return 1;
}

int PAT011::OnBoxValueCleared(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize || (position != kCash && position != kDebit)) return 0;
  const RuleRun run(d);
  // The other way of payment is taken.
  const int other = position == kCash ? kDebit : kCash;
  d->Model().Store(kResult, other == kCash ? res::Option24 : res::Option25, std::uint8_t{1});
  return OnBoxValueChanged(other);
}

}  // namespace forms
