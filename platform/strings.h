// String tables of the interface: texts keyed by the program's string ids, one table per
// interface language letter (e Castellano, c Catalan, g Galician, v Valencian).
#pragma once

#include <QString>

#include <map>
#include <vector>

namespace platform {

class StringTable {
 public:
  // Rows "id<TAB>text" after a header line; "\t", "\n" and "\\" inside a text stand for a tab,
  // a line break and a backslash; of two rows with one id the later counts. Answers the number
  // of rows read.
  int ParseTsv(const QString& content);
  bool Has(int id) const { return overrides_.count(id) != 0 || Find(id) != nullptr; }
  QString Get(int id) const;
  int Size() const;
  void Set(int id, const QString& text) { overrides_[id] = text; }

 private:
  // The table is read at every start and only some of its texts are shown in a run: each row is
  // found where it lies in the content and decoded when asked for.
  struct Row {
    int id;
    qsizetype begin, length;
  };
  const Row* Find(int id) const;
  QString content_;
  std::vector<Row> rows_;  // by id
  std::map<int, QString> overrides_;
};

// The table of one language letter, loaded from the embedded resources on first use.
const StringTable& Strings(char letter);

// True when the texts of `letter` ship with the program.
bool LanguageInstalled(char letter);

// The interface language letter, lower case; "e" until set. Also puts Qt's own dialogs in that
// language when the system holds Qt's catalogue for it.
void SetLanguage(char letter);
// The name of Qt's catalogue for an interface language letter (lower case), empty when none.
QString QtCatalogueName(char letter);
char Language();

// The text of `id` in the interface language; the Castellano text when that language lacks it
// (as the program's own resources stand behind a language library); empty when neither has it.
QString LoadString(int id);

// Decodes one escaped TSV value ("\t", "\n", "\\", "\N" for NULL read as empty).
QString UnescapeTsv(const QString& value);

}  // namespace platform
