// The declaration model: one write path that moves the revision only when bytes change, the
// modified state derived from the revision, typed events in order, listeners that leave while
// they hear, and the registration of the declaration worked on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "blocks/field.h"
#include "data/doc/overflow_warning.h"
#include "data/doc/declaration_model.h"

namespace {

using doc::ByteRange;
using doc::DeclarationChange;
using doc::DeclarationEvent;
using doc::DeclarationModel;

struct Recorder : doc::IDeclarationListener {
  void OnDeclarationEvent(const DeclarationEvent& e) override {
    events.push_back(e);
    if (onEvent) onEvent(e);
  }
  std::vector<DeclarationChange> Kinds() const {
    std::vector<DeclarationChange> k;
    for (const DeclarationEvent& e : events) k.push_back(e.kind);
    return k;
  }
  std::vector<DeclarationEvent> events;
  std::function<void(const DeclarationEvent&)> onEvent;
};

constexpr blocks::RecordDef kRecord{"R", 16, 32};

TEST(DeclarationModel, StoresMoveTheRevisionOnlyWhenBytesChange) {
  Recorder r;  // outlives the model, which tells it of its closing
  DeclarationModel m(64);
  m.Subscribe(&r);
  const std::vector<std::uint8_t> two{7, 8};
  struct Case {
    const char* what;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
    bool accepted;
    std::uint64_t revision;  // after the store
  };
  const Case cases[] = {
      {"new bytes", 10, two, true, 1},
      {"the same bytes again", 10, two, true, 1},
      {"the last bytes of the block", 62, two, true, 2},
      {"one byte past the end", 63, two, false, 2},
      {"an offset past the end", 65, {}, false, 2},
      {"nothing at the end", 64, {}, true, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.Store(c.offset, c.bytes), c.accepted) << c.what;
    EXPECT_EQ(m.Revision(), c.revision) << c.what;
  }
  EXPECT_EQ(m.Block()[10], 7);
  EXPECT_EQ(m.Block()[63], 8);
  EXPECT_EQ(m.Block()[0], 0) << "nothing outside the range was written";
  ASSERT_EQ(r.events.size(), 3u) << "two value changes and one modified flip";
  EXPECT_EQ(r.events[0].kind, DeclarationChange::ValuesChanged);
  EXPECT_EQ(r.events[0].range, (ByteRange{10, 2}));
  EXPECT_EQ(r.events[1].kind, DeclarationChange::ModifiedChanged);
  EXPECT_EQ(r.events[2].range, (ByteRange{62, 2}));
}

TEST(DeclarationModel, TypedStoresWriteTheFieldOfTheRecord) {
  Recorder r;  // outlives the model, which tells it of its closing
  DeclarationModel m(64);
  m.Subscribe(&r);
  EXPECT_TRUE(m.Store(kRecord, blocks::F64{8}, 12.5));
  EXPECT_DOUBLE_EQ(blocks::F64{8}.get(m.Block().data() + kRecord.offset), 12.5);
  EXPECT_TRUE(m.Store(kRecord, blocks::Text{0, 4}, std::string_view("AB")));
  EXPECT_EQ(blocks::Text({0, 4}).raw(m.Block().data() + kRecord.offset).substr(0, 2), "AB");
  EXPECT_TRUE(m.Store(kRecord, blocks::U8{20}, std::uint8_t{3}));
  EXPECT_FALSE(m.Store(kRecord, blocks::F64{60}, 1.0)) << "beyond the block";
  std::vector<ByteRange> ranges;
  for (const DeclarationEvent& e : r.events)
    if (e.kind == DeclarationChange::ValuesChanged) ranges.push_back(e.range);
  EXPECT_EQ(ranges, (std::vector<ByteRange>{{24, 8}, {16, 4}, {36, 1}}));
  EXPECT_EQ(m.Revision(), 3u);
}

TEST(DeclarationModel, ModifiedIsTheRevisionAgainstTheSavedOne) {
  Recorder r;  // outlives the model, which tells it of its closing
  DeclarationModel m(8);
  m.Subscribe(&r);
  EXPECT_FALSE(m.IsModified());
  const std::uint8_t one = 1;
  m.Store(0, {&one, 1});
  EXPECT_TRUE(m.IsModified());
  m.Store(1, {&one, 1});
  m.MarkSaved();
  EXPECT_FALSE(m.IsModified());
  m.MarkSaved();
  m.MarkUnsaved();
  EXPECT_TRUE(m.IsModified()) << "a failed write leaves it modified without a change";
  m.MarkSaved();
  const std::vector<std::uint8_t> same(m.Block().begin(), m.Block().begin() + 2);
  m.Store(0, same);
  EXPECT_FALSE(m.IsModified()) << "storing what is there is no change";
  int flips = 0;
  for (const DeclarationEvent& e : r.events) flips += e.kind == DeclarationChange::ModifiedChanged;
  EXPECT_EQ(flips, 4) << "announced once per flip, not per change";
}

TEST(DeclarationModel, ShowingAMemberAnnouncesBeforeAndAfterAroundItsSettling) {
  Recorder r;
  DeclarationModel m(8);
  m.SetShownMember(doc::kDeclarant, 0);
  m.Subscribe(&r);
  int seenWhileSettling = 0;
  m.ShowMember(doc::kFamilyUnit, 1, [&] { seenWhileSettling = m.ShownMember(); });
  EXPECT_EQ(seenWhileSettling, doc::kFamilyUnit);
  ASSERT_EQ(r.Kinds(), (std::vector<DeclarationChange>{DeclarationChange::MemberChanging, DeclarationChange::MemberChanged}));
  EXPECT_EQ(r.events[0].member, doc::kDeclarant) << "the member left";
  EXPECT_EQ(r.events[1].member, doc::kFamilyUnit);
  EXPECT_EQ(m.MemberView(), 1);
  m.ShowMemberAnew(doc::kSpouse, 0);
  EXPECT_EQ(r.Kinds().back(), DeclarationChange::MemberChanged);
  EXPECT_EQ(r.events.size(), 3u);
}

TEST(DeclarationModel, HouseholdAnswers) {
  DeclarationModel m(8);
  EXPECT_FALSE(m.HasMember(doc::kDeclarant));
  EXPECT_FALSE(m.HasSeveralHolders());
  m.SetHousehold({0, 1, 0, 0, 0}, false);
  EXPECT_TRUE(m.HasMember(doc::kDeclarant));
  EXPECT_FALSE(m.HasMember(0));
  EXPECT_FALSE(m.HasMember(6));
  EXPECT_FALSE(m.HasSeveralHolders());
  m.SetHousehold({0, 1, 0, 0, 0}, true);
  EXPECT_TRUE(m.HasSeveralHolders()) << "a family-unit copy";
  m.SetHousehold({0, 1, 0, 1, 0}, false);
  EXPECT_TRUE(m.HasSeveralHolders()) << "a first child";
}

TEST(DeclarationModel, ListenersMayLeaveWhileTheyHearAndHearTheClosing) {
  Recorder leaving, staying, gone;
  auto m = std::make_unique<DeclarationModel>(8);
  leaving.onEvent = [&](const DeclarationEvent&) {
    m->Unsubscribe(&leaving);
    m->Unsubscribe(&gone);
  };
  m->Subscribe(&leaving);
  m->Subscribe(&leaving);  // once only
  m->Subscribe(&gone);
  m->Subscribe(&staying);
  m->Calculate({});
  EXPECT_EQ(leaving.events.size(), 1u);
  EXPECT_TRUE(gone.events.empty()) << "left before its turn";
  m->Calculate({});
  EXPECT_EQ(leaving.events.size(), 1u);
  m.reset();
  EXPECT_EQ(staying.Kinds(),
            (std::vector<DeclarationChange>{DeclarationChange::Recalculated, DeclarationChange::Recalculated,
                                            DeclarationChange::Closed}));
}

TEST(OverflowWarning, IsTakenOnceUntilArmedAgain) {
  doc::overflow_warning::Arm();
  EXPECT_TRUE(doc::overflow_warning::TakeArmed());
  EXPECT_FALSE(doc::overflow_warning::TakeArmed());
  EXPECT_FALSE(doc::overflow_warning::Armed());
  doc::overflow_warning::Arm();
  EXPECT_TRUE(doc::overflow_warning::Armed());
}

}  // namespace

