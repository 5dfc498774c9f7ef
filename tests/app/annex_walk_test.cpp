// Every annex box of both forms opened as a user opens it, by the mouse and by the keyboard, on a
// household whose rows hold what each box needs.
#include "support/handed.h"
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "blocks/form100_a.h"
#include "blocks/form100_b.h"
#include "blocks/form100_d.h"
#include "blocks/form100_f2.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g2.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "checks/avisos_model.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "forms/pages/ord003.h"
#include "forms/view/form_views.h"
#include "support/focus_typist.h"
#include "support/wait.h"
#include "ui/annex_dlg.h"
#include "ui/box_field.h"
#include "ui/companion_button.h"
#include "ui/double_edit.h"
#include "ui/edit_ex.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/launcher_edit.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"
#include "ui/titular_edit.h"

namespace apptest::wiring {
namespace {

// ---------------------------------------------------------------- every annex box, as a user opens it

namespace annexwalk {

// What a user types into a row's boxes before its annex boxes open, by the identifier of the box
// without its row digit; one text per visible row, the last one for any further row.
struct RowInput {
  int page;
  const char* identifier;
  std::vector<const char*> keys;
};

// Page 3: an activity of the first kind in the normal method; page 6: an imputed base of the first
// type; pages 7 and 8: class and kind codes that name both pairs of value dialogs, with the dates
// that open an asset item's values.
const RowInput kRowInputs[] = {
    {203, "E1C01R", {"1"}},         {203, "E1C02R", {"X"}},
    {206, "F2TIP", {"1"}},          {206, "F2BAS", {"1000"}},
    {207, "TRCLA", {"1", "4", "2"}}, {208, "EPCLA", {"1", "4", "2"}},
    {208, "EPFTR", {"01062003"}},   {208, "EPFAD", {"01011990"}},
};

// The identifier of a box without its trailing row digit, and that row (1 for none).
std::pair<std::string, int> RowOf(const std::string& id) {
  if (id.empty() || id.back() < '1' || id.back() > '9') return {id, 1};
  return {id.substr(0, id.size() - 1), id.back() - '0'};
}

// Ends a dialog as a user does: its OK (or Cancel) button; when that leaves it open (a dialog that
// wants more than nothing typed), Cancel; without such buttons, Escape.
void EndDialog(QWidget* modal, bool ok) {
  const QPointer<QWidget> alive(modal);
  for (int id : {ok ? ui::IDOK : ui::IDCANCEL, ui::IDCANCEL}) {
    if (!alive || !alive->isVisible()) return;
    auto* button = qobject_cast<QAbstractButton*>(ui::FindControl(alive, id));
    if (button && button->isEnabled()) button->click();
    else QTest::keyClick(alive, Qt::Key_Escape);
  }
}

// Runs `act` ending with OK every dialog that opens meanwhile, but for `spared`.
void EndingDialogs(const std::function<void()>& act, const QWidget* spared = nullptr) {
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [spared] {
    QWidget* m = QApplication::activeModalWidget();
    if (m && m != spared && m->isVisible()) EndDialog(m, true);
  });
  timer.start();
  act();
}

// A box's text shows nothing: blanks, or an empty date's slashes.
bool Blank(const QString& text) { return QString(text).remove(u'/').trimmed().isEmpty(); }

bool OpenOn(forms::CFormView* page, int index) {
  page->GoToBox(index);
  QCoreApplication::processEvents();
  return page->EditedBox() == index && page->Editor();
}

// Fills the rows of the page shown as a user does before a row's figures: a holder typed into
// every empty holder box the page lets the user edit (the first letter the holder box takes), then
// the codes of kRowInputs, over again while a row opens the next.
void FillRows(forms::CFormView* page) {
  const int code = page->GetPageCode();
  for (int round = 0; round < 6; ++round) {
    bool typed = false;
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      const CBoxField* box = page->GetBox(i);
      if (box->SoloLectur || box->PintarEn == 2 || !Blank(box->displayText)) continue;
      std::vector<QString> keys;
      if (box->TypeLetter() == 'T') {
        keys = {QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("O")};
      } else {
        const auto [id, row] = RowOf(box->Identifica);
        for (const RowInput& in : kRowInputs)
          if (in.page == code && id == in.identifier)
            keys = {QString::fromLatin1(in.keys[std::min<std::size_t>(static_cast<std::size_t>(row), in.keys.size()) - 1])};
      }
      if (keys.empty() || !OpenOn(page, i)) continue;
      // A holder typed into an activity's row opens the activity's information: it is confirmed.
      EndingDialogs([&] {
        for (const QString& k : keys) {
          if (page->EditedBox() != i) break;
          if (box->TypeLetter() == 'D') QTest::keyClick(page->Editor(), Qt::Key_Home);
          QTest::keyClicks(page->Editor(), k);
          if (!Blank(page->Editor()->text())) break;
        }
        if (page->EditedBox() == i) QTest::keyClick(page->Editor(), Qt::Key_Tab);
        QCoreApplication::processEvents();
      });
      typed = typed || !Blank(page->GetBox(i)->displayText);
    }
    if (!typed) return;
  }
}

// One way of opening a box's dialog, and the button that ends it.
enum class Way { DoubleClick, Button, F7 };

// The record of the block (one of the form's records) that holds `offset`.
std::pair<std::size_t, std::size_t> RecordHolding(std::size_t offset, bool form714) {
  const std::span<const blocks::RecordDef> records =
      form714 ? std::span<const blocks::RecordDef>(f714::kRecords) : std::span<const blocks::RecordDef>(f100::kRecords);
  for (const blocks::RecordDef& r : records)
    if (offset >= r.offset && offset < r.offset + r.size) return {r.offset, r.size};
  return {offset, 1};
}

// The offsets at which two blocks differ, byte for byte: no zero is stored with a sign.
std::vector<std::size_t> Differences(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) out.push_back(k);
  return out;
}

