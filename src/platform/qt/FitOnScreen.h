#pragma once
// Keeps a top-level window within the available area of its screen: no larger than that area
// (never below its own minimum size) and moved so that its frame lies inside it.

class QWidget;

namespace varrowmere {

// Call before showing, and after restoring a remembered geometry.
void fitOnScreen(QWidget& window);

// Centres a window over the window that owns it (its parent's window; the screen when it has
// none, or when that is hidden), then keeps it within the available area as fitOnScreen does.
// Call before a secondary window is shown.
void placeOverOwner(QWidget& window);

} // namespace varrowmere
