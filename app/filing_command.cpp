// The filing command (57612) of an open declaration: the member whose file is written (form 100),
// the declaration calculated, saved and validated (findings open "Avisos y errores" in filing
// mode, from which the file may still be written), the file named in the filing dialog, written
// beside its final name and moved into place only when it is whole, then the paper copy and the
// immediate filing the user asked for.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/filing_command.h"

#include "app/app_texts.h"
#include "app/declaration_document.h"
#include "app/filing_context.h"
#include "app/print_command.h"
#include "app/program_messages.h"
#include "app/version_info.h"
#include "checks/avisos_model.h"
#include "blocks/form100.h"
#include "blocks/form714.h"
#include "data/doc/renta_doc.h"
#include "data/doc/save_failures.h"
#include "data/util/utilities.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/filing/filing_pages.h"
#include "forms/filing/filing_writer100.h"
#include "forms/filing/filing_writer714.h"
#include "forms/print/member_selection_dlg.h"
#include "platform/icons.h"
#include "platform/moved_together.h"
#include "platform/partial_file.h"
#include "platform/seal.h"
#include "platform/strings.h"

namespace app {

namespace {

constexpr int kFileCommandPrint = 57607;

// The first eight characters of an identification number without blanks, "0000000" when empty.
std::string DefaultFileName(std::string_view nif) {
  std::string name;
  for (char c : nif) {
    if (c == '\0') break;
    if (c != ' ') name += c;
  }
  if (name.empty()) name = "0000000";
  return name.substr(0, 8);
}

// How a declaration was filed, kept with it for the index: a filing file written, filed at once.
constexpr std::uint8_t kFiledFile = 1, kFiledAtOnce = 2;

// The view a target member is validated in, as the print takes it: the joint return for the
// family unit, the member's own return otherwise (both spouses: each their own). Never the view
// shown, which belongs to another member as often as not.
std::uint8_t ViewOf(int member) { return member == doc::kFamilyUnit ? 1 : 0; }

}  // namespace

std::unique_ptr<platform::PartialFile> CFilingCommand::WriteFilingFile(int member, const QString& path) {
  DocumentServices& services_ = document_.services_;
  // Written beside the chosen name, to be moved into place once whole: a failed or interrupted
  // write leaves no file that looks like a filing file.
  const std::string finalPath = path.toStdString();
  auto partial = std::make_unique<platform::PartialFile>(finalPath);
  if (!partial->IsOpen()) {
    outputFailed_ = true;
    // As the writer says it when it cannot open its file: in the interface language, naming the folder.
    std::string folder = std::filesystem::path(finalPath).parent_path().string();
    if (folder.empty()) folder.assign(1, '.');
    services_.messages.Plain(
        platform::LoadString(forms::kStrOutputRefused).arg(QString::fromStdString(folder)).toStdString(), kIconWarning);
    return nullptr;
  }
  // The writer opens by name what was made here, and only that.
  std::string target = partial->OpenName();
  bool refused = false;
  if (filing_.Generate(member, CFilingContextFactory::Purpose::File, target, forms::kFilingCreate, &refused))
    return partial;
  outputFailed_ = true;
  // A file that could not be opened was told already, with its folder: one message. An amount
  // too large for its box is named.
  if (!refused)
    TellNotFiled(filing_.AmountRefused() ? NothingDone(kStrNotFiled, *filing_.AmountRefused())
                                         : NothingWrittenWhole(kStrNotFiled, filing_.WriteError()));
  return nullptr;
}

bool CFilingCommand::PlaceFilingFiles(std::span<const platform::Placement> files) {
  SetBackUnendedFilings(files);
  int error = 0;
  std::vector<platform::KeptAt> kept;
  if (platform::MoveIntoPlaceTogether(files, &error, &kept)) return true;
  outputFailed_ = true;
  std::string told = error == platform::kSameEntry
                         ? platform::LoadString(kStrNotFiled).arg(platform::LoadString(kStrCauseSameFile)).toStdString()
                         : NothingWrittenWhole(kStrNotFiled, error);
  if (told.empty()) told = platform::LoadString(forms::kStrFilingFailed).toStdString();
  // A file that stood at a chosen name and could not go back to it is where it was kept: said, so
  // that the user finds it.
  for (const platform::KeptAt& k : kept)
    told += "\n\n" + platform::LoadString(kStrEarlierFileKept)
                          .arg(QDir::toNativeSeparators(QString::fromStdString(k.finalPath)),
                               QDir::toNativeSeparators(QString::fromStdString(k.keptPath)))
                          .toStdString();
  TellNotFiled(told);
  return false;
}

// A filing of both spouses' files that ended between its moves (its program killed) left the
// earlier declarant's file aside and the new one in its place: before anything moves into those
// folders, such a filing is set back, so that the files there are a pair again, and the user is
// told which names hold their earlier files again and where an earlier file is kept whose name
// someone has changed since.
void CFilingCommand::SetBackUnendedFilings(std::span<const platform::Placement> files) {
  std::vector<std::string> folders;
  for (const platform::Placement& p : files) {
    const std::string folder = QFileInfo(QString::fromStdString(p.finalPath)).absolutePath().toStdString();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  QStringList told;
  bool kept = false;
  for (const std::string& folder : folders) {
    const platform::UnendedGroups done = platform::FinishUnendedGroups(folder);
    if (!done.setBack.empty()) {
      QStringList names;
      for (const std::string& name : done.setBack) names << QDir::toNativeSeparators(QString::fromStdString(name));
      told << platform::LoadString(kStrUnendedFilingSetBack).arg(names.join(QLatin1Char('\n')));
    }
    kept = kept || !done.kept.empty();
    for (const platform::KeptAt& k : done.kept)
      told << platform::LoadString(kStrEarlierFileKept)
                  .arg(QDir::toNativeSeparators(QString::fromStdString(k.finalPath)),
                       QDir::toNativeSeparators(QString::fromStdString(k.keptPath)));
  }
  if (!told.isEmpty())
    document_.services_.messages.Plain(told.join(QStringLiteral("\n\n")).toStdString(), kept ? kIconWarning : kIconInfo);
}

// A full disk is said; string 73 for any other cause.
void CFilingCommand::TellNotFiled(std::string told) {
  if (told.empty()) told = platform::LoadString(forms::kStrFilingFailed).toStdString();
  document_.services_.messages.Plain(told, kIconWarning);
}

// The filing's state, from the member chosen to the immediate filing.
struct CFilingCommand::FilingRun {
  FilingRun(CDeclarationDocument& document, CFilingContextFactory& filing)
      : doc(document.Session().Document()),
        renta(document.Session().Renta()),
        services(document.services_),
        filingFlag(filing.filingFlag),
        form100(renta != nullptr),
        remembered(form100 ? renta->ShownMember() : 0) {}

  // Form 100 shows again the member and view shown before the filing; the target stays the
  // member chosen, in that member's view. The calculation lays out the member-view figures of the
  // member shown: a row the filing saved while it showed another member is saved again as the
  // declaration is shown, with the references it carries.
  void Restore() const {
    if (!form100) return;
    if (renta->CanShowMember(remembered)) renta->ShowMember(remembered);
    if (!saved || doc.IsModified()) return;
    doc.Calculate(1);
    const std::optional<store::StoredDeclaration> row = services.store.Load(doc.Key());
    if (row && !std::ranges::equal(row->block, doc.Block())) doc.SaveKeepingReferences();
  }
  bool Save() {
    saved = true;
    return doc.SaveToDatabase();
  }

  doc::CProg32Doc& doc;
  doc::CRentaDoc* const renta;
  DocumentServices& services;
  int& filingFlag;
  const bool form100;
  const int remembered;
  int target = 0;
  bool bothSpouses = false;
  // The row was written on the way.
  bool saved = false;
  // The file name the filing dialog offers.
  std::string name;
  std::optional<forms::CDlgInternet> files;
  bool paper = false;
  bool immediate = false;
  QString path;
  QString spousePath;
};

bool CFilingCommand::Run() {
  CDeclarationDocument::BusyScope busy(document_);
  FilingRun run(document_, filing_);
  outputFailed_ = false;
  // However the filing ends, the next print's dot code is a print's, not a filing's.
  const struct FilingFlagClear {
    int& flag;
    ~FilingFlagClear() { flag = 0; }
  } clearFlag{run.filingFlag};
  if (run.form100) {
    if (!ChooseMember(run)) return false;
  } else {
    run.name = DefaultFileName(f714::personal::Nif.raw(run.doc.Block().data() + f714::Personal.offset));
  }
  if (!SaveAndValidate(run)) return false;
  if (!ChooseFile(run)) return false;
  if (!WriteFiles(run)) return false;
  ReportWhereFilesWent(run);
  if (run.paper) PrintPaperCopy(run);
  // Every file written deleted at the immediate-filing dialog: nothing was filed, and nothing
  // counts a file (the declaration is put back as the filing found it).
  if (run.immediate && !FileImmediately(run)) {
    run.Restore();
    return false;
  }
  CUtilities::IncrementUsageCounters(run.services.store.Connection(), run.form100 ? 100 : 714, false, true, false);
  run.Restore();
  return true;
}

// Form 100: the member (or both spouses) whose file is written, calculated and shown.
bool CFilingCommand::ChooseMember(FilingRun& run) {
  doc::CRentaDoc& renta = *run.renta;
  // Calculated before the member is chosen, as for a print: the dialog offers both spouses'
  // files only while their request to compensate holds.
  run.doc.CommitPendingBoxEdit();
  run.doc.Calculate(1);
  forms::CSeleccionDeclaracionImprimirDlg::Declaration d;
  d.block = run.doc.Block();
  d.household = renta.Household();
  d.shownMember = run.remembered;
  d.hasErrors = [this](int member) { return document_.PrintMemberHasErrors(member); };
  forms::CSeleccionDeclaracionImprimirDlg select(std::move(d), 1, CProgramMessages::Parent());
  select.EnsureCreated();
  if (run.services.runModal(select) != ui::IDOK || select.member < 1) {
    run.Restore();
    return false;
  }
  run.target = select.member;
  run.bothSpouses = run.target == 6;
  if (run.bothSpouses) run.target = 2;
  renta.SetTargetMember(run.target, ViewOf(run.target));
  run.doc.Calculate(1);
  renta.ShowMember(run.target);
  run.name = DefaultFileName(f100::family::HolderNif(run.target - 1).raw(run.doc.Block().data() + f100::Family.offset));
  return true;
}

// The declaration saved and validated; findings open "Avisos y errores" in filing mode, from
// which the file may still be written.
bool CFilingCommand::SaveAndValidate(FilingRun& run) {
  run.doc.CommitPendingBoxEdit();
  run.filingFlag = 1;
  if (run.form100 && !run.Save()) {
    run.Restore();
    return false;
  }
  if (run.form100 && run.bothSpouses) run.renta->SetTargetMember(6, ViewOf(6));
  const int v = run.doc.ValidateDeclaration(run.form100 ? 1 : 0);
  // A save, or findings, the validation could not write (a full disk): nothing is filed; the
  // document tells why.
  if (const doc::SaveFailuresHeld* held = doc::SaveFailuresHeld::For(&run.doc);
      held && held->Fault() != doc::SaveFault::None) {
    run.filingFlag = 0;
    run.Restore();
    return false;
  }
  if (v == 0) {
    const int ending = document_.RunAvisosErrores(true);
    if (ending != checks::kAvisosWriteFile) {
      run.filingFlag = 0;
      if (ending != checks::kAvisosJumped) run.Restore();
      return false;
    }
  } else if (v != 1) {
    run.filingFlag = 0;
    run.Restore();
    return false;
  }
  if (!run.Save()) {
    run.filingFlag = 0;
    run.Restore();
    return false;
  }
  return true;
}

// The filing dialog: the file's name and folder, the paper copy and the immediate filing.
bool CFilingCommand::ChooseFile(FilingRun& run) {
  DocumentServices& services = run.services;
  forms::CDlgInternet& files = run.files.emplace(
      QString::fromLatin1(run.form100 ? "100" : "714"), QString::fromStdString(run.name),
      QString::fromStdString(services.shell.FilingFolder()), services.shell.RemoteMode(), CProgramMessages::Parent());
  if (run.form100 && run.bothSpouses)
    files.SetSpouseFileName(QString::fromStdString(
        DefaultFileName(f100::family::SpouseNif(1).raw(run.doc.Block().data() + f100::Family.offset))));
  if (services.runModal(files) != ui::IDOK || files.GetPathName().isEmpty()) {
    run.filingFlag = 0;
    run.Restore();
    return false;
  }
  run.paper = files.printCopy != 0;
  run.immediate = files.immediateFiling != 0;
  return true;
}

// The member's file, then for both spouses the spouse's, each calculated and shown first. Both
// spouses' files are a pair, the declarant's relying on the spouse's: both are written whole
// before either takes its name, and they take their names together or not at all.
bool CFilingCommand::WriteFiles(FilingRun& run) {
  if (run.renta) run.renta->SetSecondPaperCopy(false);
  const QString path = run.files->GetPathName();
  std::vector<std::unique_ptr<platform::PartialFile>> written;
  std::vector<platform::Placement> placements;
  const auto write = [&](int member, const QString& file) {
    written.push_back(WriteFilingFile(member, file));
    if (!written.back()) return false;
    placements.push_back({written.back().get(), file.toStdString()});
    return true;
  };
  bool whole = write(run.form100 ? run.target : 0, path);
  QString spousePath;
  if (whole && run.form100 && run.bothSpouses && run.files->TakeSpouseFile()) {
    run.renta->SetTargetMember(doc::kSpouse, ViewOf(doc::kSpouse));
    run.doc.Calculate(1);
    run.renta->ShowMember(3);
    spousePath = run.files->GetPathName();
    run.filingFlag = 1;
    whole = write(doc::kSpouse, spousePath);
  }
  run.filingFlag = 0;
  if (!whole || !PlaceFilingFiles(placements)) {
    run.Restore();
    return false;
  }
  if (!spousePath.isEmpty()) run.renta->SetTargetMember(6, ViewOf(6));
  run.path = path;
  run.spousePath = spousePath;
  return true;
}

// The declaration of `member` (form 100; form 714 its own) marked as filed `how`: a record of
// the program's doing, no edit of what was printed.
void CFilingCommand::MarkFiled(FilingRun& run, int member, std::uint8_t how) {
  doc::DeclarationModel& model = run.doc.Model();
  const doc::DeclarationModel::Bookkeeping filed(model);
  if (!run.form100) {
    model.Store(f714::Head, f714::FilingMark, how);
  } else if (member >= 1 && member <= 5) {
    // One mark for the declaration: the most any filing of its members did.
    const std::uint8_t was = f100::personal::FilingMark.get(f100::record(model.Block().data(), f100::Personal));
    model.Store(f100::Personal, f100::personal::FilingMark, std::max(was, how));
  }
}

// Where the file (and the spouse's) went; the next filing starts in that folder.
void CFilingCommand::ReportWhereFilesWent(FilingRun& run) {
  DocumentServices& services = run.services;
  {
    doc::DeclarationModel::Transaction filed(run.doc.Model());
    MarkFiled(run, run.target, kFiledFile);
    if (!run.spousePath.isEmpty()) MarkFiled(run, doc::kSpouse, kFiledFile);
    filed.Commit();
  }
  // The declaration filed is kept, as its row holds it: closing it asks nothing more.
  run.doc.ClearNewNotSaved();
  run.doc.SaveKeepingReferences();
  services.shell.SetFilingFolder(QFileInfo(run.path).absolutePath().toStdString());
  QString where = QDir::toNativeSeparators(run.path);
  if (!run.spousePath.isEmpty()) where += QLatin1Char('\n') + QDir::toNativeSeparators(run.spousePath);
  services.messages.Plain(platform::LoadString(forms::kStrFilingWritten).arg(where).toStdString(), kIconInfo);
}

// The paper copy of the filed declaration, through the print command.
void CFilingCommand::PrintPaperCopy(FilingRun& run) {
  DocumentServices& services = run.services;
  if (run.renta) run.renta->SetSecondPaperCopy(true);
  print_.SetInternetCopy(true);
  if (services.shell.CommandEnabled(kFileCommandPrint)) services.shell.RunCommand(kFileCommandPrint);
  print_.SetInternetCopy(false);
  if (run.renta) run.renta->SetSecondPaperCopy(false);
}

// The immediate filing of each file written: counted and marked only once its filing page was
// opened (a page that could not be opened filed nothing).
bool CFilingCommand::FileImmediately(FilingRun& run) {
  DocumentServices& services = run.services;
  bool filedAtOnce = false, kept = false;
  const std::pair<const QString*, int> files[] = {{&run.path, run.target}, {&run.spousePath, doc::kSpouse}};
  for (const auto& [file, member] : files) {
    if (file->isEmpty()) continue;
    forms::CPresentacionTelematicaDeclaracionDlg present(run.form100 ? 2 : 3, GetProductVersion(), CProgramMessages::Parent());
    present.fileName = *file;
    present.EnsureCreated();
    const bool opened = services.runModal(present) == ui::IDOK;
    kept = kept || QFileInfo::exists(*file);
    if (!opened) continue;
    CUtilities::IncrementUsageCounters(services.store.Connection(), run.form100 ? 100 : 714, false, false, true);
    MarkFiled(run, member, kFiledAtOnce);
    filedAtOnce = true;
  }
  if (filedAtOnce) run.doc.SaveKeepingReferences();
  return kept;
}

}  // namespace app
