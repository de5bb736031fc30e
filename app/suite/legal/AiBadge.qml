import QtQuick
import QtQuick.Controls
import Pelora

// The "AI-made" pill of content made or changed with AI. Hovering it, or a long press,
// tells what it means.
Rectangle {
    id: root

    property bool held: false

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: "#EDE9FE"

    Text {
        id: label
        anchors.centerIn: parent
        text: "🤖 " + I18n.t("AI-made")
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        color: "#5B21B6"
    }

    HoverHandler { id: hover }
    TapHandler {
        onLongPressed: {
            root.held = true
            release.restart()
        }
    }
    Timer { id: release; interval: 1500; onTriggered: root.held = false }

    ToolTip {
        objectName: "aiBadgeTip"
        text: I18n.t("Made or changed with AI")
        visible: hover.hovered || root.held
        delay: root.held ? 0 : 500
    }
}
