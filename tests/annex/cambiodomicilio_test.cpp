// The current address dialog, opened by the selection edit of an address box of form 100 or form
// 714: the address read from the member's slot, typed into with real keys, checked at OK and
// written back to the slots that the household shares; the municipalities by postal code.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include <QTimer>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "annex/cambiodomicilio_dlg.h"
#include "annex_fixture.h"
#include "blocks/form714.h"
#include "platform/cp1252.h"
#include "platform/sound.h"
#include "platform/strings.h"
#include "tools/dbsource/dbsource.h"
#include "render_support.h"
#include "support/member_view.h"
#include "support/popup_menu.h"
#include "ui/box_field.h"
#include "ui/declaration_of.h"
#include "ui/sel_str_edit.h"
#include "support/wait.h"

namespace {

namespace a = annex::address;

// An address as the slots keep it.
struct Address {
  // The values are given by position, so a change in the order of these members has to be made in
  // kHome too.
  const char *type, *country, *street, *number, *stairs, *floor, *door, *municipality, *province, *postal,
      *phone;
};
// The empty country makes this an address in Spain, and 01001 is the lowest postal code that OK
// accepts.
constexpr Address kHome{"CL", "", "MAYOR", "12", "A", "3", "B", "ALEGRIA", "Alava", "01001", "945000000"};

// This fills one record in the dialog's own layout, which PutSlot then spreads over the block. The
// municipality gets an explicit zero fill, and a test below reads its slot as a zero-ended string.
void PutAddress(std::uint8_t* rec, const Address& x) {
  a::StreetType.set(rec, x.type);
  a::Country.set(rec, x.country);
  a::Street.set(rec, x.street);
  a::Number.set(rec, x.number);
  a::Stairs.set(rec, x.stairs);
  a::Floor.set(rec, x.floor);
  a::Door.set(rec, x.door);
  a::Municipality.set(rec, x.municipality, '\0');
  a::Province.set(rec, x.province);
  a::PostalCode.set(rec, x.postal);
  a::Telephone.set(rec, x.phone);
}

// The block keeps the members' values of one field side by side, so a member's address is
// scattered and not one run of bytes. Members count from 1: a field of width 2 at offset 1053 has
// member 2 at 1053 + 2 * 1 = 1055. The group picks the table of offsets.
void PutSlot(std::uint8_t* block, int group, int member, const Address& x) {
  std::vector<std::uint8_t> rec(a::kRecordBytes);
  PutAddress(rec.data(), x);
  for (const a::StoredField& s : a::kForm100Groups[group])
    std::memcpy(block + s.offset + s.field.width * static_cast<std::size_t>(member - 1), rec.data() + s.field.off,
                s.field.width);
}

// A page's address box handing the declaration of the page's window `over`, and its selection edit
// in that window.
struct AddressBox {
  // The window must already have its declaration attached, because the start of the block is
  // looked up from it here. The box is complete before the edit is built on it.
  AddressBox(const char* id, QWidget* over) {
    box.NombreVent = "IDD_CAMBIODOMICILIO";
    box.TituloVent = "DOMICILIO";
    box.Identifica = id;
    box.StrValidac = "S2";
    box.ApplyFormatSpec();
    box.HandOver(ui::DeclarationStart{ui::DeclarationOf(over)});
    edit = std::make_unique<CSelStrEdit>(&box);
    // The window becomes the parent while the unique_ptr stays the owner, so an AddressBox has to
    // be destroyed before its window; otherwise both would delete the edit.
    edit->setParent(over);
  }
  // Declared before the edit, which holds a pointer to it, so that it is destroyed after the edit.
  CBoxField box;
  std::unique_ptr<CSelStrEdit> edit;
};

// The joint-filing flag of a declaration for the life of a scope.
class JointFlag {
 public:
  JointFlag(doc::DeclarationModel& model, bool joint) : model_(model), saved_(model.Modality()) {
    model_.SetModality(joint ? 1 : 0);
  }
  // The destructor also runs when a failed ASSERT leaves the test early, so the changed modality
  // does not outlast the scope.
  ~JointFlag() { model_.SetModality(saved_); }

