/*
 * Runs the family data wizard: five pages that edit one working block, and a dialog for a single
 * descendant that edits a copy of one entry. The wizard's constructor copies the document's
 * records into the block, the pages bind their controls to it, and the later pages reload when
 * shown because an earlier one may have changed what they depend on. Civil status, the joint flag
 * and the child marks decide which fields are enabled. Accept settles pending values and validates
 * before OK or Finish goes through; the declaration's records are written only in CopyBack.
 */
#include "wizards/datos_fam.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "checks/validation_helper.h"
#include "data/doc/reference.h"
#include "data/doc/renta_doc.h"  // AgeAtDate
#include "data/util/utilities.h"
#include "platform/icons.h"
#include "platform/strings.h"
#include "ui/box_edit.h"
#include "ui/keyboard_focus.h"
#include "ui/lista_edit.h"
#include "ui/messages.h"
#include "ui/sel_str_edit.h"
#include "ui/typed_opening.h"
#include "wizards/comprobacion_dlg.h"

namespace famwiz {
namespace {

using ui::Ctl;
namespace FW = f100::family_wizard;
constexpr int kCorregir = 8;
// Day, month and year as eight digits. It is the date at which ages are taken when nobody died
// earlier, and is itself refused as a date of death.
constexpr const char* kYearEnd = "31122003";
constexpr const char* kCommunityChangeCode = "WIN960";
constexpr const char* kDiscardChildCode = "WIN1171";  // the child typed is thrown away: continue?
constexpr int kStrDiscardNew = 98006;  // "¿Abandonar la nueva declaración? ..."
// What ends 100R016 in each kind of return: an individual one admits no exception, a joint one
// that of the members of the family unit.
constexpr int kStrOwnReturn = 99920, kStrUnlessInTheUnit = 192;
constexpr int kAscRows = 4, kAscColumns = 6;

// A field of a record that lies `base` bytes into the working block.
template <class F>
constexpr F At(std::size_t base, F f) {
  // `f` is a copy, so the record's own field keeps its offset. A field at offset 20 in the record
  // becomes one at `base` + 20 in the block.
  f.off += base;
  return f;
}
constexpr std::size_t kDesc = work::kDescendants, kAsc = work::kAscendants;

// Makes an own, terminated copy: the raw view has a length but no end mark, so a function taking a
// C string would read on past the field.
std::string Str(const void* rec, blocks::Text t) { return std::string(t.raw(rec)); }
int ReadInt(std::string_view text) { return CUtilities::ParseLeadingInt(text, static_cast<int>(text.size())); }

void EnableControl(QWidget* page, int id, bool on) {
  if (QWidget* w = ui::FindControl(page, id)) w->setEnabled(on);
}

// -------------------------------------------------------------------- personal page (IDD 72)

using C1 = CDatosFam1;
constexpr int kCivilGroup = 96100, kPersonsGroup = 96101, kMinorGroup = 96102;
// Rows and columns of a control with a group count inside that group, which is why they start
// again at 0. The four civil marks are separate boxes with a field each, so keeping just one of
// them set is the work of OnEditValueChanged and StoreCivilStatus.
const ui::ControlDef kPersonalControls[] = {
    {.id = kCivilGroup, .kind = Ctl::GroupBox, .textId = 96010, .row = 0, .col = 0, .colSpan = 3},
    {.id = C1::kSingle, .kind = Ctl::Box, .row = 0, .col = 0, .group = kCivilGroup, .field = work::CivilMark(0),
     .options = ui::kOptMemberEditable},
    {.kind = Ctl::Static, .textId = 96011, .row = 0, .col = 1, .group = kCivilGroup},
    {.id = C1::kMarried, .kind = Ctl::Box, .row = 0, .col = 2, .group = kCivilGroup, .field = work::CivilMark(1),
     .options = ui::kOptMemberEditable},
    {.kind = Ctl::Static, .textId = 96012, .row = 0, .col = 3, .group = kCivilGroup},
    {.id = C1::kWidowed, .kind = Ctl::Box, .row = 1, .col = 0, .group = kCivilGroup, .field = work::CivilMark(2),
     .options = ui::kOptMemberEditable},
    {.kind = Ctl::Static, .textId = 96013, .row = 1, .col = 1, .group = kCivilGroup},
    {.id = C1::kSeparated, .kind = Ctl::Box, .row = 1, .col = 2, .group = kCivilGroup, .field = work::CivilMark(3),
     .options = ui::kOptMemberEditable},
    {.kind = Ctl::Static, .textId = 96014, .row = 1, .col = 3, .group = kCivilGroup},
    {.id = kMinorGroup, .kind = Ctl::GroupBox, .textId = 96015, .row = 1, .col = 0, .colSpan = 3},
    {.id = C1::kMinorNo, .kind = Ctl::Radio, .textId = 96016, .row = 0, .col = 0, .group = kMinorGroup,
     .field = work::MinorAnswer, .radioGroup = 1, .code = 0},
    {.id = C1::kMinorYes, .kind = Ctl::Radio, .textId = 96017, .row = 0, .col = 1, .group = kMinorGroup,
     .field = work::MinorAnswer, .radioGroup = 1, .code = 1},
    {.id = C1::kOtherParent, .kind = Ctl::Box, .row = 2, .col = 0, .field = P::OtherParentDied},
    {.kind = Ctl::Static, .textId = 96018, .row = 2, .col = 1, .colSpan = 2},
    {.id = kPersonsGroup, .kind = Ctl::GroupBox, .row = 3, .col = 0, .colSpan = 3},
    {.kind = Ctl::Static, .textId = 96019, .row = 0, .col = 1, .group = kPersonsGroup},
    {.kind = Ctl::Static, .textId = 96020, .row = 0, .col = 2, .group = kPersonsGroup},
    {.kind = Ctl::Static, .textId = 96021, .row = 1, .col = 0, .group = kPersonsGroup},
    {.id = C1::kDeclNif, .kind = Ctl::Edit, .row = 1, .col = 1, .group = kPersonsGroup, .width = 9, .field = P::Nif(0)},
    {.id = C1::kSpouseNif, .kind = Ctl::Edit, .row = 1, .col = 2, .group = kPersonsGroup, .width = 9,
     .field = P::Nif(1)},
    {.kind = Ctl::Static, .textId = 96022, .row = 2, .col = 0, .group = kPersonsGroup},
    {.id = C1::kDeclBirth, .kind = Ctl::Date, .row = 2, .col = 1, .group = kPersonsGroup, .width = 8,
     .field = P::DeclarantBirth, .options = ui::kOptMemberEditable},
    {.id = C1::kSpouseBirth, .kind = Ctl::Date, .row = 2, .col = 2, .group = kPersonsGroup, .width = 8,
     .field = P::SpouseBirth, .options = ui::kOptMemberEditable},
    {.kind = Ctl::Static, .textId = 96023, .row = 3, .col = 0, .group = kPersonsGroup},
    {.id = C1::kDeclDisability, .kind = Ctl::Lista, .row = 3, .col = 1, .group = kPersonsGroup, .width = 1,
     .field = P::Disability(0), .options = ui::kOptMemberEditable, .table = "CLAVMINE.TAB"},
    {.id = C1::kSpouseDisability, .kind = Ctl::Lista, .row = 3, .col = 2, .group = kPersonsGroup, .width = 1,
     .field = P::Disability(1), .options = ui::kOptMemberEditable, .table = "CLAVMINE.TAB"},
    {.kind = Ctl::Static, .textId = 96024, .row = 4, .col = 0, .colSpan = 2},
    {.id = C1::kDeath, .kind = Ctl::Date, .row = 4, .col = 2, .width = 8, .field = P::DeclarantDeath,
     .options = ui::kOptMemberEditable},
    {.kind = Ctl::Static, .textId = 96025, .row = 5, .col = 0, .colSpan = 2},
    {.id = C1::kNonResident, .kind = Ctl::Box, .row = 5, .col = 2, .field = work::PageNonResident,
     .options = ui::kOptMemberEditable},
};
const ui::DialogTemplate kPersonalTemplate{.id = 72, .captionId = 96000, .controls = kPersonalControls,
                                           .helpTopic = 61};

// -------------------------------------------------------------------- descendants page (IDD 265)

// Control ids column by column (H1, H2, name, NIF, birth, adoption, disability, link, other
// situations, income, own return, death), rows 1 to 12.
constexpr int kDescendantIds[CDescendientes::kColumns][CDescendientes::kRows] = {
    {24654, 24655, 24656, 24657, 24658, 24659, 24660, 24661, 24662, 24663, 24664, 24665},
    {392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 403},
    {434, 548, 610, 669, 707, 747, 782, 809, 831, 852, 832, 853},
    {415, 540, 603, 663, 702, 741, 778, 805, 829, 850, 830, 851},
    {450, 556, 618, 675, 712, 752, 785, 813, 833, 854, 834, 855},
    {517, 591, 648, 694, 732, 770, 802, 825, 858, 870, 859, 873},
    {467, 567, 626, 680, 717, 756, 789, 817, 837, 856, 838, 857},
    {481, 575, 633, 684, 721, 760, 793, 820, 841, 860, 842, 861},
    {503, 583, 640, 689, 726, 764, 798, 822, 844, 864, 845, 865},
    {516, 590, 647, 693, 731, 769, 801, 824, 846, 868, 847, 869},
    {532, 596, 656, 697, 735, 775, 803, 826, 848, 872, 849, 871},
    {451, 557, 619, 676, 713, 753, 786, 814, 835, 862, 836, 863},
};
struct Column {
  Ctl kind;
  int width;
  ui::FieldRef field;
  int heading;
};
const Column kDescendantColumns[CDescendientes::kColumns] = {
    {Ctl::Box, 1, At(kDesc, D::H1), 96030},         {Ctl::Box, 1, At(kDesc, D::H2), 96031},
    {Ctl::Custom, 15, At(kDesc, D::GivenName), 96032}, {Ctl::Edit, 9, At(kDesc, D::Nif), 96033},
    {Ctl::Date, 8, At(kDesc, D::BirthDate), 96022}, {Ctl::Date, 8, At(kDesc, D::AdoptionDate), 96035},
    {Ctl::Edit, 1, At(kDesc, D::Disability), 96036}, {Ctl::Edit, 1, At(kDesc, D::Link), 96037},
    {Ctl::Edit, 1, At(kDesc, D::Situation), 96038}, {Ctl::Box, 1, At(kDesc, D::Income), 96039},
    {Ctl::Box, 1, At(kDesc, D::OwnReturn), 96040},  {Ctl::Box, 1, At(kDesc, D::DeathFlag), 96041},
};

// Copies a table of ids to a flat list: the control of column c and row r ends up at c * rows + r,
// so with 4 rows column 2, row 1 is item 9.
std::vector<int> ColumnOrder(const int* ids, int columns, int rows) { return {ids, ids + columns * rows}; }

const std::vector<ui::ControlDef>& DescendantControls() {
  static const std::vector<ui::ControlDef> controls = [] {
    std::vector<ui::ControlDef> v;
    for (int c = 0; c < CDescendientes::kColumns; ++c) {
      const Column& col = kDescendantColumns[c];
      v.push_back({.kind = Ctl::Static, .textId = col.heading, .row = 0, .col = c});
      for (int r = 0; r < CDescendientes::kRows; ++r)
        v.push_back({.id = kDescendantIds[c][r], .kind = col.kind, .row = 1 + r, .col = c, .width = col.width,
                     .field = col.field});
    }
    v.push_back({.kind = Ctl::Static, .textId = 96042, .row = 13, .col = 0, .colSpan = CDescendientes::kColumns});
    v.push_back({.kind = Ctl::Static, .textId = 96043, .row = 14, .col = 0, .colSpan = CDescendientes::kColumns});
    return v;
  }();
  return controls;
}
const ui::DialogTemplate& DescendantTemplate() {
  static const ui::DialogTemplate t{.id = 265, .captionId = 96001, .controls = DescendantControls(), .helpTopic = 58};
  return t;
}
const ui::RowLayout& DescendantRows() {
  // The table is read as one run of 12 * 12 = 144 ids, column by column. Row r starts `stride` * r
  // bytes after the first entry, so the row count, the column count and the id table have to
  // change together.
  static const ui::RowLayout rows{.rows = CDescendientes::kRows, .columns = CDescendientes::kColumns,
                                  .first = static_cast<unsigned>(kDesc), .stride = D::kSize,
                                  .cells = std::span<const int>(&kDescendantIds[0][0], 144)};
  return rows;
}

// The name field of a descendant row: Delete removes the descendant, anything else opens the dialog.
class CDescendantNameEdit : public CSelStrEdit {
 public:
  CDescendantNameEdit(int row, QWidget* parent) : CSelStrEdit(15, "IDD_DATOSHIJO", row, parent) {
    // Done in the body because `link_`, a member of this class, doesn't exist yet while the base
    // class is constructed. The single byte bound here carries no data of the descendant.
    HandOver(ui::RecordBytes{doc::BindBytes(link_, 0, 1)});
  }
  bool dialogEditable = true;

