/*
 * Connects a units box on the page to a module's record and runs the dialog that works its units
 * out. The constructor takes the kind and caption from the bound record, and the kind then decides
 * whether a key edits the text or opens a dialog. Each opening goes through OpenModuleDialog,
 * which commits pending text, refreshes the binding and picks a dialog by RuleOf; Run then lends
 * that dialog a copy of the record. Units that are typed, pasted or deleted take the other path,
 * which zeroes the detail so that it cannot contradict them. Calls that may destroy the edit are
 * followed by a QPointer check.
 */
#include "modules/module_value_edit.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_e4.h"
#include "data/doc/declaration_model.h"
#include "ui/declaration_of.h"
#include "forms/view/module_editor_hook.h"
#include "forms/view/page_view.h"
#include "modules/agrarian_product_edit.h"
#include "modules/module_value_dlgs.h"
#include "modules/module_value_strings.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/template_dlg.h"

namespace modules {

// Returns a copy. A null box, or one that was handed no binding, gives a default binding, and the
// units edit then keeps kind -1 if its record has no bytes.
ModuleBoxBinding BindingOf(const CBoxField* box) {
  const ModuleBoxBinding* handed = box ? box->Handed<ModuleBoxBinding>() : nullptr;
  return handed ? *handed : ModuleBoxBinding{};
}

// A box with a single occurrence gets the product editor; any other count gets the units editor.
void RegisterModuleEditors() {
  forms::SetModuleBoxEditorMaker([](CBoxField& box, db::CAdoConnection* connection) -> CEditEx* {
    if (box.occurrences == 1) return new CAgrarianProductEdit(&box, connection);
    return new CModsEmpreEdit(&box);
  });
}

}  // namespace modules

namespace {

namespace e4 = f100::sec_e4;
namespace mr = modules::module_record;
namespace sid = modules::string_id;

enum class ModuleDialog { None, Staff, NonSalaried, Distance, UnitsDays, SeatsDays, Tables };

// A caption id of 0 means the dialog takes no such caption; Caption() turns it into an empty
// string.
struct KindRule {
  ModuleDialog dialog;
  int caption = 0, secondCaption = 0;
};

// The dialog and unit caption of each module kind.
KindRule RuleOf(int kind) {
  // ValidateKind lets through more numbers than this table serves. Kind 22, for example, is valid
  // but falls to the default, so OpenModuleDialog opens nothing and turns the box into a plain
  // one.
  switch (kind) {
    case 1: case 15: case 16: return {ModuleDialog::Staff};
    case 2: return {ModuleDialog::NonSalaried};
    case 3: case 12: return {ModuleDialog::Distance};
    case 4: return {ModuleDialog::Tables, sid::kCapacity, sid::kTables};
    case 5: case 9: case 10: case 11: case 17: case 18: case 19: return {ModuleDialog::UnitsDays, sid::kMetres};
    case 6: case 7: case 25: return {ModuleDialog::UnitsDays, sid::kNumber};
    case 8: return {ModuleDialog::UnitsDays, sid::kKilowattsCaption};
    case 13: return {ModuleDialog::UnitsDays, sid::kKilograms};
    case 14: return {ModuleDialog::UnitsDays, sid::kSquareDecimetres};
    case 23: return {ModuleDialog::UnitsDays, sid::kTonnes};
    case 24: return {ModuleDialog::UnitsDays, sid::kHorsepower};
    case 20: return {ModuleDialog::SeatsDays, sid::kPlaces};
    case 21: return {ModuleDialog::SeatsDays, sid::kSeats};
    case 61: return {ModuleDialog::SeatsDays, sid::kRafts};
    default: return {ModuleDialog::None};
  }
}

QString Caption(int id) { return id ? platform::LoadString(id) : QString(); }

// A member of a household with several is shown.
bool SingleMemberOfSeveral(const doc::DeclarationRef& declaration) {
  return declaration.ShownMember() != doc::kFamilyUnit && declaration.HouseholdHasSeveralHolders();
}

}  // namespace

