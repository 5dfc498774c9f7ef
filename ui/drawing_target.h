// Whether the boxes are drawn for the screen or for a printed sheet (a trial copy too): while a
// page is printed, holder words and the signing month take the language printed in instead of
// the screen's, and a look-up's row shows as kept.
#pragma once

namespace ui {

class PrintingLanguageScope {
 public:
  explicit PrintingLanguageScope(char letter);
  ~PrintingLanguageScope();
  PrintingLanguageScope(const PrintingLanguageScope&) = delete;
  PrintingLanguageScope& operator=(const PrintingLanguageScope&) = delete;

 private:
  char previous_;
};

}  // namespace ui