// Where in the declaration the record lies that the box hands its dialog, when it lies there (not
// in a page's working copy of a row): offset and length. The boxes read the model's bytes as shown,
// and hand their records there.
std::optional<std::pair<std::size_t, std::size_t>> RecordInBlock(const CBoxField& box, const doc::DeclarationModel& model) {
  const std::span<const std::uint8_t> block = model.Bytes();
  const std::string name = box.NombreVent.substr(0, box.NombreVent.find('*'));
  const std::uint8_t* p = nullptr;
  std::size_t bytes = 0;
  const int id = ui::FindDialogId(name);
  if (const ui::LaunchEntry* e = id < 0 ? nullptr : ui::FindLaunchEntry(id)) {
    // The housing sheet keeps two records of its own, wherever the box points.
    if (e->kind == ui::LaunchKind::Wizard) return std::nullopt;
    bytes = static_cast<std::size_t>(e->bytes);
    if (e->list == ui::LaunchList::None) {
      p = qxtest::At(box.HandedRecord());
    } else if (const ui::AnnexPointerList* list = box.Handed<ui::AnnexPointerList>()) {
      p = qxtest::At(list->block);
      bytes = std::min(bytes, list->block.Width());
    }
  } else if (const ui::SubDialogEntry* s = ui::FindSubDialog(name)) {
    if (s->data == ui::SubDialogData::TwoFields5) return std::nullopt;
    p = qxtest::At(box.HandedRecord());
    bytes = s->data == ui::SubDialogData::Block368 ? 368 : s->data == ui::SubDialogData::Block72 ? 72
          : s->data == ui::SubDialogData::Block10 ? 10 : 5;
  }
  if (!p || p < block.data() || p >= block.data() + block.size()) return std::nullopt;
  return std::pair{static_cast<std::size_t>(p - block.data()), bytes};
}

// The offsets OK changed beyond the record the box hands (from a page's working copy of a row: the
// row's record of the block, the first changed byte's) and what the calculation derives from it:
// that record written over the block as it was gives, calculated, the block as OK left it. The
// declaration is left as OK left it.
std::vector<std::size_t> BeyondRecord(doc::CProg32Doc& document, const CBoxField& box, bool form714,
                                      const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                                      std::size_t* recordAt = nullptr) {
  const std::vector<std::size_t> changed = Differences(before, after);
  if (changed.empty()) return {};
  const auto record = RecordInBlock(box, document.Model()).value_or(RecordHolding(changed.front(), form714));
  if (recordAt) *recordAt = record.first;
  std::vector<std::uint8_t> replay = before;
  std::copy_n(after.begin() + static_cast<std::ptrdiff_t>(record.first), record.second,
              replay.begin() + static_cast<std::ptrdiff_t>(record.first));
  document.Model().Replace(replay);
  document.Calculate(1);
  const std::vector<std::size_t> beyond = Differences(after, document.Block());
  document.Model().Replace(after);
  return beyond;
}

}  // namespace annexwalk

// A household of two with children (so that every row can take its own holder) and the activities
// of the modules fixture: every box of both forms that names a dialog opens it as a user opens it,
// by a double click or its "..." button and by F7, once the page's rows hold what the box needs.
// Cancel leaves the declaration as it was, byte for byte; OK with nothing typed leaves it as the
// calculation had it. A box that names a dialog the user cannot open fails here.
class AnnexWalkTest : public FamilyWiringTest {
 protected:
  void SetUp() override {
    FamilyWiringTest::SetUp();
    shipped = ModulesWithActivities(folder_, sources_);
  }

