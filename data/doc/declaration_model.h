// The open declaration without its windows: its block, the household and the member shown, and a
// revision that every change of the block moves, so that "modified" is the revision against the
// one last saved and never a flag someone has to remember to set. Every change of the block is
// made here, inside a transaction that commits (one announcement, one revision) or rolls back
// (nothing announced, the bytes as they were); readers get the block as const.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "blocks/field.h"
#include "data/doc/byte_target.h"

namespace doc {

// Members, as the shown member numbers them.
enum Member : int { kNoDeclaration = 0, kFamilyUnit = 1, kDeclarant = 2, kSpouse = 3, kChild1 = 4, kChild2 = 5 };
// The member's word in the interface language ("U.FAMILIAR", "DECLARANTE", "CÓNYUGE", "HIJO 1º",
// "HIJO 2º" in Castellano); empty for no member.
std::string MemberWord(int member);

// Bytes of the block, from its start.
struct ByteRange {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool operator==(const ByteRange&) const = default;
};

enum class DeclarationChange {
  ValuesChanged,    // `range` of the block holds new values
  MemberChanging,   // the shown member is about to change: what the views hold goes in first
  MemberChanged,    // `member` is shown now
  Recalculated,     // the calculation ran over the block
  ModifiedChanged,  // IsModified() flipped
  Closed,           // the declaration goes; the model is being destroyed
};

struct DeclarationEvent {
  DeclarationChange kind;
  ByteRange range{};
  int member = 0;
};

class IDeclarationListener {
 public:
  virtual ~IDeclarationListener() = default;
  virtual void OnDeclarationEvent(const DeclarationEvent& event) = 0;
};

struct ModelTestAccess;

class DeclarationModel final : public ByteTarget {
 public:
  explicit DeclarationModel(std::size_t blockSize);
  ~DeclarationModel();
  DeclarationModel(const DeclarationModel&) = delete;
  DeclarationModel& operator=(const DeclarationModel&) = delete;

  std::span<const std::uint8_t> Block() const { return block_; }
  // Shared by every reference to the model: it names the model while it lives and null once it
  // is destroyed, so a reference kept past the closing answers as no declaration.
  std::shared_ptr<DeclarationModel* const> Liveness() { return liveness_; }
  // The block as the views show it: the block with what showing derives laid over it (a value
  // rounded to its box's decimals, a member's marks in its own view, blanks for an absent date).
  // The boxes read it; saving, printing, filing and the calculation read Block().
  std::span<const std::uint8_t> Bytes() const override { return derived_ ? std::span<const std::uint8_t>(shown_) : std::span<const std::uint8_t>(block_); }

  // --- the one write path ---
  // Everything written while a transaction is open belongs to it: committed, the revision moves
  // once and the listeners hear one ValuesChanged over the bytes that changed; rolled back (left
  // without Commit), the bytes are put back and nobody hears anything. Transactions nest: an
  // inner one rolls back only its own writes, and only the outermost commit announces.
  class Transaction {
   public:
    explicit Transaction(DeclarationModel& model);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

   private:
    DeclarationModel* model_;
    std::size_t undoMark_;
    bool done_ = false;
  };
  // While one lives, what is written records what the program did with the declaration (the
  // printed status, the references renewed, a question answered): a change to save, yet no edit
  // of what was printed.
  class Bookkeeping {
   public:
    explicit Bookkeeping(DeclarationModel& model) : model_(&model) { ++model.bookkeeping_; }
    ~Bookkeeping() { --model_->bookkeeping_; }
    Bookkeeping(const Bookkeeping&) = delete;
    Bookkeeping& operator=(const Bookkeeping&) = delete;

   private:
    DeclarationModel* model_;
  };

