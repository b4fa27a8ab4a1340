#pragma once
// A run-time error as the program reports it: a number and a description.

#include "platform/errors/ErrorNumbers.h"

#include <QString>
#include <stdexcept>

namespace pl {

class RuntimeError : public std::runtime_error
{
public:
    RuntimeError(long number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }

    long number() const { return m_number; }
    QString description() const { return m_description; }

    // The text an event handler shows when it traps the error: "Error 9" CR " Subscript out of range".
    QString messageText() const
    {
        return QStringLiteral("Error %1\r %2").arg(QString::number(m_number), m_description);
    }

private:
    long m_number;
    QString m_description;
};

inline RuntimeError subscriptOutOfRange()
{
    return RuntimeError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

inline RuntimeError objectNotSet()
{
    return RuntimeError(ErrorNumber::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

} // namespace pl
