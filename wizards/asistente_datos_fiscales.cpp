/*
 * Imports a file of fiscal data through a wizard. The constructor reads the file, makes a page for
 * each run of its records, puts the pages the layout knows first and hands those to the frame.
 * What is to be passed on gathers in `transfer_`, keyed by the final page numbers. Finish asks for
 * confirmation and has the last page collected; PageCollected then saves the texts, applies the
 * transfer and opens the review. SetMember has to come before Finish, since the saved row and the
 * review both go by the member.
 */
#include "wizards/asistente_datos_fiscales.h"

#include <algorithm>

#include "blocks/family_entries.h"
#include "blocks/form100.h"
#include "data/db/ado.h"
#include "platform/icons.h"
#include "ui/messages.h"
#include "wizards/datos_fiscales_incorporados_dlg.h"
#include "wizards/df_trabajo.h"
#include "wizards/fiscal_helpers.h"
#include "wizards/fiscal_layout_db.h"
#include "wizards/progreso_importacion_dlg.h"

namespace fiscal {

// Made on the first call and the same object for every caller, so what one import leaves in it the
// next one finds.
ImportSession& SharedImportSession() {
  static ImportSession session;
  return session;
}

// Empty when the block is shorter than a whole form or `k` is outside 0 to 4.
std::string ImportEnvironment::RegionText(int k) const {
  const blocks::Text field = f100::wizard_personal::RegionCode(k);
  if (block.size() < f100::kBlockSize || k < 0 || k > 4) return {};
  return std::string(field.raw(block.data()));
}

// Exactly two digits count: "07" gives 7, while "7", "7 " or an empty text gives 0.
int ImportEnvironment::Region(int k) const {
  const std::string text = RegionText(k);
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return 0;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// The members' fields follow the holder's, 9 bytes each: member 2 starts 18 bytes after it. The
// holder (0) is refused here like any other number outside 1 to 4.
std::string ImportEnvironment::MemberNif(int member) const {
  if (block.size() < f100::kBlockSize || member < 1 || member > 4) return {};
  const blocks::Text nif{f100::family::HolderNif.off + 9u * static_cast<std::size_t>(member), 9};
  return std::string(nif.raw(f100::record(block.data(), f100::Family)));
}

}  // namespace fiscal

namespace {
constexpr const char* kFinishQuestion = "100P053";
constexpr const char* kTable = "DATOSFISC";
constexpr std::size_t kKeyWidth = 50;
}  // namespace

CAsistenteDatosFiscales::CAsistenteDatosFiscales(const QString& caption, const QString& path, bool& failed,
                                                 const fiscal::ImportEnvironment& environment, QWidget* parent,
                                                 int startPage, bool withoutEndRecordTaken)
    : CAsistente(caption, parent, startPage), env_(environment) {
  // Without a session from the caller the wizard uses its own, so the later steps need no null
  // check.
  if (!env_.session) env_.session = &ownSession_;
  // Stays true on the early return below, which leaves the wizard without pages; the caller has to
  // look at it before running the wizard.
  failed = true;
  layout_ = fiscal::LoadLayout(env_.local, env_.language);
  if (!ReadFile(path, withoutEndRecordTaken)) return;

  // One page per run of records of one kind, in file order.
  for (const fiscal::Run& run : file_.runs) {
    auto page = std::make_unique<CDFTrabajo>(QString::fromStdString(run.key));
    page->owner = this;
    for (std::size_t r : run.records) page->lines.push_back(file_.records[r].line);
    slots_[static_cast<std::size_t>(slotCount_++)] = std::move(page);
  }
  // The pages of the kinds of DFListas<L> come first, in its order; the others are never shown.
  const std::vector<std::size_t> placed = fiscal::PlacePages(file_, layout_);
  // Slot 0 stays empty: run r was put in slot r + 1. With three runs and `placed` = {2, 0}, slots
  // 3 and 1 move to 1 and 2, and the leftover slot 2 becomes 3; only the first two are added to
  // the frame below.
  std::array<std::unique_ptr<CDFTrabajo>, fiscal::kPageSlots> ordered{};
  int next = 1;
  for (std::size_t run : placed) ordered[static_cast<std::size_t>(next++)] = std::move(slots_[run + 1]);
  for (int k = 1; k < slotCount_; ++k)
    if (slots_[static_cast<std::size_t>(k)]) ordered[static_cast<std::size_t>(next++)] = std::move(slots_[static_cast<std::size_t>(k)]);
  slots_ = std::move(ordered);
  for (int k = 1; k < slotCount_; ++k) {
    CDFTrabajo* page = slots_[static_cast<std::size_t>(k)].get();
    page->pageNumber = k;
    // Taken after the reordering, so that a key's index is its page's final number.
    transfer_.pageKeys[static_cast<std::size_t>(k)] = page->Key().toStdString();
    if (k <= static_cast<int>(placed.size())) AddPage(page);
  }
  failed = false;
}

CAsistenteDatosFiscales::~CAsistenteDatosFiscales() {
  // `slots_` owns the pages although the frame shows them as child widgets. Deleted here, each one
  // leaves its parent, and the frame's own destruction no longer finds it.
  for (auto& page : slots_) page.reset();
}

bool CAsistenteDatosFiscales::ReadFile(const QString& path, bool withoutEndRecordTaken) {
  std::optional<fiscal::FiscalFile> read;
  {
    // The inner block ends the progress window before any message about the file is shown.
    CProgresoImportacionDlg progress;
    read = fiscal::OpenFiscalFile(path, layout_, nullptr, [this, &progress](int percent) {
      progressShown_.push_back(percent);
      progress.SetPos(percent);
      progress.PumpMessages();
    }, withoutEndRecordTaken);
    progress.Close();
  }
  if (!read) return false;
  // A file without records would make a wizard without pages.
  if (read->runs.empty()) {
    fiscal::ShowStringMessage(fiscal::kMsgDamaged);
    return false;
  }
  file_ = std::move(*read);
  return true;
}

// The member given here becomes part of the saved row's key.
void CAsistenteDatosFiscales::SetMember(int member, int memberRegion, int householdRegion) {
  transfer_.member = member;
  transfer_.memberRegion = memberRegion;
  transfer_.householdRegion = householdRegion;
}

// Does nothing until Finish has set `finishing`, nor for a page other than the last. Saving
// precedes FreeListings because it still reads the pages' lines.
void CAsistenteDatosFiscales::PageCollected(const CDFTrabajo* page) {
  if (page != LastPage() || !finishing) return;
  SaveFiscalData();
  ApplyFiscalData();
  FreeListings();
  ShowReview();
}

// Null also for a number in range whose slot holds no page.
CDFTrabajo* CAsistenteDatosFiscales::Slot(int k) const {
  return k >= 1 && k < fiscal::kPageSlots ? slots_[static_cast<std::size_t>(k)].get() : nullptr;
}

int CAsistenteDatosFiscales::OnCommand(int id, int code) {
  if (code != ui::kBnClicked) return CAsistente::OnCommand(id, code);
  switch (id) {
    case kIdWizFinish: {
      if (ui::ShowMessage(this, QString::fromLatin1(kFinishQuestion), platform::kIconAsterisk) != kAnsAceptar) {
        if (CDFTrabajo* last = LastPage()) last->OnSetActive();
        return 1;
      }
      // Set before OnKillActive, as PageCollected ignores the last page until then.
      finishing = true;
      if (CDFTrabajo* last = LastPage()) last->OnKillActive();
      Session().fundCount = transfer_.fundCount;
      Session().disabledNifCount = transfer_.disabledCount;
      // Only ever raised here: an import without the mark leaves an earlier one standing.
      if (transfer_.spouseRegimeMark) Session().spouseRegimeUsed = true;
      if (env_.markIncorporated) env_.markIncorporated();
      return CAsistente::OnCommand(id, code);
    }
    // Escape comes here too, through the frame's reject().
    case kIdCancel:
      FreeListings();
      return CAsistente::OnCommand(id, code);
    default:
      return CAsistente::OnCommand(id, code);
  }
}

// Takes in the pages that are never shown as well, in slot order, and adds no separator between
// lines.
std::string CAsistenteDatosFiscales::IncorporatedText() const {
  std::string text;
  for (int k = 1; k < slotCount_; ++k)
    for (const std::string& line : slots_[static_cast<std::size_t>(k)]->Incorporated()) text += line;
  return text;
}

std::string CAsistenteDatosFiscales::NotIncorporatedText() const {
  std::string text;
  for (int k = 1; k < slotCount_; ++k)
    for (const std::string& line : slots_[static_cast<std::size_t>(k)]->NotIncorporated()) text += line;
  return text;
}

// Replaces the member's row for this declaration: the old rows are deleted and the new one
// appended in one transaction, committed only when every step succeeded.
bool CAsistenteDatosFiscales::SaveFiscalData() {
  if (!env_.declarations) return false;
  const std::string yes = IncorporatedText(), no = NotIncorporatedText();
  std::string key = env_.declarationKey.substr(0, kKeyWidth);
  // The key is compared and stored at its full width: a 9-character key gets 41 spaces, a longer
  // one than 50 is cut.
  key.resize(kKeyWidth, ' ');
  const db::Filter row = db::Filter::Eq("CLAVE", key) && db::Filter::Eq("SUJETODECLA", std::int64_t{transfer_.member});
  db::Transaction transaction(*env_.declarations);
  {
    db::CAdoRecordset rs;
    if (rs.Open(kTable, env_.declarations, row))
      for (rs.MoveFirst(); rs.IsNotAtEnd(); rs.MoveNext())
        if (!rs.DeleteCurrent()) return false;
    // Open's own result does not stop the save; only a recordset that is not open does.
    if (!rs.IsOpen()) return false;
  }
  db::CAdoRecordset rs;
  // Opened just to append: none of its rows is read.
  rs.Open(kTable, env_.declarations, db::Filter::Eq("SUJETODECLA", std::int64_t{-1}));
  if (!rs.IsOpen()) return false;
  rs.SetDefaultBlockSize(0);
  // A view, not a copy: `yes` and `no` must live until the row is appended.
  auto bytes = [](const std::string& s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  const bool ok = rs.PrepareNewRow() && rs.AddPendingValue("CLAVE", key) &&
                  rs.AddPendingInt("SUJETODECLA", transfer_.member) && rs.AddPendingBlob("FICHEROSI", bytes(yes)) &&
                  rs.AddPendingInt("TAMANOFICHEROSI", static_cast<std::int64_t>(yes.size())) &&
                  rs.AddPendingBlob("FICHERONO", bytes(no)) &&
                  rs.AddPendingInt("TAMANOFICHERONO", static_cast<std::int64_t>(no.size())) && rs.AppendPendingRow();
  return ok && transaction.Commit();
}

void CAsistenteDatosFiscales::ApplyFiscalData() {
  if (env_.apply) env_.apply(transfer_, Session());
}

void CAsistenteDatosFiscales::ShowReview() {
  if (!env_.declarations) return;
  // The review counts members from one higher than the transfer: member 0 is passed as 1. An empty
  // block goes as null.
  fiscal_review::ShowIncorporatedFiscalData(env_.declarations, env_.declarationKey,
                                            env_.block.empty() ? nullptr : env_.block.data(), transfer_.member + 1,
                                            env_.runModal);
}

void CAsistenteDatosFiscales::FreeListings() {
  for (int k = 1; k < slotCount_; ++k) slots_[static_cast<std::size_t>(k)]->FreeListings();
}