  // Opens the edited box's dialog `way` and ends it with OK or Cancel; the class of the dialog
  // that opened, empty when none did.
  std::string OpenAndEnd(forms::CFormView* page, annexwalk::Way way, bool ok) {
    using annexwalk::Way;
    std::string opened;
    const auto end = [&opened, ok](QWidget* modal) {
      opened = modal->metaObject()->className();
      annexwalk::EndDialog(modal, ok);
    };
    // The dialogs of the program's own runner (the family data) come through the script.
    const std::size_t queued = script.size();
    script.push_back([end](QDialog& d) {
      d.show();
      end(&d);
      d.hide();
      return d.result();
    });
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&timer, end] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible()) return;
      timer.stop();
      end(m);
    });
    timer.start();
    CEditEx* editor = page->Editor();
    if (way == Way::F7) {
      QTest::keyClick(editor, Qt::Key_F7);
    } else if (way == Way::DoubleClick) {
      QTest::mouseDClick(editor, Qt::LeftButton);
    } else if (auto* button = qobject_cast<QAbstractButton*>(ui::FindControl(editor->parentWidget(), ui::kCompanionButtonId))) {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    if (script.size() > queued) script.pop_back();
    return opened;
  }

  // Opens box `i` of the page each way; Cancel leaves the block as it was and OK, with nothing
  // typed, writes the dialog's record and what the calculation derives from it.
  void OpenEachWay(forms::CFormView* page, int i, std::set<std::string>& openedNames) {
    using annexwalk::Way;
    doc::CProg32Doc& document = Current()->Document();
    const CBoxField* box = page->GetBox(i);
    for (const auto& [way, ok] : {std::pair{Way::DoubleClick, false}, std::pair{Way::Button, false}, std::pair{Way::F7, true}}) {
      SCOPED_TRACE(way == Way::F7 ? "F7" : way == Way::Button ? "..." : "double click");
      if (page->EditedBox() != i && !annexwalk::OpenOn(page, i)) {
        ADD_FAILURE() << "the box was left";
        return;
      }
      CEditEx* editor = page->Editor();
      if (way == Way::Button) {
        // The boxes that show an amount or a choice carry the "..." button; a check mark does not.
        const bool carries = dynamic_cast<CDialogLauncherEdit*>(editor) ||
                             (dynamic_cast<CSelStrEdit*>(editor) && !dynamic_cast<CSelEpigraf*>(editor));
        auto* button = ui::FindControl(editor->parentWidget(), ui::kCompanionButtonId);
        EXPECT_EQ(button && button->isVisible(), carries) << "the \"...\" button";
        if (!button || !button->isVisible()) continue;
      }
      document.Calculate(1);
      QCoreApplication::processEvents();
      const std::vector<std::uint8_t> before(document.Block().begin(), document.Block().end());
      const std::string opened = OpenAndEnd(page, way, ok);
      if (opened.empty()) {
        ADD_FAILURE() << "nothing opened";
        continue;
      }
      openedNames.insert(box->NombreVent.substr(0, box->NombreVent.find('*')));
      // A record the box hands in the declaration is found there, and OK is held to it.
      const ui::AnnexPointerList* list = box->Handed<ui::AnnexPointerList>();
      const ui::HandedRef handed = list ? list->block : box->HandedRecord();
      const int entryId = ui::FindDialogId(box->NombreVent.substr(0, box->NombreVent.find('*')));
      const ui::LaunchEntry* entry = entryId < 0 ? nullptr : ui::FindLaunchEntry(entryId);
      if (handed && handed.Target() == &document.Model() && !(entry && entry->kind == ui::LaunchKind::Wizard)) {
        EXPECT_TRUE(annexwalk::RecordInBlock(*box, document.Model())) << opened << ": the record the box hands is not found";
      }
      const std::vector<std::uint8_t> after(document.Block().begin(), document.Block().end());
      const std::vector<std::size_t> changed = annexwalk::Differences(before, after);
      if (!ok) {
        EXPECT_TRUE(changed.empty()) << opened << ": Cancel changed " << changed.size() << " bytes from "
                                     << (changed.empty() ? 0 : changed.front());
        continue;
      }
      if (changed.empty()) continue;
      std::size_t recordAt = 0;
      const std::vector<std::size_t> beyond =
          annexwalk::BeyondRecord(document, *box, page->GetPageCode() > 300, before, after, &recordAt);
      EXPECT_TRUE(beyond.empty()) << opened << ": OK wrote " << beyond.size() << " bytes from "
                                  << (beyond.empty() ? 0 : beyond.front()) << " beyond its record at " << recordAt
                                  << " and what the calculation derives";
    }
  }

  // Walks the `pages` pages from the first, opening every box that names a dialog. A box opened
  // with OK may give what another box waits for (an activity chosen opens its row's next boxes):
  // the rows are filled and the page walked again while that opens a box left.
  void Walk(int pages, int firstCode, std::set<std::string>& openedNames) {
    for (int p = 1; p <= pages; ++p) {
      const int code = firstCode + p - 1;
      script.push_back(GoToPage(QString::number(p)));
      Trigger(ID_GO_TO_PAGE);
      forms::CFormView* page = Current()->View();
      ASSERT_NE(page, nullptr);
      ASSERT_EQ(page->GetPageCode(), code);
      std::set<int> left;
      for (int i = 0; i < page->GetBoxCount(); ++i)
        if (!page->GetBox(i)->NombreVent.empty() && page->GetBox(i)->PintarEn != 2) left.insert(i);
      // The regional deductions open only for a household living in their community: the page
      // is walked once for each community.
      std::vector<const char*> communities = {nullptr};
      if (code == 215)
        communities = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "16", "17"};
      for (const char* community : communities) {
        if (community) {
          std::uint8_t* block = testfix::RawBlock(Current()->Document()).data();
          for (int m = 1; m <= 5; ++m) {
            f100::personal::communityCode(m).set(f100::record(block, f100::Personal), community);
            f100::family::CommunityCodeCopy(static_cast<std::size_t>(m - 1)).set(f100::record(block, f100::Family), community);
          }
          testfix::AnnounceAll(Current()->Document().Model());
          QCoreApplication::processEvents();
        }
        for (bool progress = true; progress && !left.empty();) {
          progress = false;
          annexwalk::FillRows(page);
          for (int i : std::set<int>(left)) {
            if (page->GetBox(i)->SoloLectur || !annexwalk::OpenOn(page, i)) continue;
            left.erase(i);
            progress = true;
            SCOPED_TRACE(testing::Message() << "page " << code << " box " << i + 1 << " " << page->GetBox(i)->NombreVent);
            if (visit) visit(page, i);
            else OpenEachWay(page, i, openedNames);
          }
        }
      }
      if (everyBoxEntered)
        for (int i : left)
          ADD_FAILURE() << "page " << code << " box " << i + 1 << " names " << page->GetBox(i)->NombreVent
                      << " but cannot be entered, whatever its rows hold";
    }
  }

  // In place of opening each box every way, when set.
  std::function<void(forms::CFormView*, int)> visit;
  // A household without a spouse or children leaves their boxes locked.
  bool everyBoxEntered = true;
  apptest::TempDir folder_, sources_;
};

TEST_F(AnnexWalkTest, EveryAnnexBoxOfBothFormsOpensByMouseAndByKeyboard) {
  std::set<std::string> opened;
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  Walk(11, 301, opened);
  Trigger(ID_FILE_SAVE);
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family([](Wizard& w) { Couple(w); }));
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  Walk(17, 201, opened);
  for (const char* name : {"IDD_PREMMET", "IDD_PREMESP", "IDD_EXENCION", "IDD_DEPORTISTAS", "IDD_TIT2DAT1"})
    EXPECT_TRUE(opened.count(name)) << name;
}

// Every box of both forms that opens a dialog, the dialog ended with OK: once the page has answered
// (its rules, its jump, its recalculation), the editor is on a box that takes input, or on none. A
// box the page locks takes no key: what the user typed there would be lost.
TEST_F(AnnexWalkTest, AfterEveryDialogsOKTheEditorIsOnABoxThatTakesInput) {
  std::vector<std::string> locked;
  int accepted = 0;
  visit = [&](forms::CFormView* page, int i) {
    const std::string opened = OpenAndEnd(page, annexwalk::Way::F7, true);
    if (opened.empty()) return;
    ++accepted;
    EXPECT_TRUE(qxtest::WaitUntil([page] { return !page->JumpPending() && !QApplication::activeModalWidget(); }));
    qxtest::DeliverQueued();
    const int at = page->EditedBox();
    if (!page->Editor() || at < 0) return;
    const CBoxField* box = page->GetBox(at);
    if (box->SoloLectur || !page->Editor()->isVisible())
      locked.push_back("page " + std::to_string(page->GetPageCode()) + ": OK in " + opened + " (box " +
                       page->GetBox(i)->Identifica + ") left the editor on the locked box " + box->Identifica);
  };
  // The boxes that open a dialog without naming one (an agrarian product, a module's units).
  const auto unnamed = [&](int pages) {
    for (int p = 1; p <= pages; ++p) {
      script.push_back(GoToPage(QString::number(p)));
      Trigger(ID_GO_TO_PAGE);
      forms::CFormView* page = Current()->View();
      ASSERT_NE(page, nullptr);
      annexwalk::FillRows(page);
      for (int i = 0; i < page->GetBoxCount(); ++i) {
        const CBoxField* box = page->GetBox(i);
        if (!box->NombreVent.empty() || box->SoloLectur || box->PintarEn == 2 || !annexwalk::OpenOn(page, i)) continue;
        if (page->Editor()->OpensDialogOnTyping()) visit(page, i);
      }
    }
  };
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  std::set<std::string> opened;
  Walk(11, 301, opened);
  unnamed(11);
  Trigger(ID_FILE_SAVE);
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family([](Wizard& w) { Couple(w); }));
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  Walk(17, 201, opened);
  unnamed(17);
  EXPECT_GT(accepted, 150) << "dialogs accepted";
  for (const std::string& l : locked) ADD_FAILURE() << l;
}

