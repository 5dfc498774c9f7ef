#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <memory>

#include "blocks/form100.h"
#include "ui/declaration_of.h"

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
  d.MarkEditedSincePrinted();
  EXPECT_TRUE(first.EditedSincePrinted());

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

}  // namespace
