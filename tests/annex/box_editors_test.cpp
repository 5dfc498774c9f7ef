// The box editors that open dialogs or look codes up: the selection edit opening the element-kind
// dialog on a row's byte, the code edit checking a municipality code, the sub-dialog box edit.
#include <QAbstractButton>
#include <QRadioButton>

#include "support/test_bytes.h"
#include "annex_fixture.h"
#include "ui/annex_dlg.h"
#include "ui/codigo_descripcion.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"
#include "support/bound_box.h"

namespace {

using annextest::AnnexTest;

// Records what the edits tell their window.
class Host : public QWidget, public ui::IEditHost {
 public:
  bool IsDialogHost() const override { return true; }
  // The codes of the box editors (the edit notifications of focus and text are left out).
  int OnCommand(int, int code) override {
    if (code > 0x400) codes.push_back(code);
    return 1;
  }
  void OnHostKeyDown(int, Qt::KeyboardModifiers) override {}
  void OnHostChar(int, Qt::KeyboardModifiers) override {}
  // Codes are kept in order of arrival, so a test can compare the sequence as well as the content.
  std::vector<int> codes;
};

class BoxEditors : public AnnexTest {
 protected:
  // Plain messages are known by a string number instead of a code, so they are gathered in a list
  // of their own beside the coded ones.
  void SetUp() override {
    AnnexTest::SetUp();
    messages.observePlain = [this](const PlainMessage& m) { plain.push_back(m.stringId); };
  }
  std::vector<int> plain;
  // As a member of the fixture the host outlives the edits, which the tests create as locals and
  // which keep notifying it.
  Host host;
};

TEST_F(BoxEditors, TheSelectionEditOpensTheElementKindOnItsRowAndWritesTheByteBackOnOk) {
  std::array<std::uint8_t, 32> row{};
  row[21] = '3';
  qxtest::TestBytes rowBytes(row);
  // The dialog is handed the whole row while the box is bound to byte 21 of the same array, so
  // what the edit stores can be read straight from row[21].
  ui::AnnexPointerList list{.block = doc::BindBytes(rowBytes, 0, row.size())};
  CBoxField box;
  box.StrValidac = "S1";
  box.width = 1;
  box.NombreVent = "IDD_TIPOELEMPATRIM";
  box.Bind(doc::BindBytes(rowBytes, 21, 1));
  box.HandOver(&list);
  CSelStrEdit e(&box, nullptr, &host);
  bool wasChecked = false;
  // The steps are registered before the key is sent, because F7 does not return until the modal
  // dialog has closed. Control 24601 is the choice for a stored '3', and 24648 the one that stores
  // '7'.
  qxtest::WhenModal([&](QWidget* m) {
    wasChecked = static_cast<QRadioButton*>(ui::FindControl(m, 24601))->isChecked();
    auto* seven = static_cast<QAbstractButton*>(ui::FindControl(m, 24648));
    QTest::mouseClick(seven, Qt::LeftButton, {}, QPoint(6, seven->height() / 2));
    static_cast<QAbstractButton*>(ui::FindControl(m, ui::IDOK))->click();
  });
  QTest::keyClick(&e, Qt::Key_F7);
  EXPECT_TRUE(wasChecked) << "the dialog shows the row's kind";
  EXPECT_EQ(row[21], '7');
  // The order is part of the check: the value from the dialog is announced before the notice that
  // it was stored.
  EXPECT_EQ(host.codes, (std::vector<int>{ui::kNotifySubDialogValue, ui::kNotifyValueStored}));

  // Cancel leaves the byte and tells nobody.
  host.codes.clear();
  qxtest::WhenModal([](QWidget* m) { static_cast<QAbstractButton*>(ui::FindControl(m, ui::IDCANCEL))->click(); });
  // A letter opens the dialog just as F7 does; it is not typed into the box.
  qxtest::KeyOpens(&e, Qt::Key_A);
  EXPECT_EQ(row[21], '7');
  EXPECT_TRUE(host.codes.empty());
}

TEST_F(BoxEditors, ASelectionEditWithoutDataSaysSo) {
  CBoxField box;
  box.StrValidac = "S5";
  box.width = 5;
  box.NombreVent = "IDD_TIPOELEMPATRIM";
  // The box was neither bound to a byte nor handed a row, so F7 ends in plain message 362.
  CSelStrEdit e(&box, nullptr, &host);
  QTest::keyClick(&e, Qt::Key_F7);
  EXPECT_EQ(plain, std::vector<int>{362});
}

TEST_F(BoxEditors, TheCodeEditLooksTheMunicipalityUpUnderItsProvince) {
  std::array<std::uint8_t, 3> code{'0', '0', '1'};
  std::array<std::uint8_t, 20> fields{};
  fields[18] = '2';
  fields[19] = '8';
  qxtest::TestBytes fieldBytes(fields);
  // The link names the description first, bytes 0 to 17, and then the province, bytes 18 and 19,
  // which hold 28. Code 079 is looked up within that province and gives MADRID.
  ui::LookupLink link{doc::BindBytes(fieldBytes, 0, 18), doc::BindBytes(fieldBytes, 18, 2)};
  const char* description = reinterpret_cast<const char*>(fields.data());
  CBoxField box;
  box.StrValidac = "G3";
  box.width = 3;
  box.FicheroTab = "MUNICIPE.TAB";
  qxtest::TestBytes codeBytes(code);
  box.Bind(doc::BindBytes(codeBytes, 0, code.size()));
  box.HandOver(&link);
  CCodigoDescripcion e(&box, &annextest::LocalDatabase::Get(), &host);
  e.setFocus();
  e.selectAll();
  QTest::keyClicks(&e, QStringLiteral("079"));
  // Leaving the edit triggers the lookup, so the description is filled before StoreToData is
  // called for the code itself.
  QTest::keyClick(&e, Qt::Key_Tab);
  EXPECT_EQ(std::string(description, 6), "MADRID");
  EXPECT_EQ(description[6], '\0') << "the rest of the description is cleared";
  e.StoreToData();
  EXPECT_EQ(std::string(code.begin(), code.end()), "079");

  // A code the table does not hold: the message and the old code again.
  e.selectAll();
  QTest::keyClicks(&e, QStringLiteral("999"));
  QTest::keyClick(&e, Qt::Key_Tab);
  EXPECT_EQ(messages.Codes().back(), QStringLiteral("100R128"));
  EXPECT_EQ(e.text(), QStringLiteral("079"));
  // Letters are refused.
  QTest::keyClick(&e, Qt::Key_A);
  EXPECT_FALSE(e.text().contains(u'A'));
}

TEST_F(BoxEditors, TheSubDialogBoxSaysWhatItCannotOpen) {
  std::array<std::uint8_t, 5> marks{1, 0, 0, 0, 0};
  qxtest::TestBytes markBytes(marks);
  const doc::FieldRef handed = doc::BindBytes(markBytes, 0, marks.size());
  struct Case {
    const char* name;
    doc::FieldRef option;
    int plainId;          // 0 none
    const char* code;     // coded message, or null
  };
  // The first row hands over nothing and gets 362, the second has data but a dialog name nobody
  // knows and gets 363, and the third raises a coded message with no plain one.
  const Case cases[] = {{"IDD_CERTIFICADO", {}, 362, nullptr},
                        {"IDD_NOSUCH", handed, 363, nullptr},
                        {"IDD_DFDISCONF*1", handed, 0, "WIN1102"}};  // its class lives with the wizards
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plain.clear();
    // The coded messages pile up over the rows, so each row is measured against the count before
    // it. Plain ones do not add to this count.
    const std::size_t before = messages.shown.size();
    CBoxField box;
    box.StrValidac = "B1";
    box.NombreVent = c.name;
    qxtest::TestBytes markBytes(marks);
    box.Bind(doc::BindBytes(markBytes, 0, marks.size()));
    box.HandOver(ui::RecordBytes{c.option});
    CSubDialogEdit e(&box, &host);
    // The return value is 1 even when nothing opens, so a refusal can be told only from the
    // message.
    EXPECT_EQ(e.OpenSubDialog(), 1);
    EXPECT_EQ(plain, c.plainId ? std::vector<int>{c.plainId} : std::vector<int>{});
    EXPECT_EQ(messages.shown.size(), before + (c.code ? 1 : 0));
    EXPECT_EQ(marks[0], 1) << "nothing changed";
  }
}

