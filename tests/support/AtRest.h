#pragma once
// Waiting for what a window left to do, instead of for a fixed time: the timers its objects run (a frame lays out
// its title bar's buttons on one, a list its columns) and the events posted to it (the repaints of controls just
// shown).

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>

#include <algorithm>

namespace pltest {

// Whether the object itself has a timer running.
inline bool timerRuns(QObject *object)
{
    return !QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty();
}

// Whether the object or any object inside it has a timer running. A blinking caret keeps one running for as
// long as its box has the focus: a test that waits for a window at rest sets the caret still.
inline bool timerRunsIn(QObject *object)
{
    const QObjectList &children = object->children();
    return timerRuns(object) || std::any_of(children.begin(), children.end(), timerRunsIn);
}

// Delivers the events posted so far, then tells whether no timer runs in the object: for QTRY_VERIFY, which runs
// the events between two looks.
inline bool atRest(QObject *object)
{
    QCoreApplication::sendPostedEvents();
    return !timerRunsIn(object);
}

} // namespace pltest
