#include "data/doc/renta_doc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tuple>

#include "blocks/family_entries.h"
#include "blocks/form100_payment.h"
#include "data/calc/form100_payment.h"
#include "data/doc/overflow_warning.h"
#include "data/doc/reference.h"
#include "data/util/utilities.h"
#include "platform/texts.h"

namespace doc {

namespace fam = f100::family;

namespace {

// Fields of the declarant that a spouse filing jointly shares: source, width, destinations
// (offsets within Form100Family).
struct SharedField {
  std::size_t from, width;
  std::array<std::size_t, 3> to;
};
constexpr SharedField kSharedWithSpouse[] = {
    {765, 2, {1560, 1562, 769}},   {790, 20, {1585, 1605, 830}},  {890, 5, {1685, 1690, 900}},
    {915, 2, {1710, 1712, 919}},   {925, 2, {1720, 1722, 929}},   {935, 2, {1730, 1732, 939}},
    {945, 25, {1740, 1765, 995}},  {1070, 14, {1865, 1879, 1098}}, {1140, 5, {1935, 1940, 1150}},
};
constexpr blocks::U8 kDeclarantMarker{755}, kSpouseMarker{1555};

// NIFs of Form100Personal.
constexpr blocks::Text kDeclarantNif{80, 9}, kSpouseNif{89, 9}, kChild1Nif{98, 9}, kChild2Nif{107, 9};

// What page 1 shows of each member (one slot per member, family unit first; offsets within
// Form100Family): the civil-status marks in the order of the wizard's codes (single, married,
// widowed, separated or divorced), the own and the other spouse's date of birth with their years.
constexpr std::size_t At(std::size_t blockOffset) { return blockOffset - f100::Family.offset; }
constexpr std::size_t kCivilMarks[4] = {At(753), At(763), At(758), At(768)};
constexpr std::size_t kOwnBirth = At(1473), kOwnBirthYear = At(1453);
constexpr std::size_t kOtherBirth = At(2268), kOtherBirthYear = At(2248);
// The disability keys of page 1 (boxes 23 and 42): the member's own and the other spouse's, one
// byte per member.
constexpr std::size_t kOwnDisability = At(1513), kOtherDisability = At(2308);

void SetBirth(std::uint8_t* family, std::size_t date, std::size_t year, int slot, std::string_view birth) {
  const auto k = static_cast<std::size_t>(slot);
  blocks::Text{date + 8 * k, 8}.set(family, birth);
  blocks::Text{year + 4 * k, 4}.set(family, birth.size() >= 8 ? birth.substr(4, 4) : std::string_view{});
}

// Descendant ranking arrays in Form100Family.
constexpr blocks::F64 kFirstNumber{4184};
constexpr blocks::Text kFirstDate{4224, 8};
constexpr blocks::F64 kSecondNumber{4264};
constexpr blocks::Text kSecondDate{4304, 8};

// One holder's identification in a table of holders: the identification tables of
// Form100Family (one slot per member, each field next to the previous member's) or the
// descendant entries (one slot per entry, no NIF).
struct HolderFields {
  blocks::Text nif, given, surname1, surname2;
  std::size_t stride = 0;  // between slots; 0: each field's own width
  blocks::Text slot(const blocks::Text& t, int i) const {
    return t(static_cast<std::size_t>(i), stride != 0 ? stride : t.width);
  }
};
constexpr HolderFields kFirstHolder{fam::HolderNif, fam::HolderGivenName, fam::HolderSurname1, fam::HolderSurname2};
constexpr HolderFields kSecondHolder{fam::SpouseNif, fam::SpouseGivenName, fam::SpouseSurname1, fam::SpouseSurname2};
constexpr HolderFields kDescendantNames{{}, fam::descendant::GivenName(0), fam::descendant::Surname1(0),
                                        fam::descendant::Surname2(0), fam::kDescendantSize};

void CopyHolderName(std::uint8_t* f, const HolderFields& from, int fromSlot, const HolderFields& to, int toSlot) {
  auto copy = [&](const blocks::Text& a, const blocks::Text& b) {
    to.slot(b, toSlot).set(f, std::string(from.slot(a, fromSlot).raw(f)));
  };
  copy(from.given, to.given);
  copy(from.surname1, to.surname1);
  copy(from.surname2, to.surname2);
}

std::string AccountText(const void* q, const f100::payment::Account& a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4.4s%4.4s%2.2s%10.10s", std::string(a.entity.str(q)).c_str(),
                std::string(a.branch.str(q)).c_str(), std::string(a.control.str(q)).c_str(),
                std::string(a.number.str(q)).c_str());
  return buf;
}

bool SameAccount(const void* q, const f100::payment::Account& a, const f100::payment::Account& b) {
  return a.entity.raw(q) == b.entity.raw(q) && a.branch.raw(q) == b.branch.raw(q) &&
         a.control.raw(q) == b.control.raw(q) && a.number.raw(q) == b.number.raw(q);
}

}  // namespace

