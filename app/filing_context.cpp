#include "app/filing_context.h"

#include <cerrno>
#include <memory>

#include "app/declaration_document.h"
#include "app/program_messages.h"
#include "data/doc/declaration_model.h"
#include "data/doc/declaration_ref.h"
#include "data/doc/renta_doc.h"
#include "data/doc/reference.h"
#include "forms/filing/filing_pages.h"
#include "forms/filing/filing_writer100.h"
#include "forms/filing/filing_writer714.h"
#include "platform/seal.h"
#include "platform/strings.h"

namespace app {

namespace {
constexpr int kStrCauseDiskFull = 96213, kStrCauseNotSaved = 96214, kStrCauseChangedElsewhere = 96215,
              kStrCauseAmountTooLarge = 96216, kStrCauseFileDiskFull = 96217;

std::string Told(int head, const QString& cause) { return platform::LoadString(head).arg(cause).toStdString(); }
}  // namespace

AsItWas Remember(doc::CProg32Doc& doc, store::DeclarationStore& store) {
  AsItWas u;
  u.declaration = doc.Model().Remember();
  u.modified = doc.IsModified();
  u.row = store.Load(doc.Key());
  u.shownMember = doc.Model().ShownMember();
  u.memberView = doc.Model().MemberView();
  return u;
}

void PutBack(doc::CProg32Doc& doc, store::DeclarationStore& store, const AsItWas& u) {
  const std::optional<store::StoredDeclaration> now = store.Load(doc.Key());
  bool rowBack = true;
  if (u.row && now && (now->block != u.row->block || now->kind != u.row->kind || now->modality != u.row->modality)) {
    const char modality = u.row->modality.empty() ? '\0' : u.row->modality.front();
    rowBack = store.WriteRow(doc.Key(), u.row->kind, modality, u.row->block,
                             store::DeclarationStore::BlockStamp(now->block));
    if (rowBack) doc.LoadFromDatabase();
    // A row that cannot be written back is a save that failed, told as one.
    else if (doc::SaveFailuresHeld* held = doc::SaveFailuresHeld::For(&doc)) held->SaveFailed(false);
  }
  doc.Model().PutBack(u.declaration);
  if (u.modified || !rowBack) doc.Model().MarkUnsaved();
  if (doc.Model().ShownMember() != u.shownMember || doc.Model().MemberView() != u.memberView) doc.Calculate(1);
}


std::string NothingDone(int head, doc::SaveFault fault) {
  const int cause = fault == doc::SaveFault::DiskFull           ? kStrCauseDiskFull
                    : fault == doc::SaveFault::ChangedElsewhere ? kStrCauseChangedElsewhere
                                                                : kStrCauseNotSaved;
  return Told(head, platform::LoadString(cause));
}

std::string NothingDone(int head, const forms::RefusedAmount& amount) {
  QString caption = QString::fromStdString(amount.caption).section(QLatin1Char('|'), 0, 0).trimmed();
  if (caption.isEmpty()) caption = QString::number(amount.position);
  return Told(head, platform::LoadString(kStrCauseAmountTooLarge).arg(caption).arg(amount.pageCode % 100));
}

std::string NothingWrittenWhole(int head, int writeError) {
  if (writeError != ENOSPC && writeError != EDQUOT && writeError != EFBIG) return {};
  return Told(head, platform::LoadString(kStrCauseFileDiskFull));
}

forms::FilingContext CFilingContextFactory::Make(int member, Purpose purpose) {
  CDeclarationDocument& d = document_;
  doc::DeclarationSession& session = d.Session();
  forms::FilingContext c;
  c.local = d.LocalDatabase();
  c.declarations = &d.services_.store.Connection();
  c.messages = &d.services_.messages;
  c.key = session.Document().Key();
  c.member = member;
  c.filingFlag = &filingFlag;
  c.language = d.Language();
  c.versionLetter = doc::GetWindowsVersionCode();
  forms::BoxTables tables{d.LocalDatabase(), d.Language(), {}, {}};
  if (purpose == Purpose::File) tables.report = [&d](int id, bool stop) { d.ShowStringMessage(id, stop); };
  // The writers read a private copy of the declaration, each member's pages scanned in that
  // member's view, whichever member the window shows.
  forms::ReadPrivateCopy(c, session.Document().Model(), session.Renta() != nullptr, std::move(tables));
  c.seal = [](const std::string& file, char* seal, int position) { return platform::SelloPos(file, seal, position); };
  return c;
}

bool CFilingContextFactory::Generate(int member, Purpose purpose, std::string& target, int mode, bool* refused) {
  forms::FilingContext c = Make(member, purpose);
  const auto run = [&](forms::CFilingFileWriter& writer) {
    writer.CallerTellsAmountRefused();
    const bool done = writer.Generate(target, mode);
    if (refused) *refused = writer.OutputRefused();
    amountRefused_ = writer.AmountRefused();
    // The writer's pages carry no texts: the box is named by its caption on the page shown.
    if (amountRefused_ && amountRefused_->caption.empty()) {
      db::CAdoRecordset texts;
      // The page code right-aligned in four characters, as the page tables write it.
      const QString page = QStringLiteral("%1").arg(amountRefused_->pageCode, 4);
      const db::Filter box = db::Filter::Eq("IndiceFich", page.toStdString()) &&
                             db::Filter::Eq("IndNumero", std::to_string(amountRefused_->position));
      if (texts.Open(db::LanguageTableName("ControlX", 7, platform::Language()), document_.LocalDatabase(), box))
        texts.GetText("TituloVent", amountRefused_->caption);
    }
    writeError_ = writer.WriteError();
    return done;
  };
  if (document_.KindByte() == store::kKindForm714) {
    forms::CFilingFileWriter714 writer(std::move(c));
    return run(writer);
  }
  forms::CFilingFileWriter100 writer(member, std::move(c));
  return run(writer);
}

}  // namespace app
