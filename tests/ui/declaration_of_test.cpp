#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

#include "blocks/form100.h"
#include "ui/box_field.h"
#include "ui/declaration_of.h"
#include "ui/titular_edit.h"
#include "support/model_access.h"

namespace {

TEST(DeclarationOf, WindowsFindTheDeclarationTheyWereOpenedOver) {
  doc::DeclarationModel first(f100::kBlockSize), second(16);
  first.SetHousehold({1, 1, 1, 0, 0}, false);
  first.SetShownMember(doc::kSpouse, 0);
  QWidget page, other;
  ui::AttachDeclaration(page, &first, true);
  ui::AttachDeclaration(other, &second, false);
  QDialog dialog(&page);
  auto* edit = new QLineEdit(&dialog);

  const doc::DeclarationRef d = ui::DeclarationOf(edit);
  EXPECT_EQ(d.Model(), &first);
  EXPECT_EQ(d.ShownMember(), doc::kSpouse);
  EXPECT_TRUE(d.HouseholdHas(doc::kSpouse));
  EXPECT_TRUE(d.HouseholdHasSeveralHolders());

  // A form-714 declaration answers the form-100 questions as none.
  const doc::DeclarationRef p = ui::DeclarationOf(&other);
  EXPECT_EQ(p.Model(), &second);
  EXPECT_EQ(p.Form100Block(), nullptr);
  EXPECT_EQ(p.ShownMember(), doc::kNoDeclaration);

  // A window opened over nothing reaches no declaration.
  QDialog alone;
  EXPECT_FALSE(ui::DeclarationOf(&alone));
  EXPECT_FALSE(ui::DeclarationOf(nullptr));
}

TEST(DeclarationOf, AModelThatGoesFirstIsForgottenAndANewAttachReplacesTheOld) {
  QWidget page;
  auto model = std::make_unique<doc::DeclarationModel>(f100::kBlockSize);
  ui::AttachDeclaration(page, model.get(), true);
  doc::DeclarationModel next(f100::kBlockSize);
  ui::AttachDeclaration(page, &next, true);
  EXPECT_EQ(ui::DeclarationOf(&page).Model(), &next);
  ui::AttachDeclaration(page, model.get(), true);
  model.reset();
  EXPECT_FALSE(ui::DeclarationOf(&page)) << "no dangling model";
  ui::AttachDeclaration(page, nullptr, false);
  EXPECT_FALSE(ui::DeclarationOf(&page));
}

// A window keeps the reference it was handed after its opener went; once the declaration closes,
// every copy of it answers as none rather than reach a model that is gone.
TEST(DeclarationOf, EveryCopyOfAReferenceSeesTheDeclarationClose) {
  auto model = std::make_unique<doc::DeclarationModel>(f100::kBlockSize);
  model->SetHousehold({1, 1, 1, 0, 0}, false);
  const doc::DeclarationRef handed(model.get(), true);
  const doc::DeclarationRef copy = handed;
  QWidget dialog;
  ui::AttachDeclaration(dialog, copy);
  ASSERT_EQ(copy.Form100(), model.get());
  model.reset();
  for (const doc::DeclarationRef& r : {handed, copy, ui::DeclarationOf(&dialog)}) {
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Model(), nullptr);
    EXPECT_EQ(r.Form100Block(), nullptr);
    EXPECT_FALSE(r.IsForm100());
    EXPECT_FALSE(r.HouseholdHas(doc::kSpouse));
    EXPECT_EQ(r.ShownMember(), doc::kNoDeclaration);
  }
}

// A holder typed into a box of the declaration's block is written through its model: the model
// hears the byte and is modified; the same holder typed again later changes nothing.
TEST(DeclarationOf, AHolderTypedIntoTheBlockIsHeardByTheModel) {
  struct Heard : doc::IDeclarationListener {
    void OnDeclarationEvent(const doc::DeclarationEvent& e) override {
      if (e.kind == doc::DeclarationChange::ValuesChanged) ranges.push_back(e.range);
    }
    std::vector<doc::ByteRange> ranges;
  } heard;
  doc::DeclarationModel model(f100::kBlockSize);
  model.SetHousehold({1, 1, 1, 0, 0}, false);
  model.SetShownMember(doc::kFamilyUnit, 0);
  QWidget page;
  ui::AttachDeclaration(page, &model, true);
  constexpr std::size_t kAt = 6000;
  CBoxField box;
  box.Bind(doc::BindBytes(model, kAt, 1));
  CTitularEdit edit(&box, &page);
  model.Subscribe(&heard);
  // Each time a name of its own, ended by Tab ("CC" typed at once names nobody).
  for (int round = 0; round < 2; ++round) {
    QTest::keyClick(&edit, Qt::Key_C);
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(model.Block()[kAt], ui::kHolderSpouse) << round;
  }
  EXPECT_EQ(heard.ranges, (std::vector<doc::ByteRange>{{kAt, 1}}));
  EXPECT_TRUE(model.IsModified());
  model.Unsubscribe(&heard);
}

}  // namespace
