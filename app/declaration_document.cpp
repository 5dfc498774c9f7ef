#include "app/declaration_document.h"

#include <QCloseEvent>
#include <QMdiArea>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "annex/tipo_captura_datos_dlg.h"
#include "app/app_texts.h"
#include "app/filing_command.h"
#include "app/filing_context.h"
#include "app/print_command.h"
#include "annex/asignacion_tributaria_dlg.h"
#include "app/program_messages.h"
#include "blocks/form100.h"
#include "checks/avisos_model.h"
#include "data/doc/calculators.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "data/doc/save_failures.h"
#include "data/settings/profile.h"
#include "forms/page_positions.h"
#include "forms/view/goto_page_dlg.h"
#include "platform/strings.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/box_field.h"
#include "ui/declaration_of.h"
#include "ui/leave_refusal.h"
#include "ui/store/store_dialogs.h"
#include "ui/typed_opening.h"
#include "wizards/datos_fam.h"
#include "wizards/datos_fiscales_dlg148.h"
#include "wizards/fiscal_transfer.h"
#include "app/version_info.h"

namespace app {

namespace {

namespace fam = f100::family;

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// ---------------------------------------------------------------- frame

CDeclarationFrame::CDeclarationFrame(IDeclarationDocument* document, std::function<void()> close, QWidget* parent)
    : CChildFrame(document, parent), close_(std::move(close)) {}

void CDeclarationFrame::closeEvent(QCloseEvent* event) {
  // The declaration decides (its save question); it removes this frame when it goes.
  event->ignore();
  if (close_) close_();
}

// ---------------------------------------------------------------- the "Avisos y errores" host

class CDeclarationDocument::AvisosHost : public checks::IAvisosHost {
 public:
  explicit AvisosHost(CDeclarationDocument& d) : d_(d) {}
  bool IsForm714() const override { return d_.kindByte_ == store::kKindForm714; }
  int ValidatedMember() const override { return d_.renta_ ? d_.renta_->TargetMember() : 2; }
  void SetShownMember(int member) override { d_.session_->ShowMember(member); }
  // Posted, as the window closes: the print or the filing that opened it ends first.
  void GoToPage(int page, int box) override {
    d_.services_.shell.WhenIdle([page, box](IDeclarationDocument& d) { d.GoToFinding(page, box); });
  }
  // The print runs once the window has closed, from the window's ending (kAvisosPrinting).
  void PrintDeclaration() override {}
  void SetPrintOrFile(bool) override {}
  bool HasAssignmentMarks(int member) const override { return d_.HasAssignmentMarks(member); }
  int AskTaxAssignmentChoice(int member, bool filing, const std::string& title) override {
    return d_.AskTaxAssignment(member, filing, Q(title));
  }
  bool Save() override { return d_.Save(); }
  void NoteBothSpousesPrinted() override {}

