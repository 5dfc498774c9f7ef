#include "checks/validators.h"

#include "checks/validation_helper.h"
#include "platform/cp1252.h"

namespace checks {

void CDeclarationValidator::Report(const std::string& code, int vista, int numcontr, int severity, int member,
                                   Counted counted) {
  if (counted == Counted::AsWritten) RaiseSeverity(severity);
  else if (counted == Counted::AsWarning) RaiseSeverity(0);
  if (!check_.AddCorrection(code, vista, numcontr, severity, member)) RaiseSeverity(1);
}

void CDeclarationValidator::Begin() {
  highest_ = -1;
  // Rows of an earlier run that cannot be removed would be listed as this run's findings.
  if (!check_.ClearResults()) RaiseSeverity(1);
}

provinces::Verdict CDeclarationValidator::ReadProvince(std::string_view text, std::string_view postalCode) const {
  const DocumentState& doc = check_.Document();
  if (!doc.local) return provinces::Verdict::kNamed;
  return provinces::ReadProvince(*doc.local, platform::Cp1252ToUtf8(util::UpToTerminator(text)),
                            util::UpToTerminator(postalCode))
      .verdict;
}

}  // namespace checks
