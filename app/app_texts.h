// Texts of the application shell in the four interface languages: its strings (captions, prompts,
// start-up messages; the string tables of platform/, keyed by string and command ids) and its
// menu texts (keyed by command id).
#pragma once

#include <QString>

namespace app {

// The interface language letter the shell texts follow: 'e', 'c', 'g' or 'v'. Its one owner is
// platform::Language(); the program, the pages and the message tables read it there.
void SetTextLanguage(char letter);
char TextLanguage();

// Text of `id` in the current language; the Castellano text when the language lacks it; empty
// when no language has it.
QString Text(int id);
QString Text(int id, char letter);
bool HasText(int id);

// String ids of the shell that are not command ids.
enum TextId : int {
  kStrOleInit = 58,
  kStrDbRed = 82,
  kStrDbModules = 130,
  kStrLanguageLib = 136,
  kStrQueryFailed = 314,
  kStrProductTitle = 2090,
  kStrIdlePrompt = 57345,
  kStrDbLocal = 90001,          // the local database's message (no string id of its own)
  kStrNoConnection = 90002,     // "No es posible conectar con la B.D.:\n"
  kStrTreeHint = 90003,         // the sections tree's window text
  kStrTreeHover = 90004,        // the prompt while the mouse is over the tree
  kStrIntroCaption = 90010,
  kStrIntroContinue = 90011,
  kStrIntroDontShow = 90012,
  kStrIntroMaker = 90013,
  kStrVersionPrefix = 90014,
  kStrAboutCaption = 90020,
  kStrAboutOk = 90021,
  kStrAboutWeb = 90022,
  kStrAboutMail = 90023,
  kStrFileDescription = 90024,
  kStrLegalCopyright = 90025,
  kStrSpecialBuild = 90026,
  kStrBarTitle = 90030,         // "Apartados de la Declaración"
  kStrBarClose = 90031,
  kStrBarDock = 90032,
  kStrPaneMember = 90040,       // "DECLARANTE": the width of pane 1
  kStrPaneModality = 90041,     // "ORDINARIA": the width of pane 2
  kStrIndCaps = 90042,
  kStrIndNum = 90043,
  kStrIndScroll = 90044,
  kStrUpdateUnavailable = 90050,
  kStrNoIndex = 90051,
  kStrExportTitle = 94050,         // the transfer files' file dialogs
  kStrImportTitle = 94051,
  kStrTransferFilterSave = 94052,
  kStrTransferFilterOpen = 94053,
  kStrLastYearFilter = 94054,
  kStrLocalExportCaption = 94055,  // "EXPORTACION DE DATOS"
  kStrLocalExportText = 94056,
  kStrNoPages = 94057,             // the declaration window while it has no pages
  kStrForm714Name = 94058,
  kStrForm100Name = 94059,
  kStrStoreReadOnly = 90060,      // the declarations database opened read-only
  kStrProfileUnreadable = 90061,  // QUILDXAN.INI exists but cannot be read
  kStrProfileUnwritable = 90062,  // QUILDXAN.INI cannot be written
  kStrNoHandOver = 90063,         // a running copy holds the store but does not answer
  kStrNoLock = 90064,             // the store's lock file cannot be taken (its path)
  kStrProfileTooLarge = 90065,    // QUILDXAN.INI is too large to be a profile (its path, the bound in KB)
  kStrStoreInUse = 90066,         // the declarations database is being read or written by another program
  kStrLockLinked = 90068,         // the lock file has a second name and cannot be replaced (its path)
  kStrFileInTheWay = 90070,       // a file at the name of the store's journal or log is not its own (its path)
  kStrFileUnusable = 90071,       // a file at the name of the store's journal or log cannot be opened (its path)
  kStrLockInTheWay = 90072,       // the lock's name holds what cannot be locked nor replaced (its path, its owner)
  kStrStoreHeldBy = 90073,        // another user's or machine's copy holds the store (the store, kStrHolder*)
  kStrHolderUserMachine = 90074,  // who holds it: a user on a machine (the user's name, the machine's)
  kStrHolderUser = 90075,         // who holds it: a user, the machine not known (the user's name)
  kStrHolderUnknown = 90076,      // who holds it: a copy that left no name
  kStrFileGone = 90081,           // what stood at the name of the store's journal or log went away while opened (its path)
  kStrFileNotMade = 90082,        // the store's journal or log cannot be made or removed in its folder (its path)
  kStrStoreLogInUse = 90083,      // the store, in write-ahead mode, is open in another program (its path)
  kStrStoreLogReadOnly = 90084,   // the store, in write-ahead mode, may not be written by the program (its path)
  kStrStoreLogReturned = 90085,   // the store, switched to write-ahead mode while open, was returned (its path)
  kStrFileNoRoom = 90086,         // the store, its journal or log: no room on the disk to write it (its path)
  kStrFileIoFailed = 90087,       // the store, its journal or log: the system failed to read or write it (its path)
  kStrFileNotPlayed = 99970,      // a journal or log beside the store not to be played into it (its path)
  kStrDefinitionDamaged = 99971,  // a table of the store has a definition not the program's (the store, the tables)
  kStrFileOtherStore = 99340,     // a journal beside the store whose pages cannot be the store's (its path)
  kStrColumnsMissing = 99341,     // tables of the store lack columns the program uses (the store, "table.column, ...")
  kStrStoreFolderMissing = 90090,  // the declarations folder is not there: make it with a new store? (its path)
  kStrStoreFileMissing = 90091,    // the declarations file is not in its folder: make a new one? (its path)
  kStrStoreUnreadable = 90092,     // the declarations folder or file may not be read (its path)
  kStrStoreNotMade = 90093,        // the declarations folder or file cannot be made (its path)
  kStrStoreIsFolder = 90094,       // a folder stands at the declarations file's name (its path)
  kStrStoreNotAFile = 90095,       // a pipe, device or socket stands at that name (its path)
  kStrStoreLinkNowhere = 90096,    // a link to nothing stands at that name (its path, where it leads)
  kStrStoreLinkTookName = 90098,   // a link took the name while a new store was to be made there (its path, where it leads)
  kStrStoreChangedToLink = 92900,  // the store's name became a link while it was judged and opened (its path, where it leads)
  kStrStoreChanged = 92901,        // another file took the store's name while it was judged and opened (its path)
  kStrRecordSetAside = 90097,      // the store's record of blocks was set aside (the store, the record's new name)
  kStrIndexesSetAside = 90099,     // indexes of the store's tables were set aside (the store, their names, the table kept in)
  kStrStoreNotOurs = 96601,       // the declarations file is empty or another program's (its path)
  kStrMenuFile = 91001,
  kStrMenuTools = 91002,
  kStrMenuView = 91003,
  kStrMenuLanguage = 91004,
  kStrMenuWeb = 91005,
  kStrMenuHelp = 91006,
};

// A command's texts: the menu text (with its "&" and "\t" accelerator), and the prompt and
// tooltip that the status bar and the toolbar show (the two halves of its string).
QString MenuText(int commandId);
QString PromptText(int commandId);
QString TooltipText(int commandId);
// Both at once, from one reading of the command's string.
struct CommandHelp {
  QString prompt, tooltip;
};
CommandHelp CommandHelpTexts(int commandId);

}  // namespace app
