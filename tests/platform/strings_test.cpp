// String tables by language letter and the help index.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMdiSubWindow>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QLocale>
#include <QRegularExpression>
#include <QStyleHints>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>

#include "platform/help.h"
#include "platform/strings.h"
#include "support/wait.h"

#include <QFile>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <algorithm>
#include <cctype>

namespace {

TEST(StringTables, EveryLanguageHasTheButtonWordsAndFallsBackToCastellano) {
  for (char l : {'e', 'c', 'g', 'v'})
    for (int id : {59, 61, 62, 65, 66, 210, 72, 208, 75, 207, 34, 35, 36, 40, 41, 42, 43, 44, 46, 47})
      EXPECT_FALSE(platform::Strings(l).Get(id).isEmpty()) << l << id;
  EXPECT_EQ(platform::Strings('g').Get(208), "Co&rrixir");
  platform::SetLanguage('C');
  EXPECT_EQ(platform::Language(), 'c');
  EXPECT_EQ(platform::LoadString(61), "&Acceptar");
  platform::SetLanguage('x');
  EXPECT_EQ(platform::LoadString(61), "&Aceptar");
  platform::SetLanguage('e');
}

// The message of a filing file that could not be written reads as a sentence: it had a doubled
// blank in Castellano.
TEST(StringTables, TheFailedFilingMessageHasNoDoubledBlank) {
  constexpr int kFilingFailed = 73;
  for (char l : {'e', 'c', 'g', 'v'}) {
    const QString text = platform::Strings(l).Get(kFilingFailed);
    EXPECT_FALSE(text.isEmpty()) << l;
    EXPECT_FALSE(text.contains(QStringLiteral("  "))) << l << ": " << text.toStdString();
  }
}

// Qt's own buttons speak the interface language; Valencian takes Qt's Catalan texts.
TEST(StringTables, QtsOwnDialogsFollowTheInterfaceLanguage) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/qt_es.qm"))) << "scripts/install-deps.sh installs Qt's catalogues";
  struct Case {
    char letter;
    const char* catalogue;
  };
  for (const Case& c : {Case{'e', "qt_es"}, Case{'c', "qt_ca"}, Case{'v', "qt_ca"}, Case{'g', "qt_gl"}}) {
    EXPECT_EQ(platform::QtCatalogueName(c.letter), QString::fromLatin1(c.catalogue)) << c.letter;
    platform::SetLanguage(c.letter);
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    const QString yes = box.button(QDialogButtonBox::Yes)->text().remove(u'&');
    const QString cancel = box.button(QDialogButtonBox::Cancel)->text().remove(u'&');
    EXPECT_NE(yes, QStringLiteral("Yes")) << c.letter;
    EXPECT_NE(cancel, QStringLiteral("Cancel")) << c.letter;
    if (c.letter == 'e') {
      EXPECT_EQ(yes, QStringLiteral("Sí"));
    }
  }
  EXPECT_TRUE(platform::QtCatalogueName('x').isEmpty());
  platform::SetLanguage('e');
}

// The texts a window of the toolkit shows a person: its title, labels, buttons and their tips,
// tabs, group titles, every item of its lists and menus and its column heads.
QStringList TextsShown(QWidget* window) {
  QStringList texts{window->windowTitle()};
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(window) && w != window) continue;
    texts << w->toolTip();
    if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    if (auto* m = qobject_cast<QMenu*>(w))
      for (QAction* a : m->actions()) texts << a->text();
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
      const QAbstractItemModel* model = v->model();
      for (int c = 0; c < model->columnCount(v->rootIndex()); ++c)
        if (!v->isVisible() || !qobject_cast<QTreeView*>(v) || !static_cast<QTreeView*>(v)->isColumnHidden(c))
          texts << model->headerData(c, Qt::Horizontal).toString();
      for (int r = 0; r < model->rowCount(v->rootIndex()); ++r)
        for (int c = 0; c < model->columnCount(v->rootIndex()); ++c)
          texts << model->index(r, c, v->rootIndex()).data().toString();
    }
  }
  for (QAction* a : window->findChildren<QAction*>()) texts << a->text();
  return texts;
}