namespace {

TEST(DeclarationModel, ATransactionAnnouncesOneChangeWhenItCommitsAndNothingWhenItRollsBack) {
  Recorder r;
  DeclarationModel m(64);
  m.Subscribe(&r);
  const std::vector<std::uint8_t> a{1, 2}, b{3};
  {
    DeclarationModel::Transaction tx(m);
    m.Store(4, a);
    m.Store(40, b);
    {
      DeclarationModel::Transaction inner(m);
      m.Store(20, b);
      inner.Commit();  // joins the outer one: nothing heard yet
    }
    EXPECT_TRUE(r.events.empty()) << "nothing is heard before the outermost commit";
    tx.Commit();
  }
  ASSERT_EQ(r.Kinds(), (std::vector{DeclarationChange::ValuesChanged, DeclarationChange::ModifiedChanged}));
  EXPECT_EQ(r.events[0].range, (ByteRange{4, 37})) << "one change over every byte the transaction wrote";
  EXPECT_EQ(m.Revision(), 1u);

  r.events.clear();
  const std::vector<std::uint8_t> saved(m.Block().begin(), m.Block().end());
  {
    DeclarationModel::Transaction tx(m);
    m.Store(4, b);
    m.Edit([](std::span<std::uint8_t> block) { block[50] = 9; });
    {
      DeclarationModel::Transaction inner(m);
      m.Store(30, a);
    }  // an inner rollback puts back only its own bytes
    EXPECT_EQ(m.Block()[30], 0);
    EXPECT_EQ(m.Block()[50], 9);
  }  // left without a commit
  EXPECT_TRUE(r.events.empty()) << "a rollback is heard by nobody";
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), m.Block().begin())) << "the bytes are as they were";
  EXPECT_EQ(m.Revision(), 1u);
}

