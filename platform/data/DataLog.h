#pragma once
// The data layer's logging category, "pagelark.data": every failed statement is logged with the engine's
// result codes and the statement's text (with its ? placeholders: bound values are never logged), so a log
// shows which statement failed while the user sees the plain error box. Its debug lines (off unless
// QT_LOGGING_RULES="pagelark.data.debug=true") tell which upgrade statements a file had no use for.

#include <QLoggingCategory>

namespace pl {

Q_DECLARE_LOGGING_CATEGORY(dataLog)

} // namespace pl