 private:
  // The row link: the opener finds the row by the edit's row index.
  doc::WorkingCopy link_{"descendant row link", 1};
};

// -------------------------------------------------------------------- descendant dialog (IDD 71)

using CH = CDatoshijoDlg;
// The fields here are offsets into one descendant entry, not into the block, as the dialog works
// on a copy. Typed walks this table too, so a field added here also counts for the question on
// Cancel.
const ui::ControlDef kChildControls[] = {
    {.kind = Ctl::Static, .textId = 96080, .row = 0, .col = 0},
    {.id = CH::kGiven, .kind = Ctl::Alfa, .row = 0, .col = 1, .width = 15, .field = D::GivenName},
    {.kind = Ctl::Static, .textId = 96081, .row = 1, .col = 0},
    {.id = CH::kSurname1, .kind = Ctl::Alfa, .row = 1, .col = 1, .width = 15, .field = D::Surname1},
    {.kind = Ctl::Static, .textId = 96082, .row = 2, .col = 0},
    {.id = CH::kSurname2, .kind = Ctl::Alfa, .row = 2, .col = 1, .width = 15, .field = D::Surname2},
    {.kind = Ctl::Static, .textId = 96083, .row = 3, .col = 0},
    {.id = CH::kNif, .kind = Ctl::Edit, .row = 3, .col = 1, .width = 9, .field = D::Nif},
    {.kind = Ctl::Static, .textId = 96022, .row = 4, .col = 0},
    {.id = CH::kBirth, .kind = Ctl::Date, .row = 4, .col = 1, .width = 8, .field = D::BirthDate},
    {.kind = Ctl::Static, .textId = 96023, .row = 5, .col = 0},
    {.id = CH::kDisability, .kind = Ctl::Lista, .row = 5, .col = 1, .width = 1, .field = D::Disability,
     .table = "CLAVMINE.TAB"},
    {.kind = Ctl::Static, .textId = 96037, .row = 6, .col = 0},
    {.id = CH::kLink, .kind = Ctl::Lista, .row = 6, .col = 1, .width = 1, .field = D::Link, .table = "VINCESPE.TAB"},
    {.kind = Ctl::Static, .textId = 96038, .row = 7, .col = 0},
    {.id = CH::kSituation, .kind = Ctl::Lista, .row = 7, .col = 1, .width = 1, .field = D::Situation,
     .table = "OTRSITUE.TAB"},
    {.kind = Ctl::Static, .textId = 96084, .row = 8, .col = 0},
    {.id = CH::kAdoption, .kind = Ctl::Date, .row = 8, .col = 1, .width = 8, .field = D::AdoptionDate},
    {.kind = Ctl::Static, .textId = 96088, .row = 9, .col = 0, .colSpan = 2},
    {.kind = Ctl::Static, .textId = 96085, .row = 10, .col = 0},
    {.id = CH::kIncome, .kind = Ctl::Box, .row = 10, .col = 1, .field = D::Income},
    {.kind = Ctl::Static, .textId = 96086, .row = 11, .col = 0},
    {.id = CH::kOwnReturn, .kind = Ctl::Box, .row = 11, .col = 1, .field = D::OwnReturn},
    {.kind = Ctl::Static, .textId = 96087, .row = 12, .col = 0},
    {.id = CH::kDeath, .kind = Ctl::Date, .row = 12, .col = 1, .width = 8, .field = D::DeathDate},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = 13, .col = 0},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = 13, .col = 1},
};
const ui::DialogTemplate kChildTemplate{.id = 71, .captionId = 96005, .controls = kChildControls, .helpTopic = 58};

// -------------------------------------------------------------------- ascendants page (IDD 268)

constexpr int kAscendantIds[6][4] = {{1427, 1430, 1433, 1435}, {1437, 1440, 1442, 1444}, {1447, 1449, 1452, 1454},
                                     {1456, 1459, 1462, 1465}, {1467, 1469, 1472, 1473}, {1474, 1476, 1478, 1480}};
struct AscColumn {
  Ctl kind;
  int width;
  ui::FieldRef field;
  int heading;
  const char* table;
};
const AscColumn kAscendantColumns[6] = {
    {Ctl::Edit, 9, At(kAsc, A::Nif), 96033, nullptr},
    {Ctl::Alfa, 33, At(kAsc, A::Name), 96050, nullptr},
    {Ctl::Date, 8, At(kAsc, A::BirthDate), 96022, nullptr},
    {Ctl::Lista, 1, At(kAsc, A::Disability), 96036, "CLAVMINE.TAB"},
    {Ctl::Lista, 1, At(kAsc, A::Link), 96037, "VINESASE.TAB"},
    {Ctl::Double, 1, At(kAsc, A::Cohabitation), 96051, nullptr},
};
const std::vector<ui::ControlDef>& AscendantControls() {
  static const std::vector<ui::ControlDef> controls = [] {
    std::vector<ui::ControlDef> v;
    for (int c = 0; c < 6; ++c) {
      const AscColumn& col = kAscendantColumns[c];
      v.push_back({.kind = Ctl::Static, .textId = col.heading, .row = 0, .col = c});
      for (int r = 0; r < 4; ++r)
        v.push_back({.id = kAscendantIds[c][r], .kind = col.kind, .row = 1 + r, .col = c, .width = col.width,
                     .field = col.field, .options = ui::kOptMemberEditable,
                     .table = col.table});
    }
    v.push_back({.kind = Ctl::Static, .textId = 96052, .row = 5, .col = 0, .colSpan = 6});
    return v;
  }();
  return controls;
}
const ui::DialogTemplate& AscendantTemplate() {
  static const ui::DialogTemplate t{.id = 268, .captionId = 96002, .controls = AscendantControls(), .helpTopic = 59};
  return t;
}
const ui::RowLayout& AscendantRows() {
  static const ui::RowLayout rows{.rows = 4, .columns = 6, .first = static_cast<unsigned>(kAsc), .stride = A::kSize,
                                  .cells = std::span<const int>(&kAscendantIds[0][0], 24)};
  return rows;
}

// -------------------------------------------------------------------- additional data page (IDD 1757)

// Ids per vector (male, female, prolonged, mobility) and holder 2..5.
constexpr int kMarkIds[4][4] = {
    {24588, 24590, 24594, 24596}, {24589, 24591, 24595, 24597}, {24592, 24593, 0, 0}, {24600, 24601, 24602, 24603}};
constexpr int kWorkerIds[4] = {465, 492, 479, 502};
// Runs parallel to kMarkIds: MarkId finds the vector here and uses the same index there, so both
// orders have to agree. In the id table a 0 stands for a holder without a box.
constexpr std::size_t kVectors[4] = {FW::kMale, FW::kFemale, FW::kProlonged, FW::kMobility};
constexpr int kSexGroup = 96103, kProlongedGroup = 96104, kWorkerGroup = 96105, kMobilityGroup = 96106;
// Column h belongs to holder 2 + h: the declarant is 2, the spouse 3 and the children 4 and 5.
// Holder 1, the family unit, has no box here, and Accept fills its marks.
const std::vector<ui::ControlDef>& AdditionalControls() {
  static const std::vector<ui::ControlDef> controls = [] {
    std::vector<ui::ControlDef> v;
    const int heads[4] = {96019, 96020, 96068, 96069};
    const int groups[4] = {kSexGroup, kProlongedGroup, kWorkerGroup, kMobilityGroup};
    const int groupText[4] = {96060, 96063, 96065, 96066};
    for (int g = 0; g < 4; ++g) {
      v.push_back({.id = groups[g], .kind = Ctl::GroupBox, .textId = groupText[g], .row = g, .col = 0});
      // Only the declarant and the spouse can go on working past 65.
      for (int h = 0; h < (groups[g] == kProlongedGroup ? 2 : 4); ++h)
        v.push_back({.kind = Ctl::Static, .textId = heads[h], .row = 0, .col = 1 + h, .group = groups[g]});
    }
    for (int s = 0; s < 2; ++s) {
      v.push_back({.kind = Ctl::Static, .textId = 96061 + s, .row = 1 + s, .col = 0, .group = kSexGroup});
      for (int h = 0; h < 4; ++h)
        v.push_back({.id = kMarkIds[s][h], .kind = Ctl::Box, .row = 1 + s, .col = 1 + h, .group = kSexGroup,
                     .field = work::Mark(kVectors[s], 2 + h)});
    }
    v.push_back({.kind = Ctl::Static, .textId = 96064, .row = 1, .col = 0, .group = kProlongedGroup});
    for (int h = 0; h < 2; ++h)
      v.push_back({.id = kMarkIds[2][h], .kind = Ctl::Box, .row = 1, .col = 1 + h, .group = kProlongedGroup,
                   .field = work::Mark(FW::kProlonged, 2 + h)});
    // Worker keys count their holders from 0 where the marks count from 2, so child 2 is holder 5
    // for the marks and key 3 here.
    for (int h = 0; h < 4; ++h)
      v.push_back({.id = kWorkerIds[h], .kind = Ctl::Lista, .row = 1, .col = 1 + h, .group = kWorkerGroup, .width = 1,
                   .field = P::WorkerKey(h), .table = "CLATAMIE.TAB"});
    v.push_back({.kind = Ctl::Static, .textId = 96067, .row = 1, .col = 0, .group = kMobilityGroup});
    for (int h = 0; h < 4; ++h)
      v.push_back({.id = kMarkIds[3][h], .kind = Ctl::Box, .row = 1, .col = 1 + h, .group = kMobilityGroup,
                   .field = work::Mark(FW::kMobility, 2 + h)});
    return v;
  }();
  return controls;
}
const ui::DialogTemplate& AdditionalTemplate() {
  static const ui::DialogTemplate t{.id = 1757, .captionId = 96003, .controls = AdditionalControls()};
  return t;
}

