// The declaration session over a temporary store: the question before closing asked once, a save
// as that opens its copy in place of the declaration, and member changes limited to the members
// the household has.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "data/doc/declaration_session.h"
#include "data/doc/renta_doc.h"
#include "db_fixture.h"
#include "store_fixture.h"

namespace {

using namespace doc;
namespace fam = f100::family;

// A byte of the declarant's NIF: saving neither calculates nor derives it.
constexpr std::size_t kEdited = f100::Personal.offset + 80;

struct ScriptedWindows : DocumentHost {
  Answer answer = Answer::No;
  int prompts = 0;
  std::optional<std::string> saveAsName;
  std::vector<std::string> opened;
  Answer AskSaveChanges(std::string_view) override {
    ++prompts;
    return answer;
  }
  std::optional<std::string> AskSaveAsName(std::string_view) override { return saveAsName; }
  void OpenDeclaration(std::string_view key) override { opened.emplace_back(key); }
};

struct EventLog : IDeclarationListener {
  std::vector<DeclarationChange> kinds;
  void OnDeclarationEvent(const DeclarationEvent& event) override {
    if (event.kind == DeclarationChange::MemberChanging || event.kind == DeclarationChange::MemberChanged)
      kinds.push_back(event.kind);
  }
};

class SessionTest : public dbtest::DeclarationsTest {
 protected:
  store::StoreMessages Messages() { return storetest::RecordedMessages(&rec, &plain); }
  // A stored joint form-100 declaration whose household has a spouse and no children.
  void StoreJointWithSpouse(const std::string& key) {
    std::vector<std::uint8_t> b(f100::kBlockSize, 0);
    f100::personal::DeclarationMode.set(f100::record(b.data(), f100::Personal), 1);
    fam::CommunityCodeCopy(2).set(f100::record(b.data(), f100::Family), "01");
    ASSERT_TRUE(store.Create(key, store::kKindForm100));
    ASSERT_TRUE(store.WriteRow(key, store::kKindForm100, 'C', b));
  }
  // An edit of the open declaration, through the model's write path.
  static void Edit(DeclarationSession& s) {
    const std::uint8_t x = 'X';
    ASSERT_TRUE(s.Model().Store(kEdited, std::span<const std::uint8_t>(&x, 1)));
    ASSERT_TRUE(s.IsModified());
  }

