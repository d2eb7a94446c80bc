#pragma once
// Keeps a top-level window within the available area of its screen: no larger than that area
// (never below its own minimum size) and moved so that its frame lies inside it.

class QWidget;

namespace varrowmere {

// Call before showing, and after restoring a remembered geometry.
void fitOnScreen(QWidget& window);

} // namespace varrowmere