CRentaDoc::CRentaDoc(store::DeclarationStore& store, DocumentHost& host, Calculator calculator, Validator validator)
    : CProg32Doc(store, host, store::kKindForm100, f100::kBlockSize, true),
      calculator_(std::move(calculator)),
      validator_(std::move(validator)),
      header_(57, ' ') {
  header_.append(57, '\0');
  model_.SetShownMember(kFamilyUnit, 0);
  targetMember_ = model_.ShownMember();
  targetView_ = model_.MemberView();
}

CRentaDoc::~CRentaDoc() = default;

void CRentaDoc::ClearDeclarationData() {
  model_.SetModality(0);
  CProg32Doc::ClearDeclarationData();
}

bool CRentaDoc::LoadFromDatabase() {
  if (!CProg32Doc::LoadFromDatabase()) return false;
  if (newDeclaration_) {
    // A new declaration starts with no member printed: that is the block it is stored with.
    std::vector<std::uint8_t> block(Block().begin(), Block().end());
    for (int i = 0; i < f100::kMembers; ++i) fam::MemberStatus(i).set(f100::record(block.data(), f100::Family), 0);
    model_.Load(block);
  }
  return true;
}

bool CRentaDoc::OpenDeclaration(std::string_view key, bool isNew) {
  if (!CProg32Doc::OpenDeclaration(key, isNew)) return false;
  ClearDeclarationData();
  kind_ = 255;
  if (!LoadFromDatabase()) return false;
  if (isNew) {
    kind_ = 0;
    SaveToDatabase();
    model_.MarkSaved();
    model_.SetModality(host_.AskCaptureType());
    // A declaration whose capture type was not answered is neither individual nor joint: it is
    // not set up, as when the family data are cancelled.
    if (model_.Modality() > 1 || !host_.RunFamilyWizard(*this, true, 0)) {
      UpdateMemberStatusBar(true);
      return false;
    }
    ShowFormPages();
  } else {
    int loadedKind = kind_;
    ComputeHouseholdFlags();
    if (fam::CommunityCodeCopy(2).raw(Family()) == std::string_view("\0\0", 2)) {
      model_.SetHouseholdMember(kSpouse, false);
      std::fill_n(barcode_.begin(), 4, '\0');
    }
    kind_ = 255;
    if (loadedKind == store::kKindForm100) ShowFormPages();
  }
  // The member shown on opening.
  if (model_.Modality() != 1) {
    model_.SetShownMember(kDeclarant, model_.MemberView());
  } else if (f100::personal::OpenOnFamilyUnit.get(Personal()) != 0) {
    model_.SetShownMember(kFamilyUnit, 1);
  } else if (f100::GetDeclarationMode(Data()) != 1 || fam::SpouseExcluded.get(Family()) != 0) {
    model_.SetShownMember(kDeclarant, 0);
  } else {
    model_.SetShownMember(kFamilyUnit, 1);
  }
  return true;
}

void CRentaDoc::ShowFormPages() {
  if (kind_ == store::kKindForm100) return;
  CommitPendingBoxEdit();
  // The block itself is unchanged, but the row's kind moves to that of the pages: the stored row
  // no longer holds the declaration.
  if (kind_ != 255) model_.MarkUnsaved();
  kind_ = store::kKindForm100;
  currentPage_ = 0;
  host_.ShowPage(0, 0);
  UpdateMemberStatusBar(false);
}

void CRentaDoc::Calculate(int mode) {
  CalcRequest r;
  r.mode = mode;
  r.shownMember = model_.ShownMember();
  r.targetMember = targetMember_;
  r.useTargetMember = targetMemberFlag_;
  r.modality = model_.Modality();
  model_.Calculate([&](std::span<std::uint8_t> block) {
    if (calculator_) calculator_(block, r);
    // A payment barcode text kept since a print follows the result it codes, that of the member
    // shown: page 17 never shows a result the declaration no longer has.
    if (barcode_[0] != '\0') {
      const int shown = model_.ShownMember();
      KeepBarcode(barcode_, BarcodeData(shown >= 1 && shown <= 5 ? shown : 2));
    }
    // Armed before the views hear of the calculation: their repaint lays every value out again.
    overflow_warning::Arm();
  });
}

