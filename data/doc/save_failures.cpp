#include "data/doc/save_failures.h"

#include <sqlite3.h>

#include <algorithm>

#include "data/doc/document.h"

namespace doc {

namespace {
// The scopes open, innermost last: a print run inside a filing holds inside the filing's scope.
std::vector<SaveFailuresHeld*>& Open() {
  static std::vector<SaveFailuresHeld*> open;
  return open;
}
}  // namespace

SaveFailuresHeld::SaveFailuresHeld(const CProg32Doc& doc, store::DeclarationStore& store)
    : doc_(doc), store_(store), previous_(store.Connection().Reporter()), outer_(For(&doc)) {
  store_.Connection().SetReporter(this);
  Open().push_back(this);
}

SaveFailuresHeld::~SaveFailuresHeld() {
  std::erase(Open(), this);
  store_.Connection().SetReporter(&previous_);
  for (const db::DbError& e : errors_) previous_.Report(e);
  for (const db::StoppingFile& f : full_) previous_.FileInTheWay(f.path, f.why);
  if (!saveFailed_) return;
  if (outer_) {
    if (!outer_->saveFailed_) outer_->saveFailed_ = true, outer_->changedElsewhere_ = changedElsewhere_;
    return;
  }
  store_.Messages().Coded(changedElsewhere_ ? kSaveConflictCode : kSaveFailedCode, MessageIcon::Stop);
}

void SaveFailuresHeld::FileInTheWay(const std::string& path, db::BesideFault why) {
  // Told in place of the engine's error, it fails the write as that error did.
  if (why == db::BesideFault::NoRoom) full_.push_back({path, why});
  else previous_.FileInTheWay(path, why), stopped_ = true;
}

void SaveFailuresHeld::Drop() {
  errors_.clear();
  full_.clear();
  saveFailed_ = changedElsewhere_ = stopped_ = false;
}

SaveFailuresHeld* SaveFailuresHeld::For(const CProg32Doc* doc) {
  for (auto it = Open().rbegin(); it != Open().rend(); ++it)
    if (&(*it)->doc_ == doc) return *it;
  return nullptr;
}

void SaveFailuresHeld::SaveFailed(bool changedElsewhere) {
  if (saveFailed_) return;
  saveFailed_ = true;
  changedElsewhere_ = changedElsewhere;
}

SaveFault SaveFailuresHeld::Fault() const {
  if (saveFailed_ && changedElsewhere_) return SaveFault::ChangedElsewhere;
  // The engine names a full disk by its own code, whichever write met it first (often the
  // journal's, before the row's).
  const auto engine = [&](auto pred) { return std::any_of(errors_.begin(), errors_.end(), pred); };
  if (!full_.empty() || engine([](const db::DbError& e) { return e.Serious() && (-e.number & 0xff) == SQLITE_FULL; }))
    return SaveFault::DiskFull;
  if (saveFailed_ || stopped_ || engine([](const db::DbError& e) { return e.Serious(); })) return SaveFault::NotWritten;
  return SaveFault::None;
}

}  // namespace doc
