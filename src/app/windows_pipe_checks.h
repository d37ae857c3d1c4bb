#pragma once

// The checks that keep a named pipe this user's on Windows, where pipes are one name space for
// the whole machine, every session and user included.

#include <QLocalSocket>
#include <QString>

namespace orx {

// The user's security identifier and the login session's number.
QString windows_user_and_session();
// Whether the program at the other end of the pipe runs as this user.
bool served_by_this_user(const QLocalSocket& socket);
// Whether no pipe has the name yet.
bool pipe_name_is_free(const QString& name);

}  // namespace orx
