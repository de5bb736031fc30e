import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// Fills a video's area when it cannot play here: a button that opens `url` outside.
Item {
    id: panel
    property string url: ""

    Rectangle { anchors.fill: parent; color: "black" }
    Rectangle { anchors.fill: parent; color: "#88000000" }

    ExternalOpener {
        id: opener
        onFailed: (message) => Nav.snack(panel, message)
    }

    NeonGlow {
        anchors.fill: watch
        radius: Theme.buttonRadius
        color: Theme.accent
        strength: 0.8
    }
    HudButton {
        id: watch
        objectName: "watch"
        anchors.centerIn: parent
        iconName: "open_in_new"
        text: opener.isYouTube(panel.url) ? I18n.t("Watch on YouTube") : I18n.t("Watch in browser")
        fill: Theme.accent
        ink: "white"
        Material.elevation: 8
        onClicked: opener.open(panel.url)
    }

    Text {
        id: note
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: I18n.t("This video plays in your browser on this device.")
        textFormat: Text.PlainText
        color: Theme.alpha("white", 0.75)
        font.pixelSize: 12
        visible: false
    }
    HudTextGlow {
        anchors.fill: note
        anchors.margins: -radius
        text: note.text
        font: note.font
        radius: 8
        color: Theme.alpha(Theme.accent, 0.6)
    }
    Text {
        anchors.fill: note
        horizontalAlignment: note.horizontalAlignment
        wrapMode: note.wrapMode
        text: note.text
        textFormat: Text.PlainText
        color: note.color
        font: note.font
    }

    NeonGlow {
        anchors.fill: parent
        color: Theme.accent
        strength: 0.2
        enabled: false
    }
}
