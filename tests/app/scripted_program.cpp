// The steps and acts of the scripted program, compiled once for every test that starts it.
#include "scripted_program.h"
#include <QListWidget>

#include "support/model_access.h"
#include "support/wait.h"

namespace apptest {

void ScriptedProgramTest::TearDown() {
  if (program) program->ExitInstance(0);
  assembly.reset();
  program.reset();
  IndexDlg::ResetLocalCopiesLoaded();
  AppTest::TearDown();
}

int ScriptedProgramTest::RunModal(QDialog& d) {
  if (script.empty()) {
    ADD_FAILURE() << "a dialog the script does not expect: " << d.metaObject()->className();
    return QDialog::Rejected;
  }
  Step step = std::move(script.front());
  script.pop_front();
  // Modal as exec() runs it: a message the dialog puts up goes over it, and the keyboard comes
  // back to it once answered.
  const bool wasModal = d.testAttribute(Qt::WA_ShowModal);
  d.setAttribute(Qt::WA_ShowModal, true);
  const int result = step(d);
  d.setAttribute(Qt::WA_ShowModal, wasModal);
  return result;
}

ScriptedProgramTest::Step ScriptedProgramTest::Index(std::function<void(IndexDlg&)> actions) {
  return [actions](QDialog& d) {
    auto& dlg = dynamic_cast<IndexDlg&>(d);
    dlg.show();
    actions(dlg);
    dlg.hide();
    return dlg.result();
  };
}

void ScriptedProgramTest::Click(IndexDlg& dlg, int id) {
  auto* b = static_cast<QAbstractButton*>(dlg.Control(id));
  ASSERT_TRUE(b->isEnabled()) << "button " << id;
  b->click();
}

void TypeOn(CTemplatePropPg& page, int id, const char* keys) {
  QWidget* e = page.GetDlgItem(id);
  ASSERT_NE(e, nullptr) << id;
  e->setFocus();
  qxtest::Type(e, QString::fromLatin1(keys));
  QCoreApplication::processEvents();
}

app::CRentaApp& ScriptedProgramTest::Start() {
  // A program started before ends first, its assembly before the application it serves.
  assembly.reset();
  program.reset();
  program = std::make_unique<app::CRentaApp>(Options());
  assembly = std::make_unique<app::CProgramAssembly>(*program, [this](QDialog& d) { return RunModal(d); });
  EXPECT_EQ(program->InitInstance(), app::CRentaApp::Start::Running);
  return *program;
}

void ScriptedProgramTest::Launch() {
  Start();
  ASSERT_NE(Current(), nullptr);
}

ScriptedProgramTest::Step ScriptedProgramTest::GoToPage(const QString& page) {
  return [page](QDialog& d) {
    auto& dlg = dynamic_cast<forms::CIrPaginaDlg&>(d);
    dlg.show();
    QWidget* number = dlg.GetDlgItem(forms::CIrPaginaDlg::kIdNumber);
    QTest::keyClicks(number, page);
    QTest::keyClick(number, Qt::Key_Return);
    dlg.hide();
    return 2;
  };
}

void ScriptedProgramTest::Type(IndexDlg& dlg, const std::string& name) {
  static_cast<QLineEdit*>(dlg.Control(store::index_id::kKeyField))->setText(QString::fromStdString(name));
}

int ScriptedProgramTest::RowOf(IndexDlg& dlg, const std::string& key) {
  for (int r = 1; r <= store::kIndexRows; ++r)
    if (store::TrimKey(dlg.Cell(r, 1)) == key) return r;
  return -1;
}

void ScriptedProgramTest::Select(IndexDlg& dlg, const std::string& key) {
  const int row = RowOf(dlg, key);
  ASSERT_GT(row, 0) << key << " is not listed";
  dlg.Controller().SelectCell(row, 1);
}

ScriptedProgramTest::Step ScriptedProgramTest::Choose(const std::string& key) {
  return Index([key](IndexDlg& dlg) {
    Select(dlg, key);
    Click(dlg, store::index_id::kSeleccionar);
  });
}

ScriptedProgramTest::Step ScriptedProgramTest::Create(const std::string& name, bool wealthTax) {
  return Index([name, wealthTax](IndexDlg& dlg) {
    Type(dlg, name);
    // The form choice follows the focused row until the user picks one.
    Click(dlg, wealthTax ? store::index_id::kFormPatrimonio : store::index_id::kFormRenta);
    Click(dlg, store::index_id::kAlta);
  });
}

ScriptedProgramTest::Step ScriptedProgramTest::CaptureAnswer(Capture answer) {
  return [answer](QDialog& d) {
    auto& dlg = dynamic_cast<CTipoCapturaDatosDlg&>(d);
    EXPECT_TRUE(qxtest::ShowActive(&dlg));
    if (answer == Capture::Individual) {
      QWidget* mark = dlg.GetDlgItem(CTipoCapturaDatosDlg::kMark);
      mark->setFocus();
      QTest::keyClick(mark, Qt::Key_X);
    }
    if (answer == Capture::Closed) dlg.close();
    else dlg.Item<QAbstractButton>(ui::IDOK)->click();
    dlg.hide();
    return dlg.result();
  };
}

void ScriptedProgramTest::CreateIncome(const std::string& name, Capture answer,
                                       std::function<void(famwiz::CDatosFam&)> fill, int finish) {
  script.push_back(Create(name, false));
  script.push_back(CaptureAnswer(answer));
  if (answer != Capture::Closed) script.push_back(Family(std::move(fill), finish));
}

ScriptedProgramTest::Step ScriptedProgramTest::Family(
    std::function<void(Wizard&)> fill, int finish, std::function<void(famwiz::CComprobacionDatosFamiliaresDlg&)> check) {
  return [this, fill, finish, check](QDialog& d) {
    auto& w = dynamic_cast<Wizard&>(d);
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    fill(w);
    const int id = finish ? finish : (w.IsWizardMode() ? Wizard::kIdWizFinish : Wizard::kIdOk);
    if (id == Wizard::kIdWizFinish) {
      // A new declaration's family data are followed by the fiscal-data entry dialog.
      std::vector<Step> after = afterFamily.empty() ? std::vector<Step>{FillDirectly()} : std::move(afterFamily);
      afterFamily.clear();
      for (auto it = after.rbegin(); it != after.rend(); ++it) script.push_front(std::move(*it));
      script.push_front([check](QDialog& c) {
        auto& confirm = dynamic_cast<famwiz::CComprobacionDatosFamiliaresDlg&>(c);
        if (check) check(confirm);
        return static_cast<int>(ui::IDOK);
      });
    }
    if (w.isVisible()) QTest::mouseClick(w.FrameButton(id), Qt::LeftButton);
    QCoreApplication::processEvents();
    w.hide();
    return w.result();
  };
}

ScriptedProgramTest::Step ScriptedProgramTest::FillDirectly() {
  return [](QDialog& d) {
    auto& entry = dynamic_cast<CDatosFiscalesDlg148&>(d);
    entry.show();
    QTest::mouseClick(ui::FindControl(&entry, CDatosFiscalesDlg148::kIdDirect), Qt::LeftButton);
    entry.hide();
    return entry.result();
  };
}

void Pick(QWidget* lookup, const char* key) {
  auto* l = dynamic_cast<CListaEdit*>(lookup);
  ASSERT_NE(l, nullptr);
  l->setFocus();
  l->ToggleList();
  ASSERT_NE(l->List(), nullptr);
  for (int r = 0; r < l->List()->count(); ++r)
    if (l->ItemText(r) == QString::fromLatin1(key)) l->List()->setCurrentRow(r);
  QTest::keyClick(l->List(), Qt::Key_Return);
  QCoreApplication::processEvents();
}

void ScriptedProgramTest::Show(Wizard& w, int page) {
  w.SetActivePage(page);
  QCoreApplication::processEvents();
}

void ScriptedProgramTest::SingleDeclarant(Wizard& w) {
  TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclNif, "12345678Z");
  TypeOn(w.PersonalPage(), famwiz::CDatosFam1::kDeclBirth, "15061970");
  Show(w, Wizard::kAdditionalPage);
  TypeOn(w.AdditionalPage(), famwiz::CDatosFam2::MarkId(f100::family_wizard::kMale, 2), "X");
  Show(w, Wizard::kRegionPage);
  Pick(w.RegionPage().GetDlgItem(famwiz::CComauto::kNameIds[1]), "18");
}