int CRentaDoc::CommitPendingBoxEdit() {
  int r = CProg32Doc::CommitPendingBoxEdit();
  UpdateMemberStatusAfterEdit();
  return r;
}

bool CRentaDoc::SaveToDatabase() {
  CommitPendingBoxEdit();
  const bool wasModified = IsModified();
  Calculate(1);

  const std::uint8_t* f = Family();
  bool need = false, anyChanged = false;
  for (int i = 0; i < f100::kMembers; ++i) {
    std::string_view text = fam::ReferenceText(i).raw(f), number = fam::ReferenceNumber(i).raw(f);
    if (text[0] == 0 || text[0] == ' ' || number[0] == 0 || (number[0] == ' ' && !model_.EditedSincePrinted()))
      need = true;
    if (fam::MemberStatus(i).get(f) == 2) anyChanged = true;
  }
  bool renew;
  if (anyChanged) {
    model_.SetEditedSincePrinted(true);
    renew = true;
  } else {
    model_.SetEditedSincePrinted(false);
    renew = need && !secondPaperCopy_ && !keepReferences_;
  }
  if (renew) {
    bool warn = false;
    // Every member's references renewed and the changed members' status cleared: one change.
    const DeclarationModel::Bookkeeping renewal(model_);
    model_.Edit([&](std::span<std::uint8_t> block) {
      std::uint8_t* g = f100::record(block.data(), f100::Family);
      for (int i = 0; i < f100::kMembers; ++i) {
        const int m = i + 1;
        const std::string nif(fam::HolderNif(i).str(g));
        const std::uint8_t status = fam::MemberStatus(i).get(g);
        BuildReferenceCode(nif, m);
        if (status != 1) fam::ReferenceText(i).set(g, referenceText_.substr(0, 60));
        std::string n = BuildReferenceNumber(2, yearText_, nif, i, referenceSettings_.clock());
        if (status != 1) fam::ReferenceNumber(i).set(g, n.substr(0, 20), '\0');
        if (status == 2) {
          if (m == model_.ShownMember() || model_.ShownMember() == 1) warn = true;
          fam::MemberStatus(i).set(g, 0);
        }
      }
    });
    model_.SetEditedSincePrinted(false);
    if (warn) store_.Messages().Coded("WIN026", MessageIcon::Warning, ReplaceSheetsText());
  }
  // A new declaration's row always names its form, never a transient kind.
  const int kind = (kind_ == 0 || kind_ == 255) ? store::kKindForm100 : kind_;
  std::optional<char> modality;
  if (model_.Modality() == 0) modality = 'I';
  else if (model_.Modality() == 1) modality = 'C';
  return WriteBlock(kind, modality, wasModified);
}

int CRentaDoc::ValidateDeclaration(int type) {
  int severity = -1;
  {
    // The old findings go, the declaration is saved and the new findings come in one commit
    // rather than one wait for the disk each; committed before any question is asked.
    db::Transaction batch(store_.Connection());
    store_.DeleteCorrections(key_);
    if (!SaveToDatabase()) {
      batch.Commit();
      return 2;
    }
    // The status command validates both spouses when they ask for suspension and waiver and the
    // declarant's declaration was not printed yet.
    if (type == 3 && f100::summary::SuspensionRequest.get(f100::record(Data(), f100::Summary)) == 1 &&
        (model_.ShownMember() == 2 || model_.ShownMember() == 3) && MemberStatus(2) != 1)
      targetMember_ = 6;
    if (!validator_) {
      batch.Commit();
      return 1;
    }
    severity = validator_(type, targetView_ == 1 ? 1 : targetMember_, -1);
    batch.Commit();
  }
  if (severity >= 0) return 0;
  switch (type) {
    case 0:
    case 1:
    case 2:
      // Both spouses' declarations: each spouse is asked.
      if (targetMember_ == 6)
        return host_.AskTaxAssignmentChoice(2, 0, "DEC") == 0 || host_.AskTaxAssignmentChoice(3, 0, "CON") == 0 ? 2 : 1;
      if (type != 1) return host_.AskTaxAssignmentChoice(targetMember_, 0, "") == 0 ? 2 : 1;
      return host_.AskTaxAssignmentChoice(targetMember_, 1, "") == 0 ? 2 : 1;
  }
  return 1;
}

