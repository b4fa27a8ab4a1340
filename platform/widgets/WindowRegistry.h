#pragma once
// One instance per window: created the first time anything touches it, forgotten when it is destroyed.
// The registry also keeps the order in which the open windows were loaded.

#include <QHash>
#include <QLatin1StringView>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <concepts>
#include <functional>

namespace pl {

// A window class names itself for the registry once: static constexpr QLatin1StringView WindowName{"frmBook"}.
template<typename T>
concept NamedWindow = std::derived_from<T, QWidget> && requires
{
    {
        T::WindowName
        } -> std::convertible_to<QLatin1StringView>;
};

class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *()>;

    static WindowRegistry &instance();

    // loadsFirst runs before the window is listed and built: a child window loads its main window first.
    void registerWindow(const QString &name, Factory factory, std::function<void()> loadsFirst = {});
    bool isRegistered(const QString &name) const;

    // Registers the class under its own name.
    template<NamedWindow T>
    void registerWindow(std::function<void()> loadsFirst = {})
    {
        registerWindow(
            T::WindowName, [] { return new T; }, std::move(loadsFirst));
    }

    // The window, created on first touch; nullptr for a name nobody registered.
    QWidget *window(const QString &name);
    template<typename T>
    T *window(const QString &name)
    {
        return qobject_cast<T *>(window(name));
    }
    // By class: nullptr as well when something else stands under the class's name.
    template<NamedWindow T>
    T *window()
    {
        return window<T>(T::WindowName);
    }
    // The window when it is loaded, without creating it.
    QWidget *loaded(const QString &name) const;
    bool isLoaded(const QString &name) const { return loaded(name) != nullptr; }
    template<NamedWindow T>
    T *loaded() const
    {
        return qobject_cast<T *>(loaded(T::WindowName));
    }
    template<NamedWindow T>
    bool isLoaded() const
    {
        return isLoaded(T::WindowName);
    }

    // Forgets the window at once and destroys it when control returns to the event loop;
    // the next touch makes a fresh one.
    void unload(const QString &name);
    template<NamedWindow T>
    void unload()
    {
        unload(T::WindowName);
    }
    // Names of the loaded windows, the first loaded first.
    QStringList loadOrder() const { return m_order; }

    // Forgets every registration and unloads every window (tests start clean with it).
    void reset();

private:
    void forget(const QString &name);

    QHash<QString, Factory> m_factories;
    QHash<QString, std::function<void()>> m_prerequisites;
    QHash<QString, QPointer<QWidget>> m_windows;
    QHash<QString, const QObject *> m_identities;
    QStringList m_order;
};

} // namespace pl
