import QtQuick
import Pelora

// The painted page background (gradient, two glows, grid) behind its children.
HudPainter {
    primary: Theme.primary
    secondary: Theme.secondary
    page: Theme.pageBackground
    dark: Theme.dark
}
