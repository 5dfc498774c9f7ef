// Boxes bound through a doc::FieldRef: a value typed into a box bound to the declaration's model
// is one change of it, a box bound to a dialog's working copy leaves the model alone, and what
// merely showing a box derives (a rounding, blanks for an absent date) never makes the declaration
// modified.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

#include "blocks/field.h"
#include "blocks/form100.h"
#include "data/doc/declaration_model.h"
#include "data/doc/field_ref.h"
#include "ui/box_field.h"
#include "ui/declaration_of.h"
#include "ui/double_edit.h"
#include "ui/edit_ex.h"

namespace {

constexpr std::size_t kAt = 6000;

struct Heard : doc::IDeclarationListener {
  void OnDeclarationEvent(const doc::DeclarationEvent& e) override {
    if (e.kind == doc::DeclarationChange::ValuesChanged) ranges.push_back(e.range);
  }
  std::vector<doc::ByteRange> ranges;
};

void SetAmountFormat(CBoxField& box) {
  box.StrValidac = "F12.2";
  box.width = 12;
  box.decimals = 2;
  box.shownDecimals = 2;
}

class BoxFieldRef : public ::testing::Test {
 protected:
  BoxFieldRef() : model(f100::kBlockSize) {
    model.SetShownMember(doc::kDeclarant, 0);
    ui::AttachDeclaration(page, &model, true);
    model.Subscribe(&heard);
  }
  ~BoxFieldRef() override { model.Unsubscribe(&heard); }
  double AmountAt(std::size_t at) const { return blocks::F64{at}.get(model.Block().data()); }

  doc::DeclarationModel model;
  QWidget page;
  Heard heard;
};

// Typed into a box bound to the model: stored through it, one change over the field, the revision
// moved once; the same value stored again changes nothing.
TEST_F(BoxFieldRef, AValueTypedIntoABoxBoundToTheModelIsOneChange) {
  CBoxField box;
  SetAmountFormat(box);
  CDoubleEdit edit(&box, &page);
  EXPECT_EQ(edit.Bind(doc::BindBytes(model, kAt, 8)), 8);
  const std::uint64_t before = model.Revision();
  edit.setText(QStringLiteral("1234,5"));
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(edit.StoreToData(), 1);
    EXPECT_DOUBLE_EQ(AmountAt(kAt), 1234.5) << round;
  }
  EXPECT_EQ(model.Revision(), before + 1);
  EXPECT_EQ(heard.ranges, (std::vector<doc::ByteRange>{{kAt, 8}}));
  EXPECT_TRUE(model.IsModified());
}

// A text box of a dialog bound to its working copy writes the copy; the model hears nothing until
// the dialog hands the copy over.
TEST_F(BoxFieldRef, ABoxBoundToAWorkingCopyLeavesTheModelAlone) {
  doc::WorkingCopy copy("record", 40);
  CEditEx text(10, &page);
  text.Bind(doc::BindBytes(copy, 4, 10));
  text.setText(QStringLiteral("ABC"));
  EXPECT_EQ(text.StoreToData(), 1);
  CBoxField amount;
  SetAmountFormat(amount);
  CDoubleEdit money(&amount, &page);
  money.Bind(doc::BindBytes(copy, 16, 8));
  money.setText(QStringLiteral("7"));
  EXPECT_EQ(money.StoreToData(), 1);

  EXPECT_EQ(std::string(blocks::Text{4, 10}.raw(copy.Bytes().data())), "ABC       ");
  EXPECT_DOUBLE_EQ(blocks::F64{16}.get(copy.Bytes().data()), 7.0);
  EXPECT_TRUE(heard.ranges.empty());
  EXPECT_FALSE(model.IsModified());
}

// Showing a box derives the value as shown (an amount rounded to its decimals, an absent date as
// blanks) for the views only: the declaration keeps its bytes and stays unmodified, and nothing
// is announced.
TEST_F(BoxFieldRef, ShowingABoxDerivesWithoutModifyingTheDeclaration) {
  std::vector<std::uint8_t> stored(f100::kBlockSize, 0);
  blocks::F64{kAt}.set(stored.data(), 1234.567);
  model.Load(stored);
  heard.ranges.clear();
  const std::uint64_t revision = model.Revision();

  CBoxField amount;
  SetAmountFormat(amount);
  amount.Bind(doc::BindBytes(model, kAt, 8));
  amount.UpdateText();
  EXPECT_EQ(amount.displayText, QStringLiteral("1.234,57"));
  EXPECT_EQ(AmountAt(kAt), 1234.567) << "the declaration's own value";
  EXPECT_DOUBLE_EQ(blocks::F64{0}.get(amount.Bound()), 1234.57) << "the value shown";

  CBoxField date;
  date.StrValidac = "D8";
  date.width = 8;
  date.Bind(doc::BindBytes(model, kAt + 8, 8));
  date.UpdateText();
  EXPECT_EQ(date.displayText, QStringLiteral("  /  /    "));
  EXPECT_EQ(std::string(blocks::Text{kAt + 8, 8}.raw(model.Block().data())), std::string(8, '\0'));

  EXPECT_FALSE(model.IsModified());
  EXPECT_EQ(model.Revision(), revision);
  EXPECT_TRUE(heard.ranges.empty());
}

// A box is bound only while its reference reaches bytes that are there: unbound, unbound again or
// bound beyond its target's end, it reads nothing and its edit writes nothing anywhere; rebound to a
// working copy, it writes there and not where it was bound before.
TEST_F(BoxFieldRef, AnUnboundBoxReadsAndWritesNothing) {
  doc::WorkingCopy copy("record", 16);
  const struct {
    const char* name;
    doc::FieldRef ref;
  } unbound[] = {
      {"never bound", {}},
      {"beyond the copy's end", doc::BindBytes(copy, 16, 8)},
      {"beyond the block's end", doc::BindBytes(model, f100::kBlockSize, 8)},
  };
  for (const auto& c : unbound) {
    CBoxField box;
    SetAmountFormat(box);
    CDoubleEdit edit(&box, &page);
    edit.Bind(doc::BindBytes(model, kAt, 8));
    ASSERT_TRUE(box.IsBound()) << c.name;
    edit.Bind(c.ref);
    EXPECT_FALSE(box.IsBound()) << c.name;
    EXPECT_EQ(box.Bound(), nullptr) << c.name;
    edit.setText(QStringLiteral("7"));
    EXPECT_EQ(edit.StoreToData(), 0) << c.name;
    EXPECT_FALSE(box.Store(0, std::vector<std::uint8_t>(8, 1))) << c.name;
    box.UpdateText();
    EXPECT_TRUE(box.displayText.isEmpty()) << c.name;
  }
  EXPECT_TRUE(std::all_of(copy.Bytes().begin(), copy.Bytes().end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(heard.ranges.empty());

  CBoxField box;
  SetAmountFormat(box);
  box.Bind(doc::BindBytes(model, kAt, 8));
  box.Unbind();
  EXPECT_FALSE(box.IsBound());
  box.Bind(doc::BindBytes(copy, 8, 8));
  std::uint8_t seven[8];
  blocks::F64{0}.set(seven, 7.0);
  EXPECT_TRUE(box.Store(0, seven));
  EXPECT_DOUBLE_EQ(blocks::F64{8}.get(copy.Bytes().data()), 7.0);
  EXPECT_DOUBLE_EQ(AmountAt(kAt), 0.0);
  EXPECT_TRUE(heard.ranges.empty());
  EXPECT_FALSE(model.IsModified());
}

}  // namespace