bool CRentaDoc::UpdateMemberStatusAfterEdit() {
  const int shown = model_.ShownMember();
  if (model_.EditedSincePrinted()) {
    // A printed member edited since becomes changed: part of the edit's change when one is open.
    const DeclarationModel::Bookkeeping changed(model_);
    model_.Edit([&](std::span<std::uint8_t> block) {
      std::uint8_t* f = f100::record(block.data(), f100::Family);
      auto promote = [&](int member) {
        if (fam::MemberStatus(member - 1).get(f) == 1) fam::MemberStatus(member - 1).set(f, 2);
      };
      if (shown == 1) {
        for (int m = 1; m <= f100::kMembers; ++m) promote(m);
      } else {
        promote(1);
        promote(shown);
        std::uint8_t d = fam::MemberStatus(1).get(f), s = fam::MemberStatus(2).get(f);
        if (f100::summary::SuspensionRequest.get(f100::record(block.data(), f100::Summary)) == 1 && d != s &&
            (d == 2 || s == 2)) {
          fam::MemberStatus(1).set(f, 2);
          fam::MemberStatus(2).set(f, 2);
        }
      }
    });
    model_.SetEditedSincePrinted(false);
  }
  return shown < 1 || shown > 5 || fam::MemberStatus(shown - 1).get(Family()) != 2;
}

void CRentaDoc::SetMemberStatus(int status) {
  const DeclarationModel::Bookkeeping printed(model_);
  if (targetMember_ >= 1 && targetMember_ <= 5)
    model_.Store(f100::Family, fam::MemberStatus(targetMember_ - 1), static_cast<std::uint8_t>(status));
}

std::string CRentaDoc::CommunityCode(int member) const {
  return std::string(f100::personal::communityCode(member).raw(Personal()));
}

void CRentaDoc::ComputeHouseholdFlags() {
  std::array<std::uint8_t, 5> household{};
  bool familyUnitCopy = false;
  household[1] = 1;
  int shown = kDeclarant;
  if (model_.Modality() == 1) {
    household[2] = f100::GetDeclarationMode(Data()) == 1 ? 1 : 0;
    if (fam::SpouseExcluded.get(Family()) != 0) household[2] = 0;
    for (int i = 0; i < fam::kDescendantCount; ++i) {
      if (fam::descendant::Child1Mark(i).isSet(Family())) household[3] = 1;
      if (fam::descendant::Child2Mark(i).isSet(Family())) household[4] = 1;
    }
    if (household[2] || household[3] || household[4] || f100::personal::OpenOnFamilyUnit.get(Personal()) == 1) {
      household[0] = 1;
      shown = kFamilyUnit;
      familyUnitCopy = true;
    }
  }
  model_.SetHousehold(household, familyUnitCopy);
  model_.SetShownMember(shown, model_.MemberView());
}

bool CRentaDoc::CanShowMember(int member) const {
  const bool joint = model_.Joint();
  switch (member) {
    case 1: return joint && model_.HasMember(kFamilyUnit);
    case 2: return true;
    case 3: return joint && model_.HasMember(kSpouse) && CommunityCode(3) != "99" && fam::SpouseExcluded.get(Family()) == 0;
    case 4:
    case 5: return joint && model_.HasMember(member) && CommunityCode(member) != "99";
  }
  return false;
}

void CRentaDoc::ShowMember(int member) {
  // What the editor holds is the member shown now's: committed, with its rules and its status,
  // before another member is shown.
  CommitPendingBoxEdit();
  model_.ShowMember(member, member == 1 ? 1 : 0, [this] {
    FillHeaderIdentification();
    UpdateMemberStatusBar(false);
  });
}

void CRentaDoc::UpdateMemberStatusBar(bool clear) {
  static constexpr int kSimplified = 206;  // "SIMPLIFICADA"
  if (clear) host_.SetStatusPanes({}, {});
  else host_.SetStatusPanes(MemberWord(model_.ShownMember()), kind_ == 1 ? platform::Text(kSimplified) : std::string());
}

