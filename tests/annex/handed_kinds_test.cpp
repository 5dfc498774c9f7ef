// What a box hands its dialog is typed: an editor handed another kind than the one it reads opens
// nothing and leaves the bytes it was handed alone, where it used to read them as the structure it
// expected (a row's bytes taken for a pointer list, a field for a pair of fields).
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "annex_fixture.h"
#include "ui/annex_dlg.h"
#include "ui/launcher_edit.h"
#include "ui/lista_edit.h"
#include "ui/lookup_catalogue.h"
#include "ui/sel_str_edit.h"
#include "ui/sub_dialog_edit.h"
#include "support/bound_box.h"
#include "support/test_bytes.h"

namespace {

using annextest::AnnexTest;

// Every kind a box can hand, each over `size` bytes of `target` (the declaration start:
// `declaration`), in the order of ui::Handing's alternatives.
struct EveryKind {
  EveryKind(std::vector<std::uint8_t>& bytes, const doc::DeclarationRef& declaration)
      : owned(std::make_unique<qxtest::TestBytes>(bytes)) {
    Hand(*owned, bytes.size(), declaration);
  }
  EveryKind(doc::ByteTarget& target, std::size_t size, const doc::DeclarationRef& declaration) {
    Hand(target, size, declaration);
  }
  void Hand(doc::ByteTarget& target, std::size_t size, const doc::DeclarationRef& declaration) {
    pair = {doc::BindBytes(target, 0, 5), doc::BindBytes(target, 5, 5)};
    link = {doc::BindBytes(target, 0, 18), doc::BindBytes(target, 20, 2)};
    binding = {doc::BindBytes(target, 0, size), 1, 1};
    list.block = doc::BindBytes(target, 0, size);
    kinds = {ui::RecordBytes{doc::BindBytes(target, 0, size)}, ui::DeclarationStart{declaration}, &pair, &list,
             &link, &binding};
  }
  std::unique_ptr<qxtest::TestBytes> owned;
  ui::FieldPair pair;
  ui::AnnexPointerList list{};
  ui::LookupLink link;
  ui::ModuleBinding binding;
  std::vector<ui::Handing> kinds;
};
enum Kind : std::size_t { kRecord = 1, kDeclarationStart, kFieldPair, kPointerList, kLink, kModuleBinding };
using qxtest::kFamily;

// Cancels every modal window that opens while it lives, and counts them.
class ModalWatch {
 public:
  ModalWatch() {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!m || !m->isVisible()) return;
      ++opened;
      m->reject();
    });
    timer_.start();
  }
  int opened = 0;

 private:
  QTimer timer_;
};

class HandedKinds : public AnnexTest {
 protected:
  void SetUp() override {
    AnnexTest::SetUp();
    messages.observePlain = [this](const PlainMessage& m) { plain.push_back(m.stringId); };
  }
  std::vector<int> plain;
};

// One editor that opens a dialog over what its box hands, and the kind it reads.
struct Reader {
  std::string dialog;
  std::string format;
  Kind reads;
  // The editor over the box, parented to the window the declaration is attached to.
  std::function<std::unique_ptr<CEditEx>(CBoxField&, QWidget*)> make;
  std::function<void(CEditEx&)> open;
};

// The page box of the reader's dialog.
[[gnu::noinline]] void Describe(CBoxField& box, const Reader& r) {
  box.NombreVent = r.dialog;
  box.StrValidac = r.format;
  box.ApplyFormatSpec();
}

// The editors that open a dialog over what their box hands.
const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"IDD_VALTRANSEA2", "R8.2", kPointerList,
       [](CBoxField& b, QWidget* p) { return std::make_unique<CDialogLauncherEdit>(&b, p); },
       [](CEditEx& e) { static_cast<CDialogLauncherEdit&>(e).Launch(); }},
      {"IDD_CAMBPDF", "B1*5", kFieldPair,
       [](CBoxField& b, QWidget* p) { return std::make_unique<CSubDialogEdit>(&b, p); },
       [](CEditEx& e) { static_cast<CSubDialogEdit&>(e).OpenSubDialog(); }},
      {"IDD_BORRADOR", "B1*5", kRecord,
       [](CBoxField& b, QWidget* p) { return std::make_unique<CSubDialogEdit>(&b, p); },
       [](CEditEx& e) { static_cast<CSubDialogEdit&>(e).OpenSubDialog(); }},
      {"IDD_TIPOELEMPATRIM", "S1", kPointerList,
       [](CBoxField& b, QWidget* p) { return std::make_unique<CSelStrEdit>(&b, nullptr, p); },
       [](CEditEx& e) { static_cast<CSelStrEdit&>(e).OpenSelection(0); }},
  };
  return readers;
}

