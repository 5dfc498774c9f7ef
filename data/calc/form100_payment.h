// The payment or refund document of form 100 as the calculation settles it: for each member the
// way of payment or refund follows the member's result, whether or not its page was ever shown.
// A choice the user made stays while it fits the result; one that no longer fits goes, and a
// result to pay without a choice is paid at once (by debit when there is an account to debit).
#pragma once

#include <cstdint>
#include <span>

namespace calc100 {

// The member's result (slot h: 0 family unit .. 4 child 2): the result record's when either
// result flag of the member is set, section N's otherwise.
double MemberResult(std::span<const std::uint8_t> block, int h, bool* fromResultRecord = nullptr);

// What the member's payment or refund document settles: the member's result, but 0 where a
// complementary return (a result taken from the result record) comes to 0 or below. Such a return
// pays more than the one it complements or is refused (100R079); it never proposes a refund. Page
// 17's marks, amounts and locks, and the payment barcode, all read the result through this.
double SettledResult(std::span<const std::uint8_t> block, int h, bool* fromResultRecord = nullptr);

// Whether the spouses' results may compensate: neither taken from the result record, of opposite
// signs, neither community outside the common regime (the household is the caller's to ask).
bool ResultsMayCompensate(std::span<const std::uint8_t> block);

// The compensation marks a household without a spouse cannot hold: the family unit's and the
// spouses' cleared. True when a mark was set.
bool DropCompensationWithoutSpouse(std::span<std::uint8_t> block, bool joint);
// The family unit never compensates: its slot follows the spouses' marks once they were cleared.
void DropFamilyUnitCompensation(std::span<std::uint8_t> block);

// The payment and refund marks, amounts and unused accounts of member slot h settled.
void SettlePayment(std::span<std::uint8_t> block, int h);
// Every member's.
void SettlePayments(std::span<std::uint8_t> block);

}  // namespace calc100