// The walk's record check on page 2's contributions box: it finds the work-income record the box
// hands, passes what OK writes there, and fails a write into another record.
TEST_F(AnnexWalkTest, TheRecordCheckFindsTheDialogsOwnRecordAndFailsAWriteElsewhere) {
  CreateIncome(kIncome, Capture::Joint, Couple);
  Start();
  ASSERT_NE(Current(), nullptr);
  script.push_back(GoToPage(QStringLiteral("2")));
  Trigger(ID_GO_TO_PAGE);
  forms::CFormView* page = Current()->View();
  ASSERT_TRUE(page && page->GetPageCode() == 202);
  const CBoxField& contributions = *page->GetBox(9);
  ASSERT_EQ(contributions.Identifica, "TSEGSOC");
  doc::CProg32Doc& document = Current()->Document();
  const auto record = annexwalk::RecordInBlock(contributions, document.Model());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->first, f100::SectionA.offset);
  EXPECT_EQ(record->second, 720u);
  document.Calculate(1);
  const std::vector<std::uint8_t> before(document.Block().begin(), document.Block().end());
  // The block as OK and the calculation leave it after `edit`.
  const auto calculated = [&](const std::function<void(std::uint8_t*)>& edit) {
    std::vector<std::uint8_t> b = before;
    edit(b.data());
    document.Model().Replace(b);
    document.Calculate(1);
    std::vector<std::uint8_t> out(document.Block().begin(), document.Block().end());
    document.Model().Replace(before);
    return out;
  };
  const auto ownRow = [](std::uint8_t* b) {
    f100::sec_a::Holder.set(f100::record(b, f100::SectionA), 2);
    f100::sec_a::SocialSecurity.set(f100::record(b, f100::SectionA), 7351.0);
  };
  EXPECT_TRUE(annexwalk::BeyondRecord(document, contributions, false, before, calculated(ownRow)).empty());
  const std::vector<std::uint8_t> elsewhere = calculated([&](std::uint8_t* b) {
    ownRow(b);
    f100::sec_d::Holder.set(f100::record(b, f100::SectionD), 2);
    f100::sec_d::RentalIncome.set(f100::record(b, f100::SectionD), 7351.0);
  });
  EXPECT_FALSE(annexwalk::BeyondRecord(document, contributions, false, before, elsewhere).empty());
}

// ---------------------------------------------------------------- a figure typed into every launcher box

