// The store's windows offscreen: the index lists the store on the grid and follows typing,
// the search enables its accept button, save as returns capitals, the import clash dialog
// refuses a name another entry already took.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QScreen>
#include <QTest>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/db_fixture.h"
#include "data/store_fixture.h"
#include "support/ui_helpers.h"
#include "ui/store/store_dialogs.h"

namespace {

using namespace ui::store_dlg;
namespace sid = store::index_id;

using Recorder = storetest::MessageRecorder;

class StoreDialogsTest : public dbtest::DeclarationsTest {
 protected:
  store::StoreMessages Messages() { return storetest::RecordedMessages(&rec, nullptr); }
  Recorder rec;
  store::DeclarationStore st{conn, Messages()};
};

TEST_F(StoreDialogsTest, IndexListsTheStoreAndFollowsTyping) {
  ASSERT_TRUE(st.Create("PEREZ", store::kKindForm100));
  ASSERT_TRUE(st.Create("GOMEZ", store::kKindForm714));
  CIndiceDeclaracionesDlg d(st);
  d.show();
  EXPECT_EQ(d.Grid()->GetItemText(1, 1).trimmed(), "PEREZ");
  EXPECT_EQ(d.Grid()->GetItemText(2, 2), "714");
  EXPECT_EQ(d.Text(sid::kTotal), "2");
  EXPECT_EQ(d.Text(sid::kKeyField), "PEREZ");
  auto* key = qobject_cast<QLineEdit*>(d.Control(sid::kKeyField));
  key->setText("NUEVA");
  EXPECT_TRUE(d.IsEnabled(sid::kAlta));
  EXPECT_FALSE(d.IsEnabled(sid::kSeleccionar));
  key->setText("GOMEZ");
  EXPECT_FALSE(d.IsEnabled(sid::kAlta));
  d.Controller().SelectCell(2, 1);
  EXPECT_EQ(d.FocusedRow(), 2);
  EXPECT_EQ(d.Controller().Kind(), 3);
  qobject_cast<QPushButton*>(d.Control(sid::kSeleccionar))->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Controller().ChosenKey(), "GOMEZ");
}

// The index's columns share the grid window's client width (w = width / 12), however wide the
// dialog is, and the first declaration is in view when it opens.
TEST_F(StoreDialogsTest, IndexColumnsFollowTheGridWidthAndTheFirstRowIsShown) {
  ASSERT_TRUE(st.Create("PEREZ", store::kKindForm100));
  CIndiceDeclaracionesDlg d(st);
  d.show();
  EXPECT_EQ(d.Grid()->GetVisibleBodyRange().minRow, 1);
  for (int dialogWidth : {700, 1000}) {
    d.resize(dialogWidth, d.height());
    const int width = d.Grid()->viewport()->width();
    const int w = width / 12;
    EXPECT_EQ(d.Grid()->GetColumnWidth(0), w);
    EXPECT_EQ(d.Grid()->GetColumnWidth(1), width - 3 * w - 25);
    EXPECT_EQ(d.Grid()->GetColumnWidth(2), w);
    EXPECT_EQ(d.Grid()->GetColumnWidth(3), w + 15);
  }
}

// "&" in a name is drawn as itself: the row of "R&D" is wider than the row of "RD" by the "&"
// (as a mnemonic it would be left out and the "D" underlined).
TEST_F(StoreDialogsTest, AnAmpersandInANameIsShownAsItself) {
  ASSERT_TRUE(st.Create("R&D", store::kKindForm100));
  ASSERT_TRUE(st.Create("RD", store::kKindForm100));
  CIndiceDeclaracionesDlg d(st);
  d.show();
  ASSERT_EQ(d.Grid()->GetItemText(1, 1).trimmed(), "R&D");
  const QImage shot = d.Grid()->grab().toImage();
  auto inkWidth = [&](int row) {
    QRect cell;
    EXPECT_TRUE(d.Grid()->GetCellRect(row, 1, cell));
    const QColor paper = shot.pixelColor(cell.right() - 2, cell.center().y());
    int left = cell.right(), right = cell.left();
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
      for (int x = cell.left() + 1; x < cell.right(); ++x)
        if (shot.pixelColor(x, y) != paper) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left;
  };
  const int ampersand = QFontMetrics(d.Grid()->font()).horizontalAdvance(QLatin1Char('&'));
  EXPECT_GE(inkWidth(1) - inkWidth(2), ampersand / 2);
}

