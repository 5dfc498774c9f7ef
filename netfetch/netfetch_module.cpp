// The fetching library: one network manager per fetch, gone with its answer.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include "netfetch/netfetch.h"

namespace {

class Fetch : public QObject {
 public:
  Fetch(QObject* owner, const QString& url, qint64 maxBytes, netfetch::Done done)
      : QObject(owner), done_(std::move(done)) {
    reply_ = network_.get(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
    connect(reply_, &QNetworkReply::downloadProgress, this, [this, maxBytes](qint64 received, qint64) {
      if (received > maxBytes && reply_) reply_->abort();
    });
    connect(reply_, &QNetworkReply::finished, this, [this] { Finished(); });
  }
  // Given up: whatever the reply does while it goes is not reported.
  ~Fetch() override {
    if (reply_) {
      reply_->disconnect(this);
      reply_->abort();
    }
  }

 private:
  void Finished() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    netfetch::Reply r;
    r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.ok = reply->error() == QNetworkReply::NoError;
    r.canceled = reply->error() == QNetworkReply::OperationCanceledError;
    if (r.ok) r.body = reply->readAll();
    deleteLater();
    done_(r);
  }

  QNetworkAccessManager network_{this};
  QPointer<QNetworkReply> reply_;
  netfetch::Done done_;
};

}  // namespace

extern "C" Q_DECL_EXPORT QObject* qx_netfetch_start(QObject* owner, const QString& url, qint64 maxBytes,
                                                    const netfetch::Done* done) {
  static_assert(std::is_same_v<decltype(&qx_netfetch_start), netfetch::Entry>);
  return new Fetch(owner, url, maxBytes, *done);
}
