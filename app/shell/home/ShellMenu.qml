import QtQuick
import QtQuick.Controls
import Pelora

// A menu of the top bar, as wide as its widest entry so no label is cut.
HudMenu {
    id: menu
    width: {
        let widest = 200
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, itemAt(i).implicitWidth)
        return widest + leftPadding + rightPadding
    }
}
