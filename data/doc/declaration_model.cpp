#include "data/doc/declaration_model.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/texts.h"

namespace doc {

std::string MemberWord(int member) {
  static constexpr int kWords[] = {147, 188, 190, 195, 197};
  return member >= kFamilyUnit && member <= kChild2 ? platform::Text(kWords[member - kFamilyUnit]) : std::string();
}

namespace {
// A saved revision no block ever has: the stored row is unknown.
constexpr std::uint64_t kUnknownRow = std::numeric_limits<std::uint64_t>::max();

// Calls `run(offset, size)` for each run of bytes where `now` differs from `was`. Runs closer than
// 16 bytes go as one: a rule that touches two records far apart does not keep the whole block
// between them, nor a field's every byte apart.
template <class Run>
void ForEachChangedRun(std::span<const std::uint8_t> now, std::span<const std::uint8_t> was, Run run) {
  for (std::size_t i = 0; i < now.size();) {
    if (now[i] == was[i]) {
      ++i;
      continue;
    }
    std::size_t last = i;
    for (std::size_t j = i + 1; j < now.size() && j - last <= 16; ++j)
      if (now[j] != was[j]) last = j;
    run(i, last + 1 - i);
    i = last + 1;
  }
}

}  // namespace

DeclarationModel::DeclarationModel(std::size_t blockSize) : block_(blockSize, 0) {}

DeclarationModel::~DeclarationModel() {
  Announce({DeclarationChange::Closed});
  *liveness_ = nullptr;
}

DeclarationModel::Transaction::Transaction(DeclarationModel& model) : model_(&model), undoMark_(model.undo_.size()) {
  ++model.openTransactions_;
}

DeclarationModel::Transaction::~Transaction() {
  if (done_) return;
  model_->RollBackTo(undoMark_);
  // Rolled back whole: a calculation inside it was undone with it, and nobody heard of it.
  if (--model_->openTransactions_ == 0) model_->recalculatedPending_ = false;
}

void DeclarationModel::Transaction::Commit() {
  if (std::exchange(done_, true)) return;
  if (--model_->openTransactions_ == 0) model_->CommitChanges();
}

void DeclarationModel::RollBackTo(std::size_t undoMark) {
  while (undo_.size() > undoMark) {
    const Undo& u = undo_.back();
    std::copy(u.before.begin(), u.before.end(), block_.begin() + static_cast<std::ptrdiff_t>(u.offset));
    Reveal(u.offset, u.before.size());
    undo_.pop_back();
  }
}

void DeclarationModel::CommitChanges() {
  const bool recalculated = std::exchange(recalculatedPending_, false);
  const std::vector<Undo> undo = std::exchange(undo_, {});
  // The bytes the transaction's own writes touched (the calculation's follow from them).
  std::size_t first = block_.size(), end = 0;
  for (const Undo& u : undo) {
    if (u.kind == WriteKind::Calculated) continue;
    first = std::min(first, u.offset);
    end = std::max(end, u.offset + u.before.size());
  }
  bool changed = false, edited = false;
  if (first < end) {
    // What those bytes held before the transaction: the first write's copy of a byte is its
    // value from before, so the copies are laid from the last write to the first.
    std::vector<std::uint8_t> before(block_.begin() + static_cast<std::ptrdiff_t>(first),
                                     block_.begin() + static_cast<std::ptrdiff_t>(end));
    for (auto u = undo.rbegin(); u != undo.rend(); ++u) {
      const std::size_t from = std::max(u->offset, first), to = std::min(u->offset + u->before.size(), end);
      for (std::size_t i = from; i < to; ++i) before[i - first] = u->before[i - u->offset];
    }
    for (const Undo& u : undo) {
      if (u.kind == WriteKind::Calculated) continue;
      for (std::size_t i = u.offset; i < u.offset + u.before.size(); ++i) {
        if (block_[i] == before[i - first]) continue;
        changed = true;
        edited = edited || u.kind == WriteKind::Edit;
        break;
      }
    }
  }
  if (changed) {
    if (edited) editedSincePrinted_ = true;
    Written({first, end - first});
  }
  if (recalculated) Recalculated();
}

void DeclarationModel::Record(std::size_t offset, std::span<const std::uint8_t> before, WriteKind kind) {
  undo_.push_back({offset, std::vector<std::uint8_t>(before.begin(), before.end()), kind});
}

void DeclarationModel::StoreChanged(std::size_t offset, std::span<const std::uint8_t> bytes) {
  const auto at = block_.begin() + static_cast<std::ptrdiff_t>(offset);
  if (std::equal(bytes.begin(), bytes.end(), at)) return;
  // The whole field written is kept for the rollback and announced, not only its bytes that differ.
  Record(offset, std::span<const std::uint8_t>(block_).subspan(offset, bytes.size()),
         bookkeeping_ > 0 ? WriteKind::Bookkeeping : WriteKind::Edit);
  std::copy(bytes.begin(), bytes.end(), at);
  Reveal(offset, bytes.size());
}

bool DeclarationModel::Store(std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (!Fits(block_.size(), offset, bytes.size())) return false;
  Transaction tx(*this);
  StoreChanged(offset, bytes);
  tx.Commit();
  return true;
}

void DeclarationModel::Edit(const std::function<void(std::span<std::uint8_t>)>& edit) {
  std::vector<std::uint8_t> copy = block_;
  edit(copy);
  Transaction tx(*this);
  // Each run of changed bytes on its own, for a rollback that keeps only what changed.
  ForEachChangedRun(copy, block_, [&](std::size_t at, std::size_t size) {
    StoreChanged(at, std::span<const std::uint8_t>(copy).subspan(at, size));
  });
  tx.Commit();
}

bool DeclarationModel::Derive(std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (!Fits(block_.size(), offset, bytes.size())) return false;
  if (!derived_) {
    if (std::equal(bytes.begin(), bytes.end(), block_.begin() + static_cast<std::ptrdiff_t>(offset))) return true;
    shown_ = block_;
    derived_ = true;
  }
  std::copy(bytes.begin(), bytes.end(), shown_.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}


void DeclarationModel::Calculate(const std::function<void(std::span<std::uint8_t>)>& calculate) {
  const std::vector<std::uint8_t> before = block_;
  if (calculate) calculate(block_);
  // What the calculation changed is shown as it left it; inside a transaction it goes with the
  // transaction's writes on a rollback.
  ForEachChangedRun(block_, before, [&](std::size_t at, std::size_t size) {
    Reveal(at, size);
    if (openTransactions_ > 0)
      Record(at, std::span<const std::uint8_t>(before).subspan(at, size), WriteKind::Calculated);
  });
  if (openTransactions_ == 0) {
    Recalculated();
    return;
  }
  recalculatedPending_ = true;
}

void DeclarationModel::Load(std::span<const std::uint8_t> bytes) {
  undo_.clear();
  derived_ = false;
  shown_.clear();
  std::fill(block_.begin(), block_.end(), 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), block_.size()), block_.begin());
  const bool was = IsModified();
  if (++revision_ == kUnknownRow) revision_ = 0;
  savedRevision_ = revision_;
  Announce({DeclarationChange::ValuesChanged, {0, block_.size()}});
  Moved(was);
}

