#include "app/filing_context.h"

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

namespace app {

forms::FilingContext CFilingContextFactory::Make(int member, Purpose purpose) {
  CDeclarationDocument& d = document_;
  doc::DeclarationSession& session = d.Session();
  forms::FilingContext c;
  c.local = d.LocalDatabase();
  c.declarations = &d.services_.store.Connection();
  c.messages = &d.services_.messages;
  // The writers read a private copy of the declaration: building the pages changes nothing in the
  // open one, whichever pages were shown.
  const doc::DeclarationModel& open = session.Document().Model();
  auto copy = std::make_shared<doc::DeclarationModel>(open.Block().size());
  copy->SetHousehold(open.Household(), open.FamilyUnitCopy());
  copy->SetModality(open.Modality());
  copy->SetShownMember(open.ShownMember(), open.MemberView());
  copy->Load(open.Block());
  const doc::DeclarationRef declaration(copy.get(), session.Renta() != nullptr);
  c.block = copy->Block();
  c.key = session.Document().Key();
  c.member = member;
  c.filingFlag = &filingFlag;
  // Both records follow the member they are built for while their pages are scanned, whichever
  // member the window shows: a row counts, and a page goes on over further sheets, by its holder.
  if (session.Renta())
    c.showMember = [copy](int m) {
      const int before = copy->ShownMember();
      copy->SetShownMember(m, m == doc::kFamilyUnit ? 1 : 0);
      return before;
    };
  c.language = d.Language();
  c.versionLetter = doc::GetWindowsVersionCode();
  forms::BoxTables tables{d.LocalDatabase(), d.Language(), {}, declaration};
  if (purpose == Purpose::File) tables.report = [&d](int id, bool stop) { d.ShowStringMessage(id, stop); };
  c.pages = [copy, pages = forms::BindingTableFilingPages(tables, {}, declaration)](int code, int m) {
    return pages(code, m);
  };
  c.seal = [](const std::string& file, char* seal, int position) { return platform::SelloPos(file, seal, position); };
  return c;
}

bool CFilingContextFactory::Generate(int member, Purpose purpose, std::string& target, int mode, bool* refused) {
  forms::FilingContext c = Make(member, purpose);
  const auto run = [&](forms::CFilingFileWriter& writer) {
    const bool done = writer.Generate(target, mode);
    if (refused) *refused = writer.OutputRefused();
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
