#include "platform/widgets/WindowRegistry.h"

namespace pl {

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerWindow(const QString &name, Factory factory, std::function<void()> loadsFirst)
{
    m_factories.insert(name, std::move(factory));
    m_prerequisites.insert(name, std::move(loadsFirst));
}

bool WindowRegistry::isRegistered(const QString &name) const
{
    return m_factories.contains(name);
}

QWidget *WindowRegistry::loaded(const QString &name) const
{
    const QPointer<QWidget> window = m_windows.value(name);
    return window.data();
}

QWidget *WindowRegistry::window(const QString &name)
{
    if (QWidget *existing = loaded(name))
        return existing;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd())
        return nullptr;
    if (const auto &loadsFirst = m_prerequisites.value(name)) {
        loadsFirst();
        if (QWidget *madeMeanwhile = loaded(name))
            return madeMeanwhile;
    }
    // Listed before it is built, so a window that touches others while loading comes first.
    m_order.append(name);
    QWidget *created = (*factory)();
    if (!created) {
        m_order.removeAll(name);
        return nullptr;
    }
    created->setObjectName(name);
    m_windows.insert(name, created);
    connect(created, &QObject::destroyed, this, [this, name, created] {
        // Only if that name still means this window: a fresh one may have been made meanwhile.
        if (m_identities.value(name) == created)
            forget(name);
    });
    m_identities.insert(name, created);
    return created;
}

void WindowRegistry::forget(const QString &name)
{
    if (!m_order.contains(name))
        return;
    m_windows.remove(name);
    m_identities.remove(name);
    m_order.removeAll(name);
}

void WindowRegistry::unload(const QString &name)
{
    QWidget *window = loaded(name);
    if (!window)
        return;
    forget(name);
    // Deleted once control is back in the event loop: the window may be unloading itself from
    // inside one of its own handlers.
    window->hide();
    if (QWidget *frame = window->parentWidget())
        frame->hide();
    window->deleteLater();
}

void WindowRegistry::reset()
{
    const QStringList names = m_order;
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        unload(*it);
    m_factories.clear();
    m_prerequisites.clear();
}

} // namespace pl