  storetest::MessageRecorder rec;
  std::vector<std::string> plain;
  store::DeclarationStore store{conn, Messages()};
  ScriptedWindows windows;
};

TEST_F(SessionTest, TheQuestionBeforeClosingIsAskedUntilTheDeclarationCloses) {
  StoreJointWithSpouse("PEREZ");
  DeclarationSession s(store, windows, store::kKindForm100, &rec, {});
  ASSERT_TRUE(s.Open("PEREZ", false));
  EXPECT_EQ(s.Key(), "PEREZ");
  Edit(s);

  windows.answer = Answer::Cancel;
  EXPECT_FALSE(s.Close());
  EXPECT_FALSE(s.Closed());
  EXPECT_TRUE(s.IsModified()) << "a cancelled close keeps the edit";
  windows.answer = Answer::No;
  EXPECT_TRUE(s.Close());
  EXPECT_TRUE(s.Closed());
  EXPECT_EQ(windows.prompts, 2);
  // Closed, it asks nothing more; the edit was not saved.
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(windows.prompts, 2);
  EXPECT_EQ(store.Load("PEREZ")->block[kEdited], 0);
}

TEST_F(SessionTest, SaveAsOpensTheCopyOnlyUnderAnotherName) {
  struct Case {
    const char* name;
    std::optional<std::string> typed;
    std::optional<std::string> copy;  // what the session hands on to open
  };
  const Case cases[] = {
      {"cancelled", std::nullopt, std::nullopt},
      {"its own name: saved, stays open", "PEREZ", std::nullopt},
      {"another name", "PEREZ NUEVA", store::PadKey("PEREZ NUEVA")},
  };
  for (const Case& c : cases) {
    store.Delete("PEREZ", false);
    store.Delete("PEREZ NUEVA", false);
    StoreJointWithSpouse("PEREZ");
    DeclarationSession s(store, windows, store::kKindForm100, &rec, {});
    ASSERT_TRUE(s.Open("PEREZ", false)) << c.name;
    Edit(s);
    windows.saveAsName = c.typed;
    const int prompts = windows.prompts;
    EXPECT_EQ(s.SaveAs(), c.copy) << c.name;
    EXPECT_EQ(s.Closed(), c.copy.has_value()) << c.name;
    EXPECT_TRUE(windows.opened.empty()) << c.name << ": the session's caller opens the copy";
    EXPECT_EQ(store.Exists("PEREZ NUEVA"), c.copy.has_value()) << c.name;
    // The row under the old name holds the edit only when it was saved under its own name.
    const bool savedHere = c.typed == std::optional<std::string>("PEREZ");
    EXPECT_EQ(store.Load("PEREZ")->block[kEdited], savedHere ? 'X' : 0) << c.name;
    if (c.copy) {
      EXPECT_EQ(store.Load("PEREZ NUEVA")->block[kEdited], 'X') << c.name;
    }
    // A declaration that went with its copy asks nothing when its window closes.
    windows.answer = Answer::No;
    EXPECT_TRUE(s.Close()) << c.name;
    EXPECT_EQ(windows.prompts - prompts, c.copy || savedHere ? 0 : 1) << c.name;
  }
}

TEST_F(SessionTest, OnlyMembersOfTheHouseholdAreShown) {
  StoreJointWithSpouse("PEREZ");
  DeclarationSession s(store, windows, store::kKindForm100, &rec, {});
  ASSERT_TRUE(s.Open("PEREZ", false));
  ASSERT_EQ(s.ShownMember(), kFamilyUnit);
  EventLog log;
  s.Model().Subscribe(&log);
  struct Step {
    int member;
    bool shown;
    int nowShown;
    std::uint8_t view;
  };
  const Step steps[] = {
      {kSpouse, true, kSpouse, 0},           {kChild1, false, kSpouse, 0}, {kChild2, false, kSpouse, 0},
      {0, false, kSpouse, 0},                {6, false, kSpouse, 0},       {kFamilyUnit, true, kFamilyUnit, 1},
      {kDeclarant, true, kDeclarant, 0},
  };
  for (const Step& st : steps) {
    log.kinds.clear();
    EXPECT_EQ(s.CanShowMember(st.member), st.shown) << st.member;
    EXPECT_EQ(s.ShowMember(st.member), st.shown) << st.member;
    EXPECT_EQ(s.ShownMember(), st.nowShown) << st.member;
    EXPECT_TRUE(s.IsMemberShown(st.nowShown)) << st.member;
    EXPECT_EQ(s.MemberView(), st.view) << st.member;
    const std::vector<DeclarationChange> heard =
        st.shown ? std::vector<DeclarationChange>{DeclarationChange::MemberChanging, DeclarationChange::MemberChanged}
                 : std::vector<DeclarationChange>{};
    EXPECT_EQ(log.kinds, heard) << st.member;
  }
  // A remembered place: a view the pages do not know leaves the member; a known one restores it.
  s.RestoreMember(kSpouse, 7);
  EXPECT_EQ(s.ShownMember(), kDeclarant);
  s.RestoreMember(kFamilyUnit, 1);
  EXPECT_EQ(s.ShownMember(), kFamilyUnit);
  EXPECT_EQ(s.MemberView(), 1);
  s.ReshowMember();
  EXPECT_EQ(s.MemberView(), 1);
  s.Model().Unsubscribe(&log);
  EXPECT_FALSE(s.IsModified()) << "showing members changes no value";
}

TEST_F(SessionTest, WealthTaxShowsItsDeclarantOnly) {
  ASSERT_TRUE(store.Create("P", store::kKindForm714));
  DeclarationSession s(store, windows, store::kKindForm714, &rec, {});
  ASSERT_TRUE(s.Open("P", false));
  EXPECT_TRUE(s.IsForm714());
  EXPECT_EQ(s.Renta(), nullptr);
  EXPECT_EQ(s.ShownMember(), kDeclarant);
  for (int m : {kFamilyUnit, kDeclarant, kSpouse}) {
    EXPECT_FALSE(s.CanShowMember(m)) << m;
    EXPECT_FALSE(s.ShowMember(m)) << m;
  }
  s.RestoreMember(kSpouse, 0);
  s.ReshowMember();
  EXPECT_EQ(s.ShownMember(), kDeclarant);
}

}  // namespace
