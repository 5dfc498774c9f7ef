/*
 * Lets the user mark with an "X" the members who meet a condition, one byte of the block per mark.
 * Three dialogs share the base class and differ in template, block size and variant table. The
 * variant index, counted from 1, selects the explanation shown above the marks and the help topic.
 * Where no variant applies, the template's own text and the fallback of VariantTopicOr are used.
 */
#include "annex/member_marks_dlg.h"

#include <QLabel>
#include <QLayout>

#include "platform/strings.h"

namespace {
using ui::Ctl;
namespace member_marks = annex::member_marks;
using member_marks::Variant;

constexpr int kExplanationWidth = 60;  // characters; the explanation wraps at this width

// Two controls in one column: the caption on row 1 and its box on row 2. Row 0 is left for the
// explanation.
#define QX_MARK(id_, text_, col_, field_, opts_)                                                  \
  {.kind = Ctl::Static, .textId = (text_), .row = 1, .col = (col_)},                             \
  {.id = (id_), .kind = Ctl::Box, .row = 2, .col = (col_), .field = (field_), .options = (opts_)}
#define QX_BUTTONS(r)                                                                             \
  {.id = ui::IDOK, .kind = Ctl::Ok, .textId = 61, .row = (r), .col = 0},                         \
  {.id = ui::IDCANCEL, .kind = Ctl::Cancel, .textId = 65, .row = (r), .col = 1},                 \
  {.id = ui::kHelpButtonId, .kind = Ctl::Help, .textId = 91001, .row = (r), .col = 2}

// ---- 248
constexpr ui::ControlDef kControls248[] = {
    {.id = member_marks::kExplanation, .kind = Ctl::Static, .textId = 95640, .row = 0, .col = 0, .colSpan = 4},
    QX_MARK(1556, 91022, 0, member_marks::TwoDeclarant, 0u), QX_MARK(1568, 91023, 1, member_marks::TwoSpouse, ui::kOptSpouse),
    QX_BUTTONS(3),
};
constexpr ui::DialogTemplate kTemplate248{.id = CDec2cruz2Dlg::kId, .captionId = 95642, .controls = kControls248, .helpTopic = 967};
// Entry n serves index n + 1. The third has text 0 and so keeps the template's explanation.
constexpr Variant kVariants248[] = {{230, 918}, {231, 601}, {0, 967}};

// ---- 37
constexpr ui::ControlDef kControls37[] = {
    QX_MARK(24618, 95605, 0, member_marks::ThreeCommon, ui::kOptSpouse), QX_MARK(1349, 91022, 1, member_marks::ThreeDeclarant, 0u),
    QX_MARK(392, 91023, 2, member_marks::ThreeSpouse, ui::kOptSpouse),
    QX_BUTTONS(3),
};
constexpr ui::DialogTemplate kTemplate37{.id = CDec3cruz3Dlg::kId, .captionId = 95643, .controls = kControls37,
                                         .helpTopic = 909};

// ---- 47
constexpr ui::ControlDef kControls47[] = {
    {.id = member_marks::kExplanation, .kind = Ctl::Static, .textId = 95641, .row = 0, .col = 0, .colSpan = 4},
    QX_MARK(1349, 91022, 0, member_marks::FourDeclarant, 0u), QX_MARK(392, 91023, 1, member_marks::FourSpouse, ui::kOptSpouse),
    QX_MARK(393, 95601, 2, member_marks::FourChild1, ui::kOptChild1), QX_MARK(394, 95602, 3, member_marks::FourChild2, ui::kOptChild2),
    QX_BUTTONS(3),
};
constexpr ui::DialogTemplate kTemplate47{.id = CDec4cruz4Dlg::kId, .captionId = 95644, .controls = kControls47, .helpTopic = 913};
// The first four share one explanation and differ in the help topic; the fifth has its own text
// and no topic.
constexpr Variant kVariants47[] = {{219, 912}, {219, 913}, {219, 920}, {219, 921}, {221, 0}};
#undef QX_MARK
#undef QX_BUTTONS
}  // namespace

// The variants are held as a span, not copied, so the table must outlive the dialog, as the
// constants above do.
CMemberMarksDlg::CMemberMarksDlg(const ui::DialogTemplate& tmpl, std::size_t bytes, std::span<const Variant> variants,
                                 const ui::AnnexArgs& args)
    : CAnnexDlg(tmpl, bytes, args), variants_(variants) {}

// Null for an index of 0, a negative one or one past the table, and for any index when the table
// is empty. Index 4 gives element 3.
const Variant* CMemberMarksDlg::Current() const {
  return index >= 1 && index <= static_cast<int>(variants_.size()) ? &variants_[static_cast<std::size_t>(index - 1)]
                                                                    : nullptr;
}

// Dialog 37 has no explanation control and returns at once. For the others the order matters: the
// width is fixed and the text set before the height is asked for, since the height depends on
// both.
void CMemberMarksDlg::OnInitAnnex() {
  auto* explanation = Item<QLabel>(member_marks::kExplanation);
  if (!explanation) return;
  explanation->setWordWrap(true);
  explanation->setFixedWidth(explanation->fontMetrics().averageCharWidth() * kExplanationWidth);
  if (const Variant* v = Current(); v && v->text) explanation->setText(platform::LoadString(v->text));
  explanation->setFixedHeight(explanation->heightForWidth(explanation->width()));
  // The window was sized for the unwrapped text.
  if (layout()) layout()->activate();
  adjustSize();
}

// A topic of 0, whether from the entry or for want of one, leaves the choice to VariantTopicOr.
int CMemberMarksDlg::WindowHelpTopic() const {
  const Variant* v = Current();
  return VariantTopicOr(v ? v->topic : 0);
}

CDec2cruz2Dlg::CDec2cruz2Dlg(const ui::AnnexArgs& args) : CMemberMarksDlg(kTemplate248, member_marks::kTwoBlock, kVariants248, args) {}
// The empty table makes Current return null for every index.
CDec3cruz3Dlg::CDec3cruz3Dlg(const ui::AnnexArgs& args) : CMemberMarksDlg(kTemplate37, member_marks::kThreeBlock, {}, args) {}
CDec4cruz4Dlg::CDec4cruz4Dlg(const ui::AnnexArgs& args) : CMemberMarksDlg(kTemplate47, member_marks::kFourBlock, kVariants47, args) {}