// -------------------------------------------------------------------- region page (IDD 17)

const std::vector<ui::ControlDef>& RegionControls() {
  static const std::vector<ui::ControlDef> controls = [] {
    std::vector<ui::ControlDef> v;
    const int labels[5] = {96070, 96019, 96020, 96068, 96069};
    // k is the holder throughout this page: 0 the joint declaration, 1 the declarant, 2 the
    // spouse, 3 and 4 the children. Name and code of one k form a pair, and the code can't be
    // typed since it follows the name picked from the list.
    for (int k = 0; k < 5; ++k) {
      v.push_back({.kind = Ctl::Static, .textId = labels[k], .row = k, .col = 0});
      v.push_back({.id = CComauto::kNameIds[k], .kind = Ctl::Lista, .row = k, .col = 1, .width = 30,
                   .field = P::RegionName(k), .options = ui::kOptMemberEditable, .table = "COMAUTOE.TAB"});
      v.push_back({.id = CComauto::kCodeIds[k], .kind = Ctl::Edit, .row = k, .col = 2, .width = 2,
                   .field = P::RegionCode(k), .options = ui::kOptDisabled | ui::kOptReadOnly});
    }
    return v;
  }();
  return controls;
}
const ui::DialogTemplate& RegionTemplate() {
  static const ui::DialogTemplate t{.id = 17, .captionId = 96004, .controls = RegionControls()};
  return t;
}

}  // namespace

// ==================================================================== CDatosFam1

CDatosFam1::CDatosFam1(CDatosFam& wizard) : CTemplatePropPg(kPersonalTemplate), wizard_(wizard), binding_(this, kPersonalTemplate) {}

bool CDatosFam1::OnSetActive() {
  const bool r = CTemplatePropPg::OnSetActive();
  wizard_.KeyboardToStep(*this);
  return r;
}

// Gives the first empty field among NIF and birth date, the declarant's before the spouse's,
// passing over those the user can't type in. An empty date may still show its slashes, so they are
// removed before the test.
QWidget* CDatosFam1::FieldToFill() {
  for (const int id : {kDeclNif, kDeclBirth, kSpouseNif, kSpouseBirth})
    if (auto* e = Item<QLineEdit>(id); e && e->isEnabled() && !e->isReadOnly()) {
      QString shown = e->text();
      if (shown.remove(u'/').trimmed().isEmpty()) return e;
    }
  return nullptr;
}

// The page edits copies for the non-resident mark, the minor children answer and the civil status.
// They are derived from the stored values before the binding, and the stored values follow later
// through the handlers.
void CDatosFam1::OnInitDialog() {
  CTemplatePropPg::OnInitDialog();
  Block& b = wizard_.Work();
  work::PageNonResident.set(b.data(), work::NonResident.get(b.data()));
  work::MinorAnswer.set(b.data(), P::MinorChildren.get(Personal(b)) == 1 ? 1 : 0);
  const int status = std::min<int>(P::CivilStatus.get(Personal(b)), 3);
  for (int s = 0; s < 4; ++s) work::CivilMark(s).set(b.data(), s == status ? 1 : 0);
  binding_.Bind(b);
  for (int id : {kMinorNo, kMinorYes})
    if (auto* r = Item<QAbstractButton>(id)) connect(r, &QAbstractButton::clicked, this, [this] { OnMinorChildrenClicked(); });
  RefreshControls();
  Reload();
}

void CDatosFam1::Enable(int id, bool on) { EnableControl(this, id, on); }

// Turns the four marks into the one status number. Later tests overrule earlier ones, and the
// widowed mark is cleared on the way: single with widowed gives 0, since the mark is gone before
// its own test, and widowed with separated gives 2, then 3. Without any mark the stored status
// stays.
void CDatosFam1::StoreCivilStatus() {
  std::uint8_t* w = wizard_.Work().data();
  std::uint8_t* p = Personal(wizard_.Work());
  if (work::CivilMark(0).get(w)) {
    P::CivilStatus.set(p, 0);
    work::CivilMark(2).set(w, 0);
  }
  if (work::CivilMark(1).get(w)) P::CivilStatus.set(p, 1);
  if (work::CivilMark(2).get(w)) P::CivilStatus.set(p, 2);
  if (work::CivilMark(3).get(w)) {
    P::CivilStatus.set(p, 3);
    work::CivilMark(2).set(w, 0);
  }
  Reload();
}

// Brings the derived birth years and the enabled state of the page in line with the block. It
// reads the marks for the marriage but the stored status for the other parent, so StoreCivilStatus
// has to run first after a change of marks.
void CDatosFam1::RefreshControls() {
  Block& b = wizard_.Work();
  std::uint8_t* p = Personal(b);
  // The years are emptied first, so a date that was erased leaves no old year behind. Of 05031960
  // the year is the four digits from position 4, 1960.
  P::BirthYear(0).clear(p, '\0');
  P::BirthYear(1).clear(p, '\0');
  if (!P::DeclarantBirth.isAbsent(p)) P::BirthYear(0).set(p, P::DeclarantBirth.raw(p).substr(4, 4));
  if (!P::SpouseBirth.isAbsent(p)) P::BirthYear(1).set(p, P::SpouseBirth.raw(p).substr(4, 4));
  const bool married = work::CivilMark(1).get(b.data()) != 0;
  const bool nonResident = work::PageNonResident.get(b.data()) != 0;
  // A joint declaration has no date of death: the field is closed and its value wiped. The other
  // parent's mark is closed and reset for a married declarant. An individual declaration goes the
  // opposite way: the date is open, while the minor children answer and the other parent are
  // closed.
  if (wizard_.Joint()) {
    Enable(kDeath, false);
    P::DeclarantDeath.clear(p, '\0');
    Enable(kMinorNo, true);
    Enable(kMinorYes, true);
    const bool status1 = P::CivilStatus.get(p) == 1;
    Enable(kOtherParent, !status1);
    if (status1) P::OtherParentDied.set(p, 0);
  } else {
    Enable(kDeath, true);
    Enable(kOtherParent, false);
    Enable(kMinorNo, false);
    Enable(kMinorYes, false);
  }
  const bool spouseOn = married && !nonResident;
  Enable(kSpouseDisability, spouseOn);
  Enable(kSpouseBirth, spouseOn);
  // The spouse's NIF is treated apart from the other spouse fields: with a non-resident mark it
  // keeps the state it has, without that mark and without a marriage it closes, and the separated
  // mark below closes it in the end.
  if (spouseOn) Enable(kSpouseNif, true);
  else if (!nonResident) Enable(kSpouseNif, false);
  Enable(kNonResident, married && !wizard_.Joint());
  if (work::CivilMark(3).get(b.data())) Enable(kSpouseNif, false);
  wizard_.ClearUnusedMemberData();
  // Has to come last: the lines above may have enabled these fields, and outside the step by step
  // run they are only shown.
  if (!wizard_.StepByStep())
    for (int id : {kSingle, kMarried, kWidowed, kSeparated, kMinorNo, kMinorYes, kNonResident, kDeath}) Enable(id, false);
  Reload();
}

bool CDatosFam1::HasChildMembers() const { return wizard_.FindChild1Entry(-1) >= 0 || wizard_.FindChild2Entry(-1) >= 0; }

// A civil mark replaces the other three and may drop the spouse's data; a non-resident mark
// empties the spouse's region, birth, disability and worker key. For other ids only the clean-up
// and the reload are done.
int CDatosFam1::OnEditValueChanged(int id) {
  Block& b = wizard_.Work();
  std::uint8_t* w = b.data();
  std::uint8_t* p = Personal(b);
  const int markOf[4] = {kSingle, kMarried, kWidowed, kSeparated};
  const int* found = std::find(std::begin(markOf), std::end(markOf), id);
  if (found != std::end(markOf)) {
    const int status = static_cast<int>(found - markOf);
    if (status != 1) {
      // Anything in this list recorded for the spouse counts. The question comes only if the
      // stored status is still married, which this point can tell because StoreCivilStatus runs
      // further down.
      const bool spouseData = !Blank(P::WorkerKey(1).get(p)) || !P::RegionCode(2).isAbsent(p) ||
                              !P::RegionName(2).isAbsent(p) || !P::SpouseBirth.isAbsent(p) ||
                              !Blank(P::Disability(1).get(p)) || !P::Nif(1).isAbsent(p) ||
                              !P::BirthYear(1).isAbsent(p);
      // Corregir keeps the marriage: the keyboard stays in the mark typed, for another answer.
      if (P::CivilStatus.get(p) == 1 && spouseData &&
          ui::ShowFinding(GetDlgItem(id), QStringLiteral("100P017"), platform::kIconHand) == kCorregir) {
        work::CivilMark(status).set(w, 0);
        Reload();
        return 1;
      }
      P::SpouseBirth.clear(p, '\0');
      work::PageNonResident.set(w, 0);
      if (status == 0) work::NonResident.set(w, 0);
    }
    for (int s = 0; s < 4; ++s) work::CivilMark(s).set(w, s == status ? 1 : 0);
    Reload();
    wizard_.ClearUnusedMemberData();
    StoreCivilStatus();
    RefreshControls();
    if (QWidget* m = GetDlgItem(id)) m->setFocus();
  } else if (id == kNonResident) {
    // The spouse is Region(2) but index 1 of the birth years, disabilities and worker keys. The
    // joint region goes too when the answer on minor children is no.
    if (work::PageNonResident.get(w)) {
      work::NonResident.set(w, 1);
      P::Region(2).clear(p);
      if (work::MinorAnswer.get(w) == 0) P::Region(0).clear(p);
      P::BirthYear(1).clear(p, '\0');
      P::SpouseBirth.clear(p, '\0');
      P::Disability(1).set(p, 0);
      P::WorkerKey(1).set(p, 0);
    }
    work::NonResident.set(w, work::PageNonResident.get(w));
    RefreshControls();
  }
  wizard_.ClearUnusedMemberData();
  Reload();
  return 1;
}

