#pragma once
// What the window shows and asks about files protected by a password.

#include <QString>

namespace varrowmere {

// "Password needed" for a protected Access file, shown in the file list as it is added; "" for
// any other file.
QString passwordNoteOf(const QString& path);

} // namespace varrowmere
