/*
 * Starts the import of fiscal data with two dialogs. Accepting the entry dialog reads from the
 * form-100 block whether there is a spouse or a child with a NIF. Without one the declarant's
 * import runs at once; otherwise the selection dialog runs again after each member, and its result
 * code carries the choice back. For one member the download dialog and the import wizard alternate
 * until one of them ends the round. The session behind env_ is reset before the first member and
 * then shared by those that follow.
 */
#include "wizards/datos_fiscales_dlg148.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>

#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "platform/help.h"
#include "platform/strings.h"
#include "ui/dialog_template.h"
#include "ui/edit_host.h"
#include "wizards/asistente_datos_fiscales.h"
#include "wizards/fiscal_layout_db.h"
#include "wizards/obtencion_datos_fiscales_dlg.h"

namespace {

using ui::Ctl;
using Sel = CSeleccionDeclarantesDlg;
using Entry = CDatosFiscalesDlg148;

constexpr int kStrWizardCaption = 98121;  // "Datos Fiscales"
constexpr int kWidth = 640;

// Labels and buttons are numbered in parallel: kIdFirstLabel + m describes the member whose button
// is kIdDeclarant + m. OnInitDialog and OnMember compute ids from this, so both runs must stay
// consecutive and in the same order.
constexpr ui::ControlDef kSelectionControls[] = {
    {.id = Sel::kIdFirstLabel, .kind = Ctl::Static, .textId = 98171, .row = 0, .col = 0},
    {.id = Sel::kIdDeclarant, .kind = Ctl::Button, .textId = 98175, .row = 0, .col = 1},
    {.id = Sel::kIdFirstLabel + 1, .kind = Ctl::Static, .textId = 98172, .row = 1, .col = 0},
    {.id = Sel::kIdSpouse, .kind = Ctl::Button, .textId = 98175, .row = 1, .col = 1},
    {.id = Sel::kIdFirstLabel + 2, .kind = Ctl::Static, .textId = 98173, .row = 2, .col = 0},
    {.id = Sel::kIdChild1, .kind = Ctl::Button, .textId = 98175, .row = 2, .col = 1},
    {.id = Sel::kIdFirstLabel + 3, .kind = Ctl::Static, .textId = 98174, .row = 3, .col = 0},
    {.id = Sel::kIdChild2, .kind = Ctl::Button, .textId = 98175, .row = 3, .col = 1},
    {.id = Sel::kIdExit, .kind = Ctl::Button, .textId = 98176, .row = 4, .col = 1},
};
constexpr ui::DialogTemplate kSelectionTemplate{.id = Sel::IDD, .captionId = 98170, .controls = kSelectionControls};

constexpr ui::ControlDef kEntryControls[] = {
    {.kind = Ctl::Static, .textId = 98164, .row = 0, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 98165, .row = 1, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 98166, .row = 2, .col = 0, .colSpan = 3},
    {.id = Entry::kIdImport, .kind = Ctl::Button, .textId = 98161, .row = 3, .col = 0},
    {.id = Entry::kIdDirect, .kind = Ctl::Button, .textId = 98162, .row = 3, .col = 1},
    {.id = Entry::kIdHelp, .kind = Ctl::Button, .textId = 98163, .row = 3, .col = 2},
};
constexpr ui::DialogTemplate kEntryTemplate{.id = Entry::IDD, .captionId = 98160, .controls = kEntryControls};

// Reads the ids while connecting, so the template must be built before the call.
void ConnectButtons(QDialog* dialog, const std::function<void(int)>& onClick) {
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    const int id = ui::ControlId(b);
    QObject::connect(b, &QAbstractButton::clicked, dialog, [onClick, id] { onClick(id); });
  }
}

// Takes at most nine characters and stops at the first NUL. A field that starts with NUL gives an
// empty string, which OnOK takes as no such child.
std::string NifText(std::string_view raw) {
  std::string s(raw.substr(0, 9));
  if (const auto end = s.find('\0'); end != std::string::npos) s.resize(end);
  return s;
}

}  // namespace

// ---------------------------------------------------------------- member selection

