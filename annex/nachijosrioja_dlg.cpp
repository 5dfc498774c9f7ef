#include "annex/nachijosrioja_dlg.h"

#include "annex/holder_counts.h"
#include "platform/icons.h"
#include "ui/messages.h"

namespace {
using ui::Ctl;
namespace nachijosrioja = annex::nachijosrioja;

constexpr ui::ControlDef kNachijosriojaControls[] = {
    QX_HOLDER_HEADINGS,
    QX_HOLDER_ROW(1, 98010, 2, nachijosrioja::Second(0), nachijosrioja::Second(1), nachijosrioja::Second(2), CNachijosriojaDlg::kSecond[0], CNachijosriojaDlg::kSecond[1], CNachijosriojaDlg::kSecond[2]),
    QX_HOLDER_ROW(2, 98011, 2, nachijosrioja::ThirdOn(0), nachijosrioja::ThirdOn(1), nachijosrioja::ThirdOn(2), CNachijosriojaDlg::kThirdOn[0], CNachijosriojaDlg::kThirdOn[1],
                  CNachijosriojaDlg::kThirdOn[2]),
    QX_HOLDER_ROW(3, 98012, 2, nachijosrioja::Multiple(0), nachijosrioja::Multiple(1), nachijosrioja::Multiple(2), CNachijosriojaDlg::kMultiple[0], CNachijosriojaDlg::kMultiple[1],
                  CNachijosriojaDlg::kMultiple[2]),
    {.kind = Ctl::Static, .textId = 95654, .row = 4, .col = 0},
    {.id = CNachijosriojaDlg::kLivesWithBoth, .kind = Ctl::YesNo, .row = 4, .col = 2, .field = nachijosrioja::LivesWithBoth},
    {.id = ui::IDOK, .kind = Ctl::Ok, .textId = ui::kStrOkButton, .row = 5, .col = 1},
    {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = ui::kStrCancelButton, .row = 5, .col = 2},
    {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = 5, .col = 3},
};
constexpr ui::DialogTemplate kNachijosriojaTemplate{.id = CNachijosriojaDlg::kId, .captionId = 97999, .controls = kNachijosriojaControls, .helpTopic = 956};

bool IsMemberCount(int id) {
  for (int c = 1; c < 3; ++c)
    if (id == CNachijosriojaDlg::kSecond[c] || id == CNachijosriojaDlg::kThirdOn[c] || id == CNachijosriojaDlg::kMultiple[c]) return true;
  return false;
}
}  // namespace

CNachijosriojaDlg::CNachijosriojaDlg(const ui::AnnexArgs& args) : CAnnexDlg(kNachijosriojaTemplate, nachijosrioja::kBlockSize, args) {}

void CNachijosriojaDlg::ApplyLivesWithBoth() {
  annex::holder_counts::ApplyLivesWithBoth(*this,
                                           {nachijosrioja::Second(1), nachijosrioja::ThirdOn(1), nachijosrioja::Multiple(1), nachijosrioja::Second(2), nachijosrioja::ThirdOn(2),
                                            nachijosrioja::Multiple(2)},
                                           nachijosrioja::LivesWithBoth, kLivesWithBoth);
}

void CNachijosriojaDlg::OnInitAnnex() { ApplyLivesWithBoth(); }

int CNachijosriojaDlg::OnEditKillFocus(int id) {
  if (!IsMemberCount(id)) return 0;
  UpdateAll(true);
  ApplyLivesWithBoth();
  UpdateAll(false);
  return 1;
}

// Every check runs and says what it found; OK only when none failed.
bool CNachijosriojaDlg::ValidateOK() {
  const std::uint8_t* b = Data();
  bool accept = true;
  if (nachijosrioja::Second(0).get(b) + nachijosrioja::Second(1).get(b) + nachijosrioja::Second(2).get(b) > 1.0) {
    ui::ShowMessage(this, QStringLiteral("100R121"), platform::kIconHand);
    accept = false;
  }
  const double members = nachijosrioja::Second(1).get(b) + nachijosrioja::ThirdOn(1).get(b) + nachijosrioja::Second(2).get(b) + nachijosrioja::ThirdOn(2).get(b);
  if (members > 0.0 && nachijosrioja::LivesWithBoth.get(b) == 255) {
    ui::ShowMessage(this, QStringLiteral("100R085"), platform::kIconHand);
    accept = false;
  }
  // The multiple count of the first holder without other children: Corregir goes there.
  for (int c = 0; c < 3; ++c) {
    if (nachijosrioja::Multiple(c).get(b) > 0.0 && nachijosrioja::Second(c).get(b) + nachijosrioja::ThirdOn(c).get(b) == 0.0) {
      if (ui::ShowFinding(GetDlgItem(kMultiple[c]), QStringLiteral("100P083"), platform::kIconAsterisk) == kAnsCorregir)
        accept = false;
      break;
    }
  }
  return accept;
}