void CRentaDoc::ApplyFamilyData(int remembered, const BlockEdit& copyBack) {
  namespace FW = f100::family_wizard;
  const bool wasExcluded = FW::NonResidentSpouse.get(Family()) != 0;
  bool changed = false;
  {
    // Printed references are renewed by what the user changed in the wizard, not by what the
    // program completes from it.
    const DeclarationModel::Bookkeeping completed(model_);
    model_.Edit([&](std::span<std::uint8_t> block) {
      if (copyBack) {
        copyBack(block);
        changed = !std::ranges::equal(block, Block());
      }
      CompleteFamilyData(block);
    });
  }
  // Printed references are renewed when the family data changed; the declaration counts as
  // modified whenever the user accepts the family data, changed or not.
  if (changed) model_.SetEditedSincePrinted(true);
  model_.MarkUnsaved();
  const bool spouseJustExcluded = !wasExcluded && FW::NonResidentSpouse.get(Family()) != 0;
  Calculate(1);
  ComputeHouseholdFlags();
  int show = 2;
  if (model_.Joint()) {
    show = remembered;
    if (show == 3 && spouseJustExcluded) show = 1;
    if (!MemberExists(show) || CommunityCode(show) == "99") show = model_.HasMember(kFamilyUnit) ? 1 : 2;
  }
  model_.ShowMemberAnew(show, show == 1 ? 1 : 0);
  UpdateMemberStatusBar(false);
}

void CRentaDoc::CompleteFamilyData(std::span<std::uint8_t> block) {
  std::uint8_t* f = f100::record(block.data(), f100::Family);
  const std::uint8_t* p = f100::record(block.data(), f100::Personal);
  auto communityCode = [p](int member) { return std::string(f100::personal::communityCode(member).raw(p)); };
  fam::SpouseExcludedCopy.set(f, fam::SpouseExcluded.get(f));
  // Identification tables: holders' NIFs per member.
  auto nif = [&](const blocks::Text& t) { return std::string(t.raw(p)); };
  fam::HolderNif(0).set(f, nif(kDeclarantNif));
  fam::HolderNif(1).set(f, nif(kDeclarantNif));
  fam::SpouseNif(2).set(f, nif(kDeclarantNif));
  fam::SpouseNif(0).set(f, nif(kSpouseNif));
  fam::SpouseNif(1).set(f, nif(kSpouseNif));
  fam::HolderNif(2).set(f, nif(kSpouseNif));
  fam::HolderNif(3).set(f, nif(kChild1Nif));
  fam::HolderNif(4).set(f, nif(kChild2Nif));
  // Names follow the NIFs: the declarant's and the spouse's from their own members, the
  // children's from the descendant entries that carry their marks.
  CopyHolderName(f, kFirstHolder, 1, kFirstHolder, 0);
  CopyHolderName(f, kFirstHolder, 1, kSecondHolder, 2);
  CopyHolderName(f, kFirstHolder, 2, kSecondHolder, 0);
  CopyHolderName(f, kFirstHolder, 2, kSecondHolder, 1);
  for (int child : {1, 2})
    if (int d = FindChildDescendant(f, child, -1); d >= 0)
      CopyHolderName(f, kDescendantNames, d, kFirstHolder, 2 + child);
  for (int m = 1; m <= f100::kMembers; ++m) fam::CommunityCodeCopy(m - 1).set(f, communityCode(m));
  // Page 1 shows the civil status and the dates of birth that the wizard keeps in the personal
  // record: the spouses share the status, the children are single.
  namespace wp = f100::wizard_personal;
  const unsigned status = std::min<unsigned>(wp::CivilStatus.get(p), 3);
  for (std::size_t slot = 0; slot < 5; ++slot)
    for (unsigned code = 0; code < 4; ++code) f[kCivilMarks[code] + slot] = (slot < 3 ? code == status : code == 0) ? 1 : 0;
  const std::string_view declarant = wp::DeclarantBirth.raw(p), spouse = wp::SpouseBirth.raw(p);
  for (const auto& [slot, own, other] : {std::tuple{0, declarant, spouse}, std::tuple{1, declarant, spouse},
                                         std::tuple{2, spouse, declarant}}) {
    SetBirth(f, kOwnBirth, kOwnBirthYear, slot, own);
    SetBirth(f, kOtherBirth, kOtherBirthYear, slot, other);
  }
  SetBirth(f, kOwnBirth, kOwnBirthYear, 3, wp::Child1Birth.raw(p));
  SetBirth(f, kOwnBirth, kOwnBirthYear, 4, wp::Child2Birth.raw(p));
  // And the disability keys the wizard keeps per person (declarant 1 .. child 2), which the
  // calculation counts: the family unit's view is the declarant's, and the spouses are each
  // other's other spouse.
  const auto key = [p](int person) { return person > 0 ? f100::personal::DisabilityCode(person).get(p) : std::uint8_t{0}; };
  static constexpr int kOwnPerson[5] = {1, 1, 2, 3, 4}, kOtherPerson[5] = {2, 2, 1, 0, 0};
  for (std::size_t slot = 0; slot < 5; ++slot) {
    f[kOwnDisability + slot] = key(kOwnPerson[slot]);
    f[kOtherDisability + slot] = key(kOtherPerson[slot]);
  }
  if (fam::SpouseExcluded.get(f) == 0 && f100::GetDeclarationMode(block.data()) == 1 && kDeclarantMarker.isSet(f) &&
      kSpouseMarker.isSet(f)) {
    for (const SharedField& s : kSharedWithSpouse)
      for (std::size_t to : s.to) std::memmove(f + to, f + s.from, s.width);
  }
}

