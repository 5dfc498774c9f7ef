// What is printed and filed comes from the declaration alone: a return whose pages after page 1
// were never shown prints and files through the findings window's own buttons, and files the
// same bytes as once every page was shown; drawing the sheets and writing the filing file change
// nothing in the declaration.
#include "wiring_fixture.h"

#include <QBuffer>
#include <QPdfWriter>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "blocks/form714.h"
#include "data/doc/declaration_model.h"
#include "forms/print/declaration_print.h"

namespace apptest::wiring {
namespace {

// The declaration's bytes and whether it is modified, to compare before and after an output.
struct OutputFromDeclarationState {
  std::vector<std::uint8_t> block;
  std::uint64_t revision = 0;
  bool modified = false;
  bool operator==(const OutputFromDeclarationState&) const = default;
};

OutputFromDeclarationState StateOf(app::CDeclarationDocument& d) {
  const doc::DeclarationModel& model = d.Document().Model();
  return {{model.Block().begin(), model.Block().end()}, model.Revision(), model.IsModified()};
}

struct OutputFromDeclarationCase {
  const char* name;
  bool form100;
};
// GoogleTest prints a parameter it has no printer for byte by byte, padding included.
void PrintTo(const OutputFromDeclarationCase& c, std::ostream* os) { *os << c.name; }

class OutputFromDeclaration : public WiringTest, public ::testing::WithParamInterface<OutputFromDeclarationCase> {
 protected:
  // Opens the return of the case on its first page and nowhere else.
  void OpenReturn() {
    if (GetParam().form100) {
      ASSERT_TRUE(Run({NewIncomeTax(kIncome), Salary(18000.0)}));
    } else {
      ASSERT_TRUE(Run({NewWealthTax(kWealth)}));
      std::memcpy(f714::record(Block(), f714::Personal) + f714::personal::Nif.off, "87654321X", 9);
    }
    ASSERT_NE(Page(), nullptr);
    ASSERT_EQ(Page()->GetPageCode(), GetParam().form100 ? 201 : 301);
  }
  // The filing command through its dialogs: the member proposed (form 100), the findings window's
  // own button, the file named `path`.
  void File(const std::string& path) {
    if (GetParam().form100) script.push_back(MemberProposed());
    script.push_back(FilingNamed(path));
    Trigger(ID_FILE_SEND);
    EXPECT_TRUE(script.empty());
    script.clear();
    ASSERT_TRUE(std::filesystem::exists(path));
  }
  int FiledMember() const { return GetParam().form100 ? doc::kDeclarant : 0; }
};

TEST_P(OutputFromDeclaration, AReturnNeverShownPastPageOnePrintsAndFilesAsOneShownThroughout) {
  OpenReturn();
  if (HasFatalFailure()) return;

  // Printed and filed through the findings window's own buttons, no page but the first shown.
  if (GetParam().form100) script.push_back(MemberProposed());
  const std::string pdf = (data.Path() / "never_shown.pdf").string();
  const std::size_t printed = PrintToPdf(pdf);
  // Form 100: the summary sheet, page 1, page 2 (the salary), pages 9 to 12 and the payment
  // document; form 714, with nothing declared: page 1, pages 9 and 10 and the payment document.
  EXPECT_EQ(printed, GetParam().form100 ? SheetsCounted(100, 9) : SheetsCounted(714, 5));
  script.clear();
  const std::string first = (data.Path() / "never_shown.out").string();
  File(first);
  if (HasFatalFailure()) return;

  // Writing the filing file and drawing every sheet read the declaration and change nothing in it.
  const OutputFromDeclarationState before = StateOf(*Current());
  const std::string built = FilingFileBuilt(FiledMember());
  EXPECT_EQ(built, ReadText(first));
  EXPECT_TRUE(StateOf(*Current()) == before) << "writing the filing file changed the declaration";
  forms::PrintJob job;
  job.kind = Current()->KindByte();
  job.pages = forms::PagesInUse(*Current(), job.kind);
  QBuffer sheets;
  ASSERT_TRUE(sheets.open(QIODevice::WriteOnly));
  QPdfWriter writer(&sheets);
  ASSERT_TRUE(forms::PrintDeclaration(*Current(), job, writer, nullptr));
  EXPECT_TRUE(StateOf(*Current()) == before) << "drawing the sheets changed the declaration";

  // Every page shown in turn: the same file.
  int shown = 1;
  while (Enabled(ID_NEXT_PAGE)) {
    Trigger(ID_NEXT_PAGE);
    ++shown;
    ASSERT_LT(shown, 60) << "the pages end";
  }
  ASSERT_GT(shown, 3);
  const std::string second = (data.Path() / "every_page_shown.out").string();
  File(second);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ReadText(second), ReadText(first));
}

INSTANTIATE_TEST_SUITE_P(BothForms, OutputFromDeclaration,
                         ::testing::Values(OutputFromDeclarationCase{"Form100", true},
                                           OutputFromDeclarationCase{"Form714", false}),
                         [](const ::testing::TestParamInfo<OutputFromDeclarationCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace apptest::wiring