TEST_F(StoreDialogsTest, SearchSaveAsAndClash) {
  ASSERT_TRUE(st.Create("MARTA", store::kKindForm714));
  CBuscarDeclaracionDlg s(st, true, false);
  s.NameEdit()->setText("MARTA");
  s.OnBuscar();
  EXPECT_EQ(s.Result()->text(), "Declaración encontrada");
  EXPECT_FALSE(s.AcceptButton()->isEnabled());  // listing only form 100

  CGuardarComoDlg g;
  g.NameEdit()->setText("perez nueva");
  g.accept();
  EXPECT_EQ(g.Name(), "PEREZ NUEVA");
  EXPECT_EQ(g.result(), QDialog::Accepted);

  CDeclaracionExistenteImportDlg c(st, "MARTA", {"", store::PadKey("OTRA")});
  c.SetChoice(2);
  c.NameEdit()->setText("OTRA");
  c.accept();
  EXPECT_EQ(rec.codes.back(), store::msg::kNameChosenInImport);
  c.NameEdit()->setText("NUEVA");
  c.accept();
  EXPECT_EQ(c.Answer().choice, store::ClashChoice::Rename);
  EXPECT_EQ(c.Answer().newName, "NUEVA");

  // A name typed in another case is the stored name: not free for a rename; nor a name the
  // store cannot keep.
  c.NameEdit()->setText("marta");
  c.accept();
  EXPECT_EQ(rec.codes.back(), store::msg::kNameTaken);
  c.NameEdit()->setText("ИВАН");
  c.accept();
  EXPECT_EQ(rec.codes.back(), store::msg::kBadName);

  CDeclaracionExistenteDlg e(st, "MARTA");
  e.NameEdit()->setText("   ");
  e.accept();
  EXPECT_EQ(rec.codes.back(), store::msg::kNoName);
  e.NameEdit()->setText("MARTA");
  e.accept();
  EXPECT_EQ(rec.codes.back(), "WIN040");
}

}  // namespace

#include <QListWidget>

#include "ui/store/transfer_dialogs.h"

namespace {

TEST_F(StoreDialogsTest, ExportListSelectAllAndImportPlan) {
  CExportacionDlg empty(st);
  EXPECT_EQ(empty.List()->count(), 0);
  empty.accept();
  EXPECT_NE(empty.result(), QDialog::Accepted);

  ASSERT_TRUE(st.Create("UNO", store::kKindForm714));
  ASSERT_TRUE(st.Create("DOS", store::kKindForm714));
  CExportacionDlg d(st);
  EXPECT_FALSE(d.AcceptButton()->isEnabled());
  d.SelectAll(true);
  EXPECT_TRUE(d.AcceptButton()->isEnabled());
  d.SelectAll(false);
  EXPECT_FALSE(d.AcceptButton()->isEnabled());
  d.SelectRow(1, true);
  d.accept();
  ASSERT_EQ(d.ChosenKeys().size(), 1u);
  EXPECT_EQ(d.ChosenKeys()[0], store::PadKey("DOS"));

  CImportacionDlg i(st, {"TRES", "CUATRO"});
  i.SelectAll(true);
  i.accept();
  EXPECT_EQ(i.result(), QDialog::Accepted);
  EXPECT_TRUE(i.Plan().choices[0].import && i.Plan().choices[1].import);
}

// The import stores what its list showed, though the file changes while the list is open.
TEST_F(StoreDialogsTest, ImportStoresWhatItListed) {
  ASSERT_TRUE(st.Create("UNO", store::kKindForm714));
  const auto before = st.Load("UNO")->block;
  const std::string path = dir.Str() + "x.ren";
  auto write = [&path](const char* key, std::uint8_t fill) {
    std::vector<store::TransferDeclaration> e{
        {key, store::kKindForm714, '0', std::vector<std::uint8_t>(store::kForm714Bytes, fill), {}}};
    ASSERT_TRUE(store::WriteFileAtomically(path, *store::EncodeTransferFile(e)));
  };
  write("DOS", 2);
  const bool imported = ImportDeclarations(st, path, nullptr, [&](QDialog& d) {
    write("UNO", 9);
    auto& list = dynamic_cast<CImportacionDlg&>(d);
    list.SelectAll(true);
    list.accept();
    return list.result();
  });
  EXPECT_TRUE(imported);
  EXPECT_EQ(st.Load("UNO")->block, before);
  EXPECT_TRUE(st.Exists("DOS"));
}

// The form of a new declaration and the forms the list shows are two framed choices with their
// own titles, though both name Renta and Patrimonio.
TEST_F(StoreDialogsTest, TheNewDeclarationsFormIsToldApartFromTheListedForms) {
  CIndiceDeclaracionesDlg d(st);
  d.show();
  const auto frameOf = [&d](int id) {
    auto* box = qobject_cast<QGroupBox*>(d.Control(id)->parentWidget());
    return box ? box->title() : QString();
  };
  EXPECT_EQ(frameOf(sid::kFormRenta), QStringLiteral("Nueva declaración"));
  EXPECT_EQ(frameOf(sid::kFormPatrimonio), QStringLiteral("Nueva declaración"));
  EXPECT_EQ(frameOf(sid::kViewPatrimonio).trimmed(), QStringLiteral("Ver"));
  // Still one choice of the two forms.
  qobject_cast<QLineEdit*>(d.Control(sid::kKeyField))->setText("NUEVA");
  qobject_cast<QAbstractButton*>(d.Control(sid::kFormPatrimonio))->click();
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(d.Control(sid::kFormPatrimonio))->isChecked());
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(d.Control(sid::kFormRenta))->isChecked());
}

