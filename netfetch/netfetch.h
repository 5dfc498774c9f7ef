// Fetching one file over the network. The code that does it is a library of its own, loaded when
// the program first fetches something: the network library and the ones it needs in turn are
// then loaded with it, and not at every start of the program.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace netfetch {

struct Reply {
  int httpStatus = 0;     // 0 when the answer carried none
  bool ok = false;        // no error: `body` holds the answer
  bool canceled = false;  // given up, as when the answer grew past its limit
  QByteArray body;
};
using Done = std::function<void(const Reply&)>;

// Starts fetching `url`, given up once more than `maxBytes` arrive. `done` runs once, in the
// thread of `owner`, unless the fetch answered (a child of `owner`) is deleted first: deleting it
// gives the fetch up. Null when the fetching library cannot be loaded.
QObject* Fetch(QObject* owner, const QString& url, qint64 maxBytes, Done done);

// The one place the library is loaded from: relative to the program, as installed.
QString LibraryPath();

// The library's entry point, as the program looks it up.
inline constexpr const char* kEntryPoint = "qx_netfetch_start";
using Entry = QObject* (*)(QObject* owner, const QString& url, qint64 maxBytes, const Done* done);

}  // namespace netfetch
