import QtQuick
import QtQuick.Layouts
import Pelora

// One card of a "cards" or "slider" row, 190 wide; opens its address when it has one.
Item {
    id: cardItem
    property var card: ({})
    property color ink: Theme.onSurface
    width: 190

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(cardItem.ink.r, cardItem.ink.g, cardItem.ink.b, 0.08)
        border.width: 1
        border.color: Qt.rgba(cardItem.ink.r, cardItem.ink.g, cardItem.ink.b, 0.16)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4
        Image {
            visible: cardItem.card.img !== "" && status !== Image.Error
            source: cardItem.card.img
            fillMode: Image.PreserveAspectCrop
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Text {
            visible: cardItem.card.img === "" && cardItem.card.icon !== ""
            text: cardItem.card.icon
            font.pixelSize: 24
            textFormat: Text.PlainText
        }
        Text {
            visible: cardItem.card.title !== ""
            text: cardItem.card.title
            font: Theme.titleSmall
            color: cardItem.ink
            maximumLineCount: 2
            elide: Text.ElideRight
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            Layout.fillWidth: true
        }
        Text {
            visible: cardItem.card.text !== "" && cardItem.card.img === ""
            text: cardItem.card.text
            font: Theme.bodySmall
            color: cardItem.ink
            maximumLineCount: 3
            elide: Text.ElideRight
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true; visible: cardItem.card.img === "" }
    }

    TapHandler {
        enabled: cardItem.card.url !== ""
        onTapped: ZoruPlaces.open(cardItem.card.url)
    }
}