ScriptedProgramTest::Step ScriptedProgramTest::FileChosen(const std::string& path) {
  return [path](QDialog& d) {
    auto& fd = dynamic_cast<CFileDialogEx&>(d);
    fd.selectFile(QString::fromStdString(path));
    return static_cast<int>(QDialog::Accepted);
  };
}

bool ScriptedProgramTest::Settle(const std::function<bool()>& done, const std::function<bool()>& hopeless) {
  return static_cast<bool>(qxtest::WaitUntil(done, hopeless));
}

bool ScriptedProgramTest::SettleReview() {
  // The jump was queued before the command returned, and runs once queued work is delivered.
  qxtest::DeliverQueued();
  return Settle([this] { return !Page() || !Page()->JumpPending(); });
}

bool ScriptedProgramTest::Run(std::initializer_list<Act> acts) {
  for (const Act& a : acts) {
    SCOPED_TRACE(a.what);
    a.run(*this);
    if (HasFatalFailure()) return false;
  }
  return true;
}

ScriptedProgramTest::Act ScriptedProgramTest::NewIncomeTax(const std::string& key) {
  return {"a new income-tax declaration", [key](ScriptedProgramTest& t) {
            t.StartIncomeTax(key);
            ASSERT_NE(t.Page(), nullptr) << "it opens on its first page";
          }};
}

