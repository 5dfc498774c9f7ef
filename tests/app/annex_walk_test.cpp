// Every annex box of both forms opened as a user opens it, by the mouse and by the keyboard, on a
// household whose rows hold what each box needs.
#include "support/handed.h"
#include "wiring_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <set>
#include <vector>
#include <string>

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

// Runs `act` ending with OK every dialog that opens meanwhile.
void EndingDialogs(const std::function<void()>& act) {
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [] {
    QWidget* m = QApplication::activeModalWidget();
    if (m && m->isVisible()) EndDialog(m, true);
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

// Where in the declaration's block the record lies that the box hands its dialog, when it lies
// there (not in a page's working copy of a row): offset and length.
std::optional<std::pair<std::size_t, std::size_t>> RecordInBlock(const CBoxField& box, std::span<const std::uint8_t> block) {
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
      const std::vector<std::uint8_t> after(document.Block().begin(), document.Block().end());
      const std::vector<std::size_t> changed = annexwalk::Differences(before, after);
      if (!ok) {
        EXPECT_TRUE(changed.empty()) << opened << ": Cancel changed " << changed.size() << " bytes from "
                                     << (changed.empty() ? 0 : changed.front());
        continue;
      }
      if (changed.empty()) continue;
      // OK writes the dialog's record (from a page's working copy of a row: the row's record of
      // the block), and the calculation derives the rest from it: that record written over the
      // block as it was gives, calculated, the block as OK left it.
      const auto record = annexwalk::RecordInBlock(*box, document.Block())
                              .value_or(annexwalk::RecordHolding(changed.front(), page->GetPageCode() > 300));
      std::vector<std::uint8_t> replay = before;
      std::copy_n(after.begin() + static_cast<std::ptrdiff_t>(record.first), record.second,
                  replay.begin() + static_cast<std::ptrdiff_t>(record.first));
      document.Model().Replace(replay);
      document.Calculate(1);
      const std::vector<std::size_t> beyond = annexwalk::Differences(after, document.Block());
      EXPECT_TRUE(beyond.empty()) << opened << ": OK wrote " << beyond.size() << " bytes from "
                                  << (beyond.empty() ? 0 : beyond.front()) << " beyond its record at " << record.first
                                  << " and what the calculation derives";
      document.Model().Replace(after);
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
      for (int i : left)
        ADD_FAILURE() << "page " << code << " box " << i + 1 << " names " << page->GetBox(i)->NombreVent
                      << " but cannot be entered, whatever its rows hold";
    }
  }

  // In place of opening each box every way, when set.
  std::function<void(forms::CFormView*, int)> visit;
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


// ---------------------------------------------------------------- a figure typed into every launcher box

namespace typedwalk {

constexpr char kTypedFigure[] = "7351";

// Launcher boxes whose dialog still loses the figure typed into the box, by dialog: faults not yet
// mended, each kept here only while it still loses it.
struct FigureStillLost {
  const char* dialog;
  const char* seen;
};
// Empty while every launcher box keeps its figure (a vector: an array may not be empty).
const std::vector<FigureStillLost> kFigureStillLost{};

// Launcher boxes whose dialog has no field for a figure to land in until a mark is set: it starts
// on check marks (per holder), and its counts, if any, open only for a marked holder.
const FigureStillLost kTakesNoFigure[] = {
    {"IDD_DEC2CRUZ2", "check marks only"},
    {"IDD_DEC3CRUZ3", "check marks only"},
    {"IDD_DEC4CRUZ4", "check marks only"},
    {"IDD_AUTONOM7_V2", "check marks and a yes/no mark"},
    {"IDD_DEC3NUM2", "check marks first; the counts of persons open for a marked holder"},
};

const char* StillLost(const std::string& dialog) {
  for (const FigureStillLost& n : kFigureStillLost)
    if (dialog == n.dialog) return n.seen;
  for (const FigureStillLost& n : kTakesNoFigure)
    if (dialog == n.dialog) return n.seen;
  return nullptr;
}

// The figure as a person types it into a box of `integerDigits` digits: no more digits than the
// box takes (a count of persons takes one).
QString FigureFor(int integerDigits) {
  const QString figure = QString::fromLatin1(kTypedFigure);
  return integerDigits > 0 ? figure.left(integerDigits) : figure;
}

// Whether a field of `dialog` (its pages included) holds `figure`.
bool HoldsFigure(QWidget* dialog, const QString& figure) {
  for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
    if (!e->isVisible()) continue;
    QString t = e->text();
    t.remove(u'.').remove(u' ');
    if (t == figure || t.startsWith(figure + u',')) return true;
    // A field of fewer digits (a count of persons) takes the figure's first digits, as typed there.
    auto* count = qobject_cast<CMoneda*>(e);
    const int digits = count && count->Box() ? count->Box()->width : 0;
    if (digits > 0 && digits < figure.size() && (t == figure.left(digits) || t.startsWith(figure.left(digits) + u',')))
      return true;
  }
  return false;
}

}  // namespace typedwalk