  // Writes `bytes` at `offset`, in the open transaction or in one of its own; a store that changes
  // nothing moves nothing. False (nothing written) when the bytes do not lie inside the block.
  bool Store(std::size_t offset, std::span<const std::uint8_t> bytes) override;
  // A typed field of a record of the block.
  template <typename Field, typename Value>
  bool Store(const blocks::RecordDef& record, const Field& field, const Value& value) {
    Field local = field;
    local.off = 0;
    std::vector<std::uint8_t> bytes(FieldWidth(field));
    if (record.offset + field.off + bytes.size() > block_.size()) return false;
    std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(record.offset + field.off), bytes.size(), bytes.begin());
    local.set(bytes.data(), value);
    return Store(record.offset + field.off, bytes);
  }
  // A rule that writes several fields of the block as one change: `edit` works on a copy, and what
  // differs from the block afterwards is stored, in the open transaction or in one of its own.
  void Edit(const std::function<void(std::span<std::uint8_t>)>& edit);
  // A value that only showing a page derives from the stored ones: it goes into what the views
  // show, never into the block; the revision does not move and nobody is told (the page that
  // derives it is repainting already). A value stored or calculated there later replaces it.
  bool Derive(std::size_t offset, std::span<const std::uint8_t> bytes) override;
  // The calculation runs over the block: what it writes is derived from what the user gave, so the
  // revision stays; the listeners hear Recalculated. Inside a transaction it is part of it: rolled
  // back with it, and heard when it commits.
  void Calculate(const std::function<void(std::span<std::uint8_t>)>& calculate);
  // The block as read from the store (or cleared for a new declaration): the block as it is now is
  // the stored one; the listeners hear of the whole block.
  void Load(std::span<const std::uint8_t> bytes);
  // The whole block replaced by the user's doing (a wizard's copy-back, an import): one change.
  void Replace(std::span<const std::uint8_t> bytes) { Store(0, bytes.first(std::min(bytes.size(), block_.size()))); }

  // The block, its revision and edited mark: a stretch of writes taken back whole leaves them all
  // as they were (ByteTarget::BackTo).
  Waypoint Here() const override { return {block_, revision_, editedSincePrinted_}; }
  void BackTo(const Waypoint& at) override;

  // --- revision ---
  // A transaction whose writes leave every byte as it was (a value stored, then put back) moves
  // nothing and nobody hears of it.
  std::uint64_t Revision() const { return revision_; }
  bool IsModified() const { return revision_ != savedRevision_; }
  // The block as it is now is the stored one.
  void MarkSaved();
  // The stored row is not known to hold the block (a failed write): modified whatever the revision.
  void MarkUnsaved();
  // Edited since the declaration was last printed or saved: the printed references are renewed.
  // Set only here, when a transaction commits a change of the block outside bookkeeping; what is
  // typed and never committed (a dialog cancelled, a value put back) does not count. The
  // documents clear it when they have renewed the references or recorded a print, and set it
  // where their own rules count a change the block does not show.
  bool EditedSincePrinted() const { return editedSincePrinted_; }

  // The block and its edited mark as they stand, to be put back by a road that must leave the
  // declaration as it found it (a print that failed).
  class Snapshot {
   public:
    std::span<const std::uint8_t> Block() const { return block_; }

   private:
    friend class DeclarationModel;
    std::vector<std::uint8_t> block_;
    bool editedSincePrinted_ = false;
  };
  Snapshot Remember() const;
  // The block as `snapshot` holds it, read as from the store (the listeners hear of the whole
  // block), with its edited mark.
  void PutBack(const Snapshot& snapshot);