std::string CRentaDoc::HolderName(std::string_view given, std::string_view s1, std::string_view s2,
                                  bool surname1Present) {
  std::string name = TrimBlanks(s1);
  if (surname1Present) name += ' ';
  name += TrimBlanks(s2);
  name = HeaderName(name, given);
  name.resize(48, ' ');
  return name;
}

void CRentaDoc::PrepareFamilyWizard(std::span<std::uint8_t> block) {
  if (block.size() < f100::kBlockSize) return;
  std::uint8_t* f = f100::record(block.data(), f100::Family);
  for (int child : {1, 2})
    if (int d = FindChildDescendant(f, child, -1); d >= 0)
      CopyHolderName(f, kFirstHolder, 2 + child, kDescendantNames, d);
}

void CRentaDoc::FillHeaderIdentification() {
  const int m = model_.ShownMember();
  if (m < 1 || m > 5) return;
  const std::uint8_t* f = Family();
  const int i = m - 1;
  // Names are stored followed by a zero byte when shorter than their field; the header holds
  // them blank-padded.
  auto holder = [&](const HolderFields& h) {
    std::string nif(h.slot(h.nif, i).str(f));
    nif.resize(h.nif.width, ' ');
    const blocks::Text surname1 = h.slot(h.surname1, i);
    return nif + HolderName(h.slot(h.given, i).str(f), surname1.str(f), h.slot(h.surname2, i).str(f),
                            surname1.raw(f)[0] != 0);
  };
  header_.assign(114, '\0');
  header_.replace(0, 57, holder(kFirstHolder));
  const bool second = m == 3 || ((m == 1 || m == 2) && model_.HasMember(kSpouse));
  if (second) header_.replace(57, 57, holder(kSecondHolder));
}

// What the member's payment document settles: a complementary return's barcode and sheet mark code
// no refund.
double CRentaDoc::TargetResult(int m) const { return calc100::SettledResult(model_.Block(), m - 1); }

char CRentaDoc::SheetMarkChar() const {
  const int m = targetMember_ >= 1 && targetMember_ <= 5 ? targetMember_ : 2;
  const std::uint8_t* f = Family();
  const bool marked = fam::ChurchTaxBox(m).get(f) != 0 || fam::SocialPurposeBox(m).get(f) != 0 ||
                      fam::NoAssignment(m).get(f) != 0;
  return SheetMarkChar100(dotCodePieces_, TargetResult(m), marked);
}

std::string CRentaDoc::BuildBarcodeData() {
  const std::string data = BarcodeData(targetMember_ >= 1 && targetMember_ <= 5 ? targetMember_ : 2);
  KeepBarcode(barcode_, data);
  return data;
}

