// A print or a filing that does not happen changes nothing: cancelled at any of its windows (the
// member dialog, whose check validates and saves, the findings window, the page choice, the print
// dialog, the filing dialog, the immediate-filing dialog that deletes the file), the open
// declaration and its row are byte for byte as they were, though the open one lays out another
// member's figures than the row or holds an edit not saved yet. An immediate filing whose page
// could not be opened is neither marked nor counted.
#include "wiring_fixture.h"

#include "print_steps.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_c.h"
#include "blocks/form714.h"
#include "data/db/ado.h"
#include "data/doc/document.h"
#include "data/doc/reference.h"
#include "data/message_service.h"
#include "forms/filing/filing_dialogs.h"
#include "forms/print/member_selection_dlg.h"
#include "platform/strings.h"
#include "support/model_access.h"
#include "ui/avisos_errores_dlg.h"
#include "ui/controls/link_label.h"
#include "ui/edit_host.h"

namespace apptest::wiring {
namespace {

// The first offset at which two blocks differ, for a failure's message; -1 when none.
long CancelledOutputFirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    if (a[k] != b[k]) return static_cast<long>(k);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

class CancelledOutput : public WiringTest {
 protected:
  // The references of every renewal stamped at one time: a save that writes them anew writes
  // nothing the row does not hold already.
  void OneReferenceTime() {
    doc::ReferenceSettings settings = Current()->Document().References();
    settings.clock = [] { return doc::LocalTime{2004, 5, 3, 10, 0, 0}; };
    Current()->Document().SetReferenceSettings(std::move(settings));
    testfix::AnnounceAll(Current()->Document().Model());
    Trigger(ID_FILE_SAVE);
  }
  // A married couple filing jointly, with urban real estate of each spouse and of both (the rows
  // each member's view lays out apart), saved as the family unit shows it. The declarant's
  // return was printed before; the spouse's surname is missing, which the findings name.
  void Couple() {
    CreateIncome(kIncome);
    Start();
    ASSERT_NE(Current(), nullptr);
    ReopenAsCouple([](std::uint8_t* block) {
      namespace sc = f100::sec_c;
      namespace fam = f100::family;
      std::uint8_t* family = f100::record(block, f100::Family);
      fam::HolderNif(doc::kSpouse - 1).set(family, "87654321X");
      fam::HolderSurname1(doc::kSpouse - 1).set(family, "");
      fam::MemberStatus(doc::kDeclarant - 1).set(family, 1);
      for (int m = doc::kFamilyUnit; m <= doc::kChild2; ++m) fam::NoAssignment(m).set(family, 1);
      std::uint8_t* c = f100::record(block, f100::SectionC);
      const struct {
        std::uint8_t holder;
        double amount;
      } rows[] = {{2, 60000.0}, {3, 40000.0}, {1, 30000.0}};
      for (std::size_t r = 0; r < std::size(rows); ++r) {
        sc::Holder.set(c + r * sc::kRowSize, rows[r].holder);
        sc::Amount.set(c + r * sc::kRowSize, rows[r].amount);
      }
    });
    ASSERT_NE(Current(), nullptr);
    OneReferenceTime();
  }
  std::vector<std::uint8_t> Now() { return {Current()->Document().Block().begin(), Current()->Document().Block().end()}; }
  std::vector<std::uint8_t> Row() { return StoredBlock(Current()->Document().Key()); }

  void Remember() {
    block_ = Now();
    row_ = Row();
    modified_ = Current()->IsModified();
    shown_ = Current()->KindByte() == 2 ? Seen().ShownMember() : 0;
  }
  void ExpectAsRemembered() {
    EXPECT_EQ(CancelledOutputFirstDifference(Row(), row_), -1) << "the stored row changed";
    EXPECT_EQ(CancelledOutputFirstDifference(Now(), block_), -1) << "the open declaration changed";
    EXPECT_EQ(Current()->IsModified(), modified_);
    if (shown_) {
      EXPECT_EQ(Seen().ShownMember(), shown_) << "the member shown";
    }
  }

  // Where a print or a filing is ended: the command, and the steps that answer its windows up to
  // the one cancelled, which sets `came` when it came, shown.
  struct Road {
    const char* where;
    int command;
    std::function<void(bool& came)> steps;
  };
  // Each road taken from the declaration as it stands; it is left as it was, and no file is made.
  void ExpectEveryRoadChangesNothing(const std::vector<Road>& roads, const std::string& file) {
    Remember();
    for (const Road& road : roads) {
      SCOPED_TRACE(road.where);
      bool came = false;
      road.steps(came);
      Trigger(road.command);
      EXPECT_TRUE(script.empty()) << "the windows on the way came";
      script.clear();
      EXPECT_TRUE(came) << "the window cancelled came";
      EXPECT_FALSE(std::filesystem::exists(file));
      ExpectAsRemembered();
    }
  }