// The question about a name the store holds already opens beside the import list, which stays
// in sight while it is answered.
TEST_F(StoreDialogsTest, TheImportsNameQuestionLeavesTheListInSight) {
  ASSERT_TRUE(st.Create("UNO", store::kKindForm714));
  CImportacionDlg i(st, {"UNO", "DOS"});
  i.show();
  QApplication::processEvents();
  const QRect list(i.List()->mapToGlobal(QPoint(0, 0)), i.List()->size());
  QRect question;
  qxtest::WhenModal([&question](QWidget* modal) {
    question = modal->frameGeometry();
    ASSERT_NE(dynamic_cast<CDeclaracionExistenteImportDlg*>(modal), nullptr);
    QTest::mouseClick(qobject_cast<QWidget*>(dynamic_cast<CDeclaracionExistenteImportDlg*>(modal)->GetDlgItem(ui::IDCANCEL)),
                      Qt::LeftButton);
  });
  i.SelectAll(true);
  QTest::mouseClick(i.AcceptButton(), Qt::LeftButton);
  ASSERT_FALSE(question.isNull()) << "no question came";
  EXPECT_FALSE(question.intersects(list)) << "the question covers the list";
  EXPECT_TRUE(i.screen()->availableGeometry().contains(question));
}

}  // namespace

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QClipboard>

#include "platform/strings.h"
#include "support/focus_typist.h"
#include "support/modal_driver.h"
#include "ui/dialog_template.h"
#include "ui/message_dlg.h"
#include "ui/messages.h"

namespace {

// The store's dialogs with the program's own messages, from the shipped message table, over them.
class NewNameRoadsTest : public dbtest::DeclarationsTest {
 protected:
  void SetUp() override {
    DeclarationsTest::SetUp();
    ui::SetMessageSource(qxtest::AuthoredMessages());
  }
  void TearDown() override {
    ui::SetMessageSource(nullptr);
    DeclarationsTest::TearDown();
  }
  ui::CDialogMessages programsMessages;
  store::DeclarationStore st{conn, store::StoreMessages{&programsMessages, {}}};
};

// A name as the user gives it: typed key by key, then what is pasted after it with Ctrl+V.
struct Entry {
  QString typed, pasted;
};

// The field clicked, emptied and the name given into it.
void TypeInto(QWidget& window, QWidget* field, const Entry& name) {
  ASSERT_NE(field, nullptr);
  QApplication::setActiveWindow(&window);
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_A, Qt::ControlModifier),
                                   qxtest::FocusTypist::Plain(Qt::Key_Backspace)}));
  ASSERT_TRUE(qxtest::TypeAtFocus(name.typed));
  if (name.pasted.isEmpty()) return;
  QApplication::clipboard()->setText(name.pasted);
  ASSERT_TRUE(qxtest::TypeAtFocus({qxtest::FocusTypist::Plain(Qt::Key_V, Qt::ControlModifier)}));
}
QLineEdit* VisibleEdit(QWidget& w) {
  for (QLineEdit* e : w.findChildren<QLineEdit*>())
    if (e->isVisible()) return e;
  return nullptr;
}
QString OkText() { return platform::LoadString(ui::kStrOkButton).remove(QLatin1Char('&')).trimmed(); }

