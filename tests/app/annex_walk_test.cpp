// Every annex box of both forms opened as a user opens it, by the mouse and by the keyboard, on a
// household whose rows hold what each box needs.
#include "support/handed.h"
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QStringView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annex/acquisition_value_dlg.h"
#include "annex/alterpatri_dlg.h"
#include "annex/autonom3ct_dlg.h"
#include "annex/epigrafe_dlg.h"
#include "annex/impurentas_dlg.h"
#include "annex/nachijosrioja_dlg.h"
#include "annex/resinvcan_dlg.h"
#include "app/main_frame.h"
#include "blocks/form100.h"
#include "blocks/form100_a.h"
#include "blocks/form100_b.h"
#include "blocks/form100_d.h"
#include "blocks/form100_e1.h"
#include "blocks/form100_f2.h"
#include "blocks/form100_g1.h"
#include "blocks/form100_g2.h"
#include "blocks/form100_g3.h"
#include "blocks/form100_g4.h"
#include "blocks/form100_g5.h"
#include "blocks/form100_j.h"
#include "blocks/form100_o.h"
#include "blocks/form100_p.h"
#include "blocks/form100_q.h"
#include "blocks/form100_result.h"
#include "blocks/form714.h"
#include "checks/avisos_model.h"
#include "data/db/ado.h"
#include "data/doc/doc714.h"
#include "data/doc/renta_doc.h"
#include "forms/pages/ord003.h"
#include "forms/view/form_views.h"
#include "platform/sound.h"
#include "support/dialog_at_show.h"
#include "support/focus_typist.h"
#include "support/wait.h"
#include "support/window_manager.h"
#include "ui/annex_dlg.h"
#include "ui/box_field.h"
#include "ui/text_edits.h"
#include "ui/companion_button.h"
#include "ui/date_edit.h"
#include "ui/box_edit.h"
#include "ui/message_dlg.h"
#include "ui/messages.h"
#include "ui/edit_host.h"
#include "ui/double_edit.h"
#include "ui/edit_ex.h"
#include "ui/grid/rejilla_ctrl.h"
#include "ui/launcher_edit.h"
#include "ui/lista_edit.h"
#include "ui/lookup_catalogue.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"
#include "ui/titular_edit.h"
#include "ui/typed_opening.h"
#include "wizards/datos_fam.h"
#include "wizards/vivienda.h"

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

// The element-kind dialog's radio button of each code a row input names.
int KindButton(QChar code) {
  static const std::map<QChar, int> kButtons = {{u'1', 765},   {u'2', 770},   {u'3', 24601}, {u'4', 24602},
                                                {u'5', 24603}, {u'6', 24647}, {u'7', 24648}};
  const auto it = kButtons.find(code);
  return it == kButtons.end() ? 0 : it->second;
}

// Runs `act` ending with OK every dialog that opens meanwhile, but for `spared`; in the
// element-kind dialog the code `kind` is clicked first.
void EndingDialogs(const std::function<void()>& act, const QWidget* spared = nullptr, QChar kind = {}) {
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [spared, kind] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m == spared || !m->isVisible()) return;
    if (auto* radio = qobject_cast<QAbstractButton*>(ui::FindControl(m, KindButton(kind)));
        radio && m->inherits("CTipoelempatrimDlg"))
      QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    EndDialog(m, true);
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
          // A holder letter refused goes on into the next one typed at once ("DC" names nobody):
          // each is tried as a person would after the beep, the box cleared first.
          if (box->TypeLetter() == 'T' && &k != &keys.front()) QTest::keyClick(page->Editor(), Qt::Key_Delete);
          QTest::keyClicks(page->Editor(), k);
          if (!Blank(page->Editor()->text())) break;
        }
        if (page->EditedBox() == i) QTest::keyClick(page->Editor(), Qt::Key_Tab);
        QCoreApplication::processEvents();
      }, nullptr, keys.front().front());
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
    return OpenAndDo(page, way, [ok](QWidget* modal) { annexwalk::EndDialog(modal, ok); });
  }
  // Opens the edited box's dialog `way` and runs `act` on it, which ends it; the class of the
  // dialog that opened, empty when none did.
  std::string OpenAndDo(forms::CFormView* page, annexwalk::Way way, const std::function<void(QWidget*)>& act) {
    using annexwalk::Way;
    std::string opened;
    const auto end = [&opened, &act](QWidget* modal) {
      opened = modal->metaObject()->className();
      act(modal);
    };
    QTimer timer;
    // The dialogs of the program's own runner (the family data) come through the script, modal as
    // the program runs them: the watch for a modal window is not theirs.
    const std::size_t queued = script.size();
    script.push_back([end, &timer](QDialog& d) {
      timer.stop();
      d.show();
      end(&d);
      d.hide();
      return d.result();
    });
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
  void Walk(int pages, int firstCode, std::set<std::string>& openedNames, int fromPage = 1) {
    for (int p = fromPage; p <= pages; ++p) {
      const int code = firstCode + p - 1;
      script.push_back(GoToPage(QString::number(p)));
      Trigger(ID_GO_TO_PAGE);
      forms::CFormView* page = Current()->View();
      ASSERT_NE(page, nullptr);
      ASSERT_EQ(page->GetPageCode(), code);
      std::set<int> left;
      for (int i = 0; i < page->GetBoxCount(); ++i)
        if ((!page->GetBox(i)->NombreVent.empty() || (visitsMarks && page->GetBox(i)->TypeLetter() == 'B')) &&
            page->GetBox(i)->PintarEn != 2)
          left.insert(i);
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
          if (!page->GetBox(i)->NombreVent.empty())
            ADD_FAILURE() << "page " << code << " box " << i + 1 << " names " << page->GetBox(i)->NombreVent
                      << " but cannot be entered, whatever its rows hold";
      // The page's own boxes, its rows filled and its dialogs walked.
      if (visitPage) visitPage(page);
    }
  }

  // In place of opening each box every way, when set.
  std::function<void(forms::CFormView*, int)> visit;
  // Once a page is walked, when set.
  std::function<void(forms::CFormView*)> visitPage;
  // The visit takes the check marks that open no dialog too.
  bool visitsMarks = false;
  // The family data's wizard of the couple's form 100, its couple typed, when set.
  std::function<void(Wizard&)> visitWizard;
  // Form 714 walked, saved, then a couple's form 100 made through its wizard and walked; `after`
  // runs on each form once walked, with its number of pages.
  void WalkBothForms(std::set<std::string>& opened, const std::function<void(int)>& after = {}) {
    ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
    Walk(11, 301, opened);
    if (after) after(11);
    Trigger(ID_FILE_SAVE);
    script.push_back(Create(kIncome, false));
    script.push_back(CaptureAnswer(Capture::Joint));
    script.push_back(Family([this](Wizard& w) {
      Couple(w);
      if (visitWizard) visitWizard(w);
    }));
    Trigger(ID_FILE_NEW);
    ASSERT_NE(Current(), nullptr);
    Walk(17, 201, opened);
    if (after) after(17);
  }

  // A household without a spouse or children leaves their boxes locked.
  bool everyBoxEntered = true;
  apptest::TempDir folder_, sources_;
};

TEST_F(AnnexWalkTest, EveryAnnexBoxOfBothFormsOpensByMouseAndByKeyboard) {
  std::set<std::string> opened;
  WalkBothForms(opened);
  if (HasFatalFailure()) return;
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
  std::set<std::string> opened;
  WalkBothForms(opened, unnamed);
  if (HasFatalFailure()) return;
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

// ---------------------------------------------------------------- names typed into every look-up box

namespace lookupwalk {

// The names typed into a look-up box that its list does not hold: one no list holds, and one of
// another list (a community's into the months, a month's into every other list).
std::vector<QString> NamesFor(const CListaEdit& e) {
  const CBoxField* box = e.Box();
  const bool months = box && QString::fromStdString(box->FicheroTab).startsWith(QStringLiteral("MESES"), Qt::CaseInsensitive);
  return {QStringLiteral("ZZZQ"), months ? QStringLiteral("MURCIA") : QStringLiteral("SEPTIEMBRE")};
}

// What a look-up box holds: its own field and its link's target.
std::vector<std::uint8_t> Held(const CBoxField& box) {
  const std::span<const std::uint8_t> field = box.field.Bytes();
  std::vector<std::uint8_t> out(field.begin(), field.end());
  if (const ui::LookupLink* link = box.Handed<ui::LookupLink>()) {
    const std::span<const std::uint8_t> target = link->target.Bytes();
    out.insert(out.end(), target.begin(), target.end());
  }
  return out;
}

// What a box holds, its unprintable bytes as dots.
std::string Shown(const std::vector<std::uint8_t>& held) {
  std::string out;
  for (const std::uint8_t b : held) out += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
  return out;
}

// The box's own field: the row a name chose (what the choice writes besides, a date's other
// parts, a row's holder data, follows from it by the dialog's own rules).
std::vector<std::uint8_t> Field(const CBoxField& box) {
  const std::span<const std::uint8_t> field = box.field.Bytes();
  const std::span<const std::uint8_t> value = field.first(std::min(field.size(), box.field.width));
  return {value.begin(), value.end()};
}

// A line of a look-up list: the name it shows and the code a user types for it.
struct Line {
  QString name, code;
  QString key;  // the line's key as its table holds it (" P2")
};

// The lines of `e`'s list as the list shows them, the list opened by its drop button and closed
// with Escape (the field as it was); none when the list is refused or has no button.
std::vector<Line> LinesOf(CListaEdit* e) {
  std::vector<Line> lines;
  ui::CCompanionButton* button = e->Button();
  if (!button || !button->isVisible()) return lines;
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::processEvents();
  if (!e->ListOpen()) return lines;
  auto* holder = dynamic_cast<CTitularEdit*>(e);
  for (int i = 0; i < e->List()->count(); ++i) {
    QString name = e->List()->item(i)->text();
    QString code = e->ItemText(i);
    // A list that shows each line's code beside its name: "NAME (CODE)".
    if (!e->Catalogue().descr2.empty() && name.endsWith(u')')) name = name.left(name.lastIndexOf(QStringLiteral(" (")));
    if (holder) code = QString(QChar(ui::HolderLetter(code.toInt())));
    lines.push_back({name, code.trimmed(), e->ItemText(i)});
  }
  QTest::keyClick(e->List(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  return lines;
}

// The line whose name a user can type whole and which no other line's name or code is: the last
// of them, so that it is seldom the one the box holds; a name that would open the list ("(" or an
// apostrophe first) or that begins with a blank is passed over.
std::optional<std::size_t> NameableLine(const std::vector<Line>& lines) {
  for (std::size_t i = lines.size(); i-- > 0;) {
    const QString& n = lines[i].name;
    if (n.trimmed().isEmpty() || n.startsWith(u' ') || n.startsWith(u'\'') || n.contains(u'(') || n.contains(u'*') ||
        n.contains(u'<'))
      continue;
    const QString folded = ui::FoldForLookup(n).trimmed();
    bool alone = true;
    for (std::size_t j = 0; j < lines.size() && alone; ++j)
      alone = j == i || (ui::FoldForLookup(lines[j].name).trimmed() != folded && ui::FoldForLookup(lines[j].code).trimmed() != folded);
    if (alone) return i;
  }
  return std::nullopt;
}

// The name the row of `code` has in another of the program's languages than the one shown, when
// its table has that language and names the row otherwise; empty when none does.
QString OtherLanguageName(const CListaEdit& e, const QString& code, const QString& shown) {
  const ui::CatalogueRow& c = e.Catalogue();
  const std::string key = c.KeyColumn();
  if (!e.Box() || !db::IsIdentifier(key) || !db::IsIdentifier(c.descr) || !e.Connection()) return {};
  for (const char letter : {'g', 'c', 'e'}) {
    const std::string table = ui::LanguageTable(e.Box()->FicheroTab, letter);
    if (!e.Connection()->HasTable(table)) continue;
    db::CAdoRecordset rs;
    if (!rs.Open(table, e.Connection(), db::Filter::Eq(key, code.toStdString()))) continue;
    std::string name;
    rs.GetText(c.descr, name);
    const QString other = QString::fromStdString(name).trimmed();
    if (!other.isEmpty() && ui::FoldForLookup(other) != ui::FoldForLookup(shown) && !other.contains(u'(') &&
        !other.startsWith(u'\''))
      return other;
  }
  return {};
}

// Every name of each line of `e`'s list as the user may type it, folded (ui::FoldForLookup): the one
// shown and, where the list's table has them, its names in the program's other languages and its
// table of no language; a holder's list names its holders by the words shown only.
std::vector<QStringList> NamesOfLines(const CListaEdit& e, const std::vector<Line>& lines) {
  std::vector<QStringList> names;
  const ui::CatalogueRow& c = e.Catalogue();
  const std::string key = c.KeyColumn();
  const bool tables = !dynamic_cast<const CTitularEdit*>(&e) && e.Box() && e.Connection() && db::IsIdentifier(key) &&
                      db::IsIdentifier(c.descr);
  for (const Line& line : lines) {
    QStringList all{ui::FoldForLookup(line.name)};
    for (const char letter : {'e', 'c', 'g', 'v', 'x'}) {
      if (!tables) break;
      const std::string table = ui::LanguageTable(e.Box()->FicheroTab, letter);
      if (!e.Connection()->HasTable(table)) continue;
      db::CAdoRecordset rs;
      if (!rs.Open(table, e.Connection(), db::Filter::Eq(key, line.key.toStdString()))) continue;
      for (bool more = !rs.IsEOF(); more; more = rs.MoveNext() && !rs.IsEOF()) {
        std::string name;
        rs.GetText(c.descr, name);
        all.append(ui::FoldForLookup(QString::fromStdString(name).trimmed()));
      }
    }
    names.push_back(all);
  }
  return names;
}

// Where a word of `folded` begins: a letter or digit that follows none.
std::vector<qsizetype> WordStarts(const QString& folded) {
  std::vector<qsizetype> at;
  for (qsizetype i = 0; i < folded.size(); ++i)
    if (folded[i].isLetterOrNumber() && (i == 0 || !folded[i - 1].isLetterOrNumber())) at.push_back(i);
  return at;
}

// The lines of `lines` (with `names`) that `typed` (folded) names by a beginning: lines whose code
// it begins, or a word of one of whose names it begins from there on.
std::vector<std::size_t> BegunBy(const std::vector<Line>& lines, const std::vector<QStringList>& names, const QString& typed) {
  std::vector<std::size_t> out;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    bool begun = ui::FoldForLookup(lines[j].code).trimmed().startsWith(typed);
    for (const QString& f : names[j])
      for (const qsizetype at : WordStarts(f)) begun = begun || QStringView(f).mid(at).startsWith(typed);
    if (begun) out.push_back(j);
  }
  return out;
}

// Whether `typed` (folded) is a line's whole code or name.
bool WholeOfALine(const std::vector<Line>& lines, const std::vector<QStringList>& names, const QString& typed) {
  for (std::size_t j = 0; j < lines.size(); ++j) {
    if (ui::FoldForLookup(lines[j].code).trimmed() == typed) return true;
    for (const QString& f : names[j])
      if (f.trimmed() == typed) return true;
  }
  return false;
}

// The shortest beginning of a word of line `i`'s names, of letters, that no other line's code or
// words begin with and that is no other line's whole name or code: a later word's first (the
// name people use, MURCIA of REGIÓN DE MURCIA), else the first word's; empty when none is.
QString WordOfOneLine(const std::vector<Line>& lines, const std::vector<QStringList>& names, std::size_t i) {
  QString best;
  bool later = false;
  for (const QString& f : names[i]) {
    for (const qsizetype at : WordStarts(f)) {
      for (qsizetype len = 1; at + len <= f.size() && f[at + len - 1].isLetter(); ++len) {
        const QString t = f.mid(at, len);
        const std::vector<std::size_t> begun = BegunBy(lines, names, t);
        if (begun.size() != 1 || begun[0] != i || (WholeOfALine(lines, names, t) && t != f.trimmed())) continue;
        const bool isLater = at > 0;
        if (best.isEmpty() || (isLater && !later) || (isLater == later && t.size() < best.size())) {
          best = t;
          later = isLater;
        }
        break;
      }
    }
  }
  return best;
}

// The shortest beginning of words, of letters, that two lines or more share and that no line's
// whole code or name is; empty when none is.
QString SharedBeginning(const std::vector<Line>& lines, const std::vector<QStringList>& names) {
  QString best;
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (const QString& f : names[i])
      for (const qsizetype at : WordStarts(f))
        for (qsizetype len = 1; at + len <= f.size() && f[at + len - 1].isLetter() && (best.isEmpty() || len < best.size()); ++len) {
          const QString t = f.mid(at, len);
          if (BegunBy(lines, names, t).size() >= 2 && !WholeOfALine(lines, names, t)) {
            best = t;
            break;
          }
        }
  return best;
}

// The walk of one look-up box: `reach` gives it the keyboard as a user does and answers its edit
// (none when it cannot be reached); `box` is what it holds; `whole`, when given, the declaration.
// The line a name is typed for is first chosen from the open list with a click: what the click
// leaves in the box is what the name must leave. Each turn, at the paces of qxtest::Paces by
// turns, types one of the line's names (lower case with its accents, in another language, its code),
// then Tab; a beginning of a word of that line's names that no other line's words begin with, then
// Tab (taken as the line); a beginning the words of two lines share, then Tab (refused aloud, the
// status bar or prompt line saying why); and one name the list does not hold, key by key until its
// message comes, which is answered at once, then the line's name typed again and Tab (taken).
struct FieldWalk {
  std::string where;
  std::function<CListaEdit*()> reach;
  const CBoxField* box;
  std::function<std::vector<std::uint8_t>()> whole;
};

struct WalkRecord {
  WalkRecord(qxtest::ScriptedMessages& messages, std::function<QString()> prompt)
      : coded(messages), promptShown(std::move(prompt)) {}
  qxtest::ScriptedMessages& coded;
  // What the status bar shows now, and how it is emptied.
  std::function<QString()> promptShown;
  std::function<void()> clearPrompt;
  std::vector<std::string> faults;
  int fields = 0, locked = 0, names = 0, heldNamesTyped = 0, wordsTyped = 0, sharedTyped = 0, retyped = 0, opened = 0;
};

// The refusals of a name among the messages shown since `from` (a dialog's own rules may speak of
// the row taken), one blank after each.
std::string RefusalsSince(const qxtest::ScriptedMessages& coded, std::size_t from) {
  std::string said;
  for (std::size_t k = from; k < coded.shown.size(); ++k)
    if (const QString& c = coded.shown[k].code; c == QLatin1String(ui::kNameNotInList) || c == QLatin1String(ui::kNameOfSeveral))
      said += c.toStdString() + " ";
  return said;
}

// The codes of the messages shown since `from`, one blank after each.
std::string SaidSince(const qxtest::ScriptedMessages& coded, std::size_t from) {
  std::string said;
  for (std::size_t k = from; k < coded.shown.size(); ++k) said += coded.shown[k].code.toStdString() + " ";
  return said;
}

// Every edit of the window that holds `e` (a dialog, a wizard): its text and whether it takes input.
std::string FieldsOfWindow(const QWidget& e) {
  std::string out;
  for (const QLineEdit* l : e.window()->findChildren<QLineEdit*>())
    out += std::to_string(ui::ControlId(l)) + (l->isEnabled() ? "=" : "#") + l->text().toStdString() + "|";
  return out;
}

// The moving keys in the list of a box as it stands (holding a line or none), opened by Alt+Down:
// each moves as drawn (Home to the first line, End to the last, Down and Up one line on or back,
// from no line to the first; Page Down and Page Up on or back), and Escape, or a name the list
// does not hold typed there until its message comes, leaves the box, and on a page the
// declaration, byte for byte as they were; in a window of fields (a dialog, a wizard), every
// field of it as it was (a row's other cells that its rules fill, clear or lock as a holder
// passes). With `takeEnd`, on a box holding nothing,
// End then Return stores the last line, what a click on that line stores; a blank empties it again.
void ListKeys(const FieldWalk& f, WalkRecord& r, bool takeEnd) {
  using qxtest::FocusTypist;
  // The box's own value: what a dialog's rules write besides as a row's holder passes (the row's
  // other cells) is theirs; on a page the declaration is judged whole.
  const std::vector<std::uint8_t> held = Held(*f.box), heldField = Field(*f.box);
  const std::vector<std::uint8_t> whole = f.whole ? f.whole() : std::vector<std::uint8_t>{};
  const char* heldWord = held == std::vector<std::uint8_t>(held.size(), ' ') || held.empty() ? "empty" : "held";
  struct Move {
    Qt::Key key;
    const char* name;
  } const moves[] = {{Qt::Key_End, "End"},          {Qt::Key_Home, "Home"},         {Qt::Key_Down, "Down"},
                     {Qt::Key_Up, "Up"},            {Qt::Key_PageDown, "Page Down"}, {Qt::Key_PageUp, "Page Up"}};
  for (const bool refuse : {true, false})
  for (const Move& m : moves) {
    const std::string how = f.where + ": its list opened " + heldWord + " by Alt+Down, then " + m.name;
    const std::string left = refuse ? ", a name refused" : ", Escape";
    QPointer<CListaEdit> e = f.reach();
    if (!e) {
      r.faults.push_back(f.where + ": the box could not be reached again");
      return;
    }
    const std::string fields = f.whole ? std::string() : FieldsOfWindow(*e);
    qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier)});
    QCoreApplication::processEvents();
    if (!e || !e->ListOpen()) {
      // A list refused (waiting for the field it depends on) has said so.
      return;
    }
    const int from = e->List()->currentRow(), last = e->List()->count() - 1;
    qxtest::TypeAtFocus({FocusTypist::Plain(m.key)});
    QCoreApplication::processEvents();
    // The window's own rules may answer the line taken by closing the list (a holder refused):
    // what the box then holds is theirs.
    if (!e || !e->ListOpen()) continue;
    const int now = e->List()->currentRow();
    bool right = true;
    switch (m.key) {
      case Qt::Key_End: right = now == last; break;
      case Qt::Key_Home: right = now == 0; break;
      case Qt::Key_Down: right = now == (from < 0 ? 0 : std::min(from + 1, last)); break;
      case Qt::Key_Up: right = now == std::max(from - 1, 0); break;
      case Qt::Key_PageDown: right = now >= std::max(from, 0) && now <= last; break;
      default: right = now >= 0 && now <= std::max(from, 0); break;
    }
    if (!right)
      r.faults.push_back(how + ": the list went from line " + std::to_string(from) + " to line " + std::to_string(now) +
                         " of " + std::to_string(last + 1));
    if (takeEnd && !refuse && m.key == Qt::Key_End && heldWord == std::string("empty")) {
      qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Return)});
      QCoreApplication::processEvents();
      const std::vector<std::uint8_t> byKeys = Field(*f.box);
      // The last line chosen with a click.
      if (!(e = f.reach()) || !e->Button()) continue;
      QTest::mouseClick(e->Button(), Qt::LeftButton);
      QCoreApplication::processEvents();
      if (!e || !e->ListOpen()) continue;
      QListWidget* list = e->List();
      list->scrollToItem(list->item(last));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(last)).center());
      QCoreApplication::processEvents();
      if (const std::vector<std::uint8_t> byClick = Field(*f.box); byClick != byKeys)
        r.faults.push_back(how + ", Return stored \"" + Shown(byKeys) + "\", not the last line, \"" + Shown(byClick) + "\"");
      // Emptied again with a blank, as it was: the window's rules go on from what they had.
      if ((e = f.reach())) {
        qxtest::TypeAtFocus(QStringLiteral(" "));
        QCoreApplication::processEvents();
      }
      return;
    }
    if (refuse) {
      // Typed key by key into the open list until the list's message comes, which is answered.
      const std::size_t said = r.coded.shown.size();
      const QString refusedName = NamesFor(*e).front();
      for (const QChar ch : refusedName) {
        if (r.coded.shown.size() > said) break;
        qxtest::TypeAtFocus(QString(ch));
        QCoreApplication::processEvents();
      }
      if (r.coded.shown.size() != said + 1 || r.coded.shown[said].code != QLatin1String(ui::kNameNotInList))
        r.faults.push_back(how + left + ": the messages were: " + SaidSince(r.coded, said));
    } else {
      qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Escape)});
    }
    QCoreApplication::processEvents();
    if (const std::vector<std::uint8_t> now = Field(*f.box); now != heldField)
      r.faults.push_back(how + left + " left \"" + Shown(now) + "\", not \"" + Shown(heldField) + "\"");
    if (!f.whole && e && FieldsOfWindow(*e) != fields)
      r.faults.push_back(how + left + " left the window's fields \"" + FieldsOfWindow(*e) + "\", not \"" + fields + "\"");
    if (f.whole) {
      const std::vector<std::size_t> changed = annexwalk::Differences(whole, f.whole());
      if (!changed.empty())
        r.faults.push_back(how + left + " changed " + std::to_string(changed.size()) + " bytes of the declaration from " +
                           std::to_string(changed.front()));
    }
  }
}

