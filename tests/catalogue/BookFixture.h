#pragma once
// A started program with the template company open, and small helpers to put books, vouchers
// and rights rows into it.

#include "app/Windows.h"
#include "catalogue/windows/frmBookList.h"
#include "core/rules/session/ProgramState.h"
#include "tests/catalogue/BookRows.h"
#include "tests/support/ProgramSession.h"

#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace booktest {

inline std::unique_ptr<pltest::ProgramSession> startWithCompany()
{
    auto session = std::make_unique<pltest::ProgramSession>(pagelark::registerProgramWindows);
    session->openTemplateCompany();
    return session;
}

inline pl::Database &db()
{
    return *pagelark::program().CompanyDb;
}

// A book on the shelf; empty columns stay NULL.
inline void addBook(long long id, const QVariant &accession, const QVariant &title = QStringLiteral("A Title"),
                    const QVariant &barcode = {}, const QVariant &subject = QStringLiteral("General"))
{
    bookrows::addBook(db(), id, accession, title, barcode, subject);
}

inline void addVoucher(long long voucherId, long long bookId, const QString &type = QStringLiteral("Receipt"))
{
    bookrows::addVoucher(db(), voucherId, bookId, type);
}

inline void addRights(const QString &position, const QString &add, const QString &modify, const QString &remove,
                      const QString &entry = QStringLiteral("Book"))
{
    bookrows::addRights(db(), position, add, modify, remove, entry);
}

inline QVariant bookValue(long long id, const QString &column)
{
    return bookrows::bookValue(db(), id, column);
}

inline long long bookCount()
{
    return bookrows::bookCount(db());
}

// The BookIDs of the list's rows, top to bottom, as text.
inline QStringList keysShown(const QTreeWidget *list)
{
    QStringList keys;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        keys.append(QString::number(pagelark::frmBookList::bookKeyOf(list->topLevelItem(i))));
    return keys;
}

// Ticks the row of the book whose BookID is `key`.
inline void tick(QTreeWidget *list, const QString &key)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (QString::number(pagelark::frmBookList::bookKeyOf(list->topLevelItem(i))) == key)
            list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
}

} // namespace booktest