// The same household: a figure typed at a person's pace into every launcher box of the pages (the
// first key opens its dialog, the others come while it opens) is found in a field of the dialog,
// the amount the box names or the first the dialog starts on (a count of persons takes its first
// digit); Cancel ends it. The dialogs that lose it, or start on marks, are named above.
TEST_F(AnnexWalkTest, AFigureTypedIntoEveryLauncherBoxLandsInItsDialog) {
  int typedInto = 0;
  std::set<std::string> missing, named;
  visit = [&](forms::CFormView* page, int i) {
    CEditEx* editor = page->Editor();
    if (!editor) return;
    // A box that takes no figure opens its dialog with F7 and is accepted: what it chooses (an
    // activity, a key) may open the row's launcher boxes.
    if (!editor->OpensDialogOnTyping() || !editor->IsNumeric()) {
      OpenAndEnd(page, annexwalk::Way::F7, true);
      return;
    }
    const std::string dialog = page->GetBox(i)->NombreVent.substr(0, page->GetBox(i)->NombreVent.find('*'));
    bool opened = false, held = false;
    std::string className;
    const QString figure = typedwalk::FigureFor(page->GetBox(i)->width);
    qxtest::FocusTypist keys{figure};
    const auto look = [&](QWidget* modal) {
      opened = true;
      className = modal->metaObject()->className();
      qxtest::WaitUntil([&] { return keys.Done(); });
      // The figure is in once the keys are and the dialog has taken them in.
      qxtest::DeliverQueued();
      held = QTest::qWaitFor([&] { return typedwalk::HoldsFigure(modal, figure); }, 3000);
      annexwalk::EndDialog(modal, false);
    };
    const std::size_t queued = script.size();
    script.push_back([look](QDialog& d) {
      d.show();
      look(&d);
      d.hide();
      return d.result();
    });
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m || !m->isVisible()) return;
      timer.stop();
      look(m);
    });
    timer.start();
    qxtest::WaitUntil([&] { return opened && !QApplication::activeModalWidget(); });
    timer.stop();
    if (script.size() > queued) script.pop_back();
    QCoreApplication::processEvents();
    ++typedInto;
    if (!opened) {
      ADD_FAILURE() << "the figure opened nothing";
      return;
    }
    if (const char* seen = typedwalk::StillLost(dialog)) {
      named.insert(dialog);
      EXPECT_FALSE(held) << dialog << " keeps the figure now: it no longer belongs in the table (" << seen << ")";
      return;
    }
    if (!held) missing.insert(dialog + " (" + className + ", box of " + std::to_string(page->GetBox(i)->width) + " digits)");
    EXPECT_TRUE(held) << className << ": no field holds the figure typed into the box";
  };
  CreateIncome(kIncome, Capture::Joint, Couple);
  Start();
  ASSERT_NE(Current(), nullptr);
  std::set<std::string> opened;
  Walk(17, 201, opened);
  EXPECT_GT(typedInto, 50) << "launcher boxes typed into";
  for (const typedwalk::FigureStillLost& n : typedwalk::kFigureStillLost)
    EXPECT_TRUE(named.count(n.dialog)) << n.dialog << " is named but no box opens it";
  for (const typedwalk::FigureStillLost& n : typedwalk::kTakesNoFigure)
    EXPECT_TRUE(named.count(n.dialog)) << n.dialog << " is named but no box opens it";
  std::string list;
  for (const std::string& m : missing) list += m + "\n";
  EXPECT_TRUE(missing.empty()) << list;
}

}  // namespace
}  // namespace apptest::wiring