CSeleccionDeclarantesDlg::CSeleccionDeclarantesDlg(bool joint, QWidget* parent) : QDialog(parent), joint_(joint) {
  ui::BuildTemplate(this, kSelectionTemplate);
  ConnectButtons(this, [this](int id) {
    if (id == kIdExit) QDialog::done(kIdExit);
    else OnMember(id);
  });
}

void CSeleccionDeclarantesDlg::OnInitDialog() {
  // In an individual declaration the declarant's button alone can stay enabled, whatever presence
  // flags the caller set.
  if (!joint_) spousePresent = child1Present = child2Present = false;
  const bool present[] = {true, spousePresent, child1Present, child2Present};
  for (int m = 0; m < 4; ++m)
    if (QWidget* b = ui::FindControl(this, kIdDeclarant + m)) b->setEnabled(present[m] && !done[static_cast<std::size_t>(m)]);
}

void CSeleccionDeclarantesDlg::OnMember(int id) {
  // For example, id 1005 gives m = 2 and the result 102, which OnOK turns back into member 3.
  const int m = id - kIdDeclarant;
  if (m < 0 || m > 3) return;
  if (const auto* label = qobject_cast<QLabel*>(ui::FindControl(this, kIdFirstLabel + m))) memberLabel = label->text();
  QDialog::done(kFirstResult + m);
}

// ---------------------------------------------------------------- entry dialog

CDatosFiscalesDlg148::CDatosFiscalesDlg148(const fiscal::ImportEnvironment& environment, QWidget* parent)
    : QDialog(parent), env_(environment) {
  // env_ is this dialog's own copy, so the fallback session does not reach the caller's
  // environment. Later code uses env_.session without a null check and depends on this line.
  if (!env_.session) env_.session = &ownSession_;
  ui::BuildTemplate(this, kEntryTemplate);
  // The explanation reads as paragraphs of the dialog's width.
  for (QLabel* label : findChildren<QLabel*>()) label->setWordWrap(true);
  setFixedWidth(kWidth);
  ConnectButtons(this, [this](int id) {
    if (id == kIdImport) OnOK();
    else if (id == kIdDirect) reject();
    else if (id == kIdHelp) OnHelp();
  });
  OnInitDialog();
}

void CDatosFiscalesDlg148::OnInitDialog() {
  env_.session->fundCount = 0;
  env_.session->disabledNifCount = 0;
}

void CDatosFiscalesDlg148::OnHelp() { platform::ShowHelp(kHelpTopic); }

void CDatosFiscalesDlg148::keyPressEvent(QKeyEvent* e) {
  // Other keys go on to QDialog, which keeps Escape and Enter working.
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) OnHelp();
  else QDialog::keyPressEvent(e);
}

std::pair<std::string, std::string> CDatosFiscalesDlg148::ChildNifs(std::span<const std::uint8_t> block) {
  namespace D = f100::descendant_entry;
  std::pair<std::string, std::string> nifs;
  // A block shorter than a full declaration yields two empty NIFs instead of a read past its end.
  if (block.size() < f100::kBlockSize) return nifs;
  const std::uint8_t* family = f100::record(block.data(), f100::Family);
  for (int i = 0; i < D::kCount; ++i) {
    const std::uint8_t* entry = family + f100::family_wizard::Descendants.off + D::kSize * static_cast<std::size_t>(i);
    // The loop does not stop at a match: if two entries carry the same mark, the later one wins,
    // even with an empty NIF.
    if (D::H1.get(entry) == 1) nifs.first = NifText(D::Nif.raw(entry));
    if (D::H2.get(entry) == 1) nifs.second = NifText(D::Nif.raw(entry));
  }
  return nifs;
}

void CDatosFiscalesDlg148::EndEntryDialog() {
  // Each wizard run and the end of OnOK come through here; the flag lets just the first call close
  // the dialog.
  if (ended_) return;
  ended_ = true;
  QDialog::done(QDialog::Accepted);
}