std::string CRentaDoc::BarcodeData(int m) const {
  namespace pay = f100::payment;
  const std::uint8_t* q = f100::record(Data(), f100::SectionQ);
  const double x = CUtilities::RoundToDecimals(TargetResult(m), 2);
  const bool suspension =
      f100::summary::SuspensionRequest.get(f100::record(Data(), f100::Summary)) == 1 && (m == 2 || m == 3);

  char letter;
  if (suspension && x == 0) letter = '2';
  else if (x > 0) letter = '0';
  else if (x < 0) letter = pay::RefundWaiverFlag(m).isSet(q) ? '4' : '1';
  else letter = '3';

  std::string code;
  if (suspension && x == 0) code = "11";
  else if (x < 0) code = "12";
  else if (x == 0) code = "01";
  else if (pay::Code01Flag(m).isSet(q)) code = "01";
  else if (pay::Code02Flag(m).isSet(q)) code = "02";
  else if (pay::Code23Flag(m).isSet(q)) code = "23";
  else if (!SameAccount(q, pay::Account1(m), pay::Account2(m))) code = "13";
  else code = "03";

  // The refund's account, else the payment's, else the second instalment's: the first one begun.
  // Only a whole account (20 digits) goes into the barcode; one begun but not whole (blanks where
  // digits go) carries none, as no account does: 20 zeros.
  std::string account(20, '0');
  for (const pay::Account& a : {pay::Account3(m), pay::Account1(m), pay::Account2(m)})
    if (a.entity.raw(q)[0] != 0) {
      const std::string text = AccountText(q, a);
      if (text.size() == 20 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        account = text;
      break;
    }

  std::string amounts;
  if (x == 0) amounts.assign(22, '0');
  else if (x > 0 && !pay::Code01Flag(m).isSet(q)) amounts = BarcodeAmountDigits(pay::SecondAmount(m).get(q)) + BarcodeAmountDigits(x);
  else amounts = BarcodeAmountDigits(x) + BarcodeAmountDigits(x);

  return std::string(1, letter) + code + account + amounts + "03" + "0A";
}

std::string CRentaDoc::GetReferenceText(int index) const {
  int i = index == 0 ? targetMember_ - 1 : index;
  if (i < 0 || i >= f100::kMembers) return {};
  std::string n(fam::ReferenceNumber(i).raw(Family()));
  CUtilities::SqueezeOutBlanks(n);
  n.resize(13);
  return std::string(n.c_str());
}

void CRentaDoc::RankDescendants() {
  std::vector<std::uint8_t> entries(fam::kDescendantSize * fam::kDescendantCount);
  std::memcpy(entries.data(), Family() + fam::kDescendants, entries.size());
  model_.Edit([&](std::span<std::uint8_t> block) { RankDescendants(block, entries.data()); });
}

void CRentaDoc::RankDescendants(std::span<std::uint8_t> block, const std::uint8_t* entries) {
  if (block.size() < f100::kBlockSize) return;
  std::uint8_t* f = f100::record(block.data(), f100::Family);
  namespace entry = f100::descendant_entry;
  fam::DescendantRanking.clear(f);
  int declarant = 0, spouse = 0;
  std::array<int, 3> found{};
  auto record = [&](int holder, int number, std::string_view date) {
    if (found[holder] == 0) {
      kFirstNumber(holder).set(f, number);
      kFirstDate(holder).set(f, date);
    } else if (found[holder] == 1) {
      kSecondNumber(holder).set(f, number);
      kSecondDate(holder).set(f, date);
    }
    ++found[holder];
  };
  for (int i = 0; i < fam::kDescendantCount; ++i) {
    const int p = i + 1;
    const std::uint8_t* e = entries + entry::kSize * static_cast<std::size_t>(i);
    const std::uint8_t o = entry::Link.get(e);
    if (o != 'C') ++declarant;
    if (o != 'D') ++spouse;
    if (entry::DeathDate.isAbsent(e)) continue;
    const std::string date(entry::DeathDate.raw(e));
    record(0, p, date);
    if (o != 'C') record(1, declarant, date);
    if (o != 'D') record(2, spouse, date);
  }
}

int CRentaDoc::AgeAtDate(const char* birth, const char* at) {
  if (!birth || birth[0] == 0 || birth[0] == ' ') return 0;
  int years = 0, notAnniversary = 0;
  if (CUtilities::WholeYearsBetween(birth, at, years, notAnniversary) < 0) return 0;
  return years;
}

int CRentaDoc::FindChildDescendant(int child, int exclude) const { return FindChildDescendant(Family(), child, exclude); }

int CRentaDoc::FindChildDescendant(const std::uint8_t* family, int child, int exclude) {
  for (int i = 0; i < fam::kDescendantCount; ++i) {
    if (i == exclude) continue;
    const blocks::U8 mark = child == 1 ? fam::descendant::Child1Mark(i) : fam::descendant::Child2Mark(i);
    if (mark.isSet(family)) return i;
  }
  return -1;
}

}  // namespace doc