// The list of a box holding line `line` (-1: the line it holds, whichever) opened again, by a click
// (into a page's box, on a dialog field's drop button) and by Alt+Down: it is on that line; Return
// leaves the box, and on a page the declaration, byte for byte as they were; Down moves one line
// on from it, and Escape puts the box back.
void OpenedOnTheLineHeld(const FieldWalk& f, WalkRecord& r, int line) {
  using qxtest::FocusTypist;
  // What the box holds once reached and its list opened and closed with Escape: what a window's
  // own rules do as the keyboard comes and goes (a calculation dating the return) is done.
  if (const QPointer<CListaEdit> e = f.reach()) {
    qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier)});
    if (e && e->ListOpen()) qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Escape)});
    QCoreApplication::processEvents();
  }
  const std::vector<std::uint8_t> held = Held(*f.box);
  const std::vector<std::uint8_t> whole = f.whole ? f.whole() : std::vector<std::uint8_t>{};
  ListKeys(f, r, false);
  for (const bool byClick : {true, false}) {
    for (const bool down : {false, true}) {
      const std::string how = f.where + (byClick ? ": opened by a click" : ": opened by Alt+Down") +
                              (down ? ", then Down" : ", then Return");
      const QPointer<CListaEdit> e = f.reach();
      if (!e) {
        r.faults.push_back(f.where + ": the box could not be reached again");
        return;
      }
      if (!byClick) qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Down, Qt::AltModifier)});
      else if (e->ClickOpensList()) QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
      else if (e->Button()) qxtest::MouseClick(e->Button());
      QCoreApplication::processEvents();
      if (!e || !e->ListOpen()) {
        r.faults.push_back(how + ": the list did not open");
        continue;
      }
      ++r.opened;
      const int on = e->List()->currentRow(), last = e->List()->count() - 1;
      if (line >= 0 && on != line)
        r.faults.push_back(how + ": the list opened on line " + std::to_string(on) + ", not on line " +
                           std::to_string(line) + ", which the box holds");
      qxtest::TypeAtFocus({FocusTypist::Plain(down ? Qt::Key_Down : Qt::Key_Return)});
      QCoreApplication::processEvents();
      if (down) {
        const int now = e && e->ListOpen() ? e->List()->currentRow() : -1;
        if (line >= 0 && now != std::min(line + 1, last))
          r.faults.push_back(how + ": the list went to line " + std::to_string(now) + ", not to the next one");
        qxtest::TypeAtFocus({FocusTypist::Plain(Qt::Key_Escape)});
        QCoreApplication::processEvents();
      }
      if (const std::vector<std::uint8_t> left = Held(*f.box); left != held)
        r.faults.push_back(how + (down ? ", Escape" : "") + " left \"" + Shown(left) + "\", not \"" + Shown(held) + "\"");
      if (f.whole) {
        const std::vector<std::size_t> changed = annexwalk::Differences(whole, f.whole());
        if (!changed.empty())
          r.faults.push_back(how + (down ? ", Escape" : "") + " changed " + std::to_string(changed.size()) +
                             " bytes of the declaration from " + std::to_string(changed.front()));
      }
    }
  }
}

void Walk(const FieldWalk& f, WalkRecord& r) {
  // A field its window keeps locked until another is given (a row's holder before the row above
  // has one) takes no keyboard: it is not typed into.
  CListaEdit* e = f.reach();
  if (!e) {
    ++r.locked;
    return;
  }
  ++r.fields;
  // The list keys from what the box holds as the walk finds it (most often nothing).
  ListKeys(f, r, true);
  if (!(e = f.reach())) {
    r.faults.push_back(f.where + ": the box could not be reached again");
    return;
  }
  const std::vector<QString> refused = NamesFor(*e);
  std::vector<QString> held;
  std::vector<std::uint8_t> chosen;
  const std::vector<Line> lines = LinesOf(e);
  const std::vector<QStringList> names = NamesOfLines(*e, lines);
  QString word;
  const QString shared = SharedBeginning(lines, names);
  if (const std::optional<std::size_t> at = NameableLine(lines)) {
    const Line& line = lines[*at];
    word = WordOfOneLine(lines, names, *at);
    held.push_back(line.name.toLower());
    if (const QString other = OtherLanguageName(*e, line.code, line.name); !other.isEmpty()) held.push_back(other);
    if (!line.code.isEmpty() && ui::FoldForLookup(line.code) != ui::FoldForLookup(line.name)) held.push_back(line.code);
    // The line chosen with a click in the open list.
    if ((e = f.reach())) {
      QTest::mouseClick(e->Button(), Qt::LeftButton);
      QCoreApplication::processEvents();
    }
    if (!e || !e->ListOpen()) {
      r.faults.push_back(f.where + ": the list did not open again");
      return;
    }
    QListWidget* list = e->List();
    list->scrollToItem(list->item(static_cast<int>(*at)));
    const QPoint point = list->visualItemRect(list->item(static_cast<int>(*at))).center();
    const std::vector<std::uint8_t> unchosen = Field(*f.box);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
    chosen = Field(*f.box);
    // A line the window's own rules refused (a second row's holder before the first's) is not
    // the line the box holds.
    OpenedOnTheLineHeld(f, r, chosen != unchosen ? static_cast<int>(*at) : -1);
  }
  const std::vector<int> paces = qxtest::Paces();
  const std::size_t turns = std::max({held.size(), refused.size(), paces.size()});
  for (std::size_t k = 0; k < turns; ++k) {
    const int pace = paces[k % paces.size()];
    const std::string at = " at " + std::to_string(pace) + " ms a key";
    if (!held.empty()) {
      const QString name = held[k % held.size()];
      if (!f.reach()) {
        r.faults.push_back(f.where + ": the box could not be reached again");
        return;
      }
      ++r.names;
      ++r.heldNamesTyped;
      const std::size_t from = r.coded.shown.size();
      qxtest::TypeAtPace(name + QStringLiteral("\t"), pace);
      QCoreApplication::processEvents();
      if (const std::vector<std::uint8_t> left = Field(*f.box); left != chosen)
        r.faults.push_back(f.where + ": \"" + name.toStdString() + "\" typed" + at + " left \"" + Shown(left) +
                           "\", not the line it names, \"" + Shown(chosen) + "\"");
      for (std::size_t m = from; m < r.coded.shown.size(); ++m)
        if (r.coded.shown[m].code == QLatin1String(ui::kNameNotInList) || r.coded.shown[m].code == QLatin1String(ui::kNameOfSeveral))
          r.faults.push_back(f.where + ": \"" + name.toStdString() + "\" typed" + at + " was refused");
    }
    // A beginning of one line's word: the line; one the words of two lines share: refused aloud.
    const auto typeWhole = [&](const QString& typed, const char* what, bool refusal) {
      if (typed.isEmpty() || (!refusal && chosen.empty())) return;
      if (!f.reach()) {
        r.faults.push_back(f.where + ": the box could not be reached again");
        return;
      }
      ++r.names;
      ++(refusal ? r.sharedTyped : r.wordsTyped);
      const std::vector<std::uint8_t> before = Held(*f.box);
      const std::size_t from = r.coded.shown.size();
      if (r.clearPrompt) r.clearPrompt();
      qxtest::TypeAtPace(typed + QStringLiteral("\t"), pace);
      QCoreApplication::processEvents();
      const std::string said = RefusalsSince(r.coded, from);
      const std::string where = f.where + ": " + what + " \"" + typed.toStdString() + "\" typed" + at;
      if (!refusal) {
        if (const std::vector<std::uint8_t> left = Field(*f.box); left != chosen)
          r.faults.push_back(where + " left \"" + Shown(left) + "\", not the line it names, \"" + Shown(chosen) + "\"");
        if (!said.empty()) r.faults.push_back(where + " was refused: " + said);
        return;
      }
      if (said != std::string(ui::kNameOfSeveral) + " ")
        r.faults.push_back(where + ", the messages were: " + (said.empty() ? "none" : SaidSince(r.coded, from)));
      if (Held(*f.box) != before) r.faults.push_back(where + " changed the box");
      if (r.promptShown && r.promptShown().trimmed().isEmpty()) r.faults.push_back(where + ": nothing on the status bar says why");
    };
    typeWhole(word, "the beginning of a word of one line,", false);
    typeWhole(shared, "a beginning two lines share,", true);
    // A name the list does not hold, typed until its message comes, which is answered; then a name
    // of the line, which the refusal's advice asks for.
    const QString name = refused[k % refused.size()];
    if (!f.reach()) {
      r.faults.push_back(f.where + ": the box could not be reached again");
      return;
    }
    ++r.names;
    const std::vector<std::uint8_t> before = Held(*f.box);
    const std::vector<std::uint8_t> wholeBefore = f.whole ? f.whole() : std::vector<std::uint8_t>{};
    const std::size_t from = r.coded.shown.size();
    if (r.clearPrompt) r.clearPrompt();
    QString typed;
    for (const QChar ch : name) {
      if (r.coded.shown.size() > from) break;
      typed += ch;
      qxtest::TypeAtPace(QString(ch), pace);
      QCoreApplication::processEvents();
    }
    const std::string where = f.where + ": \"" + typed.toStdString() + "\" typed" + at;
    const bool said = r.coded.shown.size() == from + 1 &&
                      (r.coded.shown[from].code == QLatin1String(ui::kNameNotInList) ||
                       r.coded.shown[from].code == QStringLiteral("WIN063"));
    if (!said) {
      const std::string shown = SaidSince(r.coded, from);
      r.faults.push_back(where + ", the messages were: " + (shown.empty() ? "none" : shown));
    }
    if (r.promptShown && r.promptShown().trimmed().isEmpty()) r.faults.push_back(where + ": nothing on the status bar says why");
    if (Held(*f.box) != before) r.faults.push_back(where + " changed the box");
    if (f.whole) {
      const std::vector<std::size_t> changed = annexwalk::Differences(wholeBefore, f.whole());
      if (!changed.empty())
        r.faults.push_back(where + " changed " + std::to_string(changed.size()) + " bytes of the declaration from " +
                           std::to_string(changed.front()));
    }
    const QString again = held.empty() || !said || r.coded.shown[from].code != QLatin1String(ui::kNameNotInList)
                              ? QString()
                              : held[k % held.size()];
    const std::size_t answered = r.coded.shown.size();
    qxtest::TypeAtPace(again + QStringLiteral("\t"), pace);
    QCoreApplication::processEvents();
    if (again.isEmpty()) continue;
    ++r.retyped;
    if (const std::vector<std::uint8_t> left = Field(*f.box); left != chosen)
      r.faults.push_back(where + ", answered, then \"" + again.toStdString() + "\" typed left \"" + Shown(left) +
                         "\", not the line it names, \"" + Shown(chosen) + "\"");
    if (const std::string more = RefusalsSince(r.coded, answered); !more.empty())
      r.faults.push_back(where + ", answered, then \"" + again.toStdString() + "\" typed was refused: " + more);
  }
}

// The look-up fields of a dialog a user can type into.
std::vector<QPointer<CListaEdit>> LookUpFieldsOf(QWidget* dialog) {
  std::vector<QPointer<CListaEdit>> out;
  for (CListaEdit* e : dialog->findChildren<CListaEdit*>())
    if (e->isVisible() && e->isEnabled() && !e->ControlReadOnly() && e->Box()) out.emplace_back(e);
  return out;
}

}  // namespace lookupwalk

// Every look-up box of both forms' pages (lists, holders), of every dialog their boxes open and of
// every step of the family data's wizard (its lists opened on what they hold only, as below), the
// rows of its page filled, typed key by key at the focus (at the paces of qxtest::Paces), then
// Tab: a name its list holds (lower case with its accents, in another of the program's languages,
// its code) leaves in the box what choosing its line from the open list
// with a click leaves; a name the list does not hold is refused aloud (one message, the list's or
// the one of a list waiting for the field it depends on), the box, and on a page the declaration,
// left byte for byte as they were. Holding the line chosen, its list opened again by a click and
// by Alt+Down is on that line: Return keeps the box and the declaration byte for byte, Down moves
// one line on. The moving keys in each list, opened on what the box holds as the walk finds it
// (most often nothing) and on the line chosen, move as drawn, and Escape leaves the box and the
// declaration byte for byte as they were; End then Return stores the last line (ListKeys). A
// dialog is walked once, from the first box that opens it, and cancelled. The walk's cost is
// printed.
TEST_F(AnnexWalkTest, EveryLookUpBoxOfBothFormsTakesOnlyTheRowANameNamesAtEveryPace) {
  QElapsedTimer cost;
  cost.start();
  int pageBoxes = 0, dialogFields = 0, wizardFields = 0;
  lookupwalk::WalkRecord record(coded, [this] { return program->MainFrame()->PromptShown(); });
  record.clearPrompt = [this] { program->MainFrame()->ShowPrompt(QString()); };
  std::set<std::string> dialogsWalked;
  doc::CProg32Doc* document = nullptr;
  const auto blockNow = [&] { return std::vector<std::uint8_t>(document->Block().begin(), document->Block().end()); };
  visitPage = [&](forms::CFormView* page) {
    document = &Current()->Document();
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      const CBoxField* box = page->GetBox(i);
      if ((box->TypeLetter() != 'L' && box->TypeLetter() != 'T') || box->SoloLectur || box->PintarEn == 2) continue;
      if (!annexwalk::OpenOn(page, i)) continue;
      auto* first = dynamic_cast<CListaEdit*>(page->Editor());
      if (!first || first->ControlReadOnly()) continue;
      ++pageBoxes;
      const std::vector<std::uint8_t> before = blockNow();
      lookupwalk::Walk({"page " + std::to_string(page->GetPageCode()) + " box " + box->Identifica,
                        [page, i]() -> CListaEdit* {
                          if (!annexwalk::OpenOn(page, i)) return nullptr;
                          auto* e = dynamic_cast<CListaEdit*>(page->Editor());
                          // A click into a page's look-up box opens its list: the box is reached
                          // with the keyboard here, its list closed.
                          if (e && e->ListOpen()) QTest::keyClick(e->List(), Qt::Key_Escape);
                          return e;
                        },
                        box, blockNow},
                       record);
      // The rows the names chose are given back, so that the walk goes on over the rows it filled.
      document->Model().Replace(before);
      QCoreApplication::processEvents();
    }
  };
  // A dialog's field is reached with a click into it.
  const auto clickInto = [](const QPointer<CListaEdit>& field) {
    return [field]() -> CListaEdit* {
      if (!field || !field->isVisible()) return nullptr;
      qxtest::ClickGivesKeyboard(field);
      QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
      QCoreApplication::processEvents();
      return field->hasFocus() ? field.data() : nullptr;
    };
  };
  // Every step of the family data's wizard, the couple typed: each look-up field's list opened
  // on what the field holds, which the wizard's own rules then finish with.
  visitWizard = [&](Wizard& w) {
    for (int step = 0; step < w.GetPageCount(); ++step) {
      w.SetActivePage(step);
      QCoreApplication::processEvents();
      for (const QPointer<CListaEdit>& field : lookupwalk::LookUpFieldsOf(&w)) {
        if (!field) continue;
        ++wizardFields;
        lookupwalk::ListKeys({"the family wizard's step " + std::to_string(step + 1) + " field " +
                                  std::to_string(ui::ControlId(field)),
                              clickInto(field), field->Box(), {}},
                             record, true);
        lookupwalk::OpenedOnTheLineHeld({"the family wizard's step " + std::to_string(step + 1) + " field " +
                                             std::to_string(ui::ControlId(field)),
                                         clickInto(field), field->Box(), {}},
                                        record, -1);
      }
    }
  };
  // Each box that opens a dialog opens it with F7; the dialog's look-up fields are walked in it,
  // and it is cancelled.
  visit = [&](forms::CFormView* page, int i) {
    const CBoxField* box = page->GetBox(i);
    const std::string name = box->NombreVent.substr(0, box->NombreVent.find('*'));
    if (!dialogsWalked.insert(name).second) return;
    const std::size_t queued = script.size();
    // The dialogs of the program's own runner (the family data) are not walked.
    script.push_back([](QDialog& d) { return d.result(); });
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible() || QApplication::activeWindow() != m) return;
      timer.stop();
      // A window a choice opens over the dialog (a contributions' table) is cancelled: only the
      // dialog's own fields are walked.
      QTimer closer;
      closer.setInterval(0);
      const QPointer<QWidget> walked(m);
      QObject::connect(&closer, &QTimer::timeout, [walked] {
        QWidget* over = QApplication::activeModalWidget();
        if (walked && over && over != walked && over->isVisible() && QApplication::activeWindow() == over)
          annexwalk::EndDialog(over, false);
      });
      closer.start();
      for (const QPointer<CListaEdit>& field : lookupwalk::LookUpFieldsOf(m)) {
        if (!field || !m->isVisible()) break;
        ++dialogFields;
        lookupwalk::Walk({"dialog " + name + " field " + std::to_string(ui::ControlId(field)), clickInto(field),
                          field->Box(), {}},
                         record);
      }
      annexwalk::EndDialog(m, false);
    });
    timer.start();
    QTest::keyClick(page->Editor(), Qt::Key_F7);
    QCoreApplication::processEvents();
    if (script.size() > queued) script.pop_back();
  };
  everyBoxEntered = false;
  std::set<std::string> opened;
  WalkBothForms(opened);
  // What the walk found is said also when it could not go on: it may be why.
  for (const std::string& f : record.faults) ADD_FAILURE() << f;
  if (HasFatalFailure()) return;
  std::cout << "[ look-up walk ] " << pageBoxes << " page boxes, " << wizardFields << " fields of the family wizard and "
            << dialogFields << " dialog fields of " << dialogsWalked.size() << " dialogs (" << record.locked << " locked) typed " << record.names
            << " names (" << record.heldNamesTyped << " of rows held, " << record.wordsTyped << " beginnings of one row's word, "
            << record.sharedTyped << " beginnings two rows share, " << record.retyped << " retyped after a refusal), "
            << record.opened << " lists opened on the row held, in "
            << cost.elapsed() / 1000.0 << " s\n";
  EXPECT_GT(pageBoxes, 0);
  EXPECT_GT(dialogFields, 0);
  EXPECT_GT(record.wordsTyped, 0);
  EXPECT_GT(record.sharedTyped, 0);
  EXPECT_GT(record.retyped, 0);
  EXPECT_GT(record.opened, 0);
  EXPECT_GT(wizardFields, 0);
}

// ---------------------------------------------------------------- a figure typed into every launcher box

namespace typedwalk {

constexpr char kTypedFigure[] = "7351";

// Launcher boxes whose dialog has no field that is theirs: the dialog computes what they show from
// several of its fields, or takes no figure at all. A figure typed into them goes to no field (by
// page and box identifier without its row digit, or by dialog for every box that opens it). Each is
// confirmed in the household that owes tax: no field of its record is, alone and as typed, what
// the box shows (ComputedCheck below).
struct Computed {
  int page;
  const char* box;
  const char* dialog;
  const char* reason;
};
const Computed kComputed[] = {
    {202, "TESPNETO", nullptr, "the valuation in kind with its payments on account, less those passed on"},
    {202, "MPERLP", nullptr, "a loss is a balance below zero, which the balance's amount does not take; its sign decides box 30 or 31"},
    {202, "IMPTOTAL", nullptr, "each property's imputed income, from its cadastral value, share, days held and revision"},
    {209, "HRESTOCP", nullptr, "what remains of the earlier losses of box 12 once compensated"},
    {212, "COMPVIV", nullptr, "the compensation the housing sheet's second page works out from each holder's interest, investment and cadastral value"},
    {212, "DMATER", nullptr, "each child's deduction, from its months with right and their contributions"},
    {211, "DICANE", nullptr, "the part of the quota that falls on the Canary goods income, which the dialog works out"},
    {0, nullptr, "IDD_AMORTIAG", "the depreciation the dialog works out from the asset's values and coefficients"},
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

// Dialogs whose box shows what the calculation makes of one of their amounts together with others
// (a value less its expenses, a sum of columns): a figure typed into the box is that amount, by
// dialog, with its offset in the dialog's copy (in the first row for a block of rows).
struct ComesFrom {
  const char* dialog;
  std::size_t offset;
  const char* reason;
};
const ComesFrom kComesFrom[] = {
    {"IDD_VALTRANSEA", f100::sec_g3::TransferAmount.off, "the transfer value is the transmission amount less its expenses"},
    {"IDD_VALTRANSENA", f100::sec_g3::TransferAmount.off, "the transfer value is the transmission amount less its expenses"},
    {"IDD_VALTRANSEA2", f100::sec_g4::item::TransferAmount.off, "the transfer value is the transmission amount less its expenses"},
    {"IDD_VALTRANSENA2", f100::sec_g4::item::TransferAmount.off, "the transfer value is the transmission amount less its expenses"},
    {"IDD_VALADQUIA", f100::sec_g3::AcquisitionAmount.off, "the acquisition value is the acquisition amount with its expenses, less the depreciation"},
    {"IDD_VALADQUINA", f100::sec_g3::AcquisitionAmount.off, "the acquisition value is the acquisition amount with its expenses, less the depreciation"},
    {"IDD_VALADQUIA2", f100::sec_g4::item::AcquisitionAmount.off, "the acquisition value is the acquisition amount updated, with its expenses, less the depreciation"},
    {"IDD_VALADQUINA2", f100::sec_g4::item::AcquisitionAmount.off, "the acquisition value is the acquisition amount updated, with its expenses, less the depreciation"},
    {"IDD_FUNDACI3", 8, "the donations box adds up the three columns: donations in general first"},
    {"IDD_RTONETATRENTAS", 0, "the attributed net yield adds up the yield other than dividends and the dividends"},
};

// Boxes whose figure the dialog stores in the box's own field, but of which the calculation makes
// nothing in the households without income: by page and box identifier without its row digit
// (every box of the page without one). The household that owes tax has what each reason lacks (a
// salary, a quota, a short- and a long-term gain, disability code 3), and there each shows it.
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
    {215, "MUR3", "15 percent for a household whose members have work or activity income (both spouses of a joint return) within the low-income limits: neither has any"},
    {215, "VAL8", "3 percent for a declarant or spouse of disability code 3 whose income after the minimum stays within its limit: neither has the code"},
    {215, "VAL15", "5 percent of amounts within 20 percent of the taxable base, which is nil"},
    {310, "LIQ14", "the quota limit, and the income-tax quota it shows, is worked out only with the general part of "
                   "the income-tax base (box 11) or its zero mark, neither given here"},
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
    {202, "IMPTOTAL", annex::impurentas::Reference.off, "9872023VH5797S0001WX\t",
     "a property with its cadastral value names its cadastral reference"},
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
    {207, "ATGAN", f100::sec_g2::ClassText.off - f100::sec_g2::LossExcluded.off, "G21\t",
     "an element with amounts has a kind: a gain's for a transmission above the acquisition"},
    {207, "ATPER", f100::sec_g2::ClassText.off - f100::sec_g2::LossExcluded.off, "P2\t",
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

// Where `after` holds `value` as an amount where `before` did not; none when nowhere.
std::optional<std::size_t> StoresFigure(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after, double value) {
  std::uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  for (std::size_t k = 0; k + sizeof value <= after.size(); ++k)
    if (std::memcmp(after.data() + k, bytes, sizeof value) == 0 && std::memcmp(before.data() + k, bytes, sizeof value) != 0)
      return k;
  return std::nullopt;
}

const Computed* ComputedEntry(int page, const CBoxField& box) {
  for (const Computed& c : kComputed)
    if ((c.box && c.page == page && Names(c.box, box)) || (c.dialog && DialogOf(box) == c.dialog)) return &c;
  return nullptr;
}
std::string ComputedName(const Computed& c) { return c.box ? c.box : c.dialog; }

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

// A field of the dialog's own copy (one bound to the declaration itself lies elsewhere) and its
// place there.
const CBoxField* CopyField(QWidget* w) {
  auto* e = qobject_cast<CEditEx*>(w);
  const CBoxField* box = e ? e->Box() : nullptr;
  if (!box || !box->field.target || dynamic_cast<const doc::DeclarationModel*>(box->field.target)) return nullptr;
  return box;
}

// The fields of `dialog` in the order Tab follows them, its pages shown or not.
std::vector<QWidget*> TabOrder(QWidget* dialog) {
  std::vector<QWidget*> out;
  for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->window() == dialog) out.push_back(w);
  return out;
}

// The box's own fields in its dialog: those bound at `offset` of the copy of the record it hands,
// in a dialog of rows that column's cells, in Tab order.
std::vector<QWidget*> OwnCells(QWidget* dialog, std::size_t offset) {
  std::size_t first = 0, stride = 0;
  if (auto* rows = dynamic_cast<ui::CAnnexRowsDlg*>(dialog)) {
    first = rows->Layout().first;
    stride = rows->Layout().stride;
  }
  const bool inFirstRow = stride > 0 && offset >= first && offset < first + stride;
  // A sheet's pages each have a copy of their own: the first field at that place names the copy.
  const doc::ByteTarget* copy = nullptr;
  std::vector<QWidget*> out;
  for (QWidget* w : TabOrder(dialog)) {
    const CBoxField* f = CopyField(w);
    if (!f || !qobject_cast<CEditEx*>(w)->IsNumeric()) continue;
    if (f->field.offset != offset && !(inFirstRow && f->field.offset > offset && (f->field.offset - offset) % stride == 0))
      continue;
    if (!copy) copy = f->field.target;
    if (f->field.target == copy) out.push_back(w);
  }
  return out;
}

// Boxes that do not lie in the record they hand their dialog and show one field of it, or a total
// the calculation makes of that field alone: by page and box identifier without its row digit, the
// field's offset from the record's start (in the first row, for a record of rows; in the sheet's
// copy, for the housing sheet and the adaptation works). The box's own field: a figure typed into
// the box belongs there.
struct OwnField {
  int page;
  const char* box;
  std::size_t offset;
};
namespace sa = f100::sec_a;
namespace sd = f100::sec_d;
namespace so = f100::sec_o;
namespace sq = f100::sec_q;
namespace sj = f100::sec_j;
constexpr std::size_t RealEstate(blocks::F64 f) { return f.off - sd::Holder.off; }
constexpr std::size_t Housing(blocks::F64 f) { return f.off - so::HousingBlock.off; }
constexpr std::size_t Works(blocks::F64 f) { return f.off - so::kWorksRows; }
constexpr std::size_t PrizeInKind(blocks::F64 f) { return f.off - f100::sec_g1::kind::Holder.off; }
constexpr std::size_t SaleElement(blocks::F64 f) { return f.off - f100::sec_g2::LossExcluded.off; }
constexpr std::size_t ActivityIncome(blocks::F64 f) { return f.off - f100::sec_e1::Income1Entered.off; }
constexpr std::size_t Imputation(blocks::F64 f) { return f.off - f100::sec_f2::row::OtherImputations.off; }
const OwnField kOwnFields[] = {
    {202, "TDINERA", sa::MoneyPay.off},
    {202, "TESPECIE", sa::KindValuation.off},
    {202, "TINGCTA", sa::KindPaymentOnAccount.off},
    {202, "TINGREP", sa::KindPaymentCharged.off},
    {202, "TPROMOT", sa::PromoterContributions.off},
    {202, "TREDIRR", sa::IrregularReduction.off},
    {202, "TSEGSOC", sa::SocialSecurity.off},
    {202, "TSINDIC", sa::UnionDues.off},
    {202, "TCOLEG", sa::ProfessionalDues.off},
    {202, "TDEFJUR", sa::LegalDefence.off},
    {202, "MDIVIDEN", f100::sec_b::g2::Computable.off - f100::sec_b::g2::Holder.off},
    {202, "MGANLP", f100::sec_b::balance::Amount.off - f100::sec_b::balance::Holder.off},
    {202, "IINGRESOS", RealEstate(sd::RentalIncome)},
    {202, "ISUBARR", RealEstate(sd::SubleaseShare)},
    {202, "IINTERES", RealEstate(sd::Interest)},
    {202, "IAMORT", RealEstate(sd::Amortisation)},
    {202, "ICOMPENS", RealEstate(sd::FiscalCompensation)},
    {202, "IOTROS", RealEstate(sd::OtherExpenses)},
    {203, "E1C06R", ActivityIncome(f100::sec_e1::Income1Entered)},
    {203, "E1C07R", ActivityIncome(f100::sec_e1::Income2Entered)},
    {203, "E1C08R", ActivityIncome(f100::sec_e1::Income3Entered)},
    {206, "F2OIM", Imputation(f100::sec_f2::row::SecondAmount)},
    {206, "F2TOI", Imputation(f100::sec_f2::row::ThirdAmount)},
    {207, "PREESP", PrizeInKind(f100::sec_g1::kind::Valuation)},
    {207, "PREING", PrizeInKind(f100::sec_g1::kind::PaymentOnAccount)},
    {207, "PREREP", PrizeInKind(f100::sec_g1::kind::PaymentCharged)},
    {207, "ATGAN", SaleElement(f100::sec_g2::FirstValue)},
    {207, "ATPER", SaleElement(f100::sec_g2::SecondValue)},
    {208, "REINV1", f100::sec_g5::Amount(0).off},
    {208, "REINV2", f100::sec_g5::Amount(1).off},
    {208, "REINV3", f100::sec_g5::Amount(2).off},
    {208, "REINV4", f100::sec_g5::Amount(3).off},
    {208, "REINV5", f100::sec_g5::Amount(4).off},
    {210, "PPEXP", 0},
    {210, "PPAPP", sj::pension::OwnYearIn.off - sj::pension::OwnExcessIn.off},
    {210, "PPEXC", 0},
    {210, "PPAPC", sj::pension::PromoterYearIn.off - sj::pension::PromoterExcessIn.off},
    {210, "MIREP", sj::disabled::Own.off - sj::disabled::Nif.off},
    {210, "MIRER", sj::disabled::Relatives.off - sj::disabled::Nif.off},
    {214, "VFPE", Housing(so::HousingFinancedFirst(0))},
    {214, "VFRE", Housing(so::HousingFinancedLater(0))},
    {214, "VSFE", Housing(so::HousingUnfinanced(0))},
    {214, "VCONE", Housing(so::HousingConstruction(0))},
    {214, "VCTAE", Housing(so::HousingAccountAmount(0))},
    {214, "OFPE", Works(so::WorksFinancedFirst(0))},
    {214, "OFRE", Works(so::WorksFinancedLater(0))},
    {214, "OSFE", Works(so::WorksUnfinanced(0))},
    {215, "GAL4", f100::sec_p::c11::kContractRent},
    {216, "DED13_1", sq::FirstList[12].deductionAt[0]},
    {216, "DED14_1", sq::FirstList[13].deductionAt[0]},
    {216, "DED15_1", sq::FirstList[14].deductionAt[0]},
    {216, "CAN13_1", sq::SecondList[12].deductionAt[0]},
};

// Where the box's own field lies in the record it hands: the amount kComesFrom names for its
// dialog, else the place the box itself lies at, within the record, else the field kOwnFields
// names. None for a box that is in neither.
std::optional<std::size_t> OwnOffset(const CBoxField& box, int page, const doc::DeclarationModel& model) {
  for (const ComesFrom& c : kComesFrom)
    if (DialogOf(box) == c.dialog) return c.offset;
  if (const auto record = annexwalk::RecordInBlock(box, model)) {
    const int slot = std::max(box.NumberSlot(), 0);
    const std::size_t at = box.field.offset + static_cast<std::size_t>(slot) * 8;
    if (box.field.target == &model && at >= record->first && at < record->first + record->second) return at - record->first;
  }
  for (const OwnField& f : kOwnFields)
    if (f.page == page && Names(f.box, box)) return f.offset;
  return std::nullopt;
}

// Where the box itself lies in the record it hands its dialog, wherever that record is (a page's
// working copy of a row included); none when it lies elsewhere.
std::optional<std::size_t> PlaceInRecord(const CBoxField& box) {
  const auto [target, offset] = HandedPlace(box);
  if (!target || box.field.target != target || box.field.offset < offset) return std::nullopt;
  return box.field.offset - offset;
}

// The fields of `window` (its pages shown or not) that hold a part of `typed` they did not hold
// when the window came, by control id: where the keys went. A figure's part is read as digits.
std::string FieldsTaking(QWidget* window, const QString& typed, const qxtest::DialogAtShow& shown, bool figure = true) {
  std::string out;
  for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
    const QString t = figure ? Digits(e->text()) : e->text().trimmed();
    if (!t.isEmpty() && typed.contains(t) && e->text() != shown.TextOf(e))
      out += "control " + std::to_string(ui::ControlId(e)) + " holds \"" + e->text().toStdString() + "\"; ";
  }
  return out;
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
    const CBoxField* box = CopyField(e);
    if (!e->isVisible() || !e->isEnabled() || !box || box->field.offset != offset) continue;
    QTest::mouseClick(e, Qt::LeftButton);
    qxtest::DeliverQueued();
    if (!e->hasFocus()) return false;
    TypeAtFocus(keys);
    return true;
  }
  return false;
}

