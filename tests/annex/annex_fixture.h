// The annex tests: the local database built from its sources once, opened as the program opens it,
// the authored message tables, the annex classes registered, scripted coded messages.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "annex/register.h"
#include "blocks/form100.h"
#include "support/member_view.h"
#include "data/db/ado.h"
#include "tools/dbsource/dbsource.h"
#include "data/db_fixture.h"
#include "support/local_db.h"
#include "support/ui_helpers.h"
#include "ui/lookup_catalogue.h"
#include "ui/message_source.h"
#include "support/model_access.h"

namespace annextest {

using qxtest::LocalDatabase;

// The data block of an open form-100 declaration, where the dialogs that read the declaration find it.
class OpenDeclaration {
 public:
  OpenDeclaration() : block(testfix::RawBlock(published_.Model())) { std::fill(block.begin(), block.end(), 0); }
  OpenDeclaration(const OpenDeclaration&) = delete;
  OpenDeclaration& operator=(const OpenDeclaration&) = delete;
  doc::DeclarationModel& Model() { return published_.Model(); }
  doc::DeclarationRef Declaration() { return published_.Declaration(); }
  // A window over this declaration, as a page is.
  QWidget* Host() { return published_.Host(); }

 private:
  qxtest::PublishedDeclaration published_;

 public:
  qxtest::BlockBytes block;
};

// What a declaration's model announces while it lives: the changes of its values, in order.
class HeardChanges : public doc::IDeclarationListener {
 public:
  explicit HeardChanges(doc::DeclarationModel& model) : model_(model), revision_(model.Revision()) {
    model_.Subscribe(this);
  }
  ~HeardChanges() override { model_.Unsubscribe(this); }
  HeardChanges(const HeardChanges&) = delete;
  HeardChanges& operator=(const HeardChanges&) = delete;
  void OnDeclarationEvent(const doc::DeclarationEvent& e) override {
    if (e.kind == doc::DeclarationChange::ValuesChanged) changes.push_back(e.range);
  }
  // How far the revision moved since the listening began.
  std::uint64_t Moves() const { return model_.Revision() - revision_; }
  // Whether one announced change covers byte `at`.
  bool Covers(std::size_t at) const {
    return std::ranges::any_of(changes, [at](const doc::ByteRange& r) { return at >= r.offset && at < r.offset + r.length; });
  }
  std::vector<doc::ByteRange> changes;

 private:
  doc::DeclarationModel& model_;
  std::uint64_t revision_;
};

class AnnexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetMessageSource(qxtest::AuthoredMessages());
    ui::SetLookupConnection(&LocalDatabase::Get());
    annex::RegisterAnnexDialogs();
  }
  void TearDown() override { ui::SetLookupConnection(nullptr); }
  qxtest::ScriptedMessages messages;
};

}  // namespace annextest
