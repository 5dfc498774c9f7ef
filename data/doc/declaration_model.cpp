#include "data/doc/declaration_model.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace doc {

namespace {
// A saved revision no block ever has: the stored row is unknown.
constexpr std::uint64_t kUnknownRow = std::numeric_limits<std::uint64_t>::max();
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
  --model_->openTransactions_;
}

void DeclarationModel::Transaction::Commit() {
  if (std::exchange(done_, true)) return;
  if (--model_->openTransactions_ == 0) model_->CommitChanges();
}

void DeclarationModel::RollBackTo(std::size_t undoMark) {
  while (undo_.size() > undoMark) {
    const Undo& u = undo_.back();
    std::copy(u.before.begin(), u.before.end(), block_.begin() + static_cast<std::ptrdiff_t>(u.offset));
    undo_.pop_back();
  }
}

void DeclarationModel::CommitChanges() {
  if (undo_.empty()) return;
  std::size_t first = block_.size(), end = 0;
  for (const Undo& u : undo_) {
    first = std::min(first, u.offset);
    end = std::max(end, u.offset + u.before.size());
  }
  undo_.clear();
  Written({first, end - first});
}

void DeclarationModel::StoreChanged(std::size_t offset, std::span<const std::uint8_t> bytes) {
  const auto at = block_.begin() + static_cast<std::ptrdiff_t>(offset);
  if (std::equal(bytes.begin(), bytes.end(), at)) return;
  // The whole field written is kept for the rollback and announced, not only its bytes that differ.
  undo_.push_back({offset, std::vector<std::uint8_t>(at, at + static_cast<std::ptrdiff_t>(bytes.size()))});
  std::copy(bytes.begin(), bytes.end(), at);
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
  // Each run of changed bytes on its own: a rule that touches two records far apart does not
  // keep the whole block between them for its rollback.
  for (std::size_t i = 0; i < copy.size();) {
    if (copy[i] == block_[i]) {
      ++i;
      continue;
    }
    std::size_t last = i;
    for (std::size_t j = i + 1; j < copy.size() && j - last <= 16; ++j)
      if (copy[j] != block_[j]) last = j;
    StoreChanged(i, std::span<const std::uint8_t>(copy).subspan(i, last + 1 - i));
    i = last + 1;
  }
  tx.Commit();
}

bool DeclarationModel::Derive(std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (!Fits(block_.size(), offset, bytes.size())) return false;
  std::copy(bytes.begin(), bytes.end(), block_.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}


void DeclarationModel::Calculate(const std::function<void(std::span<std::uint8_t>)>& calculate) {
  if (calculate) calculate(block_);
  Recalculated();
}

void DeclarationModel::Load(std::span<const std::uint8_t> bytes) {
  undo_.clear();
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