namespace typedwalk {

constexpr char kTypedFigure[] = "7351";

// Launcher boxes whose dialog has no field that is theirs: the dialog computes what they show from
// several of its fields, or takes no figure at all. A figure typed into them goes to no field (by
// page and box identifier without its row digit, or by dialog for every box that opens it).
struct Computed {
  int page;
  const char* box;
  const char* dialog;
  const char* reason;
};
const Computed kComputed[] = {
    {202, "TESPNETO", nullptr, "the valuation in kind with its payments on account, less those passed on"},
    {202, "TPROMOT", nullptr, "the promoter's contributions are typed in their own dialog, opened from the entry's launcher"},
    {202, "MPERLP", nullptr, "a loss is a balance below zero, which the balance's amount does not take; its sign decides box 30 or 31"},
    {202, "IMPTOTAL", nullptr, "each property's imputed income, from its cadastral value, share, days held and revision"},
    {209, "HRESTOCP", nullptr, "what remains of the earlier losses of box 12 once compensated"},
    {212, "COMPVIV", nullptr, "the compensation the housing sheet's second page works out from each holder's interest, investment and cadastral value"},
    {212, "DMATER", nullptr, "each child's deduction, from its months with right and their contributions"},
    {0, nullptr, "IDD_AMORTIAG", "the depreciation the dialog works out from the asset's values and coefficients"},
    {0, nullptr, "IDD_VALTRANSEA", "the transfer value the dialog works out from the securities' items"},
    {0, nullptr, "IDD_VALTRANSENA", "the transfer value the dialog works out from the securities' items"},
    {0, nullptr, "IDD_VALADQUIA", "the acquisition value the dialog works out from the securities' items"},
    {0, nullptr, "IDD_VALADQUINA", "the acquisition value the dialog works out from the securities' items"},
    {0, nullptr, "IDD_VALTRANSEA2", "the transfer value the dialog works out from the element's items"},
    {0, nullptr, "IDD_VALTRANSENA2", "the transfer value the dialog works out from the element's items"},
    {0, nullptr, "IDD_VALADQUIA2", "the acquisition value the dialog works out from the element's items"},
    {0, nullptr, "IDD_VALADQUINA2", "the acquisition value the dialog works out from the element's items"},
    {0, nullptr, "IDD_DEC2CRUZ2", "check marks only"},
    {0, nullptr, "IDD_DEC3CRUZ3", "check marks only"},
    {0, nullptr, "IDD_DEC4CRUZ4", "check marks only"},
    {0, nullptr, "IDD_AUTONOM7_V2", "check marks and a yes/no mark"},
    {0, nullptr, "IDD_DEC3NUM2", "check marks first; the counts of persons open for a marked holder"},
    {0, nullptr, "IDD_DEC3IMP5", "counts of persons only: the deduction is so much per person counted"},
    {0, nullptr, "IDD_DEC3IMP9", "counts of minors in foster care only, with a yes/no answer"},
    {0, nullptr, "IDD_DEC3IMP3", "counts of children born or adopted only"},
    {0, nullptr, "IDD_DEC3CRUZ6IMP2", "counts of children with a disability only"},
    {0, nullptr, "IDD_DEC3CRUZ6IMP4", "counts of children giving right to the family aid only"},
    {0, nullptr, "IDD_DEC3SINO1", "counts of children adopted abroad only"},
    {0, nullptr, "IDD_ARAGON1", "counts of third or later children only"},
    {0, nullptr, "IDD_AUTONOM5_G", "counts of children born or adopted only"},
    {0, nullptr, "IDD_AUTONOM6_M", "counts of children by order of birth only"},
    {0, nullptr, "IDD_NACHIJOSRIOJA", "counts of children by order of birth only"},
    {0, nullptr, "IDD_AUTONOM2_IC", "counts of descendants studying away; the exempt incomes only limit it"},
    {0, nullptr, "IDD_FAMNUME", "a yes/no mark, its holder and the persons entitled: no amount"},
    {0, nullptr, "IDD_FAMNUMEGALICIA", "the category marks, their holder and the persons entitled: no amount"},
    {212, "DINTER", nullptr, "the lesser of the tax paid abroad and the Spanish tax on that income, worked out from its rates"},
    {0, nullptr, "IDD_GTOTECINF", "the deduction the dialog works out from the bases and the holder's activity yields"},
};

// Boxes whose figure the dialog stores where the box reads it, but of which the calculation makes
// nothing in the walk's households: by page and box identifier without its row digit (every box
// of the page without one).
struct NothingHere {
  int page;
  const char* box;
  const char* reason;
};
const NothingHere kNothingHere[] = {
    {209, "HCOMP9902", "earlier short-term losses offset only up to this year's positive short-term balance, which is 0 here"},
    {209, "HCOMPLP", "earlier long-term losses offset only up to this year's positive long-term balance, which is 0 here"},
    {209, "HCOMPLP2", "offset only up to what is left of this year's positive long-term balance, which is 0 here"},
    {210, "JDEPORT", "the sportspeople's reduction is capped by the holder's work and activity income, which is 0 here"},
    {210, "KCOMP", "offset only up to the general base after the reductions, which the minimum leaves at 0 here"},
    {211, "DICANE", "the part of the quota that falls on the Canary goods income: neither household owes a quota"},
    {214, "CEMDED", "half the part of the quota that falls on the Ceuta and Melilla income: no quota owed"},
    {215, "AST2", "3 percent for a declarant or spouse of disability code 3: neither has it"},
    {215, "AST8", "20 percent within 95 percent of the regional quota, which is nil"},
    {215, "CAN1", "10 percent, at most 10 percent of the regional quota, which is nil"},
    {215, "CAN2", "20 percent, at most 10 percent of the regional quota, which is nil"},
    {215, "CAN3", "10 percent, at most 10 percent of the regional quota, which is nil"},
    {215, "CLM5", "10 percent within 10 percent of the taxable bases, which are nil"},
    {215, "CLM6", "15 percent within 10 percent of the taxable bases, which are nil"},
    {215, "CYL4", "15 percent within 10 percent of the taxable bases, which are nil"},
    {215, "CYL5", "15 percent within 10 percent of the taxable bases, which are nil"},
    {215, "CAT2", "15 percent, at most 10 percent of the regional quota, which is nil"},
    {215, "MAD6", "10 percent within 10 percent of the taxable bases, which are nil"},
    {215, "MUR2", "30 percent within 10 percent of the taxable bases, which are nil"},
    {215, "MUR3", "15 percent only for a household with work or activity income, which neither has"},
    {215, "VAL8", "3 percent for a declarant or spouse of disability code 3: neither has it"},
    {215, "VAL15", "5 percent of amounts within 20 percent of the taxable base, which is nil"},
};

// What a person types into a dialog besides the figure before its OK takes it, by page and box
// identifier without its row digit: the field by its offset in the dialog's copy (in the first row
// for a block of rows) and the keys.
struct AlsoTyped {
  int page;
  const char* box;
  std::size_t offset;
  const char* keys;
  const char* reason;
};
const AlsoTyped kAlsoTyped[] = {
    {202, "TINGREP", f100::sec_a::KindPaymentOnAccount.off, "8000\t", "the part passed on never exceeds the payment on account"},
    {202, "MDIVIDEN", f100::sec_b::g2::GrossReceived.off - f100::sec_b::g2::Holder.off, "7000\t",
     "the amount to compute lies between the gross received and 140 % of it"},
    // The block's first byte: the direct estimation mark.
    {206, "F1IAE", 0, "X\t", "a net yield names the regime it was determined in"},
    {206, "F2OIM", f100::sec_f2::row::Threshold.off - f100::sec_f2::row::OtherImputations.off, "1000\t",
     "payments on account imputed for a first-kind base come with the effective corporate taxation"},
    {206, "F2TOI", f100::sec_f2::row::Threshold.off - f100::sec_f2::row::OtherImputations.off, "1000\t",
     "corporate-tax quotas imputed for a first-kind base come with the effective corporate taxation"},
    {207, "PREREP", f100::sec_g1::kind::PaymentOnAccount.off - f100::sec_g1::kind::Holder.off, "8000\t",
     "the part passed on never exceeds the payment on account"},
    {207, "ATGAN", f100::sec_g2::ClassText.off - f100::sec_g2::LossExcluded.off, "G\t",
     "an element with amounts has a kind: a gain's for a transmission above the acquisition"},
    {207, "ATPER", f100::sec_g2::ClassText.off - f100::sec_g2::LossExcluded.off, "P\t",
     "an element with amounts has a kind: a loss's for an acquisition above the transmission"},
    {214, "CAEDED", 16, "01052003", "an account with a deposit needs its opening date and its bank account"},
    {214, "CAEDED", 24, "2100", "the account's entity"},
    {214, "CAEDED", 28, "0418", "the account's office"},
    {214, "CAEDED", 32, "45", "the account's check digits"},
    {214, "CAEDED", 34, "0200051332", "the account's number"},
    {215, "AST3", 48, "1", "an amount needs the number of taxpayers entitled"},
    {215, "BAL7", 16, "10", "half the expense, limited by the hectares of protected land"},
    {215, "CAT3", 32, "1", "a rent paid needs the number of persons with right to the deduction"},
    {215, "GAL4", 8, "1", "a rent paid needs the number of holders of its contract"},
    {215, "VAL11", 16, "12", "a rent paid needs the months of the contract in 2003"},
};

std::string DialogOf(const CBoxField& box) { return box.NombreVent.substr(0, box.NombreVent.find('*')); }

// Whether a table's `name` names the box: its identifier, or the identifier without its row digit
// (the regional boxes' names and HCOMP9902 end in a digit that is no row).
bool Names(const char* name, const CBoxField& box) {
  return name && (box.Identifica == name || annexwalk::RowOf(box.Identifica).first == name);
}

std::vector<const AlsoTyped*> AlsoTypedFor(int page, const CBoxField& box) {
  std::vector<const AlsoTyped*> out;
  for (const AlsoTyped& a : kAlsoTyped)
    if (a.page == page && Names(a.box, box)) out.push_back(&a);
  return out;
}

// The whole identifier's entry first: HCOMPLP2 is not row 2 of HCOMPLP.
const NothingHere* NothingHereEntry(int page, const CBoxField& box) {
  for (const NothingHere& n : kNothingHere)
    if (n.page == page && n.box && box.Identifica == n.box) return &n;
  for (const NothingHere& n : kNothingHere)
    if (n.page == page && (!n.box || Names(n.box, box))) return &n;
  return nullptr;
}

// Whether `after` holds `figure` as an amount where `before` did not.
bool StoresFigure(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after, const QString& figure) {
  const double value = figure.toDouble();
  std::uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  for (std::size_t k = 0; k + sizeof value <= after.size(); ++k)
    if (std::memcmp(after.data() + k, bytes, sizeof value) == 0 && std::memcmp(before.data() + k, bytes, sizeof value) != 0)
      return true;
  return false;
}

const Computed* ComputedEntry(int page, const CBoxField& box) {
  for (const Computed& c : kComputed)
    if ((c.box && c.page == page && Names(c.box, box)) || (c.dialog && DialogOf(box) == c.dialog)) return &c;
  return nullptr;
}

// The record a box hands its dialog: where it lies.
std::pair<const doc::ByteTarget*, std::size_t> HandedPlace(const CBoxField& box) {
  const ui::AnnexPointerList* list = box.Handed<ui::AnnexPointerList>();
  const ui::HandedRef r = list ? list->block : box.HandedRecord();
  return {r.Target(), r.Offset()};
}

// The texts of the launcher boxes of the page that open the dialog of box `i` on its record, the
// boxes the dialog computes left out.
std::map<int, QString> SiblingTexts(forms::CFormView* page, int i) {
  std::map<int, QString> texts;
  const CBoxField& box = *page->GetBox(i);
  for (int j = 0; j < page->GetBoxCount(); ++j) {
    const CBoxField& other = *page->GetBox(j);
    if (j == i || other.NombreVent.empty() || DialogOf(other) != DialogOf(box) || HandedPlace(other) != HandedPlace(box) ||
        ComputedEntry(page->GetPageCode(), other))
      continue;
    texts[j] = other.displayText;
  }
  return texts;
}

// The figure as a person types it into a box of `integerDigits` digits: no more digits than the
// box takes (a count of persons takes one).
QString FigureFor(int integerDigits) {
  const QString figure = QString::fromLatin1(kTypedFigure);
  return integerDigits > 0 ? figure.left(integerDigits) : figure;
}

// The digits a text shows, without the thousands points and a zero decimal part.
QString Digits(QString t) {
  t.remove(u'.').remove(u' ');
  if (t.endsWith(QStringLiteral(",00"))) t.chop(3);
  return t;
}

// The field of `dialog` (its pages included) that holds `figure`, null when none does. A field of
// fewer digits (a count of persons) takes the figure's first digits, as typed there.
QLineEdit* HoldingField(QWidget* dialog, const QString& figure) {
  for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
    if (!e->isVisible()) continue;
    const QString t = Digits(e->text());
    if (t == figure) return e;
    auto* count = qobject_cast<CMoneda*>(e);
    const int digits = count && count->Box() ? count->Box()->width : 0;
    if (digits > 0 && digits < figure.size() && t == figure.left(digits)) return e;
  }
  return nullptr;
}

