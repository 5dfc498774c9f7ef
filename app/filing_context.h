// The one place that fills a filing writer's context from the open declaration: the print's dot
// code and the filing file read the same block, key, member, language and page tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/doc/declaration_model.h"
#include "data/doc/document.h"
#include "data/doc/save_failures.h"
#include "data/store/store.h"
#include "forms/filing/filing_writer.h"
#include "forms/filing/sheet_list_writer.h"

namespace app {

class CDeclarationDocument;

// The open declaration as it stands and as its row stores it. The validations on the way to a
// print or a filing (the member dialog's too) save the declaration, renewing the references of the
// members not printed yet (stamped with the time) and laying out the figures of the member
// validated: an output that fails or is cancelled at any of its windows puts both back, and
// changes nothing.
struct AsItWas {
  doc::DeclarationModel::Snapshot declaration;
  bool modified = false;
  std::optional<store::StoredDeclaration> row;
  // The member whose figures the block lays out, and the view.
  int shownMember = 0;
  std::uint8_t memberView = 0;
};
AsItWas Remember(doc::CProg32Doc& doc, store::DeclarationStore& store);
// The row written back when the output's saves changed it, the document reading it as its own
// again, then the block as it stood, modified as it was. A row that cannot be written back stays
// the validation's: the block is then marked modified, to be saved over it. A member shown since
// (a finding jumped to) has its figures laid out again.
void PutBack(doc::CProg32Doc& doc, store::DeclarationStore& store, const AsItWas& u);

// What a print or a filing that did not happen tells, in one message: the head (string
// kStrNotPrinted or kStrNotFiled, "%1" the cause) and why.
inline constexpr int kStrNotPrinted = 96211, kStrNotFiled = 96212;
// Why both spouses' files were not filed: their names lead to one file. Where a file that stood at
// a chosen name was left when it could not be put back ("%1" its name, "%2" where it is).
inline constexpr int kStrCauseSameFile = 96218, kStrEarlierFileKept = 96219;
// An earlier filing into the folder that ended between its files has been set back ("%1" the
// names, one a line).
inline constexpr int kStrUnendedFilingSetBack = 96228;
// A save on the way that did not write.
std::string NothingDone(int head, doc::SaveFault fault);
// An amount too large for its box: the box named by its caption and page.
std::string NothingDone(int head, const forms::RefusedAmount& amount);
// The output file not written whole: errno's code of the write (a full disk is said so; any other
// code gives an empty text: the caller's own message stands).
std::string NothingWrittenWhole(int head, int writeError);

class CFilingContextFactory {
 public:
  explicit CFilingContextFactory(CDeclarationDocument& document) : document_(document) {}

  // The dot code of a print builds the record only; a filing file also reports a page table it
  // cannot read.
  enum class Purpose { DotCode, File };
  forms::FilingContext Make(int member, Purpose purpose);
  // The record of `member` (form 100; form 714 its declarant) by the writer of the declaration's
  // form: into `target` as text (forms::kFilingTextOnly) or into the file `target` names.
  // `refused` tells whether the file could not be opened (the user was told why). An amount too
  // large for its box is not told here: the caller says what did not happen and names the box
  // (AmountRefused); WriteError keeps why the file could not be written whole.
  bool Generate(int member, Purpose purpose, std::string& target, int mode, bool* refused = nullptr);
  const std::optional<forms::RefusedAmount>& AmountRefused() const { return amountRefused_; }
  int WriteError() const { return writeError_; }

  // Set while a filing file is being written; the writers read and clear it.
  int filingFlag = 0;

 private:
  CDeclarationDocument& document_;
  std::optional<forms::RefusedAmount> amountRefused_;
  int writeError_ = 0;
};

}  // namespace app