// Every road that takes a new name gives one answer for it: a blank name, one of blanks only, one
// with a letter the store cannot keep, a stored one (as stored, in small letters, with trailing
// blanks) are refused with the message that says why, over the dialog, and the store is as it was;
// the index does not offer "Alta" or "Renombrar" for a name it lists. A new name with accents,
// typed in small letters, is taken in capitals. The roads: "Alta" and "Renombrar" in the index,
// "Guardar como", and the rename of the questions about a taken name of an import and of last
// year's declarations. A tab or a line break pasted into the name is a blank there, as in every
// field of one line; a paste the name has no room for is refused whole, the name typed kept.
TEST_F(NewNameRoadsTest, EveryRoadGivesOneAnswerForANewName) {
  ASSERT_TRUE(st.Create("MARTA", store::kKindForm714));
  ASSERT_TRUE(st.Create("OTRO", store::kKindForm714));
  struct Case {
    const char* what;
    const char* typed;
    std::optional<std::string_view> refusal;
    const char* pasted = "";  // after the keys typed
  };
  // Pasted after the new name, one letter more than the room it leaves.
  const std::string tooLong(store::kKeyChars - QString::fromUtf8("josé núñez").size() + 1, 'X');
  const Case cases[] = {
      {"nothing", "", store::msg::kNoName},
      {"blanks only", "   ", store::msg::kNoName},
      {"a letter the store cannot keep", "ИВАН", store::msg::kBadName},
      {"a stored name", "MARTA", store::msg::kNameTaken},
      {"a stored name in small letters", "marta", store::msg::kNameTaken},
      {"a stored name with trailing blanks", "MARTA  ", store::msg::kNameTaken},
      {"a new name with accents", "josé núñez", std::nullopt},
      {"a tab pasted into the name", "josé", std::nullopt, "\tnúñez"},
      {"a line break pasted into the name", "josé", std::nullopt, "\r\nnúñez"},
      {"a paste too long for the room the name leaves", "josé núñez", std::nullopt, tooLong.c_str()},
  };
  const std::string good = "JOSÉ NÚÑEZ";
  using Index = CIndiceDeclaracionesDlg;
  // A road: `open` makes its dialog; `act` types the name into it and presses the button that
  // takes it, when offered (whether it was); `took` says whether the name was taken and undoes
  // what that stored.
  struct Road {
    const char* what;
    bool listsNames;  // the index: no button for a name it lists
    std::function<std::unique_ptr<QDialog>()> open;
    std::function<bool(QDialog&, const Entry&)> act;
    std::function<bool(QDialog&)> took;
  };
  const auto press = [](QAbstractButton* b) {
    if (!b || !b->isEnabled()) return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
  };
  const auto typeAndOk = [&press](QDialog& d, const Entry& typed) {
    TypeInto(d, VisibleEdit(d), typed);
    return press(qxtest::ButtonNamed(d, OkText()));
  };
  const auto indexButton = [](QDialog& d, int id) { return qobject_cast<QAbstractButton*>(static_cast<Index&>(d).Control(id)); };
  const Road roads[] = {
      {"Alta", true, [&] { return std::make_unique<Index>(st); },
       [&](QDialog& d, const Entry& typed) {
         TypeInto(d, static_cast<Index&>(d).Control(sid::kKeyField), typed);
         return press(indexButton(d, sid::kAlta));
       },
       [&](QDialog&) { return st.Exists(good) && st.Delete(good, false); }},
      {"Renombrar", true, [&] { return std::make_unique<Index>(st); },
       [&](QDialog& d, const Entry& typed) {
         auto& index = static_cast<Index&>(d);
         QRect cell;
         EXPECT_TRUE(index.Grid()->GetCellRect(2, 1, cell));
         QTest::mouseClick(index.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
         EXPECT_EQ(index.Text(sid::kKeyField), "OTRO") << "the row clicked";
         TypeInto(d, index.Control(sid::kKeyField), typed);
         return press(indexButton(d, sid::kRenombrar));
       },
       [&](QDialog&) { return !st.Exists("OTRO") && st.Rename(good, "OTRO", false); }},
      {"Guardar como", false,
       [&] {
         auto d = std::make_unique<CGuardarComoDlg>(nullptr, &st);
         d->SetName("OTRO");
         return d;
       },
       typeAndOk,
       [&](QDialog& d) { return d.result() == QDialog::Accepted && static_cast<CGuardarComoDlg&>(d).Name().toStdString() == good; }},
      {"import", false, [&] { return std::make_unique<CDeclaracionExistenteImportDlg>(st, "MARTA", std::vector<std::string>{}); },
       [&](QDialog& d, const Entry& typed) {
         QAbstractButton* rename = qxtest::ButtonNamed(d, QStringLiteral("Renombrar declaración"));
         EXPECT_NE(rename, nullptr);
         if (rename) QTest::mouseClick(rename, Qt::LeftButton, {}, QPoint(6, rename->height() / 2));
         return typeAndOk(d, typed);
       },
       [&](QDialog& d) {
         const store::ClashAnswer a = static_cast<CDeclaracionExistenteImportDlg&>(d).Answer();
         return a.choice == store::ClashChoice::Rename && a.newName == good;
       }},
      {"last year's import", false, [&] { return std::make_unique<CDeclaracionExistenteDlg>(st, "MARTA"); }, typeAndOk,
       [&](QDialog& d) {
         auto& clash = static_cast<CDeclaracionExistenteDlg&>(d);
         return d.result() == QDialog::Accepted && clash.Choice() == 0 && clash.NewName().toStdString() == good;
       }},
  };
  const auto keys = [this] {
    std::vector<std::string> out;
    for (const auto& row : st.List()) out.push_back(row.key);
    return out;
  };
  for (const Road& road : roads) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(road.what) + ", " + c.what);
      const Entry typed{QString::fromUtf8(c.typed), QString::fromUtf8(c.pasted)};
      const std::vector<std::string> before = keys();
      const bool offered = !(road.listsNames && c.refusal == store::msg::kNameTaken);
      std::unique_ptr<QDialog> dialog = road.open();
      QString told;
      bool pressed = false;
      qxtest::ModalDriver drive;
      drive.Expect(road.what, [&dialog](QWidget& w) { return &w == dialog.get(); }, [&](QWidget& w) {
        auto& d = static_cast<QDialog&>(w);
        pressed = road.act(d, typed);
        // A refused name leaves the dialog to take another; it is closed here.
        if (d.isVisible()) d.reject();
      });
      if (c.refusal && offered) {
        drive.Expect<CMessageDlg>("why the name is refused", [&told](CMessageDlg& m) {
          told = m.Text();
          qxtest::Click(m, OkText());
        });
      } else if (!c.refusal && std::string_view(road.what) == "Renombrar") {
        drive.Expect<CMessageDlg>("whether to rename", [](CMessageDlg& m) { qxtest::Click(m, OkText()); });
      }
      dialog->exec();
      EXPECT_TRUE(drive.RunUntilDone([] { return true; }, [&] { return "told \"" + told.toStdString() + "\""; }));
      EXPECT_EQ(pressed, offered) << "the button is offered";
      if (c.refusal) {
        EXPECT_FALSE(road.took(*dialog));
        if (offered) {
          const QString code = QString::fromLatin1(c.refusal->data(), static_cast<qsizetype>(c.refusal->size()));
          const QString extra = *c.refusal == store::msg::kBadName ? typed.typed : QString();
          EXPECT_EQ(told.toStdString(), CMessageDlg::Compose(code, 0, extra).text.toStdString());
        }
      } else {
        EXPECT_TRUE(road.took(*dialog)) << "the name is taken in capitals";
      }
      EXPECT_EQ(keys(), before) << "the store is as it was";
    }
  }
}

}  // namespace
