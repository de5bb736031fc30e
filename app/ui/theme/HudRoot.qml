import QtQuick
import QtQuick.Controls.Material
import Pelora

// Puts the theme's brightness and colours on every Material control below it.
// The application frame sits inside one; Theme.dark switches both looks.
Item {
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.primary
    Material.primary: Theme.barBackground
    Material.background: Theme.pageBackground
    Material.foreground: Theme.onSurface
}