 private:
  doc::DeclarationModel& model_;
  std::uint8_t saved_;
};

// The old text is selected first so that the keys replace it, and the Tab at the end makes the
// dialog handle the field as left. A failed lookup of the control ends this helper but not the
// test that called it.
void Type(QWidget* dlg, int id, const QString& keys) {
  QWidget* e = ui::FindControl(dlg, id);
  ASSERT_NE(e, nullptr) << id;
  e->setFocus();
  if (auto* l = qobject_cast<QLineEdit*>(e)) l->selectAll();
  if (auto* c = qobject_cast<QComboBox*>(e)) c->lineEdit()->selectAll();
  // With no keys to send, keyClicks would leave the old text standing; Backspace deletes the
  // selection instead.
  if (keys.isEmpty()) QTest::keyClick(e, Qt::Key_Backspace);
  else QTest::keyClicks(e, keys);
  QTest::keyClick(e, Qt::Key_Tab);
}

// Runs `act` in the dialog the edit opens; the result of the opening.
int Open(AddressBox& b, const std::function<void(CCambiodomicilioDlg&)>& act) {
  // The steps are set up first because OpenSelection blocks in the dialog's own loop until it
  // closes.
  qxtest::WhenModal([&](QWidget* m) {
    auto* d = dynamic_cast<CCambiodomicilioDlg*>(m);
    ASSERT_NE(d, nullptr);
    act(*d);
    // A dialog still open after the steps is cancelled here, or OpenSelection would not return.
    // Tests of a refused OK rely on this and so get the result of Cancel.
    if (d->isVisible()) d->Item<QAbstractButton>(ui::IDCANCEL)->click();
  });
  return b.edit->OpenSelection(0);
}

// click() on a button does not move the focus by itself, so the last field typed into is left
// explicitly before OK acts.
void PressOk(CCambiodomicilioDlg& d) {
  d.GetDlgItem(CCambiodomicilioDlg::kTelephone)->setFocus();  // a click moves the focus to the button first
  d.Item<QAbstractButton>(ui::IDOK)->click();
}

class Address100 : public annextest::AnnexTest {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees the bytes another one wrote.
  annextest::OpenDeclaration decl;
};

TEST_F(Address100, OkWritesTheDeclarantsSlotsAndCancelLeavesTheBytes) {
  qxtest::MemberView view(2, {0, 1, 0, 0, 0});
  JointFlag joint(decl.Model(), false);
  std::uint8_t* block = decl.block.data();
  // The pattern gives a stray write something to disturb: byte 100 holds 700 mod 256 = 188, for
  // example. The flags that steer the dialog are then set to zero below, since the pattern would
  // switch some of them on.
  for (std::size_t i = 0; i < decl.block.size(); ++i) decl.block[i] = static_cast<std::uint8_t>(i * 7);
  block[0] = 0;  // not a married couple's declaration
  block[1] = 0;
  block[a::kSharedFlags] = 0;
  block[a::kSharedFlags + 1] = 0;
  block[a::kSpouseSeparate] = 0;
  PutSlot(block, a::kFirstGroup, 2, kHome);
  AddressBox b("CALLED", decl.Host());
  // Cancel comes first and leaves the block as it was, so the round with OK opens on the same
  // address and MAYOR is shown both times.
  for (bool ok : {false, true}) {
    const std::vector<std::uint8_t> before = decl.block;
    QString shownStreet;
    bool asked = true;
    const int result = Open(b, [&](CCambiodomicilioDlg& d) {
      shownStreet = d.Edit(CCambiodomicilioDlg::kStreet)->text().trimmed();
      asked = d.GetDlgItem(CCambiodomicilioDlg::kTransfer)->isVisible();
      Type(&d, CCambiodomicilioDlg::kStreet, QStringLiteral("Real"));
      Type(&d, CCambiodomicilioDlg::kNumber, QStringLiteral("7"));
      Type(&d, CCambiodomicilioDlg::kPostalCode, QStringLiteral("52999"));
      Type(&d, CCambiodomicilioDlg::kTelephone, QStringLiteral("912345678"));
      if (ok) PressOk(d);
    });
    EXPECT_EQ(shownStreet, QStringLiteral("MAYOR"));
    EXPECT_FALSE(asked) << "a declarant alone is asked nothing";
    // The expectation starts from the whole block and changes just the known slots, so a byte
    // written anywhere else fails the comparison.
    std::vector<std::uint8_t> expected = before;
    if (ok) {
      Address now = kHome;
      now.street = "REAL";
      now.number = "7";
      now.postal = "52999";
      now.phone = "912345678";
      // The street typed as Real is stored in capitals. OK writes the slots of members 1 and 2 in
      // the first group, and the second group keeps its pattern.
      PutSlot(expected.data(), a::kFirstGroup, 1, now);
      PutSlot(expected.data(), a::kFirstGroup, 2, now);
    }
    EXPECT_EQ(result, ok ? ui::IDOK : 2);
    EXPECT_EQ(decl.block == expected, true) << (ok ? "OK" : "Cancel");
  }
  // One message for both rounds: OK reports 100I002 and Cancel says nothing.
  EXPECT_EQ(messages.Codes(), std::vector<QString>{QStringLiteral("100I002")});
}

// A box that hands the address dialog anything but the start of its declaration's block (a page
// that handed its own field once made the dialog write the member's slots far beyond it) opens
// nothing and writes nothing, also when the start was named and another pointer put in its place.
TEST_F(Address100, OnlyTheNamedStartOfTheDeclarationOpensTheDialog) {
  qxtest::MemberView view(2, {0, 1, 0, 0, 0});
  JointFlag joint(decl.Model(), false);
  for (std::size_t i = 0; i < decl.block.size(); ++i) decl.block[i] = static_cast<std::uint8_t>(i * 3);
  const std::vector<std::uint8_t> before = decl.block;
  // The pointer lies inside the block and is valid memory, but it is not the start, and every slot
  // offset counts from the start.
  std::uint8_t* field = decl.block.data() + 400;
  AddressBox b("CALLED", decl.Host());
  struct Case {
    const char* what;
    std::function<void(CBoxField&)> hand;
  };
  const Case cases[] = {
      {"a plain pointer to a field", [&](CBoxField& x) { x.option = field; }},
      {"the declaration handed, then a field put in its place",
       [&](CBoxField& x) {
         x.HandOver(ui::DeclarationStart{decl.Declaration()});
         x.option = field;
       }},
  };
  for (const Case& c : cases) {
    c.hand(b.box);
    // Answered within the dialog's own loop if one opens, at once otherwise.
    auto opened = std::make_shared<bool>(false);
    // The timer may fire in a dialog's loop or later in processEvents, so the flag is shared and
    // not a reference to a local.
    QTimer::singleShot(0, [opened] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        *opened = true;
        d->reject();
      }
    });
    const int result = b.edit->OpenSelection(0);
    // When no dialog opened, the timer is still pending; it has to run before the flag is read and
    // before the next row starts.
    QCoreApplication::processEvents();
    EXPECT_FALSE(*opened) << c.what;
    // A refusal to open gives 2, the same result as a cancelled dialog.
    EXPECT_EQ(result, 2) << c.what;
    EXPECT_TRUE(decl.block == before) << c.what;
  }
}

