/*
 * Maps window names to factories and keeps at most one live window per name. window() returns the
 * loaded one or builds it, notes its place in the load order and drops it once it is destroyed,
 * and reset() unloads every window, newest first, before dropping the factories.
 */
#include "WindowRegistry.h"

namespace pl {

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerWindow(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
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
    // Listed before it is built, so a window that touches others while loading comes first.
    m_order.append(name);
    QWidget *created = (*factory)();
    if (!created) {
        m_order.removeAll(name);
        return nullptr;
    }
    created->setObjectName(name);
    m_windows.insert(name, created);
    // A window deleted anywhere else also leaves the map and the load order.
    connect(created, &QObject::destroyed, this, [this, name] { forget(name); });
    emit windowLoaded(name);
    return created;
}

void WindowRegistry::forget(const QString &name)
{
    // When unload() has already forgotten the name, the call from the destroyed signal stops here,
    // so windowUnloaded is emitted only once.
    if (!m_order.contains(name))
        return;
    m_windows.remove(name);
    m_order.removeAll(name);
    emit windowUnloaded(name);
}

void WindowRegistry::unload(const QString &name)
{
    QWidget *window = loaded(name);
    if (!window)
        return;
    forget(name);
    delete window;
}

void WindowRegistry::reset()
{
    // This is a copy because each unload removes its name from m_order.
    const QStringList names = m_order;
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        unload(*it);
    m_factories.clear();
}

} // namespace pl