CDatosFiscalesDlg148::Outcome CDatosFiscalesDlg148::ImportMember(int member, const QString& nif, const QString& label,
                                                                 int householdRegion,
                                                                 CSeleccionDeclarantesDlg* selection) {
  // Created once, outside the loop, so the same dialog object is shown again when the wizard asks
  // for another file.
  CObtencionDatosFiscalesDlg download(nullptr);
  download.nif = nif;
  download.memberLabel = label;
  download.productVersion = env_.productVersion;
  download.layout = fiscal::LoadLayout(env_.local, env_.language);
  // The callback reads the declarant's NIF when it is called, through a pointer to env_. That
  // holds because the download dialog is a local and goes before this object does.
  const fiscal::ImportEnvironment* env = &env_;
  download.declarantNif = [env] { return QString::fromStdString(NifText(env->MemberNif(1))); };
  download.EnsureCreated();
  int result = env_.RunModal(download);
  for (;;) {
    if (result != CObtencionDatosFiscalesDlg::kFileChosen) return Outcome::Other;
    // Members count from 1, the flags from 0.
    if (selection) selection->done[static_cast<std::size_t>(member - 1)] = true;
    // Starts as true, so the file counts as refused unless the wizard's constructor clears it.
    bool failed = true;
    CAsistenteDatosFiscales wizard(platform::LoadString(kStrWizardCaption), download.GetFilePath(), failed, env_,
                                   nullptr, 0, download.WithoutEndRecordTaken());
    if (failed) return Outcome::Refused;
    wizard.SetMember(member, env_.Region(member), householdRegion);
    // The entry dialog closes here, before the wizard shows; a refused file has already returned
    // above and leaves it open for the caller to close.
    EndEntryDialog();
    // Set before EnsureCreated, so that the sheet is created with the flag in place.
    wizard.HeaderFlags() |= CAsistente::kPshWizard;
    wizard.EnsureCreated();
    const int answer = env_.RunModal(wizard);
    if (answer == CAsistente::kIdWizFinish) return Outcome::Finished;
    if (answer == CAsistente::kIdCancel) return Outcome::Cancelled;
    // An answer other than finish or cancel brings the download dialog back, and its new result is
    // tested at the top of the loop.
    result = env_.RunModal(download);
  }
}

void CDatosFiscalesDlg148::OnOK() {
  // With an incomplete block nothing is started and the dialog stays open.
  if (env_.block.size() < f100::kBlockSize) return;
  const auto [child1, child2] = ChildNifs(env_.block);
  const std::uint8_t* personal = f100::record(env_.block.data(), f100::Personal);
  const std::uint8_t* family = f100::record(env_.block.data(), f100::Family);
  // A spouse counts with civil status 1 and no non-resident mark. The joint flag is applied later,
  // by the selection dialog.
  const bool spouse = f100::wizard_personal::CivilStatus.get(personal) == 1 &&
                      f100::family_wizard::NonResidentSpouse.get(family) == 0;
  env_.session->spouseRegimeUsed = false;
  env_.session->ClearFunds();
  const int household = env_.Region(0);

  if (!spouse && child1.empty() && child2.empty()) {
    ImportMember(1, QString(), QString(), household, nullptr);
    EndEntryDialog();
    return;
  }
  CSeleccionDeclarantesDlg selection(env_.joint, nullptr);
  selection.spousePresent = spouse;
  selection.child1Present = !child1.empty();
  selection.child2Present = !child2.empty();
  // In the order of the selection buttons, so member - 1 is the index: result 102 is member 3 and
  // takes child1.
  const std::string nifs[] = {NifText(env_.MemberNif(1)), NifText(env_.MemberNif(2)), child1, child2};
  for (;;) {
    selection.OnInitDialog();
    const int chosen = env_.RunModal(selection);
    // Leaving the selection returns 2, outside 100 to 103, and ends the loop. A finished or
    // refused import, or a download closed without a file, returns to the selection.
    if (chosen < CSeleccionDeclarantesDlg::kFirstResult || chosen > CSeleccionDeclarantesDlg::kFirstResult + 3) break;
    const int member = chosen - CSeleccionDeclarantesDlg::kFirstResult + 1;
    const Outcome outcome = ImportMember(member, QString::fromStdString(nifs[member - 1]), selection.memberLabel,
                                         household, &selection);
    if (outcome == Outcome::Cancelled) break;
  }
  // Needed when no wizard was reached, since the entry dialog is then still open.
  EndEntryDialog();
}
