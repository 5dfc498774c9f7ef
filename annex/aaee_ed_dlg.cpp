/*
 * Edits one activity's income, withholdings and payments on the dialog's own copy of the block,
 * and reads the activity's row in the declaration only to compare. row_ has to be set before
 * OnInitAnnex runs, which brings in the holder's payments and remembers them; OnEditKillFocus
 * measures later edits against that remembered figure. On OK, Validate raises up to two warnings,
 * and the user may override either.
 */
#include "annex/aaee_ed_dlg.h"

#include <string_view>

#include "annex/activity_rows.h"
#include "platform/icons.h"
#include "ui/edit_ex.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace aaee_ed = annex::aaee_ed;
namespace rows = annex::activity_rows;

#define QX_AMOUNT(r, label, ident, fld) \
  {.kind = Ctl::Static, .textId = label, .row = r, .col = 0}, \
  {.id = ident, .kind = Ctl::Money, .row = r, .col = 1, .width = 8, .decimals = 2, .field = fld}
constexpr ui::ControlDef kAaeeEdControls[] = {
    QX_AMOUNT(0, 97821, CAaeeEdDlg::kOperatingIncome, aaee_ed::OperatingIncome),
    QX_AMOUNT(1, 97822, CAaeeEdDlg::kOtherIncome, aaee_ed::OtherIncome),
    QX_AMOUNT(2, 97823, CAaeeEdDlg::kOwnConsumption, aaee_ed::OwnConsumption),
    QX_AMOUNT(3, 97824, CAaeeEdDlg::kWithholdings, aaee_ed::Withholdings),
    QX_AMOUNT(4, 97825, CAaeeEdDlg::kLeasingWithholdings, aaee_ed::LeasingWithholdings),
    QX_AMOUNT(5, 97826, CAaeeEdDlg::kPayments, aaee_ed::FractionalPayments),
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 6, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 6, .col = 1},
};
#undef QX_AMOUNT
constexpr ui::DialogTemplate kAaeeEdTemplate{.id = CAaeeEdDlg::kId, .captionId = 97820, .controls = kAaeeEdControls, .helpTopic = 217};

// A warning about `field`: Corregir keeps the dialog open, the keyboard in that field.
bool Asks(QWidget* field, const char* code) {
  // Any answer other than Corregir accepts the figure, so true means that the user wants to go
  // back and change it.
  return ui::ShowFinding(field, QString::fromLatin1(code), platform::kIconAsterisk) == kAnsCorregir;
}
}  // namespace

CAaeeEdDlg::CAaeeEdDlg(const ui::AnnexArgs& args) : CAnnexDlg(kAaeeEdTemplate, aaee_ed::kBlockSize, args) {}

// Null when the declaration has no Form 100 block or row_ lies outside the table, as its initial
// -1 does; callers must test for it.
const std::uint8_t* CAaeeEdDlg::DeclarationRow() const {
  const std::uint8_t* block = Declaration().Form100Block();
  return block && row_ >= 0 && row_ < rows::kRows ? rows::Row(block, rows::kDirect, row_) : nullptr;
}

void CAaeeEdDlg::SyncHolderPayments() {
  const std::uint8_t* row = DeclarationRow();
  if (!row) return;
  const double current = aaee_ed::FractionalPayments.get(Data());
  const double payments = rows::HolderPayments(Declaration().Form100Block(), rows::kDirect, row[0], current);
  // Only the dialog's copy: the row takes the payments with the rest of the block on OK, and
  // Cancel leaves the declaration untouched.
  aaee_ed::FractionalPayments.set(Data(), payments);
}

void CAaeeEdDlg::OnInitAnnex() {
  SyncHolderPayments();
  // Read after the sync, so that payments taken over from another row do not count as a change
  // made by the user.
  openedPayments_ = aaee_ed::FractionalPayments.get(Data());
}

int CAaeeEdDlg::OnEditKillFocus(int id) {
  if (id != kPayments) return 0;
  CEditEx* e = Edit(kPayments);
  if (!e || !e->IsModifiedEx()) return 0;
  e->StoreToData();
  // The typed figure was stored just above, so the copy holds it here. Payments that opened at 0
  // may be filled in silently; going from 300 to 350 shows 100I006.
  if (openedPayments_ != aaee_ed::FractionalPayments.get(Data()) && openedPayments_ != 0.0)
    ui::ShowMessage(this, QStringLiteral("100I006"), platform::kIconAsterisk);
  e->SetModifiedEx(false);
  return 0;
}

bool CAaeeEdDlg::Validate() {
  const std::uint8_t* b = Data();
  const std::uint8_t* row = DeclarationRow();
  bool accept = true;
  if (aaee_ed::LeasingWithholdings.get(b) > 0 && row) {
    const std::string_view heading = aaee_ed::RowHeading.raw(row);
    const std::string_view text = heading.substr(0, heading.find('\0'));
    // A blank heading passes as leasing. The field is five characters wide, hence the padded "862
    // ".
    const bool leasing = text.empty() || text == "861.1" || text == "861.2" || text == "862  " || text == "     ";
    if (!leasing && Asks(GetDlgItem(kLeasingWithholdings), "100P024")) accept = false;
  }
  const double income = aaee_ed::OperatingIncome.get(b) + aaee_ed::OtherIncome.get(b);
  const bool kindTwo = row && row[aaee_ed::kRowKind] == '2';
  const double withheld = kindTwo ? aaee_ed::Withholdings.get(b) : aaee_ed::Withholdings.get(b) + aaee_ed::LeasingWithholdings.get(b);
  // The 0.5 allows for rounding. With an income of 1000 the general limit is 150.50, against both
  // withholdings together; for kind '2' it is 20.50, against the ordinary withholdings alone.
  if (withheld > income * (kindTwo ? 0.02 : 0.15) + 0.5 && Asks(GetDlgItem(kWithholdings), "100P044")) accept = false;
  return accept;
}