  // A step that marks the dialog it is given as come and ends it as its Cancel button does.
  static Step Cancelled(bool& came) {
    return [&came](QDialog& d) -> int {
      came = qxtest::ShowActive(&d);
      auto* cancel = qobject_cast<QAbstractButton*>(ui::FindControl(&d, ui::IDCANCEL));
      if (cancel && cancel->isVisible()) cancel->click();
      else d.reject();
      d.hide();
      return d.result();
    };
  }
  // The findings window, closed with its Cancel button.
  static Step FindingsCancelled(bool& came) {
    return [&came](QDialog& d) -> int {
      auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d);
      if (!findings) {
        ADD_FAILURE() << "the findings window was awaited, not " << d.metaObject()->className();
        return static_cast<int>(QDialog::Rejected);
      }
      came = qxtest::ShowActive(findings);
      QTest::mouseClick(static_cast<QAbstractButton*>(findings->Control(checks::CAvisosErroresDlg::kIdCancel)),
                        Qt::LeftButton);
      findings->hide();
      return findings->result();
    };
  }
  // The filing dialog with the file named `path` and "Realizar la presentación inmediata" ticked,
  // Aceptar.
  Step FilingAtOnce(const std::string& path) {
    return [this, path](QDialog& d) -> int {
      int answered = 0;
      if (apptest::AnswerOnTheWayToPrint(script, d, FilingAtOnce(path), answered)) return answered;
      auto& files = dynamic_cast<forms::CDlgInternet&>(d);
      files.show();
      auto* immediate = qobject_cast<QCheckBox*>(files.GetDlgItem(forms::kImmediateCheck));
      EXPECT_TRUE(immediate && immediate->isVisible());
      if (immediate && !immediate->isChecked()) QTest::mouseClick(immediate, Qt::LeftButton, {}, QPoint(6, immediate->height() / 2));
      return apptest::FillFilingDialog(d, path, false);
    };
  }
  // The immediate-filing dialog answered with its button `id` ("Continuar..." or Cancelar).
  static Step Presentation(int id, bool& came) {
    return [id, &came](QDialog& d) -> int {
      auto* present = dynamic_cast<forms::CPresentacionTelematicaDeclaracionDlg*>(&d);
      if (!present) {
        ADD_FAILURE() << "the immediate-filing dialog was awaited, not " << d.metaObject()->className();
        return static_cast<int>(QDialog::Rejected);
      }
      came = qxtest::ShowActive(present);
      auto* button = qobject_cast<QAbstractButton*>(ui::FindControl(present, id));
      EXPECT_TRUE(button && button->isVisible());
      if (button) button->click();
      present->hide();
      return present->result();
    };
  }
  std::string Counter(const char* column) {
    db::CAdoRecordset counters;
    if (!counters.Open("CONTADORES", &assembly->Store().Connection(), db::Filter::Eq("MODELO", std::int64_t{100})))
      return {};
    return counters.GetFieldText(column);
  }