// Types `keys` at the focus, as a person does, and waits until they are in.
void TypeAtFocus(const QString& keys) {
  qxtest::FocusTypist typist{keys};
  typist.Finish();
  qxtest::DeliverQueued();
}

// Types `keys` into the field of `dialog` that edits `offset` of its copy, focused by a click as a
// person does; false when the dialog shows no such field.
bool TypeAlso(QWidget* dialog, std::size_t offset, const QString& keys) {
  for (CEditEx* e : dialog->findChildren<CEditEx*>()) {
    const CBoxField* box = e->Box();
    // A field of the dialog's copy: one bound to the declaration itself lies elsewhere.
    if (!e->isVisible() || !e->isEnabled() || !box || !box->field.target || box->field.offset != offset ||
        dynamic_cast<const doc::DeclarationModel*>(box->field.target))
      continue;
    QTest::mouseClick(e, Qt::LeftButton);
    qxtest::DeliverQueued();
    if (!e->hasFocus()) return false;
    TypeAtFocus(keys);
    return true;
  }
  return false;
}

// Chooses what the row of `field` needs before its figure counts, as a person does: a holder (the
// first the holder selector offers), then a type when the field still waits for one.
void ChooseRow(QWidget* dialog, QWidget* field) {
  auto* rows = dynamic_cast<CGestorDlg*>(dialog);
  const int row = rows && field ? rows->GetRowOfControl(ui::ControlId(field)) : -1;
  std::vector<QWidget*> chain;
  for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain())
    if (w->isVisible() && w->window() == dialog && (w->focusPolicy() & Qt::TabFocus)) chain.push_back(w);
  const auto inRow = [&](QWidget* w) { return !rows || row < 0 || rows->GetRowOfControl(ui::ControlId(w)) == row; };
  for (QWidget* w : chain) {
    auto* holder = qobject_cast<CTitularEdit*>(w);
    if (!holder || !holder->isEnabled() || !inRow(w) || !holder->text().trimmed().isEmpty()) continue;
    for (const char* letter : {"D", "O", "C", "1"}) {
      holder->setFocus(Qt::MouseFocusReason);
      TypeAtFocus(QString::fromLatin1(letter));
      if (!holder->text().trimmed().isEmpty()) break;
    }
    TypeAtFocus(QStringLiteral("\t"));
    break;
  }
  if (!field || field->isEnabled()) return;
  // A row whose amounts open with its type: the first code of the type's list.
  for (QWidget* w : chain) {
    auto* list = qobject_cast<CListaEdit*>(w);
    if (!list || qobject_cast<CTitularEdit*>(w) || !list->isEnabled() || !inRow(w) || !list->text().trimmed().isEmpty())
      continue;
    list->setFocus(Qt::MouseFocusReason);
    TypeAtFocus(QStringLiteral("1\t"));
    break;
  }
}

}  // namespace typedwalk

// How the figure comes: key by key at a person's pace, alone or followed by Tab, or with a Tab in
// one pass of the event loop, as when the window system hands over several keys at once.
enum class TypedKeys { Paced, ThenTab, OnePass };