CModsEmpreEdit::CModsEmpreEdit(CBoxField* box, QWidget* parent)
    : CDoubleEdit(box, parent), binding_(modules::BindingOf(box)) {
  // A record shorter than a whole module leaves kind_ at -1 and the caption empty, so no field is
  // read past its end.
  const std::span<const std::uint8_t> record = binding_.record.Bytes();
  if (record.size() < mr::kSize) return;
  // The kind byte is read as signed: 200 becomes -56, which ValidateKind turns into -1.
  kind_ = ValidateKind(static_cast<signed char>(mr::Kind.get(record.data())));
  const std::uint8_t* text = record.data() + mr::Description15.off;
  // The text may fill its field without a terminating zero, so the search stops at the field's
  // width.
  const std::size_t n = std::find(text, text + mr::Description15.width, 0) - text;
  caption_ = QString::fromStdString(platform::Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(text), n))).trimmed();
}

// The QPointer is null if the button has already been destroyed, and deleting null does nothing.
CModsEmpreEdit::~CModsEmpreEdit() { delete button_.data(); }

int CModsEmpreEdit::ValidateKind(int number) {
  return (number >= 1 && number <= 29) || number == 56 || number == 57 || number == 61 ? number : -1;
}

// Kind 14 is the one units-and-days kind listed here. Kind -1 answers true, so callers that care
// test kind_ first.
bool CModsEmpreEdit::AcceptsTypedUnits() const {
  switch (kind_) {
    case 1: case 2: case 3: case 12: case 14: case 15: case 16: return false;
    default: return true;
  }
}

void CModsEmpreEdit::showEvent(QShowEvent* e) {
  // Qt calls this at every showing; the test on button_ keeps a second button from being made.
  CDoubleEdit::showEvent(e);
  // A read-only box of a kind with a dialog is not opened for editing: it gets no button.
  if (kind_ == -1 || button_ || ControlReadOnly()) return;
  button_ = new ui::CCompanionButton(this, ui::CCompanionButton::Look::Dots, sid::kF7Opens);
  connect(button_, &QToolButton::clicked, this, [this] { OnButtonClicked(); });
}

void CModsEmpreEdit::OnButtonClicked() {
  if (kind_ != -1) {
    OpenModuleDialog();
  } else if (SingleMemberOfSeveral(Declaration())) {
    ShowMessage(QStringLiteral("100R025"), platform::kIconExclamation);
  }
}

void CModsEmpreEdit::mouseDoubleClickEvent(QMouseEvent*) { OnButtonClicked(); }

// Points into the live block, not at a copy. Null comes back without a block or with an index
// outside the section's rows, so callers need a fallback for each field they read.
const std::uint8_t* CModsEmpreEdit::ActivityRow() const {
  const std::uint8_t* block = Declaration().Form100Block();
  if (!block || binding_.activity < 0 || binding_.activity >= e4::kRows) return nullptr;
  return f100::record(block, f100::SectionE4) + static_cast<std::size_t>(binding_.activity) * e4::kRowSize;
}

// Zeroes bytes 48 to 143, 96 in all. The units at byte 40 and the season days at 144 lie outside
// that range and stay.
void CModsEmpreEdit::ClearDetail() {
  const std::vector<std::uint8_t> zeros(mr::kDetailEnd - mr::kDetailBegin, 0);
  binding_.record.Store(zeros, mr::kDetailBegin);
}

void CModsEmpreEdit::PrepareDialog(CTemplateDlg& dlg) const {
  // The dialog opens over no window: it works on the edit's declaration.
  const doc::DeclarationRef declaration = Declaration();
  ui::AttachDeclaration(dlg, declaration.Model(), declaration.IsForm100());
  dlg.shownMember = declaration.ShownMember();
  dlg.hasOtherMembers = HasOtherMembers() ? 1 : 0;
}

// The dialog works on its own block, so any result but OK leaves the record as it was. setUp runs
// before DoModal because the dialog needs its holder, captions or kind when it initialises.
template <class Dialog>
int CModsEmpreEdit::Run(Dialog& dlg, bool seasonDays, const std::function<void(Dialog&)>& setUp) {
  // No more than the handed record holds, nor than the dialog's block.
  const std::span<const std::uint8_t> record = binding_.record.Bytes();
  const std::size_t bytes = std::min(record.size(), mr::kSize);
  // With no record bound there is nothing to edit, and the caller sees a cancel.
  if (bytes == 0) return ui::IDCANCEL;
  dlg.caption = caption_;
  std::copy_n(record.begin(), bytes, dlg.Data());
  // This must follow the copy, which also covers byte 144 and would overwrite the activity's
  // figure. Without a row the season days are 0. After OK the value goes back with the rest of the
  // record.
  if (seasonDays) {
    const std::uint8_t* row = ActivityRow();
    mr::SeasonDays.set(dlg.Data(), row ? e4::SeasonalDays.get(row) : 0.0);
  }
  if (setUp) setUp(dlg);
  PrepareDialog(dlg);
  const int result = dlg.DoModal();
  if (result == ui::IDOK) binding_.record.Store(std::span<const std::uint8_t>(dlg.Data(), bytes));
  return result;
}