// Types into the holder selector `holder` the first holder it offers, and leaves it.
void ChooseHolder(CTitularEdit* holder) {
  for (const char* letter : {"D", "O", "C", "1"}) {
    // Clicked, as a person puts the keyboard in it.
    QTest::mouseClick(holder, Qt::LeftButton);
    qxtest::DeliverQueued();
    TypeAtFocus(QString::fromLatin1(letter));
    if (!holder->text().trimmed().isEmpty()) break;
  }
  TypeAtFocus(QStringLiteral("\t"));
}

// The holder selectors of `dialog` on screen that take input and hold no holder, in Tab order.
std::vector<CTitularEdit*> EmptyHolders(QWidget* dialog) {
  std::vector<CTitularEdit*> out;
  for (QWidget* w : TabOrder(dialog))
    if (auto* h = qobject_cast<CTitularEdit*>(w); h && h->isVisible() && h->isEnabled() && h->text().trimmed().isEmpty())
      out.push_back(h);
  return out;
}

// Chooses what the row of `field` needs before its figure counts, as a person does: a holder (the
// first the holder selector offers), then a type when the field still waits for one.
// `holderChosen` runs once the holder is, before anything else is chosen.
void ChooseRow(QWidget* dialog, QWidget* field, const std::function<void()>& holderChosen = {}) {
  auto* rows = dynamic_cast<CGestorDlg*>(dialog);
  const int row = rows && field ? rows->GetRowOfControl(ui::ControlId(field)) : -1;
  std::vector<QWidget*> chain;
  for (QWidget* w : TabOrder(dialog))
    if (w->isVisible()) chain.push_back(w);
  // A field below the rows that takes input waits for no row's holder.
  if (rows && field && row < 0 && field->isEnabled()) return;
  const auto inRow = [&](QWidget* w) { return !rows || row < 0 || rows->GetRowOfControl(ui::ControlId(w)) == row; };
  for (QWidget* w : chain) {
    auto* holder = qobject_cast<CTitularEdit*>(w);
    if (!holder || !holder->isEnabled() || !inRow(w) || !holder->text().trimmed().isEmpty()) continue;
    ChooseHolder(holder);
    break;
  }
  if (holderChosen) holderChosen();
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

// The amount a box shows, as the calculation left it.
double Shown(CBoxField& box) {
  box.UpdateText();
  QString t = QString(box.displayText).remove(u'.').remove(u' ').replace(u',', u'.');
  return t.isEmpty() ? 0.0 : t.toDouble();
}

// Whether a box named as computed is: with its record's holders set, each amount of the dialog
// alone, as a figure and as its negative, written into the record (the calculation's own road, not
// the dialog's) and calculated. The box is that field when it follows it alone and shows it as
// written; else no field of the dialog is, alone, what it shows: it follows several fields, or one
// but not as written (a part, a limit, a sign), or none (counts, marks, inputs besides).
struct ComputedCheck {
  bool confirmed = false;
  bool isOneField = false;  // the box shows one field of the dialog, as written
  std::string seen;
};
ComputedCheck CheckComputed(doc::CProg32Doc& document, CBoxField& box, std::pair<std::size_t, std::size_t> record,
                            const std::vector<std::size_t>& amounts, const std::vector<std::size_t>& holders) {
  const std::vector<std::uint8_t> before(document.Block().begin(), document.Block().end());
  const double x = 7351.0;
  const auto valueWith = [&](std::optional<std::size_t> amount, double value) {
    std::vector<std::uint8_t> b = before;
    for (std::size_t h : holders)
      if (b[record.first + h] == 0) b[record.first + h] = 2;
    if (amount) std::memcpy(b.data() + record.first + *amount, &value, sizeof value);
    document.Model().Replace(b);
    document.Calculate(1);
    return Shown(box);
  };
  const double base = valueWith(std::nullopt, 0.0);
  int following = 0;
  std::vector<std::size_t> asWritten;
  for (std::size_t a : amounts) {
    bool follows = false;
    for (const double v : {x, -x}) {
      const double shown = valueWith(a, v);
      if (shown != base) follows = true;
      if (shown == v) asWritten.push_back(a);
    }
    if (follows) ++following;
  }
  document.Model().Replace(before);
  document.Calculate(1);
  ComputedCheck c;
  c.isOneField = following == 1 && !asWritten.empty();
  c.confirmed = !c.isOneField;
  c.seen = std::to_string(amounts.size()) + " amounts, " + std::to_string(following) + " of them move the box";
  if (!asWritten.empty()) c.seen += "; it shows the field at +" + std::to_string(asWritten.front()) + " as written";
  return c;
}

// The text typed into every box of text that opens a dialog: a NIF's shape, digits before a letter,
// which a program taking its first digit for a figure would put into a field of figures.
constexpr char kTypedText[] = "11111111H";

// A box's own field as read off its dialog: by page, box identifier (without its row digit) and
// the field's control id, with what that field is.
struct ControlOfBox {
  int page;
  const char* box;
  int control;
  const char* field;
};
const ControlOfBox* ControlEntry(std::span<const ControlOfBox> table, int page, const CBoxField& box) {
  for (const ControlOfBox& t : table)
    if (t.page == page && Names(t.box, box)) return &t;
  return nullptr;
}

// Boxes of text whose dialog has a field that is theirs and takes the walk's text: the text typed
// into the box goes there where that field takes input when the dialog comes (for page 1's
// ascendants, the member's first entry, in the family data's first row: the family unit's view, a
// declarant alone). By page, box identifier (without its row digit) and the field's control id in
// the dialog. The other boxes' own fields (a descendant's NIF, kept locked on the family data's
// page; a street's kind, a list without such a line) take none of it, and no other field may.
const ControlOfBox kTextTaken[] = {
    {201, "ASC1NIF", 1427, "the first ascendant's NIF in the family data"},
    {203, "E1C04R", CEpigrafeDlg::kCode, "the heading's code"},
};
const ControlOfBox* TextTakenEntry(int page, const CBoxField& box) { return ControlEntry(kTextTaken, page, box); }

// A field that opens a dialog of its own when a key is typed into it.
bool OpensOnTyping(const QWidget* w) {
  const auto* e = qobject_cast<const CEditEx*>(w);
  return e && e->OpensDialogOnTyping();
}

}  // namespace typedwalk

// How the figure comes: key by key at a person's pace, alone or followed by Tab, or with a Tab in
// one pass of the event loop, as when the window system hands over several keys at once.
enum class TypedKeys { Paced, ThenTab, OnePass };

// The households the walks use: a single person, a married couple with children, and that couple
// owing tax, with what locks some boxes' own fields and what the boxes of kNothingHere lack (a
// salary with income in kind, a short-term gain from a prize, a long-term gain from a balance,
// disability code 3 for both spouses, a home bought with a loan).
enum class Household { Single, Couple, Owing };

struct TypedWalkCase {
  Household household;
  TypedKeys keys;
  // The pages, by code, whose every launcher box of figures is typed into; none: the named boxes.
  int firstPage = 0, lastPage = 0;
};

std::string TypedWalkName(const TypedWalkCase& c) {
  const char* keys = c.keys == TypedKeys::ThenTab ? "ThenTab" : c.keys == TypedKeys::OnePass ? "OnePass" : "";
  const char* who = c.household == Household::Single ? "Single" : c.household == Household::Couple ? "Couple" : "Owing";
  std::string name = std::string(who) + keys;
  if (c.firstPage) name += "Pages" + std::to_string(c.firstPage) + "To" + std::to_string(c.lastPage);
  return name;
}

void PrintTo(const TypedWalkCase& c, std::ostream* os) { *os << TypedWalkName(c); }

// What the household that owes tax holds before any box is typed into. Both spouses earn a salary
// (the declarant's with income in kind), each has a gain, and a home is being bought with a loan.
// It is walked twice: with a declarant of disability code 3 earning little, whose deductions for
// the disabled are within their income limits, and with one earning more, whose own taxable base
// gives the deductions limited by it something to take.
enum class Earner : std::uint8_t { DisabledOnLittle, OnMore };
void OwingHousehold(std::uint8_t* block, Earner declarant) {
  namespace a = f100::sec_a;
  std::uint8_t* sectionA = f100::record(block, f100::SectionA);
  a::Holder.set(sectionA, 2);
  a::MoneyPay.set(sectionA, declarant == Earner::DisabledOnLittle ? 8000.0 : 18000.0);
  std::uint8_t* spouseRow = sectionA + a::kRowSize;
  a::Holder.set(spouseRow, 3);
  a::MoneyPay.set(spouseRow, declarant == Earner::DisabledOnLittle ? 16000.0 : 12000.0);
  a::KindValuation.set(sectionA, 1000.0);
  a::KindPaymentOnAccount.set(sectionA, 200.0);
  std::uint8_t* sectionB = f100::record(block, f100::SectionB);
  f100::sec_b::balance::Holder.set(sectionB, 2);
  f100::sec_b::balance::Amount.set(sectionB, 1000.0);
  std::uint8_t* sectionG1 = f100::record(block, f100::SectionG1);
  f100::sec_g1::cash::Holder.set(sectionG1, 2);
  f100::sec_g1::cash::Gross.set(sectionG1, 1000.0);
  std::uint8_t* personal = f100::record(block, f100::Personal);
  // The declarant's disability key as the family data keep it, and as page 1 shows it once they
  // are accepted: the family unit's and the declarant's own key, the spouse's other spouse's.
  const std::uint8_t key = declarant == Earner::DisabledOnLittle ? '3' : 0;
  f100::personal::DisabilityCode(1).set(personal, key);
  for (const std::size_t page1 : {std::size_t{1513}, std::size_t{1514}, std::size_t{2308 + 2}}) block[page1] = key;
  std::uint8_t* home = block + housing::kInvestmentAt;
  housing::inv::Holder(0).set(home, 2);
  housing::inv::FinancedWithin(0).set(home, 5000.0);
  // The sheet keeps each row's holder in its account entry.
  housing::inv::AccountHolder(0).set(home, 2);
  housing::inv::InfoHolder(0).set(home, 2);
  housing::inv::InfoDate(0).set(home, "15032001");
  housing::inv::InfoLoan(0).set(home, "HIP-2001-0042");
}

// What a box of figures or of text takes from its dialog once something is typed into it, the
// walk's verdicts formed from what the dialog showed when it came and from the stored block.
class TypedFigureWalkTest : public AnnexWalkTest, public testing::WithParamInterface<TypedWalkCase> {
 protected:
  // What the walk knows of a box before it types into it.
  struct Box {
    forms::CFormView* page = nullptr;
    int index = 0, code = 0;
    CBoxField* field = nullptr;
    QString typed;
    const typedwalk::Computed* computed = nullptr;   // named as computed by its dialog
    std::optional<std::size_t> ownOffset;            // the box's own field in its record
    std::optional<std::pair<std::size_t, std::size_t>> record;  // that record in the block
    std::vector<const typedwalk::AlsoTyped*> alsoTyped;
    std::map<int, QString> siblings;                 // the boxes of the same record, as shown
    std::vector<std::uint8_t> blockBefore;
    QString textBefore;
  };

  // What the walk saw of the dialog a figure opened, judged once the dialog is gone.
  struct Seen {
    bool opened = false, okRefused = false, passedOn = false, nestedHeld = false;
    std::string className, misplaced, heldAfterChoice = "(not looked at)", nestedClass, nestedSeen;
    // The field that took the figure, whether it was disabled when the dialog came (it waited for
    // its row's holder), and where it lies in the dialog's copy.
    int holdingId = 0;
    bool waited = false;
    // That field itself: a sheet of pages may have a field of its id on each page.
    QPointer<QLineEdit> holding;
    std::optional<std::size_t> holdingOffset;
    // The figure went to no field, and the box's own field is locked: no open cell when the dialog
    // came, none opened by choosing its row.
    bool ownLocked = false;
    // A box named computed that lies in its record: the dialog's field at its place took input.
    bool placeChecked = false;
    int placeTakesInput = 0;
    // Holder selectors that took input with no holder when the dialog came.
    std::size_t emptyHolders = 0;
    std::vector<std::size_t> amounts, holders;  // the dialog's, for the check of a computed box
  };

  // What the walk counts and names over a household.
  struct Tally {
    int typedInto = 0, own = 0, part = 0, computed = 0, zero = 0, nowhere = 0, heldForHolder = 0;
    int okFirst = 0, otherRowsHolder = 0, texts = 0, textsTaken = 0, refused = 0, refusedUnopened = 0;
    int tabbedToHolder = 0;
    std::set<std::string> refusedChecked, named, zeroNamed, alsoNamed, confirmed, shownWhereItApplies, textNamed;
  };

  doc::CProg32Doc& Document() { return Current()->Document(); }
  std::vector<std::uint8_t> BlockNow() { return {Document().Block().begin(), Document().Block().end()}; }
  void PutBack(const std::vector<std::uint8_t>& block) {
    // Held already (a dialog cancelled, OK that stored nothing): nothing to calculate or show again.
    const std::span<const std::uint8_t> now = Document().Block();
    if (std::equal(block.begin(), block.end(), now.begin(), now.end())) return;
    Document().Model().Replace(block);
    Document().Calculate(1);
    QCoreApplication::processEvents();
  }

  // ---- the visit of one box: its kind says what is typed into it

  void TypeIntoBox(forms::CFormView* page, int i) {
    CEditEx* editor = page->Editor();
    if (!editor) return;
    // A check mark takes the mark inputs where the walk types into marks.
    if (dynamic_cast<CBoxEdit*>(editor) && visitsMarks) {
      const bool opens = editor->OpensDialogOnTyping();
      TypeMarks(page, i);
      if (!opens || !annexwalk::OpenOn(page, i)) return;
      editor = page->Editor();
    }
    // A box that opens no dialog on a key opens it with F7 and is accepted: what it chooses (an
    // activity, a key) may open the row's launcher boxes.
    if (!editor->OpensDialogOnTyping() || dynamic_cast<CBoxEdit*>(editor)) {
      OpenAndEnd(page, annexwalk::Way::F7, true);
      return;
    }
    if (!editor->IsNumeric()) {
      TypeText(page, i);
      return;
    }
    const Box b = Describe(page, i);
    Seen seen;
    const int beeps = platform::BeepCount();
    if (!TypeFigureThenChooseRowAndAccept(b, seen)) {
      JudgeRefusedUnopened(b, platform::BeepCount() - beeps);
      PutBack(b.blockBefore);
      return;
    }
    JudgeAccepted(b, seen);
    if (seen.waited && !seen.okRefused && Param().keys == TypedKeys::Paced) {
      OkBeforeTheHolder(b, seen, false);
      if (seen.emptyHolders > 1) OkBeforeTheHolder(b, seen, true);
    }
    // The next box is typed into over the declaration as it was.
    PutBack(b.blockBefore);
  }

  // ---- figures

  Box Describe(forms::CFormView* page, int i) {
    Box b;
    b.page = page;
    b.index = i;
    b.code = page->GetPageCode();
    b.field = page->GetBox(i);
    const CBoxField& box = *b.field;
    b.computed = typedwalk::ComputedEntry(b.code, box);
    b.typed = typedwalk::FigureFor(box.width);
    b.blockBefore = BlockNow();
    b.textBefore = box.displayText;
    b.ownOffset = typedwalk::OwnOffset(box, b.code, Document().Model());
    // The record the box hands: the housing sheet's are two of fixed place.
    b.record = annexwalk::RecordInBlock(box, Document().Model());
    if (typedwalk::DialogOf(box) == "IDD_COMPADQ") b.record = {housing::kCompensationAt, housing::comp::kSize};
    if (typedwalk::DialogOf(box) == "IDD_INVERVIVI") b.record = {housing::kInvestmentAt, housing::inv::kSize};
    b.alsoTyped = typedwalk::AlsoTypedFor(b.code, box);
    for (const typedwalk::AlsoTyped* a : b.alsoTyped) tally_.alsoNamed.insert(std::to_string(a->page) + a->box);
    b.siblings = typedwalk::SiblingTexts(page, i);
    // A box whose own field takes what was typed besides the figure changes with it.
    std::erase_if(b.siblings, [&](const auto& sibling) {
      const auto own = typedwalk::OwnOffset(*page->GetBox(sibling.first), b.code, Document().Model());
      return std::any_of(b.alsoTyped.begin(), b.alsoTyped.end(),
                         [&](const typedwalk::AlsoTyped* a) { return own && *own == a->offset; });
    });
    return b;
  }