// Every window of the toolkit the program opens (the print dialog of both forms and the printer's
// properties behind its Instalar button, the open and save file dialogs, a field's own right-click
// menu with its keys) shows the program's word for each thing in the user's language, not the
// toolkit's catalogue's ("Imprimeix" or "Cerca a:" in Valenciano, "Printer Properties" in Gallego,
// "Control+Z" beside the program's "Ctrl+Z"): the program's string of the row's id, or the row's
// words. Each text Qt asks for is recorded as it is asked, and every text left on screen is read.
TEST(StringTables, QtsPrintDialogAndFieldMenusSpeakTheProgramsWords) {
  class Recorder : public QTranslator {
   public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
      if (context && source) asked.emplace(context, source);
      return {};
    }
    mutable std::set<std::pair<std::string, std::string>> asked;
  };
  // The program's words: by context and source, the string id or the words of e, c, g, v.
  std::map<std::pair<std::string, std::string>, QStringList> words;
  QFile table(QStringLiteral(QX_SOURCE_DIR "/resources/strings/toolkit.tsv"));
  ASSERT_TRUE(table.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(table.readAll()).split(u'\n', Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(u'\t');
    ASSERT_GE(cells.size(), 3) << lines[i].toStdString();
    words[{cells[0].toStdString(), cells[1].toStdString()}] = cells.mid(2);
  }
  const QStringList kWindows{
      "QPlatformTheme", "QPrintDialog", "QPrintWidget", "QPrintSettingsOutput", "QPrintPropertiesDialog",
      "QPrintPropertiesWidget", "QPageSetupWidget", "QPageSize", "QCupsJobWidget", "QFileDialog", "QFileSystemModel",
      "QAbstractFileIconProvider", "QLineEdit", "QWidgetTextControl", "QUnicodeControlCharacterMenu", "QScrollBar",
      "QMdiSubWindow"};
  constexpr std::string_view kLetters = "ecgv";
  const auto own = [&words, kLetters](const QStringList& cells, char language) {
    return !cells[0].isEmpty() ? platform::LoadString(cells[0].toInt())
                               : platform::UnescapeTsv(cells.value(1 + static_cast<qsizetype>(kLetters.find(language))));
  };
  // Texts that are no words ("...", "A4", a key sequence the dialog reads as its shortcut), and the
  // titles of the dialog's inner forms, never shown.
  const auto shown = [](const QString& s) {
    if (s == QLatin1String("Form") || (s.contains(u'+') && !s.contains(u' '))) return false;
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
      if (s[i].isLetter() && s[i + 1].isLetter()) return true;
    return false;
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("DECLARACIONES")));
  // The names of what the test made, and the toolkit's own file type descriptions, are no words of the
  // toolkit's to translate.
  const QString filter = QStringLiteral("Declaraciones (*.100)");
  QStringList madeNames{QStringLiteral("DECLARACIONES"), QFileInfo(folder.path()).fileName(), QDir::home().dirName(), filter};
  // The folder's date, as the system's calendar writes it.
  madeNames << QLocale::system().toString(QFileInfo(folder.filePath(QStringLiteral("DECLARACIONES"))).lastModified(),
                                          QLocale::ShortFormat);

  for (const char language : kLetters) {
    platform::SetLanguage(language);
    QSet<QString> ownWords;
    for (const auto& [key, cells] : words) ownWords << own(cells, language);
    // A text the windows show is the program's word, or one the program's word makes with its
    // blanks filled ("%1 KB" shown as "4 KB").
    const auto programs = [&](QString text) {
      text = text.trimmed();
      if (!shown(text) || madeNames.contains(text) || text.startsWith(u'/')) return true;
      if (ownWords.contains(text)) return true;
      // The list's head menu: "Show" and a column's name.
      const QString show = QCoreApplication::translate("QFileDialog", "Show ");
      if (text.startsWith(show) && ownWords.contains(text.mid(show.size()))) return true;
      for (const QString& w : ownWords) {
        if (!w.contains(u'%')) continue;
        QStringList pieces = w.split(QRegularExpression(QStringLiteral("%\\d")));
        for (QString& piece : pieces) piece = QRegularExpression::escape(piece);
        const QString pattern = pieces.join(QStringLiteral(".*"));
        if (QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch()) return true;
      }
      return false;
    };
    QStringList seen;
    Recorder recorder;
    QCoreApplication::installTranslator(&recorder);
    {
      QPrinter printer;
      printer.setOutputFormat(QPrinter::PdfFormat);
      QPrintDialog dialog(&printer);
      dialog.show();
      ASSERT_TRUE(qxtest::WaitUntil([&dialog] { return dialog.isVisible(); }));
      seen << TextsShown(&dialog);
      // The printer's properties, behind the dialog's properties button: a window of its own, read
      // while it is open and then closed.
      auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
      ASSERT_TRUE(properties);
      ASSERT_TRUE(properties->isEnabled());
      bool read = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!open || open == &dialog || !open->isVisible()) return;
        seen << TextsShown(open);
        read = true;
        open->reject();
      });
      poll.start(1);
      QMetaObject::invokeMethod(properties, &QPushButton::click, Qt::QueuedConnection);
      EXPECT_TRUE(qxtest::WaitUntil([&read] { return read; })) << language << ": the printer's properties never opened";
      poll.stop();
      dialog.reject();
    }
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
      QFileDialog files(nullptr, QString(), folder.path(), filter);
      files.setAcceptMode(mode);
      files.show();
      auto* list = files.findChild<QListView*>(QStringLiteral("listView"));
      ASSERT_TRUE(list);
      ASSERT_TRUE(qxtest::WaitUntil([list] { return list->model()->rowCount(list->rootIndex()) == 1; })) << language;
      seen << TextsShown(&files);
      // The details view shows the columns' heads; the list's own menu, its actions.
      if (auto* details = files.findChild<QToolButton*>(QStringLiteral("detailModeButton"))) details->click();
      seen << TextsShown(&files);
      files.reject();
    }
    {
      // As on a desktop that shows each item's keys beside it.
      QGuiApplication::styleHints()->setShowShortcutsInContextMenus(true);
      QLineEdit field(QStringLiteral("TEXTO"));
      std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
      seen << TextsShown(menu.get());
      QPlainTextEdit lines(QStringLiteral("TEXTO"));
      std::unique_ptr<QMenu> linesMenu(lines.createStandardContextMenu());
      seen << TextsShown(linesMenu.get());
      // An inner window's own menu, and a scroll bar's, which its right click opens and runs.
      QMdiSubWindow inner;
      seen << TextsShown(inner.systemMenu());
      for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        QScrollBar bar(orientation);
        bar.resize(200, 200);
        bar.show();
        bool read = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          if (!menu || !menu->isVisible()) return;
          seen << TextsShown(menu);
          read = true;
          menu->close();
        });
        poll.start(1);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), bar.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&bar, &click);
        poll.stop();
        EXPECT_TRUE(read) << language << ": the scroll bar's menu never opened";
      }
    }
    QCoreApplication::removeTranslator(&recorder);
    EXPECT_FALSE(recorder.asked.empty());
    for (const QString& text : seen) {
      QStringList parts = text.split(u'\t');  // a menu item's keys follow its words
      if (parts.size() > 1) parts = QStringList{parts.first()} + parts.mid(1).join(u'+').split(u'+');
      for (const QString& part : parts)
        EXPECT_TRUE(programs(part)) << language << ": a window of the toolkit shows \"" << part.toStdString() << "\"";
    }
    for (const auto& [context, source] : recorder.asked) {
      if (!shown(QString::fromStdString(source))) continue;
      const auto row = words.find({context, source});
      if (row == words.end()) {
        // The toolkit asks for texts of its own no window shows (every key's name, to read a
        // mnemonic; messages of its engines): those of other contexts are judged as seen, above.
        if (!kWindows.contains(QString::fromStdString(context))) continue;
        ADD_FAILURE() << language << ": Qt shows \"" << source << "\" (" << context
                      << ") in words the program does not give";
        continue;
      }
      const QString mine = own(row->second, language);
      EXPECT_FALSE(mine.isEmpty()) << language << ": \"" << source << "\"";
      EXPECT_EQ(QCoreApplication::translate(context.c_str(), source.c_str()).toStdString(), mine.toStdString())
          << language << ": Qt's \"" << source << "\" (" << context << ") in the program's words";
    }
  }
  platform::SetLanguage('e');
}

