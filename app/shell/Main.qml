import QtQuick
import Pelora

// The frame: theme, language and the sign-in gate.
HudRoot {
    id: root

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