  // Types `keys` into the edited box of `page` as the case types them (at a person's pace, or in
  // one pass of the event loop with the keyboard on the box's editor) and runs `inDialog` on the
  // dialog they open once it is the active modal one; whether a dialog came. `why` says why none
  // did.
  bool OpenByTyping(forms::CFormView* page, const QString& keys, const std::function<void(QWidget*)>& inDialog,
                    std::string* why = nullptr) {
    bool came = false;
    const auto run = [&came, &inDialog](QWidget* modal) {
      came = true;
      inDialog(modal);
    };
    // The dialogs of the program's own runner (the family data) come through the script, modal as
    // the program runs them: the watch for a modal window is not theirs. The window manager gives
    // them the keyboard as they show, as it gives a modal dialog.
    QTimer timer;
    const std::size_t queued = script.size();
    script.push_back([run, &timer](QDialog& d) {
      timer.stop();
      d.show();
      QApplication::setActiveWindow(&d);
      run(&d);
      d.hide();
      return d.result();
    });
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible()) return;
      timer.stop();
      run(m);
    });
    timer.start();
    const QPointer<CEditEx> opener = page->Editor();
    std::optional<qxtest::OnePassKeys> onePass;
    typist_.reset();
    if (Param().keys == TypedKeys::OnePass) {
      // Keys in one pass go where the keyboard is when they come: the page, its window given back
      // the keyboard once the previous box's dialog is gone, with the box's editor focused.
      EXPECT_TRUE(qxtest::WaitUntil([&] {
        qxtest::FocusTypist::KeyboardToWindowLeft();
        return !QApplication::activeModalWidget() && page->window()->isActiveWindow() && page->Editor() &&
               QApplication::focusWidget() == page->Editor();
      })) << "the box's editor never had the keyboard";
      onePass.emplace(keys, qxtest::Deletions::First);
      EXPECT_TRUE(onePass->Delivered()) << "a key found no widget to go to";
    } else {
      // A pause is stood in where the platform allows: the walk types at a person's pace at the
      // program's speed.
      typist_.emplace(keys, pace_, pace_ ? qxtest::PauseHere() : qxtest::FocusTypist::Pause::Direct);
    }
    // The dialog can no longer come once the keys are in and no opening waits on the box's editor.
    const testing::AssertionResult ended = qxtest::WaitUntil(
        [&] { return came && !QApplication::activeModalWidget(); },
        [&] { return !came && (!typist_ || typist_->Done()) && (!opener || !ui::OpeningPending(opener)); },
        [&] { return std::string("no dialog opened and no opening waits on the box's editor"); });
    timer.stop();
    if (script.size() > queued) script.pop_back();
    QCoreApplication::processEvents();
    if (!came && why) *why = ended.message();
    return came;
  }

  // The keys typed at a person's pace are all in.
  void KeysIn() {
    qxtest::WaitUntil([&] { return !typist_ || typist_->Done(); });
    qxtest::DeliverQueued();
  }
  QString KeysOf(const QString& typed) const {
    return typed + (Param().keys != TypedKeys::Paced ? QStringLiteral("\t") : QString());
  }

  // The figure typed into the box; in the dialog it opens, where it went judged by what the dialog
  // showed when it came; the row chosen as a person chooses it (its holder, its type), what OK
  // needs besides typed, and OK. False when no dialog came.
  bool TypeFigureThenChooseRowAndAccept(const Box& b, Seen& s) {
    std::string why;
    const bool came = OpenByTyping(b.page, KeysOf(b.typed), [&](QWidget* modal) { InFigureDialog(modal, b, s); }, &why);
    ++tally_.typedInto;
    return came;
  }

  // The figure opened no dialog: refused, aloud, only where the dialog has no field for it (a box
  // named computed, one that names no field of its dialog, or one whose own field the dialog keeps
  // locked with its first row's holder chosen), nothing stored. What the dialog holds, opened by
  // F7, confirms that no field of it is, alone and as typed, what the box shows.
  void JudgeRefusedUnopened(const Box& b, int beeps) {
    SCOPED_TRACE("the figure opened no dialog");
    ++tally_.refusedUnopened;
    EXPECT_GT(beeps, 0) << "refused without a sound";
    const std::vector<std::uint8_t> after = BlockNow();
    const std::optional<std::size_t> storedAt = typedwalk::StoresFigure(b.blockBefore, after, b.typed.toDouble());
    EXPECT_TRUE(annexwalk::Differences(b.blockBefore, after).empty()) << "refused, yet the declaration changed";
    Seen s;
    std::string ownTakesInput;
    ThroughF7(b.page, b.index, b.blockBefore, [&](QWidget* modal) { CancellingNested(modal, [&] {
      s.className = modal->metaObject()->className();
      if (!b.computed && b.ownOffset) {
        const std::vector<QWidget*> cells = typedwalk::OwnCells(modal, *b.ownOffset);
        typedwalk::ChooseRow(modal, cells.empty() ? nullptr : cells.front());
        qxtest::DeliverQueued();
        for (QWidget* w : cells)
          if (w->isEnabled() && w->isVisible()) ownTakesInput += "control " + std::to_string(ui::ControlId(w)) + " ";
        annexwalk::EndDialog(modal, false);
        return;
      }
      ReadAmountsAndHolders(modal, b, s);
      if (b.computed)
        if (const auto place = typedwalk::PlaceInRecord(*b.field)) {
          s.placeChecked = true;
          for (QWidget* w : typedwalk::OwnCells(modal, *place))
            if (w->isEnabled()) s.placeTakesInput = ui::ControlId(w);
        }
      annexwalk::EndDialog(modal, false);
    }); });
    SCOPED_TRACE(s.className);
    if (!b.computed && b.ownOffset) {
      ++tally_.nowhere;
      EXPECT_EQ(ownTakesInput, "") << "refused, though the box's own field at +" << *b.ownOffset
                                   << " takes input once its row's holder is chosen";
    } else if (b.computed) {
      JudgeComputed(b, s, storedAt);
    } else {
      JudgeRefused(b, s, storedAt);
    }
  }

  // Watches for a dialog that a field of `modal` opens when the figure goes on to it: what it holds.
  // Cancelled, and so is the box's dialog (each such road has its own test with OK).
  void WatchNested(QWidget* modal, const Box& b, Seen& s, QTimer& nested) {
    nested.setInterval(0);
    QObject::connect(&nested, &QTimer::timeout, [this, modal, &b, &s, &nested] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || m == modal || !m->isVisible()) return;
      nested.stop();
      s.nestedClass = m->metaObject()->className();
      qxtest::WaitActive(m);
      KeysIn();
      s.nestedHeld = typedwalk::HoldingField(m, b.typed) != nullptr;
      if (!s.nestedHeld) s.nestedSeen = typedwalk::FieldsTaking(m, b.typed, shown_);
      annexwalk::EndDialog(m, false);
    });
    nested.start();
  }

  // The dialog's amounts and holders, for the check of a box named computed.
  void ReadAmountsAndHolders(QWidget* modal, const Box& b, Seen& s) {
    for (QWidget* w : typedwalk::TabOrder(modal))
      if (const CBoxField* f = typedwalk::CopyField(w)) {
        if (qobject_cast<CTitularEdit*>(w)) s.holders.push_back(f->field.offset);
        else if (qobject_cast<CEditEx*>(w)->IsNumeric() && f->width >= 5 &&
                 f->field.target->Bytes().size() == (b.record ? b.record->second : 0))
          s.amounts.push_back(f->field.offset);
      }
  }

  void InFigureDialog(QWidget* modal, const Box& b, Seen& s) {
    s.opened = true;
    s.className = modal->metaObject()->className();
    QTimer nested;
    WatchNested(modal, b, s, nested);
    KeysIn();
    ReadAmountsAndHolders(modal, b, s);
    for (CTitularEdit* h : typedwalk::EmptyHolders(modal))
      if (shown_.Enabled(h)) ++s.emptyHolders;
    // A box named as computed that lies in its record: the dialog's field at its place, if any,
    // only shows what the dialog works out.
    if (b.computed)
      if (const auto place = typedwalk::PlaceInRecord(*b.field)) {
        s.placeChecked = true;
        for (QWidget* w : typedwalk::OwnCells(modal, *place))
          if (shown_.Enabled(w)) s.placeTakesInput = ui::ControlId(w);
      }
    const std::vector<QWidget*> cells =
        b.ownOffset && !b.computed ? typedwalk::OwnCells(modal, *b.ownOffset) : std::vector<QWidget*>{};
    if (b.ownOffset && !b.computed && cells.empty())
      s.misplaced = "the box names the field at +" + std::to_string(*b.ownOffset) + ", which no field of the dialog edits; ";
    JudgePlacement(modal, b, s, cells);
    if (!s.nestedClass.empty()) {
      s.passedOn = true;
      annexwalk::EndDialog(modal, false);
      return;
    }
    if (Param().keys == TypedKeys::ThenTab && s.waited) TabAlongTheFiguresRow(modal, b, s);
    ChooseRowAndJudge(modal, b, s, cells);
    if (s.passedOn) return;
    for (const typedwalk::AlsoTyped* a : b.alsoTyped)
      EXPECT_TRUE(typedwalk::TypeAlso(modal, a->offset, QString::fromLatin1(a->keys)))
          << s.className << ": no field at " << a->offset << " takes what OK needs besides the figure (" << a->reason << ")";
    // The housing sheet takes OK only with the compensation's inputs its own tests type: what it
    // holds is judged, and it is cancelled.
    if (s.className == "CVivienda") {
      annexwalk::EndDialog(modal, false);
      return;
    }
    s.okRefused = !PressOk(modal);
  }

  // The figure typed with a Tab after it waits for its row's holder: the Tab took the keyboard to
  // that row's holder (not another row's), the holder typed there is chosen, and the next Tab goes
  // on along the same row, as on the road that clicks the holder first.
  void TabAlongTheFiguresRow(QWidget* modal, const Box& b, Seen& s) {
    ++tally_.tabbedToHolder;
    auto* rows = dynamic_cast<CGestorDlg*>(modal);
    const auto rowOf = [rows](QWidget* w) { return rows && w ? rows->GetRowOfControl(ui::ControlId(w)) : -1; };
    const auto where = [&](QWidget* w) {
      return w ? "control " + std::to_string(ui::ControlId(w)) + " (row " + std::to_string(rowOf(w)) + ")"
               : std::string("no field");
    };
    QWidget* figure = ui::FindControl(modal, s.holdingId);
    const std::string from = "Tab after the figure in " + where(figure);
    auto* holder = qobject_cast<CTitularEdit*>(QApplication::focusWidget());
    if (!holder || rowOf(holder) != rowOf(figure) || !holder->text().trimmed().isEmpty()) {
      s.misplaced += from + " went to " + where(QApplication::focusWidget()) + ", not that row's empty holder; ";
      return;
    }
    for (const char* letter : {"D", "O", "C", "1"}) {
      typedwalk::TypeAtFocus(QString::fromLatin1(letter));
      if (!holder->text().trimmed().isEmpty()) break;
      // A refused letter ends the name typed, as a person deletes it before the next.
      qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_Backspace)});
    }
    ThroughTheHoldersChoice(b, s, "the holder typed after the Tab");
    typedwalk::TypeAtFocus(QStringLiteral("\t"));
    ThroughTheHoldersChoice(b, s, "the holder left with Tab");
    if (rows && rowOf(QApplication::focusWidget()) != rowOf(figure))
      s.misplaced += from + ", then the holder and Tab, went to " + where(QApplication::focusWidget()) +
                     ", out of the figure's row; ";
  }

  // A figure that waited for its row's holder is still in its field once `when` (the holder
  // chosen, by whatever road), even where its row keeps the field locked until a further choice:
  // the holder's choice never takes away what was typed.
  void ThroughTheHoldersChoice(const Box& b, Seen& s, const char* when) {
    if (!s.waited || !s.holding) return;
    // What the choice set going has run: a figure put back as typed is in.
    qxtest::DeliverQueued();
    QLineEdit* line = s.holding;
    if (typedwalk::HoldingField(line->window(), b.typed) != line)
      s.misplaced += std::string(when) + ", control " + std::to_string(ui::ControlId(line)) + " reads \"" +
                     line->text().toStdString() + "\", not the figure typed; ";
  }

  // Where the figure went, judged by what the dialog's fields were when it came: into the box's
  // own cell that took input then (the first, in Tab order), else one that was disabled then; into
  // no field for a box its dialog computes; never into another box's field.
  void JudgePlacement(QWidget* modal, const Box& b, Seen& s, const std::vector<QWidget*>& cells) {
    QWidget* firstOpen = nullptr;
    for (QWidget* w : cells)
      if (!firstOpen && shown_.Enabled(w)) firstOpen = w;
    QLineEdit* field = typedwalk::HoldingField(modal, b.typed);
    const std::string id = field ? std::to_string(ui::ControlId(field)) : std::string();
    if (field) {
      s.holdingId = ui::ControlId(field);
      s.holding = field;
      s.waited = !shown_.Enabled(field);
      if (const CBoxField* f = typedwalk::CopyField(field)) s.holdingOffset = f->field.offset;
      if (b.computed) s.misplaced += "it went to control " + id + "; ";
      else if (!cells.empty() && std::find(cells.begin(), cells.end(), field) == cells.end())
        s.misplaced += "control " + id + " took it, not one of the box's own; ";
      else if (firstOpen && field != firstOpen)
        s.misplaced += "control " + id + " took it while control " + std::to_string(ui::ControlId(firstOpen)) +
                       ", the box's own, took input when the dialog came; ";
    } else if (firstOpen && s.nestedClass.empty() && !typedwalk::OpensOnTyping(firstOpen)) {
      s.misplaced += "no field took it while control " + std::to_string(ui::ControlId(firstOpen)) +
                     ", the box's own, took input when the dialog came; ";
    }
    if (b.computed) s.misplaced += typedwalk::FieldsTaking(modal, b.typed, shown_);
  }

  // The row of the figure chosen as a person chooses it; then, where a field holds the figure,
  // that field takes input (its row's holder opened it); where none does, the box's own field is
  // locked (neither open when the dialog came nor opened by its row) or computed, and no field
  // holds it now. A field that opens a dialog of its own passes the figure on once its row is
  // chosen.
  void ChooseRowAndJudge(QWidget* modal, const Box& b, Seen& s, const std::vector<QWidget*>& cells) {
    QWidget* field = s.holdingId ? ui::FindControl(modal, s.holdingId) : nullptr;
    QWidget* row = field ? field : cells.empty() ? nullptr : cells.front();
    typedwalk::ChooseRow(modal, row, [&] { ThroughTheHoldersChoice(b, s, "its row's holder chosen"); });
    if (!field) {
      qxtest::WaitUntil([&] { return !s.nestedClass.empty(); }, [&] { return QApplication::activeModalWidget() == modal; },
                        [] { return std::string(); });
      if (!s.nestedClass.empty()) {
        s.passedOn = true;
        annexwalk::EndDialog(modal, false);
        return;
      }
      s.ownLocked = !b.computed && b.ownOffset && row && !row->isEnabled();
      if (!b.computed && b.ownOffset && row && row->isEnabled())
        s.misplaced += "no field took it, though control " + std::to_string(ui::ControlId(row)) +
                       ", the box's own, opens with its row; ";
    }
    if (QLineEdit* after = typedwalk::HoldingField(modal, b.typed)) {
      s.heldAfterChoice = after->isEnabled() ? "" : "control " + std::to_string(ui::ControlId(after)) + " holds it locked";
      if (const CBoxField* f = typedwalk::CopyField(after)) s.holdingOffset = f->field.offset;
      if (b.computed || s.ownLocked) s.misplaced += "control " + std::to_string(ui::ControlId(after)) + " holds it once the row is chosen; ";
    } else {
      s.heldAfterChoice = "no field holds it; " + typedwalk::FieldsTaking(modal, b.typed, shown_);
    }
  }

  // OK, its messages answered with their OK (a figure beyond what the row's other amounts suggest
  // stands); a dialog that stays open is cancelled. Whether OK closed it.
  bool PressOk(QWidget* modal) {
    const QPointer<QWidget> alive(modal);
    bool closed = true;
    annexwalk::EndingDialogs([&] {
      if (auto* ok = qobject_cast<QAbstractButton*>(ui::FindControl(modal, ui::IDOK))) ok->click();
      QCoreApplication::processEvents();
      closed = !alive || !alive->isVisible();
      if (!closed) annexwalk::EndDialog(alive, false);
    }, modal);
    return closed;
  }

  // What the dialog's OK left: the figure in the field that held it, in the record the box hands;
  // the box shows it or what the calculation makes of it, and no other box of its record changed;
  // a figure held for its row's holder leaves the declaration as one typed there after the holder.
  // For a box its dialog computes, or whose own field is locked, nothing stored.
  void JudgeAccepted(const Box& b, const Seen& s) {
    SCOPED_TRACE(s.className);
    EXPECT_EQ(s.misplaced, "") << "the figure " << b.typed.toStdString() << " typed into the box";
    const std::vector<std::uint8_t> after = BlockNow();
    const std::optional<std::size_t> storedAt = typedwalk::StoresFigure(b.blockBefore, after, b.typed.toDouble());
    // A dialog with no field for the figure opened on it: the user typed and saw it go nowhere.
    const bool noField = !b.ownOffset && !s.passedOn && s.holdingId == 0 && s.heldAfterChoice == "no field holds it; ";
    EXPECT_FALSE(b.computed || noField) << "the figure opened " << s.className
                                        << ", which has no field for it: it is refused, aloud, before a dialog opens";
    if (b.computed) {
      JudgeComputed(b, s, storedAt);
    } else if (s.ownLocked) {
      ++tally_.nowhere;
      EXPECT_FALSE(s.nestedHeld) << s.nestedClass << " took the figure, though the box's own field is locked";
      EXPECT_FALSE(storedAt) << "its own field locked, the figure was stored at " << storedAt.value_or(0);
      EXPECT_EQ(b.field->displayText, b.textBefore) << "its own field locked, the box changed";
    } else if (noField) {
      JudgeRefused(b, s, storedAt);
    } else if (s.passedOn) {
      EXPECT_TRUE(s.nestedHeld) << s.nestedClass << ", opened from " << s.className
                                << ": no field holds the figure passed on; " << s.nestedSeen;
    } else {
      EXPECT_EQ(s.heldAfterChoice, "") << "the figure once the row's holder and type are chosen";
      EXPECT_FALSE(s.okRefused) << "OK kept the dialog open with the figure typed into the box";
      if (!s.okRefused && s.className != "CVivienda") JudgeStoredInItsOwnField(b, s, after, storedAt);
    }
  }

  void JudgeComputed(const Box& b, const Seen& s, std::optional<std::size_t> storedAt) {
    const typedwalk::Computed& c = *b.computed;
    ++tally_.computed;
    tally_.named.insert(typedwalk::ComputedName(c));
    EXPECT_FALSE(s.nestedHeld) << s.nestedClass << " took the figure, though the box is named as one its dialog computes ("
                               << c.reason << ")";
    EXPECT_FALSE(storedAt) << "the figure was stored at " << storedAt.value_or(0) << ", though the box is named as one its "
                           << "dialog computes (" << c.reason << ")";
    EXPECT_EQ(s.placeTakesInput, 0) << b.field->Identifica << " is named as computed (" << c.reason
                                    << "), yet the dialog's field at its place takes input";
    if (s.placeChecked && s.placeTakesInput == 0) tally_.confirmed.insert(typedwalk::ComputedName(c));
    // Whether it is, on the calculation's own road.
    if (b.record && tally_.confirmed.count(typedwalk::ComputedName(c)) == 0) {
      const typedwalk::ComputedCheck check = typedwalk::CheckComputed(Document(), *b.field, *b.record, s.amounts, s.holders);
      if (check.confirmed) tally_.confirmed.insert(typedwalk::ComputedName(c));
      EXPECT_FALSE(check.isOneField) << b.field->Identifica << " is named as computed (" << c.reason << "), yet " << check.seen;
    }
  }

  // A box that names no field of its dialog, the figure taken by none: nothing stored, and no
  // field of its record is, alone and as typed, what the box shows (else the figure had a field of
  // its own, and the user lost it).
  void JudgeRefused(const Box& b, const Seen& s, std::optional<std::size_t> storedAt) {
    ++tally_.refused;
    EXPECT_FALSE(storedAt) << "no field took the figure, yet it was stored at " << storedAt.value_or(0);
    const std::string name = std::to_string(b.code) + " " + b.field->Identifica;
    if (!b.record || !tally_.refusedChecked.insert(name).second) return;
    const typedwalk::ComputedCheck check = typedwalk::CheckComputed(Document(), *b.field, *b.record, s.amounts, s.holders);
    EXPECT_FALSE(check.isOneField) << name << " took no figure, yet " << check.seen;
  }

  void JudgeStoredInItsOwnField(const Box& b, const Seen& s, const std::vector<std::uint8_t>& after,
                                std::optional<std::size_t> storedAt) {
    if (b.record && s.holdingOffset && *s.holdingOffset + 8 <= b.record->second) {
      double stored = 0.0;
      std::memcpy(&stored, after.data() + b.record->first + *s.holdingOffset, sizeof stored);
      EXPECT_EQ(stored, b.typed.toDouble()) << "the record's field at +" << *s.holdingOffset << " after OK";
    }
    // What the calculation made of it is this box's amount (the figure itself, its part or its
    // limit, where the box shows one) and no other box's of the same record.
    forms::CFormView* shown = Current()->View();
    ASSERT_TRUE(shown && shown->GetPageCode() == b.code);
    const QString now = shown->GetBox(b.index)->displayText;
    const typedwalk::NothingHere* nothing = typedwalk::NothingHereEntry(b.code, *b.field);
    const bool owing = Param().household == Household::Owing;
    if (typedwalk::Digits(now) == b.typed) ++tally_.own;
    else if (now != b.textBefore) ++tally_.part;
    else {
      ++tally_.zero;
      // In the household that owes tax a deduction's own limits (income, other deductions) may
      // leave it nothing: the figure stored in the box's field is what counts there.
      EXPECT_TRUE(nothing || owing) << "the box shows nothing of the figure, and is named in no table";
      EXPECT_TRUE(storedAt) << "the figure was not stored";
    }
    if (nothing && now == b.textBefore) tally_.zeroNamed.insert(std::to_string(nothing->page) + nothing->box);
    if (nothing && now != b.textBefore) tally_.shownWhereItApplies.insert(std::to_string(nothing->page) + nothing->box);
    for (const auto& [j, text] : b.siblings)
      if (shown->GetBox(j)->displayText != text)
        ADD_FAILURE() << "box " << j + 1 << " " << shown->GetBox(j)->Identifica << " took the figure";
    // Held for its holder, it passed the rules a figure typed after the holder passes.
    if (s.waited && s.holdingId != 0) {
      ++tally_.heldForHolder;
      const std::vector<std::uint8_t> there = TypedAfterTheHolder(b, s.holdingId);
      const std::vector<std::size_t> differ = annexwalk::Differences(after, there);
      EXPECT_TRUE(differ.empty()) << "held for its holder, the figure left " << differ.size()
                                  << " bytes unlike a figure typed there after the holder, the first at "
                                  << (differ.empty() ? 0 : differ.front());
      PutBack(after);
    }
  }

  // Runs `inDialog` in the dialog the edited box of `page` opens with F7 (or `way`: its "..."
  // button); the block after it.
  std::vector<std::uint8_t> ThroughF7(forms::CFormView* page, int i, const std::vector<std::uint8_t>& from,
                                      const std::function<void(QWidget*)>& inDialog,
                                      annexwalk::Way way = annexwalk::Way::F7) {
    PutBack(from);
    if (!annexwalk::OpenOn(page, i)) {
      ADD_FAILURE() << "the box cannot be entered again";
      return BlockNow();
    }
    QTimer timer;
    bool done = false;
    // The program's own runner's dialogs come modal through the script: the watch is not theirs.
    const std::size_t queued = script.size();
    script.push_back([inDialog, &timer, &done](QDialog& d) {
      done = true;
      timer.stop();
      d.show();
      QApplication::setActiveWindow(&d);
      inDialog(&d);
      d.hide();
      return d.result();
    });
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible() || done) return;
      done = true;
      timer.stop();
      inDialog(m);
    });
    timer.start();
    if (way == annexwalk::Way::Button) {
      qxtest::DeliverQueued();
      auto* button = qobject_cast<QAbstractButton*>(ui::FindControl(page->Editor()->parentWidget(), ui::kCompanionButtonId));
      if (button && button->isVisible()) QTest::mouseClick(button, Qt::LeftButton);
      else if (dynamic_cast<CDialogLauncherEdit*>(page->Editor())) ADD_FAILURE() << "the box has no \"...\" button";
    } else {
      QTest::keyClick(page->Editor(), Qt::Key_F7);
    }
    qxtest::WaitUntil([&] { return !QApplication::activeModalWidget(); });
    timer.stop();
    if (script.size() > queued) script.pop_back();
    QCoreApplication::processEvents();
    return BlockNow();
  }

  // The figure typed into the box's dialog opened as a person opens it (F7), after the row is
  // chosen, into the field `fieldId`: the declaration as a person who typed it there leaves it.
  std::vector<std::uint8_t> TypedAfterTheHolder(const Box& b, int fieldId) {
    const auto there = [&](QWidget* modal) {
      typedwalk::ChooseRow(modal, ui::FindControl(modal, fieldId));
      if (QWidget* f = ui::FindControl(modal, fieldId); f && f->isEnabled()) {
        QTest::mouseClick(f, Qt::LeftButton);
        qxtest::DeliverQueued();
        typedwalk::TypeAtFocus(b.typed + QStringLiteral("\t"));
      }
      for (const typedwalk::AlsoTyped* a : b.alsoTyped) typedwalk::TypeAlso(modal, a->offset, QString::fromLatin1(a->keys));
      PressOk(modal);
    };
    return ThroughF7(b.page, b.index, b.blockBefore, there);
  }

  // The figure typed into the box again and, while it still waits for its row's holder, OK pressed
  // (with `anotherRow`, after the holder of another row is chosen, one that leaves the figure's
  // field disabled). OK either stays, saying so (a message) or on a holder, and Cancel then leaves
  // the declaration as it was; or it closes and nothing of the figure is stored: no field that was
  // disabled when the dialog came holds it.
  void OkBeforeTheHolder(const Box& b, const Seen& accepted, bool anotherRow) {
    SCOPED_TRACE(anotherRow ? "OK after another row's holder" : "OK before the holder");
    PutBack(b.blockBefore);
    if (!annexwalk::OpenOn(b.page, b.index)) return;
    bool applies = true, stayed = false, told = false, onHolder = false;
    std::string held;
    const bool came = OpenByTyping(b.page, KeysOf(b.typed), [&](QWidget* modal) {
      KeysIn();
      QLineEdit* field = typedwalk::HoldingField(modal, b.typed);
      if (field) held = "control " + std::to_string(ui::ControlId(field)) + (shown_.Enabled(field) ? "" : ", disabled when the dialog came,");
      if (anotherRow) {
        // The last holder that took input with none: chosen, the figure's field stays disabled, or
        // it was the figure's own row's.
        const std::vector<CTitularEdit*> holders = typedwalk::EmptyHolders(modal);
        applies = !holders.empty() && field;
        if (applies) typedwalk::ChooseHolder(holders.back());
        applies = applies && !field->isEnabled() && typedwalk::HoldingField(modal, b.typed) == field;
        if (!applies) {
          annexwalk::EndDialog(modal, false);
          return;
        }
      }
      const QPointer<QWidget> alive(modal);
      const std::size_t said = messages.size();
      annexwalk::EndingDialogs([&] {
        if (auto* ok = qobject_cast<QAbstractButton*>(ui::FindControl(modal, ui::IDOK))) ok->click();
        QCoreApplication::processEvents();
      }, modal);
      told = messages.size() != said;
      stayed = alive && alive->isVisible();
      if (!stayed) return;
      auto* holder = qobject_cast<CTitularEdit*>(QApplication::focusWidget());
      onHolder = holder && holder->window() == modal && holder->text().trimmed().isEmpty();
      annexwalk::EndDialog(alive, false);
    });
    if (!came || !applies) return;
    ++(anotherRow ? tally_.otherRowsHolder : tally_.okFirst);
    const std::optional<std::size_t> storedAt = typedwalk::StoresFigure(b.blockBefore, BlockNow(), b.typed.toDouble());
    EXPECT_FALSE(storedAt) << accepted.className << ": " << held << " held the figure; OK stored it at " << storedAt.value_or(0)
                           << " without its row's holder";
    EXPECT_TRUE(stayed) << accepted.className << ": OK closed the dialog with the figure in " << held;
    if (stayed) {
      EXPECT_TRUE(told || onHolder) << accepted.className << ": OK stayed without a word, and not on a holder";
    }
  }

  // While `body` runs in `modal`, a dialog of its own that it opens (the maternity's contributions
  // once its holder is chosen, a field's dialog that a figure goes on to) is cancelled as it shows:
  // each road the walk compares meets it alike.
  // How many nested dialogs CancellingNested ended.
  static int& NestedEnded() {
    static int ended = 0;
    return ended;
  }
  static void CancellingNested(QWidget* modal, const std::function<void()>& body) {
    QTimer nested;
    nested.setInterval(0);
    bool ending = false;
    QObject::connect(&nested, &QTimer::timeout, [modal, &ending] {
      QWidget* m = QApplication::activeModalWidget();
      if (ending || !m || m == modal || !m->isVisible()) return;
      ++NestedEnded();
      ending = true;
      annexwalk::EndDialog(m, false);
      ending = false;
    });
    nested.start();
    body();
  }

  // ---- check marks

  // The keys a person types into a check mark: the mark's key, a blank, a NIF, a digit.
  static constexpr const char* kTypedMarks[] = {"X", " ", "23456789X", "7"};

  // The dialog's check marks that take a key, by control id, in Tab order.
  static std::vector<int> MarksTakingKeys(QWidget* modal) {
    std::vector<int> ids;
    for (QWidget* w : typedwalk::TabOrder(modal))
      if (auto* m = qobject_cast<CBoxEdit*>(w); m && !m->OpensDialogOnTyping() && !m->ControlReadOnly() &&
                                                  m->isVisible() && m->isEnabled() && ui::ControlId(w) != 0)
        ids.push_back(ui::ControlId(w));
    return ids;
  }

  // The keyboard put on control `id` of `modal` with Tab, as a person gets there; false when Tab
  // never reaches it.
  static bool TabTo(QWidget* modal, int id) {
    for (int k = 0; k < 64; ++k) {
      QWidget* focus = QApplication::focusWidget();
      if (focus && focus->window() == modal && ui::ControlId(focus) == id) return true;
      typedwalk::TypeAtFocus(QStringLiteral("\t"));
    }
    return false;
  }

  // What the box shows now.
  QString ShownNow(forms::CFormView* page, int i) {
    forms::CFormView* shown = Current()->View();
    return shown && shown->GetPageCode() == page->GetPageCode() ? shown->GetBox(i)->displayText : QString();
  }

  // What every box of the page shows now.
  std::vector<QString> PageShown(forms::CFormView* page) {
    std::vector<QString> shown;
    if (forms::CFormView* v = Current()->View(); v && v->GetPageCode() == page->GetPageCode())
      for (int j = 0; j < v->GetBoxCount(); ++j) shown.push_back(v->GetBox(j)->displayText);
    return shown;
  }

  // The box's own mark in its dialog, by control id, read off the dialog: the mark that, toggled
  // there with a blank and accepted, changes what the box shows; of several (a mark that brings
  // another with it), the one that changes no other box of the page. 0 where none is the box's
  // alone (a mark the dialog derives from the members' marks).
  int OwnMarkFound(forms::CFormView* page, int i, const std::vector<std::uint8_t>& from) {
    std::vector<int> marks;
    ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
      marks = MarksTakingKeys(modal);
      annexwalk::EndDialog(modal, false);
    }); });
    PutBack(from);
    const std::vector<QString> before = PageShown(page);
    std::vector<int> changing, alone;
    for (int id : marks) {
      ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
        if (TabTo(modal, id)) typedwalk::TypeAtFocus(QStringLiteral(" "));
        PressOk(modal);
      }); });
      const std::vector<QString> after = PageShown(page);
      if (after.size() != before.size() || after[static_cast<std::size_t>(i)] == before[static_cast<std::size_t>(i)]) continue;
      changing.push_back(id);
      bool others = false;
      for (std::size_t j = 0; j < after.size(); ++j) others = others || (j != static_cast<std::size_t>(i) && after[j] != before[j]);
      if (!others) alone.push_back(id);
    }
    if (changing.size() == 1) return changing.front();
    return alone.size() == 1 ? alone.front() : 0;
  }

  // The mark inputs typed into check mark `i` of `page`. Into a box that opens a dialog, OK then
  // leaves the declaration as the same keys typed into the box's own mark of that dialog leave it,
  // or, where the box shows no one mark of it, as OK with nothing typed; into a mark of the page,
  // only that box changed, with what the calculation derives from it, or nothing.
  void TypeMarks(forms::CFormView* page, int i) {
    const int code = page->GetPageCode();
    const CBoxField& box = *page->GetBox(i);
    const std::vector<std::uint8_t> from = BlockNow();
    const bool opens = page->Editor()->OpensDialogOnTyping();
    const int own = opens ? OwnMarkFound(page, i, from) : 0;
    ++marksTyped_;
    if (own) ++marksOwn_;
    SCOPED_TRACE(testing::Message() << "page " << code << " mark " << box.Identifica << ", its own mark control " << own);
    for (const char* text : kTypedMarks) {
      const QString keys = QString::fromLatin1(text);
      SCOPED_TRACE(testing::Message() << "\"" << text << "\" typed");
      PutBack(from);
      if (!annexwalk::OpenOn(page, i)) {
        ADD_FAILURE() << "the box cannot be entered";
        return;
      }
      const QString shownBefore = ShownNow(page, i);
      if (!opens) {
        // Into a mark of the page: as the same change made with the mouse leaves it (a click
        // toggles the mark), or, for a key that is no mark's, as the box left untouched.
        annexwalk::EndingDialogs([&] { typedwalk::TypeAtFocus(keys + QStringLiteral("\t")); });
        const std::vector<std::uint8_t> typed = BlockNow();
        const QString shownTyped = ShownNow(page, i);
        PutBack(from);
        if (!annexwalk::OpenOn(page, i)) continue;
        const bool click = keys == QStringLiteral(" ") || (keys.endsWith(u'X') && annexwalk::Blank(shownBefore));
        annexwalk::EndingDialogs([&] {
          if (click) QTest::mouseClick(page->Editor(), Qt::LeftButton);
          typedwalk::TypeAtFocus(QStringLiteral("\t"));
        });
        const std::vector<std::size_t> differ = annexwalk::Differences(BlockNow(), typed);
        EXPECT_TRUE(differ.empty()) << differ.size() << " bytes unlike the same change made with the mouse, the first at "
                                    << (differ.empty() ? 0 : differ.front());
        EXPECT_EQ(ShownNow(page, i).toStdString(), shownTyped.toStdString()) << "the box typed into";
        continue;
      }
      const bool came = OpenByTyping(page, KeysOf(keys), [&](QWidget* modal) { CancellingNested(modal, [&] {
        KeysIn();
        PressOk(modal);
      }); });
      if (!came) {
        ADD_FAILURE() << "what was typed opened nothing";
        continue;
      }
      const std::vector<std::uint8_t> typed = BlockNow();
      const std::vector<std::uint8_t> there = ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
        if (own && TabTo(modal, own)) typedwalk::TypeAtFocus(keys);
        PressOk(modal);
      }); });
      const std::vector<std::size_t> differ = annexwalk::Differences(there, typed);
      EXPECT_TRUE(differ.empty()) << differ.size() << " bytes unlike the same keys typed into the box's own mark, the first at "
                                  << (differ.empty() ? 0 : differ.front()) << " (" << (differ.empty() ? 0 : int(there[differ.front()]))
                                  << " there, " << (differ.empty() ? 0 : int(typed[differ.front()])) << " typed into the box, "
                                  << (differ.empty() ? 0 : int(from[differ.front()])) << " before)";
    }
    PutBack(from);
  }

  // ---- texts

  // A text typed into a box of text that opens a dialog (a NIF's shape, digits before a letter):
  // in the dialog it goes to the box's own field (named in kTextTaken), or to none; OK then leaves
  // the declaration as OK with nothing typed leaves it, but for that field, which the box shows.
  void TypeText(forms::CFormView* page, int i) {
    const CBoxField& box = *page->GetBox(i);
    const int code = page->GetPageCode();
    const typedwalk::ControlOfBox* taken = typedwalk::TextTakenEntry(code, box);
    const QString text = QString::fromLatin1(typedwalk::kTypedText);
    // Both roads start from the declaration as calculated.
    const std::vector<std::uint8_t> before = BlockNow();
    PutBack(before);
    if (!annexwalk::OpenOn(page, i)) return;
    const QString shownBefore = box.displayText.trimmed();
    std::string className, misplaced;
    bool refused = false, held = false;
    ++tally_.texts;
    const bool came = OpenByTyping(page, KeysOf(text), [&](QWidget* modal) {
      className = modal->metaObject()->className();
      KeysIn();
      // The box's own field, where it took input when the dialog came, holds the text (as much of
      // it as it takes, or what its list found by it).
      auto* own = taken ? qobject_cast<QLineEdit*>(ui::FindControl(modal, taken->control)) : nullptr;
      const bool open = own && shown_.Enabled(own);
      held = open && !own->text().trimmed().isEmpty() && own->text() != shown_.TextOf(own);
      for (QLineEdit* e : modal->findChildren<QLineEdit*>()) {
        const QString t = e->text().trimmed();
        if (e == own || t.isEmpty() || !text.contains(t) || e->text() == shown_.TextOf(e)) continue;
        misplaced += "control " + std::to_string(ui::ControlId(e)) + " holds \"" + e->text().toStdString() + "\"; ";
      }
      refused = !PressOk(modal);
    });
    SCOPED_TRACE(testing::Message() << "the text " << typedwalk::kTypedText << " typed into the box; " << className);
    if (!came) {
      ADD_FAILURE() << "the text opened nothing";
      return;
    }
    EXPECT_EQ(misplaced, "");
    if (held) tally_.textNamed.insert(std::to_string(code) + taken->box);
    const std::vector<std::uint8_t> withText = BlockNow();
    const QString shownNow = Current()->View() ? Current()->View()->GetBox(i)->displayText.trimmed() : QString();
    // The same dialog opened with F7 and accepted with nothing typed, which the walk goes on from.
    PutBack(before);
    if (annexwalk::OpenOn(page, i)) OpenAndEnd(page, annexwalk::Way::F7, true);
    const std::vector<std::uint8_t> withNothing = BlockNow();
    const std::vector<std::size_t> differ = annexwalk::Differences(withNothing, withText);
    if (!held || refused) {
      EXPECT_TRUE(differ.empty()) << "OK stored " << differ.size() << " bytes more than with nothing typed, the first at "
                                  << (differ.empty() ? 0 : differ.front());
      return;
    }
    ++tally_.textsTaken;
    EXPECT_NE(shownNow, shownBefore) << "the box shows its own field";
    // Every byte OK stored beyond what it stores with nothing typed lies in one field of the box's
    // width: its own.
    if (!differ.empty()) {
      EXPECT_LT(differ.back() - differ.front(), static_cast<std::size_t>(std::max(box.width, 1)))
          << "OK stored bytes from " << differ.front() << " to " << differ.back() << ", beyond one field of the box's";
    }
  }

  // ---- the household

  const TypedWalkCase& Param() const { return GetParam(); }
  void OpenHousehold() {
    if (Param().household == Household::Single) CreateIncome(kIncome, Capture::Joint);
    else CreateIncome(kIncome, Capture::Joint, Couple);
    everyBoxEntered = Param().household != Household::Single;
    Start();
    ASSERT_NE(Current(), nullptr);
  }
  // Every page of the return walked, each box typed into; the household that owes tax twice, with
  // each earner of its pair.
  void WalkHousehold() {
    std::set<std::string> opened;
    if (Param().household != Household::Owing) {
      Walk(17, 201, opened);
      // The couple's wealth-tax return too: form 714's launcher boxes as form 100's.
      if (Param().household == Household::Couple) {
        Trigger(ID_FILE_SAVE);
        script.push_back(Create(kWealth, true));
        Trigger(ID_FILE_NEW);
        ASSERT_NE(Current(), nullptr);
        Walk(11, 301, opened);
      }
      return;
    }
    for (const Earner declarant : {Earner::DisabledOnLittle, Earner::OnMore}) {
      SCOPED_TRACE(declarant == Earner::DisabledOnLittle ? "a disabled declarant earning little" : "a declarant earning more");
      OwingHousehold(testfix::RawBlock(Document()).data(), declarant);
      testfix::AnnounceAll(Document().Model());
      Document().Calculate(1);
      Walk(17, 201, opened);
    }
  }
  // The tables' entries each met where they say, and the walk's reach.
  void CheckTheTablesAgainstTheWalk() {
    const Tally& t = tally_;
    std::cout << "[ typed walk ] " << t.typedInto << " launcher boxes typed into: " << t.own << " show the figure, " << t.part
              << " show what the calculation makes of it, " << t.zero << " nothing in this household, " << t.computed
              << " computed by their dialog, " << t.refused << " naming no field of theirs, " << t.refusedUnopened
              << " of these refused before a dialog opened, " << t.nowhere << " with their own field locked; " << t.heldForHolder
              << " held for their holder, " << t.okFirst << " with OK before it, " << t.otherRowsHolder
              << " after another row's, " << t.tabbedToHolder << " tabbed to their row's holder; " << t.texts << " text boxes typed into, " << t.textsTaken << " taking the text\n";
    EXPECT_GT(t.typedInto, 50) << "launcher boxes typed into";
    EXPECT_GT(t.texts, 0) << "text boxes typed into";
    const Household household = Param().household;
    if (household != Household::Single) {
      for (const typedwalk::ControlOfBox& n : typedwalk::kTextTaken)
        EXPECT_TRUE(t.textNamed.count(std::to_string(n.page) + n.box)) << n.page << " " << n.box
            << " is named as taking a text typed into it (" << n.field << "), but it took none";
      for (const typedwalk::Computed& n : typedwalk::kComputed)
        EXPECT_TRUE(t.named.count(typedwalk::ComputedName(n))) << typedwalk::ComputedName(n) << " is named but no box opens it";
      for (const typedwalk::AlsoTyped& a : typedwalk::kAlsoTyped)
        EXPECT_TRUE(t.alsoNamed.count(std::to_string(a.page) + a.box)) << a.page << " " << a.box
            << " is named as wanting more than the figure, but no box of it was typed into";
    }
    if (household == Household::Couple) {
      for (const typedwalk::NothingHere& n : typedwalk::kNothingHere)
        EXPECT_TRUE(t.zeroNamed.count(std::to_string(n.page) + n.box)) << n.page << " " << n.box
            << " is named as showing nothing, but no box of it was typed into";
    }
    if (household == Household::Owing) {
      EXPECT_GT(t.nowhere, 0) << "boxes whose own field the household locks";
      for (const typedwalk::NothingHere& n : typedwalk::kNothingHere)
        // Form 714 is walked in the couple's household alone.
        if (n.page < 301) {
          EXPECT_TRUE(t.shownWhereItApplies.count(std::to_string(n.page) + n.box))
              << n.page << " " << n.box << " shows nothing where what it lacked is there (" << n.reason << ")";
        }
      for (const typedwalk::Computed& n : typedwalk::kComputed)
        EXPECT_TRUE(t.confirmed.count(typedwalk::ComputedName(n))) << typedwalk::ComputedName(n)
            << " is named as computed (" << n.reason << "), and nothing here confirms it";
    }
    if (Param().keys == TypedKeys::ThenTab) {
      EXPECT_GT(t.tabbedToHolder, 0) << "boxes whose figure, typed with a Tab after it, waited for its holder";
    }
    if (household != Household::Single && Param().keys == TypedKeys::Paced) {
      EXPECT_GT(t.okFirst, 0) << "boxes whose figure waited for its holder, OK pressed before it";
      // Only the couple's rows leave several holders empty under a box that names its field.
      if (household == Household::Couple) {
        EXPECT_GT(t.otherRowsHolder, 0) << "boxes whose figure waited for its holder, OK pressed after another row's";
      }
    }
  }

  Tally tally_;
  int marksTyped_ = 0, marksOwn_ = 0;
  qxtest::DialogAtShow shown_;
  std::optional<qxtest::FocusTypist> typist_;
  // Milliseconds between two keys typed at a person's pace: 0, as fast as the event loop goes.
  int pace_ = 0;
};

