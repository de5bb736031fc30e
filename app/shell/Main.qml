import QtQuick
import QtQuick.Controls.Material
import Pelora

// The frame: theme, language and the sign-in gate.
Item {
    id: root
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.accent
    Material.primary: Theme.primary
    Material.background: Theme.pageBackground
    Material.foreground: Theme.onSurface

    // Every page is wrapped by the suite layer's banners host and zoom.
    ZoruPageWrapper {
        id: pageWrapper
        anchors.fill: parent

        NavHost {
            anchors.fill: parent
            home: Gate {}
        }
    }
}