int CModsEmpreEdit::OpenStaffDialog() {
  modules::CVentModulos01Dlg dlg;
  return Run(dlg, true);
}

int CModsEmpreEdit::OpenStaffTwoYearsDialog() {
  modules::CVentModulos05Dlg dlg;
  return Run(dlg, true);
}

// Without a row or a form 100 model, the holder, the maximum and the household all stay zero.
int CModsEmpreEdit::OpenNonSalariedDialog() {
  modules::CPersonalNoAsalariadoDlg dlg;
  const std::uint8_t* row = ActivityRow();
  std::array<std::uint8_t, 5> household{};
  if (const doc::DeclarationModel* m = Declaration().Form100()) household = m->Household();
  const std::uint8_t holder = row ? e4::Holder.get(row) : 0;
  const double maxEmployees = row ? e4::MaxEmployees.get(row) : 0.0;
  return Run<modules::CPersonalNoAsalariadoDlg>(
      dlg, true, [&](auto& d) { d.SetActivity(holder, maxEmployees, household); });
}

int CModsEmpreEdit::OpenUnitsDaysDialog(const QString& unitCaption) {
  modules::CVentModulos02Dlg dlg;
  const std::uint8_t* row = ActivityRow();
  return Run<modules::CVentModulos02Dlg>(dlg, true, [&](auto& d) {
    d.SetHolder(row ? e4::Holder.get(row) : 0);
    d.SetUnitCaptions(unitCaption);
  });
}

int CModsEmpreEdit::OpenSeatsDaysDialog(const QString& unitCaption) {
  modules::CVentModulos03Dlg dlg;
  const std::uint8_t* row = ActivityRow();
  return Run<modules::CVentModulos03Dlg>(dlg, true, [&](auto& d) {
    d.SetHolder(row ? e4::Holder.get(row) : 0);
    d.SetUnitCaptions(unitCaption);
  });
}

int CModsEmpreEdit::OpenTablesDialog(const QString& first, const QString& second) {
  modules::CMesasDlg dlg;
  const std::uint8_t* row = ActivityRow();
  return Run<modules::CMesasDlg>(dlg, true, [&](auto& d) {
    d.SetHolder(row ? e4::Holder.get(row) : 0);
    d.SetUnitCaptions(first, second);
  });
}

// Distance does not depend on days, so the season days are not refreshed from the activity.
int CModsEmpreEdit::OpenDistanceDialog() {
  modules::CDistanciaRecorridaDlg dlg;
  return Run<modules::CDistanciaRecorridaDlg>(dlg, false, [&](auto& d) { d.SetKind(kind_); });
}

int CModsEmpreEdit::OpenModuleDialog() {
  // What was typed in the box is stored and checked first.
  const QPointer<CModsEmpreEdit> self(this);
  // The commit can rebuild the page and destroy this edit, hence the check on self before any
  // member is touched again.
  if (auto* view = dynamic_cast<forms::CProg32View*>(ui::FindEditHost(this))) view->CommitPendingEdit();
  if (!self) return 2;
  // The commit may have reloaded the page's rows: the box's binding says where the module is now.
  binding_ = modules::BindingOf(box_);
  // Read only after the binding is refreshed, since an older index could name another activity.
  // Without a row the staff kinds get the one-year dialog.
  const std::uint8_t* row = ActivityRow();
  const bool staffIncrease = row && e4::StaffIncreased.get(row) == 1;
  const KindRule rule = RuleOf(kind_);
  const QString first = Caption(rule.caption), second = Caption(rule.secondCaption);
  int result = 2;
  switch (rule.dialog) {
    case ModuleDialog::Staff: result = staffIncrease ? OpenStaffTwoYearsDialog() : OpenStaffDialog(); break;
    case ModuleDialog::NonSalaried: result = OpenNonSalariedDialog(); break;
    case ModuleDialog::Distance: result = OpenDistanceDialog(); break;
    case ModuleDialog::UnitsDays: result = OpenUnitsDaysDialog(first); break;
    case ModuleDialog::SeatsDays: result = OpenSeatsDaysDialog(first); break;
    case ModuleDialog::Tables: result = OpenTablesDialog(first, second); break;
    case ModuleDialog::None:
      // From now on a plain units box; its button stays and opens nothing.
      kind_ = -1;
      return 2;
  }
  // DoModal runs its own event loop, in which the edit may be destroyed; the result is a local and
  // can still be returned.
  if (!self) return result;
  if (result == ui::IDOK) {
    MarkModified();
    // The page is told first and the text reloaded afterwards, so the box shows the units as they
    // stand once the listeners have run.
    Notify(ui::kNotifySubDialogValue);
    if (!self) return result;
    LoadFromData(1);
    MarkModified();
  }
  return result;
}