// Alt+A, the OK button's letter, accepts the dialog from any field, the typed text included.
TEST_F(Address100, AltAAcceptsFromTheFieldBeingTyped) {
  qxtest::MemberView view(2, {0, 1, 0, 0, 0});
  JointFlag joint(decl.Model(), false);
  std::uint8_t* block = decl.block.data();
  PutSlot(block, a::kFirstGroup, 2, kHome);
  AddressBox b("CALLED", decl.Host());
  bool closed = false;
  const int result = Open(b, [&](CCambiodomicilioDlg& d) {
    QWidget* street = d.GetDlgItem(CCambiodomicilioDlg::kStreet);
    // The mouse and the End key set the caret without selecting the text, so the keys are added to
    // MAYOR and do not replace it.
    QTest::mouseClick(street, Qt::LeftButton);
    QTest::keyClick(street, Qt::Key_End);
    QTest::keyClicks(street, QStringLiteral(" NUEVA"));
    // The street still has the focus and no Tab was sent, so the accelerator itself must bring the
    // typed text into the record.
    QTest::keyClick(street, Qt::Key_A, Qt::AltModifier);
    // A button pressed by its letter is drawn pressed for a moment before it acts.
    qxtest::WaitUntil([&] { return !d.isVisible(); });
    closed = !d.isVisible();
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, ui::IDOK);
  std::vector<std::uint8_t> rec(a::kRecordBytes);
  // This is PutSlot reversed for member 2: each field is taken from one width past its offset and
  // put back into a record, where the street can be read whole.
  for (const a::StoredField& f : a::kForm100Groups[a::kFirstGroup])
    std::memcpy(rec.data() + f.field.off, block + f.offset + f.field.width, f.field.width);
  EXPECT_EQ(std::string(a::Street.trimmed(rec.data())), "MAYOR NUEVA");
}

TEST_F(Address100, OkChecksTheAddressAndStaysOpenOnAFault) {
  struct Case {
    const char* what;
    int id;              // the control typed into
    const char* keys;    // what is typed
    const char* code;    // the message of OK
    bool closes;
  };
  // The postal codes test both edges: 01000 is refused and 01001 accepted, 52999 accepted and
  // 53000 refused. 2800 is one digit short. An empty telephone passes, but one of nine zeros does
  // not.
  const Case cases[] = {
      {"postal code 01000", CCambiodomicilioDlg::kPostalCode, "01000", "WIN1103", false},
      {"postal code 01001", CCambiodomicilioDlg::kPostalCode, "01001", "100I002", true},
      {"postal code 52999", CCambiodomicilioDlg::kPostalCode, "52999", "100I002", true},
      {"postal code 53000", CCambiodomicilioDlg::kPostalCode, "53000", "WIN1103", false},
      {"postal code with a trailing blank", CCambiodomicilioDlg::kPostalCode, "2800", "WIN1103", false},
      {"no street", CCambiodomicilioDlg::kStreet, "", "WIN019", false},
      {"no number", CCambiodomicilioDlg::kNumber, "", "WIN019", false},
      {"a telephone of zeros", CCambiodomicilioDlg::kTelephone, "000000000", "WIN046", false},
      {"no telephone", CCambiodomicilioDlg::kTelephone, "", "100I002", true},
  };
  qxtest::MemberView view(2, {0, 1, 0, 0, 0});
  JointFlag joint(decl.Model(), false);
  for (const Case& c : cases) {
    // The first message of the row is compared below, so those of the row before must be gone.
    messages.shown.clear();
    std::fill(decl.block.begin(), decl.block.end(), 0);
    PutSlot(decl.block.data(), a::kFirstGroup, 2, kHome);
    const std::vector<std::uint8_t> before = decl.block;
    AddressBox b("CALLED", decl.Host());
    bool open = false;
    const int result = Open(b, [&](CCambiodomicilioDlg& d) {
      Type(&d, c.id, QString::fromLatin1(c.keys));
      PressOk(d);
      open = d.isVisible();
    });
    // An ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_FALSE(messages.Codes().empty()) << c.what;
    EXPECT_EQ(messages.Codes().front(), QString::fromLatin1(c.code)) << c.what;
    EXPECT_EQ(open, !c.closes) << c.what;
    EXPECT_EQ(result == ui::IDOK, c.closes) << c.what;
    // On a fault the typed value stays in the dialog and the whole block must be untouched, also
    // after the Cancel that Open adds.
    if (!c.closes) {
      EXPECT_TRUE(decl.block == before) << c.what;
    }
  }
}

TEST_F(Address100, AnAddressAbroadNeedsOnlyStreetNumberAndMunicipality) {
  qxtest::MemberView view(2, {0, 1, 0, 0, 0});
  JointFlag joint(decl.Model(), false);
  Address abroad = kHome;
  abroad.country = "FR";
  PutSlot(decl.block.data(), a::kFirstGroup, 2, abroad);
  AddressBox b("CALLED", decl.Host());
  bool locked = false;
  const int result = Open(b, [&](CCambiodomicilioDlg& d) {
    // The country in the stored address is enough to disable these three fields when the dialog
    // opens; nothing has been typed yet.
    locked = !d.GetDlgItem(CCambiodomicilioDlg::kPostalCode)->isEnabled() && !d.GetDlgItem(CCambiodomicilioDlg::kProvince)->isEnabled() &&
             !d.GetDlgItem(CCambiodomicilioDlg::kStreetType)->isEnabled();
    // The empty text clears the number, so the first OK is refused. Abroad the message is WIN021,
    // where an address in Spain gets WIN019.
    Type(&d, CCambiodomicilioDlg::kNumber, QString());
    PressOk(d);
    Type(&d, CCambiodomicilioDlg::kNumber, QStringLiteral("4"));
    PressOk(d);
  });
  EXPECT_TRUE(locked);
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(messages.Codes(), (std::vector<QString>{QStringLiteral("WIN021"), QStringLiteral("100I002")}));
  // Member 2's street type: offset 1053 plus one width of 2. It held CL before and is blank after
  // OK, as are the five digits of the postal code checked below.
  const std::uint8_t* slot = decl.block.data() + 1053 + 2;
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(slot), 2), "  ") << "street type cleared";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(decl.block.data() + 1428 + 5), 5), "     ");
}

