import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// What an opener shows until its screen exists: the title and a way back.
Page {
    id: page
    property string screen
    property var properties: ({})
    // `title` is English; a page without one is named after its user.
    readonly property string heading: title !== "" ? I18n.t(title) : (properties.username || "")

    header: HudTopBar {
        title: page.heading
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
        text: page.heading
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.titleLarge
        color: Theme.muted
    }
}