int CModsEmpreEdit::FilterChar(char32_t ch, int repeat, int flags, bool fromKeyboard) {
  // Escape goes straight to the base class, so it neither opens a dialog nor clears the detail.
  if (ch == kChEscape) return CDoubleEdit::FilterChar(ch, repeat, flags, fromKeyboard);
  int r;
  if (kind_ == -1) {
    if (SingleMemberOfSeveral(Declaration())) {
      ShowMessage(QStringLiteral("100R025"), platform::kIconExclamation);
      return kRefuse;
    }
    r = CDoubleEdit::FilterChar(ch, repeat, flags, fromKeyboard);
  } else if (!AcceptsTypedUnits()) {
    // The character only opens the dialog; it never reaches the text.
    OpenModuleDialog();
    return kHandled;
  } else {
    r = CDoubleEdit::FilterChar(ch, repeat, flags, fromKeyboard);
  }
  // Typed units replace what a dialog had worked out; pasted ones, once the paste is taken whole.
  if (Pasting()) return r;
  // A refused character leaves the dialog's detail in place.
  if (r != kRefuse) ClearDetail();
  StoreToData();
  return r;
}

bool CModsEmpreEdit::OpensDialogOnTyping() const { return kind_ != -1 && !AcceptsTypedUnits(); }

// Same two steps as for a typed character: the detail goes first, then the new units are stored.
void CModsEmpreEdit::PasteTaken() {
  ClearDetail();
  StoreToData();
}

int CModsEmpreEdit::FilterKeyDown(int key, int repeat, int flags) {
  if (key == Qt::Key_Delete) {
    if (kind_ == -1) {
      if (SingleMemberOfSeveral(Declaration())) {
        ShowMessage(QStringLiteral("100R025"), platform::kIconExclamation);
        return kRefuse;
      }
      return CDoubleEdit::FilterKeyDown(key, repeat, flags);
    }
    // For dialog-only kinds Delete empties the whole calculation: units, yield and detail.
    // Clearing the text alone would leave the old detail to reappear in the dialog.
    if (!AcceptsTypedUnits()) {
      std::uint8_t zero[blocks::F64::width]{};
      blocks::F64{0}.set(zero, 0.0);
      // One key, one change: the three stores are heard as one.
      std::optional<doc::DeclarationModel::Transaction> emptying;
      // Without a model there is no transaction and the three stores are made singly.
      if (doc::DeclarationModel* model = Declaration().Model()) emptying.emplace(*model);
      binding_.record.Store(zero, mr::Units.off);
      binding_.record.Store(zero, mr::Yield.off);
      ClearDetail();
      // Committed before the reload and the notification, so that listeners find all three areas
      // already empty.
      if (emptying) emptying->Commit();
      LoadFromData(1);
      const QPointer<CModsEmpreEdit> self(this);
      Notify(ui::kNotifySubDialogValue);
      // The notification may destroy the edit; kHandled then ends the key's handling here.
      return self ? kAccept : kHandled;
    }
    // Deleting part of typed units also makes the dialog's detail stale, so it goes before the
    // base class edits the text.
    ClearDetail();
    return CDoubleEdit::FilterKeyDown(key, repeat, flags);
  }
  // F7 works for typed kinds too. With kind -1 the rule is None and no dialog appears.
  if (key == Qt::Key_F7) {
    OpenModuleDialog();
    return kHandled;
  }
  // The other keys that reach this filter move between boxes and pages; characters come to
  // FilterChar.
  return CDoubleEdit::FilterKeyDown(key, repeat, flags);
}
