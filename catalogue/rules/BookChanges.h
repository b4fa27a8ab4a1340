#pragma once
// Tells whoever shows books that the store has just added, written again or deleted one, so what
// they show stays as stored.

#include <QObject>

namespace pagelark {

class BookChanges : public QObject
{
    Q_OBJECT
public:
    static BookChanges &instance();

signals:
    // A stored book is about to be written again or deleted: a list may note whether it listed the book.
    void changing(qint64 bookId);
    // A book was added or written again under its key.
    void saved(qint64 bookId);
    void deleted(qint64 bookId);
};

} // namespace pagelark