// Every box of the income-tax pages (and, for the couple, of the wealth-tax pages) that opens a
// dialog on a typed key, each household walked: a
// figure typed into a box of figures (at a person's pace, the first key opening the dialog and the
// others coming while it opens, or with a Tab in one pass), then what the dialog needs (the row's
// holder, its type) and OK. The figure lands in the box's own field, one that took input when the
// dialog came or one that its row's holder opens (held until then), and nowhere where the dialog
// keeps that field locked or computes the box: no key of it follows the focus into another field.
// Held for its holder, it passes the rules a figure typed after the holder passes; OK pressed
// before that holder, or after another row's, stores nothing without a holder and says so. The box
// typed into shows the figure, or what the calculation makes of it, or, named in kNothingHere,
// nothing in a household without income. A dialog whose field for it opens a dialog of its own
// (the housing sheet's account, the work income's promoter contributions) passes the figure on to
// that one, which holds it. A text typed into a box of text is that box's own field or goes to
// none, and is never a figure.
TEST_P(TypedFigureWalkTest, WhatIsTypedIntoEveryBoxThatOpensADialogIsThatBoxsOwnOrNone) {
  OpenHousehold();
  visit = [this](forms::CFormView* page, int i) { TypeIntoBox(page, i); };
  // The household that owes tax has the payment marks its result opens: every check mark of its
  // pages takes the mark inputs too.
  visitsMarks = Param().household == Household::Owing && Param().keys == TypedKeys::Paced;
  WalkHousehold();
  CheckTheTablesAgainstTheWalk();
  if (visitsMarks) {
    std::cout << "[ typed walk ] " << marksTyped_ << " check marks typed into, " << marksOwn_
              << " opening a dialog with a mark of their own\n";
    EXPECT_GT(marksTyped_, 0) << "check marks typed into";
  }
}

INSTANTIATE_TEST_SUITE_P(Households, TypedFigureWalkTest,
                         testing::Values(TypedWalkCase{Household::Couple, TypedKeys::Paced},
                                         TypedWalkCase{Household::Couple, TypedKeys::ThenTab},
                                         TypedWalkCase{Household::Couple, TypedKeys::OnePass},
                                         TypedWalkCase{Household::Single, TypedKeys::Paced},
                                         TypedWalkCase{Household::Single, TypedKeys::ThenTab},
                                         TypedWalkCase{Household::Single, TypedKeys::OnePass},
                                         TypedWalkCase{Household::Owing, TypedKeys::Paced},
                                         TypedWalkCase{Household::Owing, TypedKeys::ThenTab}),
                         [](const testing::TestParamInfo<TypedWalkCase>& info) { return TypedWalkName(info.param); });

// The launcher boxes the typed roads are tried on at both paces, by page and identifier: those where
// a sign or a letter typed first once took the keys into another field (a neighbouring amount, a
// count, a mark, a row's holder, a NIF, the holder typed right after a refused text), and some of
// each kind of dialog besides. Every launcher box of figures is tried at a person's pace.
struct TypedRoadBox {
  int page;
  const char* box;
};
const TypedRoadBox kTypedRoadBoxes[] = {
    {202, "TDINERA"}, {202, "IINGRESOS"}, {203, "E1C07R1"}, {203, "E1C08R1"}, {207, "FAPC1"}, {207, "PREESP"},
    {210, "PPAPP1"},  {210, "PPAPC1"},    {210, "MIREP1"},  {210, "MIRER1"},  {215, "ARA1"},  {215, "GAL3"},
    {215, "CNT1"},    {310, "LIQ11"},     {310, "LIQ14"},
};

// Boxes that show what the calculation works out from several amounts of their dialog, so that
// more than one amount changes what they show and the search below cannot tell theirs: the field,
// by control id, that a person reading the dialog types the box's figure into, and what it is.
const typedwalk::ControlOfBox kReadOwnFields[] = {
    {210, "JDEPORT", 1556, "the sportsperson's own contributions, the first row's, which the reduction is of"},
    {212, "DTRANSP", 1378, "the joint return's transparency deduction, below the two holders' rows"},
    {212, "INCMIEM", 1169, "the refund asked for, the declarant's: the first of the members' amounts"},
    {214, "CEMDED", 1301, "the first row's Ceuta and Melilla income in the general base, which the deduction is of"},
    {214, "DOTTOT", 1267, "the first row's donations in general: the box adds up the three columns of the rows"},
    {310, "LIQ21", 1809, "the first element's tax paid abroad: the box adds up the elements' tax, as far as the quota leaves room"},
    {207, "TRVA1", 1976, "the acquisition amount, which with its expenses and less the depreciation is the acquisition value"},
    {207, "TRVA2", 1976, "the acquisition amount, which with its expenses and less the depreciation is the acquisition value"},
    {207, "TRVA3", 1976, "the acquisition amount, which with its expenses and less the depreciation is the acquisition value"},
    {206, "F1ICM1", 24705, "an entity's attributed net yield: the yield other than dividends, to which the dividends add"},
    {206, "F1ICM2", 24705, "an entity's attributed net yield: the yield other than dividends, to which the dividends add"},
    {206, "F1ICM3", 24705, "an entity's attributed net yield: the yield other than dividends, to which the dividends add"},
};

// The figure a person types over one a box or its dialog holds: no digit of it is the walk's first
// figure's.
constexpr char kFigureOver[] = "2468";

// What people type into a box of figures: digits, a figure with its sign, a NIF, a name, digits
// then letters, a blank, and a letter typed by mistake before a figure, the figure coming after a
// pause (kMistakePace between keys).
const char* const kTypedRoadTexts[] = {"7351", "-7351", "X1234567L", "PEREZ", "12AB", " ", "A7351"};
constexpr char kMistakeFirst = 'A';
constexpr int kMistakePace = qxtest::kPersonsPaceMs;

// The keys of `text` that a person typing them into the box's own field (its value selected) means
// for it: all of them while they may still be a figure (the field's own rule refuses a sign it takes
// none of); once a key makes them a text (a letter, a blank), what came before goes with it, and the
// keys after it are typed on into the field, which takes or refuses each.
QString MeantForTheField(const QString& text) {
  for (qsizetype i = 1; i <= text.size(); ++i)
    if (!ui::MayBeFigure(text.left(i))) return text.mid(i);
  return text;
}

// Typed into a launcher box of figures of either form, what is typed leaves the declaration as the
// same keys typed into the box's own field leave it: a figure stored there (one below zero only
// where that field takes one), and anything else (a NIF, a name, digits and letters, a blank)
// nowhere. The box's own field is found from the dialog itself, never from the program's tables:
// the one field that, typed into directly, makes the box show the figure; for a box that shows
// what the calculation makes of an amount, the one amount it changes with or the dialog's only
// one. A box the walk's tables name computed, or one that several fields each show, takes nothing
// typed; the few whose deduction several amounts change are read off their dialog
// (kReadOwnFields). With OK pressed before the row's holder, nothing is stored that the same keys
// typed there would not store, and a dialog that keeps the keys back says so.
class TypedRoadsTest : public TypedFigureWalkTest {
 protected:
  // The control `id` of `modal` on screen: a sheet of pages may have one of that id on each.
  static QWidget* Field(QWidget* modal, int id) {
    QWidget* found = nullptr;
    for (QWidget* w : modal->findChildren<QWidget*>())
      if (ui::ControlId(w) == id) {
        if (w->isVisible()) return w;
        if (!found) found = w;
      }
    return found;
  }

  // What OK wants besides the figure in the dialog of box `i` (an element's kind, a payment on
  // account at least the part passed on), typed as a person types it.
  static void TypeAlsoTyped(forms::CFormView* page, int i, QWidget* modal) {
    for (const typedwalk::AlsoTyped* a : typedwalk::AlsoTypedFor(page->GetPageCode(), *page->GetBox(i)))
      typedwalk::TypeAlso(modal, a->offset, QString::fromLatin1(a->keys));
  }

  // The enabled fields of figures of `modal` that a person may type into, in Tab order.
  static std::vector<int> Candidates(QWidget* modal) {
    std::vector<int> ids;
    for (QWidget* w : typedwalk::TabOrder(modal)) {
      auto* e = qobject_cast<CEditEx*>(w);
      if (!e || !e->IsNumeric() || e->ControlReadOnly() || e->OpensDialogOnTyping() || !e->isVisible() ||
          !e->isEnabled() || qobject_cast<CTitularEdit*>(w) || ui::ControlId(w) == 0)
        continue;
      ids.push_back(ui::ControlId(w));
    }
    return ids;
  }