// Taking a mark away can't leave the group without one, so it falls back to single. The status is
// stored before the call to OnEditValueChanged, which therefore no longer finds a marriage and
// doesn't ask about the spouse's data.
int CDatosFam1::OnEditValueCleared(int id) {
  if (id == kSingle || id == kMarried || id == kWidowed || id == kSeparated) {
    std::uint8_t* w = wizard_.Work().data();
    for (int s = 0; s < 4; ++s) work::CivilMark(s).set(w, s == 0 ? 1 : 0);
    StoreCivilStatus();
    OnEditValueChanged(kSingle);
  }
  return 1;
}

// The radio's state reaches the block through Store, so that has to come before the answer is
// read. Answering no while children are marked as members brings a message, but the answer is
// kept.
void CDatosFam1::OnMinorChildrenClicked() {
  binding_.Store();
  std::uint8_t* w = wizard_.Work().data();
  const std::uint8_t answer = work::MinorAnswer.get(w);
  if (answer == 0 && HasChildMembers()) wizard_.Show("100R137", platform::kIconAsterisk);
  P::MinorChildren.set(Personal(wizard_.Work()), answer);
  if (answer == 0) wizard_.ClearUnusedMemberData();
  Reload();
  RefreshControls();
}

// Checks the field just left and sends the keyboard back if its value is refused. Nothing is
// checked when no widget of the program has the focus or when it moves to the control with id 2,
// so a wrong value can't hold the user there.
int CDatosFam1::OnEditKillFocus(int id) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || id == 2 || ui::ControlId(focus) == 2) return 1;
  std::uint8_t* p = Personal(wizard_.Work());
  const FieldCheck& check = wizard_.Check();
  auto run = [&](int number, void* value) { return check ? check(number, value) : 1; };
  auto back = [&](int to) {
    if (QWidget* w = GetDlgItem(to)) w->setFocus();
  };
  // The last argument asks for strictly later, so a death on the day of birth is refused as well.
  // With either date missing there is nothing to compare.
  auto deathNotAfterBirth = [&] {
    return !P::DeclarantDeath.isAbsent(p) && !P::DeclarantBirth.isAbsent(p) &&
           !checks::CValidationHelper::IsDateOnOrAfter(P::DeclarantDeath.raw(p), P::DeclarantBirth.raw(p), true);
  };
  switch (id) {
    case kDeclBirth:
    case kSpouseBirth: {
      const blocks::Text date = id == kDeclBirth ? P::DeclarantBirth : P::SpouseBirth;
      if (!run(5, p + date.off)) break;
      RefreshControls();
      if (!date.isAbsent(p) && !run(101, p + date.off + 4)) {
        date.clear(p, '\0');
        back(id);
        break;
      }
      if (id == kDeclBirth && deathNotAfterBirth()) {
        wizard_.Show("100R040", platform::kIconHand);
        P::DeclarantDeath.clear(p, '\0');
        back(id);
      }
      break;
    }
    case kDeath:
      if (P::DeclarantDeath.isAbsent(p)) break;
      wizard_.ClearUnusedMemberData();
      // The last day of 2003 itself isn't taken as a death. Each refusal in this case wipes the
      // date, since a date left behind would go on limiting the ages.
      if (P::DeclarantDeath.raw(p) == kYearEnd) {
        wizard_.Show("WIN005", platform::kIconExclamation);
        P::DeclarantDeath.clear(p, '\0');
        back(id);
      } else if (!run(15, p + P::DeclarantDeath.off)) {
        P::DeclarantDeath.clear(p, '\0');
        back(id);
      } else if (deathNotAfterBirth()) {
        wizard_.Show("100R040", platform::kIconHand);
        P::DeclarantDeath.clear(p, '\0');
        back(id);
      }
      RefreshControls();
      break;
    case kDeclNif:
    case kSpouseNif:
      if (!run(21, p + (id == kDeclNif ? P::Nif(0) : P::Nif(1)).off)) back(id);
      break;
    default: return 1;
  }
  Reload();
  return 1;
}

// ==================================================================== CDescendientes

CDescendientes::CDescendientes(CDatosFam& wizard)
    : CTemplatePropPg(DescendantTemplate()), wizard_(wizard), binding_(this, DescendantTemplate()) {}

int CDescendientes::IdAt(int column, int row) { return kDescendantIds[column][row]; }

QWidget* CDescendientes::CreateCustomControl(const ui::ControlDef& def, QWidget* parent) {
  for (int r = 0; r < kRows; ++r)
    if (def.id == IdAt(2, r)) {
      auto* edit = new CDescendantNameEdit(r, parent);
      edit->SetDlgCtrlID(def.id);
      // Room for the name a user types, beside the button that opens the descendant's dialog.
      ui::FitToContents(edit, {.kind = Ctl::Lista, .width = def.width});
      return edit;
    }
  return nullptr;
}

void CDescendientes::OnInitDialog() {
  CTemplatePropPg::OnInitDialog();
  binding_.Bind(wizard_.Work(), &DescendantRows());
  for (int r = 0; r < kRows; ++r)
    if (auto* e = Item<CSelStrEdit>(IdAt(2, r))) e->CreateDropButton();
  if (wizard_.ShownMember() == 4 || wizard_.ShownMember() == 5) SetChildEditsEnabled(this, 0);
  binding_.Load();
  RefreshEnabledRows();
}

// Reloads on each showing: the answer on minor children, given on the personal page, decides
// whether the child marks are open or erased here.
bool CDescendientes::OnSetActive() {
  const bool r = CTemplatePropPg::OnSetActive();
  binding_.Load();
  RefreshEnabledRows();
  wizard_.KeyboardToStep(*this);
  return r;
}

QWidget* CDescendientes::CellToFill() {
  for (int r = 0; r < kRows; ++r)
    if (auto* name = Item<CDescendantNameEdit>(IdAt(2, r)); name && name->isEnabled() && name->text().trimmed().isEmpty())
      return name;
  return GetDlgItem(IdAt(2, 0));
}

// `button` lets the dialog open, `edit` lets the name be typed in the cell. A child marked H1 or
// H2 gets the first without the second, so its name is changed through the dialog.
void CDescendientes::EnableRow(int row, bool button, bool edit, bool editable) {
  auto* name = Item<CDescendantNameEdit>(IdAt(2, row));
  if (!name) return;
  name->setEnabled(button || edit);
  name->setReadOnly(!edit);
  name->SetNoOpen(!button);
  name->dialogEditable = editable;
}

// Counts the used rows from the top down to the first empty name and leaves one more open for a
// new descendant. With n = 2, rows 0 to 2 are open and rows 3 to 11 closed.
void CDescendientes::RefreshEnabledRows() {
  Block& b = wizard_.Work();
  int n = 0;
  while (n < kRows && D::FullName.raw(DescendantAt(b, n))[0] != 0) ++n;
  for (int r = 0; r < kRows; ++r) {
    const std::uint8_t* e = DescendantAt(b, r);
    if (r <= n) EnableRow(r, true, !D::H1.get(e) && !D::H2.get(e), true);
    else EnableRow(r, false, false, false);
  }
  const bool marks = wizard_.StepByStep() && work::MinorAnswer.get(b.data()) == 1 && wizard_.Joint();
  // In the step by step run a declaration that isn't joint, or where the answer on minor children
  // isn't yes, can't keep child marks, so they are erased in the block and the page reloaded.
  // Outside that run they stay and are only closed.
  if (!marks && wizard_.StepByStep()) {
    for (int r = 0; r < kRows; ++r) {
      D::H1.set(DescendantAt(b, r), 0);
      D::H2.set(DescendantAt(b, r), 0);
    }
    binding_.Load();
  }
  for (int r = 0; r < kRows; ++r) {
    const bool on = marks && (r < kRows - 1 ? r + 1 <= n : r <= n);
    EnableControl(this, IdAt(0, r), on);
    EnableControl(this, IdAt(1, r), on);
    for (int c = 3; c < kColumns; ++c) EnableControl(this, IdAt(c, r), false);
  }
}

int CDescendientes::OnEditKillFocus(int id) {
  for (int r = 0; r < kRows; ++r)
    if (id == IdAt(2, r)) binding_.Load();
  return 0;
}

// There is one child 1 and one child 2 at most, and an entry can't be both. Marking H1 on row 3
// while row 0 has it clears it on row 0, and clears H2 on row 3.
int CDescendientes::OnEditValueChanged(int id) {
  Block& b = wizard_.Work();
  for (int r = 0; r < kRows; ++r) {
    std::uint8_t* e = DescendantAt(b, r);
    if (id == IdAt(0, r) && D::H1.get(e)) {
      if (int other = FindChildEntry(b, 1, r); other >= 0) D::H1.set(DescendantAt(b, other), 0);
      D::H2.set(e, 0);
    } else if (id == IdAt(1, r) && D::H2.get(e)) {
      if (int other = FindChildEntry(b, 2, r); other >= 0) D::H2.set(DescendantAt(b, other), 0);
      D::H1.set(e, 0);
    }
  }
  binding_.Load();
  RefreshEnabledRows();
  return 0;
}

// Removes the descendant and closes the gap, because RefreshEnabledRows takes the first empty name
// as the end of the list. Only clearing a name cell does this.
int CDescendientes::OnEditValueCleared(int id) {
  int row = -1;
  for (int r = 0; r < kRows; ++r)
    if (id == IdAt(2, r)) row = r;
  if (row < 0) return 0;
  Block& b = wizard_.Work();
  std::uint8_t* first = DescendantAt(b, row);
  // For row 3 the eight entries of rows 4 to 11 move up by one. The ranges overlap, hence memmove;
  // for the last row the length is 0 and only the wipe below acts.
  std::memmove(first, first + D::kSize, D::kSize * static_cast<std::size_t>(kRows - 1 - row));
  std::memset(DescendantAt(b, kRows - 1), 0, D::kSize);
  binding_.Load();
  RefreshEnabledRows();
  return 0;
}

