import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// One banner or pop-up item, drawn by its type; the close button hides it for the day.
Item {
    id: place
    property var item: ({})
    property bool compact: true
    readonly property var v: ZoruPlaces.view(item)
    readonly property color ink: v.themeText ? Theme.onSurface : v.textColor
    objectName: "zoru-place-" + v.id
    implicitHeight: row.implicitHeight + row.anchors.topMargin + row.anchors.bottomMargin

    Rectangle {
        anchors.fill: parent
        visible: place.v.coloured
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: place.v.bg1 }
            GradientStop { position: 1; color: place.v.bg2 }
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 4
        anchors.topMargin: place.compact ? 8 : 18
        anchors.bottomMargin: place.compact ? 8 : 14
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6

            Text { // title of the plain, countdown and card items
                visible: place.v.title !== "" && ["plain", "countdown", "cards"].indexOf(place.v.kind) >= 0
                text: place.v.title
                font.pixelSize: Theme.titleMedium.pixelSize
                font.weight: Font.Bold
                color: place.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            Text {
                visible: place.v.kind === "plain" && place.v.text !== ""
                text: place.v.text
                font: Theme.bodyMedium
                color: place.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }

            // image
            Image {
                id: picture
                visible: place.v.kind === "image" && place.v.src !== "" && status === Image.Ready
                source: place.v.kind === "image" ? place.v.src : ""
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? (place.compact ? 110 : implicitHeight) : 0
                Accessible.name: place.v.alt
                TapHandler {
                    enabled: place.v.link !== ""
                    onTapped: ZoruPlaces.open(place.v.link)
                }
            }
            Text {
                visible: place.v.kind === "image" && place.v.caption !== ""
                text: place.v.caption
                font: Theme.bodySmall
                color: place.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }

            // video: a link out, never played here
            ZoruPlaceButton {
                objectName: "zoru-place-video-" + place.v.id
                visible: place.v.kind === "video"
                label: place.v.title !== "" ? place.v.title : "▶"
                iconName: "play_circle"
                url: place.v.url
                onColour: place.v.coloured
            }

            // countdown
            ZoruCountdown {
                visible: place.v.kind === "countdown"
                active: visible
                until: place.v.until
                after: place.v.after
                color: place.ink
            }

            // the item's own button (plain and countdown)
            ZoruPlaceButton {
                visible: (place.v.kind === "plain" || place.v.kind === "countdown") && place.v.label !== ""
                label: place.v.label
                url: place.v.url
                onColour: place.v.coloured
            }

            // buttons
            Flow {
                visible: place.v.kind === "buttons"
                spacing: 8
                Layout.fillWidth: true
                Repeater {
                    model: place.v.kind === "buttons" ? place.v.buttons : []
                    ZoruPlaceButton {
                        label: modelData.label
                        url: modelData.url
                        primary: !modelData.ghost
                        onColour: place.v.coloured
                    }
                }
            }

            // cards and slider
            ListView {
                visible: place.v.kind === "cards"
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? (place.compact ? 120 : 190) : 0
                model: place.v.kind === "cards" ? place.v.cards : []
                delegate: ZoruPlaceCard {
                    card: modelData
                    height: ListView.view.height
                    ink: place.ink
                }
            }

            // quote
            Text {
                visible: place.v.kind === "quote"
                text: "“" + place.v.text + "”"
                font.pixelSize: Theme.titleMedium.pixelSize
                font.italic: true
                color: place.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            Text {
                visible: place.v.kind === "quote" && place.v.by !== ""
                text: "— " + place.v.by
                font: Theme.bodySmall
                color: place.ink
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
        }

        HudIconButton {
            objectName: "zoru-place-close-" + place.v.id
            Layout.alignment: Qt.AlignTop
            iconName: "close"
            ink: place.ink
            ToolTip.text: I18n.t("Close")
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("Close")
            onClicked: ZoruPlaces.close(place.v.id)
        }
    }
}
