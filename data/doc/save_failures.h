// A command that tells a failed save as its own failure (a print, a filing: "nothing was printed:
// the disk is full") holds the store's reports while it runs: the engine's errors on the
// declarations database and the save's own message (WIN090, or ALM008 for a row another copy
// changed) wait in the scope instead of reaching the user one box each. A command that has told
// the user drops them; otherwise they are shown as the scope ends, as a save would have shown
// them, or go on to a scope around it.
#pragma once

#include <string>
#include <vector>

#include "data/db/ado.h"
#include "data/db/beside_store.h"
#include "data/store/store.h"

namespace doc {

class CProg32Doc;

// Why a save did not write the declaration's row.
enum class SaveFault { None, DiskFull, ChangedElsewhere, NotWritten };

class SaveFailuresHeld final : private db::ErrorReporter {
 public:
  // Holds the failures of the saves of `doc`, whose rows `store` keeps.
  SaveFailuresHeld(const CProg32Doc& doc, store::DeclarationStore& store);
  ~SaveFailuresHeld() override;
  SaveFailuresHeld(const SaveFailuresHeld&) = delete;
  SaveFailuresHeld& operator=(const SaveFailuresHeld&) = delete;

  // Why a write failed while held (a save, or the engine's own error on a write on the way: the
  // findings the validation writes, the findings it deletes); None when none failed.
  SaveFault Fault() const;
  // The command told the user: nothing held is shown.
  void Drop();

  // The scope holding the saves of `doc`, if any; a save that fails tells it instead of the user.
  static SaveFailuresHeld* For(const CProg32Doc* doc);
  void SaveFailed(bool changedElsewhere);

 private:
  void Report(const db::DbError& error) override { errors_.push_back(error); }
  void SeriousWriteFailure() override { previous_.SeriousWriteFailure(); }
  // What stands in the way is told at once: the command's own message cannot say it. A file the
  // disk had no room for waits with the engine's errors: the command's message says the disk is
  // full.
  void FileInTheWay(const std::string& path, db::BesideFault why) override;
  // Told at once, in the user's words: the command's own message cannot say it.
  void ColumnsMissing(const std::string& store, const std::string& columns) override {
    previous_.ColumnsMissing(store, columns);
    stopped_ = true;
  }

  const CProg32Doc& doc_;
  store::DeclarationStore& store_;
  db::ErrorReporter& previous_;
  SaveFailuresHeld* outer_;
  std::vector<db::DbError> errors_;
  std::vector<db::StoppingFile> full_;
  // A save did not write (its own message is due), and why.
  bool saveFailed_ = false;
  bool changedElsewhere_ = false;
  // A file in the way, or a column the store lacks, stopped a write (told at once).
  bool stopped_ = false;
};

}  // namespace doc
