#pragma once
// Secondary windows open centred over the window that owns them, at the size they had when the
// person last closed them (kept in the settings store under the window's object name).

class QWidget;

namespace varrowmere {

// Restores the size `window` had when it was last hidden, then places it over its owner
// (placeOverOwner). The first call also makes every later hiding write the size back.
void placeAtRememberedSize(QWidget& window);

} // namespace varrowmere
