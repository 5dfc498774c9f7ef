#include "forms/pages/pat001.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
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

namespace per = f714::personal;
constexpr blocks::RecordDef kP = f714::Personal;
// The address the obligation marks blank: the street kind, the town and province.
constexpr blocks::Text kAddress[] = {per::StreetKind, per::Town, per::Province};
// The matrimonial regimes, one of three, with their marks from per::Regime on.
constexpr int kRegimes[] = {box::GANANCIAL, box::SEPARACION, box::OTROREG};
constexpr char kPersonalRegion[] = "20", kRegionalRegion[] = "09";

bool Marked(std::uint8_t b) { return b == 1 || b == 'X' || b == 'x'; }
int RegimeOf(int position) {
  for (int i = 0; i < 3; ++i)
    if (kRegimes[i] == position) return i;
  return -1;
}
blocks::U8 RegimeMark(int regime) { return per::Regime(static_cast<std::size_t>(regime)); }
std::uint8_t Get(std::span<const std::uint8_t> block, const blocks::U8& field) { return field.get(RecordIn(block, kP)); }
bool RegionIs(std::span<const std::uint8_t> block, const char* code) {
  return per::Region.raw(RecordIn(block, kP)) == std::string_view(code, 2);
}

void Editable(CBindingTableList& list, int position, bool on) {
  if (CBoxField* b = list.Position(position)) b->SoloLectur = on ? 0 : 1;
}

void BlankAddress(doc::CProg32Doc& d) {
  for (const blocks::Text& field : kAddress) StoreFill(d, kP, field, ' ');
}

// A name field as the header takes it: empty when empty or starting with a blank, else its first
// 15 characters without the trailing blanks.
std::string NamePart(std::span<const std::uint8_t> block, const blocks::Text& field) {
  const std::string_view raw = field.raw(RecordIn(block, kP));
  if (raw[0] == 0 || raw[0] == ' ') return {};
  std::string s(raw);
  s = s.substr(0, s.find('\0'));
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

}  // namespace

void CBoxesPAT001::BindPageData(int rebind) {
  CBindingTableList::BindPageData(rebind);
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  representativeProvince_ = {};
  LinkBox(box::PROVREP, &representativeProvince_);
  // The region code and the month are picked from their lists (communities, months), which read
  // and write the boxes' own fields.
  // The street kind is chosen from its list, in the address dialog.
  if (CBoxField* b = Position(box::SIGLA)) b->decimals = -1;
  if (composeName) composeName();
  if (internetCopy && *internetCopy)
    if (CBoxField* b = Position(box::JUSTIFICAN)) b->Unbind();
  Editable(*this, box::CCAA, !(Get(block, per::PersonalObligation) == 1 || Get(block, per::RealObligation) == 1));
  if (RegionIs(block, kRegionalRegion)) {
    Editable(*this, box::MINUSV65, true);
  } else {
    DerivedWrites(*this, DerivedWrites::kWhileShowing).Set(kP, per::RegionalMark, 0);
    Editable(*this, box::MINUSV65, false);
  }
  ApplyResidenceRule();
}

void CBoxesPAT001::ReleasePageData() {
  if (CBoxField* b = Position(box::PROVREP)) b->option = nullptr;
  representativeProvince_ = {};
}

void CBoxesPAT001::ApplyResidenceRule() {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() >= f714::kBlockSize) Editable(*this, box::PAISRES, Get(block, per::RealObligation) != 0);
}