// The households the walks use, each with the figure typed one of those ways.
struct TypedWalkCase {
  bool couple;
  TypedKeys keys;
};

std::string TypedWalkName(const TypedWalkCase& c) {
  const char* keys = c.keys == TypedKeys::ThenTab ? "ThenTab" : c.keys == TypedKeys::OnePass ? "OnePass" : "";
  return std::string(c.couple ? "Couple" : "Single") + keys;
}

void PrintTo(const TypedWalkCase& c, std::ostream* os) { *os << TypedWalkName(c); }

class TypedFigureWalkTest : public AnnexWalkTest, public testing::WithParamInterface<TypedWalkCase> {};

// Every launcher box of the income-tax pages: a figure typed at a person's pace (the first key
// opens the dialog, the others come while it opens) or with a Tab in one pass, then what the dialog
// needs (the row's holder, its type), then OK: the box typed into shows the figure. A dialog whose
// field for it opens a dialog of its own (the housing sheet's account) passes the figure on to that
// one, which holds it. A box whose dialog computes what it shows is named in the table above, and
// no field of its dialog takes the figure.
TEST_P(TypedFigureWalkTest, AFigureTypedIntoEveryLauncherBoxIsThatBoxsAmount) {
  const TypedWalkCase c = GetParam();
  const bool tab = c.keys != TypedKeys::Paced;
  int typedInto = 0, own = 0, part = 0, computed = 0, zero = 0;
  std::set<std::string> named, zeroNamed, alsoNamed;
  visit = [&](forms::CFormView* page, int i) {
    CEditEx* editor = page->Editor();
    if (!editor) return;
    // A box that takes no figure opens its dialog with F7 and is accepted: what it chooses (an
    // activity, a key) may open the row's launcher boxes.
    if (!editor->OpensDialogOnTyping() || !editor->IsNumeric()) {
      OpenAndEnd(page, annexwalk::Way::F7, true);
      return;
    }
    const CBoxField& box = *page->GetBox(i);
    const typedwalk::Computed* noField = typedwalk::ComputedEntry(page->GetPageCode(), box);
    const std::string boxId = annexwalk::RowOf(box.Identifica).first;
    const QString figure = typedwalk::FigureFor(box.width);
    doc::CProg32Doc& document = Current()->Document();
    const std::vector<std::uint8_t> blockBefore(document.Block().begin(), document.Block().end());
    const QString textBefore = box.displayText;
    const std::vector<const typedwalk::AlsoTyped*> alsoTyped = typedwalk::AlsoTypedFor(page->GetPageCode(), box);
    for (const typedwalk::AlsoTyped* a : alsoTyped) alsoNamed.insert(std::to_string(a->page) + a->box);
    std::map<int, QString> siblings = typedwalk::SiblingTexts(page, i);
    // A box that shows what was typed besides the figure changes with it.
    std::erase_if(siblings, [&](const auto& sibling) {
      const ui::AnnexField& shows = page->GetBox(sibling.first)->shows;
      return std::any_of(alsoTyped.begin(), alsoTyped.end(), [&](const typedwalk::AlsoTyped* a) {
        return shows.kind == ui::AnnexField::Kind::At && shows.offset == a->offset;
      });
    });
    bool opened = false, held = false, heldAfterChoice = false, sheetOnly = false, okRefused = false, heldAtShown = false;
    std::string className;
    // Paced keys start once the event loop runs; keys in one pass are handed over below.
    std::optional<qxtest::FocusTypist> keys;
    if (c.keys != TypedKeys::OnePass) keys.emplace(figure + (tab ? QStringLiteral("\t") : QString()));
    const auto keysIn = [&] {
      qxtest::WaitUntil([&] { return !keys || keys->Done(); });
      qxtest::DeliverQueued();
    };
    // The dialog that a field of the box's dialog opens when the figure goes on to it (the housing
    // sheet's account): what it holds. It takes OK only with the account's code and opening date
    // as well (its own test types them): here it is cancelled, and so is the sheet.
    std::string nestedClass;
    bool nestedHeld = false;
    const auto fillNested = [&](QWidget* modal) {
      nestedClass = modal->metaObject()->className();
      // The figure goes in once the window has the keyboard.
      qxtest::WaitActive(modal);
      keysIn();
      nestedHeld = typedwalk::HoldingField(modal, figure) != nullptr;
      annexwalk::EndDialog(modal, false);
    };
    const auto fill = [&](QWidget* modal) {
      opened = true;
      className = modal->metaObject()->className();
      QTimer nested;
      nested.setInterval(0);
      QObject::connect(&nested, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == modal || !m->isVisible()) return;
        nested.stop();
        fillNested(m);
      });
      nested.start();
      keysIn();
      QPointer<QLineEdit> field = typedwalk::HoldingField(modal, figure);
      // The housing sheet passes a figure for its account on to the account's dialog once the
      // account's row has its holder (a figure the sheet works out goes nowhere, nor on).
      if (className == "CVivienda" && !field && nestedClass.empty() && !noField) {
        typedwalk::ChooseRow(modal, nullptr);
        qxtest::WaitUntil([&] { return !nestedClass.empty(); });
      }
      qxtest::WaitUntil([&] { return nestedClass.empty() || QApplication::activeModalWidget() == modal; });
      nested.stop();
      held = field != nullptr || nestedHeld;
      // The housing sheet takes OK only with the dwelling's holder, date and loan as well (its own
      // test types them): here the figure is held in it and the sheet cancelled.
      sheetOnly = className == "CVivienda";
      // In the sheet the field holding it is the one the box shows.
      if (auto* e = qobject_cast<CEditEx*>(field.data()); sheetOnly && e && e->Box())
        heldAtShown = box.shows.kind == ui::AnnexField::Kind::At && e->Box()->field.offset == box.shows.offset;
      if (noField || sheetOnly) {
        heldAfterChoice = held;
        annexwalk::EndDialog(modal, false);
        return;
      }
      // Held out of sight until its row has a holder: the row of the first row dialog's field
      // waiting for one is chosen.
      typedwalk::ChooseRow(modal, field);
      for (const typedwalk::AlsoTyped* a : alsoTyped)
        EXPECT_TRUE(typedwalk::TypeAlso(modal, a->offset, QString::fromLatin1(a->keys)))
            << className << ": no field at " << a->offset << " takes what OK needs besides the figure (" << a->reason << ")";
      field = typedwalk::HoldingField(modal, figure);
      heldAfterChoice = field != nullptr;
      // The dialog's messages on OK (a figure beyond what the row's other amounts suggest) are
      // answered with their OK: the figure stands.
      const QPointer<QWidget> alive(modal);
      annexwalk::EndingDialogs([&] {
        if (auto* ok = qobject_cast<QAbstractButton*>(ui::FindControl(modal, ui::IDOK))) ok->click();
        QCoreApplication::processEvents();
        okRefused = alive && alive->isVisible();
        if (okRefused) annexwalk::EndDialog(alive, false);
      }, modal);
    };
    const std::size_t queued = script.size();
    script.push_back([fill](QDialog& d) {
      d.show();
      fill(&d);
      d.hide();
      return d.result();
    });
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible()) return;
      timer.stop();
      fill(m);
    });
    timer.start();
    // Keys in one pass go where the keyboard is when they come: the page, its window given back
    // the keyboard once the previous box's dialog is gone, with the box's editor focused.
    std::optional<qxtest::OnePassKeys> onePass;
    if (c.keys == TypedKeys::OnePass) {
      EXPECT_TRUE(qxtest::WaitUntil([&] {
        qxtest::FocusTypist::KeyboardToWindowLeft();
        return !QApplication::activeModalWidget() && page->window()->isActiveWindow() && page->Editor() &&
               QApplication::focusWidget() == page->Editor();
      })) << "the box's editor never had the keyboard";
      onePass.emplace(figure + QStringLiteral("\t"), qxtest::Deletions::First);
      EXPECT_TRUE(onePass->Delivered()) << "a key found no widget to go to";
    }
    qxtest::WaitUntil([&] { return opened && !QApplication::activeModalWidget(); });
    timer.stop();
    if (script.size() > queued) script.pop_back();
    QCoreApplication::processEvents();
    ++typedInto;
    if (!opened) {
      ADD_FAILURE() << "the figure opened nothing";
      return;
    }
    if (noField) {
      ++computed;
      named.insert(noField->box ? noField->box : noField->dialog);
      EXPECT_FALSE(held) << className << " took the figure, though the box is named as one it computes (" << noField->reason << ")";
      return;
    }
    if (boxId == "VCTAE") {
      EXPECT_EQ(nestedClass, "CCuenviviDlg") << "the account's own dialog did not open from the sheet";
    }
    if (!nestedClass.empty()) {
      EXPECT_TRUE(nestedHeld) << nestedClass << ", opened from " << className << ": no field holds the figure";
    }
    EXPECT_TRUE(held) << className << ": no field holds the figure typed into the box";
    EXPECT_TRUE(heldAfterChoice) << className << ": the figure is gone once the row's holder and type are chosen";
    if (sheetOnly) {
      // Passed on to the dialog of the sheet's field, that dialog holds it (checked above).
      if (nestedClass.empty()) {
        EXPECT_TRUE(heldAtShown) << box.Identifica << ": the sheet holds the figure in another box's field";
      }
      return;
    }
    EXPECT_FALSE(okRefused) << className << ": OK kept the dialog open with the figure typed into the box";
    // What the calculation made of it is this box's amount (the figure itself, its part or its
    // limit, where the box shows one) and no other box's of the same record.
    forms::CFormView* shown = Current()->View();
    ASSERT_TRUE(shown && shown->GetPageCode() == page->GetPageCode());
    const QString after = shown->GetBox(i)->displayText;
    const typedwalk::NothingHere* nothing = typedwalk::NothingHereEntry(page->GetPageCode(), box);
    if (typedwalk::Digits(after) == figure) ++own;
    else if (after != textBefore) ++part;
    else {
      ++zero;
      EXPECT_TRUE(nothing) << className << ": the box shows nothing of the figure, and is named in no table";
      EXPECT_TRUE(typedwalk::StoresFigure(blockBefore, document.Block(), figure)) << className << ": the figure was not stored";
    }
    if (nothing) zeroNamed.insert(std::to_string(nothing->page) + (nothing->box ? nothing->box : ""));
    for (const auto& [j, text] : siblings)
      if (shown->GetBox(j)->displayText != text)
        ADD_FAILURE() << className << ": box " << j + 1 << " " << shown->GetBox(j)->Identifica << " took the figure";
    // The next box is typed into over the declaration as it was.
    document.Model().Replace(blockBefore);
    document.Calculate(1);
    QCoreApplication::processEvents();
  };
  if (c.couple) CreateIncome(kIncome, Capture::Joint, Couple);
  else CreateIncome(kIncome, Capture::Joint);
  everyBoxEntered = c.couple;
  Start();
  ASSERT_NE(Current(), nullptr);
  std::set<std::string> opened;
  Walk(17, 201, opened);
  std::cout << "[ typed walk ] " << typedInto << " launcher boxes typed into: " << own << " show the figure, " << part
            << " show what the calculation makes of it, " << zero << " nothing in this household, " << computed
            << " computed by their dialog\n";
  EXPECT_GT(typedInto, 50) << "launcher boxes typed into";
  if (c.couple) {
    for (const typedwalk::Computed& n : typedwalk::kComputed)
      EXPECT_TRUE(named.count(n.box ? n.box : n.dialog)) << (n.box ? n.box : n.dialog) << " is named but no box opens it";
    for (const typedwalk::AlsoTyped& a : typedwalk::kAlsoTyped)
      EXPECT_TRUE(alsoNamed.count(std::to_string(a.page) + a.box)) << a.page << " " << a.box
          << " is named as wanting more than the figure, but no box of it was typed into";
    for (const typedwalk::NothingHere& n : typedwalk::kNothingHere)
      EXPECT_TRUE(zeroNamed.count(std::to_string(n.page) + (n.box ? n.box : ""))) << n.page << " " << (n.box ? n.box : "")
          << " is named as showing nothing, but no box of it was typed into";
  }
}

INSTANTIATE_TEST_SUITE_P(Households, TypedFigureWalkTest,
                         testing::Values(TypedWalkCase{true, TypedKeys::Paced}, TypedWalkCase{true, TypedKeys::ThenTab},
                                         TypedWalkCase{true, TypedKeys::OnePass}, TypedWalkCase{false, TypedKeys::Paced},
                                         TypedWalkCase{false, TypedKeys::ThenTab}, TypedWalkCase{false, TypedKeys::OnePass}),
                         [](const testing::TestParamInfo<TypedWalkCase>& info) { return TypedWalkName(info.param); });

}  // namespace
}  // namespace apptest::wiring
