/*
 * Edits the maternity deduction in one 376-byte block shared by three dialogs. The main dialog
 * binds the holder, the persons and the advance, and hands each month launcher the twelve mark
 * bytes of its child together with the holder and the contributions as context. The monthly
 * contributions are edited on a copy of the whole block, which comes back only on OK. Recalculate
 * then derives months, contributions and deduction per child from the marks, and Reload shows
 * them. Typed values must be saved with UpdateAll(true) before a calculation or a copy, or the
 * block still holds the old ones.
 */
#include "annex/maternidad_dlg.h"

#include <QLabel>

#include <algorithm>
#include <cstring>

#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/launcher_edit.h"
#include "ui/messages.h"
#include "ui/titular_edit.h"
#include "ui/typed_opening.h"
#include "blocks/numtext.h"
#include "ui/box_field.h"
#include "ui/owner_draw_button.h"

namespace {
using ui::Ctl;
namespace maternidad = annex::maternidad;

constexpr int kHelpTopic = 903;
// First of twelve consecutive strings: the month number, 0 to 11, is added to it, so December is
// 97998.
constexpr int kMonthNames = 97987;             // "Enero" .. "Diciembre"
constexpr int kMoreChildrenText = 272;         // inserted in "100P076"
constexpr int kSelfEmployedText = 350;         // inserted in "100P073"
// Descendants born, adopted or fostered after 31/01/2000 give right to the deduction. The
// comparison is by digits: a date that is not eight digits counts as later.
bool AfterEligibilityDay(const std::string& ddmmyyyy) {
  // Blank or malformed dates end here, so the substr calls below work on exactly eight digits.
  if (ddmmyyyy.size() != 8 || ddmmyyyy.find_first_not_of("0123456789") != std::string::npos) return true;
  // Turned into year, month, day, the text order is the date order: "31012000" becomes "20000131",
  // which is not later, and "01022000" becomes "20000201", which is.
  const std::string key = ddmmyyyy.substr(4, 4) + ddmmyyyy.substr(2, 2) + ddmmyyyy.substr(0, 2);
  return key > "20000131";
}

// ----------------------------------------------------------------------------- main dialog

constexpr int kChildRow0 = 5;
// Computed amounts are shown, not bound: a bound amount edit rounds its field to the decimals it
// shows, and the deductions keep every decimal of the division by the persons.
constexpr unsigned kComputed = ui::kOptDisabled | ui::kOptReadOnly;
// One of the three cells of child c, on rows 5 to 10. Column 0 is the launcher bound to the
// child's month count; the other two have no field, so UpdateAll does not carry them and Reload
// has to fill them.
constexpr ui::ControlDef ChildCell(int column, int c) {
  const int row = kChildRow0 + c;
  switch (column) {
    case 0:
      return {.id = CMaternidadDlg::kMonthLaunchers[c], .kind = Ctl::Launcher, .row = row, .col = 1, .width = 8, .decimals = 0,
              .field = maternidad::Months(c), .table = "IDD_MATMESES"};
    case 1:
      return {.id = CMaternidadDlg::kContributionEdits[c], .kind = Ctl::Money, .row = row, .col = 2, .width = 8, .decimals = 2,
              .options = kComputed};
    default:
      return {.id = CMaternidadDlg::kDeductionEdits[c], .kind = Ctl::Money, .row = row, .col = 3, .width = 8, .decimals = 2,
              .options = kComputed};
  }
}
constexpr const char* kChildLabel[maternidad::kChildren] = {"1º", "2º", "3º", "4º", "5º", "6º"};

// The three sizes must match the entries MakeMain writes: 10 before the loop, 4 per child (label
// and three cells) and 5 after it, 39 in all. A size too large would leave empty controls at the
// end of the template; one too small would not compile, as the array is filled in a constant
// expression.
constexpr std::size_t kHead = 10, kPerChild = 4, kTail = 5;
constexpr std::size_t kMainCount = kHead + kPerChild * maternidad::kChildren + kTail;
constexpr std::array<ui::ControlDef, kMainCount> MakeMain() {
  std::array<ui::ControlDef, kMainCount> c{};
  std::size_t n = 0;
  c[n++] = {.kind = Ctl::Static, .textId = 97976, .row = 0, .col = 0, .colSpan = 2};
  c[n++] = {.id = CMaternidadDlg::kHolder, .kind = Ctl::Titular, .row = 0, .col = 2, .field = maternidad::Holder};
  c[n++] = {.id = CMaternidadDlg::kLegend, .kind = Ctl::Legend, .row = 1, .col = 0, .colSpan = 4};
  c[n++] = {.kind = Ctl::Static, .textId = 97977, .row = 2, .col = 0, .colSpan = 2};
  c[n++] = {.id = CMaternidadDlg::kPersons, .kind = Ctl::Money, .row = 2, .col = 2, .width = 1, .decimals = 0, .field = maternidad::Persons};
  c[n++] = {.kind = Ctl::Static, .textId = 97986, .row = 4, .col = 0};
  c[n++] = {.kind = Ctl::Static, .textId = 97978, .row = 4, .col = 1};
  c[n++] = {.kind = Ctl::Static, .textId = 97979, .row = 4, .col = 2};
  c[n++] = {.kind = Ctl::Static, .textId = 97980, .row = 4, .col = 3};
  c[n++] = {.kind = Ctl::Static, .textId = 97981, .row = 11, .col = 0, .colSpan = 3};
  for (int k = 0; k < maternidad::kChildren; ++k) {
    c[n++] = {.kind = Ctl::Static, .text = kChildLabel[k], .row = kChildRow0 + k, .col = 0};
    for (int column = 0; column < 3; ++column) c[n++] = ChildCell(column, k);
  }
  c[n++] = {.id = CMaternidadDlg::kAdvance, .kind = Ctl::Money, .row = 11, .col = 3, .width = 4, .decimals = 0, .field = maternidad::Advance};
  c[n++] = {.id = CMaternidadDlg::kContributionsButton, .kind = Ctl::Button, .textId = 97982, .row = 12, .col = 0, .colSpan = 4};
  c[n++] = {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 13, .col = 1};
  c[n++] = {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 13, .col = 2};
  c[n++] = {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 13, .col = 3};
  return c;
}
constexpr std::array<ui::ControlDef, kMainCount> kMainControls = MakeMain();
constexpr ui::DialogTemplate kMainTemplate{.id = CMaternidadDlg::kId, .captionId = 97975, .controls = kMainControls, .helpTopic = kHelpTopic};

// ----------------------------------------------------------------------------- contributions

using Cot = CCotizacionesDevengadasDlg;
// Caption and all-months box, a label and an edit for each month, and the three buttons: 2 + 24 +
// 3 = 29 entries, in step with MakeContributions.
constexpr std::size_t kCotCount = 2 + 2 * maternidad::kMonths + 3;
constexpr std::array<ui::ControlDef, kCotCount> MakeContributions() {
  std::array<ui::ControlDef, kCotCount> c{};
  std::size_t n = 0;
  c[n++] = {.kind = Ctl::Static, .textId = 97984, .row = 0, .col = 0, .colSpan = 3};
  c[n++] = {.id = Cot::kAllMonths, .kind = Ctl::Box, .row = 0, .col = 3, .field = maternidad::AllMonths};
  for (int month = 0; month < static_cast<int>(maternidad::kMonths); ++month) {
    // Two blocks of six months side by side, below the heading row. August (month 7) gets row 1 +
    // 1 = 2 and column 2, with its edit in column 3.
    const int row = 1 + month % 6, col = month < 6 ? 0 : 2;
    c[n++] = {.kind = Ctl::Static, .textId = kMonthNames + month, .row = row, .col = col};
    c[n++] = {.id = Cot::kMonthEdits[month], .kind = Ctl::Money, .row = row, .col = col + 1, .width = 8, .decimals = 2,
              .field = maternidad::Monthly(month)};
  }
  c[n++] = {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 7, .col = 1};
  c[n++] = {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 7, .col = 2};
  c[n++] = {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 7, .col = 3};
  return c;
}
constexpr std::array<ui::ControlDef, kCotCount> kCotControls = MakeContributions();
constexpr ui::DialogTemplate kCotTemplate{.id = Cot::kId, .captionId = 97983, .controls = kCotControls, .helpTopic = kHelpTopic};

// ----------------------------------------------------------------------------- months of a child

using Mes = CMatmesesDlg;
// A label and a box per month plus the three buttons, 27 entries.
constexpr std::size_t kMesCount = 2 * maternidad::kMonths + 3;
constexpr std::array<ui::ControlDef, kMesCount> MakeMonths() {
  std::array<ui::ControlDef, kMesCount> c{};
  std::size_t n = 0;
  for (int month = 0; month < static_cast<int>(maternidad::kMonths); ++month) {
    const int row = month % 6, col = month < 6 ? 0 : 2;
    c[n++] = {.kind = Ctl::Static, .textId = kMonthNames + month, .row = row, .col = col};
    // This dialog's block is just the twelve mark bytes of one child, so the month number is
    // itself the offset.
    c[n++] = {.id = Mes::kMarks[month], .kind = Ctl::Box, .row = row, .col = col + 1,
              .field = blocks::U8{static_cast<std::size_t>(month)}};
  }
  c[n++] = {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 6, .col = 1};
  c[n++] = {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 6, .col = 2};
  c[n++] = {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 6, .col = 3};
  return c;
}
constexpr std::array<ui::ControlDef, kMesCount> kMesControls = MakeMonths();
constexpr ui::DialogTemplate kMesTemplate{.id = Mes::kId, .captionId = 97985, .controls = kMesControls, .helpTopic = kHelpTopic};

bool Contains(const auto& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

// ============================================================================= CMaternidadDlg

CMaternidadDlg::CMaternidadDlg(const ui::AnnexArgs& args) : CAnnexDlg(kMainTemplate, maternidad::kBlockSize, args) {}

// The links are handed over first, then the holder decides what is enabled or cleared. A read-only
// view may still change the holder and clear the block, so Reload comes after both and shows the
// final state.
void CMaternidadDlg::OnInitAnnex() {
  if (auto* legend = Item<QLabel>(kLegend)) legend->setText(GetHolderLegend());
  for (int c = 0; c < maternidad::kChildren; ++c) {
    // Three windows on the main block: the child's twelve marks to edit, the holder byte, and the
    // 376 - 272 = 104 bytes with the monthly contributions and the all-months mark.
    // CMatmesesDlg::SetListItems reads the last two.
    links_[static_cast<std::size_t>(c)] = {.block = doc::BindBytes(block_, maternidad::Child(c) + maternidad::kMarks, maternidad::kMonths),
                                           .item1 = doc::Bind(block_, 0, maternidad::Holder),
                                           .item2 = doc::BindBytes(block_, maternidad::kContributions, maternidad::kBlockSize - maternidad::kContributions),
                                           .value = c};
    // The launcher is given the address of the link, which is why links_ is a member and not a
    // local: it has to outlive this method.
    if (CEditEx* launcher = Edit(kMonthLaunchers[static_cast<std::size_t>(c)]))
      launcher->HandOver(&links_[static_cast<std::size_t>(c)]);
  }
  ApplyHolder();
  if (ReadOnlyView()) AdjustToShownMember();
  Reload();
  if (auto* b = dynamic_cast<COwnerDrawButton*>(GetDlgItem(kContributionsButton))) {
    b->SetIcon(platform::kIconContributions, platform::kIconContributions, 32, 32);
    QFont bold = b->font();
    bold.setWeight(QFont::Black);
    b->setFont(bold);
  }
}

void CMaternidadDlg::Reload() {
  UpdateAll(false);
  // Zero is shown as an empty edit. The rounding to two decimals touches the text alone: 100
  // shared by 3 persons shows 33.33 while the block keeps the full quotient.
  const auto show = [this](int id, double v) {
    if (CEditEx* e = Edit(id))
      e->setText(v == 0.0 ? QString() : ui::GroupThousands(QString::fromStdString(blocks::FormatFixed(v, 2))));
  };
  for (int c = 0; c < maternidad::kChildren; ++c) {
    show(kContributionEdits[static_cast<std::size_t>(c)], maternidad::ChildContributions(c).get(Data()));
    show(kDeductionEdits[static_cast<std::size_t>(c)], maternidad::Deduction(c).get(Data()));
  }
}

// A read-only view overrides the request and keeps the entry fields disabled. The holder field is
// not touched, so a holder can still be chosen while the rest is off.
void CMaternidadDlg::EnableEntry(bool enable) {
  const bool on = enable && !ReadOnlyView();
  auto set = [&](int id) {
    // A field for which TypingAwaitedFigure holds keeps its present state; disabling it would
    // interrupt the typing.
    if (QWidget* w = GetDlgItem(id); w && !ui::TypingAwaitedFigure(w)) w->setEnabled(on);
  };
  set(kPersons);
  set(kAdvance);
  for (int id : kMonthLaunchers) {
    set(id);
    // The launcher's button is a widget of its own and has to follow its edit.
    if (auto* l = Item<CDialogLauncherEdit>(id); l && l->Button()) l->Button()->setEnabled(on);
  }
  // Computed amounts stay disabled whatever the argument, since Recalculate overwrites them.
  for (int id : kContributionEdits) if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
  for (int id : kDeductionEdits) if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
}

// Zeroes the fields of the block except the holder, which the callers test or set themselves. The
// controls are not refreshed here; a Reload must follow for the user to see it.
void CMaternidadDlg::ClearBlock() {
  std::uint8_t* d = Data();
  maternidad::Unused.set(d, 0.0);
  maternidad::Persons.set(d, 0.0);
  for (int c = 0; c < maternidad::kChildren; ++c) {
    maternidad::Months(c).set(d, 0.0);
    std::memset(d + maternidad::Child(c) + maternidad::kMarks, 0, maternidad::kMonths);
    maternidad::ChildContributions(c).set(d, 0.0);
    maternidad::Deduction(c).set(d, 0.0);
  }
  maternidad::Advance.set(d, 0.0);
  for (int month = 0; month < static_cast<int>(maternidad::kMonths); ++month) maternidad::Monthly(month).set(d, 0.0);
  maternidad::AllMonths.set(d, 0);
}

// Without a holder no figure may remain in the block, so it is cleared as well as disabled. With a
// holder the data are left as they are.
void CMaternidadDlg::ApplyHolder() {
  const bool set = maternidad::Holder.get(Data()) != 0;
  if (!set) ClearBlock();
  EnableEntry(set);
}

// Works on the block, not on the controls: the caller saves the edits first. It ends by showing
// the result through Reload.
void CMaternidadDlg::Recalculate() {
  std::uint8_t* d = Data();
  const double persons = maternidad::Persons.get(d);
  // Zero persons means one person, which also avoids a division by zero.
  const double divisor = persons != 0.0 ? persons : 1.0;
  if (maternidad::Holder.get(d) == 0) {
    EnableEntry(false);
    ClearBlock();
    Reload();
    return;
  }
  const bool allMonths = maternidad::AllMonths.get(d) != 0;
  for (int c = 0; c < maternidad::kChildren; ++c) {
    double months = 0.0, paid = 0.0;
    for (int month = 0; month < static_cast<int>(maternidad::kMonths); ++month) {
      // An unmarked month adds neither to the count nor to the contributions, even when an amount
      // was entered for it.
      if (maternidad::Mark(c, month).get(d) == 0) continue;
      months += 1.0;
      paid += maternidad::Monthly(month).get(d);
    }
    maternidad::Months(c).set(d, months);
    if (allMonths) {
      // With the all-months mark the contributions set no limit: 5 marked months and 2 persons
      // give 500 / 2 = 250.
      maternidad::Deduction(c).set(d, months * maternidad::kPerMonth / divisor);  // the row's contributions stay
    } else {
      maternidad::ChildContributions(c).set(d, paid);
      // The contributions of the marked months cap the deduction before it is shared. With 5
      // months, 430 paid and 2 persons it is min(500, 430) / 2 = 215.
      maternidad::Deduction(c).set(d, std::min(months * maternidad::kPerMonth, paid) / divisor);
    }
  }
  EnableEntry(true);
  Reload();
}

// Walks the descendant entries of the family data and counts those that are late enough and linked
// to the holder. Without form data, or with a holder other than declarant or spouse, the result is
// 0, and ValidateOK then refuses any child with months.
int CMaternidadDlg::EligibleDescendants() const {
  const std::uint8_t* decl = Declaration().Form100Block();
  const int holder = maternidad::Holder.get(const_cast<CMaternidadDlg*>(this)->Data());
  if (!decl || (holder != ui::kHolderDeclarant && holder != ui::kHolderSpouse)) return 0;
  namespace de = f100::descendant_entry;
  const std::uint8_t* family = decl + f100::Family.offset;
  int count = 0;
  for (int i = 0; i < de::kCount; ++i) {
    const std::uint8_t* entry = family + f100::family_wizard::Descendants.off + de::kSize * static_cast<std::size_t>(i);
    const std::string adoption(de::AdoptionDate.str(entry));
    // The adoption date takes precedence; the birth date counts only when the adoption date is all
    // blanks.
    const std::string date = adoption.find_first_not_of(' ') == std::string::npos ? std::string(de::BirthDate.str(entry)) : adoption;
    if (!AfterEligibilityDay(date)) continue;
    const char link = static_cast<char>(de::Link.get(entry));
    // 'D' counts for the declarant, 'C' for the spouse and 'O' for either of them.
    const bool ofHolder = holder == ui::kHolderDeclarant ? (link == 'D' || link == 'O') : (link == 'C' || link == 'O');
    if (ofHolder) ++count;
  }
  return count;
}

// Checks run in order and the first that fails keeps the dialog open. The findings on the holder
// and the advance let the user go on; the one on the number of children does not.
bool CMaternidadDlg::ValidateOK() {
  std::uint8_t* d = Data();
  const int holder = maternidad::Holder.get(d);
  if (const std::uint8_t* decl = Declaration().Form100Block()) {
    const std::uint8_t* marks = decl + f100::Family.offset + f100::family_wizard::Marks.off + f100::family_wizard::kMale;
    const bool man = (holder == ui::kHolderDeclarant && marks[1] != 0) || (holder == ui::kHolderSpouse && marks[2] != 0);
    if (man && ui::ShowFinding(GetDlgItem(kHolder), QStringLiteral("100P071"), platform::kIconExclamation) == kAnsCorregir)
      return false;
  }
  int entered = 0;
  double sum = 0.0;
  for (int c = 0; c < maternidad::kChildren; ++c) {
    // A child counts as entered by its month count, so the marks must already have gone through
    // Recalculate.
    if (maternidad::Months(c).get(d) != 0.0) ++entered;
    sum += maternidad::Deduction(c).get(d);
  }
  if (entered > EligibleDescendants()) {
    ui::ShowMessage(this, QStringLiteral("100P076"), platform::kIconHand, platform::LoadString(kMoreChildrenText));
    return false;
  }
  // A deduction with no advance entered may be legitimate, so the user is asked and can leave the
  // field at zero.
  if (sum > 0.0 && maternidad::Advance.get(d) == 0.0 &&
      ui::ShowFinding(GetDlgItem(kAdvance), QStringLiteral("100P088"), platform::kIconExclamation) == kAnsCorregir)
    return false;
  return true;
}

// The edits are saved before the calculation because Recalculate ends by reloading them from the
// block, which would discard what was just typed.
int CMaternidadDlg::OnEditKillFocus(int) {
  UpdateAll(true);
  Recalculate();
  return 1;
}

// The count and the amounts of a child depend on its marks, so they are recomputed when a month
// launcher reports a value. For any field the enabled state and the display are then renewed.
int CMaternidadDlg::OnSubDialogValue(int id) {
  if (Contains(kMonthLaunchers, id)) Recalculate();
  ApplyHolder();
  Reload();
  return 0;
}

// Choosing a holder opens the contributions at once. Recalculate runs there only after OK, so the
// fields are enabled here for a cancelled dialog too. Removing the holder clears the block.
int CMaternidadDlg::OnEditValueChanged(int id) {
  if (id != kHolder) return 1;
  UpdateAll(true);
  if (maternidad::Holder.get(Data()) != 0) {
    OnContributions();
    EnableEntry(true);
  } else {
    EnableEntry(false);
    ClearBlock();
  }
  Reload();
  return 1;
}

bool CMaternidadDlg::OnButton(int id) {
  if (id != kContributionsButton) return false;
  OnContributions();
  return true;
}

// The sub-dialog edits a copy of the whole block, so cancelling leaves this one untouched,
// including the amounts that the all-months mark clears. Returns the dialog's result.
int CMaternidadDlg::OnContributions(const std::function<int(QDialog&)>& run) {
  UpdateAll(true);
  CCotizacionesDevengadasDlg sub(this, Declaration());
  sub.shownMember = shownMember;
  sub.hasOtherMembers = hasOtherMembers;
  // The copy goes in before the controls are created, as the sub-dialog's OnInitAnnex reads the
  // holder and the all-months mark from it.
  std::memcpy(sub.AnnexBlock().data(), Data(), maternidad::kBlockSize);
  sub.EnsureCreated();
  const int result = run ? run(sub) : sub.DoModal();
  if (result == ui::IDOK) {
    std::memcpy(Data(), sub.AnnexBlock().data(), maternidad::kBlockSize);
    Recalculate();
  }
  Reload();
  return result;
}

// Fits the holder to the member whose return is shown. A common holder suits either member; a
// holder that belongs to the other one leaves the annex empty.
void CMaternidadDlg::AdjustToShownMember() {
  std::uint8_t* d = Data();
  const int holder = maternidad::Holder.get(d);
  const int shown = Declaration().ShownMember();
  if (shown == ui::kHolderDeclarant && (holder == ui::kHolderCommon || holder == ui::kHolderDeclarant)) {
    maternidad::Holder.set(d, ui::kHolderDeclarant);
  } else if (shown == ui::kHolderSpouse && (holder == ui::kHolderCommon || holder == ui::kHolderSpouse)) {
    maternidad::Holder.set(d, ui::kHolderDeclarant);  // the declarant of the spouse's own return
  } else {
    maternidad::Holder.set(d, 0);
    ClearBlock();
  }
}

// ============================================================================= CCotizacionesDevengadasDlg

CCotizacionesDevengadasDlg::CCotizacionesDevengadasDlg(QWidget* parent, doc::DeclarationRef declaration)
    : CAnnexDlg(kCotTemplate, maternidad::kBlockSize, ui::AnnexArgs{.parent = parent, .declaration = std::move(declaration)}) {}

// Zeroes the amounts in the block only; the edits show it after an UpdateAll(false), as in
// OnEditValueChanged.
void CCotizacionesDevengadasDlg::EnableMonths(bool enable, bool clear) {
  for (std::size_t month = 0; month < maternidad::kMonths; ++month) {
    if (clear) maternidad::Monthly(static_cast<int>(month)).set(Data(), 0.0);
    if (QWidget* w = GetDlgItem(kMonthEdits[month])) w->setEnabled(enable);
  }
}

void CCotizacionesDevengadasDlg::OnInitAnnex() {
  if (ReadOnlyView() || maternidad::Holder.get(Data()) == 0) {
    for (QWidget* w : findChildren<CEditEx*>()) w->setEnabled(false);
    return;
  }
  // The all-months mark and monthly amounts exclude each other: with the mark set the amounts are
  // zeroed and disabled.
  const bool all = maternidad::AllMonths.get(Data()) != 0;
  EnableMonths(!all, all);
}

// Asks before the children's contributions are lost. On correction the months are enabled again
// with their amounts kept, and the caller removes the mark.
int CCotizacionesDevengadasDlg::ConfirmAllMonthsMark() {
  bool any = false;
  for (int c = 0; c < maternidad::kChildren; ++c) any = any || maternidad::ChildContributions(c).get(Data()) != 0.0;
  if (!any) return 1;
  if (ui::ShowFinding(GetDlgItem(kAllMonths), QStringLiteral("100P072"), platform::kIconExclamation) == kAnsCorregir) {
    EnableMonths(true, false);
    return 0;
  }
  // Recalculate does not write these sums while the mark is set, so old values would stay if they
  // were not cleared here.
  for (int c = 0; c < maternidad::kChildren; ++c) maternidad::ChildContributions(c).set(Data(), 0.0);
  return 1;
}

int CCotizacionesDevengadasDlg::OnEditValueChanged(int id) {
  if (id != kAllMonths) return 0;
  UpdateAll(true);
  // The mark was saved just before, so the block already has its new state. A refused mark is
  // taken back in the block, and the UpdateAll(false) below brings the box into line.
  if (maternidad::AllMonths.get(Data()) != 0) {
    if (ConfirmAllMonthsMark() == 1) EnableMonths(false, true);
    else maternidad::AllMonths.set(Data(), 0);
  } else {
    EnableMonths(true, false);
  }
  UpdateAll(false);
  return 1;
}

// ============================================================================= CMatmesesDlg

CMatmesesDlg::CMatmesesDlg(const ui::AnnexArgs& args) : CAnnexDlg(kMesTemplate, maternidad::kMonths, args) {}

// Empty links are accepted: the holder then stays 0, which disables the boxes, and the context
// stays zero. The copy stops at the smaller of the two sizes.
void CMatmesesDlg::SetListItems(const ui::AnnexPointerList& link) {
  if (const auto holder = link.item1.Bytes(); !holder.empty()) holder_ = holder[0];
  const auto context = link.item2.Bytes();
  std::copy_n(context.begin(), std::min(context.size(), context_.size()), context_.begin());
}

void CMatmesesDlg::OnInitAnnex() {
  if (ReadOnlyView() || holder_ == 0)
    for (int id : kMarks) if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
}

bool CMatmesesDlg::ValidateOK() {
  // The context starts at the contributions, so block offsets are lowered by that start: the mark
  // is at 368 - 272 = 96.
  const bool allMonths = context_[maternidad::AllMonths.off - maternidad::kContributions] != 0;
  if (allMonths) return true;
  for (int month = 0; month < static_cast<int>(maternidad::kMonths); ++month) {
    if (Data()[month] == 0) continue;
    // Amounts are eight bytes each with January first, so March is read at offset 16.
    const double paid = blocks::F64{8 * static_cast<std::size_t>(month)}.get(context_.data());
    if (paid != 0.0) continue;
    // The first marked month without a contribution decides the result: the user is asked once,
    // and going on accepts any later ones too.
    return ui::ShowFinding(GetDlgItem(kMarks[static_cast<std::size_t>(month)]), QStringLiteral("100P073"),
                           platform::kIconExclamation, platform::LoadString(kSelfEmployedText)) != kAnsCorregir;
  }
  return true;
}

int CMatmesesDlg::OnEditValueChanged(int id) {
  if (QWidget* w = GetDlgItem(id)) w->setFocus();
  return 1;
}