void CBoxesPAT001::RefreshBoxStates(int position) {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  const DerivedWrites w(*this, DerivedWrites::kAfterEdit);
  if (position == box::OBLREAL || position == box::OBLPERS) {
    if (Marked(Get(block, per::PersonalObligation))) {
      w.Set(kP, per::Region, std::string_view(kPersonalRegion, 2));
      Editable(*this, box::CCAA, false);
    } else if (Marked(Get(block, per::RealObligation))) {
      w.Fill(kP, per::RegionAndMinimum, 0);
      Editable(*this, box::CCAA, false);
    } else {
      w.Fill(kP, per::Region, 0);
      Editable(*this, box::CCAA, true);
    }
  } else if (const int regime = RegimeOf(position); regime >= 0) {
    if (Get(block, RegimeMark(regime)) != 1) return;
    for (int other = 0; other < 3; ++other) {
      if (other == regime) continue;
      w.Set(kP, RegimeMark(other), 0);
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
  if (personal && d->Block().size() >= f714::kBlockSize)
    d->Model().Calculate([](std::span<std::uint8_t> b) { Calculos714DP(f714::record(b.data(), kP)); });
  d->Calculate(0);
  return 1;
}

void PAT001::ComposeName(std::span<const std::uint8_t> block) {
  auto* d = dynamic_cast<doc::C714Doc*>(GetDocument());
  if (!d) return;
  char text[64];
  std::snprintf(text, sizeof text, "%s %s, %s", NamePart(block, per::Surname1).c_str(),
                NamePart(block, per::Surname2).c_str(), NamePart(block, per::GivenName).c_str());
  d->SetDeclarantName(text);
}

void PAT001::RegionLeft(doc::CProg32Doc& d) {
  if (RegionIs(d.Block(), kRegionalRegion)) {
    Editable(List(), box::MINUSV65, true);
    return;
  }
  if (Get(d.Block(), per::RegionalMark) != 0) {
    IMessageService* m = Host().Messages();
    if (m && m->ShowMessage("100P077", MessageIcon::Information) == 8) {
      d.Model().Store(kP, per::Region, std::string_view(kRegionalRegion, 2));
      Editable(List(), box::MINUSV65, true);
      return;
    }
    d.Model().Store(kP, per::RegionalMark, std::uint8_t{0});
  }
  Editable(List(), box::MINUSV65, false);
}

void PAT001::ResidenceAfterMark(doc::CProg32Doc& d) {
  if (Get(d.Block(), per::RealObligation) == 0) {
    Editable(List(), box::PAISRES, false);
    StoreFill(d, kP, per::ResidenceCountry, 0);
  } else {
    BlankAddress(d);
    Editable(List(), box::PAISRES, true);
  }
}

int PAT001::OnBoxEdited(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return 1;
  const RuleRun run(d);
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
      if (!CheckField(Host(), kNifCheck, kP, per::Nif)) return refused();
      if (auto* d714 = dynamic_cast<doc::C714Doc*>(d)) {
        const std::string_view nif = blocks::Text{per::Nif.off, 10}.raw(RecordIn(d->Block(), kP));
        std::copy(nif.begin(), nif.end(), d714->HeaderNif().begin());
      }
      d->Declaration().MarkEditedSincePrinted();
      return 1;
    case box::APELLIDO1: case box::APELLIDO2: case box::NOMBRE:
      ComposeName(d->Block());
      return 1;
    case box::NIFREP:
      return CheckField(Host(), kAnyNifCheck, kP, per::RepresentativeNif) ? 1 : refused();
    case box::CPREP:
      return CheckField(Host(), kProvinceCheck, kP, per::RepresentativeProvince) ? 1 : refused();
    case box::DIADECL: return CheckSigningDate(Host(), kP, per::SigningDate, DatePart::Day) ? 1 : 0;
    case box::MESDECL: return CheckSigningDate(Host(), kP, per::SigningDate, DatePart::Month) ? 1 : 0;
    case box::ANODECL: return CheckSigningDate(Host(), kP, per::SigningDate, DatePart::Year) ? 1 : 0;
    default: return 1;
  }
}

void PAT001::DropRegionalMark(doc::CProg32Doc& d) {
  d.Model().Store(kP, per::RegionalMark, std::uint8_t{0});
  Editable(List(), box::MINUSV65, false);
}

int PAT001::OnBoxValueChanged(int position) {
  doc::CProg32Doc* d = GetDocument();
  if (!d || d->Block().size() < f714::kBlockSize) return 1;
  const RuleRun run(d);
  const std::span<const std::uint8_t> block = d->Block();
  switch (position) {
    case box::OBLREAL:
      if (Get(block, per::PersonalObligation) == 1) d->Model().Store(kP, per::PersonalObligation, std::uint8_t{0});
      else d->Model().Store(f714::Summary, f714::summary::ExemptMark, std::uint8_t{0});
      StoreFill(*d, kP, per::Region, 0);
      List().RefreshBoxStates(box::OBLREAL);
      ResidenceAfterMark(*d);
      if (Get(block, per::RealObligation) != 0) DropRegionalMark(*d);
      break;
    case box::OBLPERS:
      if (Get(block, per::RealObligation) == 1) {
        d->Model().Store(kP, per::RealObligation, std::uint8_t{0});
        ResidenceAfterMark(*d);
      }
      List().RefreshBoxStates(box::OBLPERS);
      if (Get(block, per::PersonalObligation) == 1) BlankAddress(*d);
      if (Get(block, per::PersonalObligation) != 0) DropRegionalMark(*d);
      break;
    case box::TELMANANA: case box::TELTARDE: {
      // One time of the day to call: the other one is cleared.
      auto set = [](std::uint8_t b) { return b == 1 || b == 'X'; };
      if (set(Get(block, per::CallMorning)) && set(Get(block, per::CallEvening)))
        d->Model().Store(kP, position == box::TELMANANA ? per::CallEvening : per::CallMorning, std::uint8_t{0});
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
  const RuleRun run(d);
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