TEST(StringTables, EscapesInsideValues) {
  platform::StringTable t;
  EXPECT_EQ(t.ParseTsv("id\ttext\n5\ta\\tb\\nc\\\\d\nbad\tx\n"), 1);
  EXPECT_EQ(t.Get(5), "a\tb\nc\\d");
}

// Rows are found where they lie and decoded when asked for: what each id reads is what its row
// says, whatever the order of the rows, their line ends or a row repeated.
TEST(StringTables, RowsReadAsWritten) {
  platform::StringTable t;
  EXPECT_EQ(t.ParseTsv("id\ttext\r\n"
                       "30\tthirty\r\n"
                       "7\tseven\n"
                       "30\tthirty again\n"
                       "x1\tnot a row\n"
                       "\tno id\n"
                       "12\t\\N\n"
                       "+8\tsigned\n"
                       "99\tlast, no line end"),
            6);
  const struct {
    int id;
    bool has;
    const char* text;
  } cases[] = {
      {30, true, "thirty again"}, {7, true, "seven"}, {12, true, ""},   {8, true, "signed"},
      {99, true, "last, no line end"}, {1, false, ""}, {0, false, ""}, {31, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.Has(c.id), c.has) << c.id;
    EXPECT_EQ(t.Get(c.id), QString::fromUtf8(c.text)) << c.id;
  }
  EXPECT_EQ(t.Size(), 5);
  t.Set(7, QStringLiteral("set"));
  t.Set(40, QStringLiteral("new"));
  EXPECT_EQ(t.Get(7), "set");
  EXPECT_EQ(t.Get(40), "new");
  EXPECT_TRUE(t.Has(40));
  EXPECT_EQ(t.Size(), 6);
}

