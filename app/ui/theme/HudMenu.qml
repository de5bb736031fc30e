import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A pop-up menu: surface, corners 12, a line border.
Menu {
    // A pop-up takes its colours from the theme itself: entries made apart from it
    // (an Instantiator's, a card's menu) would otherwise keep the light defaults.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.foreground: Theme.onSurface
    Material.background: Theme.surface
    // Kept above the banners under the page area: the menu flips or moves up instead.
    bottomMargin: Theme.popupBottomMargin
    // As wide as the widest entry, so entries such as "Unfollow: <name>" are not cut short.
    width: {
        let widest = 200
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return Math.min(widest + leftPadding + rightPadding, 360)
    }
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: Theme.menuRadius
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }
}