  // The box's own field, by control id: the first field of its dialog, the first row's holder
  // chosen, that the figure typed into directly makes the box show (or, past a limit the
  // calculation sets, a small figure). A box that shows its field only once another input is there
  // (a base, a row's kind) is searched again with other fields holding a figure first. 0 when none
  // is.
  int OwnFieldFound(forms::CFormView* page, int i, const std::vector<std::uint8_t>& from) {
    // A box its tables name computed takes no figure: it has no field of its own.
    if (typedwalk::ComputedEntry(page->GetPageCode(), *page->GetBox(i))) return 0;
    if (const auto* read = typedwalk::ControlEntry(kReadOwnFields, page->GetPageCode(), *page->GetBox(i)))
      return read->control;
    const auto typeAt = [](QWidget* f, const QString& keys) {
      QTest::mouseClick(f, Qt::LeftButton);
      qxtest::DeliverQueued();
      typedwalk::TypeAtFocus(keys + QStringLiteral("\t"));
    };
    // Every choice the dialog offers its first answer (a filing mode's first button, a list's first
    // code), as a person fills a dialog in before its amounts.
    const auto chooseFirsts = [](QWidget* modal) {
      std::set<QWidget*> answered;
      for (QWidget* w : typedwalk::TabOrder(modal)) {
        auto* radio = qobject_cast<QAbstractButton*>(w);
        if (radio && radio->isCheckable() && radio->autoExclusive() && radio->isEnabled() && radio->isVisible() &&
            answered.insert(radio->parentWidget()).second && !radio->isChecked()) {
          QTest::mouseClick(radio, Qt::LeftButton);
          qxtest::DeliverQueued();
        }
        auto* list = qobject_cast<CListaEdit*>(w);
        if (!list || qobject_cast<CTitularEdit*>(w) || !list->isEnabled() || !list->isVisible() ||
            !list->text().trimmed().isEmpty())
          continue;
        list->setFocus(Qt::MouseFocusReason);
        typedwalk::TypeAtFocus(QStringLiteral("1\t"));
      }
    };
    std::vector<int> ids, amounts;
    ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
      // The dialog's amounts, taking input or not: its fields of figures, those of its rows read in
      // the first row.
      auto* rows = dynamic_cast<CGestorDlg*>(modal);
      for (CEditEx* e : modal->findChildren<CEditEx*>())
        if (e->IsNumeric() && !e->ControlReadOnly() && !qobject_cast<CTitularEdit*>(e) && ui::ControlId(e) != 0 &&
            (!rows || rows->GetRowOfControl(ui::ControlId(e)) <= 0))
          amounts.push_back(ui::ControlId(e));
      typedwalk::ChooseRow(modal, nullptr);
      ids = Candidates(modal);
      chooseFirsts(modal);
      for (int id : Candidates(modal))
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
      annexwalk::EndDialog(modal, false);
    }); });
    const QString figure = typedwalk::FigureFor(page->GetBox(i)->width);
    const QString shownBefore = typedwalk::Digits(page->GetBox(i)->displayText);
    bool wholeTaken = false;
    // `typed` typed into `id`, the fields `holdingOne` holding `held` first: what the box shows.
    const auto shownWith = [&](int id, const QString& typed, const std::vector<int>& holdingOne,
                               const QString& held = QStringLiteral("1")) {
      ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
        typedwalk::ChooseRow(modal, Field(modal, id));
        if (!holdingOne.empty()) chooseFirsts(modal);
        for (int other : holdingOne)
          if (QWidget* o = Field(modal, other); o && o->isEnabled() && o->isVisible()) typeAt(o, held);
        auto* f = qobject_cast<QLineEdit*>(Field(modal, id));
        if (!f || !f->isEnabled() || !f->isVisible()) {
          annexwalk::EndDialog(modal, false);
          return;
        }
        typeAt(f, typed);
        wholeTaken = typedwalk::Digits(f->text()) == typed;
        TypeAlsoTyped(page, i, modal);
        PressOk(modal);
      }); });
      forms::CFormView* shown = Current()->View();
      return shown && shown->GetPageCode() == page->GetPageCode() ? typedwalk::Digits(shown->GetBox(i)->displayText)
                                                                  : QString();
    };
    // The one field for which `shows` holds; 0 where several do (the box adds them up: none is its
    // own); none where none does.
    const auto theOne = [&](const std::function<bool(int)>& shows) -> std::optional<int> {
      std::optional<int> found;
      for (int id : ids)
        if (shows(id)) {
          if (found) return 0;
          found = id;
        }
      return found;
    };
    // Alone, with the figure, then with a small one that a limit the calculation sets on what the
    // box shows (a deduction's ceiling) leaves as typed. What the box shows meanwhile tells the
    // fields it changes with.
    const QString small = QStringLiteral("100");
    std::set<int> changing;
    for (const QString& typed : {figure, small})
      if (const auto one = theOne([&](int id) {
            const QString shown = shownWith(id, typed, {});
            if (wholeTaken && shown != shownBefore) changing.insert(id);
            return shown == typed;
          }))
        return *one;
    // With every other field holding a figure (a base the box needs, one above the figure where
    // the box shows the figure only up to another amount), then with each other alone (where one
    // of them undoes the box: excluded assets above the net wealth clear the quota).
    for (const QString& held : {QStringLiteral("1"), QStringLiteral("99999999")})
      if (const auto one = theOne([&](int id) {
            std::vector<int> others(ids.begin(), ids.end());
            std::erase(others, id);
            return !others.empty() && shownWith(id, figure, others, held) == figure;
          }))
        return *one;
    if (ids.size() <= 6)
      if (const auto one = theOne([&](int id) {
            return std::any_of(ids.begin(), ids.end(),
                               [&](int other) { return other != id && shownWith(id, figure, {other}) == figure; });
          }))
        return *one;
    // A box that shows what the calculation makes of an amount (a deduction worked out from it) and
    // that its tables do not name computed: the one amount it changes with, or the dialog's only
    // amount (one a row).
    if (changing.size() == 1) return *changing.begin();
    return amounts.size() == 1 ? amounts.front() : 0;
  }

  // The keys typed into the box's own field `own` (once its row is chosen, unless `beforeHolder`),
  // as the field takes them by its own rule, and OK.
  std::vector<std::uint8_t> TypedThere(forms::CFormView* page, int i, const std::vector<std::uint8_t>& from, int own,
                                       const QString& keys, bool beforeHolder) {
    return ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
      if (!beforeHolder) typedwalk::ChooseRow(modal, own ? Field(modal, own) : nullptr);
      auto* f = own ? qobject_cast<CEditEx*>(Field(modal, own)) : nullptr;
      if (f && f->isEnabled() && f->isVisible() && !keys.isEmpty()) {
        QTest::mouseClick(f, Qt::LeftButton);
        qxtest::DeliverQueued();
        typedwalk::TypeAtFocus(keys + QStringLiteral("\t"));
      }
      if (!beforeHolder) TypeAlsoTyped(page, i, modal);
      PressOk(modal);
    }); });
  }

  // The keys typed into the box itself; in the dialog they open, the row of the box's own field
  // chosen (unless `beforeHolder`) and OK. Whether OK stayed and said something.
  struct TypedRoad {
    std::vector<std::uint8_t> block;
    bool came = false, stayed = false, told = false;
    std::string misplaced;
    int beeps = 0;  // heard meanwhile
    bool passedOn = false;  // the keys opened a dialog of a field of this one, which the walk ended
  };
  TypedRoad TypedIntoBox(forms::CFormView* page, int i, const std::vector<std::uint8_t>& from, int own,
                         const QString& keys, bool beforeHolder, bool alsoTyped = true) {
    TypedRoad r;
    PutBack(from);
    if (!annexwalk::OpenOn(page, i)) return r;
    r.beeps = platform::BeepCount();
    NestedEnded() = 0;
    r.came = OpenByTyping(page, KeysOf(keys), [&](QWidget* modal) { CancellingNested(modal, [&] {
      KeysIn();
      // No field but the box's own holds a part of what was typed.
      for (QLineEdit* e : modal->findChildren<QLineEdit*>()) {
        const QString t = e->text().trimmed();
        // A field the dialog computes shows what it makes of the figure, where the figure went.
        if (ui::ControlId(e) == own || t.isEmpty() || e->text() == shown_.TextOf(e) || !e->isEnabled() || e->isReadOnly())
          continue;
        const QString digits = typedwalk::Digits(t).remove(u'-');
        if (keys.contains(t) || (!digits.isEmpty() && keys.contains(digits)))
          r.misplaced += "control " + std::to_string(ui::ControlId(e)) + " holds \"" + e->text().toStdString() + "\"; ";
      }
      if (!beforeHolder) {
        typedwalk::ChooseRow(modal, own ? Field(modal, own) : nullptr);
        if (alsoTyped) TypeAlsoTyped(page, i, modal);
      }
      const QPointer<QWidget> alive(modal);
      const std::size_t said = messages.size();
      annexwalk::EndingDialogs([&] {
        if (auto* ok = qobject_cast<QAbstractButton*>(Field(modal, ui::IDOK))) ok->click();
        QCoreApplication::processEvents();
      }, modal);
      r.told = messages.size() != said;
      r.stayed = alive && alive->isVisible();
      if (r.stayed) annexwalk::EndDialog(alive, false);
    }); });
    r.block = BlockNow();
    r.beeps = platform::BeepCount() - r.beeps;
    r.passedOn = NestedEnded() > 0;
    return r;
  }

  // Whether the walk types into box `i` of `page`: a named one, or in a walk of pages every box of
  // figures of theirs that opens a dialog on a typed key.
  bool Typed(forms::CFormView* page, int i) const {
    const CBoxField& box = *page->GetBox(i);
    const int code = page->GetPageCode();
    if (Param().firstPage) {
      CEditEx* editor = page->Editor();
      return code >= Param().firstPage && code <= Param().lastPage && editor && editor->IsNumeric() &&
             editor->OpensDialogOnTyping() && !dynamic_cast<CBoxEdit*>(editor);
    }
    return std::any_of(std::begin(kTypedRoadBoxes), std::end(kTypedRoadBoxes),
                       [&](const TypedRoadBox& n) { return n.page == code && box.Identifica == n.box; });
  }

  void TryEveryText(forms::CFormView* page, int i) {
    const CBoxField& box = *page->GetBox(i);
    const int code = page->GetPageCode();
    // Every check mark of the pages walked takes the mark inputs.
    if (Param().firstPage && dynamic_cast<CBoxEdit*>(page->Editor())) {
      TypeMarks(page, i);
      return;
    }
    if (!Typed(page, i)) return;
    tried_.insert(std::to_string(code) + box.Identifica);
    const std::vector<std::uint8_t> from = BlockNow();
    const int own = OwnFieldFound(page, i, from);
    // What the same keys typed into the own field leave, by what that field takes of them.
    std::map<std::pair<QString, bool>, std::vector<std::uint8_t>> there;
    SCOPED_TRACE(testing::Message() << "page " << code << " box " << box.Identifica << ", its own field control " << own);
    for (const char* text : kTypedRoadTexts) {
      const QString keys = QString::fromLatin1(text);
      for (const bool beforeHolder : {false, true}) {
        SCOPED_TRACE(testing::Message() << "\"" << text << "\" typed" << (beforeHolder ? ", OK before the holder" : ""));
        // The letter typed by mistake, then the figure after a pause.
        pace_ = keys.startsWith(QLatin1Char(kMistakeFirst)) ? kMistakePace : 0;
        const TypedRoad typed = TypedIntoBox(page, i, from, own, keys, beforeHolder);
        pace_ = 0;
        if (!typed.came) {
          // Refused before any dialog opened: only where the dialog has no field for it, aloud,
          // and nothing changed.
          ++refusedUnopened_;
          EXPECT_EQ(own, 0) << "what was typed opened nothing, though control " << own << " is the box's own";
          EXPECT_GT(typed.beeps, 0) << "what was typed opened nothing, without a sound";
          EXPECT_TRUE(annexwalk::Differences(from, typed.block).empty()) << "refused, yet the declaration changed";
          continue;
        }
        EXPECT_EQ(typed.misplaced, "") << "another field took what was typed";
        const std::pair<QString, bool> taken{MeantForTheField(keys), beforeHolder};
        if (!there.count(taken)) there[taken] = TypedThere(page, i, from, own, taken.first, beforeHolder);
        const std::vector<std::size_t> differ = annexwalk::Differences(there[taken], typed.block);
        if (beforeHolder && typed.stayed) {
          // OK kept back: the user is told, and Cancel leaves the declaration as it was.
          EXPECT_TRUE(typed.told) << "OK stayed without a word";
          EXPECT_TRUE(annexwalk::Differences(from, typed.block).empty()) << "Cancel changed the declaration";
          continue;
        }
        EXPECT_TRUE(differ.empty()) << differ.size() << " bytes unlike the same keys typed into the box's own field, the first at "
                                    << (differ.empty() ? 0 : differ.front());
      }
    }
    // Every launcher box of the pages walked: the box filled, then typed into again, and its
    // dialog reopened with a figure typed over.
    if (Param().firstPage) {
      const std::pair<QString, bool> figure{QString::fromLatin1(kTypedRoadTexts[0]), false};
      if (!there.count(figure)) there[figure] = TypedThere(page, i, from, own, figure.first, false);
      TryFilledRoads(page, i, from, own, there[figure]);
    }
    PutBack(from);
  }

  // ---- a box that holds a figure

  // A field of figures a person types a figure into.
  static bool TakesFigure(QWidget* w) {
    auto* e = qobject_cast<CEditEx*>(w);
    return e && e->IsNumeric() && !e->ControlReadOnly() && !e->OpensDialogOnTyping() && e->isEnabled() && e->isVisible() &&
           !qobject_cast<CTitularEdit*>(w) && ui::ControlId(w) != 0;
  }

  // The keyboard put on control `id` of `modal` as a person who means to replace what it holds
  // puts it there: into the field before it and back with Tab, which takes the whole of what it
  // holds. False when Tab never reaches it.
  static bool TabInto(QWidget* modal, int id) {
    QWidget* field = Field(modal, id);
    if (!field || !field->isEnabled() || !field->isVisible()) return false;
    QTest::mouseClick(field, Qt::LeftButton);
    qxtest::DeliverQueued();
    qxtest::FocusTypist back(std::vector<qxtest::FocusTypist::Key>{qxtest::FocusTypist::Backtab()});
    back.Finish();
    qxtest::DeliverQueued();
    if (QApplication::focusWidget() == field) typedwalk::TypeAtFocus(QStringLiteral("\t"));
    return TabTo(modal, id);
  }

  // The dialog of box `i` opened by F7 on `from`, `keys` typed over what control `id` holds (the
  // keyboard Tabbed into it) and OK: the block, and what the field read once typed into.
  struct TypedOverRoad {
    std::vector<std::uint8_t> block;
    QString read = QStringLiteral("(no such field takes input)");
  };
  TypedOverRoad TypedOver(forms::CFormView* page, int i, const std::vector<std::uint8_t>& from, int id, const QString& keys) {
    TypedOverRoad r;
    r.block = ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
      if (TabInto(modal, id)) {
        typedwalk::TypeAtFocus(keys);
        if (auto* f = qobject_cast<QLineEdit*>(QApplication::focusWidget())) r.read = f->text();
        typedwalk::TypeAtFocus(QStringLiteral("\t"));
      }
      PressOk(modal);
    }); });
    return r;
  }

  // The dialog of box `i` reopened on `from` (by F7 or by its "...") and, where it opens with the
  // keyboard in a field of figures, `keys` typed there at once, and OK.
  struct Reopened {
    std::vector<std::uint8_t> block;
    int focus = 0;  // the field of figures that had the keyboard as the dialog came; 0: none
    QString held, selected, read;
  };
  Reopened ReopenAndTypeOver(forms::CFormView* page, int i, const std::vector<std::uint8_t>& from, annexwalk::Way way,
                             const QString& keys) {
    Reopened r;
    r.block = ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
      qxtest::WaitActive(modal);
      qxtest::DeliverQueued();
      QWidget* focus = QApplication::focusWidget();
      if (focus && focus->window() == modal && TakesFigure(focus)) {
        r.focus = ui::ControlId(focus);
        r.held = qobject_cast<QLineEdit*>(focus)->text();
        r.selected = qobject_cast<QLineEdit*>(focus)->selectedText();
        typedwalk::TypeAtFocus(keys);
        r.read = qobject_cast<QLineEdit*>(focus)->text();
        typedwalk::TypeAtFocus(QStringLiteral("\t"));
      }
      PressOk(modal);
    }); }, way);
    return r;
  }

  // The box filled as a person fills it (the walk's figure typed into its own field, or, for a box
  // with none, into its dialog's first amount), then: another figure typed into the box, which
  // leaves the declaration as that figure typed over the box's own field (Tabbed into) leaves it,
  // or, for a box with no field of its own, goes nowhere as before; and the dialog reopened by F7
  // and by its "..." button on the figure, OK with nothing typed: the two roads leave one declaration.
  void TryFilledRoads(forms::CFormView* page, int i, const std::vector<std::uint8_t>& from, int own,
                      const std::vector<std::uint8_t>& ownFilled) {
    // As many digits as the box takes (a count of persons takes one).
    const int digits = page->GetBox(i)->width;
    const QString figureOver = digits > 0 ? QString::fromLatin1(kFigureOver).left(digits) : QString::fromLatin1(kFigureOver);
    std::vector<std::uint8_t> filled = ownFilled;
    if (!own) {
      filled = ThroughF7(page, i, from, [&](QWidget* modal) { CancellingNested(modal, [&] {
        typedwalk::ChooseRow(modal, nullptr);
        const std::vector<int> ids = Candidates(modal);
        if (!ids.empty() && TabInto(modal, ids.front()))
          typedwalk::TypeAtFocus(typedwalk::FigureFor(page->GetBox(i)->width) + QStringLiteral("\t"));
        TypeAlsoTyped(page, i, modal);
        PressOk(modal);
      }); });
    }
    if (!annexwalk::Differences(from, filled).empty()) ++filledBoxes_;
    SCOPED_TRACE(testing::Message() << "the box filled, \"" << figureOver.toStdString() << "\" typed over");
    // What the figure typed over a field leaves, by field.
    std::map<int, TypedOverRoad> over;
    const auto typedOver = [&](int id) -> const TypedOverRoad& {
      if (!over.count(id)) over[id] = TypedOver(page, i, filled, id, figureOver);
      return over[id];
    };
    // The figure alone, and after a letter typed by mistake and a pause: the same figure stored.
    for (const QString& keys : {figureOver, QLatin1Char(kMistakeFirst) + figureOver}) {
      SCOPED_TRACE(testing::Message() << "\"" << keys.toStdString() << "\" typed into the box");
      // With no field of its own, no row is chosen either: nothing the user did but the keys.
      pace_ = keys == figureOver ? 0 : kMistakePace;
      const TypedRoad typed = TypedIntoBox(page, i, filled, own, keys, own == 0, false);
      pace_ = 0;
      if (!typed.came) {
        EXPECT_EQ(own, 0) << "the figure opened nothing, though control " << own << " is the box's own";
        EXPECT_GT(typed.beeps, 0) << "the figure opened nothing, without a sound";
        EXPECT_TRUE(annexwalk::Differences(filled, typed.block).empty()) << "refused, yet the declaration changed";
      } else {
        EXPECT_EQ(typed.misplaced, "") << "another field took what was typed";
        // The figure is stored where typing it over the box's own field stores it (the holder the
        // walk chooses for the row may add bytes of its own), and nowhere with no such field.
        const double value = figureOver.toDouble();
        const std::optional<std::size_t> storedAt = typedwalk::StoresFigure(filled, typed.block, value);
        const std::optional<std::size_t> ownAt = own ? typedwalk::StoresFigure(filled, typedOver(own).block, value) : std::nullopt;
        EXPECT_EQ(storedAt, ownAt) << "where the figure was stored (at " << storedAt.value_or(0)
                                   << "), against where the figure typed over the box's own field is (at " << ownAt.value_or(0) << ")";
        // Keys that no field took were each refused aloud, never swallowed (or opened the dialog of
        // a field of this one, which the walk cancels).
        if (!storedAt) {
          EXPECT_TRUE(typed.beeps > 0 || typed.told || typed.passedOn)
              << "the keys went nowhere without a sound or a message";
        }
      }
    }
    // The dialog reopened on the figure by F7 and by its "..." button, a figure typed at once: where
    // the keyboard is in a field holding one, the typed figure replaces it, and both roads leave one
    // declaration.
    std::optional<std::vector<std::uint8_t>> byF7;
    for (const annexwalk::Way way : {annexwalk::Way::F7, annexwalk::Way::Button}) {
      SCOPED_TRACE(way == annexwalk::Way::F7 ? "reopened by F7" : "reopened by its \"...\" button");
      if (!annexwalk::OpenOn(page, i)) continue;
      // Only the launcher boxes carry the button.
      if (way == annexwalk::Way::Button && !dynamic_cast<CDialogLauncherEdit*>(page->Editor())) continue;
      const Reopened reopened = ReopenAndTypeOver(page, i, filled, way, figureOver);
      ++reopened_;
      if (reopened.focus) ++reopenedTyped_;
      // Reopened on the figure the box's own field holds, the dialog starts with the keyboard there.
      if (own && filled != from) {
        EXPECT_EQ(reopened.focus, own) << "the field of figures with the keyboard as the dialog came (0: none)";
      }
      // The figure the field holds as the dialog comes is shown selected, and what is typed replaces
      // it (as much of it as the field takes; a figure the field's own rule refuses leaves it).
      if (reopened.focus && !reopened.held.trimmed().isEmpty()) {
        EXPECT_EQ(reopened.selected.toStdString(), reopened.held.toStdString())
            << "control " << reopened.focus << " as the dialog came: what of it was selected";
        EXPECT_FALSE(reopened.read.size() > reopened.held.size() && reopened.read.startsWith(reopened.held))
            << "control " << reopened.focus << " held \"" << reopened.held.toStdString() << "\" and reads \""
            << reopened.read.toStdString() << "\" once \"" << figureOver.toStdString() << "\" is typed";
      }
      if (!byF7) {
        byF7 = reopened.block;
        continue;
      }
      const std::vector<std::size_t> differ = annexwalk::Differences(*byF7, reopened.block);
      EXPECT_TRUE(differ.empty()) << "reopened on the box's figure, a figure typed and OK: " << differ.size()
                                  << " bytes unlike the same by F7, the first at " << (differ.empty() ? 0 : differ.front());
    }
  }

  std::set<std::string> tried_;
  int refusedUnopened_ = 0, filledBoxes_ = 0, reopened_ = 0, reopenedTyped_ = 0;
};

// Both forms walked with the couple's household, each box of the case typed into as a person
// types: the named boxes at both paces; every launcher box of figures of both forms, page by page.
TEST_P(TypedRoadsTest, WhatIsTypedIntoABoxThatOpensADialogLeavesWhatTheSameKeysInItsOwnFieldLeave) {
  visit = [this](forms::CFormView* page, int i) { TryEveryText(page, i); };
  // Only the boxes typed into are visited: a box that waits for another box's dialog may stay shut.
  everyBoxEntered = false;
  visitsMarks = Param().firstPage != 0;
  // The pages of a form, numbered from 1, that the case walks.
  const auto walked = [&](int firstCode, int pages) {
    const int first = Param().firstPage ? std::max(Param().firstPage, firstCode) : firstCode;
    const int last = Param().firstPage ? std::min(Param().lastPage, firstCode + pages - 1) : firstCode + pages - 1;
    return std::pair{first - firstCode + 1, last - firstCode + 1};
  };
  std::set<std::string> opened;
  bool running = false;
  if (const auto [from, to] = walked(301, 11); from <= to) {
    ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
    running = true;
    Walk(to, 301, opened, from);
    Trigger(ID_FILE_SAVE);
  }
  if (const auto [from, to] = walked(201, 17); from <= to) {
    if (running) {
      script.push_back(Create(kIncome, false));
      script.push_back(CaptureAnswer(Capture::Joint));
      script.push_back(Family([](Wizard& w) { Couple(w); }));
      Trigger(ID_FILE_NEW);
    } else {
      OpenHousehold();
      everyBoxEntered = false;
    }
    ASSERT_NE(Current(), nullptr);
    Walk(to, 201, opened, from);
    // Page 1's marks show each spouse's own in the spouse's view, the other's beside them.
    if (visitsMarks && from == 1)
      for (const int member : {ID_MEMBER_DECLARANT, ID_MEMBER_SPOUSE}) {
        SCOPED_TRACE(member == ID_MEMBER_SPOUSE ? "the spouse's view" : "the declarant's view");
        Trigger(member);
        Walk(1, 201, opened);
      }
  }
  if (Param().firstPage) {
    EXPECT_FALSE(tried_.empty() && marksTyped_ == 0) << "no box of these pages was typed into";
    std::cout << "[ typed roads ] " << marksTyped_ << " check marks typed into, " << marksOwn_
              << " opening a dialog with a mark of their own; " << tried_.size() << " launcher boxes typed into, "
              << refusedUnopened_ << " keys refused before a dialog opened, " << filledBoxes_ << " boxes filled, "
              << reopened_ << " dialogs reopened on them, " << reopenedTyped_ << " with the keyboard in a field of figures\n";
    if (Param().firstPage == 201) {
      EXPECT_GT(marksOwn_, 0) << "page 1's marks that open a dialog of marks";
    }
    return;
  }
  for (const TypedRoadBox& n : kTypedRoadBoxes)
    EXPECT_TRUE(tried_.count(std::to_string(n.page) + n.box)) << n.page << " " << n.box << " was never typed into";
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedRoadsTest,
                         testing::Values(TypedWalkCase{Household::Couple, TypedKeys::Paced},
                                         TypedWalkCase{Household::Couple, TypedKeys::OnePass}),
                         [](const testing::TestParamInfo<TypedWalkCase>& info) { return TypedWalkName(info.param); });