  std::vector<std::uint8_t> block_, row_;
  bool modified_ = false;
  int shown_ = 0;
};

// A joint return in the declarant's view and in the spouse's (the second time with an edit not
// saved): each print and filing ended at each of its windows. The member dialog's check saves
// the figures of the member ticked; the findings name the spouse; the declarant's return, printed
// before, offers its pages; the file the immediate filing was cancelled for is deleted.
TEST_F(CancelledOutput, APrintOrAFilingCancelledAtAnyWindowLeavesTheDeclarationAndItsRowAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(Couple());
  const std::string file = (data.Path() / "cancelled.100").string();
  answers.plainAnswer = [](const PlainMessage& m) {
    return m.buttons == PlainButtons::YesNo ? forms::kAnswerYes : kPlainOk;
  };
  const auto printer = [this](bool& c) {
    script.push_back(apptest::AfterPrintQuestions(script, Cancelled(c)));
  };
  const std::vector<Road> roads = {
      {"print, the member dialog", ID_FILE_PRINT, [this](bool& c) {
         c = true;
         script.push_back(MemberTicked(doc::kSpouse, true));
       }},
      {"print, the findings window", ID_FILE_PRINT, [this](bool& c) {
         script.push_back(MemberTicked(doc::kSpouse));
         script.push_back(FindingsCancelled(c));
       }},
      {"print, the page choice", ID_FILE_PRINT, [this](bool& c) {
         script.push_back(MemberTicked(doc::kDeclarant));
         script.push_back(apptest::AfterPrintQuestions(script, apptest::PageChoice(c, true)));
       }},
      {"print, the printer dialog", ID_FILE_PRINT, [this, printer](bool& c) {
         script.push_back(MemberTicked(doc::kFamilyUnit));
         printer(c);
       }},
      {"filing, the member dialog", ID_FILE_SEND, [this](bool& c) {
         c = true;
         script.push_back(MemberTicked(doc::kSpouse, true));
       }},
      {"filing, the findings window", ID_FILE_SEND, [this](bool& c) {
         script.push_back(MemberTicked(doc::kSpouse));
         script.push_back(FindingsCancelled(c));
       }},
      {"filing, the filing dialog", ID_FILE_SEND, [this, &file](bool& c) {
         c = true;
         script.push_back(MemberTicked(doc::kDeclarant));
         script.push_back(FilingNamed(file, false, false));
       }},
      {"filing, the immediate-filing dialog, the file deleted", ID_FILE_SEND, [this, &file](bool& c) {
         script.push_back(MemberTicked(doc::kDeclarant));
         script.push_back(FilingAtOnce(file));
         script.push_back(Presentation(ui::IDCANCEL, c));
       }},
  };
  {
    SCOPED_TRACE("the declarant's view");
    Trigger(ID_MEMBER_DECLARANT);
    ExpectEveryRoadChangesNothing(roads, file);
  }
  {
    SCOPED_TRACE("the spouse's view, an edit not saved");
    Trigger(ID_MEMBER_SPOUSE);
    ASSERT_TRUE(Run({Writes("an edit not saved", [](std::uint8_t* block) {
      f100::sec_c::Amount.set(f100::record(block, f100::SectionC), 61000.0);
    })}));
    testfix::AnnounceAll(Current()->Document().Model());
    ASSERT_TRUE(Current()->IsModified());
    ExpectEveryRoadChangesNothing(roads, file);
  }
}

// A filing from the declarant's view stopped at the findings window by a jump to the spouse's
// missing surname: the row is as it was, and the page shows the spouse with the spouse's own
// figures, as showing the spouse from the menu lays them out.
TEST_F(CancelledOutput, AFilingLeftForAFindingLeavesTheRowAsItWasAndShowsTheMemberFound) {
  ASSERT_NO_FATAL_FAILURE(Couple());
  Trigger(ID_MEMBER_DECLARANT);
  Remember();
  bool jumped = false;
  script.push_back(MemberTicked(doc::kSpouse));
  script.push_back([&jumped](QDialog& d) -> int {
    auto* findings = dynamic_cast<checks::CAvisosErroresDlg*>(&d);
    if (!findings) {
      ADD_FAILURE() << "the findings window was awaited, not " << d.metaObject()->className();
      return static_cast<int>(QDialog::Rejected);
    }
    findings->show();
    const auto& rows = findings->Model().Rows();
    const auto surname = std::find_if(rows.begin(), rows.end(), [](const checks::AvisosListRow& r) { return r.code == "WIN015"; });
    EXPECT_NE(surname, rows.end()) << apptest::FindingsListed(*findings);
    if (surname != rows.end()) {
      findings->OnActivate(static_cast<int>(surname - rows.begin()) + 1, 0);
      jumped = true;
    }
    findings->hide();
    return findings->result();
  });
  Trigger(ID_FILE_SEND);
  EXPECT_TRUE(script.empty());
  script.clear();
  ASSERT_TRUE(jumped);
  ASSERT_TRUE(Settle([&] { return Seen().ShownMember() == doc::kSpouse; }));
  EXPECT_EQ(CancelledOutputFirstDifference(Row(), row_), -1) << "the stored row changed";
  EXPECT_FALSE(Current()->IsModified());
  const std::vector<std::uint8_t> found = Now();
  Trigger(ID_MEMBER_DECLARANT);
  Trigger(ID_MEMBER_SPOUSE);
  EXPECT_EQ(CancelledOutputFirstDifference(found, Now()), -1) << "the spouse's figures as the menu shows them";
}

// A wealth-tax return printed before, with an edit not saved and a finding (its community of
// residence missing): each print and filing ended at each of its windows.
TEST_F(CancelledOutput, AWealthTaxPrintOrFilingCancelledAtAnyWindowLeavesTheDeclarationAndItsRowAsTheyWere) {
  ASSERT_TRUE(Run({NewWealthTax(kWealth), Writes("identified", IdentifyWealthTaxpayer)}));
  OneReferenceTime();
  // Printed with the references it holds.
  ASSERT_TRUE(Run({Writes("printed before", [](std::uint8_t* block) {
    f714::personal::Printed.set(f714::record(block, f714::Personal), 1);
  })}));
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(ID_FILE_SAVE);
  ASSERT_EQ(f714::personal::Printed.get(f714::record(Row().data(), f714::Personal)), 1);
  ASSERT_TRUE(Run({Writes("an edit not saved", [](std::uint8_t* block) {
    f714::personal::Region.set(f714::record(block, f714::Personal), "");
  })}));
  testfix::AnnounceAll(Current()->Document().Model());
  const std::string file = (data.Path() / "cancelled.714").string();
  answers.plainAnswer = [](const PlainMessage& m) {
    return m.buttons == PlainButtons::YesNo ? forms::kAnswerYes : kPlainOk;
  };
  const std::string pdf = (data.Path() / "cancelled.pdf").string();
  const auto printed = [pdf](QDialog& d) {
    auto& dialog = dynamic_cast<QPrintDialog&>(d);
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
    return static_cast<int>(QDialog::Accepted);
  };
  ExpectEveryRoadChangesNothing(
      {
          {"print, the printer dialog", ID_FILE_PRINT, [this](bool& c) { script.push_back(Cancelled(c)); }},
          {"print, the findings window", ID_FILE_PRINT, [this, printed](bool& c) {
             script.push_back(printed);
             script.push_back(FindingsCancelled(c));
           }},
          {"filing, the findings window", ID_FILE_SEND, [this](bool& c) { script.push_back(FindingsCancelled(c)); }},
      },
      file);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  // The community given again: no findings, the pages offered, the file named.
  ASSERT_TRUE(Run({Writes("an edit not saved", [](std::uint8_t* block) {
    f714::personal::Region.set(f714::record(block, f714::Personal), "01");
  })}));
  testfix::AnnounceAll(Current()->Document().Model());
  ExpectEveryRoadChangesNothing(
      {
          {"print, the page choice", ID_FILE_PRINT, [this, printed](bool& c) {
             script.push_back(printed);
             script.push_back(apptest::AfterPrintQuestions(script, apptest::PageChoice(c, true)));
           }},
          {"filing, the filing dialog", ID_FILE_SEND, [this, &file](bool& c) {
             c = true;
             script.push_back(FilingNamed(file, false, false));
           }},
          {"filing, the immediate-filing dialog, the file deleted", ID_FILE_SEND, [this, &file](bool& c) {
             script.push_back(FilingAtOnce(file));
             script.push_back(Presentation(ui::IDCANCEL, c));
           }},
      },
      file);
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The browser cannot be started: the user is told that the immediate filing failed, the file
// stays, and the declaration is marked filed to a file only, its immediate filings uncounted;
// once the page opens, the filing is marked and counted as immediate.
TEST_F(CancelledOutput, AnImmediateFilingWhosePageCouldNotBeOpenedIsNeitherMarkedNorCounted) {
  ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
  bool opens = false;
  int asked = 0;
  // The system's browser, started or not.
  CLinkLabel::SetOpener([&](const QUrl&) {
    ++asked;
    return opens;
  });
  const struct OpenerBack {
    ~OpenerBack() { CLinkLabel::SetOpener(nullptr); }
  } back;
  const auto filed = [this] { return f100::personal::FilingMark.get(f100::record(Row().data(), f100::Personal)); };
  for (const bool page : {false, true}) {
    SCOPED_TRACE(page ? "the page opened" : "no browser");
    opens = page;
    const std::string file = (data.Path() / (page ? "opened.100" : "unopened.100")).string();
    bool came = false;
    script.push_back(MemberProposed());
    script.push_back(FilingAtOnce(file));
    script.push_back(Presentation(ui::IDOK, came));
    messages.clear();
    Trigger(ID_FILE_SEND);
    EXPECT_TRUE(script.empty());
    script.clear();
    EXPECT_TRUE(came);
    EXPECT_TRUE(std::filesystem::exists(file));
    const QString failed = platform::LoadString(forms::kStrImmediateFailed);
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [&](const ShellMessage& m) { return m.text == failed; }),
              page ? 0 : 1);
    EXPECT_EQ(filed(), page ? 2 : 1) << "filed to a file, or filed at once";
    EXPECT_EQ(Counter("INMEDIATA"), page ? "1" : "0");
    EXPECT_EQ(Counter("INTERNET"), page ? "2" : "1");
  }
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace apptest::wiring
