#pragma once
// How the book window and the book list reach each other without knowing each other's class: by their
// names in the window registry, and by a notice when the book window deletes a book.

#include <QLatin1StringView>
#include <QObject>

namespace pagelark {

namespace windowname {
inline constexpr QLatin1StringView BookEntry{"frmBook"};
inline constexpr QLatin1StringView BookList{"frmBookList"};
} // namespace windowname

// The book loader the lists call: opens the book whose key is in EditRecordID in the book window.
void LoadBookForEdit();

class BookNotices : public QObject
{
    Q_OBJECT
public:
    static BookNotices &instance();

signals:
    // The book window deleted a book: an open book list must not go on showing it.
    void bookDeleted();
};

} // namespace pagelark