// Every launcher box of figures, in shares of pages that the test shards spread over processes.
INSTANTIATE_TEST_SUITE_P(EveryBox, TypedRoadsTest,
                         testing::Values(TypedWalkCase{Household::Couple, TypedKeys::Paced, 301, 311},
                                         TypedWalkCase{Household::Couple, TypedKeys::Paced, 201, 202},
                                         TypedWalkCase{Household::Couple, TypedKeys::Paced, 203, 207},
                                         TypedWalkCase{Household::Couple, TypedKeys::Paced, 208, 211},
                                         TypedWalkCase{Household::Couple, TypedKeys::Paced, 212, 214},
                                         TypedWalkCase{Household::Couple, TypedKeys::Paced, 215, 215},
                                         TypedWalkCase{Household::Couple, TypedKeys::Paced, 216, 217}),
                         [](const testing::TestParamInfo<TypedWalkCase>& info) { return TypedWalkName(info.param); });

// ---------------------------------------------------------------- a value refused in a cell

namespace refusalwalk {

// The coded messages said while it lives, each shown by the program's own dialog, which a person
// answers.
class SaidMessages : public IMessageService {
 public:
  int ShowMessage(std::string_view code, ::MessageIcon icon, std::string_view extra) override {
    codes.emplace_back(code);
    return real_.ShowMessage(code, icon, extra);
  }
  void Notice(std::string_view text) override { real_.Notice(text); }
  int ShowPlain(const PlainMessage& message) override { return real_.ShowPlain(message); }
  std::vector<std::string> codes;

 private:
  ui::CDialogMessages real_;
  ui::ScopedMessageService install_{*this};
};

// `keys` typed at the focus, one at a time, each message that comes answered with Return as a
// person answers it once it has the keyboard; the codes said.
std::vector<std::string> TypeAnswering(const std::vector<qxtest::FocusTypist::Key>& keys) {
  SaidMessages said;
  QTimer answer;
  answer.setInterval(1);
  QPointer<QWidget> answering;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* m = qobject_cast<CMessageDlg*>(QApplication::activeModalWidget());
    if (!m || !m->isVisible() || QApplication::activeWindow() != m || m == answering) return;
    answering = m;
    QTimer::singleShot(0, m, [] { qxtest::TypeAtFocus(QStringLiteral("\r")); });
  });
  answer.start();
  qxtest::TypeAtFocus(keys);
  qxtest::WaitUntil([] { return !qobject_cast<CMessageDlg*>(QApplication::activeModalWidget()); });
  qxtest::DeliverQueued();
  return said.codes;
}
std::vector<std::string> TypeAnswering(const QString& keys) { return TypeAnswering(qxtest::FocusTypist::KeysOf(keys)); }

// What is typed into a field to be refused, by its kind: a date that is none, a figure past what a
// share, a count of days or months takes, a code no province has, a NIF that is none (and no postal
// code either). Nothing for a field that refuses a key at once (a list, a holder) or opens a dialog.
QString RefusedFor(const CEditEx& e) {
  if (e.OpensDialogOnTyping() || qobject_cast<const CListaEdit*>(&e) || qobject_cast<const CBoxEdit*>(&e) ||
      dynamic_cast<const CSelStrEdit*>(&e))
    return {};
  if (dynamic_cast<const CDateEdit*>(&e)) return QStringLiteral("31022003");
  if (e.IsNumeric()) return QStringLiteral("400");
  return e.EditWidth() > 0 && e.EditWidth() <= 2 ? QStringLiteral("99") : QStringLiteral("3600");
}

// A value each refusal's rule takes, by the code of its message; where a box's rule wants more (an
// acquisition before the transmission it has), by the box too (its identifier without its row).
struct Passing {
  const char* code;
  const char* value;
  const char* box = nullptr;
};
const Passing kPassing[] = {
    {"WIN004", "33445566R"}, {"DNIE001", "33445566R"}, {"WIN003", "E12345674"}, {"WIN008", "01062003"},
    {"WIN008", "02011990", "EPFAD"}, {"WIN005", "01062003"}, {"WIN007", "2004"}, {"100R030", "01062003"},
    {"CODE001", "28"}, {"WIN1103", "28013"}, {"100R130", "50"}, {"100R009", "50"}, {"WIN1001", "300"},
    {"100R149", "6"}, {"100R158", "40"}, {"100R160", "1"}, {"100R051", "0"}, {"100P058", "0"},
};
// Cut to the `width` characters the field takes (a date's day box takes its day).
QString PassingFor(const std::string& code, const std::string& box, int width) {
  const Passing* found = nullptr;
  for (const Passing& p : kPassing)
    if (code == p.code && (!p.box || box.rfind(p.box, 0) == 0) && (!found || p.box)) found = &p;
  if (!found) return {};
  const QString v = QString::fromLatin1(found->value);
  return width > 0 && width < v.size() ? v.left(width) : v;
}

// A box's identifier without its row's digit.
std::string Unnumbered(const std::string& id) {
  std::string out = id;
  while (!out.empty() && out.back() >= '0' && out.back() <= '9') out.pop_back();
  return out;
}

// Whether a field shows `typed`, its separators and a zero decimal part aside.
bool Shows(const QString& shown, const QString& typed) {
  const auto plain = [](QString t) {
    t.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    return t.toUpper();
  };
  const QString s = plain(shown), t = plain(typed);
  // A zero shows as an empty amount.
  if (s.isEmpty() && !t.isEmpty() && t.count(u'0') == t.size()) return true;
  return s == t || (s.startsWith(t) && s.mid(t.size()) == QStringLiteral("00") && shown.contains(u','));
}

}  // namespace refusalwalk

// Every box of both forms' pages, the rows of its page filled, typed a value its kind refuses (a
// NIF that is none, a date that is none, a figure past a share's or a count's limit, a code no
// province has), then Tab: where its rules refuse it, once the message is answered with Return the
// keyboard is back in that box, and a value they take, typed at once as a person retypes it, is
// that box's, while the box after it keeps what it held.
TEST_F(AnnexWalkTest, AValueRefusedInAnyBoxOfThePagesKeepsTheKeyboardInThatBox) {
  int boxes = 0, refused = 0;
  std::vector<std::string> faults;
  std::set<std::string> codes;
  visitPage = [&](forms::CFormView* page) {
    doc::CProg32Doc& document = Current()->Document();
    const std::vector<std::uint8_t> start(document.Block().begin(), document.Block().end());
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      const CBoxField* box = page->GetBox(i);
      if (box->SoloLectur || box->PintarEn == 2 || !annexwalk::OpenOn(page, i)) continue;
      const QString bad = refusalwalk::RefusedFor(*page->Editor());
      if (bad.isEmpty()) continue;
      ++boxes;
      const std::string where = "page " + std::to_string(page->GetPageCode()) + " box " + box->Identifica;
      const int next = page->FindEditableFrom((i + 1) % page->GetBoxCount(), 1);
      const QString nextBefore = next >= 0 ? page->GetBox(next)->displayText : QString();
      const std::vector<std::string> said = refusalwalk::TypeAnswering(bad + QStringLiteral("\t"));
      if (said.empty()) {
        if (document.Block().size() == start.size()) document.Model().Replace(start);
        continue;
      }
      ++refused;
      codes.insert(said.front());
      const std::string road = where + ": \"" + bad.toStdString() + "\" refused (" + said.front() + ")";
      page->GetBox(i)->UpdateText();
      const bool stayed = page->EditedBox() == i && QApplication::focusWidget() == page->Editor();
      const QString good = refusalwalk::PassingFor(said.front(), refusalwalk::Unnumbered(box->Identifica), box->width);
      if (!stayed) {
        // A warning let pass leaves the value as typed, and the keyboard goes on.
        if (!refusalwalk::Shows(page->GetBox(i)->displayText, bad))
          faults.push_back(road + ", the keyboard went to box " + std::to_string(page->EditedBox() + 1));
        else --refused;
      } else if (!good.isEmpty()) {
        const std::vector<std::string> again = refusalwalk::TypeAnswering(good + QStringLiteral("\t"));
        page->GetBox(i)->UpdateText();
        if (!again.empty())
          faults.push_back(road + ", then \"" + good.toStdString() + "\" was refused too (" + again.front() + ")");
        else if (!refusalwalk::Shows(page->GetBox(i)->displayText, good))
          faults.push_back(road + ", then \"" + good.toStdString() + "\" typed left the box showing \"" +
                           page->GetBox(i)->displayText.toStdString() + "\"");
        if (next >= 0 && next != i) {
          page->GetBox(next)->UpdateText();
          if (page->GetBox(next)->displayText != nextBefore)
            faults.push_back(road + ": box " + page->GetBox(next)->Identifica + " after it went from \"" +
                             nextBefore.toStdString() + "\" to \"" + page->GetBox(next)->displayText.toStdString() + "\"");
        }
      } else {
        faults.push_back(road + ": the walk knows no value that passes it");
      }
      document.Model().Replace(start);
      document.Calculate(1);
      QCoreApplication::processEvents();
    }
  };
  // The boxes that open dialogs are only entered, so that the rows they give are there.
  visit = [](forms::CFormView*, int) {};
  everyBoxEntered = false;
  std::set<std::string> opened;
  WalkBothForms(opened);
  if (HasFatalFailure()) return;
  for (const std::string& f : faults) ADD_FAILURE() << f;
  std::string seen;
  for (const std::string& c : codes) seen += c + " ";
  std::cout << "[ refusal walk ] " << boxes << " page boxes typed into, " << refused << " refusing: " << seen << "\n";
  EXPECT_GT(refused, 0);
}

namespace refusalwalk {

// The fields of `dialog` a person types into, in Tab order, on screen and taking input; of a dialog
// of rows, the first row's and those of no row.
std::vector<QPointer<CEditEx>> Cells(QWidget* dialog) {
  auto* rows = dynamic_cast<CGestorDlg*>(dialog);
  std::vector<QPointer<CEditEx>> out;
  for (QWidget* w : typedwalk::TabOrder(dialog)) {
    auto* e = qobject_cast<CEditEx*>(w);
    if (!e || !e->isVisible() || !e->isEnabled() || e->ControlReadOnly() || RefusedFor(*e).isEmpty()) continue;
    if (rows && rows->GetRowOfControl(ui::ControlId(e)) > 0) continue;
    out.emplace_back(e);
  }
  return out;
}

// The field Tab goes to from `from` in `dialog`.
QWidget* NextField(QWidget* dialog, QWidget* from) {
  for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
    if (w->window() == dialog && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
  return nullptr;
}
QString TextOf(QWidget* w) {
  auto* line = qobject_cast<QLineEdit*>(w);
  return line ? line->text() : QString();
}

// What the walk of the dialogs counts and finds.
struct DialogWalk {
  int cells = 0, refused = 0;
  std::set<std::string> codes, dialogs;
  std::vector<std::string> faults;
};

// Every field of `dialog` whose kind has a value to refuse, clicked as a person puts the keyboard
// there, the value typed and Tab, each message answered with Return: where the dialog's rules
// refuse it, the keyboard is back in that field, and a value they take, typed at once, is that
// field's, while the field after it keeps what it held.
void WalkCells(QWidget* dialog, const std::string& where, DialogWalk& walk) {
  for (const QPointer<CEditEx>& e : Cells(dialog)) {
    if (!e || !e->isVisible() || !e->isEnabled()) continue;
    ++walk.cells;
    qxtest::ClickGivesKeyboard(e);
    QTest::mouseClick(e, Qt::LeftButton);
    qxtest::DeliverQueued();
    if (QApplication::focusWidget() != e) continue;
    const QString bad = RefusedFor(*e);
    const QString held = e->text();
    QPointer<QWidget> next = NextField(dialog, e);
    const QString nextBefore = TextOf(next);
    const std::vector<std::string> said = TypeAnswering(bad + QStringLiteral("\t"));
    if (!e) return;
    if (said.empty()) {
      // Taken: the field gets back what it held, as the user would put it back.
      if (QApplication::focusWidget() != e) QTest::mouseClick(e, Qt::LeftButton);
      e->selectAll();
      using T = qxtest::FocusTypist;
      std::vector<T::Key> back = held.trimmed().isEmpty() ? std::vector<T::Key>{T::Plain(Qt::Key_Delete)} : T::KeysOf(held);
      back.push_back(T::KeysOf(QStringLiteral("\t")).front());
      TypeAnswering(back);
      continue;
    }
    ++walk.refused;
    walk.codes.insert(said.front());
    walk.dialogs.insert(dialog->metaObject()->className());
    const std::string road = where + " " + dialog->metaObject()->className() + " control " +
                             std::to_string(ui::ControlId(e)) + ": \"" + bad.toStdString() + "\" refused (" +
                             said.front() + ")";
    qxtest::WaitUntil([&] { return QApplication::activeWindow() == dialog; });
    if (QApplication::focusWidget() != e || dialog->focusWidget() != e) {
      // A warning let pass leaves the value as typed, and the keyboard goes on.
      if (Shows(e->text(), bad)) {
        --walk.refused;
        continue;
      }
      QWidget* at = QApplication::focusWidget();
      walk.faults.push_back(road + ", the keyboard went to " + (at ? std::to_string(ui::ControlId(at)) : "no field"));
      continue;
    }
    const QString good = PassingFor(said.front(), std::to_string(ui::ControlId(e)), e->EditWidth());
    if (good.isEmpty()) {
      walk.faults.push_back(road + ": the walk knows no value that passes it");
      continue;
    }
    const std::vector<std::string> again = TypeAnswering(good + QStringLiteral("\t"));
    if (!e) return;
    if (!again.empty())
      walk.faults.push_back(road + ", then \"" + good.toStdString() + "\" was refused too (" + again.front() + ")");
    else if (!Shows(e->text(), good))
      walk.faults.push_back(road + ", then \"" + good.toStdString() + "\" typed left it holding \"" + e->text().toStdString() + "\"");
    if (next && TextOf(next) != nextBefore)
      walk.faults.push_back(road + ": control " + std::to_string(ui::ControlId(next)) + " after it went from \"" +
                            nextBefore.toStdString() + "\" to \"" + TextOf(next).toStdString() + "\"");
  }
}

}  // namespace refusalwalk

// Every dialog the boxes of both forms open, its first row's holder chosen where it has rows: each
// field whose kind has a value to refuse walked as the page's boxes are (the value, Tab, the message
// answered with Return; the keyboard back in that field, and a value its rules take, typed at once,
// is that field's, the field after it unchanged), in the dialog opened empty, then filled as the
// walk left it, accepted and opened again.
TEST_F(AnnexWalkTest, AValueRefusedInAnyFieldOfTheDialogsKeepsTheKeyboardInThatField) {
  refusalwalk::DialogWalk walk;
  visit = [&](forms::CFormView* page, int i) {
    const std::string where = "page " + std::to_string(page->GetPageCode()) + " box " + page->GetBox(i)->Identifica;
    doc::CProg32Doc& document = Current()->Document();
    const std::vector<std::uint8_t> start(document.Block().begin(), document.Block().end());
    for (const bool reopened : {false, true}) {
      if (page->EditedBox() != i && !annexwalk::OpenOn(page, i)) break;
      OpenAndDo(page, annexwalk::Way::F7, [&](QWidget* modal) {
        qxtest::WaitUntil([&] { return QApplication::activeWindow() == modal; });
        if (auto* rows = dynamic_cast<CGestorDlg*>(modal))
          for (CTitularEdit* h : typedwalk::EmptyHolders(modal))
            if (rows->GetRowOfControl(ui::ControlId(h)) == 0) typedwalk::ChooseHolder(h);
        refusalwalk::WalkCells(modal, where + (reopened ? " (reopened)" : ""), walk);
        annexwalk::EndDialog(modal, !reopened);
      });
    }
    if (document.Block().size() == start.size()) document.Model().Replace(start);
    document.Calculate(1);
    QCoreApplication::processEvents();
  };
  everyBoxEntered = false;
  std::set<std::string> opened;
  WalkBothForms(opened);
  if (HasFatalFailure()) return;
  for (const std::string& f : walk.faults) ADD_FAILURE() << f;
  std::string seen;
  for (const std::string& c : walk.codes) seen += c + " ";
  std::cout << "[ refusal walk ] " << walk.cells << " dialog fields typed into, " << walk.refused << " refusing in "
            << walk.dialogs.size() << " dialogs: " << seen << "\n";
  EXPECT_GT(walk.refused, 0);
}

}  // namespace
}  // namespace apptest::wiring

namespace apptest::wiring {
namespace {

namespace tabwalk {

// A field as it is drawn in its window.
struct Drawn {
  QWidget* w;
  QRect at;
};

// The fields of `window` the keyboard can reach now: on screen, enabled, taking Tab.
std::vector<Drawn> Reachable(QWidget* window) {
  std::vector<Drawn> out;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
        !w->focusProxy())
      out.push_back({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
  return out;
}

// The rows of `fields` as a person reads them: the topmost field left and every field whose height
// overlaps it make a row, read from left to right; then the next row down.
std::vector<std::vector<QWidget*>> Rows(std::vector<Drawn> fields) {
  std::sort(fields.begin(), fields.end(), [](const Drawn& a, const Drawn& b) {
    return std::pair(a.at.top(), a.at.left()) < std::pair(b.at.top(), b.at.left());
  });
  std::vector<std::vector<QWidget*>> rows;
  std::vector<bool> taken(fields.size(), false);
  for (std::size_t first = 0; first < fields.size(); ++first) {
    if (taken[first]) continue;
    const QRect head = fields[first].at;
    std::vector<Drawn> row;
    for (std::size_t k = first; k < fields.size(); ++k)
      if (!taken[k] && fields[k].at.top() < head.top() + head.height() && head.top() < fields[k].at.top() + fields[k].at.height()) {
        taken[k] = true;
        row.push_back(fields[k]);
      }
    std::stable_sort(row.begin(), row.end(), [](const Drawn& a, const Drawn& b) { return a.at.left() < b.at.left(); });
    rows.emplace_back();
    for (const Drawn& d : row) rows.back().push_back(d.w);
  }
  return rows;
}

// The entries of each row matrix of `window` whose entries stand side by side as columns (its
// first two holders on one drawn row), each entry its cells; a matrix drawn as rows reads so already.
std::vector<std::vector<QWidget*>> EntriesSideBySide(QWidget* window) {
  std::vector<std::vector<QWidget*>> entries;
  const auto take = [&](const auto& matrix) {
    QWidget* first = matrix.GetDlgItem(matrix.GetControlId(0, 0));
    QWidget* second = matrix.GetDlgItem(matrix.GetControlId(0, 1));
    if (!first || !second) return;
    const int top = first->mapTo(window, QPoint(0, 0)).y(), beside = second->mapTo(window, QPoint(0, 0)).y();
    if (beside >= top + first->height() || top >= beside + second->height()) return;
    for (int r = 0; r < matrix.Rows(); ++r) {
      entries.emplace_back();
      for (int c = 0; c < matrix.Columns(); ++c)
        if (QWidget* cell = matrix.GetDlgItem(matrix.GetControlId(c, r))) entries.back().push_back(cell);
    }
  };
  if (const auto* rows = dynamic_cast<const CGestorDlg*>(window)) take(*rows);
  for (const CGestorPg* page : window->findChildren<CGestorPg*>())
    if (page->isVisible()) take(*page);
  return entries;
}

// The field drawn next after `from`: the next one to its right on its row, else the first of the
// next row (after the last row, the first of the first); the cells of entries standing side by side
// are read down an entry before the next, in the places the rows give them.
QWidget* DrawnNext(QWidget* window, QWidget* from) {
  std::vector<QWidget*> reading;
  for (const std::vector<QWidget*>& row : Rows(Reachable(window))) reading.insert(reading.end(), row.begin(), row.end());
  std::vector<std::size_t> places;
  std::vector<QWidget*> byEntry;
  for (const std::vector<QWidget*>& entry : EntriesSideBySide(window))
    for (QWidget* cell : entry)
      if (const auto at = std::find(reading.begin(), reading.end(), cell); at != reading.end()) {
        places.push_back(static_cast<std::size_t>(at - reading.begin()));
        byEntry.push_back(cell);
      }
  std::sort(places.begin(), places.end());
  for (std::size_t k = 0; k < places.size(); ++k) reading[places[k]] = byEntry[k];
  const auto at = std::find(reading.begin(), reading.end(), from);
  if (at == reading.end()) return nullptr;
  return std::next(at) == reading.end() ? reading.front() : *std::next(at);
}

// A field by its control id, else by its kind and caption.
std::string Named(QWidget* w) {
  if (!w) return "no field";
  if (const int id = ui::ControlId(w)) return "field " + std::to_string(id);
  std::string name = w->metaObject()->className();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) name += " \"" + b->text().toStdString() + "\"";
  return name;
}

// From the field the keyboard is in, Tab again and again until it comes back to a field it has
// been in: each Tab goes to the field drawn next, or the fault names where it went instead.
void TabThrough(QWidget* window, const std::string& where, std::vector<std::string>& faults, int& tabs) {
  // The window on top takes the keyboard, as the window manager gives it when the one that had it
  // (a row's own dialog) has gone.
  if (QApplication::activeWindow() != window && QApplication::activeModalWidget() == window) qxtest::GiveKeyboard(window);
  if (const testing::AssertionResult active = qxtest::WaitUntil(
          [&] { return QApplication::activeWindow() == window; },
          [&] { return !window->isVisible() || QApplication::activeModalWidget() != window; },
          [] { return qxtest::KeyboardSeen(); });
      !active) {
    faults.push_back(where + ": the window never had the keyboard, " + active.message());
    return;
  }
  std::set<QWidget*> been;
  QWidget* from = QApplication::focusWidget();
  if (!from || from->window() != window) {
    const std::vector<Drawn> fields = Reachable(window);
    if (fields.empty()) return;
    // The first field drawn, clicked as a person puts the keyboard there.
    from = Rows(fields).front().front();
    QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(2, from->height() / 2));
    qxtest::DeliverQueued();
    from = QApplication::focusWidget();
  }
  const std::size_t bound = 2 * Reachable(window).size() + 2;
  while (from && from->window() == window && been.insert(from).second && been.size() <= bound) {
    QWidget* expected = DrawnNext(window, from);
    const QPointer<QWidget> alive(window);
    typedwalk::TypeAtFocus(QStringLiteral("\t"));
    ++tabs;
    if (!alive) return;
    QWidget* to = QApplication::focusWidget();
    if (QWidget* m = QApplication::activeModalWidget(); m && m != window) {
      faults.push_back(where + ": Tab from " + Named(from) + " opened " + m->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
      return;
    }
    if (to != expected)
      faults.push_back(where + ": Tab from " + Named(from) + " went to " + Named(to) + ", where " + Named(expected) +
                       " is drawn next");
    from = to;
  }
}

// Every page of the family data, as it is.
void TabThroughPages(famwiz::CDatosFam& w, const std::string& where, std::vector<std::string>& faults, int& tabs) {
  for (int p = 0; p < w.GetPageCount(); ++p) {
    if (!w.SetActivePage(p)) continue;
    qxtest::DeliverQueued();
    TabThrough(&w, where + " page " + std::to_string(p + 1), faults, tabs);
  }
}

}  // namespace tabwalk

// Tab goes through every window as it is drawn, along a row from left to right, then the next row
// (the entries of a row matrix standing side by side as columns, down each entry before the next):
// every dialog the boxes of both forms open, opened empty, its first row's holders chosen, then
// reopened once OK took them; the family data as a new return's wizard, empty and filled, and
// reopened as a sheet from page 1. From each field the keyboard reaches, Tab goes to the field
// drawn next; where it does not, the fault names the window and both fields.
TEST_F(AnnexWalkTest, TabGoesThroughEveryWindowAsItIsDrawn) {
  std::vector<std::string> faults;
  std::set<std::string> walked;
  int tabs = 0;
  const auto walk = [&](QWidget* window, const std::string& where) {
    walked.insert(window->metaObject()->className());
    if (auto* w = dynamic_cast<famwiz::CDatosFam*>(window)) tabwalk::TabThroughPages(*w, where, faults, tabs);
    else tabwalk::TabThrough(window, where, faults, tabs);
  };
  visit = [&](forms::CFormView* page, int i) {
    const std::string where = "page " + std::to_string(page->GetPageCode()) + " box " + page->GetBox(i)->Identifica + " ";
    doc::CProg32Doc& document = Current()->Document();
    const std::vector<std::uint8_t> start(document.Block().begin(), document.Block().end());
    for (const bool reopened : {false, true}) {
      if (page->EditedBox() != i && !annexwalk::OpenOn(page, i)) break;
      OpenAndDo(page, annexwalk::Way::F7, [&](QWidget* modal) {
        const std::string name = where + modal->metaObject()->className();
        if (reopened) {
          walk(modal, name + " (reopened)");
        } else {
          walk(modal, name + " (empty)");
          if (auto* rows = dynamic_cast<CGestorDlg*>(modal)) {
            for (CTitularEdit* h : typedwalk::EmptyHolders(modal))
              if (rows->GetRowOfControl(ui::ControlId(h)) == 0) typedwalk::ChooseHolder(h);
            walk(modal, name + " (filled)");
          }
        }
        annexwalk::EndDialog(modal, !reopened);
      });
    }
    if (document.Block().size() == start.size()) document.Model().Replace(start);
    document.Calculate(1);
    QCoreApplication::processEvents();
  };
  everyBoxEntered = false;
  std::set<std::string> opened;
  ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
  Walk(11, 301, opened);
  Trigger(ID_FILE_SAVE);
  script.push_back(Create(kIncome, false));
  script.push_back(CaptureAnswer(Capture::Joint));
  script.push_back(Family([&](Wizard& w) {
    walk(&w, "the new return's family data (empty)");
    w.SetActivePage(Wizard::kPersonalPage);
    qxtest::DeliverQueued();
    Couple(w);
    walk(&w, "the new return's family data (filled)");
  }));
  Trigger(ID_FILE_NEW);
  ASSERT_NE(Current(), nullptr);
  Walk(17, 201, opened);
  if (HasFatalFailure()) return;
  for (const std::string& f : faults) ADD_FAILURE() << f;
  std::cout << "[ tab walk ] " << walked.size() << " windows, " << tabs << " Tabs\n";
  for (const char* name : {"CResinvcan4Dlg", "famwiz::CDatosFam", "CRdtoTrabajoDlg"}) EXPECT_TRUE(walked.count(name)) << name;
}

}  // namespace
}  // namespace apptest::wiring

