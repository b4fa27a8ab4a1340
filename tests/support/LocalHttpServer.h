#pragma once
// A small HTTP server on 127.0.0.1 for tests, running on its own thread so that the program's
// blocking requests can reach it.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

class QTcpServer;

namespace pltest {

struct HttpRoute
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain";
    // Accept the request and never answer: a stalled host.
    bool stall = false;
    // Answer with the body repeated without end (no length given) until the client goes away.
    bool endless = false;
};

class LocalHttpServer
{
public:
    LocalHttpServer();
    ~LocalHttpServer();

    // The address of a path on this server, e.g. url("/test/json.php").
    QString url(const QString &pathAndQuery) const;
    quint16 port() const { return m_port; }

    void setRoute(const QString &path, const HttpRoute &route);
    // Request lines received so far ("GET /path?query").
    QStringList requests() const;
    // Stalled requests whose client is still connected, waiting for an answer.
    int openStalledRequests() const;

private:
    friend class HttpWorker;
    HttpRoute route(const QString &path) const;
    void record(const QString &requestLine);
    void countStalled(int change);

    QThread m_thread;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, HttpRoute> m_routes;
    QStringList m_requests;
    int m_openStalled = 0;
};

} // namespace pltest
