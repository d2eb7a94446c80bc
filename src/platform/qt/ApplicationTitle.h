#pragma once
// The caption of every message box that names none: the product title shortened at start-up.

#include <QString>

namespace varrowmere {

const QString& applicationTitle();
// Shortens the product title (cut before its last blank until it is at most 40 characters).
void setApplicationTitle();

} // namespace varrowmere