TEST(DeclarationModel, EditsDerivationsTheCalculationAndALoadEachMoveTheRevisionAsTheyShould) {
  Recorder r;
  DeclarationModel m(64);
  m.Subscribe(&r);
  m.Edit([](std::span<std::uint8_t> block) { block[2] = 1, block[60] = 1; });
  EXPECT_EQ(m.Revision(), 1u);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events[0].range, (ByteRange{2, 59}));
  m.Edit([](std::span<std::uint8_t>) {});
  EXPECT_EQ(m.Revision(), 1u) << "an edit that changes nothing moves nothing";

  m.MarkSaved();
  r.events.clear();
  const std::vector<std::uint8_t> shown{7};
  EXPECT_TRUE(m.Derive(10, shown));
  EXPECT_FALSE(m.Derive(64, shown)) << "outside the block";
  EXPECT_EQ(m.Bytes()[10], 7) << "shown";
  EXPECT_EQ(m.Block()[10], 0) << "what showing derives stays out of the declaration";
  EXPECT_FALSE(m.IsModified());
  EXPECT_TRUE(r.events.empty());
  m.Calculate([](std::span<std::uint8_t> block) { block[11] = 5, block[10] = 3; });
  EXPECT_FALSE(m.IsModified());
  EXPECT_EQ(m.Block()[11], 5);
  EXPECT_EQ(m.Bytes()[11], 5);
  EXPECT_EQ(m.Bytes()[10], 3) << "a value calculated replaces what showing derived";
  ASSERT_EQ(r.Kinds(), (std::vector{DeclarationChange::Recalculated}));
  EXPECT_TRUE(m.Derive(12, shown));
  {
    DeclarationModel::Transaction tx(m);
    m.Store(12, std::vector<std::uint8_t>{9});
    EXPECT_EQ(m.Bytes()[12], 9) << "a value stored replaces what showing derived";
  }
  EXPECT_EQ(m.Bytes()[12], 0) << "rolled back: as stored";

  m.Store(0, shown);
  EXPECT_TRUE(m.IsModified());
  m.Load(std::vector<std::uint8_t>(3, 4));
  EXPECT_FALSE(m.IsModified()) << "the block as loaded is the stored one";
  EXPECT_EQ(m.Block()[2], 4);
  EXPECT_EQ(m.Block()[3], 0) << "what the stored bytes do not cover is cleared";
}