ScriptedProgramTest::Act ScriptedProgramTest::NewWealthTax(const std::string& key) {
  return {"a new wealth-tax declaration", [key](ScriptedProgramTest& t) {
            t.script.push_back(Create(key, true));
            t.Launch();
            ASSERT_NE(t.Page(), nullptr) << "it opens on its first page";
            IdentifyWealthTaxpayer(t.Block());
          }};
}

ScriptedProgramTest::Act ScriptedProgramTest::Writes(const std::string& what,
                                                     std::function<void(std::uint8_t* block)> write) {
  return {what, [write](ScriptedProgramTest& t) {
            ASSERT_NE(t.Current(), nullptr);
            write(t.Block());
          }};
}

ScriptedProgramTest::Act ScriptedProgramTest::ShowPage(int number, int code) {
  return {"page " + std::to_string(number), [number, code](ScriptedProgramTest& t) {
            t.script.push_back(GoToPage(QString::number(number)));
            t.Trigger(app::ID_GO_TO_PAGE);
            ASSERT_NE(t.Page(), nullptr);
            if (code) {
              ASSERT_EQ(t.Page()->GetPageCode(), code);
            }
          }};
}

ScriptedProgramTest::Act ScriptedProgramTest::EditBox(int index) {
  return {"the box at " + std::to_string(index), [index](ScriptedProgramTest& t) {
            forms::CFormView* page = t.Page();
            ASSERT_NE(page, nullptr);
            page->GoToBox(index);
            QCoreApplication::processEvents();
            // The jump, once run, has opened the box it goes to or will open none.
            ASSERT_TRUE(Settle([&] { return page->EditedBox() == index; }, [&] { return !page->JumpPending(); }));
          }};
}

void ScriptedProgramTest::StartIncomeTax(const std::string& key) {
  CreateIncome(key);
  Launch();
  if (Current()) IdentifyDeclarant(Block());
}

void ScriptedProgramTest::Trigger(int id) {
  if (!TriggerCommand(*program->MainFrame(), id)) return;
  EXPECT_TRUE(script.empty()) << script.size() << " dialog(s) of the script did not run";
}

void ScriptedProgramTest::Reopen(const std::string& key) {
  testfix::AnnounceAll(Current()->Document().Model());
  Trigger(app::ID_FILE_SAVE);
  Trigger(app::ID_FILE_CLOSE);
  script.push_back(Choose(key));
  Trigger(app::ID_FILE_OPEN);
  ASSERT_NE(Current(), nullptr);
}

std::size_t ScriptedProgramTest::PrintToPdf(const std::string& path) {
  if (Current()->KindByte() == 2) script.push_back(MemberProposed());
  script.push_back(PrintFlow(script, path));
  Trigger(app::ID_FILE_PRINT);
  return PdfSheets(path);
}

}  // namespace apptest