 private:
  CDeclarationDocument& d_;
};

// ---------------------------------------------------------------- the tax-assignment question

bool CDeclarationDocument::HasAssignmentMarks(int member) const {
  if (!renta_ || member < 1 || member > 5) return true;
  const std::uint8_t* family = f100::record(renta_->Block().data(), f100::Family);
  return fam::ChurchTaxBox(member).get(family) != 0 || fam::SocialPurposeBox(member).get(family) != 0;
}

int CDeclarationDocument::AskTaxAssignment(int member, bool byHandDisabled, const QString& caption) {
  if (!renta_ || member < 1 || member > 5) return 1;
  const blocks::U8 noAssignment = fam::NoAssignment(member);
  // The answer is part of the declaration: written through its model, it is saved with it. It is
  // asked on the way to a print or a filing, whose output carries it: no edit of what was printed.
  const auto keep = [&](std::uint8_t flag) {
    const doc::DeclarationModel::Bookkeeping answer(doc_->Model());
    doc_->Model().Store(f100::Family, noAssignment, flag);
  };
  if (HasAssignmentMarks(member)) {
    keep(0);
    return 1;
  }
  // "No deseo marcar ninguna" was answered already: the question is not asked again.
  if (noAssignment.get(f100::record(renta_->Block().data(), f100::Family)) == 1) return 1;
  // Opened over the frame, not a page: it is handed the declaration it asks about.
  CAsignacionTributariaDlg dlg(frame_ ? frame_->window() : nullptr, doc_->Declaration());
  dlg.caption = caption;
  dlg.SetByHandDisabled(byHandDisabled);
  dlg.EnsureCreated();
  const int answer = services_.runModal(dlg) == ui::IDOK ? dlg.GetAnswer() : CAsignacionTributariaDlg::kNone;
  switch (answer) {
    case CAsignacionTributariaDlg::kMarkNow:
      // Posted: the print or the filing that asked ends before the assignment boxes open. The
      // first of the marks asked about, the church's, on the first page.
      services_.shell.WhenIdle([](IDeclarationDocument& d) { d.GoToBox(1, forms::boxes::ORD001::IGLESIA - 1); });
      return 0;
    case CAsignacionTributariaDlg::kMarkNone: keep(1); return 1;
    case CAsignacionTributariaDlg::kByHand: keep(0); return 2;
    default: keep(0); return 1;
  }
}

int CDeclarationDocument::AskTaxAssignmentChoice(int member, int flag, std::string_view who) {
  QString caption;
  if (who == "DEC") caption = platform::LoadString(302);
  else if (who == "CON") caption = platform::LoadString(303);
  return AskTaxAssignment(member, flag != 0, caption);
}

// ---------------------------------------------------------------- the document

CDeclarationDocument::CDeclarationDocument(DocumentServices& services, int kindByte)
    : services_(services),
      kindByte_(kindByte == store::kKindForm714 ? store::kKindForm714 : store::kKindForm100),
      check_(checkState_, services.messages, services.corrections) {
  auto validator = [this](int type, int member, int section) { return Validate(type, member, section); };
  if (kindByte_ == store::kKindForm714) validator_ = std::make_unique<checks::CValidator714>(check_);
  else validator_ = std::make_unique<checks::CValidator100>(check_);
  doc::DocumentHost& windows = *this;
  session_ = std::make_unique<doc::DeclarationSession>(services_.store, windows, kindByte_, &services_.messages, validator);
  doc_ = &session_->Document();
  renta_ = session_->Renta();
  checkState_.declaration = doc_->Declaration();
  checkState_.local = services_.shell.LocalDatabase();
  const std::string zoom = services_.shell.ZoomText().trimmed().toStdString();
  double z = 1.0;
  std::from_chars(zoom.data(), zoom.data() + zoom.size(), z);
  doc_->SetZoom(z >= 1.0 && z <= 2.0 ? z : 1.0);
  // The pages' definitions and pictures: the local database and the program's base folder.
  doc_->SetPageTables({services_.shell.LocalDatabase(), services_.shell.InterfaceLanguage(), services_.shell.BaseFolder()});
  // References printed in remote mode tell so by their prefix.
  doc::ReferenceSettings references = doc_->References();
  references.remote = services_.shell.RemoteMode();
  doc_->SetReferenceSettings(std::move(references));
  filingContexts_ = std::make_unique<CFilingContextFactory>(*this);
  print_ = std::make_unique<CPrintCommand>(*this, *filingContexts_);
  filing_ = std::make_unique<CFilingCommand>(*this, *filingContexts_, *print_);
  doc_->Model().Subscribe(this);
}

void CDeclarationDocument::OnDeclarationEvent(const doc::DeclarationEvent& event) {
  if (event.kind == doc::DeclarationChange::ModifiedChanged) services_.shell.UpdateCommandStates();
}

void CDeclarationDocument::RefreshShownPage() {
  if (view_) view_->RecalculateAndRefresh();
}

bool CDeclarationDocument::PrintDeclaration() { return print_->Run(); }

bool CDeclarationDocument::PrintMemberHasErrors(int member) {
  // The validation reads the document's target member: the one ticked, not the one shown.
  if (renta_) renta_->SetTargetMember(member, member == 1 ? 1 : 0);
  return doc_->ValidateDeclaration(3) == 0 && lastSeverity_ >= 1;
}

bool CDeclarationDocument::FileDeclaration() {
  // Busy until what a cancelled filing changed is put back: a jump a finding asked for waits.
  BusyScope busy(*this);
  // A save on the way that cannot write (a full disk) ends the filing: the user hears once that
  // no file was made, and why, rather than the engine's report and the save's message for each
  // save that tried.
  doc::SaveFailuresHeld saves(*doc_, services_.store);
  doc_->CommitPendingBoxEdit();
  const AsItWas before = Remember(*doc_, services_.store);
  const bool filed = filing_->Run();
  // No file, whether cancelled at any of the filing's windows or not written: what the filing's
  // saves changed (renewed references, the figures of the member the dialog checked) goes too,
  // whether they could write or not.
  if (!filed) PutBack(*doc_, services_.store, before);
  if (!filed && saves.Fault() != doc::SaveFault::None) {
    // A file the disk had no room for was told already, with the same cause.
    if (!filing_->OutputFailed()) services_.messages.Plain(NothingDone(kStrNotFiled, saves.Fault()), kIconWarning);
    saves.Drop();
  }
  return filed;
}

std::string CDeclarationDocument::DotCodeText(int member) { return print_->DotCodeText(member); }

CDeclarationDocument::~CDeclarationDocument() {
  delete previewFrame_.data();
  if (frame_) {
    frame_->ForgetDocument();
    delete frame_.data();
  }
  session_.reset();
}

QString CDeclarationDocument::FormName() const {
  return Text(kindByte_ == store::kKindForm714 ? kStrForm714Name : kStrForm100Name);
}

bool CDeclarationDocument::OpenDeclaration(const std::string& key, const std::string&, bool newFlag) {
  BusyScope busy(*this);
  return session_->Open(key, newFlag);
}

bool CDeclarationDocument::SaveModified() {
  if (session_->Closed()) return true;
  BusyScope busy(*this);
  return session_->Close();
}

bool CDeclarationDocument::Save() {
  BusyScope busy(*this);
  const bool saved = session_->Save();
  services_.shell.UpdateCommandStates();
  return saved;
}

bool CDeclarationDocument::IsModified() const { return session_->IsModified(); }

bool CDeclarationDocument::HasPendingBoxEdit() const {
  const CEditEx* editor = view_ ? view_->Editor() : nullptr;
  return editor && editor->IsModifiedEx();
}

int CDeclarationDocument::KindByte() const { return session_->Kind(); }

std::string CDeclarationDocument::Key() const { return session_->Key(); }

void CDeclarationDocument::SetTitle(const QString&) {}

void CDeclarationDocument::GoToBox(int page, int box) { Jump(page, box, false); }

void CDeclarationDocument::GoToFinding(int page, int box) { Jump(page, box, true); }

void CDeclarationDocument::Jump(int page, int box, bool finding) {
  BusyScope busy(*this);
  session_->ReshowMember();
  // Page 100 is the personal and family data wizard, opened on page `box`.
  if (page == 100) {
    OpenFamilyData(box, -1, finding);
    return;
  }
  // `box` is the box's index on its page; the page shown opens box number `box` + 1.
  if (page >= 1) doc_->NavigatePage(page, box < 0 ? 0 : box + 1);
  // The box that begins a section is shown under the section's heading and its own caption.
  if (view_ && box >= 0 && box < view_->GetBoxCount()) {
    const QRect area = view_->GetBox(box)->Area();
    const int room = 4 * area.height();  // a heading band and a caption above the box, at any zoom
    const QPoint at = view_->ScrollPosition();
    if (box > 0 && area.top() - at.y() < room) view_->ScrollTo(QPoint(at.x(), std::max(0, area.top() - room)));
    // The page's first box is shown with as much of the page's head above it as the window holds.
    if (box == 0) {
      const int fromHead = area.bottom() + area.height() - view_->viewport()->height();
      view_->ScrollTo(QPoint(at.x(), std::max(0, std::min(area.top(), fromHead))));
    }
    // The typing goes to the first box from there that takes it, when that box is in sight with
    // the section's beginning; else the keys would still go to a box of the page left behind.
    const int editable = view_->FindEditableFrom(box, 1);
    if (editable > box) {
      const QRect target = view_->GetBox(editable)->Area();
      if (target.bottom() - view_->ScrollPosition().y() < view_->viewport()->height()) view_->GoToBox(editable);
    }
  }
  RefreshShownPage();
}

IDeclarationDocument::Place CDeclarationDocument::CurrentPlace() {
  doc_->CommitPendingBoxEdit();
  Place p;
  p.page = doc_->CurrentPage() + 1;
  p.memberView = session_->MemberView();
  p.shownMember = session_->ShownMember();
  // The box number of the open editor, as RestorePlace hands it to the page navigation.
  if (view_ && view_->Editor() && view_->EditedBox() >= 0) p.box = view_->EditedBox() + 1;
  return p;
}

void CDeclarationDocument::RestorePlace(const Place& place) {
  BusyScope busy(*this);
  session_->RestoreMember(place.shownMember, place.memberView);
  doc_->NavigatePage(place.page, place.box < 0 ? 0 : place.box);
}

void CDeclarationDocument::Recalculate() {
  BusyScope busy(*this);
  doc_->Calculate(1);
}

void CDeclarationDocument::SaveAs() {
  BusyScope busy(*this);
  const int kind = session_->Kind();
  // The declaration closed itself; the copy opens in its place once this one has gone.
  if (const std::optional<std::string> copy = session_->SaveAs()) services_.shell.OpenDeclarationWhenIdle(*copy, kind);
}

bool CDeclarationDocument::ShowStatus() {
  BusyScope busy(*this);
  doc_->CommitPendingBoxEdit();
  if (renta_) renta_->SetTargetMember(renta_->ShownMember(), renta_->MemberView());
  lastSeverity_ = -1;
  if (doc_->ValidateDeclaration(3) == 2) return false;
  if (RunAvisosErrores(false) != checks::kAvisosPrinting) return false;
  print_->RunCorrectionsPrint();
  return true;
}

int CDeclarationDocument::RunAvisosErrores(bool filing) {
  AvisosHost host(*this);
  checks::CAvisosErroresDlg dlg(services_.corrections, services_.messages, services_.messages, host);
  dlg.SetDeclarationKey(doc_->Key());
  dlg.SetValidationResult(lastSeverity_);
  dlg.SetFilingMode(filing);
  // The list prints where the return's prints go.
  dlg.SetListPrinter([this, &dlg](const std::function<int(QPrinter&)>& printList) {
    PrintFindingsList(services_.shell.LastPrinterSetup(), services_.messages, services_.runModal, &dlg, printList,
                      OwnFileName(doc_->Key(), kindByte_ == store::kKindForm714 ? 714 : 100) + QStringLiteral(" - ") +
                          platform::LoadString(checks::avisos_text::kCaption));
  });
  if (!dlg.Initialize()) return checks::kAvisosClosed;
  return services_.runModal(dlg);
}

// ---------------------------------------------------------------- validation

namespace {
// A numbered check that fails a value refuses the value being left, in a page's box or a dialog's
// field alike.
int Answered(int accepted) {
  if (!accepted) ui::RefuseLeftValue();
  return accepted;
}
}  // namespace

int CDeclarationDocument::RunFieldCheck(int number, void* value) {
  RefreshCheckState();
  return Answered(check_.RunCheck(number, value));
}

void CDeclarationDocument::RefreshCheckState() {
  std::span<const std::uint8_t> block = doc_->Block();
  checkState_.edit = [this](const checks::DocumentState::EditRule& rule) { doc_->Model().Edit(rule); };
  checkState_.kind = kindByte_ == store::kKindForm714 ? checks::kForm714 : checks::kForm100;
  checkState_.block = block.data();
  checkState_.blockSize = block.size();
  checkState_.joint = doc_->Modality() == 1;
  checkState_.declaration = doc_->Declaration();
  checkState_.language = static_cast<char>(std::toupper(static_cast<unsigned char>(services_.shell.InterfaceLanguage())));
}

int CDeclarationDocument::Validate(int type, int member, int section) {
  RefreshCheckState();
  check_.SetDeclarationKey(doc_->Key());
  const std::shared_ptr<void> run = services_.corrections.BeginRun();
  lastSeverity_ = validator_->Validate(type, member, section);
  return lastSeverity_;
}

// ---------------------------------------------------------------- DocumentHost

doc::Answer CDeclarationDocument::AskSaveChanges(std::string_view text) {
  switch (app::ShowMessage(CProgramMessages::Parent(), {QString(), Q(text), kIconQuestion, QString(), kButtonsYesNoCancel})) {
    case kAnswerYes: return doc::Answer::Yes;
    case kAnswerNo: return doc::Answer::No;
    default: return doc::Answer::Cancel;
  }
}

std::optional<std::string> CDeclarationDocument::AskSaveAsName(std::string_view current) {
  ui::store_dlg::CGuardarComoDlg dlg(CProgramMessages::Parent(), &services_.store);
  dlg.SetName(Q(current));
  if (services_.runModal(dlg) != QDialog::Accepted) return std::nullopt;
  return dlg.Name().toStdString();
}

void CDeclarationDocument::SetStatusPanes(std::string_view member, std::string_view kind) {
  services_.shell.SetPaneText(1, Q(member));
  services_.shell.SetPaneText(2, Q(kind));
}

bool CDeclarationDocument::ShowPage(int index, int box) {
  QMdiArea* area = services_.shell.DocumentArea();
  if (!area) return true;
  if (!frame_) {
    IDeclarationShell& shell = services_.shell;
    frame_ = new CDeclarationFrame(this, [&shell] { shell.CloseDeclarationsWhenIdle(); });
    frame_->setWindowTitle(FormName());
    frame_->setWindowIcon(services_.shell.FrameIcon());
    frame_->setAttribute(Qt::WA_DeleteOnClose, false);
    area->addSubWindow(frame_);
    frame_->showMaximized();
  }
  const int code = (kindByte_ == store::kKindForm714 ? 301 : 201) + index;
  if (!view_ || view_->GetPageCode() != code) {
    if (view_ && !view_->CanDestroy()) return true;
    forms::CFormView* page = forms::CreatePageView(*this, kindByte_, code);
    if (!page->Create()) {
      delete page;
      app::ShowMessage(CProgramMessages::Parent(), {QStringLiteral("WIN020"), QString(), kIconWarning});
      return false;
    }
    if (view_) {
      forms::CFormView* old = view_;
      view_ = nullptr;
      old->hide();
      old->deleteLater();
    }
    view_ = page;
    frame_->setWidget(page);
    frame_->setWindowTitle(page->FrameTitle().isEmpty() ? FormName() : page->FrameTitle());
    page->show();
    // A page without its own rules or binding says so once it is shown.
    if (auto* generic = dynamic_cast<forms::CGenericPage100*>(page); generic && !generic->Bound())
      ShowPrompt(platform::LoadString(94206));
    if (auto* generic = dynamic_cast<forms::CGenericPage714*>(page); generic && !generic->Bound())
      ShowPrompt(platform::LoadString(94206));
    page->EditHotBox();
  }
  area->setActiveSubWindow(frame_);
  services_.shell.PageShown(index + 1, box);
  // Whatever brought the page (a box to go to, the sections bar, a check's finding), the page
  // commands follow it at once.
  services_.shell.UpdateCommandStates();
  if (box > 0) view_->GoToBox(box - 1);
  return true;
}

int CDeclarationDocument::CommitPendingBoxEdit() { return view_ ? view_->CommitPendingEdit() : 0; }

int CDeclarationDocument::PendingBoxFocus() { return view_ && view_->Editor() ? view_->GetPendingBoxFocus() : 0; }

// ---------------------------------------------------------------- page commands

void CDeclarationDocument::NavigatePage(int where) {
  BusyScope busy(*this);
  doc_->NavigatePage(where, 0);
  services_.shell.UpdateCommandStates();
}

bool CDeclarationDocument::CanNavigate(int command) const {
  switch (command) {
    case forms::kCmdFirstPage: case forms::kCmdPreviousPage: return doc_->CanGoFirstOrPrevious();
    case forms::kCmdLastPage: case forms::kCmdNextPage: return doc_->CanGoLast();
    default: return true;
  }
}

void CDeclarationDocument::GoToPageDialog() {
  forms::CIrPaginaDlg dlg(CProgramMessages::Parent());
  goToPage_ = &dlg;
  dlg.SetCommandTarget([this, &dlg](int command) {
    if (command == forms::kCmdNextPage) NavigatePage(80);
    else if (command == forms::kCmdPreviousPage) NavigatePage(90);
    else if (command == forms::kCmdGoToTypedPage) NavigatePage(dlg.PageNumber());
  });
  services_.runModal(dlg);
  goToPage_ = nullptr;
}

bool CDeclarationDocument::CanShowMember(int member) const { return session_->CanShowMember(member); }

bool CDeclarationDocument::IsMemberShown(int member) const { return session_->IsMemberShown(member); }

void CDeclarationDocument::ShowMemberCommand(int member) {
  if (!session_->CanShowMember(member)) return;
  BusyScope busy(*this);
  session_->ShowMember(member);
  services_.shell.UpdateCommandStates();
}

// ---------------------------------------------------------------- forms::IPageHost

db::CAdoConnection* CDeclarationDocument::LocalDatabase() { return services_.shell.LocalDatabase(); }

db::CAdoConnection* CDeclarationDocument::ModulesDatabase(const std::string&) {
  return services_.shell.ModulesDatabase();
}

char CDeclarationDocument::Language() const { return services_.shell.InterfaceLanguage(); }

bool CDeclarationDocument::Accessible() const { return services_.shell.Accessibility(); }

IMessageService* CDeclarationDocument::Messages() { return &services_.messages; }

void CDeclarationDocument::WriteZoomSetting(const std::string& text) {
  services_.shell.SetZoomText(QString::fromStdString(text));
}

void CDeclarationDocument::ShowPrompt(const QString& text) {
  services_.shell.ShowPrompt(text);
}

void CDeclarationDocument::RouteCommand(int id) { services_.shell.RunCommand(id); }

bool CDeclarationDocument::CommandEnabled(int id) { return services_.shell.CommandEnabled(id); }

void CDeclarationDocument::ShowStringMessage(int stringId, bool stop) {
  services_.messages.Plain(platform::LoadString(stringId).toStdString(), stop ? kIconStop : kIconInfo);
}

void CDeclarationDocument::RunCalculator() { services_.shell.RunCalculator(); }

QString CDeclarationDocument::MenuText(int id) const {
  const QString menu = app::MenuText(id);
  return menu.isEmpty() ? app::TooltipText(id) : menu;
}

std::uint8_t CDeclarationDocument::AskCaptureType() {
  CTipoCapturaDatosDlg dlg(nullptr);
  dlg.EnsureCreated();
  return dlg.Answer(services_.runModal(dlg));
}

namespace {
constexpr int kFamilyWizardCaption = 300;  // "DATOS PERSONALES Y FAMILIARES AL 31/12/2003"

// Where the NIF of entry `entry` of the sheet's ascendants lies in the sheet's block, when the sheet
// opens on their page (`page`), which takes it typed; none else (the descendants' page keeps their
// NIFs locked: the child's own dialog takes them).
std::optional<std::size_t> EntryNif(int page, int entry) {
  namespace A = f100::ascendant_entry;
  if (page != famwiz::CDatosFam::kAscendantsPage || entry < 0 || entry >= A::kCount) return std::nullopt;
  return famwiz::work::kAscendants + static_cast<std::size_t>(entry) * A::kSize + A::Nif.off;
}
}  // namespace

bool CDeclarationDocument::EditFamilyData(int startPage, int typedEntry) {
  return OpenFamilyData(startPage, typedEntry, false);
}

bool CDeclarationDocument::OpenFamilyData(int startPage, int typedEntry, bool finding) {
  doc::CRentaDoc* renta = renta_;
  if (!renta) return false;
  renta->CommitPendingBoxEdit();
  // What was typed into the box that opens the sheet is the NIF of the entry that box shows.
  std::optional<ui::TypedTargetScope> typed;
  if (const std::optional<std::size_t> nif = EntryNif(startPage, typedEntry))
    typed.emplace(ui::TypedTarget{ui::TypedTarget::Kind::Field, *nif, famwiz::work::kSize});
  // The page shown follows the member shown anew, which the family data announce.
  return RunFamilySheet(*renta, false, startPage, finding);
}

bool CDeclarationDocument::RunFamilyWizard(doc::CRentaDoc& doc, bool isNew, int startPage) {
  return RunFamilySheet(doc, isNew, startPage, false);
}

bool CDeclarationDocument::RunFamilySheet(doc::CRentaDoc& doc, bool isNew, int startPage, bool finding) {
  namespace FW = f100::family_wizard;
  check_.SetMessagesOn(true);
  const int remembered = doc.ShownMember();
  // The wizard opens over a copy of the block: nothing reaches the declaration before OK, and
  // then in one change.
  std::vector<std::uint8_t> opened(doc.Block().begin(), doc.Block().end());
  doc::CRentaDoc::PrepareFamilyWizard(opened);
  // The descendants as the wizard ranked them last, ranked into the declaration on OK.
  std::vector<std::uint8_t> ranked;
  famwiz::Declaration declaration{opened.data(), doc.Modality() == 1, doc.ShownMember(),
                                  [&ranked](const std::uint8_t* entries) {
                                    ranked.assign(entries, entries + FW::Descendants.size);
                                  },
                                  [this](int number, void* value) { return Answered(check_.RunCheck(number, value)); },
                                  services_.runModal};
  famwiz::CDatosFam wizard(platform::LoadString(kFamilyWizardCaption), nullptr, startPage, std::move(declaration),
                           isNew);
  ui::AttachDeclaration(wizard, &doc.Model(), true);
  const int expected = isNew ? CAsistente::kIdWizFinish : CAsistente::kIdOk;
  wizard.EnsureCreated();
  // A finding whose page the view shown may not change (a member's view of a household): the
  // user hears where to change it, as a dialog opened there says it, before finding the page
  // locked.
  if (finding && !CTemplatePropPg::TakesEdits(wizard.GetActivePage()))
    services_.messages.ShowMessage("100R025", ::MessageIcon::Warning, {});
  if (services_.runModal(wizard) != expected) {
    doc.ComputeHouseholdFlags();
    doc.ShowMember(remembered);
    return false;
  }
  doc.ApplyFamilyData(remembered, [&](std::span<std::uint8_t> block) {
    // A new declaration's block holds nothing but what the wizard gave.
    if (isNew) std::fill(block.begin(), block.end(), 0);
    wizard.CopyBack(block.data());
    if (!ranked.empty()) doc::CRentaDoc::RankDescendants(block, ranked.data());
  });
  if (isNew) RunFiscalDataImport(doc);
  return true;
}

void CDeclarationDocument::RunFiscalDataImport(doc::CRentaDoc& doc) {
  fiscal::ImportSession& session = fiscal::SharedImportSession();
  session.spouseRegimeUsed = false;
  fiscal::ImportEnvironment env;
  env.local = services_.shell.LocalDatabase();
  env.declarations = &services_.store.Connection();
  env.language = services_.shell.InterfaceLanguage();
  env.declarationKey = doc.Key();
  env.block = doc.Block();
  env.joint = doc.Modality() == 1;
  env.session = &session;
  env.productVersion = GetProductVersion();
  env.apply = [&doc](const fiscal::FiscalTransfer& transfer, const fiscal::ImportSession& shared) {
    fiscal::ApplyFiscalData(transfer, shared, doc);
  };
  env.markIncorporated = [this] { services_.shell.SetFiscalDataMark(QStringLiteral("S")); };
  env.runModal = services_.runModal;
  CDatosFiscalesDlg148 entry(env);
  ui::AttachDeclaration(entry, &doc.Model(), true);
  services_.runModal(entry);
  doc.Calculate(1);
  RefreshShownPage();
}

}  // namespace app