// What a transaction leaves behind decides, not what it wrote on the way: writes that cancel out
// (a value stored, then put back by a rule) leave the declaration unmodified, unheard and not
// edited since printed; what the program records of its own doing (bookkeeping) modifies the
// declaration without counting as an edit of what was printed.
TEST(DeclarationModel, WhatATransactionLeavesDecidesModifiedAndEditedSincePrinted) {
  const std::vector<std::uint8_t> seven{7}, zero{0};
  struct Case {
    const char* what;
    std::function<void(DeclarationModel&)> writes;
    bool modified, edited, heard;
  };
  const Case cases[] = {
      {"7 stored, then 0 put back",
       [&](DeclarationModel& m) {
         m.Store(5, seven);
         m.Store(5, zero);
       },
       false, false, false},
      {"a field and its neighbour stored and put back",
       [&](DeclarationModel& m) {
         m.Store(kRecord, blocks::F64{0}, 12.0);
         m.Store(kRecord, blocks::U8{8}, std::uint8_t{3});
         m.Store(kRecord, blocks::F64{0}, 0.0);
         m.Store(kRecord, blocks::U8{8}, std::uint8_t{0});
       },
       false, false, false},
      {"7 stored", [&](DeclarationModel& m) { m.Store(5, seven); }, true, true, true},
      {"7 stored, 0 put back, 7 again",
       [&](DeclarationModel& m) {
         m.Store(5, seven);
         m.Store(5, zero);
         m.Store(5, seven);
       },
       true, true, true},
      {"the printed status recorded",
       [&](DeclarationModel& m) {
         const DeclarationModel::Bookkeeping printed(m);
         m.Store(5, seven);
       },
       true, false, true},
      {"only a calculation", [&](DeclarationModel& m) { m.Calculate([](std::span<std::uint8_t> b) { b[40] = 9; }); },
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    DeclarationModel m(64);
    m.Subscribe(&r);
    {
      DeclarationModel::Transaction tx(m);
      c.writes(m);
      tx.Commit();
    }
    EXPECT_EQ(m.IsModified(), c.modified);
    EXPECT_EQ(m.Revision(), c.modified ? 1u : 0u);
    EXPECT_EQ(m.EditedSincePrinted(), c.edited);
    const auto kinds = r.Kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DeclarationChange::ValuesChanged), c.heard ? 1 : 0);
    m.Unsubscribe(&r);
  }
}

// A calculation inside a transaction is part of it: heard once when it commits, after the values,
// and rolled back with it, so no figure outlives the values it was derived from.
TEST(DeclarationModel, ACalculationInsideATransactionGoesWithIt) {
  Recorder r;
  DeclarationModel m(64);
  m.Subscribe(&r);
  const std::vector<std::uint8_t> seven{7};
  const auto doubled = [](std::span<std::uint8_t> b) { b[30] = static_cast<std::uint8_t>(2 * b[5]); };
  {
    DeclarationModel::Transaction tx(m);
    m.Store(5, seven);
    m.Calculate(doubled);
    EXPECT_TRUE(r.events.empty()) << "nothing is heard before the commit";
  }
  EXPECT_EQ(m.Block()[5], 0);
  EXPECT_EQ(m.Block()[30], 0) << "the figure went with its value";
  EXPECT_TRUE(r.events.empty());
  EXPECT_FALSE(m.IsModified());
  {
    DeclarationModel::Transaction tx(m);
    m.Store(5, seven);
    m.Calculate(doubled);
    m.Calculate(doubled);
    tx.Commit();
  }
  EXPECT_EQ(m.Block()[30], 14);
  ASSERT_EQ(r.Kinds(), (std::vector{DeclarationChange::ValuesChanged, DeclarationChange::ModifiedChanged,
                                    DeclarationChange::Recalculated}));
  EXPECT_EQ(r.events[0].range, (ByteRange{5, 1})) << "the values written, not the figures";
}

}  // namespace