TEST_F(Address100, ASharedAddressReachesEveryPresentMembersSlots) {
  qxtest::MemberView view(2, {1, 1, 1, 0, 0});
  JointFlag joint(decl.Model(), true);
  std::uint8_t* block = decl.block.data();
  block[0] = 1;
  block[1] = 1;
  // Just one slot is filled, in the first group, so the other five addresses expected below can
  // only come from the dialog.
  PutSlot(block, a::kFirstGroup, 2, kHome);
  const std::vector<std::uint8_t> before = decl.block;
  AddressBox b("CALLED", decl.Host());
  bool asked = false;
  Open(b, [&](CCambiodomicilioDlg& d) {
    asked = d.GetDlgItem(CCambiodomicilioDlg::kTransfer)->isVisible();
    Type(&d, CCambiodomicilioDlg::kStreet, QStringLiteral("Nueva"));
    // The transfer question is shown for this joint declaration, and S sends the address on to the
    // others.
    Type(&d, CCambiodomicilioDlg::kTransfer, QStringLiteral("S"));
    PressOk(d);
  });
  EXPECT_TRUE(asked);
  Address now = kHome;
  now.street = "NUEVA";
  std::vector<std::uint8_t> expected = before;
  for (int m : {1, 2, 3}) PutSlot(expected.data(), a::kFirstGroup, m, now);
  for (int m : {1, 2, 3}) PutSlot(expected.data(), a::kSecondGroup, m, now);
  // Besides the three members' slots in both groups, the two shared flags are expected to be set,
  // and no other byte may differ.
  expected[a::kSharedFlags] = 1;
  expected[a::kSharedFlags + 1] = 1;
  EXPECT_TRUE(decl.block == expected);
}

