// One running copy per store. The guard is a lock file in the declarations folder, held for the
// whole run (the kernel lets it go when the process ends, however it ends). The copy holding it
// also listens on a local socket named after the program, the user and the store; a later start
// that finds the lock taken asks the running copy, through that socket, to come to the front and
// ends once it has answered. A running copy that cannot be reached is said so: the later start
// does not open the store beside it. The lock appears at its name already of the store's group and
// mode; what stands at its name that cannot be locked is replaced where the folder allows, or the
// start is refused: a start never runs where a copy it cannot see may hold the lock.
//
// The socket lies in a folder only the user can enter, and either end talks only to a process of
// the same user: no one else can take the hand-over of a start nor bring a copy to the front.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include <sys/stat.h>

#include "platform/new_file.h"

namespace app {

// "quildexan-<user>", or $QX_INSTANCE_NAME when set (tests run copies side by side).
QString DefaultInstanceName();

class SocketAnswerer;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultAnswerMs = 3000;
  static constexpr const char* kLockFileName = "quildexan.lock";
  // A peer of the socket has this long to send its request, and this many are heard at once:
  // the oldest makes way for a newer one.
  static constexpr int kPeerMs = 2000;
  static constexpr int kMaxPeers = 16;

  // `name`: the socket (see SocketPath); `lockPath`: the lock file; `answerMs`: how long a later
  // start waits for the running copy to accept and answer its request.
  SingleInstance(QString name, QString lockPath, int answerMs = kDefaultAnswerMs, QObject* parent = nullptr);
  ~SingleInstance() override;

  enum class Claim {
    Running,     // this is the only copy: it holds the lock (and listens when it can)
    Unguarded,   // the lock cannot be taken and no copy answered: this copy runs without it
    HandedOver,  // the running copy answered and comes to the front
    Refused,     // a copy holds the lock but did not answer
    LockInTheWay,  // the lock's name holds what this start can neither lock nor replace (another
                   // user's file it may not open, a folder, a link the folder keeps for its owner):
                   // this copy does not run, lest another hold it
  };
  // The store the lock guards (a file, or the folder it is to be made in): whoever may open it
  // (to read it alone or to write it) may also take the lock, which is made or widened to allow it.
  void SetGuarded(QString path);
  Claim TryClaim();
  void Release();
  // A start that does not run after all lets its lock go and removes it where it is the user's
  // own: left behind, one made private to this user (where the store's name held no store) would
  // refuse the folder's other members until this user started again.
  void Abandon();
  bool Listening() const { return listening_; }
  const QString& Name() const { return name_; }
  const QString& LockPath() const { return lockPath_; }
  // The lock file has a second name (a copy of the folder made with links) and could not be
  // replaced, as it is another user's or the folder does not allow it; a Running claim holds it
  // where it is.
  bool LockLinked() const { return linked_; }
  // Who holds the lock, as the holder noted in it (user and machine names, its process's number),
  // after a Refused claim; empty names when it left no note (it may not write the lock, or is of
  // an earlier version), no number (0) when it noted none.
  struct Holder {
    QString user, machine;
    qint64 process = 0;
  };
  const Holder& LockHolder() const { return holder_; }
  // Whether the note `holder` names a copy of this program that this user runs on this machine,
  // alive now: only then is it known to be the user's own (anyone who may write the lock may
  // write in it whatever names).
  static bool OwnRunningCopy(const Holder& holder);
  // Whose is what stands at the lock's name, after a LockInTheWay claim.
  uid_t LockOwner() const { return inTheWayOwner_; }
  // The names a holder notes: the user's (its number when it has none) and the machine's.
  static QString UserName(uid_t uid);
  static QString MachineName();

  // Runs `step` each time a claim has opened the lock file and is about to lock it: a test starts
  // another copy at that moment.
  void OnLockOpened(std::function<void()> step) { lockOpened_ = std::move(step); }

  // The socket's file for `name`. A name that is a path is taken as it is (a copy set up so
  // chose its place). A plain name lies in the user's runtime folder ($XDG_RUNTIME_DIR) when
  // that is the user's alone, else in a folder of the user's own under the temporary folder, made
  // on first use. Empty when that folder is someone else's, is open to others or is a link: such
  // a socket is neither made nor asked.
  static QString SocketPath(const QString& name);

  // How many times the answering thread has woken. It waits between events, so this counts the
  // peers it has heard, the requests and the peers' time running out: never the time it waits.
  quint64 AnswerRounds() const;

 signals:
  // A later start asked this copy to come to the front.
  void activationRequested();

 private:
  // Unavailable: nothing at the name, and none can be made there.
  enum class Lock { Taken, Busy, Unavailable, InTheWay };
  Lock TakeLock();
  platform::NewFileShape LockShape() const;
  // Puts a new lock, held, in place of `found` (the entry at `path`, no plain file); its
  // descriptor, kLookAgain when the name changed meanwhile, -1 when the folder does not allow it.
  static constexpr int kLookAgain = -2;
  int ReplaceEntry(const QByteArray& path, const struct stat& found);
  // Replaces the lock file open and locked as `fd` (described by `st`), which has more names than
  // its own, by a new one it locks; the descriptor of the lock held then (`fd` where it cannot be
  // replaced).
  int Replace(int fd, const struct stat& st, const QByteArray& path);
  void RemoveLeftovers() const;
  void NoteHolder();
  void Widen(int fd, const struct stat& st) const;
  bool HandOver();
  void StartAnswering();

  QString name_;
  QString lockPath_;
  QString guarded_;
  int answerMs_;
  int lockFd_ = -1;
  bool linked_ = false;
  bool noted_ = false;
  Holder holder_;
  uid_t inTheWayOwner_ = static_cast<uid_t>(-1);
  bool listening_ = false;
  std::unique_ptr<SocketAnswerer> answerer_;
  std::function<void()> lockOpened_;
};

// Brings the running copy to the front: its modal dialog (such as the introduction) when one is
// up, else the main window, restored when minimised.
void BringToFront(QWidget* mainWindow);

}  // namespace app
