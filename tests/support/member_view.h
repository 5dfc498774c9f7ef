// A form-100 declaration model of the test's own, attached to a window (Host()) as the page view
// attaches its document's: the dialogs a test opens over the host work on it, as those the program
// opens over a page do. The helpers that set parts of a model (the member shown and the household)
// write into the model they are given or published to.
#pragma once

#include <array>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include <QWidget>

#include "blocks/form100.h"
#include "data/doc/declaration_ref.h"
#include "ui/declaration_of.h"

namespace qxtest {

// The members a view is given (declarant, spouse and children present or not), for the
// households the tests use most.
inline constexpr std::array<int, 5> kSingle{1, 1, 0, 0, 0}, kAlone = kSingle, kCouple{1, 1, 1, 0, 0},
                                    kFamily{1, 1, 1, 1, 1};

// The bytes of a published declaration's block, compared and copied as the tests' byte vectors.
// Not copied: `auto before = decl.bytes` must not compile into a second view of the same bytes.
struct BlockBytes : std::span<std::uint8_t> {
  BlockBytes(std::span<std::uint8_t> bytes) : std::span<std::uint8_t>(bytes) {}
  BlockBytes(const BlockBytes&) = delete;
  BlockBytes& operator=(const std::vector<std::uint8_t>& from) {
    std::copy_n(from.begin(), std::min(from.size(), size()), begin());
    return *this;
  }
  operator std::vector<std::uint8_t>() const { return {begin(), end()}; }
  friend bool operator==(const BlockBytes& a, const BlockBytes& b) { return std::ranges::equal(a, b); }
  friend bool operator==(const BlockBytes& a, const std::vector<std::uint8_t>& b) { return std::ranges::equal(a, b); }
};

class PublishedDeclaration {
 public:
  // A form-100 model of its own; a second one made while the first lives shares the first's, so
  // that a fixture's and a test's views of one declaration agree.
  PublishedDeclaration() {
    if (!Living().empty()) {
      model_ = Living().back();
      return;
    }
    own_ = std::make_unique<doc::DeclarationModel>(f100::kBlockSize);
    model_ = own_.get();
    Living().push_back(model_);
  }
  // Over a model the test has (an open document's).
  explicit PublishedDeclaration(doc::DeclarationModel& model) : model_(&model) {}
  // A window over the declaration: the dialogs a test opens with it as their parent work on it,
  // as those the program opens over a page do.
  QWidget* Host() {
    if (!host_) {
      host_ = std::make_unique<QWidget>();
      ui::AttachDeclaration(*host_, model_, true);
    }
    return host_.get();
  }
  ~PublishedDeclaration() {
    host_.reset();
    if (own_) std::erase(Living(), own_.get());
    own_.reset();
  }
  PublishedDeclaration(const PublishedDeclaration&) = delete;
  PublishedDeclaration& operator=(const PublishedDeclaration&) = delete;
  doc::DeclarationModel& Model() { return *model_; }
  doc::DeclarationRef Declaration() { return {model_, true}; }
  bool Owned() const { return own_ != nullptr; }

 private:
  // The test's own models, the latest last (test code: one thread, one test at a time).
  static std::vector<doc::DeclarationModel*>& Living() {
    static std::vector<doc::DeclarationModel*> living;
    return living;
  }
  std::unique_ptr<doc::DeclarationModel> own_;
  doc::DeclarationModel* model_ = nullptr;
  std::unique_ptr<QWidget> host_;
};

class MemberView {
 public:
  // `household`: family unit, declarant, spouse, child 1, child 2 (non-zero for the members that exist).
  MemberView(int shown, std::array<int, 5> household) { Set(shown, household); }
  // The same over a model the test has (an open document's), restored when the view goes.
  MemberView(doc::DeclarationModel& model, int shown, std::array<int, 5> household) : published_(model) {
    Set(shown, household);
  }
  ~MemberView() {
    published_.Model().SetHousehold(saved_, savedUnitCopy_);
    published_.Model().SetShownMember(savedShown_, savedView_);
  }
  void Show(int member) { published_.Model().SetShownMember(member, published_.Model().MemberView()); }
  void SetExists(int member, bool exists) { published_.Model().SetHouseholdMember(member, exists); }
  doc::DeclarationModel& Model() { return published_.Model(); }
  doc::DeclarationRef Declaration() { return published_.Declaration(); }
  QWidget* Host() { return published_.Host(); }
  MemberView(const MemberView&) = delete;
  MemberView& operator=(const MemberView&) = delete;

 private:
  void Set(int shown, std::array<int, 5> household) {
    doc::DeclarationModel& m = published_.Model();
    saved_ = m.Household();
    savedUnitCopy_ = m.FamilyUnitCopy();
    savedShown_ = m.ShownMember();
    savedView_ = m.MemberView();
    std::array<std::uint8_t, 5> h{};
    for (std::size_t i = 0; i < h.size(); ++i) h[i] = household[i] != 0 ? 1 : 0;
    m.SetHousehold(h, false);
    m.SetShownMember(shown, savedView_);
  }

  PublishedDeclaration published_;
  std::array<std::uint8_t, 5> saved_{};
  bool savedUnitCopy_ = false;
  int savedShown_ = 0;
  std::uint8_t savedView_ = 0;
};

// A test's shown member and household, kept beside a declaration's model: once published to a
// model (Publish), assigning one shows it there at once.
class ShownSlot {
 public:
  explicit ShownSlot(int value = 1) : value_(value) {}
  ShownSlot& operator=(int value) {
    value_ = value;
    if (model_) model_->SetShownMember(value, model_->MemberView());
    return *this;
  }
  operator int() const { return value_; }
  void Follow(doc::DeclarationModel* model) const { model_ = model; }

 private:
  int value_;
  mutable doc::DeclarationModel* model_ = nullptr;
};

class HouseholdSlot {
 public:
  explicit HouseholdSlot(std::array<std::uint8_t, 5> value = {}) : value_(value) {}
  HouseholdSlot& operator=(const std::array<std::uint8_t, 5>& value) {
    value_ = value;
    if (model_) model_->SetHousehold(value, model_->FamilyUnitCopy());
    return *this;
  }
  const std::array<std::uint8_t, 5>& Value() const { return value_; }
  std::uint8_t operator[](std::size_t i) const { return value_[i]; }
  void Follow(doc::DeclarationModel* model) const { model_ = model; }

 private:
  std::array<std::uint8_t, 5> value_;
  mutable doc::DeclarationModel* model_ = nullptr;
};

// Puts both into `model`, which they follow from then on.
inline void Publish(doc::DeclarationModel& model, const HouseholdSlot& household, const ShownSlot& shown) {
  household.Follow(&model);
  shown.Follow(&model);
  model.SetHousehold(household.Value(), model.FamilyUnitCopy());
  model.SetShownMember(shown, model.MemberView());
}

}  // namespace qxtest
