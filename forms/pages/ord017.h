// Form 100, page 17 (217): the payment or refund document of the member shown. Every choice lives
// in section Q of the block; the calculation settles marks, amounts and unused accounts from each
// member's result (a page never shown files the same), and the list opens the boxes that apply.
#pragma once

#include <optional>
#include <span>

#include "blocks/field.h"
#include "forms/page_positions.h"
#include "forms/pages/bank_account.h"
#include "forms/pages/derived_writes.h"
#include "forms/pages/page_rules.h"

namespace forms {

class ORD017 : public CPageRules {
 public:
  static constexpr int kCode = 217;
  ORD017() : CPageRules(kCode, {.holderMode = PageTraits::kRebind, .tooltips = true}) {}
  void Bound(int rebind) override;
  void HolderModeApplied() override;
  // What can be typed, from the choices stored; nothing is written.
  void RefreshBoxStates(int) override { ApplyLocks(); }
  void ShownBy(IPageHost& host) override;
  std::optional<int> OnBoxSubDialogValue(int) override { return 0; }
  std::optional<int> OnBoxValueCleared(int position) override;
  std::optional<int> OnBoxValueChanged(int position) override;
  // Bank-account parts: the whole account is checked; a refused part is blanked.
  std::optional<int> OnBoxEdited(int position) override;

 private:
  void ApplyLocks();
  // After a change of the user's: the member's choices settled and stored, the locks applied.
  void Settle();
  void AfterChange();
  // The choice of two instalments for member slot h: refused ("100R135") when the member's result
  // comes from the result record; otherwise paying at once follows the opposite of the choice.
  bool ChooseInstalments(int h);
  // While set, the sheet printed is the paper copy of an internet filing: no reference code.
  const bool* internetCopy_ = nullptr;
};

namespace ord017 {
// The payment and refund fields of member slot h (0 family unit .. 4 child 2) in section Q.
enum Mark : int {
  kAtOnce = boxes::ORD017::UNAVEZ, kTwoInstalments = boxes::ORD017::DOSPLAZOS,
  kFirstNoDebit = boxes::ORD017::P1SINDOM, kFirstDebit = boxes::ORD017::P1DOMIC,
  kSecondNoDebit = boxes::ORD017::P2SINDOM, kSecondDebit = boxes::ORD017::P2DOMIC,
  kRefundNoAccount = boxes::ORD017::DEVSINCTA, kRefundToAccount = boxes::ORD017::DEVCTA,
};
// The mark field of `position` for member slot h in section Q; none for another position.
std::optional<blocks::U8> MarkField(int position, int h);
std::uint8_t Mark(std::span<const std::uint8_t> block, int position, int h);
// Account 1, 2 or 3 of member slot h.
BankAccount Account(int account, int h);
double FirstPayment(std::span<const std::uint8_t> block, int h);
double SecondInstalment(std::span<const std::uint8_t> block, int h);
double RefundAmount(std::span<const std::uint8_t> block, int h);
// The member's result: section Q's result vector when either result flag of the member is set,
// section N's copy otherwise.
double MemberResult(std::span<const std::uint8_t> block, int h, bool* fromResultRecord = nullptr);
// The same, read from the start of a whole form-100 block.
const std::uint8_t* MarkByte(const std::uint8_t* block, int position, int h);
double FirstPayment(const std::uint8_t* block, int h);
double MemberResult(const std::uint8_t* block, int h, bool* fromResultRecord = nullptr);
}  // namespace ord017

}  // namespace forms