TEST_F(Address100, TheMunicipalitiesFollowThePostalCodeAndATypedNameStays) {
  dbtest::TempDir dir;
  std::string error;
  // The database is built in a temporary directory because the test replaces a table in it. The
  // directory is declared before the connection and so outlives it.
  ASSERT_TRUE(db::BuildDatabaseFromSources(QX_SOURCE_DIR "/resources/db/DatLocal", dir.Path() / "DatLocal.db", &error));
  db::CAdoConnection conn{"DatLocal"};
  ASSERT_TRUE(conn.Open((dir.Path() / "DatLocal.db").string()));
  // Madrid stands under two postal codes to show that a name is listed once, and Alcobendas is
  // inserted after it to show that the list is sorted by name.
  ASSERT_TRUE(conn.Execute("DELETE FROM CPMUNICI; INSERT INTO CPMUNICI VALUES"
                           "('28001','28','079','MADRID'),('28002','28','079','MADRID'),"
                           "('28100','28','006','ALCOBENDAS'),('08001','08','019','BARCELONA')"));
  struct Case {
    const char* postal;
    std::vector<QString> listed;  // before the blank entry
  };
  // What is typed works as a prefix: 28 matches three rows and lists two names, 281 matches 28100
  // alone, and an empty code lists no name at all.
  const Case cases[] = {
      {"28", {QStringLiteral("ALCOBENDAS"), QStringLiteral("MADRID")}},
      {"28100", {QStringLiteral("ALCOBENDAS")}},
      {"281", {QStringLiteral("ALCOBENDAS")}},
      {"", {}},
      {"08", {QStringLiteral("BARCELONA")}},
      {"08001", {QStringLiteral("BARCELONA")}},
  };
  qxtest::MemberView view(2, {0, 1, 0, 0, 0});
  JointFlag joint(decl.Model(), false);
  PutSlot(decl.block.data(), a::kFirstGroup, 2, kHome);
  for (const Case& c : cases) {
    AddressBox b("CALLED", decl.Host());
    std::vector<QString> listed;
    Open(b, [&](CCambiodomicilioDlg& d) {
      // The connection is set before the postal code is typed, so the list comes from the four
      // rows above.
      d.connection = &conn;
      Type(&d, CCambiodomicilioDlg::kPostalCode, QString::fromLatin1(c.postal));
      // The list is read after the municipality has received the focus and the pending events have
      // run.
      d.MunicipalityBox()->setFocus();
      QApplication::processEvents();
      QComboBox* box = d.MunicipalityBox();
      for (int i = 0; i < box->count(); ++i) listed.push_back(box->itemText(i));
    });
    ASSERT_FALSE(listed.empty()) << c.postal;
    EXPECT_EQ(listed.back(), QStringLiteral(" ")) << c.postal;
    // The blank entry closes the list even when no name matches; it is taken off so that the names
    // alone are compared.
    listed.pop_back();
    EXPECT_EQ(listed, c.listed) << c.postal;
  }
  platform::SetLanguage('e');  // the field's menu in the program's words
  AddressBox b("CALLED", decl.Host());
  QString shownTyped;
  int refusals = 0;
  std::vector<std::pair<QString, int>> pastes;  // what the name shows after each paste, and the beeps
  Open(b, [&](CCambiodomicilioDlg& d) {
    d.connection = &conn;
    QComboBox* box = d.MunicipalityBox();
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, QStringLiteral("Villa-2 ("));
    // Letters beyond ASCII come with their text, as a keyboard sends them: Ñ is held, "?" is
    // refused aloud, and "é" and "È" are held as their plain letters.
    const int beeps = platform::BeepCount();
    // Five keys are sent and one beep is expected, for the question mark. The closing bracket goes
    // in like the opening one, and the accented letters lose their accent but keep their case.
    for (auto [key, text] : {std::pair{Qt::Key_Ntilde, u"Ñ"}, std::pair{Qt::Key_ParenRight, u")"},
                             std::pair{Qt::Key_Question, u"?"}, std::pair{Qt::Key_Eacute, u"é"},
                             std::pair{Qt::Key_Egrave, u"È"}}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromUtf16(text));
      QApplication::sendEvent(box->lineEdit(), &press);
    }
    refusals = platform::BeepCount() - beeps;
    shownTyped = box->currentText();
    // A paste one letter longer than the room the name leaves is refused whole, by Ctrl+V and by
    // the field's menu's Pegar: the name keeps what was typed.
    QApplication::clipboard()->setText(QString(static_cast<qsizetype>(a::Municipality.width) - shownTyped.size() + 1, u'X'));
    // The name shown has 13 characters and the field holds 25, so 25 - 13 + 1 = 13 letters are
    // pasted, one too many. The name must stay whole, with nothing cut to fit, and each way of
    // pasting beeps once.
    for (const bool byMenu : {false, true}) {
      SCOPED_TRACE(byMenu ? "pasted by the field's menu" : "pasted by Ctrl+V");
      const int before = platform::BeepCount();
      if (byMenu) {
        EXPECT_TRUE(qxtest::ChooseInFieldMenu(box->lineEdit(), QStringLiteral("Pegar")).chosen);
      } else {
        QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
      }
      pastes.push_back({box->currentText(), platform::BeepCount() - before});
    }
    PressOk(d);
  });
  EXPECT_EQ(shownTyped, QStringLiteral("Villa-2 (Ñ)eE"));
  EXPECT_EQ(refusals, 1) << "the question mark is refused aloud";
  ASSERT_EQ(pastes.size(), 2u);
  for (const auto& [shown, beeps] : pastes) {
    EXPECT_EQ(shown, QStringLiteral("Villa-2 (Ñ)eE")) << "what the name shows after the paste";
    EXPECT_EQ(beeps, 1);
  }
  // The slot holds the name in code page 1252, where Ñ takes one byte and not the two of UTF-8.
  // The mixed case is kept, unlike the street's.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(decl.block.data() + 1233 + 25)),
            platform::Utf8ToCp1252("Villa-2 (Ñ)eE"));
}