void DeclarationModel::Written(ByteRange range) {
  const bool was = IsModified();
  if (++revision_ == kUnknownRow) revision_ = 0;
  Announce({DeclarationChange::ValuesChanged, range});
  Moved(was);
}

DeclarationModel::Snapshot DeclarationModel::Remember() const {
  Snapshot s;
  s.block_ = block_;
  s.editedSincePrinted_ = editedSincePrinted_;
  return s;
}

void DeclarationModel::PutBack(const Snapshot& snapshot) {
  Load(snapshot.block_);
  editedSincePrinted_ = snapshot.editedSincePrinted_;
}

void DeclarationModel::BackTo(const Waypoint& at) {
  // Only between writes, over the very bytes of then: a change made meanwhile by anyone stays one.
  if (openTransactions_ > 0 || at.bytes != block_) return;
  const bool was = IsModified();
  revision_ = at.revision;
  editedSincePrinted_ = at.edited;
  Moved(was);
}

void DeclarationModel::MarkSaved() {
  const bool was = IsModified();
  savedRevision_ = revision_;
  Moved(was);
}

void DeclarationModel::MarkUnsaved() {
  const bool was = IsModified();
  savedRevision_ = kUnknownRow;
  Moved(was);
}

void DeclarationModel::Moved(bool wasModified) {
  if (wasModified != IsModified()) Announce({DeclarationChange::ModifiedChanged});
}

void DeclarationModel::ShowMember(int member, std::uint8_t view, const std::function<void()>& settle) {
  Announce({DeclarationChange::MemberChanging, {}, shownMember_});
  shownMember_ = member;
  memberView_ = view;
  if (settle) settle();
  Announce({DeclarationChange::MemberChanged, {}, member});
}

void DeclarationModel::ShowMemberAnew(int member, std::uint8_t view) {
  shownMember_ = member;
  memberView_ = view;
  Announce({DeclarationChange::MemberChanged, {}, member});
}

void DeclarationModel::Recalculated() { Announce({DeclarationChange::Recalculated, {0, block_.size()}}); }

void DeclarationModel::Subscribe(IDeclarationListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void DeclarationModel::Unsubscribe(IDeclarationListener* listener) { std::erase(listeners_, listener); }

void DeclarationModel::Announce(const DeclarationEvent& event) {
  // A listener may leave while it hears (a view closed by the event): a copy is walked, and a
  // listener gone meanwhile is skipped.
  const std::vector<IDeclarationListener*> now = listeners_;
  for (IDeclarationListener* l : now)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->OnDeclarationEvent(event);
}

}  // namespace doc