namespace apptest::wiring {
namespace {

namespace decimalswalk {

// Amount fields of the dialogs whose format holds whole figures, by dialog class (null: every
// dialog that has the control) and control id: what they are and their format. Every other amount
// field holds two decimals or more.
struct Whole {
  const char* dialog;
  int control;
  const char* what;
};
const Whole kWhole[] = {
    {nullptr, 24660, "persons entitled (of the declarant, or of a rented home's first row), R1.0"},
    {nullptr, 24661, "persons entitled (of the spouse, or of a rented home's second row), R1.0"},
    {"CAutonom4CaDlg", 1314, "persons with right to the deduction, row 3, R1.0"},
    {"CDec3cruz6imp4Dlg", 24662, "persons entitled, group 1, declarant, R1.0"},
    {"CDec3cruz6imp4Dlg", 24663, "persons entitled, group 1, spouse, R1.0"},
    {"CDec3cruz6imp4Dlg", 24669, "persons entitled, group 2, declarant, R1.0"},
    {"CDec3cruz6imp4Dlg", 24670, "persons entitled, group 2, spouse, R1.0"},
    {"CDec3imp3Dlg", 1957, "children born or adopted, common, R1.0"},
    {"CDec3imp3Dlg", 1954, "children born or adopted, declarant, R1.0"},
    {"CDec3imp3Dlg", 1955, "children born or adopted, spouse, R1.0"},
    {"CFamnumegaliciaDlg", 405, "persons, R1.0"},
    {"CFamnumeDlg", 405, "persons, R1.0"},
    {"CMaternidadDlg", 422, "persons, R1.0"},
    {"CMaternidadDlg", 423, "advance payments, R4.0"},
    {"CTit3dat1nDlg", 24620, "taxpayers entitled, R1.0"},
    // Its one box (VAL11) opens it in its second variant, where the second figure is months.
    {"CAutonom1GDlg", 1556, "months of the contract in 2003, row 1, R2.0"},
    {"CAutonom1GDlg", 1568, "months of the contract in 2003, row 2, R2.0"},
    {"CAutonom1GDlg", 1577, "months of the contract in 2003, row 3, R2.0"},
    {"CImpurentasDlg", 1176, "days of the property, row 1, 3 digits without decimals"},
    {"famwiz::CDatosFam", 1474, "an ascendant's cohabitation, 1 digit"},
    {"famwiz::CDatosFam", 1476, "an ascendant's cohabitation, 1 digit"},
    {"famwiz::CDatosFam", 1478, "an ascendant's cohabitation, 1 digit"},
    {"famwiz::CDatosFam", 1480, "an ascendant's cohabitation, 1 digit"},
};

bool IsWhole(const QWidget* dialog, int control) {
  return std::any_of(std::begin(kWhole), std::end(kWhole), [&](const Whole& w) {
    return (!w.dialog || dialog->inherits(w.dialog)) && control == w.control;
  });
}

// The figure typed into the k-th amount field of a window (k from 0): units and its own two
// decimals ("9,92"), so that each field's figure is found apart; and its value. Each is less than
// the one before it, as a part typed after its whole is ("Importe computable" after its total).
QString FigureOf(int k) { return QStringLiteral("%1,%2").arg(9 - k / 99).arg(99 - k % 99, 2, 10, QChar(u'0')); }
double ValueOf(int k) { return QString(FigureOf(k)).replace(u',', u'.').toDouble(); }

// What a field shows, its thousands points left out.
QString Plain(const QString& t) { return QString(t).remove(u'.').trimmed(); }
// The value a page's box shows: an amount box without a fixed count of shown decimals leaves out
// the trailing zeros of what it holds ("1,1" for 1,10), which is the same figure.
double ValueShown(const QString& t) { return Plain(t).replace(u',', u'.').toDouble(); }

// The amount fields of `window` a person types a figure into, in Tab order: on screen, taking input,
// opening no dialog; of a dialog of rows, the first row's and those of no row.
std::vector<QPointer<CDoubleEdit>> AmountFields(QWidget* window) {
  auto* rows = dynamic_cast<CGestorDlg*>(window);
  std::vector<QPointer<CDoubleEdit>> out;
  for (QWidget* w : typedwalk::TabOrder(window)) {
    auto* e = qobject_cast<CDoubleEdit*>(w);
    if (!e || !e->isVisible() || !e->isEnabled() || e->ControlReadOnly() || e->OpensDialogOnTyping() ||
        qobject_cast<CDialogLauncherEdit*>(e))
      continue;
    if (rows && rows->GetRowOfControl(ui::ControlId(e)) > 0) continue;
    out.emplace_back(e);
  }
  return out;
}

// The keys that put `figure` over what the focused field holds, then Tab.
std::vector<qxtest::FocusTypist::Key> Over(const QString& figure) {
  using T = qxtest::FocusTypist;
  std::vector<T::Key> keys{T::Plain(Qt::Key_Home), T::Plain(Qt::Key_End, Qt::ShiftModifier)};
  for (const T::Key& k : T::KeysOf(figure + QStringLiteral("\t"))) keys.push_back(k);
  return keys;
}

struct Walk {
  int fields = 0, stored = 0;
  std::set<std::string> windows;
  std::vector<std::string> faults, keptOpen;  // keptOpen: the dialogs' classes
  std::set<const void*> given;  // the entries of kOkGiven typed
};

// What a dialog's OK wants typed besides the walk's figures, each typed as a person gives it: by
// dialog class and control, the keys (a figure with its decimals, a kind) or none: a holder
// selector's first holder, or an amount field left empty, its column typed in another row. A
// choice is made before the figures; a figure is typed in place of the walk's, or after the
// walk's figures for a field of another row; each figure is judged as the walk's are.
struct OkGiven {
  const char* dialog;
  int control;
  const char* keys;
  const char* why;
};
const OkGiven kOkGiven[] = {
    // Cells of row 1: holder 1303, gross 1525, to compute 1543, withholdings 1432, expenses 1555,
    // deduction 1553, reduction 1436; of row 2: 1322, 1532, 1545, 1439, 1567, 1565, 1443.
    {"CDivid6Dlg", 1525, "1.000,30", "the gross received"},
    {"CDivid6Dlg", 1543, "1.200,45", "the amount to compute between the gross received and 140 % of it"},
    {"CDivid6Dlg", 1432, "120,40", "withholdings within 15 % of the gross"},
    {"CDivid6Dlg", 1553, "150,25", "a deduction within 40 % of the gross and what is computed above it"},
    {"CDivid6Dlg", 1436, nullptr, "a reduction goes with no deduction and the gross computed as it is: in row 2"},
    {"CDivid6Dlg", 1322, nullptr, "row 2's holder"},
    {"CDivid6Dlg", 1532, "500,20", "row 2's gross"},
    {"CDivid6Dlg", 1545, "500,20", "row 2's amount to compute, the gross as it is"},
    {"CDivid6Dlg", 1439, "75,03", "row 2's withholdings within 15 % of its gross"},
    {"CDivid6Dlg", 1443, "200,10", "row 2's reduction within 40 % of its gross"},
    {"CResinvcan3Dlg", CResinvcan3Dlg::kAllowance[0], "100,30", "the allowance"},
    {"CResinvcan3Dlg", CResinvcan3Dlg::kMaterialised[0], "60,10", "materialised and pending make the allowance to the cent"},
    {"CResinvcan3Dlg", CResinvcan3Dlg::kPending[0], "40,20", "materialised and pending make the allowance to the cent"},
    {"CValadquina2Dlg", CValadquina2Dlg::kAcquisition, "1.000,30", "the acquisition above the depreciations together"},
    {"CAlterpatriDlg", CAlterpatriDlg::kKind[1], "G21\t", "the second element's kind: a gain's, its transmission above its acquisition"},
    {"CAlterpatriDlg", CAlterpatriDlg::kKind[2], "G21\t", "the third element's kind, likewise"},
    {"CAutonom3CtDlg", CAutonom3CtDlg::kHolder, nullptr, "the aid's holder"},
    // Counts of children (common, declarant, spouse) by order: one child at most in each order.
    {"CDec3imp9Dlg", 24581, "0,31", "first child, common"},
    {"CDec3imp9Dlg", 1527, "0,32", "first child, declarant"},
    {"CDec3imp9Dlg", 397, "0,33", "first child, spouse"},
    {"CDec3imp9Dlg", 24582, "0,34", "second child, common"},
    {"CDec3imp9Dlg", 1356, "0,35", "second child, declarant"},
    {"CDec3imp9Dlg", 398, "0,29", "second child, spouse"},
    {"CAutonom6MDlg", 24581, "0,31", "first child, common"},
    {"CAutonom6MDlg", 1527, "0,32", "first child, declarant"},
    {"CAutonom6MDlg", 397, "0,33", "first child, spouse"},
    {"CAutonom6MDlg", 24582, "0,34", "second child, common"},
    {"CAutonom6MDlg", 1356, "0,35", "second child, declarant"},
    {"CAutonom6MDlg", 398, "0,29", "second child, spouse"},
    {"CNachijosriojaDlg", CNachijosriojaDlg::kSecond[0], "0,31", "second child, common"},
    {"CNachijosriojaDlg", CNachijosriojaDlg::kSecond[1], "0,32", "second child, declarant"},
    {"CNachijosriojaDlg", CNachijosriojaDlg::kSecond[2], "0,33", "second child, spouse"},
    {"CDec3cruz6imp2Dlg", 24617, "0,31", "first disabled child, common"},
    {"CDec3cruz6imp2Dlg", 392, "0,32", "first disabled child, declarant"},
    {"CDec3cruz6imp2Dlg", 393, "0,33", "first disabled child, spouse"},
};

const OkGiven* OkGivenFor(const QWidget* dialog, int control) {
  for (const OkGiven& g : kOkGiven)
    if (g.control == control && dialog->inherits(g.dialog)) return &g;
  return nullptr;
}

// Dialogs whose OK wants what no figure typed in them gives: data elsewhere in the declaration, or
// choices that exclude each other while every amount field they bind stays open. OK says so with
// `code`; their fields are judged on what they show. By dialog class.
struct OkWants {
  const char* dialog;
  const char* code;
  const char* why;
};
const OkWants kOkWants[] = {
    // Its joint column's mark and the members' exclude each other, while the amounts of both stay
    // open: a column's amounts always lack their mark.
    {"CDeccompDlg", "100R039", "a previous return's results want the return marked complementary, of the joint return or of a member"},
    {"CGtotecinfDlg", "100R059", "a base in objective estimation wants that holder's activity income in it"},
};

const OkWants* OkWantsFor(const QWidget* dialog) {
  for (const OkWants& w : kOkWants)
    if (dialog->inherits(w.dialog)) return &w;
  return nullptr;
}

// What was typed into a window: the field's control id and the figure's value.
struct Typed {
  std::vector<std::pair<int, double>> figures;
  bool closedByOK = false;
};

// Each amount field of `window`, clicked as a person puts the keyboard there, its figure typed over
// what it holds and Tab, each message answered: the field shows the figure with its decimals.
// Then OK; whether it closed the window.
Typed TypeFigures(QWidget* window, const std::string& where, Walk& walk) {
  walk.windows.insert(window->metaObject()->className());
  Typed typed;
  // The choices OK wants, made first: a holder, a kind.
  for (const OkGiven& g : kOkGiven) {
    auto* e = window->inherits(g.dialog) ? qobject_cast<CEditEx*>(ui::FindControl(window, g.control)) : nullptr;
    if (!e || qobject_cast<CDoubleEdit*>(e)) continue;
    if (auto* h = qobject_cast<CTitularEdit*>(e)) {
      typedwalk::ChooseHolder(h);
    } else if (g.keys) {
      QTest::mouseClick(e, Qt::LeftButton);
      qxtest::DeliverQueued();
      if (e->hasFocus()) typedwalk::TypeAtFocus(QString::fromLatin1(g.keys));
    }
    if (e->text().trimmed().isEmpty())
      walk.faults.push_back(where + " control " + std::to_string(g.control) + ": " + g.why + " could not be given");
    walk.given.insert(&g);
  }
  int k = 0;
  // Types `figure` over amount field `e` and Tab; false when the field went with the window.
  const auto typeFigure = [&](const QPointer<CDoubleEdit>& e, const QString& figure) {
    const int id = ui::ControlId(e);
    const std::string road = where + " control " + std::to_string(id) + ": \"" + figure.toStdString() + "\" typed";
    ++walk.fields;
    refusalwalk::TypeAnswering(Over(figure));
    if (!e) return false;
    if (Plain(e->text()) != Plain(figure)) {
      walk.faults.push_back(road + ", the field shows \"" + e->text().toStdString() + "\"");
      return true;
    }
    typed.figures.emplace_back(id, QString(figure).remove(u'.').replace(u',', u'.').toDouble());
    return true;
  };
  // A field that the figures typed open (a count of persons once an amount is there) is typed
  // next, as a person goes on to it.
  std::set<const QWidget*> visited;
  for (bool more = true; more;) {
    more = false;
    for (const QPointer<CDoubleEdit>& e : AmountFields(window)) {
      if (!e || !e->isVisible() || !e->isEnabled() || !visited.insert(e).second) continue;
      more = true;
      const int id = ui::ControlId(e);
      const OkGiven* given = OkGivenFor(window, id);
      if (given) walk.given.insert(given);
      if (given && !given->keys) continue;
      qxtest::ClickGivesKeyboard(e);
      QTest::mouseClick(e, Qt::LeftButton);
      qxtest::DeliverQueued();
      if (QApplication::focusWidget() != e) continue;
      if (IsWhole(window, id)) {
        // A count the amounts beside it need (persons entitled, months): typed as a person gives it.
        refusalwalk::TypeAnswering(Over(QStringLiteral("2")));
        if (!e) return typed;
        continue;
      }
      if (!typeFigure(e, given ? QString::fromLatin1(given->keys) : FigureOf(k))) return typed;
      if (!given) ++k;
    }
  }
  // The figures OK wants in another row than the walk's.
  for (const OkGiven& g : kOkGiven) {
    if (!g.keys || !window->inherits(g.dialog)) continue;
    const QPointer<CDoubleEdit> e = qobject_cast<CDoubleEdit*>(ui::FindControl(window, g.control));
    if (!e || visited.count(e)) continue;
    qxtest::ClickGivesKeyboard(e);
    QTest::mouseClick(e, Qt::LeftButton);
    qxtest::DeliverQueued();
    if (QApplication::focusWidget() != e) {
      walk.faults.push_back(where + " control " + std::to_string(g.control) + ": " + g.why + " takes no keyboard");
      continue;
    }
    walk.given.insert(&g);
    if (!typeFigure(e, QString::fromLatin1(g.keys))) return typed;
  }
  if (typed.figures.empty()) return typed;
  // A yes/no question the amounts open (whether the children live with both parents) answered yes.
  for (CYesNoEdit* q : window->findChildren<CYesNoEdit*>()) {
    if (!q->isVisible() || !q->isEnabled() || q->ControlReadOnly() || !q->text().trimmed().isEmpty()) continue;
    qxtest::ClickGivesKeyboard(q);
    QTest::mouseClick(q, Qt::LeftButton);
    qxtest::DeliverQueued();
    if (QApplication::focusWidget() == q) refusalwalk::TypeAnswering(QStringLiteral("S\t"));
  }
  const QPointer<QWidget> alive(window);
  std::string codes;
  if (auto* ok = qobject_cast<QAbstractButton*>(ui::FindControl(window, ui::IDOK)); ok && ok->isEnabled()) {
    qxtest::ClickGivesKeyboard(ok);
    QTimer answer;
    answer.setInterval(1);
    // Return to the message's focused button, as a person answers it; no wait nested in its loop.
    QObject::connect(&answer, &QTimer::timeout, [] {
      if (auto* m = qobject_cast<CMessageDlg*>(QApplication::activeModalWidget()); m && m->isVisible())
        QTimer::singleShot(0, m, [m] {
          if (QWidget* f = QApplication::focusWidget(); f && f->window() == m) QTest::keyClick(f, Qt::Key_Return);
        });
    });
    answer.start();
    refusalwalk::SaidMessages said;
    QTest::mouseClick(ok, Qt::LeftButton);
    qxtest::WaitUntil([] { return !qobject_cast<CMessageDlg*>(QApplication::activeModalWidget()); });
    qxtest::DeliverQueued();
    for (const std::string& c : said.codes) codes += " " + c;
  }
  if (alive && alive->isVisible()) {
    const OkWants* w = OkWantsFor(window);
    if (!w || codes.find(w->code) == std::string::npos)
      walk.faults.push_back(where + ": OK kept the dialog open, saying" + (codes.empty() ? std::string(" nothing") : codes));
    else walk.keptOpen.push_back(w->dialog);
  } else {
    typed.closedByOK = true;
  }
  return typed;
}

// Once the window OK closed has handed what it holds to its opener and the box it came from is
// left, the declaration holds every figure as typed.
void JudgeStored(const std::vector<std::uint8_t>& before, std::span<const std::uint8_t> after, const Typed& typed,
                 const std::string& where, Walk& walk) {
  if (!typed.closedByOK) return;
  for (const auto& [id, value] : typed.figures) {
    if (typedwalk::StoresFigure(before, after, value)) ++walk.stored;
    else
      walk.faults.push_back(where + " control " + std::to_string(id) + ": OK stored no " + std::to_string(value));
  }
}

}  // namespace decimalswalk

// Every amount field a person types a figure into: of the pages of both forms (a box whose format
// holds decimals), of every dialog their boxes open (a count of kWhole given a whole figure, as the
// amounts beside it want) and of the family data: a figure with two decimals typed over it and Tab
// is what it shows (a page's box may leave out its trailing zeros); OK, once the dialog has handed
// it to its box and the box is left, and the page's own box store it as typed in the declaration.
// A dialog whose OK binds its amounts by a rule, or wants a mark or a code, is given what it wants
// by kOkGiven (figures with their decimals typed as a person would); one that no figure typed in it
// satisfies is named in kOkWants with what it says; any other kept open fails. A field that takes fewer decimals than its format holds fails here,
// naming the window and the field.
TEST_F(AnnexWalkTest, EveryAmountFieldTakesTheDecimalsItsFormatHolds) {
  decimalswalk::Walk walk;
  std::set<std::string> dialogs;
  visit = [&](forms::CFormView* page, int i) {
    const CBoxField* box = page->GetBox(i);
    if (!dialogs.insert(box->NombreVent).second) return;
    const std::string where = "page " + std::to_string(page->GetPageCode()) + " box " + box->Identifica + " ";
    doc::CProg32Doc& document = Current()->Document();
    const std::vector<std::uint8_t> start(document.Block().begin(), document.Block().end());
    decimalswalk::Typed typed;
    std::string name = where;
    OpenAndDo(page, annexwalk::Way::F7, [&](QWidget* modal) {
      qxtest::WaitUntil([&] { return QApplication::activeWindow() == modal; });
      if (auto* rows = dynamic_cast<CGestorDlg*>(modal))
        for (CTitularEdit* h : typedwalk::EmptyHolders(modal))
          if (rows->GetRowOfControl(ui::ControlId(h)) == 0) typedwalk::ChooseHolder(h);
      // What a person types there besides the figures before OK takes them (a kind, a date).
      for (const typedwalk::AlsoTyped* a : typedwalk::AlsoTypedFor(page->GetPageCode(), *box))
        typedwalk::TypeAlso(modal, a->offset, QString::fromLatin1(a->keys));
      name = where + modal->metaObject()->className();
      typed = decimalswalk::TypeFigures(modal, name, walk);
      if (!typed.closedByOK) annexwalk::EndDialog(modal, false);
    });
    // The box is left as a person goes on: a row's working copy is stored with it.
    if (page->Editor()) {
      qxtest::ClickGivesKeyboard(page->Editor());
      typedwalk::TypeAtFocus(QStringLiteral("\t"));
    }
    decimalswalk::JudgeStored(start, document.Block(), typed, name, walk);
    if (document.Block().size() == start.size()) document.Model().Replace(start);
    document.Calculate(1);
    QCoreApplication::processEvents();
  };
  visitPage = [&](forms::CFormView* page) {
    doc::CProg32Doc& document = Current()->Document();
    const std::vector<std::uint8_t> start(document.Block().begin(), document.Block().end());
    int k = 0;
    for (int i = 0; i < page->GetBoxCount(); ++i) {
      const CBoxField* box = page->GetBox(i);
      if (box->SoloLectur || box->PintarEn == 2 || !box->NombreVent.empty() || box->decimals <= 0 ||
          !std::strchr("RFM", box->TypeLetter()) || !annexwalk::OpenOn(page, i))
        continue;
      auto* e = qobject_cast<CDoubleEdit*>(page->Editor());
      if (!e || !e->isEnabled() || e->ControlReadOnly() || QApplication::focusWidget() != e) continue;
      const QString figure = decimalswalk::FigureOf(k);
      const std::string road = "page " + std::to_string(page->GetPageCode()) + " box " + box->Identifica + ": \"" +
                               figure.toStdString() + "\" typed";
      ++walk.fields;
      const std::vector<std::uint8_t> before(document.Block().begin(), document.Block().end());
      refusalwalk::TypeAnswering(decimalswalk::Over(figure));
      page->GetBox(i)->UpdateText();
      if (decimalswalk::ValueShown(page->GetBox(i)->displayText) != decimalswalk::ValueOf(k))
        walk.faults.push_back(road + ", the box shows \"" + page->GetBox(i)->displayText.toStdString() + "\"");
      else if (!typedwalk::StoresFigure(before, document.Block(), decimalswalk::ValueOf(k)))
        walk.faults.push_back(road + ", the declaration holds no " + std::to_string(decimalswalk::ValueOf(k)));
      else ++walk.stored;
      ++k;
    }
    // The wealth typed into the sections of form 714 stays, as a person's does: the liquidation's
    // amounts that the net wealth bounds (Ceuta and Melilla's) come after it.
    const bool wealthSection = page->GetPageCode() >= 302 && page->GetPageCode() <= 308;
    if (!wealthSection) document.Model().Replace(start);
    document.Calculate(1);
    QCoreApplication::processEvents();
  };
  // The family data's amount fields hold whole figures; a field with decimals would be walked.
  visitWizard = [&](Wizard& w) {
    walk.windows.insert(w.metaObject()->className());
    for (int p = 0; p < w.GetPageCount(); ++p) {
      if (!w.SetActivePage(p)) continue;
      qxtest::DeliverQueued();
      for (const QPointer<CDoubleEdit>& e : decimalswalk::AmountFields(&w))
        if (e && !decimalswalk::IsWhole(&w, ui::ControlId(e))) walk.faults.push_back("the family data page " + std::to_string(p + 1) + " control " +
                                     std::to_string(ui::ControlId(e)) + " is an amount field the walk does not know");
    }
  };
  everyBoxEntered = false;
  std::set<std::string> opened;
  WalkBothForms(opened);
  if (HasFatalFailure()) return;
  for (const std::string& f : walk.faults) ADD_FAILURE() << f;
  // A dialog named for what its OK wants that OK took is named no longer; every datum given was.
  for (const decimalswalk::OkWants& w : decimalswalk::kOkWants)
    EXPECT_TRUE(std::count(walk.keptOpen.begin(), walk.keptOpen.end(), w.dialog)) << w.dialog << ": OK took what the walk typed";
  for (const decimalswalk::OkGiven& g : decimalswalk::kOkGiven)
    EXPECT_TRUE(walk.given.count(&g)) << g.dialog << " control " << g.control << ": " << g.why << " was never given";
  for (const decimalswalk::Whole& w : decimalswalk::kWhole) {
    if (w.dialog) {
      EXPECT_TRUE(walk.windows.count(w.dialog)) << w.dialog;
    }
  }
  std::cout << "[ decimals walk ] " << walk.fields << " amount fields typed into in " << walk.windows.size()
            << " windows, " << walk.stored << " stored as typed, " << walk.keptOpen.size()
            << " dialogs kept open by a datum they want besides\n";
}

}  // namespace
}  // namespace apptest::wiring