// ==================================================================== CDatoshijoDlg

CDatoshijoDlg::CDatoshijoDlg(QWidget* parent, const std::uint8_t* personal, bool joint, bool editable, FieldCheck check)
    : CTemplateDlg(kChildTemplate, parent), joint_(joint), editable_(editable), check_(std::move(check)),
      binder_(this, kChildTemplate) {
  std::memcpy(personal_.data(), personal, P::kSize);
}

// The opener fills the entry before the dialog runs; Exchange(false) brings it into the controls,
// and only then is it remembered as the state Typed compares with.
void CDatoshijoDlg::OnInitDialog() {
  CTemplateDlg::OnInitDialog();
  binder_.SetUpEditors(0);
  binder_.Bind(entry_);
  if (!editable_) CTemplatePropPg::SetChildEditsEnabled(this, 0);
  binder_.Exchange(false);
  std::copy_n(entry_.Bytes().begin(), D::kSize, opened_.begin());
}

// Compares only the fields that have a control, so a recomputed age alone doesn't count as typed.
// Text still in an edit and not yet in the entry is found through its modified flag.
bool CDatoshijoDlg::Typed() const {
  const std::span<const std::uint8_t> now = entry_.Bytes();
  for (const ui::ControlDef& d : kChildControls)
    if (d.field.Bound() && !std::equal(now.begin() + d.field.off, now.begin() + d.field.off + d.field.width,
                                       opened_.begin() + d.field.off))
      return true;
  for (const CEditEx* e : findChildren<CEditEx*>())
    if (e->IsModifiedEx()) return true;
  return false;
}