TEST_F(HandedKinds, AnEditorHandedAnotherKindOpensNothingAndWritesNothing) {
  qxtest::MemberView view(1, kFamily);
  for (const Reader& r : Readers())
    for (std::size_t kind = kRecord; kind <= kModuleBinding; ++kind) {
      SCOPED_TRACE(r.dialog + " handed kind " + std::to_string(kind));
      // What the right kind hands: a record, a pair of its fields, a list over it; any other kind
      // hands what lies over other bytes, which a misreading editor would take for its own kind.
      std::vector<std::uint8_t> record(760, 0x11);
      record[21] = '3';
      std::vector<std::uint8_t> bytes(512, 0x5A);
      const std::vector<std::uint8_t> bytesBefore = bytes;
      EveryKind right(record, view.Declaration()), wrong(bytes, view.Declaration());

      qxtest::TestBytes recordBytes(record);
      CBoxField box;
      Describe(box, r);
      box.Bind(doc::BindBytes(recordBytes, 21, record.size() - 21));
      box.HandOver(kind == r.reads ? right.kinds[kind - 1] : wrong.kinds[kind - 1]);
      std::unique_ptr<CEditEx> edit = r.make(box, view.Host());
      plain.clear();
      messages.shown.clear();
      ModalWatch watch;
      r.open(*edit);
      EXPECT_EQ(watch.opened, kind == r.reads ? 1 : 0);
      EXPECT_EQ(bytes, bytesBefore);
      // Nothing opened is said as when nothing is handed.
      if (kind != r.reads) {
        EXPECT_EQ(plain.size() + messages.shown.size(), 1u);
      }
    }
}

// A hand-over into a declaration that has since closed is no longer a way into its bytes: every
// editor opens nothing and says so, as when nothing is handed.
TEST_F(HandedKinds, AHandOverIntoAClosedDeclarationOpensNothing) {
  qxtest::MemberView view(1, kFamily);
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.dialog);
    auto closed = std::make_unique<doc::DeclarationModel>(760);
    EveryKind handed(*closed, 760, doc::DeclarationRef(closed.get(), true));
    CBoxField box;
    Describe(box, r);
    box.HandOver(handed.kinds[r.reads - 1]);
    closed.reset();
    std::unique_ptr<CEditEx> edit = r.make(box, view.Host());
    plain.clear();
    messages.shown.clear();
    ModalWatch watch;
    r.open(*edit);
    EXPECT_EQ(watch.opened, 0);
    EXPECT_EQ(plain.size() + messages.shown.size(), 1u);
  }
}

// A record shorter than the dialog's block: the dialog sees only what the record holds and its OK
// writes back no more, leaving the bytes after the record alone.
TEST_F(HandedKinds, AShortRecordGetsBackNoMoreThanItHolds) {
  qxtest::MemberView view(1, kFamily);
  constexpr std::size_t kRecordSize = 6, kGuard = 8;  // the dialog's block is 10 bytes
  std::vector<std::uint8_t> area(kRecordSize + kGuard, 0x11);
  std::fill(area.begin() + kRecordSize, area.end(), std::uint8_t{0xEE});
  qxtest::TestBytes areaBytes(area);
  CBoxField box;
  box.NombreVent = "IDD_DECCOMP";
  box.StrValidac = "B1*5";
  box.ApplyFormatSpec();
  box.HandOver(ui::RecordBytes{doc::BindBytes(areaBytes, 0, kRecordSize)});
  CSubDialogEdit edit(&box, view.Host());
  bool sawGuard = true;
  qxtest::WhenModal([&](QWidget* m) {
    auto* d = dynamic_cast<ui::IAnnexDialog*>(m);
    ASSERT_NE(d, nullptr);
    const std::span<std::uint8_t> block = d->AnnexBlock();
    sawGuard = std::find(block.begin(), block.end(), std::uint8_t{0xEE}) != block.end();
    std::fill(block.begin(), block.end(), std::uint8_t{'1'});
    d->Dialog().done(ui::IDOK);
  });
  edit.OpenSubDialog();
  EXPECT_FALSE(sawGuard);
  EXPECT_EQ(std::count(area.begin(), area.end(), std::uint8_t{'1'}), static_cast<std::ptrdiff_t>(kRecordSize));
  EXPECT_TRUE(std::all_of(area.begin() + kRecordSize, area.end(), [](std::uint8_t b) { return b == 0xEE; }));
}

TEST_F(HandedKinds, AListReadsOnlyALinkForItsTargetAndFilter) {
  std::vector<std::uint8_t> fields(20, 0);
  fields[18] = '2';
  fields[19] = '8';
  qxtest::TestBytes target(fields);
  ui::LookupLink link{doc::BindBytes(target, 0, 18), doc::BindBytes(target, 18, 2)};
  std::vector<std::uint8_t> bytes(64, 0x5A);
  EveryKind every(bytes, {});
  for (std::size_t kind = kRecord; kind <= kModuleBinding; ++kind) {
    CBoxField box;
    box.StrValidac = "L2";
    box.ApplyFormatSpec();
    box.HandOver(kind == kLink ? ui::Handing(&link) : every.kinds[kind - 1]);
    CListaEdit e(&box, &annextest::LocalDatabase::Get());
    EXPECT_EQ(e.Link(), kind == kLink ? &link : nullptr) << kind;
  }
  // A dialog's own list is handed its link, and reads it; a link put in the box's option without
  // being handed is read as nothing.
  CBoxField box;
  box.StrValidac = "L2";
  box.ApplyFormatSpec();
  CListaEdit e(&box, &annextest::LocalDatabase::Get());
  e.HandOver(&link);
  EXPECT_EQ(e.Link(), &link);
  CBoxField plain;
  plain.StrValidac = "L2";
  plain.ApplyFormatSpec();
  plain.option = &link;
  CListaEdit unnamed(&plain, &annextest::LocalDatabase::Get());
  EXPECT_EQ(unnamed.Link(), nullptr);
}

}  // namespace
