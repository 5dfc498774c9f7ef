#include "forms/pages/pat001.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "blocks/form714.h"
#include "data/doc/doc714.h"
#include "data/message_service.h"
#include "forms/page_positions.h"
#include "forms/pages/derived_writes.h"
#include "forms/pages/page_declaration.h"
#include "forms/pages/signing_date.h"
#include "tallyvex.h"

namespace forms {

namespace {

namespace box = boxes::PAT001;

constexpr std::size_t kP = f714::Personal.offset;
// Offsets inside Form714Personal.
constexpr std::size_t kRealObligation = 81, kPersonalObligation = 82, kResidence = 83, kTelMorning = 256,
                      kTelEvening = 257, kRepresentativeNif = 258, kRepresentativeProvince = 422, kRegime = 428,
                      kRegion = 431, kRegionalMark = 433, kDay = 474;
constexpr std::size_t kNif = f714::personal::Nif.off, kSurname1 = f714::personal::Surname1.off,
                      kSurname2 = f714::personal::Surname2.off, kGivenName = f714::personal::GivenName.off;
// The address the obligation marks blank: the street kind, the town and province, the postcode.
constexpr std::pair<std::size_t, std::size_t> kAddress[] = {{141, 3}, {230, 20}, {250, 6}};
constexpr std::size_t kSummaryExemptMark = f714::Summary.offset + 296;
// The matrimonial regimes, one of three, with their marks from kRegime on.
constexpr int kRegimes[] = {box::GANANCIAL, box::SEPARACION, box::OTROREG};
constexpr char kPersonalRegion[] = "20", kRegionalRegion[] = "09";

bool Marked(std::uint8_t b) { return b == 1 || b == 'X' || b == 'x'; }
int RegimeOf(int position) {
  for (int i = 0; i < 3; ++i)
    if (kRegimes[i] == position) return i;
  return -1;
}
bool RegionIs(const std::uint8_t* p, const char* code) { return std::memcmp(p + kRegion, code, 2) == 0; }

void Editable(CBindingTableList& list, int position, bool on) {
  if (CBoxField* b = list.Position(position)) b->SoloLectur = on ? 0 : 1;
}

void BlankAddress(doc::CProg32Doc& d) {
  for (const auto& [off, width] : kAddress) StoreFill(d, d.Block().data() + kP + off, ' ', width);
}

// A name field as the header takes it: empty when empty or starting with a blank, else its first
// 15 characters without the trailing blanks.
std::string NamePart(const std::uint8_t* field) {
  if (field[0] == 0 || field[0] == ' ') return {};
  std::string s(reinterpret_cast<const char*>(field), 15);
  s = s.substr(0, s.find('\0'));
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

}  // namespace

void CBoxesPAT001::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  const std::span<std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  std::uint8_t* p = block.data() + kP;
  representativeProvince_ = {};
  LinkBox(box::PROVREP, &representativeProvince_);
  // The region code and the month are picked from their lists (communities, months), which read
  // and write the boxes' own fields.
  // The street kind is chosen from its list, in the address dialog.
  if (CBoxField* b = Position(box::SIGLA)) b->decimals = -1;
  if (composeName) composeName();
  if (internetCopy && *internetCopy)
    if (CBoxField* b = Position(box::JUSTIFICAN)) b->data = nullptr;
  Editable(*this, box::CCAA, !(p[kPersonalObligation] == 1 || p[kRealObligation] == 1));
  if (RegionIs(p, kRegionalRegion)) {
    Editable(*this, box::MINUSV65, true);
  } else {
    p[kRegionalMark] = 0;
    Editable(*this, box::MINUSV65, false);
  }
  ApplyResidenceRule();
}

void CBoxesPAT001::ReleasePageData() {
  if (CBoxField* b = Position(box::PROVREP)) b->option = nullptr;
  representativeProvince_ = {};
}

void CBoxesPAT001::ApplyResidenceRule() {
  const std::span<std::uint8_t> block = Block();
  if (block.size() >= f714::kBlockSize) Editable(*this, box::PAISRES, block[kP + kRealObligation] != 0);
}

void CBoxesPAT001::RefreshBoxStates(int position) {
  const std::span<std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  std::uint8_t* p = block.data() + kP;
  const DerivedWrites w(*this, DerivedWrites::kThroughModel);
  if (position == box::OBLREAL || position == box::OBLPERS) {
    if (Marked(p[kPersonalObligation])) {
      w.Bytes(p + kRegion, {reinterpret_cast<const std::uint8_t*>(kPersonalRegion), 2});
      Editable(*this, box::CCAA, false);
    } else if (Marked(p[kRealObligation])) {
      w.Fill(p + kRegion, 0, 4);
      Editable(*this, box::CCAA, false);
    } else {
      w.Fill(p + kRegion, 0, 2);
      Editable(*this, box::CCAA, true);
    }
  } else if (const int regime = RegimeOf(position); regime >= 0) {
    if (p[kRegime + static_cast<std::size_t>(regime)] != 1) return;
    for (int other = 0; other < 3; ++other) {
      if (other == regime) continue;
      w.Byte(p + kRegime + static_cast<std::size_t>(other), 0);
      if (CBoxField* b = Position(kRegimes[other])) b->UpdateText();
    }
  }
}

PAT001::PAT001(IPageHost& host, QWidget* parent)
    : CPage714(host, kCode, std::make_unique<CBoxesPAT001>(DocumentBlock714(host)), parent) {
  CBoxesPAT001& list = List();
  if (auto* d = dynamic_cast<doc::C714Doc*>(host.PageDocument())) {
    list.composeName = [d] { d->ComposeDeclarantName(); };
    list.internetCopy = &d->PrintSheetState().internetCopy;
  }
}

bool PAT001::InitPageControls() {
  List().ApplyResidenceRule();
  C714Vista::InitPageControls();
  setMouseTracking(true);  // tooltips over the boxes
  return true;
}

int PAT001::Recalculate(bool personal) {
  doc::CProg32Doc* d = GetDocument();
  if (!d) return 1;
  if (personal && d->MutableBlock().size() >= f714::kBlockSize) Calculos714DP(d->MutableBlock().data() + kP);
  d->Calculate(0);
  return 1;
}

void PAT001::ComposeName(const std::uint8_t* p) {
  auto* d = dynamic_cast<doc::C714Doc*>(GetDocument());
  if (!d) return;
  char text[64];
  std::snprintf(text, sizeof text, "%s %s, %s", NamePart(p + kSurname1).c_str(), NamePart(p + kSurname2).c_str(),
                NamePart(p + kGivenName).c_str());
  d->SetDeclarantName(text);
}

void PAT001::RegionLeft(doc::CProg32Doc& d) {
  std::uint8_t* p = d.MutableBlock().data() + kP;
  if (RegionIs(p, kRegionalRegion)) {
    Editable(List(), box::MINUSV65, true);
    return;
  }
  if (p[kRegionalMark] != 0) {
    IMessageService* m = Host().Messages();
    if (m && m->ShowMessage("100P077", MessageIcon::Information) == 8) {
      StoreAt(d, p + kRegion, {reinterpret_cast<const std::uint8_t*>(kRegionalRegion), 2});
      Editable(List(), box::MINUSV65, true);
      return;
    }
    StoreByte(d, p + kRegionalMark, 0);
  }
  Editable(List(), box::MINUSV65, false);
}

void PAT001::ResidenceAfterMark(doc::CProg32Doc& d) {
  std::uint8_t* p = d.MutableBlock().data() + kP;
  if (p[kRealObligation] == 0) {
    Editable(List(), box::PAISRES, false);
    StoreFill(d, p + kResidence, 0, 3);
  } else {
    BlankAddress(d);
    Editable(List(), box::PAISRES, true);
  }
}

int PAT001::OnBoxEdited(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return 1;
  std::uint8_t* p = d->MutableBlock().data() + kP;
  auto refused = [&] {
    Recalculate(false);
    return 0;
  };
  switch (position) {
    case box::OBLREAL: case box::OBLPERS:
      List().RefreshBoxStates(position);
      [[fallthrough]];
    case box::GANANCIAL: case box::SEPARACION: case box::OTROREG: case box::COMPLEMEN:
      d->Declaration().MarkEditedSincePrinted();
      return Recalculate(true);
    case box::NIF:
      if (!Host().RunFieldCheck(kNifCheck, p + kNif)) return refused();
      if (auto* d714 = dynamic_cast<doc::C714Doc*>(d)) std::memcpy(d714->HeaderNif().data(), p + kNif, 10);
      d->Declaration().MarkEditedSincePrinted();
      return 1;
    case box::APELLIDO1: case box::APELLIDO2: case box::NOMBRE:
      ComposeName(p);
      return 1;
    case box::NIFREP:
      return Host().RunFieldCheck(kAnyNifCheck, p + kRepresentativeNif) ? 1 : refused();
    case box::CPREP:
      return Host().RunFieldCheck(kProvinceCheck, p + kRepresentativeProvince) ? 1 : refused();
    case box::DIADECL: return CheckSigningDate(Host(), p + kDay, DatePart::Day) ? 1 : 0;
    case box::MESDECL: return CheckSigningDate(Host(), p + kDay, DatePart::Month) ? 1 : 0;
    case box::ANODECL: return CheckSigningDate(Host(), p + kDay, DatePart::Year) ? 1 : 0;
    default: return 1;
  }
}

void PAT001::DropRegionalMark(doc::CProg32Doc& d) {
  StoreByte(d, d.Block().data() + kP + kRegionalMark, 0);
  Editable(List(), box::MINUSV65, false);
}

int PAT001::OnBoxValueChanged(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return 1;
  std::uint8_t* block = d->MutableBlock().data();
  std::uint8_t* p = block + kP;
  switch (position) {
    case box::OBLREAL:
      StoreByte(*d, p[kPersonalObligation] == 1 ? p + kPersonalObligation : block + kSummaryExemptMark, 0);
      StoreFill(*d, p + kRegion, 0, 2);
      List().RefreshBoxStates(box::OBLREAL);
      ResidenceAfterMark(*d);
      if (p[kRealObligation] != 0) DropRegionalMark(*d);
      break;
    case box::OBLPERS:
      if (p[kRealObligation] == 1) {
        StoreByte(*d, p + kRealObligation, 0);
        ResidenceAfterMark(*d);
      }
      List().RefreshBoxStates(box::OBLPERS);
      if (p[kPersonalObligation] == 1) BlankAddress(*d);
      if (p[kPersonalObligation] != 0) DropRegionalMark(*d);
      break;
    case box::TELMANANA: case box::TELTARDE: {
      // One time of the day to call: the other one is cleared.
      auto set = [](std::uint8_t b) { return b == 1 || b == 'X'; };
      if (set(p[kTelMorning]) && set(p[kTelEvening]))
        StoreByte(*d, p + (position == box::TELMANANA ? kTelEvening : kTelMorning), 0);
      return Recalculate(true);
    }
    case box::GANANCIAL: case box::SEPARACION: case box::OTROREG:
      List().RefreshBoxStates(position);
      break;
    case box::CCAA: RegionLeft(*d); break;
    case box::COMPLEMEN: break;
    default: return Recalculate(true);
  }
  d->Declaration().MarkEditedSincePrinted();
  return Recalculate(true);
}

int PAT001::OnBoxValueCleared(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return 1;
  switch (position) {
    case box::OBLREAL:
      List().RefreshBoxStates(position);
      ResidenceAfterMark(*d);
      break;
    case box::OBLPERS: List().RefreshBoxStates(position); break;
    case box::GANANCIAL: case box::SEPARACION: case box::OTROREG: case box::COMPLEMEN: break;
    case box::CCAA: RegionLeft(*d); break;
    default: return Recalculate(true);
  }
  d->Declaration().MarkEditedSincePrinted();
  return Recalculate(true);
}

int PAT001::OnBoxSubDialogValue(int) { return Recalculate(false); }

}  // namespace forms
