/*
 * Runs an HTTP/1.1 server for tests on a thread of its own. A worker moved onto that thread
 * listens on a free localhost port and buffers each request up to its blank line. It records the
 * request line with the owner and answers from the route the owner holds for the URL's path.
 * Routes, recorded lines and the stalled count sit on LocalHttpServer behind one mutex, because
 * the test thread sets and reads them while the worker thread serves. A route may answer once and
 * close, stall without answering, or stream its body without end.
 */
#include "tests/support/LocalHttpServer.h"

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace pltest {

class HttpWorker : public QObject
{
public:
    explicit HttpWorker(LocalHttpServer *owner) : m_owner(owner) {}

    quint16 start()
    {
        m_server = new QTcpServer(this);
        // Port 0 lets the system pick a free port, which serverPort() then reports.
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                // Parented to the worker, each socket lives in the worker thread and is deleted
                // along with it.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
        return m_server->serverPort();
    }

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // A request may arrive over several reads, so bytes collect per socket until the end of
        // its headers.
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
        buffer.clear();
        const QList<QByteArray> parts = requestLine.split(' ');
        const QString target = QString::fromLatin1(parts.value(1));
        m_owner->record(QString::fromLatin1(parts.value(0)) + u' ' + target);
        // QUrl::path drops the query, so "/a?x=1" and "/a" find the same route.
        const HttpRoute route = m_owner->route(QUrl(target).path());
        if (route.stall) {
            m_owner->countStalled(1);
            // A stalled request stays counted until its client hangs up.
            connect(socket, &QTcpSocket::disconnected, this, [this] { m_owner->countStalled(-1); });
            return;
        }
        if (route.endless) {
            serveEndless(socket, route);
            return;
        }
        // The reason phrase is "OK" whatever the status is.
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + " OK\r\n";
        reply += "Content-Type: " + route.contentType + "\r\n";
        reply += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        reply += route.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    void serveEndless(QTcpSocket *socket, const HttpRoute &route)
    {
        socket->write("HTTP/1.1 " + QByteArray::number(route.status) + " OK\r\nContent-Type: " + route.contentType
                      + "\r\nConnection: close\r\n\r\n");
        QByteArray chunk = route.body.isEmpty() ? QByteArray("x") : route.body;
        // The body is doubled until it reaches 64 kB. An empty body becomes "x" repeated 65536
        // times.
        while (chunk.size() < 64 * 1024)
            chunk += chunk;
        // Topped up as the client reads, so the server never holds more than a few chunks.
        auto topUp = [socket, chunk] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        // Each write the client takes off triggers the next top-up. The direct call sends the
        // first chunk.
        connect(socket, &QTcpSocket::bytesWritten, this, topUp);
        topUp();
    }

    LocalHttpServer *m_owner;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

LocalHttpServer::LocalHttpServer()
{
    auto *worker = new HttpWorker(this);
    worker->moveToThread(&m_thread);
    // The worker is deleted once the thread's event loop has finished.
    QObject::connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
    m_thread.start();
    QSemaphore ready;
    // start() runs in the worker's thread, and the semaphore holds the constructor until m_port is
    // set, so url() is valid as soon as the object exists.
    QMetaObject::invokeMethod(worker, [this, worker, &ready] {
        m_port = worker->start();
        ready.release();
    });
    ready.acquire();
}

LocalHttpServer::~LocalHttpServer()
{
    m_thread.quit();
    // Waiting here keeps the worker's sockets and the server from outliving the object whose mutex
    // and routes they use.
    m_thread.wait();
}

QString LocalHttpServer::url(const QString &pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery);
}

void LocalHttpServer::setRoute(const QString &path, const HttpRoute &route)
{
    QMutexLocker lock(&m_mutex);
    m_routes.insert(path, route);
}

HttpRoute LocalHttpServer::route(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    // Any path without a route gets a 404 with the body "not found".
    return m_routes.value(path, HttpRoute{404, "not found", "text/plain", false, false});
}

void LocalHttpServer::record(const QString &requestLine)
{
    QMutexLocker lock(&m_mutex);
    m_requests << requestLine;
}

void LocalHttpServer::countStalled(int change)
{
    QMutexLocker lock(&m_mutex);
    m_openStalled += change;
}

int LocalHttpServer::openStalledRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_openStalled;
}

QStringList LocalHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

} // namespace pltest