// The question keeps the child on Return and on Escape: the keyboard goes back where it was.
void CDatoshijoDlg::OnCancel() {
  if (editable_ && Typed()) {
    const QPointer<QWidget> at = focusWidget();
    if (Show(kDiscardChildCode, platform::kIconExclamation) != kAnsAceptar) {
      if (at && at->isVisible()) at->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  CTemplateDlg::OnCancel();
}

int CDatoshijoDlg::Show(const char* code, int icon, const QString& extra) {
  return ui::ShowMessage(this, QString::fromLatin1(code), icon ? icon : platform::kIconHand, extra);
}

void CDatoshijoDlg::Refuse(const char* code, int focus, int icon) {
  Show(code, icon);
  if (QWidget* w = GetDlgItem(focus)) w->setFocus();
}

// Builds "Surname1 Surname2, Given" from padded fields. Above 32 characters only the second
// surname is cut, to 30 less the other two lengths. With 10, 12 and 12 characters the full 37
// exceed the limit, the second surname keeps 8 and the result has 33; if nothing is left for it,
// it drops out.
std::string CDatoshijoDlg::FullName(std::string_view given, std::string_view s1, std::string_view s2) {
  auto trim = [](std::string_view s) { return doc::TrimBlanks(s.substr(0, std::min(s.find('\0'), s.size()))); };
  const std::string g = trim(given), a = trim(s1), b = trim(s2);
  std::string s = trim(a + " " + b) + ", " + g;
  s = doc::TrimBlanks(s);
  if (s.size() > 32) {
    const int keep = 30 - static_cast<int>(a.size()) - static_cast<int>(g.size());
    const std::string cut = keep > 0 ? doc::TrimBlanks(b.substr(0, static_cast<std::size_t>(keep))) : std::string();
    s = a + " " + cut + ", " + g;
  }
  return s;
}

// The age is taken at the earliest of three dates: the descendant's death, the declarant's death
// and the end of 2003. Born on 01/09/1985, with the declarant dead on 10/06/2003, the age is 17
// and not 18. Without a birth date it stays 0.
void CDatoshijoDlg::ComputeAge() {
  std::uint8_t* e = entry_.Edit().data();
  D::Age.set(e, 0);
  if (D::BirthDate.isAbsent(e)) return;
  std::string end = D::DeathDate.isAbsent(e) ? kYearEnd : Str(e, D::DeathDate);
  const std::string limit = P::DeclarantDeath.isAbsent(personal_.data()) ? kYearEnd : Str(personal_.data(), P::DeclarantDeath);
  if (doc::CompareDates(end.c_str(), limit.c_str()) == 1) end = limit;
  D::Age.set(e, doc::CRentaDoc::AgeAtDate(Str(e, D::BirthDate).c_str(), end.c_str()));
}

// Checks the field just left against the others. Some refusals wipe the value, while those shown
// with the asterisk keep it and only move the keyboard. At the end the controls show the entry
// again, with whatever was wiped.
int CDatoshijoDlg::OnEditKillFocus(int id) {
  std::uint8_t* e = entry_.Edit().data();
  const std::uint8_t* p = personal_.data();
  ComputeAge();
  const bool married = P::CivilStatus.get(p) == 1;
  // False also for a date that isn't real, so the tests with !later catch such a date along with
  // one that comes too early.
  auto later = [](std::string_view a, std::string_view b) {  // a strictly after b, both real dates
    return checks::CValidationHelper::IsCalendarDate(a) && checks::CValidationHelper::IsCalendarDate(b) &&
           checks::CValidationHelper::IsDateOnOrAfter(a, b, true);
  };
  auto given = [](std::string_view d) { return d[0] != 0 && d[0] != ' '; };
  auto run = [&](int n, void* v) { return check_ ? check_(n, v) : 1; };
  // These are views into the entry, not copies: once a date is cleared below, `given` on the same
  // view answers no.
  const std::string_view birth = D::BirthDate.raw(e), death = D::DeathDate.raw(e), adoption = D::AdoptionDate.raw(e);
  const std::string_view declDeath = P::DeclarantDeath.raw(p);
  switch (id) {
    case kSituation: {
      const std::uint8_t s = D::Situation.get(e);
      if (married && (s == '3' || s == '4')) {
        D::Situation.set(e, ' ');
        Refuse("100R013", kSituation);
      } else if (D::Age.get(e) < 18 && (s == '2' || s == '4')) {
        D::Situation.set(e, ' ');
        Refuse("100R014", kSituation);
      }
      break;
    }
    case kLink:
      if (D::Link.get(e) == 'C' && !(married && joint_)) {
        D::Link.set(e, ' ');
        Refuse("100R007", kLink);
      }
      break;
    case kBirth: {
      const bool valid = run(5, e + D::BirthDate.off) != 0;
      if (valid && given(birth)) {
        const int year = ReadInt(birth.substr(4, 4));
        if (year > 2003 || year < 1886) {
          D::BirthDate.clear(e, '\0');
          Refuse("100R004", kBirth);
          break;
        }
      }
      // An adoption date without a birth date has nothing to be compared with, so it goes too.
      // After that the pairs are tested in turn and the first conflict ends the search.
      if (!given(D::BirthDate.raw(e))) D::AdoptionDate.clear(e, '\0');
      if (given(adoption) && given(birth) && !later(adoption, birth)) {
        Refuse("100R003", kAdoption, platform::kIconAsterisk);
      } else if (given(death) && given(birth) && !later(death, birth)) {
        D::DeathDate.clear(e, '\0');
        Refuse("100R040", kDeath);
      } else if (given(declDeath) && given(birth) && later(birth, declDeath)) {
        D::BirthDate.clear(e, '\0');
        Refuse("100R145", kBirth);
      }
      break;
    }
    case kDeath: {
      const bool valid = run(5, e + D::DeathDate.off) != 0;
      if (!given(death)) break;
      // Accepted is a death within 2003 but before its last day, after the birth and strictly
      // before the declarant's: on the same day it is refused too. An adoption on or after the
      // death only brings a notice and keeps both dates.
      if (valid && ReadInt(death.substr(4, 4)) != 2003) {
        D::DeathDate.clear(e, '\0');
        Refuse("100R030", kDeath);
      } else if (death == kYearEnd) {
        D::DeathDate.clear(e, '\0');
        Refuse("WIN005", kDeath);
      } else if (valid && given(birth) && !later(death, birth)) {
        D::DeathDate.clear(e, '\0');
        Refuse("100R040", kDeath);
      } else if (valid && given(declDeath) && !later(declDeath, death)) {
        D::DeathDate.clear(e, '\0');
        Refuse("100R144", kDeath);
      } else if (valid && given(adoption) && !later(death, adoption)) {
        Refuse("100R041", kAdoption, platform::kIconAsterisk);
      }
      break;
    }
    case kAdoption:
      if (!run(5, e + D::AdoptionDate.off) || !given(adoption)) break;
      if (ReadInt(adoption.substr(4, 4)) > 2003) {
        D::AdoptionDate.clear(e, '\0');
        Refuse("WIN005", kAdoption);
      } else if (given(birth) && !later(adoption, birth)) {
        Refuse("100R003", kAdoption, platform::kIconAsterisk);
      } else if (given(declDeath) && later(adoption, declDeath)) {
        D::AdoptionDate.clear(e, '\0');
        Refuse("100R145", kAdoption);
      }
      break;
    case kNif: run(21, e + D::Nif.off); break;
    default: break;
  }
  binder_.Exchange(false);
  return 1;
}

int CDatoshijoDlg::OnEditValueChanged(int id) {
  if (id == kIncome || id == kOwnReturn)
    if (QWidget* w = GetDlgItem(id)) w->setFocus();
  return 1;
}

// Returns 1 when the entry can be accepted. Missing data and contradictions come first and end the
// test at the first hit; the questions, which the user may pass over, come last, so nobody is
// asked about an entry that would be refused anyway.
int CDatoshijoDlg::Validate() {
  std::uint8_t* e = entry_.Edit().data();
  const std::uint8_t* p = personal_.data();
  ComputeAge();
  const bool married = P::CivilStatus.get(p) == 1;
  const std::uint8_t s = D::Situation.get(e), link = D::Link.get(e);
  const int age = D::Age.get(e), year = ReadInt(D::BirthYear.raw(e));
  const bool dead = !D::DeathDate.isAbsent(e);
  const bool marks = D::Income.isSet(e) || D::OwnReturn.isSet(e);
  auto fail = [&](const char* code, const QString& extra = {}) {
    Show(code, platform::kIconHand, extra);
    binder_.Exchange(false);
    return 0;
  };
  // Advice about the field `id`: Corregir keeps the dialog open, the keyboard there.
  auto ask = [&](const char* code, int id) {
    return ui::ShowFinding(GetDlgItem(id), QString::fromLatin1(code), platform::kIconAsterisk) != kCorregir;
  };
  if (D::GivenName.isAbsent(e) || D::Surname1.isAbsent(e) || D::BirthDate.isAbsent(e) || Blank(link))
    return fail("100R002");
  if (link == 'C' && !(married && joint_)) {
    D::Link.set(e, ' ');
    return fail("100R007");
  }
  if (married && (s == '3' || s == '4')) {
    D::Situation.set(e, ' ');
    return fail("100R013");
  }
  if (age < 18 && (s == '2' || s == '4')) {
    D::Situation.set(e, ' ');
    return fail("100R014");
  }
  // Situations 2 and 4 require disability key 3, and an age over 24 requires some disability key.
  if ((s == '2' || s == '4') && D::Disability.get(e) != '3') return fail("100R015");
  if (age > 24 && year != 0 && Blank(D::Disability.get(e))) return fail("100R006");
  if (!joint_ && marks) return fail("100R016", platform::LoadString(kStrOwnReturn));
  // In a joint return the marks are left to living members of the unit: someone under 18 without
  // situation 1, or anyone with situation 2 or 4. A living 20-year-old with a blank situation is
  // refused, a 17-year-old isn't.
  if (joint_ && marks && (s == '1' || (age >= 18 && s != '2' && s != '4') || dead))
    return fail("100R016", platform::LoadString(kStrUnlessInTheUnit));
  // A child has to be at least 14 years younger than the parent it is linked to, or the user is
  // asked. With the declarant born in 1970, a birth in 1983 asks and one in 1984 doesn't. Links D
  // and O are held against the declarant, C and O against the spouse.
  if (year < ReadInt(P::BirthYear(0).raw(p)) + 14 && (link == 'D' || link == 'O') && !ask("100P006", kBirth)) return 0;
  if (year < ReadInt(P::BirthYear(1).raw(p)) + 14 && (link == 'C' || link == 'O') && !ask("100P007", kBirth)) return 0;
  // The answer that the children form no unit is on the personal page: here what makes this one
  // count, the situation of an incapacitated one, else the date of birth of a minor.
  const bool incapacitated = s == '2' || s == '4';
  if (joint_ && P::MinorChildren.get(p) != 1 && ((age < 18 && s != '1') || incapacitated) && !dead &&
      !ask("100P005", incapacitated ? kSituation : kBirth))
    return 0;
  return 1;
}

void CDatoshijoDlg::OnOK() {
  // The controls have to reach the entry before Validate reads it. A failed check leaves the
  // dialog open.
  binder_.Exchange(true);
  if (!Validate()) return;
  std::uint8_t* e = entry_.Edit().data();
  // The flags and the full name are derived here, at acceptance. The grid of descendants relies on
  // them: it shows DeathFlag, and RefreshEnabledRows takes a row as used by the first byte of
  // FullName.
  D::AdoptionFlag.set(e, D::AdoptionDate.isAbsent(e) ? 0 : 1);
  const std::string name = FullName(D::GivenName.raw(e), D::Surname1.raw(e), D::Surname2.raw(e));
  D::FullName.clear(e, '\0');
  D::FullName.set(e, name, '\0');
  D::DeathFlag.set(e, D::DeathDate.isAbsent(e) ? 0 : 1);
  CTemplateDlg::OnOK();
}

// ==================================================================== CAscendientes

CAscendientes::CAscendientes(CDatosFam& wizard)
    : CRowMatrixPage(AscendantTemplate()), wizard_(wizard), binding_(this, AscendantTemplate()) {
  SetMatrix(kAscRows, kAscColumns, ColumnOrder(&kAscendantIds[0][0], kAscColumns, kAscRows));
}

int CAscendientes::IdAt(int column, int row) { return kAscendantIds[column][row]; }

void CAscendientes::OnInitDialog() {
  CRowMatrixPage::OnInitDialog();
  binding_.Bind(wizard_.Work(), &AscendantRows());
  // The family unit's, the declarant's and the spouse's views change the ascendants, and keep
  // what they change; a child's view only shows them.
  if (wizard_.ShownMember() > 3) SetChildEditsEnabled(this, 0);
  else SetEditable(true);
  binding_.Load();
  RefreshEnabledRows();
}

bool CAscendientes::OnSetActive() {
  const bool r = CRowMatrixPage::OnSetActive();
  binding_.Load();
  RefreshEnabledRows();
  wizard_.KeyboardToStep(*this);
  return r;
}

// Looks for the first free row with a cell that is open and takes the Tab key. With no such row it
// falls back to row 0, which yields null if nothing there can be typed in.
QWidget* CAscendientes::CellToFill() {
  const auto first = [this](int row) -> QWidget* {
    for (int c = 0; c < kAscColumns; ++c)
      if (QWidget* w = GetDlgItem(GetControlId(c, row)); w && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
    return nullptr;
  };
  for (int r = 0; r < kAscRows; ++r)
    if (!IsRowUsed(r))
      if (QWidget* w = first(r)) return w;
  return first(0);
}

void CAscendientes::ClearRow(int row) { std::memset(AscendantAt(wizard_.Work(), row), 0, A::kSize); }

// Copies field by field and leaves the source as it is, so emptying the source row is left to
// ClearRow.
void CAscendientes::MoveRow(int destination, int source) {
  Block& b = wizard_.Work();
  std::uint8_t* to = AscendantAt(b, destination);
  const std::uint8_t* from = AscendantAt(b, source);
  for (blocks::Text t : {A::Nif, A::Name, A::BirthDate, A::Year}) std::memcpy(to + t.off, from + t.off, t.width);
  A::Disability.set(to, A::Disability.get(from));
  A::Link.set(to, A::Link.get(from));
  A::Cohabitation.set(to, A::Cohabitation.get(from));
  binding_.Load();
}

// The age is counted to the end of 2003 or to the declarant's death. Born on 15/03/1930 gives 73
// for the full year and 72 if the declarant died on 01/02/2003. A negative result of the count
// leaves the age at 0.
void CAscendientes::ComputeAge(int row) {
  std::uint8_t* e = AscendantAt(wizard_.Work(), row);
  const std::uint8_t* p = Personal(wizard_.Work());
  A::Age.set(e, 0);
  if (A::BirthDate.isAbsent(e)) return;
  const std::string to = P::DeclarantDeath.isAbsent(p) ? kYearEnd : Str(p, P::DeclarantDeath);
  int years = 0, notAnniversary = 0;
  if (CUtilities::WholeYearsBetween(Str(e, A::BirthDate).c_str(), to.c_str(), years, notAnniversary) >= 0)
    A::Age.set(e, years);
}

// The age is computed before the column's own check, and a refusal is only noted in `refused`, as
// the keyboard goes back after the reload. The base class may end the handling first, and a
// control outside the matrix gets no check.
int CAscendientes::OnEditKillFocus(int id) {
  if (!CRowMatrixPage::OnEditKillFocus(id)) return 0;
  const int row = GetRowOfControl(id), column = GetColumnOfControl(id);
  if (row < 0) return 1;
  ComputeAge(row);
  std::uint8_t* e = AscendantAt(wizard_.Work(), row);
  const std::uint8_t* p = Personal(wizard_.Work());
  const FieldCheck& check = wizard_.Check();
  auto run = [&](int n, void* v) { return check ? check(n, v) : 1; };
  bool refused = false;
  auto back = [&] { refused = true; };
  switch (column) {
    case 0: run(21, e + A::Nif.off); break;
    case 2:
      if (A::BirthDate.isAbsent(e)) break;
      // Check 5 gets the full date and check 101 its year. If either refuses, the date and the
      // stored year go together, so that the two can't differ.
      if (!run(5, e + A::BirthDate.off) || !run(101, e + A::BirthDateYear.off)) {
        A::Year.clear(e, '\0');
        A::BirthDate.clear(e, '\0');
        back();
      } else {
        A::Year.set(e, A::BirthDateYear.raw(e));
      }
      break;
    case 4:
      if (A::Link.get(e) == 'C' && !(P::CivilStatus.get(p) == 1 && wizard_.Joint())) {
        A::Link.set(e, ' ');
        wizard_.Show(P::CivilStatus.get(p) == 1 ? "100R082" : "100R133", platform::kIconHand);
        back();
      }
      break;
    case 5:
      if (A::Cohabitation.get(e) == 1.0) {
        wizard_.Show("100R083", platform::kIconHand);
        A::Cohabitation.set(e, 0.0);
        back();
      }
      break;
    default: break;
  }
  binding_.Load();
  if (refused)
    if (QWidget* w = GetDlgItem(id)) w->setFocus();
  return 1;
}

// ==================================================================== CDatosFam2

CDatosFam2::CDatosFam2(CDatosFam& wizard) : CTemplatePropPg(AdditionalTemplate()), wizard_(wizard), binding_(this, AdditionalTemplate()) {}

// Translates a vector and a holder into a control id, or 0 when there is none: the prolonged mark
// of holders 4 and 5, a holder outside 2 to 5, an unknown vector.
int CDatosFam2::MarkId(std::size_t vector, int holder) {
  for (int v = 0; v < 4; ++v)
    if (kVectors[v] == vector && holder >= 2 && holder <= 5) return kMarkIds[v][holder - 2];
  return 0;
}
int CDatosFam2::WorkerId(int holder) { return holder >= 2 && holder <= 5 ? kWorkerIds[holder - 2] : 0; }

void CDatosFam2::OnInitDialog() {
  CTemplatePropPg::OnInitDialog();
  binding_.Bind(wizard_.Work());
  for (int h = 2; h <= 5; ++h) {
    for (std::size_t v : {FW::kMale, FW::kFemale})
      if (auto* mark = Item<CBoxEdit>(MarkId(v, h))) mark->SetClickMarks(true);
  }
  EnableFields();
  binding_.Load();
}

bool CDatosFam2::OnSetActive() {
  const bool r = CTemplatePropPg::OnSetActive();
  EnableFields();
  binding_.Load();
  wizard_.KeyboardToStep(*this);
  return r;
}

QWidget* CDatosFam2::FieldToFill() {
  for (int h = 2; h <= 5; ++h)
    if (QWidget* male = GetDlgItem(MarkId(FW::kMale, h)); male && male->isEnabled() && !HasSex(h)) return male;
  return nullptr;
}

// In an individual declaration the columns of the spouse and the children are closed. In a joint
// one each of them opens only if the block has that person.
void CDatosFam2::EnableFields() {
  Block& b = wizard_.Work();
  std::uint8_t* p = Personal(b);
  auto enableHolder = [&](int holder, bool on) {
    for (std::size_t v : kVectors)
      if (int id = MarkId(v, holder)) EnableControl(this, id, on);
    EnableControl(this, WorkerId(holder), on);
  };
  if (!wizard_.Joint()) {
    for (int h = 3; h <= 5; ++h) enableHolder(h, false);
    return;
  }
  // In the step by step run the marks of the personal page count, along with the death of the
  // declarant. The second alternative reads the stored status and works in either run.
  const bool spouse =
      (wizard_.StepByStep() && work::CivilMark(1).get(b.data()) && !work::PageNonResident.get(b.data()) &&
       P::DeclarantDeath.isAbsent(p)) ||
      (P::CivilStatus.get(p) == 1 && work::NonResident.get(b.data()) == 0);
  enableHolder(3, spouse);
  // Child 1 is holder 4 with WorkerKey(2), child 2 is holder 5 with WorkerKey(3). A child no
  // longer marked loses sex, mobility and worker key, so these don't reach the declaration through
  // CopyBack.
  for (int child : {1, 2}) {
    const bool on = FindChildEntry(b, child) >= 0;
    enableHolder(3 + child, on);
    if (!on) {
      for (std::size_t v : {FW::kMale, FW::kFemale, FW::kMobility}) work::Mark(v, 3 + child).set(b.data(), 0);
      P::WorkerKey(1 + child).set(p, 0);
    }
  }
}

bool CDatosFam2::HasSex(int holder) const {
  const std::uint8_t* w = wizard_.Work().data();
  return work::Mark(FW::kMale, holder).get(w) != 0 || work::Mark(FW::kFemale, holder).get(w) != 0;
}

// Each person keeps exactly one sex mark, and a married couple (of 2003) is a man and a woman:
// whichever spouse is marked, at whichever opening, the other takes the other sex.
void CDatosFam2::SexRule(int id) {
  // Works from the control id alone: an id that is no sex mark passes through without effect.
  // Clearing the male box makes the person female, so clearing can't leave a person without a
  // mark.
  std::uint8_t* w = wizard_.Work().data();
  auto M = [&](int h) { return work::Mark(FW::kMale, h); };
  auto F = [&](int h) { return work::Mark(FW::kFemale, h); };
  const std::uint8_t* p = Personal(wizard_.Work());
  const bool couple = wizard_.Joint() && P::CivilStatus.get(p) == 1 && work::NonResident.get(w) == 0;
  for (int h = 2; h <= 5; ++h) {
    const bool male = id == MarkId(FW::kMale, h);
    if (!male && id != MarkId(FW::kFemale, h)) continue;
    // The mark just stored decides; the other mark of the pair follows it.
    const bool isMale = male ? M(h).get(w) != 0 : F(h).get(w) == 0;
    M(h).set(w, isMale ? 1 : 0);
    F(h).set(w, isMale ? 0 : 1);
    // For a couple, marking the declarant female sets holder 2 to female and holder 3 to male. An
    // answer for the spouse goes back to holder 2 the same way, while a child's mark affects
    // nobody else.
    const int other = h == 2 && couple ? 3 : h == 3 ? 2 : 0;
    if (other) {
      M(other).set(w, isMale ? 0 : 1);
      F(other).set(w, isMale ? 1 : 0);
    }
  }
}

int CDatosFam2::OnEditValueChanged(int id) {
  SexRule(id);
  binding_.Load();
  if (QWidget* w = GetDlgItem(id)) w->setFocus();
  return 1;
}

int CDatosFam2::OnEditValueCleared(int id) {
  SexRule(id);
  binding_.Load();
  return 1;
}

// ==================================================================== CComauto

CComauto::CComauto(CDatosFam& wizard) : CTemplatePropPg(RegionTemplate()), wizard_(wizard), binding_(this, RegionTemplate()) {}

// Each name list gets a link to the code field of the same k. The links are handed over by
// address, so they live in the page and not on the stack.
void CComauto::OnInitDialog() {
  CTemplatePropPg::OnInitDialog();
  binding_.Bind(wizard_.Work());
  for (int k = 0; k < 5; ++k) {
    links_[k] = {.target = doc::Bind(*binding_.Target(), work::kPersonal, P::RegionCode(k))};
    if (auto* l = Item<CListaEdit>(kNameIds[k])) l->HandOver(&links_[k]);
  }
  // Only a new declaration is filled in on opening; in an existing one a blank member region stays
  // as it was stored.
  if (wizard_.NewDeclaration()) CopyJointRegionToMembers();
  binding_.Load();
}

// The declarant can choose a region in either kind of declaration, the others only in a joint one.
// The joint region opens with a marriage, a yes on minor children or a marked child; the spouse's
// needs a resident spouse and a living declarant.
bool CComauto::LookupEnabled(int k) const {
  const Block& b = wizard_.Work();
  const std::uint8_t* p = Personal(b);
  const bool h1 = FindChildEntry(b, 1) >= 0, h2 = FindChildEntry(b, 2) >= 0;
  if (k == 1) return true;
  if (!wizard_.Joint()) return false;
  switch (k) {
    case 0: return P::CivilStatus.get(p) == 1 || work::MinorAnswer.get(b.data()) == 1 || h1 || h2;
    case 2:
      return P::CivilStatus.get(p) == 1 && work::PageNonResident.get(b.data()) == 0 && P::DeclarantDeath.isAbsent(p);
    case 3: return h1;
    default: return h2;
  }
}

bool CComauto::OnSetActive() {
  const bool r = CTemplatePropPg::OnSetActive();
  Block& b = wizard_.Work();
  // A region whose child is no longer marked is wiped before the enabling, since a closed field
  // couldn't be emptied by hand.
  if (FindChildEntry(b, 1) < 0) P::Region(3).clear(Personal(b));
  if (FindChildEntry(b, 2) < 0) P::Region(4).clear(Personal(b));
  for (int k = 0; k < 5; ++k) EnableControl(this, kNameIds[k], LookupEnabled(k));
  binding_.Load();
  wizard_.KeyboardToStep(*this);
  return r;
}

QWidget* CComauto::FieldToFill() {
  for (const int id : kNameIds)
    if (auto* name = Item<QLineEdit>(id); name && name->isEnabled() && name->text().trimmed().isEmpty()) return name;
  return nullptr;
}

// Spreads the joint region to members that have none and whose field is open; a region already
// chosen isn't overwritten. A joint code starting with 9 is passed to the spouse and the children
// but not to the declarant. Name and code are copied together, as they form a pair.
void CComauto::CopyJointRegionToMembers() {
  std::uint8_t* p = Personal(wizard_.Work());
  if (P::RegionName(0).isAbsent(p)) return;
  const bool foreign = P::RegionCode(0).raw(p)[0] == '9';
  for (int k = 1; k < 5; ++k) {
    if ((k == 1 && foreign) || !P::RegionName(k).isAbsent(p) || !LookupEnabled(k)) continue;
    if (k == 3 && FindChildEntry(wizard_.Work(), 1) < 0) continue;
    if (k == 4 && FindChildEntry(wizard_.Work(), 2) < 0) continue;
    P::RegionName(k).set(p, P::RegionName(0).raw(p));
    P::RegionCode(k).set(p, P::RegionCode(0).raw(p));
  }
}

// The copy waits until the joint region is settled, so a region merely passed while browsing the
// list doesn't reach the members. The flag falls first, and later calls do nothing until the next
// change. Leaving the field, leaving the page and Accept call this.
void CComauto::SettleJointRegion() {
  if (!jointChanged_) return;
  jointChanged_ = false;
  CopyJointRegionToMembers();
  binding_.Load();
}

bool CComauto::OnKillActive() {
  SettleJointRegion();
  return CTemplatePropPg::OnKillActive();
}

int CComauto::OnEditChange(int id) {
  // The code shown follows the name shown, also while a list is browsed.
  const int* at = std::find(std::begin(kNameIds), std::end(kNameIds), id);
  if (at != std::end(kNameIds))
    if (auto* code = Item<CEditEx>(kCodeIds[at - kNameIds])) code->LoadFromData(1);
  return 1;
}

// Code 99 brings a message; for the declarant the region is wiped besides, for the others it
// stays. A change of the joint region only sets a flag here, for SettleJointRegion.
int CComauto::OnEditValueChanged(int id) {
  std::uint8_t* p = Personal(wizard_.Work());
  const int* at = std::find(std::begin(kNameIds), std::end(kNameIds), id);
  if (at != std::end(kNameIds)) {
    const int k = static_cast<int>(at - kNameIds);
    const bool code99 = P::RegionCode(k).raw(p) == "99";
    if (k == 0) {
      jointChanged_ = true;
      if (code99) wizard_.Show("100I022", platform::kIconAsterisk);
    } else if (code99) {
      wizard_.Show("100I004", platform::kIconAsterisk);
      if (k == 1) P::Region(1).clear(p);
    }
  }
  wizard_.ClearUnusedMemberData();
  binding_.Load();
  return 1;
}

int CComauto::OnEditKillFocus(int id) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || id == 2 || ui::ControlId(focus) == 2) return 1;
  // Its own list took the focus: the box is still being filled.
  if (auto* box = Item<CListaEdit>(id); box && box->ListOpen()) return 1;
  std::uint8_t* p = Personal(wizard_.Work());
  // A name that begins with a blank counts as none, and its code is emptied with it so that the
  // pair stays in step.
  for (int k = 0; k < 5; ++k)
    if (id == kNameIds[k] && P::RegionName(k).raw(p)[0] == ' ') p[P::RegionCode(k).off] = 0;
  if (id == kNameIds[0]) SettleJointRegion();
  binding_.Load();
  return 1;
}

// ==================================================================== CDatosFam

CDatosFam::CDatosFam(const QString& caption, QWidget* parent, int startPage, Declaration declaration, bool isNew)
    : CAsistente(caption, parent, startPage), doc_(std::move(declaration)), stepByStep_(isNew),
      joint_(doc_.joint), isNew_(isNew), shownMember_(doc_.shownMember) {
  // Only copies are taken: the pages work on `work_`, which is filled before they are created.
  // Cancelling therefore leaves the declaration's records as they were.
  const std::uint8_t* block = doc_.block;
  const std::uint8_t* family = f100::record(block, f100::Family);
  std::memcpy(work_.data(), f100::record(block, f100::Personal), P::kSize);
  work::NonResident.set(work_.data(), FW::NonResidentSpouse.get(family));
  FW::Marks.copyOut(family, work_.data() + work::kMarks);
  FW::Descendants.copyOut(family, work_.data() + work::kDescendants);
  FW::Ascendants.copyOut(family, work_.data() + work::kAscendants);
  personal_ = new CDatosFam1(*this);
  descendants_ = new CDescendientes(*this);
  ascendants_ = new CAscendientes(*this);
  additional_ = new CDatosFam2(*this);
  region_ = new CComauto(*this);
  // The order of adding gives the page numbers that FieldToFill and the findings of Accept use, so
  // it has to match the page constants.
  for (CTemplatePropPg* page : std::initializer_list<CTemplatePropPg*>{personal_, descendants_, ascendants_, additional_, region_})
    AddPage(page);
  if (stepByStep_) HeaderFlags() |= kPshWizard;
}

CDatosFam::~CDatosFam() = default;

void CDatosFam::ClearUnusedMemberData() { famwiz::ClearUnusedMemberData(work_, additional_ && additional_->isVisible()); }

int CDatosFam::Show(const char* code, int icon, const QString& extra) {
  return ui::ShowMessage(this, QString::fromLatin1(code), icon, extra);
}

// Finds the control a verdict speaks about. `at` is a holder for worker keys and prolonged work
// and a row for ascendants and descendants, where the range test keeps it inside the id tables.
// Null means that the page is shown without a particular field.
QWidget* CDatosFam::FieldOfFinding(const Verdict& v) {
  if (v.page == kRegionPage && v.region >= 0 && v.region < static_cast<int>(std::size(CComauto::kNameIds)))
    return region_->GetDlgItem(CComauto::kNameIds[v.region]);
  switch (v.field) {
    case Verdict::Field::WorkerKey: return additional_->GetDlgItem(CDatosFam2::WorkerId(v.at));
    case Verdict::Field::ProlongedWork: return additional_->GetDlgItem(CDatosFam2::MarkId(FW::kProlonged, v.at));
    case Verdict::Field::AscendantBirth:
      return v.at >= 0 && v.at < A::kCount ? ascendants_->GetDlgItem(CAscendientes::IdAt(2, v.at)) : nullptr;
    case Verdict::Field::Descendant:
      return v.at >= 0 && v.at < CDescendientes::kRows ? descendants_->GetDlgItem(CDescendientes::IdAt(2, v.at)) : nullptr;
    // Minor children not forming the unit is the answer marked: the keyboard on it, the other a key away.
    case Verdict::Field::MinorChildren: return personal_->GetDlgItem(CDatosFam1::kMinorNo);
    case Verdict::Field::None: break;
  }
  return nullptr;
}

int CDatosFam::OnGoToPage(int page) {
  SetActivePage(page);
  return 1;
}

QWidget* CDatosFam::FieldToFill(int page) {
  switch (page) {
    case kPersonalPage: return personal_->FieldToFill();
    case kDescendantsPage: return descendants_->CellToFill();
    case kAscendantsPage: return ascendants_->CellToFill();
    case kAdditionalPage: return additional_->FieldToFill();
    case kRegionPage: return region_->FieldToFill();
    default: return nullptr;
  }
}

// Not the sheet a box opens: keys typed into the box are on their way to it.
void CDatosFam::KeyboardToStep(CTemplatePropPg& page) {
  if (!stepByStep_ || GetActivePage() != &page) return;
  // Tells OnPageActivated, which comes later, that the keyboard was placed for this step. The
  // field of a finding goes before the page's own choice, provided it lies on this page.
  placing_ = true;
  placedAt_ = findingField_ && page.isAncestorOf(findingField_) ? findingField_.data() : FieldToFill(GetActiveIndex());
  if (placedAt_) ui::TakeFocus(placedAt_, Qt::TabFocusReason);
}

// Second half of the placement begun in KeyboardToStep, run after the base class has handled the
// activation. The finding's field serves for a single activation and is dropped here, and
// `placing_` is taken back at the same time.
int CDatosFam::OnPageActivated(int wParam, int lParam) {
  const int r = CAsistente::OnPageActivated(wParam, lParam);
  const bool finding = placedAt_ && placedAt_ == findingField_;
  findingField_ = nullptr;
  if (!std::exchange(placing_, false) || !stepByStep_) return r;
  // The button that had the keyboard may have gone (Siguiente on the last step): it is placed
  // anew, unless it is still in the field it was put in, where the user may be typing.
  if (placedAt_ && focusWidget() == placedAt_) return r;
  QWidget* to = finding ? placedAt_.data() : FieldToFill(GetActiveIndex());
  for (const int id : {kIdWizNext, kIdWizFinish})
    if (QWidget* b = FrameButton(id); !to && b && b->isVisible() && b->isEnabled()) to = b;
  if (to) ui::TakeFocus(to, Qt::TabFocusReason);
  return r;
}

// Runs the checks that OK and Finish have to pass; false keeps the wizard open. The order matters:
// pending values are settled first, so that ValidateFamilyData sees them in the block, then come
// the question on lost data, the birth year adjustment and, on Finish, the confirmation.
bool CDatosFam::Accept(int id) {
  if (region_) region_->SettleJointRegion();
  // The family unit's mark byte takes the declarant's; the marks reach the declaration with the
  // rest of the copy-back, never before the wizard is accepted.
  for (std::size_t v : {FW::kMale, FW::kFemale, FW::kProlonged, FW::kMobility})
    work::Mark(v, 1).set(work_.data(), work::Mark(v, 2).get(work_.data()));
  // The civil marks and the non-resident box are copies made by the personal page in OnInitDialog.
  // They are taken back only if that page has its controls, because before that the copies haven't
  // been filled.
  if (personal_->isVisible() || personal_->GetDlgItem(CDatosFam1::kSingle)) {
    personal_->StoreCivilStatus();
    work::NonResident.set(work_.data(), work::PageNonResident.get(work_.data()));
  }
  Context c;
  c.joint = joint_;
  c.stepByStep = stepByStep_;
  c.show = [this](const char* code, int icon, const std::string& extra) {
    return Show(code, icon, QString::fromStdString(extra));
  };
  c.rank = doc_.rank;
  const Verdict v = ValidateFamilyData(work_, c);
  if (!v.ok) {
    // The page of the finding shows, and the keyboard goes into the field it names, before the
    // event loop turns again: a Corregir is answered where it was given.
    QWidget* field = FieldOfFinding(v);
    // A step shown anew places the keyboard as it settles: there too in the finding's field.
    if (GetActiveIndex() != v.page) findingField_ = field;
    OnGoToPage(v.page);
    if (field) ui::KeyboardToFinding(field);
    return false;
  }
  // The next calculation erases the deductions of a community where nobody lives any more.
  if (!isNew_ && CommunityLosingData(doc_.block, work_) != 0 &&
      Show(kCommunityChangeCode, platform::kIconExclamation) != ui::IDOK) {
    // Put off until the current command has been dealt with, so the page doesn't change in the
    // middle of it.
    QTimer::singleShot(0, this, [this] { OnGoToPage(kRegionPage); });
    return false;
  }
  AdjustBirthYearForDeath(work_);
  // OK accepts without this step. On Finish the dialog gets its own copy of the block, and
  // declining it returns to the personal page with the data kept.
  if (id == kIdWizFinish) {
    ShowRegionNotice(work_, c);
    CComprobacionDatosFamiliaresDlg confirm(this, work_, joint_);
    confirm.EnsureCreated();
    if ((doc_.runModal ? doc_.runModal(confirm) : confirm.exec()) != ui::IDOK) {
      OnGoToPage(kPersonalPage);
      return false;
    }
  }
  return true;
}

void CDatosFam::OnInitDialog() {
  CAsistente::OnInitDialog();
  opened_ = work_;
}

// Besides the block it looks at the edits, since typed text is in the control before it gets to
// the block.
bool CDatosFam::Typed() const {
  if (work_ != opened_) return true;
  for (const QLineEdit* e : findChildren<QLineEdit*>())
    if (e->isModified()) return true;
  return false;
}

int CDatosFam::OnCommand(int id, int code) {
  // Returning 1 ends the command here, so the wizard stays open when the user keeps the new
  // declaration or Accept refuses.
  if (code == ui::kBnClicked) {
    // Cancel (its button, Escape, the close box) discards a new declaration whole: never what was
    // typed without a word, nor by a Return that follows the Escape.
    if (id == kIdCancel && stepByStep_ && isNew_ && Typed() &&
        ui::ShowPlain(this, windowTitle(), platform::LoadString(kStrDiscardNew), platform::kIconQuestion, PlainButtons::YesNo,
                      kStrDiscardNew) != kPlainYes)
      return 1;
    if ((id == kIdOk || id == kIdWizFinish) && !Accept(id)) return 1;
  }
  return CAsistente::OnCommand(id, code);
}

// The counterpart of the constructor: the same parts go from the working block to the records in
// `block`. The non-resident mark is written to two fields from the same value, which keeps them
// equal.
void CDatosFam::CopyBack(std::uint8_t* block) const {
  std::uint8_t* family = f100::record(block, f100::Family);
  std::memcpy(f100::record(block, f100::Personal), work_.data(), P::kSize);
  FW::NonResidentSpouse.set(family, work::NonResident.get(work_.data()));
  FW::NonResidentSpouseCopy.set(family, work::NonResident.get(work_.data()));
  FW::Marks.copyIn(family, work_.data() + work::kMarks);
  FW::Descendants.copyIn(family, work_.data() + work::kDescendants);
  FW::Ascendants.copyIn(family, work_.data() + work::kAscendants);
}

void RegisterFamilyWizard() {
  // Opens the dialog of a descendant from its name cell. The wizard is found by climbing the
  // parents, and a cell outside it opens nothing. The result is 1 when the entry was accepted and
  // 2 otherwise.
  ui::RegisterSelectionOpener("IDD_DATOSHIJO", [](CSelStrEdit& edit) {
    auto* name = dynamic_cast<CDescendantNameEdit*>(&edit);
    CDatosFam* wizard = nullptr;
    for (QWidget* w = edit.parentWidget(); w && !wizard; w = w->parentWidget()) wizard = dynamic_cast<CDatosFam*>(w);
    if (!name || !wizard) return 2;
    const int row = edit.RowIndex();
    CDatoshijoDlg dlg(&edit, Personal(wizard->Work()), wizard->Joint(), name->dialogEditable, wizard->Check());
    std::memcpy(dlg.Entry().data(), DescendantAt(wizard->Work(), row), D::kSize);
    // The row's name cell shows the child's given name: a name typed into the cell is that.
    const ui::TypedTargetScope typed({ui::TypedTarget::Kind::Field, D::GivenName.off, D::kSize});
    const int result = dlg.DoModal();
    // The dialog's copy replaces the whole row, and only on OK, so Cancel leaves the row as it
    // was.
    if (result == ui::IDOK) std::memcpy(DescendantAt(wizard->Work(), row), dlg.Entry().data(), D::kSize);
    return result == ui::IDOK ? 1 : 2;
  });
}

}  // namespace famwiz