TEST(Help, ContextNumbersResolveToAuthoredTopics) {
  EXPECT_EQ(platform::ResolveHelpContext(0), 1);
  EXPECT_EQ(platform::ResolveHelpContext(1000), 1);
  EXPECT_EQ(platform::ResolveHelpContext(3), 3);
  EXPECT_EQ(platform::ResolveHelpContext(999), 1);  // no such topic: the contents
  EXPECT_FALSE(platform::HelpIndex::Get().Html(1).isEmpty());
  int shown = 0;
  platform::SetHelpHook([&](int t) { shown = t; });
  EXPECT_EQ(platform::ShowHelp(2), 2);
  EXPECT_EQ(shown, 2);
  platform::SetHelpHook({});
  platform::HelpViewer v;
  v.ShowTopic(4);
  EXPECT_EQ(v.CurrentTopic(), 4);
}

}  // namespace

namespace {

// Valencian speaks to the user as "vós": the user's account is "el vostre usuari", never the "seu"
// of a third person (the message of a full disk called the user's quota "l'espai assignat al seu
// usuari" between a "vós" and another).
TEST(StringTables, ValencianCallsTheUsersAccountVostre) {
  const platform::StringTable& v = platform::Strings('v');
  for (int id = 0; id < 100000; ++id)
    if (v.Has(id)) {
      EXPECT_FALSE(v.Get(id).contains(QStringLiteral("seu usuari"), Qt::CaseInsensitive)) << id << ": " << v.Get(id).toStdString();
    }
  EXPECT_TRUE(v.Get(90086).contains(QStringLiteral("al vostre usuari"))) << v.Get(90086).toStdString();
}

// A text that a language lacks would fall back to Castellano in the middle of that language.
TEST(StringTables, EveryCastellanoTextHasItsTranslations) {
  const platform::StringTable& e = platform::Strings('e');
  for (char l : {'c', 'g', 'v'})
    for (int id = 0; id < 100000; ++id)
      if (e.Has(id)) {
        EXPECT_TRUE(platform::Strings(l).Has(id)) << l << " lacks " << id;
      }
}

}  // namespace

namespace {

// Two texts under one id would leave one of them unreachable, whichever the loader keeps.
TEST(StringTables, NoIdStandsTwiceInASource) {
  for (char l : {'e', 'c', 'g', 'v'}) {
    QFile file(QStringLiteral(QX_SOURCE_DIR "/resources/strings/%1.tsv").arg(QChar(l)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << l;
    std::set<QByteArray> seen;
    while (!file.atEnd()) {
      const QByteArray line = file.readLine();
      const QByteArray id = line.left(line.indexOf('\t'));
      if (id.isEmpty() || id == "id") continue;
      EXPECT_TRUE(seen.insert(id).second) << l << ".tsv has id " << id.constData() << " twice";
    }
  }
}

}  // namespace

namespace {

// One thing is said one way: a text that Castellano writes the same under several ids is written
// the same under each of them in every language (the Alt letter may differ from one window to
// another). Capitals written alike in all four languages are the words kept as the tax office
// reads them, the same on every screen, and say nothing of a language's choice.
TEST(StringTables, ATextCastellanoWritesAlikeIsWrittenAlikeInEveryLanguage) {
  const auto plain = [](QString s) { return s.remove(QLatin1Char('&')).trimmed(); };
  const platform::StringTable& e = platform::Strings('e');
  std::map<QString, std::vector<int>> ids;
  for (int id = 0; id < 100000; ++id)
    if (e.Has(id)) ids[plain(e.Get(id))].push_back(id);
  for (const auto& entry : ids) {
    // Named, not bound: a lambda below reads it.
    const QString& castellano = entry.first;
    const std::vector<int>& same = entry.second;
    if (same.size() < 2) continue;
    for (char l : {'c', 'g', 'v'}) {
      const platform::StringTable& t = platform::Strings(l);
      std::map<QString, int> written;
      for (int id : same) {
        constexpr char kOthers[] = {'c', 'g', 'v'};
        const bool kept = castellano == castellano.toUpper() &&
                          std::all_of(std::begin(kOthers), std::end(kOthers),
                                      [&](char k) { return plain(platform::Strings(k).Get(id)) == castellano; });
        if (!kept) written.emplace(plain(t.Get(id)), id);
      }
      QStringList ways;
      for (const auto& [text, id] : written) ways << QStringLiteral("\"%1\" (%2)").arg(text).arg(id);
      EXPECT_LE(written.size(), 1u) << l << ": \"" << castellano.toStdString() << "\" is written "
                                    << ways.join(u' ').toStdString();
    }
  }
}

}  // namespace
