import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// What an opener shows until its screen exists: the title and a way back.
Page {
    id: page
    property string screen
    property var properties: ({})

    header: HudTopBar {
        title: page.title
        leading: HudIconButton {
            objectName: "back"
            iconName: "arrow_back"
            ToolTip.text: I18n.t("Back")
            onClicked: Nav.close(page)
        }
    }
    background: HudBackground {}

    Text {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        text: page.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.titleLarge
        color: Theme.muted
    }
}