  // --- household and member ---
  // Non-zero for the members that exist: family unit, declarant, spouse, child 1, child 2.
  const std::array<std::uint8_t, 5>& Household() const { return household_; }
  bool HasMember(int member) const {
    return member >= kFamilyUnit && member <= kChild2 && household_[static_cast<std::size_t>(member - 1)] != 0;
  }
  // The household has a spouse or a first child, or a family-unit copy was made of it.
  bool HasSeveralHolders() const { return HasMember(kSpouse) || HasMember(kChild1) || familyUnitCopy_; }
  bool FamilyUnitCopy() const { return familyUnitCopy_; }
  void SetHousehold(const std::array<std::uint8_t, 5>& household, bool familyUnitCopy) {
    household_ = household;
    familyUnitCopy_ = familyUnitCopy;
  }
  void SetHouseholdMember(int member, bool exists) {
    if (member >= kFamilyUnit && member <= kChild2) household_[static_cast<std::size_t>(member - 1)] = exists ? 1 : 0;
  }
  // The member shown (1..5) and its view (1 for the family unit's).
  int ShownMember() const { return shownMember_; }
  std::uint8_t MemberView() const { return memberView_; }
  // Shows `member`: the listeners hear MemberChanging, then `settle` runs (what the owner derives
  // from the member), then they hear MemberChanged.
  void ShowMember(int member, std::uint8_t view, const std::function<void()>& settle = {});
  // Shows `member` after the household was made anew (the family data): only MemberChanged.
  void ShowMemberAnew(int member, std::uint8_t view);
  // Sets the member shown without telling anyone (opening, before any view exists).
  void SetShownMember(int member, std::uint8_t view) {
    shownMember_ = member;
    memberView_ = view;
  }
  // The filing: 1 jointly, 0 individually.
  std::uint8_t Modality() const { return modality_; }
  bool Joint() const { return modality_ == 1; }
  void SetModality(std::uint8_t modality) { modality_ = modality; }

  // The calculation ran over the block.
  void Recalculated();

  void Subscribe(IDeclarationListener* listener);
  void Unsubscribe(IDeclarationListener* listener);

 private:
  // Tests set their fixtures' bytes directly (tests/support/model_access.h); the program never does.
  friend struct ModelTestAccess;
  // The documents keep the mark by their rules of references and prints.
  friend class CProg32Doc;
  friend class CRentaDoc;
  friend class C714Doc;
  void SetEditedSincePrinted(bool edited) { editedSincePrinted_ = edited; }
  std::span<std::uint8_t> MutableBlock() {
    derived_ = false;
    return block_;
  }
  // What the views show follows the block over bytes the block changed.
  void Reveal(std::size_t offset, std::size_t length) {
    if (derived_)
      std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(offset), length,
                  shown_.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  // Bytes written directly, announced: the commit of a transaction, and the tests' fixtures.
  void Written(ByteRange range);
  void WrittenAll() { Written({0, block_.size()}); }

  template <typename Field>
  static std::size_t FieldWidth(const Field& field) {
    if constexpr (requires { field.width + 0; }) return field.width;
    else return Field::width;
  }
  void Announce(const DeclarationEvent& event);
  void Moved(bool wasModified);
  void CommitChanges();
  void RollBackTo(std::size_t undoMark);
  void StoreChanged(std::size_t offset, std::span<const std::uint8_t> bytes);

  // What a write in a transaction replaced, to be put back by a rollback.
  enum class WriteKind : std::uint8_t { Edit, Bookkeeping, Calculated };
  struct Undo {
    std::size_t offset;
    std::vector<std::uint8_t> before;
    WriteKind kind = WriteKind::Edit;
  };
  void Record(std::size_t offset, std::span<const std::uint8_t> before, WriteKind kind);
  std::vector<Undo> undo_;
  int openTransactions_ = 0;
  int bookkeeping_ = 0;
  // A calculation ran inside the open transaction: heard when it commits.
  bool recalculatedPending_ = false;

  std::vector<std::uint8_t> block_;
  // The block as shown, while anything derived lies over it.
  std::vector<std::uint8_t> shown_;
  bool derived_ = false;
  std::uint64_t revision_ = 0;
  std::uint64_t savedRevision_ = 0;
  bool editedSincePrinted_ = false;
  std::array<std::uint8_t, 5> household_{};
  bool familyUnitCopy_ = false;
  int shownMember_ = kDeclarant;
  std::uint8_t memberView_ = 0;
  std::uint8_t modality_ = 0;
  std::vector<IDeclarationListener*> listeners_;
  std::shared_ptr<DeclarationModel*> liveness_ = std::make_shared<DeclarationModel*>(this);
};

}  // namespace doc