TEST_F(BoxEditors, DeleteClearsAChurchMarkButNotACertificate) {
  std::array<std::uint8_t, 5> marks{1, 0, 0, 0, 0};
  for (const char* name : {"IDD_IGLESIAS", "IDD_CERTIFICADO"}) {
    host.codes.clear();
    CBoxField box;
    box.StrValidac = "B1";
    box.NombreVent = name;
    qxtest::TestBytes markBytes(marks);
    box.Bind(doc::BindBytes(markBytes, 0, marks.size()));
    box.HandOver(ui::RecordBytes{doc::BindBytes(markBytes, 0, marks.size())});
    CSubDialogEdit e(&box, &host);
    // The stored mark must be showing before Delete is pressed, or the empty text expected of the
    // church box would prove nothing.
    e.LoadFromData(0);
    QTest::keyClick(&e, Qt::Key_Delete);
    const bool church = std::string(name) == "IDD_IGLESIAS";
    EXPECT_EQ(e.text().trimmed().isEmpty(), church) << name;
    EXPECT_EQ(!host.codes.empty() && host.codes.back() == ui::kNotifyValueCleared, church) << name;
    // Since Delete changes the box and not the bytes, the second round starts from the same mark
    // as the first.
    EXPECT_EQ(marks[0], 1) << "the data is left to the window";
  }
}

}  // namespace
