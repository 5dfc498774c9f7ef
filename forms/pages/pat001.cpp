/*
 * Runs the rules of form 714's personal data page: which boxes take input, which marks exclude
 * each other, and what an edit clears or recalculates. Bound sets the locks from the stored block;
 * after that, the change, clear and edit handlers store their consequences in the model, call
 * RefreshBoxStates for the region and the regime marks, and mostly end in Recalculate, which
 * accepts the edit. A failed field check answers 0 instead. ShownBy supplies what comes from the
 * document, so without a view the header name, the header NIF and the internet copy flag play no
 * part.
 */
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
#include "tallyvex.h"

namespace forms {

namespace {

namespace pat001_box = boxes::PAT001;

namespace per = f714::personal;
constexpr blocks::RecordDef kPat001P = f714::Personal;
// The address the obligation marks blank: the street kind, the province and the postal code.
constexpr blocks::Text kAddress[] = {per::StreetKind, per::Province, per::PostalCode};
// The matrimonial regimes, one of three, with their marks from per::Regime on.
constexpr int kRegimes[] = {pat001_box::GANANCIAL, pat001_box::SEPARACION, pat001_box::OTROREG};
// The declarant's province, named as the user writes it.
constexpr int kPlaceNames[] = {pat001_box::PROVINCIA};
constexpr int kPostalCodes[] = {pat001_box::CODPOSTAL, pat001_box::CPREP};
// The representative's postal code, whose first two places are its province's code.
constexpr blocks::Text kRepresentativePostalCode{per::RepresentativeProvince.off, 5};
constexpr char kPersonalRegion[] = "20", kRegionalRegion[] = "09";

// A mark may be stored as the number 1 or as a letter X; both count here.
bool Marked(std::uint8_t b) { return b == 1 || b == 'X' || b == 'x'; }
// The index 0 to 2 of a regime box, which is also the index of its mark; -1 for another box, which
// RefreshBoxStates uses to tell regimes apart.
int RegimeOf(int position) {
  for (int i = 0; i < 3; ++i)
    if (kRegimes[i] == position) return i;
  return -1;
}
blocks::U8 RegimeMark(int regime) { return per::Regime(static_cast<std::size_t>(regime)); }
std::uint8_t Get(std::span<const std::uint8_t> block, const blocks::U8& field) { return field.get(RecordIn(block, kPat001P)); }
// Compares the stored characters themselves, so a region filled with zero bytes matches no code.
bool RegionIs(std::span<const std::uint8_t> block, const char* code) {
  return per::Region.raw(RecordIn(block, kPat001P)) == std::string_view(code, 2);
}

// SoloLectur is the reverse of `on`: 1 locks the box. A position without a box is passed over.
void Editable(CBindingTableList& list, int position, bool on) {
  if (CBoxField* b = list.Position(position)) b->SoloLectur = on ? 0 : 1;
}

// Blanks are written here, whereas the region and the residence country are emptied with zero
// bytes.
void BlankAddress(doc::DeclarationModel& model) {
  for (const blocks::Text& field : kAddress) StoreFill(model, kPat001P, field, ' ');
}

// A name field as the header takes it: empty when empty or starting with a blank, else its first
// 15 characters without the trailing blanks.
std::string NamePart(std::span<const std::uint8_t> block, const blocks::Text& field) {
  const std::string_view raw = field.raw(RecordIn(block, kPat001P));
  // This test also guarantees a character that is no blank, so the trim below finds an end: "ANA"
  // followed by blanks gives "ANA".
  if (raw[0] == 0 || raw[0] == ' ') return {};
  std::string s(raw);
  s = s.substr(0, s.find('\0'));
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

}  // namespace

PAT001::PAT001() : CPageRules(kCode, {.tooltips = true, .placeNameBoxes = kPlaceNames, .postalCodeBoxes = kPostalCodes}) {}

void PAT001::Bound(int /*rebind*/) {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  representativeProvince_ = {};
  // This box shows a member of the rules object and not a field of the block. Releasing sets the
  // box's pointer to null before the boxes go.
  Boxes().LinkBox(pat001_box::PROVREP, &representativeProvince_);
  // The region code and the month are picked from their lists (communities, months), which read
  // and write the boxes' own fields.
  // The street kind is chosen from its list, in the address dialog.
  if (CBoxField* b = Position(pat001_box::SIGLA)) b->decimals = -1;
  // Both this and the flag below are set by ShownBy; without a view they are empty and these steps
  // are skipped. The flag is read through its pointer at each binding, so it follows the
  // document's current print state.
  if (composeName_) composeName_();
  if (internetCopy_ && *internetCopy_)
    if (CBoxField* b = Position(pat001_box::JUSTIFICAN)) b->Unbind();
  // The region can be chosen only while neither obligation mark is 1, because either obligation
  // settles the region itself.
  Editable(Boxes(), pat001_box::CCAA, !(Get(block, per::PersonalObligation) == 1 || Get(block, per::RealObligation) == 1));
  // The regional mark holds only with the regional code; the calculation clears it otherwise.
  Editable(Boxes(), pat001_box::MINUSV65, RegionIs(block, kRegionalRegion));
  ApplyResidenceRule();
}

void PAT001::Releasing() {
  if (CBoxField* b = Position(pat001_box::PROVREP)) b->option = nullptr;
  representativeProvince_ = {};
}

void PAT001::ApplyResidenceRule() {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() >= f714::kBlockSize) Editable(Boxes(), pat001_box::PAISRES, Get(block, per::RealObligation) != 0);
}

// Personal obligation is tested first and wins if both marks are set, so a caller that switches
// from one to the other must clear the old mark before calling. Personal stores region "20", real
// zeroes the region together with the minimum, and both lock the region box; with neither, the
// region is zeroed and the box opens.
void PAT001::RefreshBoxStates(int position) {
  const std::span<const std::uint8_t> block = Block();
  if (block.size() < f714::kBlockSize) return;
  const DerivedWrites w = Derived(DerivedWrites::kAfterEdit);
  if (position == pat001_box::OBLREAL || position == pat001_box::OBLPERS) {
    if (Marked(Get(block, per::PersonalObligation))) {
      w.Set(kPat001P, per::Region, std::string_view(kPersonalRegion, 2));
      Editable(Boxes(), pat001_box::CCAA, false);
    } else if (Marked(Get(block, per::RealObligation))) {
      w.Fill(kPat001P, per::RegionAndMinimum, 0);
      Editable(Boxes(), pat001_box::CCAA, false);
    } else {
      w.Fill(kPat001P, per::Region, 0);
      Editable(Boxes(), pat001_box::CCAA, true);
    }
  } else if (const int regime = RegimeOf(position); regime >= 0) {
    // A regime that was just unticked changes nothing. When regime 1 is ticked, marks 0 and 2 are
    // cleared and their boxes redrawn, which leaves one regime at most.
    if (Get(block, RegimeMark(regime)) != 1) return;
    for (int other = 0; other < 3; ++other) {
      if (other == regime) continue;
      w.Set(kPat001P, RegimeMark(other), 0);
      if (CBoxField* b = Position(kRegimes[other])) b->UpdateText();
    }
  }
}

// A document of another type leaves both members as they were. What is kept points into the
// document, which must therefore outlive its use by these rules.
void PAT001::ShownBy(IPageHost& host) {
  if (auto* d = dynamic_cast<doc::C714Doc*>(host.PageDocument())) {
    composeName_ = [d] { d->ComposeDeclarantName(); };
    internetCopy_ = &d->PrintSheetState().internetCopy;
  }
}

doc::C714Doc* PAT001::Document() const {
  IPageHost* host = Page().Host();
  return host ? dynamic_cast<doc::C714Doc*>(host->PageDocument()) : nullptr;
}

// With `personal`, the personal record is calculated first, so that the page's calculation works
// on its results. It answers 1 even without a model, which lets handlers return it directly as
// "accepted".
int PAT001::Recalculate(bool personal) {
  doc::DeclarationModel* model = Model();
  if (!model) return 1;
  if (personal && model->Block().size() >= f714::kBlockSize)
    model->Calculate([](std::span<std::uint8_t> b) { Calculos714DP(f714::record(b.data(), kPat001P)); });
  Page().Calculate(0);
  return 1;
}

void PAT001::ComposeName(std::span<const std::uint8_t> block) {
  doc::C714Doc* d = Document();
  if (!d) return;
  char text[64];
  std::snprintf(text, sizeof text, "%s %s, %s", NamePart(block, per::Surname1).c_str(),
                NamePart(block, per::Surname2).c_str(), NamePart(block, per::GivenName).c_str());
  d->SetDeclarantName(text);
}

// Keeps the regional mark and region "09" together. If the mark is set and the region is another,
// the user is asked: answer 8 puts "09" back and keeps the mark, any other answer clears it and
// locks its box. Without a view the answer is 1, so the mark is cleared.
void PAT001::RegionLeft(doc::DeclarationModel& model) {
  if (RegionIs(model.Block(), kRegionalRegion)) {
    Editable(Boxes(), pat001_box::MINUSV65, true);
    return;
  }
  if (Get(model.Block(), per::RegionalMark) != 0) {
    if (Page().Ask("100P077", MessageIcon::Information) == 8) {
      model.Store(kPat001P, per::Region, std::string_view(kRegionalRegion, 2));
      Editable(Boxes(), pat001_box::MINUSV65, true);
      return;
    }
    model.Store(kPat001P, per::RegionalMark, std::uint8_t{0});
  }
  Editable(Boxes(), pat001_box::MINUSV65, false);
}

// Reads the real obligation mark as stored, so it must run after that mark was changed. Without
// the mark the residence country is emptied and locked; with it the address is blanked and the
// country opened.
void PAT001::ResidenceAfterMark(doc::DeclarationModel& model) {
  if (Get(model.Block(), per::RealObligation) == 0) {
    Editable(Boxes(), pat001_box::PAISRES, false);
    StoreFill(model, kPat001P, per::ResidenceCountry, 0);
  } else {
    BlankAddress(model);
    Editable(Boxes(), pat001_box::PAISRES, true);
  }
}

std::optional<int> PAT001::OnBoxEdited(int position) {
  doc::DeclarationModel* model = Model();
  if (!model || model->Block().size() < f714::kBlockSize) return 1;
  const RuleRun run(model);
  IPageHost* host = Page().Host();
  // Without a view nobody checks: the value is accepted.
  auto check = [host](int number, const blocks::Text& field) { return !host || CheckField(*host, number, kPat001P, field); };
  // A refused value is still stored, so the declaration is recalculated with it before the 0 keeps
  // the editor on the box.
  auto refused = [&] {
    Recalculate(false);
    return 0;
  };
  switch (position) {
    case pat001_box::OBLREAL: case pat001_box::OBLPERS:
      Boxes().RefreshBoxStates(position);
      [[fallthrough]];
    case pat001_box::GANANCIAL: case pat001_box::SEPARACION: case pat001_box::OTROREG: case pat001_box::COMPLEMEN:
      return Recalculate(true);
    case pat001_box::NIF:
      if (!check(kNifCheck, per::Nif)) return refused();
      if (doc::C714Doc* d714 = Document()) {
        // Ten characters are taken from the NIF's offset whatever the field's own width, so the
        // header's buffer must hold at least ten.
        const std::string_view nif = blocks::Text{per::Nif.off, 10}.raw(RecordIn(model->Block(), kPat001P));
        std::copy(nif.begin(), nif.end(), d714->HeaderNif().begin());
      }
      return 1;
    case pat001_box::APELLIDO1: case pat001_box::APELLIDO2: case pat001_box::NOMBRE:
      ComposeName(model->Block());
      return 1;
    case pat001_box::NIFREP:
      return check(kAnyNifCheck, per::RepresentativeNif) ? 1 : refused();
    case pat001_box::CODPOSTAL:
      return PostalCodeRefused(per::PostalCode.raw(RecordIn(model->Block(), kPat001P))) ? refused() : 1;
    case pat001_box::CPREP:
      // The form of the whole code is tested before its first two digits are checked as a
      // province; "28013" passes on "28" to the second check.
      if (PostalCodeRefused(kRepresentativePostalCode.raw(RecordIn(model->Block(), kPat001P)))) return refused();
      return check(kProvinceCheck, per::RepresentativeProvince) ? 1 : refused();
    default: return 1;
  }
}

void PAT001::DropRegionalMark(doc::DeclarationModel& model) {
  model.Store(kPat001P, per::RegionalMark, std::uint8_t{0});
  Editable(Boxes(), pat001_box::MINUSV65, false);
}

std::optional<int> PAT001::OnBoxValueChanged(int position) {
  doc::DeclarationModel* model = Model();
  if (!model || model->Block().size() < f714::kBlockSize) return 1;
  const RuleRun run(model);
  doc::DeclarationModel& m = *model;
  // The span is taken once and read again after the stores below, so these rules rely on the model
  // keeping its block in place.
  const std::span<const std::uint8_t> block = m.Block();
  switch (position) {
    case pat001_box::OBLREAL:
      // The personal mark has to go before RefreshBoxStates runs, which would otherwise take the
      // personal branch and store region "20".
      if (Get(block, per::PersonalObligation) == 1) m.Store(kPat001P, per::PersonalObligation, std::uint8_t{0});
      else m.Store(f714::Summary, f714::summary::ExemptMark, std::uint8_t{0});
      StoreFill(m, kPat001P, per::Region, 0);
      Boxes().RefreshBoxStates(pat001_box::OBLREAL);
      ResidenceAfterMark(m);
      if (Get(block, per::RealObligation) != 0) DropRegionalMark(m);
      break;
    case pat001_box::OBLPERS:
      // Ticking personal over real first clears real; ResidenceAfterMark then finds it 0 and
      // empties and locks the residence country.
      if (Get(block, per::RealObligation) == 1) {
        m.Store(kPat001P, per::RealObligation, std::uint8_t{0});
        ResidenceAfterMark(m);
      }
      Boxes().RefreshBoxStates(pat001_box::OBLPERS);
      if (Get(block, per::PersonalObligation) == 1) BlankAddress(m);
      if (Get(block, per::PersonalObligation) != 0) DropRegionalMark(m);
      break;
    case pat001_box::TELMANANA: case pat001_box::TELTARDE: {
      // One time of the day to call: the other one is cleared.
      auto set = [](std::uint8_t b) { return b == 1 || b == 'X'; };
      // Nothing is cleared unless both times are set; the box just changed keeps its mark and the
      // other loses it.
      if (set(Get(block, per::CallMorning)) && set(Get(block, per::CallEvening)))
        m.Store(kPat001P, position == pat001_box::TELMANANA ? per::CallEvening : per::CallMorning, std::uint8_t{0});
      return Recalculate(true);
    }
    case pat001_box::GANANCIAL: case pat001_box::SEPARACION: case pat001_box::OTROREG:
      Boxes().RefreshBoxStates(position);
      break;
    case pat001_box::CCAA: RegionLeft(m); break;
    case pat001_box::COMPLEMEN: break;
    default: return Recalculate(true);
  }
  return Recalculate(true);
}

// Handles emptied boxes. A cleared regime or COMPLEMEN has nothing to exclude and goes straight to
// the recalculation, while a cleared region still passes through RegionLeft, since a regional mark
// cannot stay without region "09".
std::optional<int> PAT001::OnBoxValueCleared(int position) {
  doc::DeclarationModel* model = Model();
  if (!model || model->Block().size() < f714::kBlockSize) return 1;
  const RuleRun run(model);
  switch (position) {
    case pat001_box::OBLREAL:
      Boxes().RefreshBoxStates(position);
      ResidenceAfterMark(*model);
      break;
    case pat001_box::OBLPERS: Boxes().RefreshBoxStates(position); break;
    case pat001_box::GANANCIAL: case pat001_box::SEPARACION: case pat001_box::OTROREG: case pat001_box::COMPLEMEN: break;
    case pat001_box::CCAA: RegionLeft(*model); break;
    default: return Recalculate(true);
  }
  return Recalculate(true);
}

}  // namespace forms
