/*
 * Joins the application object, the main window and the declarations into one program.
 * SettingsProfileStore carries the controls' settings to the profile, and CApplicationShell
 * answers what a declaration asks of the application, through the main window where there is one.
 * CProgramAssembly builds the services the declarations share, registers pages, dialogs and
 * openers, and gives the application the factories that create documents over those services.
 * Message tables, lookup lists and menu commands wait for the signal that the databases are open.
 * A command that acts on a declaration looks up the current one when it runs, so its handler holds
 * no pointer to a document that may have been closed.
 */
#include "app/program_assembly.h"

#include <QDir>

#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QSysInfo>
#include <QTreeWidget>

#include <algorithm>

#include "annex/informacion_actividad_dlg.h"
#include "data/doc/declaration_model.h"
#include "data/doc/declaration_ref.h"
#include "forms/pages/activity_openers.h"
#include "modules/activity_selection.h"
#include "modules/module_value_edit.h"
#include "annex/register.h"
#include "forms/pages/page100.h"
#include "forms/pages/page714.h"
#include "annex/resumen_declaraciones_dlg.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/print_command.h"
#include "app/sections_bar.h"
#include "data/db/ado.h"
#include "blocks/form100.h"
#include "data/doc/renta_doc.h"
#include "data/settings/profile.h"
#include "forms/view/form_views.h"
#include "ui/controls/calculator_dlg.h"
#include "ui/declaration_of.h"
#include "ui/edit_ex.h"
#include "ui/lookup_catalogue.h"
#include "ui/message_source.h"
#include "wizards/datos_fam.h"
#include "wizards/disconformidad_dlg.h"
#include "wizards/datos_fiscales_incorporados_dlg.h"
#include "wizards/vivienda.h"

