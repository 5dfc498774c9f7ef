#ifdef QT_CORE_LIB
#include "platform/strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <cstring>

namespace platform {

QString UnescapeTsv(const QString& value) {
  if (value == QLatin1String("\\N")) return {};
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    QChar c = value[i];
    if (c == u'\\' && i + 1 < value.size()) {
      QChar n = value[++i];
      if (n == u't') out += u'\t';
      else if (n == u'n') out += u'\n';
      else if (n == u'\\') out += u'\\';
      else { out += u'\\'; out += n; }
    } else {
      out += c;
    }
  }
  return out;
}

namespace {
// Plain decimal ids read directly; anything else as Qt reads a number.
int RowId(QStringView text, bool* ok) {
  if (text.size() > 0 && text.size() < 10) {
    int id = 0;
    for (QChar c : text) {
      if (c < u'0' || c > u'9') return text.toInt(ok);
      id = id * 10 + (c.unicode() - u'0');
    }
    *ok = true;
    return id;
  }
  return text.toInt(ok);
}
}  // namespace

int StringTable::ParseTsv(const QString& content) {
  content_ = content;
  rows_.clear();
  int rows = 0;
  const QStringView all(content_);
  qsizetype pos = all.indexOf(u'\n');  // line 0: column names
  while (pos >= 0 && pos < all.size()) {
    const qsizetype begin = pos + 1;
    const qsizetype end = all.indexOf(u'\n', begin);
    QStringView line = all.mid(begin, (end < 0 ? all.size() : end) - begin);
    pos = end;
    if (line.endsWith(u'\r')) line.chop(1);
    const qsizetype tab = line.indexOf(u'\t');
    if (tab <= 0) continue;
    bool ok = false;
    const int id = RowId(line.left(tab), &ok);
    if (!ok) continue;
    rows_.push_back({id, begin + tab + 1, line.size() - tab - 1});
    ++rows;
  }
  // By id, the later of two rows with one id in place of the earlier.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
  std::vector<Row> unique;
  unique.reserve(rows_.size());
  for (const Row& r : rows_) {
    if (!unique.empty() && unique.back().id == r.id) unique.back() = r;
    else unique.push_back(r);
  }
  rows_ = std::move(unique);
  return rows;
}

const StringTable::Row* StringTable::Find(int id) const {
  auto it = std::lower_bound(rows_.begin(), rows_.end(), id, [](const Row& r, int v) { return r.id < v; });
  return it != rows_.end() && it->id == id ? &*it : nullptr;
}

QString StringTable::Get(int id) const {
  if (auto o = overrides_.find(id); o != overrides_.end()) return o->second;
  const Row* r = Find(id);
  if (!r) return {};
  const QStringView value = QStringView(content_).mid(r->begin, r->length);
  return value.contains(u'\\') ? UnescapeTsv(value.toString()) : value.toString();
}

int StringTable::Size() const {
  int n = static_cast<int>(rows_.size());
  for (const auto& [id, text] : overrides_)
    if (!Find(id)) ++n;
  return n;
}

namespace {
char g_language = 'e';

StringTable LoadTable(char letter) {
  StringTable t;
  QFile f(QStringLiteral(":/strings/%1.tsv").arg(QChar(letter)));
  if (f.open(QIODevice::ReadOnly)) t.ParseTsv(QString::fromUtf8(f.readAll()));
  return t;
}
}  // namespace

const StringTable& Strings(char letter) {
  // Kept to the end of the process: freeing a table's text at exit only delays the exit.
  static auto* const tables = new std::map<char, StringTable>;
  auto it = tables->find(letter);
  if (it == tables->end()) it = tables->emplace(letter, LoadTable(letter)).first;
  return it->second;
}

bool LanguageInstalled(char letter) { return QFile::exists(QStringLiteral(":/strings/%1.tsv").arg(QChar(letter))); }

QString QtCatalogueName(char letter) {
  switch (letter) {
    case 'e': return QStringLiteral("qt_es");
    case 'c':
    case 'v': return QStringLiteral("qt_ca");  // Valencian reads Qt's Catalan texts
    case 'g': return QStringLiteral("qt_gl");
    default: return {};
  }
}

namespace {
// The standard buttons of Qt's dialogs, and the texts of its print dialog, in the program's own
// words, for a language whose Qt catalogue lacks them (the Galician one predates them; the others
// lack a few of the print dialog's). Qt's catalogue, installed after this one, is asked first.
class OwnButtonWords : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
    if (!context || !source) return {};
    static constexpr struct {
      const char* context;
      const char* source;
      int id;
    } kWords[] = {
        {"QPlatformTheme", "&Yes", 96017},
        {"QPlatformTheme", "&No", 96016},
        {"QPlatformTheme", "OK", 59},
        {"QPlatformTheme", "Cancel", 62},
        {"QPlatformTheme", "Close", 90031},
        {"QPrintDialog", "Write PDF file", 99782},
        {"QPrintDialog", "All Pages", 99783},
        {"QPrintDialog", "Odd Pages", 99784},
        {"QPrintDialog", "Even Pages", 99785},
        {"QPrintSettingsOutput", "Page Set:", 99786},
        {"QPrintSettingsOutput", "Double Sided Printing", 99787},
        {"QPrintSettingsOutput", "Off", 99788},
        {"QPrintSettingsOutput", "Long side binding", 99789},
        {"QPrintSettingsOutput", "Short side binding", 99790},
        {"QPrintSettingsOutput", "Pages", 99791},
        {"QPrintSettingsOutput",
         "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: "
         "3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
         99792},
    };
    for (const auto& w : kWords)
      if (std::strcmp(context, w.context) == 0 && std::strcmp(source, w.source) == 0) return LoadString(w.id);
    return {};
  }
};

// Qt's own dialogs and buttons (print and file dialogs, Yes/No/Cancel) follow the interface
// language through the system's Qt catalogues; without a catalogue they stay in Qt's English.
void InstallQtTranslator(char letter) {
  static QTranslator* installed = nullptr;
  static QString installedName;
  auto* app = QCoreApplication::instance();
  if (!app) return;
  static OwnButtonWords* own = [app] {
    auto* t = new OwnButtonWords;
    t->setParent(app);
    QCoreApplication::installTranslator(t);
    return t;
  }();
  (void)own;
  const QString name = QtCatalogueName(letter);
  if (installed && name == installedName) return;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
    installedName.clear();
  }
  if (name.isEmpty()) return;
  auto* t = new QTranslator(app);
  if (!t->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return;
  }
  QCoreApplication::installTranslator(t);
  installed = t;
  installedName = name;
}
}  // namespace

void SetLanguage(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  g_language = letter;
  InstallQtTranslator(letter);
}

char Language() { return g_language; }

QString LoadString(int id) {
  const StringTable& own = Strings(g_language);
  if (own.Has(id)) return own.Get(id);
  return Strings('e').Get(id);
}

}  // namespace platform
#endif
