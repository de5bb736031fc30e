import QtQuick
import QtQuick.Controls
import Pelora

// The home shell's suite buttons: help, then the apps icon with a badge counting updates.
// After its first frame it starts the once-per-run update check.
Row {
    id: buttons
    objectName: "appsButtons"

    Component.onCompleted: Qt.callLater(() => ZoruUpdates.checkOnce(appsButton))

    ZoruHelpButton {}

    HudIconButton {
        id: appsButton
        objectName: "appsButton"
        iconName: "apps"
        ToolTip.text: ZoruUpdates.count > 0 ? ZoruText.rt("VELUNA apps") + " · " + ZoruText.rt("Update available")
                                            : ZoruText.rt("VELUNA apps")
        onClicked: Nav.push(appsButton, Qt.resolvedUrl("ZoruAppsScreen.qml"))

        Rectangle {
            objectName: "updateBadge"
            visible: ZoruUpdates.count > 0
            x: parent.width - width - 4
            y: 4
            width: Math.max(16, badgeText.implicitWidth + 8)
            height: 16
            radius: 8
            color: Theme.alert
            Text {
                id: badgeText
                objectName: "updateBadgeText"
                anchors.centerIn: parent
                text: ZoruUpdates.count
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Bold
                color: "white"
            }
        }
    }
}