namespace app {

// ---------------------------------------------------------------- profile

namespace {
// Both the section and the key must match, each without regard to case; another key of the
// calculator's section is an ordinary setting.
bool IsCalculatorMemory(const QString& section, const QString& key) {
  return section.compare(QLatin1String(CCalculadoraDlg::kProfileSection), Qt::CaseInsensitive) == 0 &&
         key.compare(QLatin1String(CCalculadoraDlg::kProfileKey), Qt::CaseInsensitive) == 0;
}
}  // namespace

QString SettingsProfileStore::GetString(const QString& section, const QString& key, const QString& fallback) const {
  // The calculator's memory does not go through the profile's general entries but through a value
  // of its own, so reading and writing must make the same test or they would look in different
  // places.
  if (IsCalculatorMemory(section, key)) {
    const std::string memory = profile_.CalculatorMemory();
    // An empty memory counts as never stored: the caller gets its fallback, not an empty text.
    return memory.empty() ? fallback : QString::fromStdString(memory);
  }
  // Texts cross between QString and std::string as UTF-8 in both directions, so accented
  // characters come back as they were written.
  return QString::fromStdString(profile_.GetString(section.toStdString(), key.toStdString(), fallback.toStdString()));
}

void SettingsProfileStore::SetString(const QString& section, const QString& key, const QString& value) {
  if (IsCalculatorMemory(section, key)) {
    profile_.SetCalculatorMemory(value.toStdString());
    // Returning here keeps the memory from being written a second time as a general entry, which
    // GetString would never read.
    return;
  }
  profile_.SetString(section.toStdString(), key.toStdString(), value.toStdString());
}

// ---------------------------------------------------------------- the declarations' shell

QMdiArea* CApplicationShell::DocumentArea() {
  // The main window may not exist when a declaration asks for something. The methods that go
  // through it test for that and then do nothing or answer with an empty value, here a null area
  // that the caller must be ready for.
  CMainFrame* f = app_.MainFrame();
  return f ? f->MdiArea() : nullptr;
}

QIcon CApplicationShell::FrameIcon() const {
  CMainFrame* f = app_.MainFrame();
  return f ? f->windowIcon() : QIcon();
}

void CApplicationShell::SetPaneText(int pane, const QString& text) {
  if (CMainFrame* f = app_.MainFrame()) f->SetPaneText(pane, text);
}

void CApplicationShell::UpdateCommandStates() {
  if (CMainFrame* f = app_.MainFrame()) f->UpdateCommandStates();
}

void CApplicationShell::GoToBox(int page, int box) {
  if (CMainFrame* f = app_.MainFrame()) f->GoToBox(page, box);
}

void CApplicationShell::WhenIdle(std::function<void(IDeclarationDocument&)> action) {
  // The lambda captures the application itself through this local reference, not the shell, so an
  // action still waiting does not need this object.
  CRentaApp& app = app_;
  app.WhenDocumentIdle([&app, action = std::move(action)] {
    // The document is looked up when the action finally runs, not when it was queued: the action
    // gets whichever declaration is current by then, and is dropped if none is.
    if (IDeclarationDocument* d = app.GetCurrentDocument()) action(*d);
  });
}

char CApplicationShell::InterfaceLanguage() const { return app_.InterfaceLanguage(); }
char CApplicationShell::PrintingLanguage() const { return app_.PrintingLanguage(); }

void CApplicationShell::CloseDeclarationsWhenIdle() {
  // Closing is put off until the document is idle, so a declaration can ask for it from its own
  // code without being destroyed while that code is still running.
  CRentaApp& app = app_;
  app.WhenDocumentIdle([&app] { app.CloseAllDeclarations(); });
}

void CApplicationShell::OpenDeclarationWhenIdle(const std::string& key, int kind) {
  CRentaApp& app = app_;
  // Key and kind are captured by value because the action runs after this call has returned, when
  // the caller's string may be gone.
  app.WhenDocumentIdle([&app, key, kind] { app.OpenDeclaration(key, kind, std::string(), false); });
}

// The connection stays the application's: callers borrow the pointer and must not delete it.
db::CAdoConnection* CApplicationShell::LocalDatabase() { return &app_.Databases().Local(); }

db::CAdoConnection* CApplicationShell::ModulesDatabase() { return &app_.Databases().Modules(); }

bool CApplicationShell::Accessibility() const { return app_.Accessibility(); }

// The folder comes back ending in "/", so a file name can be appended directly: "/data/rentas"
// gives "/data/rentas/". In remote mode the blanks that pad the profile's value are dropped first.
std::string CApplicationShell::FilingFolder() const {
  std::string folder;
  if (app_.RemoteMode()) {
    // Remote mode files into its own folder.
    folder = app_.Profile().values.dirBDRed;
    while (!folder.empty() && folder.back() == ' ') folder.pop_back();
    // A folder that was empty or all blanks falls back to the base folder, which already carries
    // its own slash. Leaving here also matters because the base folder may be empty, and back() on
    // an empty string is undefined.
    if (folder.empty()) return BaseFolder();
  } else {
    // The user's own folder, not the program's: the last one filed into, else home.
    folder = filingFolder_.empty() ? QDir::homePath().toStdString() : filingFolder_;
  }
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool CApplicationShell::RemoteMode() const { return app_.RemoteMode(); }

std::string CApplicationShell::BaseFolder() const {
  std::string base = app_.Profile().values.dirBase;
  while (!base.empty() && base.back() == ' ') base.pop_back();
  // An empty base stays empty. Adding the slash would turn "no folder" into "/", the root of the
  // file system; "/opt/renta  " becomes "/opt/renta/".
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

QString CApplicationShell::ZoomText() const { return app_.ZoomText(); }

void CApplicationShell::SetZoomText(const QString& text) { app_.SetZoomText(text); }

void CApplicationShell::ShowHelpTopic(int topic) { app_.WinHelp(topic); }

void CApplicationShell::ShowPrompt(const QString& text) {
  if (CMainFrame* f = app_.MainFrame()) f->ShowPrompt(text);
}

void CApplicationShell::RunCommand(int id) {
  // CommandEnabled answers true only when both the main window and the action exist, which is why
  // neither is tested again here. A disabled command is silently not run.
  if (CommandEnabled(id)) app_.MainFrame()->Action(id)->trigger();
}

bool CApplicationShell::CommandEnabled(int id) {
  CMainFrame* f = app_.MainFrame();
  if (!f) return false;
  // The states are refreshed before the action is read; otherwise the answer would be the one left
  // by the last refresh, before whatever the declaration has just changed.
  f->UpdateCommandStates();
  QAction* a = f->Action(id);
  return a && a->isEnabled();
}

void CApplicationShell::RunCalculator() { app_.OnCalculator(false); }

void CApplicationShell::SetFiscalDataMark(const QString& mark) { app_.FiscalDataMark() = mark; }

void CApplicationShell::PageShown(int page, int box) {
  // The sections bar follows the page only when both the main window and its bar exist; a page
  // shown without them needs nothing else from the shell.
  if (CMainFrame* f = app_.MainFrame())
    if (CBarraApartados* bar = f->SectionsBar()) bar->FollowPage(page, box);
}

// ---------------------------------------------------------------- assembly

CProgramAssembly::CProgramAssembly(CRentaApp& app, std::function<int(QDialog&)> runModal)
    : app_(app),
      runModal_(runModal ? std::move(runModal) : [](QDialog& d) { return d.exec(); }),
      store_(app.Databases().Declarations(), messages_.ForStore()),
      corrections_(app.Databases().Declarations()),
      shell_(app),
      services_{shell_, store_, messages_, corrections_, runModal_},
      index_(store_, [this] { return app_.RemoteMode() ? commands_.LocalCopiesFolder() : std::string(); }, runModal_),
      commands_(app, store_, runModal_),
      profile_(app.Profile()) {
  // The application keeps only a pointer to this member, so the destructor sets it back to null.
  app_.SetDeclarationsIndex(&index_);
  // The pages, dialogs and openers are registered before the document factories are handed over,
  // so the first declaration created already finds them.
  annex::RegisterAnnexDialogs();
  forms::RegisterForm100Pages();
  forms::RegisterForm714Pages();
  // The page opens it over its own window, which carries the page's declaration.
  forms::SetAgrarianInformationOpener([](QWidget* over, std::uint8_t* block, int record) {
    // The opener receives only a window and a raw block; the declaration the dialog must store
    // through is found from that window.
    const doc::DeclarationRef declaration = ui::DeclarationOf(over);
    const int result = CInformacionRelativaActividadDlg235::OpenForRow(over, declaration, record, nullptr);
    // The dialog stores through the declaration, and the page then stores the copy it handed:
    // the copy takes what the dialog stored, so that the page does not put the old row back.
    if (const doc::DeclarationModel* model = declaration.Form100(); result == ui::IDOK && block && model)
      std::copy(model->Block().begin(), model->Block().end(), block);
    // The result goes back unchanged in every case, but the page's block is refreshed only after
    // OK. The whole block is copied, so the buffer handed in must be as large as the model's.
    return result;
  });
  modules::RegisterActivitySelection();
  modules::RegisterModuleEditors();
  famwiz::RegisterFamilyWizard();
  wizards::RegisterDisagreementDialogs();
  housing::RegisterHousingWizard();
  for (int templateId : {kForm100Template, kForm714Template}) {
    const int kind = templateId == kForm714Template ? store::kKindForm714 : store::kKindForm100;
    // The factory is called later, once for each declaration opened, and captures this assembly to
    // reach the shared services. The kind is fixed per template: the form 714 template makes form
    // 714 documents, the other form 100.
    app_.SetDocumentFactory(templateId, [this, kind]() -> std::unique_ptr<IDeclarationDocument> {
      return std::make_unique<CDeclarationDocument>(services_, kind);
    });
  }
  app_.SetRemoteExport([this] { commands_.ExportLocalCopies(); });
  ui::controls::SetActiveProfile(&profile_);
  // The edit control gets the calculator through a hook. No value means the dialog was not
  // accepted and the edit keeps its text; an accepted one returns the text on its display. The
  // numeric flag decides whether the dialog lets its result be used.
  CEditEx::SetCalculatorHook([](QWidget* parent, bool numeric) -> std::optional<QString> {
    CCalculadoraDlg dlg(parent);
    dlg.SetResultUsable(numeric ? 1 : 0);
    if (dlg.DoModal() != CCalculadoraDlg::kIdOk) return std::nullopt;
    return dlg.GetDisplayText();
  });
  // What reads the local database or fills the menu is set up in the slot, since it cannot work
  // before the databases are open.
  connect(&app_, &CRentaApp::databasesOpened, this, &CProgramAssembly::OnDatabasesOpened);
}

CProgramAssembly::~CProgramAssembly() {
  // The commands are detached first, while the members their handlers use still exist. The hooks
  // and factories below are held outside this object and would otherwise be called after it is
  // gone.
  if (CMainFrame* frame = app_.MainFrame()) DisconnectCommands(*frame);
  CEditEx::SetCalculatorHook({});
  ui::controls::SetActiveProfile(nullptr);
  ui::SetMessageSource(nullptr);
  ui::SetLookupConnection(nullptr);
  app_.SetRemoteExport({});
  app_.SetDocumentFactory(kForm100Template, {});
  app_.SetDocumentFactory(kForm714Template, {});
  app_.SetDeclarationsIndex(nullptr);
}

// Null both when no document is open and when the current one is of another class, so callers need
// a single test.
CDeclarationDocument* CProgramAssembly::CurrentDeclaration() const {
  return dynamic_cast<CDeclarationDocument*>(app_.GetCurrentDocument());
}

void CProgramAssembly::OnDatabasesOpened() {
  // Coded messages read the message tables of the local database.
  ui::SetMessageSource(std::make_shared<ui::DatabaseMessageSource>(&app_.Databases().Local()));
  // Lookup lists of the dialogs read the local database too.
  ui::SetLookupConnection(&app_.Databases().Local());
  // Remote mode: the local copies follow every change this machine makes, not only the run's end.
  // The record of the store tells this machine's copies from another's at the same path.
  store_.SetMachineIdentity(QSysInfo::machineUniqueId().toStdString());
  // The machine's identity is set before the store starts keeping local copies, so that the copies
  // are told apart by it from the first one.
  if (app_.RemoteMode()) store_.KeepLocalCopiesIn(commands_.LocalCopiesFolder());
  // The commands come last, when messages, lookups and the store are ready for whatever the user
  // starts. Without a main window at this moment none are connected.
  if (CMainFrame* frame = app_.MainFrame()) ConnectCommands(*frame);
}

void CProgramAssembly::ConnectCommands(CMainFrame& frame) {
  // Turns a plain function on a declaration into a menu handler: the current declaration is
  // fetched at the moment of the command, and with none open the command does nothing. The
  // functions passed must capture nothing, as they are taken as function pointers.
  auto onDeclaration = [this](void (*command)(CDeclarationDocument&)) {
    return [this, command] {
      if (CDeclarationDocument* d = CurrentDeclaration()) command(*d);
    };
  };
  frame.SetCommandHandler(ID_FILE_SAVE, onDeclaration([](CDeclarationDocument& d) { d.Save(); }));
  frame.SetCommandRule(ID_FILE_SAVE, [this] {
    CDeclarationDocument* d = CurrentDeclaration();
    // A value still being typed in a box has not reached the declaration, so IsModified alone
    // would leave Save disabled for the first change made.
    return d && (d->IsModified() || d->HasPendingBoxEdit());
  });
  frame.SetCommandHandler(ID_FILE_SAVE_AS, onDeclaration([](CDeclarationDocument& d) { d.SaveAs(); }));
  frame.SetCommandHandler(ID_ERRORS, onDeclaration([](CDeclarationDocument& d) { d.ShowStatus(); }));
  frame.SetCommandHandler(ID_FILE_CLOSE, [this] { app_.CloseAllDeclarations(); });
  frame.SetCommandHandler(ID_EXPORT, [this] { commands_.Export(); });
  frame.SetCommandHandler(ID_IMPORT, [this] { commands_.Import(); });
  frame.SetCommandHandler(ID_IMPORT_LAST_YEAR, [this] { commands_.ImportLastYear(); });
  frame.SetCommandHandler(ID_RESULTS_SUMMARY, [this] {
    CDeclarationDocument* d = CurrentDeclaration();
    // The handler repeats the test of its rule, because the state shown in the menu may be older
    // than the current declaration.
    if (!d || d->KindByte() != store::kKindForm100) return;
    // The value still in the open box is committed first, so the summary counts it.
    d->Document().CommitPendingBoxEdit();
    CResumenDeclaracionesDlg dlg(d->Document());
    runModal_(dlg);
  });
  frame.SetCommandRule(ID_RESULTS_SUMMARY, [this] {
    CDeclarationDocument* d = CurrentDeclaration();
    return d && d->KindByte() == store::kKindForm100;
  });
  frame.SetCommandHandler(ID_PERSONAL_DATA, onDeclaration([](CDeclarationDocument& d) { d.EditFamilyData(); }));
  // 32865: what the fiscal-data import incorporated for the member shown (never the family unit).
  frame.SetCommandHandler(ID_FISCAL_DATA, [this] {
    CDeclarationDocument* d = CurrentDeclaration();
    if (!d || !d->RentaDocument()) return;
    // Committed before the block's address is taken, so the window compares against the figures as
    // typed.
    d->Document().CommitPendingBoxEdit();
    fiscal_review::ShowIncorporatedFiscalData(&store_.Connection(), d->Key(), d->Document().Block().data(),
                                              d->RentaDocument()->ShownMember(), runModal_);
  });
  frame.SetCommandRule(ID_FISCAL_DATA, [this] {
    CDeclarationDocument* d = CurrentDeclaration();
    return d && d->RentaDocument() && d->RentaDocument()->ShownMember() != doc::kFamilyUnit;
  });
  frame.SetCommandHandler(ID_FILE_SEND, onDeclaration([](CDeclarationDocument& d) { d.FileDeclaration(); }));
  frame.SetCommandHandler(ID_FILE_PRINT, onDeclaration([](CDeclarationDocument& d) { d.PrintDeclaration(); }));
  frame.SetCommandRule(ID_FILE_PRINT, [this] { return CurrentDeclaration() != nullptr; });
  frame.SetCommandRule(ID_FILE_SEND, [this] { return CurrentDeclaration() != nullptr; });
  // The set-up is handed over by reference: an accepted and readable choice replaces it in the
  // shell, where the next print command finds it as its starting point. A cancelled or refused one
  // leaves it as it was, so the answer is not needed here.
  frame.SetCommandHandler(ID_FILE_PRINT_SETUP, [this, &frame] {
    ChooseDefaultPrinter(shell_.LastPrinterSetup(), messages_, runModal_, &frame);
  });
  frame.SetCommandHandler(ID_FILE_PRINT_PREVIEW, onDeclaration([](CDeclarationDocument& d) { d.OpenPrintPreview(); }));
  // No trial copy of the family unit while the spouse is left out of it.
  frame.SetCommandRule(ID_FILE_PRINT_PREVIEW, [this] {
    CDeclarationDocument* d = CurrentDeclaration();
    if (!d) return false;
    const doc::CRentaDoc* renta = d->RentaDocument();
    // The tests go from left to right: form 714 has no renta document and may preview, so may a
    // single member of form 100, and only for the family unit is the spouse's exclusion mark read,
    // which must then be 0.
    return !renta || renta->ShownMember() != doc::kFamilyUnit ||
           f100::family::SpouseExcluded.get(renta->Block().data() + f100::Family.offset) == 0;
  });
  frame.SetPrintPreviewCloser([this] {
    CDeclarationDocument* d = CurrentDeclaration();
    return d && d->ClosePrintPreview();
  });
  frame.SetCommandRule(ID_PERSONAL_DATA, [this] {
    CDeclarationDocument* d = CurrentDeclaration();
    return d && d->KindByte() == store::kKindForm100;
  });
  ConnectPageCommands(frame);
}

void CProgramAssembly::ConnectPageCommands(CMainFrame& frame) {
  // Each handler below keeps a copy of this small function rather than a view pointer, so it finds
  // the view of the declaration current when it runs, or null when there is none.
  auto view = [this]() -> forms::CFormView* {
    CDeclarationDocument* d = CurrentDeclaration();
    return d ? d->View() : nullptr;
  };
  for (int id : {ID_ZOOM_IN, ID_ZOOM_OUT}) {
    frame.SetCommandHandler(id, [view, id] {
      if (forms::CFormView* v = view()) v->OnViewCommand(id);
    });
    frame.SetCommandRule(id, [view, id] {
      forms::CFormView* v = view();
      return v && v->ViewCommandEnabled(id);
    });
  }
  // Each pair holds a command and the code NavigatePage takes for it. The rule is asked with the
  // command, not the code: "next page" is carried out as NavigatePage(80) but enabled by
  // CanNavigate(ID_NEXT_PAGE).
  const std::pair<int, int> moves[] = {{ID_FIRST_PAGE, 1}, {ID_LAST_PAGE, 99}, {ID_NEXT_PAGE, 80}, {ID_PREV_PAGE, 90}};
  for (const auto& move : moves) {
    const int id = move.first, where = move.second;
    frame.SetCommandHandler(id, [this, where] {
      if (CDeclarationDocument* d = CurrentDeclaration()) d->NavigatePage(where);
    });
    frame.SetCommandRule(id, [this, id] {
      CDeclarationDocument* d = CurrentDeclaration();
      return d && d->View() && d->CanNavigate(id);
    });
  }
  // The clipboard commands act on the focused edit of the page; the calculator puts its result
  // into the open box.
  for (int id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO}) {
    frame.SetCommandHandler(id, [view, id] {
      if (forms::CFormView* v = view()) v->OnViewCommand(id);
    });
    frame.SetCommandRule(id, [view, id] {
      forms::CFormView* v = view();
      return v && v->ViewCommandEnabled(id);
    });
  }
  // The page shown answers the command: into its open box, else without a result to copy.
  frame.SetCommandHandler(ID_CALCULATOR, [this, view] {
    if (forms::CFormView* v = view()) v->OnViewCommand(ID_CALCULATOR);
    else app_.OnCalculator();
  });
  frame.SetCommandHandler(ID_GO_TO_PAGE, [this] {
    if (CDeclarationDocument* d = CurrentDeclaration()) d->GoToPageDialog();
  });
  frame.SetCommandRule(ID_GO_TO_PAGE, [view] { return view() != nullptr; });
  for (int member = 1; member <= 5; ++member) {
    // The five member commands must have consecutive ids starting at the family's: member 1 is the
    // family unit, and member 3, the spouse, gets ID_MEMBER_FAMILY + 2.
    const int id = ID_MEMBER_FAMILY + member - 1;
    frame.SetCommandHandler(id, [this, member] {
      if (CDeclarationDocument* d = CurrentDeclaration()) d->ShowMemberCommand(member);
    });
    frame.SetCommandRule(id, [this, member] {
      CDeclarationDocument* d = CurrentDeclaration();
      return d && d->CanShowMember(member);
    });
    // The check ticks the member shown, while the rule above decides whether a member can be
    // chosen at all.
    frame.SetCommandCheck(id, [this, member] {
      CDeclarationDocument* d = CurrentDeclaration();
      return d && d->IsMemberShown(member);
    });
  }
  // F2: from the sections tree back to the page's box, or from the page to the tree.
  frame.SetCommandHandler(ID_FOCUS_SWITCH, [&frame, view] {
    forms::CFormView* v = view();
    if (!v) return;
    CBarraApartados* bar = frame.SectionsBar();
    // With the sections bar hidden neither branch below applies, and F2 leaves the focus where it
    // is.
    const bool barShown = bar && bar->isVisible();
    if (barShown && bar->Tree()->hasFocus()) {
      // First the box that was last active is opened again. If it cannot be edited, it is
      // forgotten with -1 and the view is asked once more, now without a box to insist on.
      if (!v->EditHotBox() && v->HotBox() >= 0) {
        v->SetHotBox(-1);
        v->EditHotBox();
      }
      if (v->HotBox() < 0 && v->FindFirstEditableBox() < 0) delete v->Editor();
      // An editor's control id is its box number plus one, so the editor with id 8 leads to box 7.
      if (CEditEx* e = v->Editor()) v->GoToBox(e->GetDlgCtrlID() - 1);
      v->setFocus();
    } else if (barShown) {
      bar->Tree()->setFocus();
    }
  });
  frame.SetCommandRule(ID_FOCUS_SWITCH, [view] { return view() != nullptr; });
  // F6 and Shift+F6: the next and previous pane of the window (the page and the sections tree).
  for (int id : {ID_NEXT_PANE, ID_PREV_PANE}) {
    // With only two panes, next and previous lead to the same place, so both keys share this
    // handler. The tree takes the focus when it is visible and does not have it; otherwise the
    // page does.
    frame.SetCommandHandler(id, [&frame, view] {
      forms::CFormView* v = view();
      CBarraApartados* bar = frame.SectionsBar();
      if (!v) return;
      if (bar && bar->isVisible() && !bar->Tree()->hasFocus()) bar->Tree()->setFocus();
      else v->setFocus();
    });
    frame.SetCommandRule(id, [view] { return view() != nullptr; });
  }
  // The prompt of the box being edited stands in for the idle prompt.
  frame.SetBoxPromptProvider([this]() -> QString {
    CDeclarationDocument* d = CurrentDeclaration();
    forms::CFormView* v = d ? d->View() : nullptr;
    // An empty answer means no box is being edited and the idle prompt stands. The test also keeps
    // a negative box number from reaching GetBox below.
    if (!v || v->EditedBox() < 0 || !v->Editor()) return {};
    return QString::fromStdString(v->GetBox(v->EditedBox())->prompt);
  });
}

void CProgramAssembly::DisconnectCommands(CMainFrame& frame) {
  for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_ERRORS, ID_FILE_CLOSE, ID_EXPORT, ID_IMPORT, ID_IMPORT_LAST_YEAR,
                 ID_RESULTS_SUMMARY, ID_PERSONAL_DATA, ID_FILE_SEND, ID_FILE_PRINT, ID_FILE_PRINT_SETUP})
    frame.SetCommandHandler(id, {});
  frame.SetCommandRule(ID_FILE_SAVE, {});
  frame.SetCommandRule(ID_RESULTS_SUMMARY, {});
  frame.SetCommandRule(ID_PERSONAL_DATA, {});
  frame.SetCommandRule(ID_FILE_SEND, {});
  frame.SetCommandRule(ID_FILE_PRINT, {});
  for (int id : {ID_ZOOM_IN, ID_ZOOM_OUT, ID_FIRST_PAGE, ID_LAST_PAGE, ID_NEXT_PAGE, ID_PREV_PAGE, ID_GO_TO_PAGE,
                 ID_FOCUS_SWITCH, ID_NEXT_PANE, ID_PREV_PANE, ID_MEMBER_FAMILY, ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE,
                 ID_MEMBER_CHILD1, ID_MEMBER_CHILD2, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO}) {
    // An empty function takes the place of each one set. Handler, rule and check are cleared
    // together for the whole list, although only the member commands were given a check.
    frame.SetCommandHandler(id, {});
    frame.SetCommandRule(id, {});
    frame.SetCommandCheck(id, {});
  }
  frame.SetBoxPromptProvider({});
  frame.SetCommandHandler(ID_CALCULATOR, [this] { app_.OnCalculator(); });
}

}  // namespace app
