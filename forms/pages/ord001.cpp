#include "forms/pages/ord001.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "blocks/form100.h"
#include "blocks/form100_identification.h"
#include "data/doc/renta_doc.h"
#include "data/message_service.h"
#include "forms/page_positions.h"
#include "forms/pages/page_declaration.h"
#include "ui/sel_str_edit.h"

namespace forms {

using namespace ord001;

namespace {

namespace ord001_box = boxes::ORD001;

// An own-data box of the member shown and its counterpart among the other spouse's data.
struct MirrorPair {
  int own, other;
  std::size_t ownField, otherField, width;
  std::size_t ownYear = 0, otherYear = 0;  // the companion year fields of the birth dates
};
constexpr MirrorPair kMirrors[] = {
    {ord001_box::NIF, ord001_box::NIFCONY, 773, 1563, 9},
    {ord001_box::APELLIDO1, ord001_box::APE1CONY, 893, 1683, 15},
    {ord001_box::APELLIDO2, ord001_box::APE2CONY, 968, 1758, 15},
    {ord001_box::NOMBRE, ord001_box::NOMCONY, 818, 1608, 15},
    {ord001_box::VIAPUBLICA, ord001_box::VIACONY, 1078, 1873, 20},
    {ord001_box::NUMERO, ord001_box::NUMCONY, 1178, 1973, 5},
    {ord001_box::ESCALERA, ord001_box::ESCCONY, 1203, 1998, 2},
    {ord001_box::PISO, ord001_box::PISOCONY, 1213, 2008, 2},
    {ord001_box::PUERTA, ord001_box::PUERCONY, 1223, 2018, 2},
    {ord001_box::MUNICIPIO, ord001_box::MUNCONY, 1233, 2028, 25},
    {ord001_box::PROVINCIA, ord001_box::PROVCONY, 1358, 2153, 14},
    {ord001_box::CODPOSTAL, ord001_box::CPCONY, 1428, 2223, 5},
    {ord001_box::FECHANAC, ord001_box::FNACCONY, 1473, 2268, 8, 1453, 2248},
    {ord001_box::DISCAPAC, ord001_box::DISCCONY, 1513, 2308, 1},
    {ord001_box::TELEFONO, ord001_box::TELCONY, 1518, 2313, 9},
};
constexpr std::size_t kYearWidth = 4;

// Representative boxes kept for the declarant when typed in the family unit's view.
struct Representative {
  int position;
  std::size_t field, width;
};
constexpr Representative kRepresentative[] = {
    {ord001_box::NIFREP, 5037, 9},  {ord001_box::NOMREP, 5082, 32},  {ord001_box::DOMREP, 5242, 26}, {ord001_box::NUMREP, 5372, 4},
    {ord001_box::MUNREP, 5392, 15}, {ord001_box::PROVREP, 5467, 14}, {ord001_box::CPREP, 5537, 5}};

// Place and date: single fields, the same for every member.
constexpr std::pair<int, blocks::Text> kUnstrided[] = {{ord001_box::LUGARDECLP, f100::family::SigningPlace},
                                                      {ord001_box::DDDECLARP, f100::family::SigningDay},
                                                      {ord001_box::MMDECLARP, f100::family::SigningMonth},
                                                      {ord001_box::AADECLARP, f100::family::SigningYear}};

constexpr int kDescendantFirst = ord001_box::DES1NIF, kAscendantFirst = ord001_box::ASC1NIF;

constexpr int kAddressMark = ord001_box::CAMBDOM, kFirstDeclaration = ord001_box::PRIMDECL, kSpouseAddressMark = ord001_box::CAMBDOMC,
              kSpouseFirstDeclaration = ord001_box::PRIMDECLC;
constexpr int kSingle = ord001_box::SOLTERO, kMarried = ord001_box::CASADO;
constexpr int kStreetKind = ord001_box::CALLED, kSpouseStreetKind = ord001_box::CALLEC;
// The marks of the church, the social ends, the certificate and the draft, which open their own
// field.
constexpr int kAssignmentMarks[] = {ord001_box::IGLESIA, ord001_box::FINESOC, ord001_box::CERTIFIC, ord001_box::BORRADOR};
namespace id = f100::identification;
// Where a field of the family record lies in the block.
constexpr std::size_t FamilyAt(std::size_t offset) { return f100::Family.offset + offset; }

// The block when it holds the family record; null otherwise.
const std::uint8_t* FamilyBlock(std::span<const std::uint8_t> block) {
  return block.size() >= f100::Family.offset + f100::Family.size ? block.data() : nullptr;
}
// The declaration's block when it holds the family record; empty otherwise.
std::span<const std::uint8_t> FamilyBlock(const doc::DeclarationModel* model) {
  const std::span<const std::uint8_t> block = model ? model->Block() : std::span<const std::uint8_t>();
  return block.size() >= f100::Family.offset + f100::Family.size ? block : std::span<const std::uint8_t>();
}

// What page 1's locks are decided on: the member shown, the household and the declaration's kind.
struct Ord001Facts {
  bool known = false;  // the block holds the family record
  int member = doc::kFamilyUnit;
  bool spouse = false, apart = false;
  std::uint8_t common = 0;  // the common-address mark
  // A married couple filing apart: the declarant types the spouse's names too.
  bool declarantTypesSpouse = false;
};
Ord001Facts Ord001FactsOf(const LockFacts& f) {
  Ord001Facts facts;
  const std::uint8_t* b = FamilyBlock(f.block);
  if (!b) return facts;
  const std::uint8_t* family = f100::record(b, f100::Family);
  const doc::DeclarationModel* model = f.declaration.Model();
  const bool joint = model && model->Modality() == 1;
  facts.known = true;
  facts.member = f.member >= 1 ? f.member : doc::kFamilyUnit;
  facts.spouse = f.declaration.HouseholdHas(doc::kSpouse);
  facts.apart = id::SpouseApart(1).get(family) != 0;
  facts.common = id::CommonAddress.get(family);
  facts.declarantTypesSpouse = facts.member == doc::kDeclarant && !joint &&
                               f100::personal::UnitKind.get(f100::record(b, f100::Personal)) == 1;
  return facts;
}
bool Ord001Known(const LockFacts& f, std::string_view) { return Ord001FactsOf(f).known; }
bool Ord001Never(const LockFacts&, std::string_view) { return false; }
// The family unit's and the declarant's views (one person) take the declarant's own data.
bool Ord001DeclarantsView(const LockFacts& f, std::string_view) {
  const Ord001Facts x = Ord001FactsOf(f);
  return x.member == doc::kFamilyUnit || x.member == doc::kDeclarant;
}
bool Ord001Adult(const LockFacts& f, std::string_view) { return Ord001FactsOf(f).member <= doc::kSpouse; }
// The member's own street, where no common address stands for it.
bool Ord001OwnStreet(const LockFacts& f, std::string_view) {
  const Ord001Facts x = Ord001FactsOf(f);
  switch (x.member) {
    case doc::kFamilyUnit: case doc::kDeclarant: return true;
    case doc::kSpouse: return !x.apart && x.common == 0;
    case doc::kChild1: return x.common == 0;
    default: return x.common != 1;
  }
}
// The other spouse's names and telephone.
bool Ord001SpouseNames(const LockFacts& f, std::string_view) {
  const Ord001Facts x = Ord001FactsOf(f);
  return x.member == doc::kSpouse || (x.member <= doc::kDeclarant && x.spouse) || x.declarantTypesSpouse;
}
// The other spouse's street.
bool Ord001SpouseStreet(const LockFacts& f, std::string_view) {
  const Ord001Facts x = Ord001FactsOf(f);
  if (x.declarantTypesSpouse) return x.common != 1;
  switch (x.member) {
    case doc::kFamilyUnit: return x.spouse && !x.apart && x.common != 1;
    case doc::kDeclarant: return x.spouse && !x.apart && x.common == 0;
    case doc::kSpouse: return x.common == 0;
    default: return false;
  }
}
// The other spouse's address and first-declaration marks.
bool Ord001SpouseMarks(const LockFacts& f, std::string_view) {
  const Ord001Facts x = Ord001FactsOf(f);
  return x.member == doc::kSpouse || (x.member <= doc::kDeclarant && x.spouse && !x.apart);
}
// No other spouse's area: a child's view, or the family unit's of a household without a spouse.
bool Ord001NoSpouseArea(const LockFacts& f, std::string_view) {
  const Ord001Facts x = Ord001FactsOf(f);
  return x.known && (x.member >= doc::kChild1 || (x.member == doc::kFamilyUnit && !x.spouse));
}

// A child has no descendants or ascendants of its own.
bool Ord001OwnTables(const LockFacts& f, std::string_view) {
  const Ord001Facts x = Ord001FactsOf(f);
  return x.known && x.member < doc::kChild1;
}

// Which boxes the member shown can type, by the household and the kind of declaration.
constexpr BoxLock kOrd001Locks[] = {
    // The member's own address apart from the spouse's, the place and the date: every member's.
    {{ord001_box::DOMDISTIN, ord001_box::LUGARDECLP, ord001_box::DDDECLARP, ord001_box::MMDECLARP, ord001_box::AADECLARP}, Ord001Known},
    // The first box of each family table opens the family data; the tables' rows only show it.
    {{ord001_box::DES1NIF, ord001_box::ASC1NIF}, Ord001OwnTables},
    {{ord001_box::APELLIDO1, ord001_box::APELLIDO2, ord001_box::NOMBRE, ord001_box::CAMBDOM, ord001_box::PRIMDECL}, Ord001Known},
    {{ord001_box::DISCONF, ord001_box::IGLESIA, ord001_box::FINESOC, ord001_box::CERTIFIC, ord001_box::BORRADOR, ord001_box::COMPLEM1,
      ord001_box::COMPLEM2},
     Ord001DeclarantsView},
    {{ord001_box::CALLED}, Ord001OwnStreet},
    // Civil status, birth date and disability come from the family data (a child's birth date as
    // defined), where the calculation reads them.
    {{ord001_box::SOLTERO, ord001_box::VIUDO, ord001_box::CASADO, ord001_box::DIVORCIADO, ord001_box::DISCAPAC, ord001_box::DISCCONY},
     Ord001Never, {}, Ord001Known},
    {{ord001_box::FECHANAC}, Ord001Never, {}, Ord001Adult},
    {{ord001_box::APE1CONY, ord001_box::APE2CONY, ord001_box::NOMCONY, ord001_box::TELCONY}, Ord001SpouseNames, {}, Ord001Known},
    {{ord001_box::CALLEC}, Ord001SpouseStreet, {}, Ord001Known},
    // The other spouse's address as a child or a household without a spouse has it: none.
    {{ord001_box::VIACONY, ord001_box::NUMCONY, ord001_box::ESCCONY, ord001_box::PISOCONY, ord001_box::PUERCONY, ord001_box::MUNCONY,
      ord001_box::PROVCONY, ord001_box::CPCONY},
     Ord001Never, {}, Ord001NoSpouseArea},
    {{ord001_box::CAMBDOMC, ord001_box::PRIMDECLC}, Ord001SpouseMarks, {}, Ord001Known},
};

// The provinces of the member, of the other spouse and of the representative.
constexpr int kOrd001PlaceNames[] = {ord001_box::PROVINCIA, ord001_box::PROVCONY, ord001_box::PROVREP};
constexpr int kOrd001PostalCodes[] = {ord001_box::CODPOSTAL, ord001_box::CPCONY, ord001_box::CPREP};

std::string Trimmed(const std::uint8_t* field, std::size_t width) {
  std::string s(reinterpret_cast<const char*>(field), width);
  s.resize(std::strlen(s.c_str()));
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Stored left-aligned, followed by a NUL when shorter than the field.
void StoreText(doc::DeclarationModel& model, std::size_t field, std::size_t width, const std::string& text) {
  std::vector<std::uint8_t> bytes(width, 0);
  std::copy_n(text.begin(), std::min(width, text.size()), bytes.begin());
  model.Store(field, bytes);
}
// The `width` bytes at `from` stored again at `to`.
void CopyWithin(doc::DeclarationModel& model, std::size_t from, std::size_t to, std::size_t width) {
  const std::span<const std::uint8_t> block = model.Block();
  if (from + width > block.size()) return;
  const std::vector<std::uint8_t> bytes(block.begin() + static_cast<std::ptrdiff_t>(from),
                                        block.begin() + static_cast<std::ptrdiff_t>(from + width));
  model.Store(to, bytes);
}
// `count` bytes of `value` stored at `offset`.
void StoreFill(doc::DeclarationModel& model, std::size_t offset, std::uint8_t value, std::size_t count) {
  model.Store(offset, std::vector<std::uint8_t>(count, value));
}

}  // namespace

// ---------------------------------------------------------------- the boxes

ORD001::ORD001()
    : CPageRules(kCode, {.holderMode = PageTraits::kRebind,
                         .firstSheetOnly = true,
                         .placeNameBoxes = kOrd001PlaceNames,
                         .postalCodeBoxes = kOrd001PostalCodes,
                         .locks = kOrd001Locks}) {}

int ORD001::Shown() const {
  const int m = ShownMember();
  return m >= 1 ? m : 1;
}

doc::CProg32Doc* ORD001::Document() const {
  IPageHost* host = Page().Host();
  return host ? host->PageDocument() : nullptr;
}

void ORD001::Bound(int /*rebind*/) {
  CPageRulesList& list = Boxes();
  const std::uint8_t* family = FamilyBlock(Block());
  if (!family) return;
  const int m = Shown();
  if (!list.fixedMember) {
    list.memberIndex = m;
    list.mode = m == doc::kFamilyUnit ? 1 : 0;
    // The page shows the marks of the member from the start, not only after a refresh.
    SetDeclarationMarks();
  }
  const auto k = static_cast<std::size_t>(list.Occurrence());
  doc::DeclarationModel* model = Model();
  auto bindField = [&](int position, std::size_t offset, std::size_t width) {
    BindToBlock(Position(position), model, offset, width);
  };
  // One byte per member, found by the member itself; the place and date are the same for all.
  bindField(ord001_box::DOMDISTIN, FamilyAt(id::SpouseApart(static_cast<std::size_t>(m)).off), 1);
  for (const auto& [position, field] : kUnstrided) bindField(position, f100::Family.offset + field.off, field.width);
  if (CBoxField* x = Position(ord001_box::IMPCERO)) {
    if (list.filing) x->Bind(doc::BindBytes(zero_, 0, zero_.Bytes().size()));
    else x->Unbind();
  }
  // Blanks, the printing fills them in.
  for (doc::WorkingCopy* text : {&barcodeText_, &receiptText_}) {
    const std::span<std::uint8_t> bytes = text->Edit();
    std::fill(bytes.begin(), bytes.end() - 1, ' ');
    bytes.back() = 0;
  }
  if (CBoxField* x = Position(ord001_box::CODBARR)) x->Bind(doc::BindBytes(barcodeText_, 0, barcodeText_.Bytes().size() - 1));
  if (CBoxField* x = Position(ord001_box::JUSTIFICAN)) x->Bind(doc::BindBytes(receiptText_, 0, receiptText_.Bytes().size() - 1));

  // The boxes that open a dialog: the street kinds the start of the declaration's block (the address
  // dialog tells form 100 from form 714 by it and finds the member's slots there; handed their own
  // field, it took it for a form-714 block and wrote beyond the address), the address marks a pair of
  // fields, the complementary marks their ten bytes, the assignment marks their own field, the
  // disagreement its block.
  doc::ByteTarget* const target = list.BindingTarget();
  const doc::DeclarationRef declaration = Declaration();
  auto handed = [&](std::size_t offset, std::size_t width) {
    return target ? ui::HandedRef(doc::BindBytes(*target, offset, width)) : ui::HandedRef{};
  };
  for (int p : {kStreetKind, kSpouseStreetKind}) {
    list.LinkBox(p, ui::DeclarationStart{target == declaration.Model() ? declaration : doc::DeclarationRef{}});
    if (CBoxField* x = Position(p)) x->decimals = -1;
  }
  addressMarks_ = {handed(FamilyAt(id::AddressMarks.off) + k, id::AddressMarks.size),
                   handed(FamilyAt(id::FirstDeclarationMarks.off) + k, id::FirstDeclarationMarks.size)};
  for (int p : {kAddressMark, kFirstDeclaration, kSpouseAddressMark, kSpouseFirstDeclaration})
    list.LinkBox(p, &addressMarks_);
  // The mark of the pair each of them shows, where a key typed into it goes in the dialog (the
  // first field's five marks, then the second's): the member's own, the family unit's following
  // the declarant's; the other spouse's area shows the spouse's, or the declarant's to the spouse.
  const auto byteOf = [](int member) { return static_cast<std::size_t>(member - 1); };
  const std::size_t own = byteOf(m == doc::kFamilyUnit ? doc::kDeclarant : m);
  const std::size_t other = byteOf(m == doc::kSpouse ? doc::kDeclarant : doc::kSpouse);
  for (const auto& [p, mark] : {std::pair{kAddressMark, own}, std::pair{kFirstDeclaration, id::AddressMarks.size + own},
                                std::pair{kSpouseAddressMark, other},
                                std::pair{kSpouseFirstDeclaration, id::AddressMarks.size + other}})
    if (CBoxField* x = Position(p)) x->shows = {ui::AnnexField::Kind::At, mark};
  for (int p : {ord001_box::COMPLEM1, ord001_box::COMPLEM2}) list.LinkBox(p, ui::RecordBytes{handed(FamilyAt(id::Complementary.off), id::Complementary.size)});
  for (int p : kAssignmentMarks)
    if (CBoxField* x = Position(p)) x->HandOver(ui::RecordBytes{x->field});
  list.LinkBox(ord001_box::DISCONF, ui::RecordBytes{handed(FamilyAt(id::Disagreement.off), id::Disagreement.size)});
  FilterTables();
}

void ORD001::BindTableRows() {
  const int m = Shown();
  auto bind = [&](const family_tables::Table& table, int first, std::span<std::uint8_t> rows) {
    family_tables::ForEachCell(table, first, rows.data(), m, [this, rows](int position, std::uint8_t* at) {
      // The tables are kept through the family data: the row boxes only show them.
      if (CBoxField* x = Position(position)) {
        Boxes().BindShown(x, rows, static_cast<std::size_t>(at - rows.data()));
        x->SoloLectur = 1;
      }
    });
    // Only the first box of each table opens the family data; a child has no table of its own.
    if (CBoxField* head = Position(first)) {
      head->HandOver(ui::DeclarationStart{Declaration()});
      head->decimals = -1;
    }
  };
  bind(family_tables::kDescendants, kDescendantFirst, descendants);
  bind(family_tables::kAscendants, kAscendantFirst, ascendants);
}

void ORD001::FilterTables() {
  descendants.fill(0);
  ascendants.fill(0);
  const std::uint8_t* b = FamilyBlock(Block());
  if (!b) return;
  family_tables::Filter(b, Shown(), Declaration().HouseholdHasSeveralHolders(), descendants, ascendants);
  BindTableRows();
}

void ORD001::SetDeclarationMarks() {
  doc::DeclarationModel* model = Model();
  if (!FamilyBlock(Block()) || !model) return;
  // The marks of the occurrence the boxes show: the member's own, as showing it derives them.
  const int m = Shown();
  const auto slot = static_cast<std::size_t>(m - 1);
  const std::uint8_t individual = m == doc::kFamilyUnit ? 0 : 'X', joint = m == doc::kFamilyUnit ? 'X' : 0;
  model->Derive(FamilyAt(id::IndividualMark(slot).off), {&individual, 1});
  model->Derive(FamilyAt(id::JointMark(slot).off), {&joint, 1});
}

void ORD001::SheetSelected(int /*sheet*/, int printing) {
  if (printing)
    if (CBoxField* x = Position(ord001_box::DOMCOMUN)) x->Unbind();
}

void ORD001::ApplyLocks() {
  const std::uint8_t* b = FamilyBlock(Block());
  if (!b) return;
  // A member's own identification and address (its street's kind too), the other spouse's and the
  // representative are that member's own: the member's own view takes them where the locks open
  // them, and the edits carry them to the other views. Civil status and the descendants and
  // ascendants come from the family data: typed in no member's view.
  for (const MirrorPair& pair : kMirrors)
    for (int p : {pair.own, pair.other})
      if (CBoxField* x = Position(p)) x->textFieldFlag = 1;
  for (int p : {kStreetKind, kSpouseStreetKind})
    if (CBoxField* x = Position(p)) x->textFieldFlag = 1;
  for (const Representative& r : kRepresentative)
    if (CBoxField* x = Position(r.position)) x->textFieldFlag = 1;
  // The place and date of signing are the declaration's, signed in whichever view finishes it.
  for (const auto& [position, field] : kUnstrided)
    if (CBoxField* x = Position(position)) x->textFieldFlag = 1;
  for (int p : {kSingle, kMarried})
    if (CBoxField* x = Position(p)) x->textFieldFlag = 0;
  const int m = Shown();
  if (m >= doc::kChild1) {
    // A child is single: showing the child says so.
    const auto slot = static_cast<std::size_t>(m - 1);
    constexpr std::uint8_t kSingleChild = 1;
    if (doc::DeclarationModel* model = Model()) model->Derive(FamilyAt(id::SingleMark(slot).off), {&kSingleChild, 1});
  }
}

// ---------------------------------------------------------------- the edits

void ORD001::RefreshHeader() {
  if (auto* d = dynamic_cast<doc::CRentaDoc*>(Document())) d->FillHeaderIdentification();
}

void ORD001::Refreshing() {
  Boxes().BindPageData(1);
  RefreshHeader();
}



void ORD001::CopyChildName(doc::DeclarationModel& model, int member) {
  const std::span<const std::uint8_t> b = FamilyBlock(&model);
  if (b.empty()) return;
  namespace fam = f100::family;
  namespace descendant = fam::descendant;
  const std::uint8_t* family = f100::record(b.data(), f100::Family);
  int child = -1;  // the last descendant record marked as this child
  for (int i = 0; i < fam::kDescendantCount; ++i) {
    const bool first = descendant::Child1Mark(i).get(family) != 0;
    if (member == doc::kChild1 ? first : !first && descendant::Child2Mark(i).get(family) != 0) child = i;
  }
  if (child < 0) return;
  // The names in the child's slot go to its record as they stand, and shortened into its display name.
  const auto slot = static_cast<std::size_t>(member - 1);
  const auto own = [&](const blocks::Text& field) { return field(slot); };
  const auto at = [](const blocks::Text& field) { return f100::Family.offset + field.off; };
  CopyWithin(model, at(own(fam::HolderGivenName)), at(descendant::GivenName(child)), 15);
  CopyWithin(model, at(own(fam::HolderSurname1)), at(descendant::Surname1(child)), 15);
  CopyWithin(model, at(own(fam::HolderSurname2)), at(descendant::Surname2(child)), 15);
  const auto trimmed = [&](const blocks::Text& field) { return Trimmed(blocks::at(family, own(field).off), 15); };
  const std::string name = trimmed(fam::HolderGivenName), first = trimmed(fam::HolderSurname1);
  std::string second = trimmed(fam::HolderSurname2);
  std::string display = first + " " + second + ", " + name;
  if (display.size() > 32) {
    const int room = 30 - static_cast<int>(first.size() + name.size());
    second = room > 0 ? second.substr(0, static_cast<std::size_t>(room)) : std::string();
    display = first + " " + second + ", " + name;
  }
  StoreText(model, at(descendant::DisplayName(child)), descendant::DisplayName(child).width, display);
}

std::optional<int> ORD001::OnBoxEdited(int position) {
  doc::DeclarationModel* model = Model();
  const std::span<const std::uint8_t> b = FamilyBlock(model);
  if (b.empty()) return EndEdit(position, 1);
  const RuleRun run(model);
  doc::DeclarationModel& d = *model;
  IPageHost* host = Page().Host();
  // Without a view nobody checks: the value is accepted.
  const auto check = [host](int number, std::size_t offset, std::size_t width) {
    return !host || CheckField(*host, number, offset, width);
  };
  const int m = Shown();
  const auto slot = static_cast<std::size_t>(m - 1);
  int result = 1;

  const auto mirror = std::find_if(std::begin(kMirrors), std::end(kMirrors),
                                   [&](const MirrorPair& p) { return p.own == position || p.other == position; });
  const bool mirrored = mirror != std::end(kMirrors), own = mirrored && mirror->own == position;
  // The field typed, in the member's slot, and the year beside a birth date.
  const std::size_t typed = mirrored ? (own ? mirror->ownField : mirror->otherField) + mirror->width * slot : 0;
  const std::size_t year = mirrored ? (own ? mirror->ownYear : mirror->otherYear) + kYearWidth * slot : 0;
  const auto text = [&](std::size_t offset, std::size_t width) { return Trimmed(blocks::at(b.data(), offset), width); };
  auto copyMirror = [&] {
    const std::size_t fields[][3] = {{own ? mirror->ownField : mirror->otherField,
                                      own ? mirror->otherField : mirror->ownField, mirror->width},
                                     {own ? mirror->ownYear : mirror->otherYear,
                                      own ? mirror->otherYear : mirror->ownYear, mirror->ownYear ? kYearWidth : 0}};
    for (const auto& field : fields) {
      const std::size_t edited = field[0], other = field[1], width = field[2];
      auto copy = [&](std::size_t to, std::size_t toSlot) {
        if (width) CopyWithin(d, edited + width * slot, to + width * toSlot, width);
      };
      // The family unit and the declarant are one person; each spouse is the other's "other spouse".
      if (m == doc::kFamilyUnit || m == doc::kDeclarant) {
        copy(edited, m == doc::kFamilyUnit ? 1 : 0);
        copy(other, 2);
      } else if (m == doc::kSpouse) {
        copy(other, 0);
        copy(other, 1);
      }
    }
  };

  switch (position) {
    case ord001_box::CODPOSTAL: case ord001_box::CPCONY:
      // Refused, it stays where page 1 keeps it, so that whichever member is filed stops at its
      // finding until the box holds a postal code.
      if (PostalCodeRefused(blocks::Text{typed, mirror->width}.raw(b.data()))) result = 0;
      copyMirror();
      break;
    case ord001_box::NIF: case ord001_box::NIFCONY: {
      const bool noNif = blocks::Text{typed, 9}.raw(b.data()) == std::string_view(kNoNif, 9) &&
                         ((position == ord001_box::NIF && m == doc::kSpouse) ||
                          (position == ord001_box::NIFCONY && (m == doc::kFamilyUnit || m == doc::kDeclarant)));
      if (!noNif && !check(kNifCheck, typed, mirror->width)) return EndEdit(position, 0);
      copyMirror();
      RefreshHeader();
      break;
    }
    case ord001_box::APELLIDO1: case ord001_box::APELLIDO2: case ord001_box::NOMBRE:
    case ord001_box::APE1CONY: case ord001_box::APE2CONY: case ord001_box::NOMCONY:
      StoreText(d, typed, 15, text(typed, 15));
      copyMirror();
      RefreshHeader();
      if ((m == doc::kChild1 || m == doc::kChild2) && position <= ord001_box::NOMBRE) CopyChildName(d, m);
      break;
    case ord001_box::FECHANAC: case ord001_box::FNACCONY:
      // The year of the date (day, month, year) beside it.
      if (family_tables::FourDigitYear(blocks::at(b.data(), typed + 4)) != 0) CopyWithin(d, typed + 4, year, kYearWidth);
      else StoreFill(d, year, 0, kYearWidth);
      if (!own && !check(kYearCheck, year, kYearWidth)) return EndEdit(position, 0);
      copyMirror();
      if (own) result = check(kYearCheck, year, kYearWidth);
      break;
    case ord001_box::TELEFONO: case ord001_box::TELCONY: {
      const std::string phone = text(typed, 9);
      if (!phone.empty() && phone.find_first_not_of('0') == std::string::npos) {
        Page().Ask("WIN046", MessageIcon::Stop);
        StoreFill(d, typed, ' ', 9);
        Page().GoToBox(position - 1);
      }
      copyMirror();
      break;
    }
    case ord001_box::NIFREP: case ord001_box::NOMREP: case ord001_box::DOMREP: case ord001_box::NUMREP: case ord001_box::MUNREP: case ord001_box::PROVREP:
    case ord001_box::CPREP: {
      const Representative& r = kRepresentative[position - ord001_box::NIFREP];
      if (position == ord001_box::NIFREP) result = check(kRepresentativeNifCheck, r.field + r.width * slot, r.width);
      const bool refused =
          position == ord001_box::CPREP && PostalCodeRefused(blocks::Text{r.field + r.width * slot, r.width}.raw(b.data()));
      if (result && m == doc::kFamilyUnit) CopyWithin(d, r.field, r.field + r.width, r.width);
      if (refused) result = 0;
      break;
    }
    default:
      // Own and other spouse's data without rules of their own are mirrored as typed. The other
      // spouse's disability degree is one character: no amount check reads past it.
      if (mirrored) copyMirror();
      break;
  }
  return EndEdit(position, result);
}

std::optional<int> ORD001::OnBoxSubDialogValue(int position) {
  doc::DeclarationModel* model = Model();
  if (!model) return 0;
  const RuleRun run(model);
  const std::span<const std::uint8_t> b = FamilyBlock(model);
  int result = 0;
  switch (position) {
    case kStreetKind: case kSpouseStreetKind:
      // The spouse's street follows the common address through the member's locks.
      result = 1;
      break;
    case kAddressMark: case kFirstDeclaration: case kSpouseAddressMark: case kSpouseFirstDeclaration:
      // Each spouse's marks reappear in the other spouse's area of the other views.
      if (!b.empty())
        for (const auto& [own, spouse] : {std::pair{id::AddressMarks, id::SpouseAddressMarks},
                                          std::pair{id::FirstDeclarationMarks, id::SpouseFirstDeclarationMarks}}) {
          const std::uint8_t* family = f100::record(b.data(), f100::Family);
          const std::uint8_t mirrored[] = {family[own.off + 2], family[own.off + 2], family[own.off + 1]};
          model->Store(FamilyAt(spouse.off), mirrored);
        }
      result = 1;
      break;
    case ord001_box::COMPLEM1: case ord001_box::COMPLEM2:
      Page().Calculate(1);
      break;
    default: break;
  }
  return EndEdit(position, result);
}

std::optional<int> ORD001::OnBoxValueChanged(int position) {
  doc::DeclarationModel* model = Model();
  const std::span<const std::uint8_t> b = FamilyBlock(model);
  const RuleRun run(model);
  if (!b.empty() && (position == kSingle || position == kMarried)) {
    const auto slot = static_cast<std::size_t>(Shown() - 1);
    const blocks::U8 marked = (position == kSingle ? id::SingleMark : id::MarriedMark)(slot);
    const blocks::U8 other = (position == kSingle ? id::MarriedMark : id::SingleMark)(slot);
    // Single and married exclude each other.
    if (marked.get(f100::record(b.data(), f100::Family)) == 1) {
      StoreFill(*model, FamilyAt(other.off), 0, 1);
      Page().Calculate(1);
    }
  }
  Page().RecalculateAndRefresh();
  return 0;
}

void RegisterFamilyTableOpeners() {
  auto opener = [](int startPage) {
    return [startPage](CSelStrEdit& edit) {
      // The box heads its table: it shows the entry of the member's first row, whose NIF is where
      // a text typed into the box goes.
      const doc::DeclarationRef declaration = edit.Declaration();
      const std::uint8_t* block = declaration.Form100Block();
      const family_tables::Table& table =
          startPage == kWizardDescendants ? family_tables::kDescendants : family_tables::kAscendants;
      const int entry = block ? family_tables::RecordOfRow(block, table, declaration.ShownMember(),
                                                           declaration.HouseholdHasSeveralHolders(), 0)
                              : -1;
      for (QWidget* w = edit.parentWidget(); w; w = w->parentWidget())
        if (auto* view = dynamic_cast<CProg32View*>(w)) return view->Host().EditFamilyData(startPage, entry) ? 1 : 2;
      return 2;
    };
  };
  ui::RegisterSelectionOpener("IDD_DESCENDIENTES", opener(kWizardDescendants));
  ui::RegisterSelectionOpener("IDD_ASCENDIENTES", opener(kWizardAscendants));
}

}  // namespace forms
