// The form-714 calculation driver and its final step.
#pragma once

class IMessageService;

struct Form714CalcContext {
  IMessageService* messages = nullptr;  // none: the messages are not shown
  // Called after each run's final step, before its messages (the document refreshes its views).
  void (*updateViews)(void* owner) = nullptr;
  void* viewsOwner = nullptr;
};

// mode not 0: personal data, every section (-1 then 0), liquidation and result; mode 0: only the
// liquidation and the result from the section totals already in the summary. Returns 1.
int CalculateForm714(void* block, int mode, const Form714CalcContext& context);

// The liquidation of `block` (Calculos714LI) with the declaration's own options: the library keeps
// those of the last personal record it was given (Calculos714DP), so this hands it the block's own
// first, every time. `pass` below 0: the whole liquidation (the totals, then their copy into the
// summary); otherwise that one pass.
inline constexpr int kWholeLiquidation = -1;
void Liquidate714(void* block, int pass = kWholeLiquidation);

// The driver's final step: the nothing-to-pay mark, the payment option bytes, the amounts to pay.
void FinishResult714(void* block);

// The way of payment as the declaration files it, whether or not its page was shown: nothing to
// pay clears both ways and the account; an amount to pay without a way chosen is paid by debit
// when there is an account to debit, else in cash.
void SettlePayment714(void* block);
// The regional mark holds only with the regional code "09".
void SettleRegionalMark714(void* block);