TEST_F(Address100, AForm714AddressHasNoCountryAndEndsItsTexts) {
  std::vector<std::uint8_t> block714(f714::kBlockSize, 0);
  std::vector<std::uint8_t> rec(a::kRecordBytes);
  PutAddress(rec.data(), kHome);
  // Form 714 has one address, so the fields go to their offsets without a step for the member.
  for (const a::StoredField& s : a::kForm714Address)
    std::memcpy(block714.data() + s.offset, rec.data() + s.field.off, s.field.width);
  // The terminators start as 0x55, so the zeros expected at the end can only have been written by
  // OK.
  for (std::size_t at : a::kForm714Terminators) block714[at] = 0x55;
  const std::vector<std::uint8_t> before = block714;
  // Opened from a page of a form-714 declaration while the form-100 one is open too.
  doc::DeclarationModel model714(f714::kBlockSize);
  model714.Load(block714);
  QWidget page714;
  // The attachment has to come before the AddressBox, which asks the page for its declaration when
  // it is built.
  ui::AttachDeclaration(page714, &model714, false);
  AddressBox b("SIGLA", &page714);
  bool countryShown = true, asked = true;
  const int result = Open(b, [&](CCambiodomicilioDlg& d) {
    countryShown = d.GetDlgItem(CCambiodomicilioDlg::kCountry)->isVisible();
    asked = d.GetDlgItem(CCambiodomicilioDlg::kTransfer)->isVisible();
    Type(&d, CCambiodomicilioDlg::kDoor, QStringLiteral("C"));
    PressOk(d);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_FALSE(countryShown);
  EXPECT_FALSE(asked);
  std::vector<std::uint8_t> expected = before;
  // The door's byte, B in kHome and C as typed; apart from the terminators it is the only change
  // expected.
  expected[6383] = 'C';
  for (std::size_t at : a::kForm714Terminators) expected[at] = 0;
  // The result is read from the model's block, since that is what the dialog was handed, not the
  // vector it was loaded from.
  EXPECT_TRUE(std::ranges::equal(model714.Block(), expected));
  EXPECT_TRUE(model714.IsModified()) << "the address copy is a change of the form-714 declaration";
  // This test puts nothing into the fixture's form-100 block, so it is compared with a block of
  // zeros.
  EXPECT_TRUE(std::equal(decl.block.begin(), decl.block.end(), std::vector<std::uint8_t>(decl.block.size()).begin()))
      << "the form-100 declaration is not touched";
}

class AddressRender : public annextest::LanguageTest {};

TEST_P(AddressRender, FitsItsTexts) {
  annextest::OpenDeclaration decl;
  qxtest::MemberView view(1, {1, 1, 1, 0, 0});
  JointFlag joint(decl.Model(), true);
  // The dialog is built directly, without a box or a modal loop, because the layout is all that is
  // examined.
  CCambiodomicilioDlg d({decl.Host(), 0, 0, decl.Declaration()});
  a::Kind.set(d.Data(), 2);
  PutAddress(d.Data(), kHome);
  // The record is filled before the controls are created, so that the layout is checked with real
  // texts in the fields.
  d.EnsureCreated();
  annextest::CheckLayout(d, QStringLiteral("cambiodomicilio"), GetParam());
}

// The test runs once for each language letter, and the letter is passed on to the layout check.
INSTANTIATE_TEST_SUITE_P(Languages, AddressRender, ::testing::Values('e', 'c'));

}  // namespace
