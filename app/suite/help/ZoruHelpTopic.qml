import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// One help topic: icon, title and summary; pressed, it opens to its purpose, steps, flow and tips.
HudCard {
    id: card
    required property var topic
    property bool expanded: topic.open
    objectName: "help-" + topic.id + "-" + topic.open

    component TopicList: ColumnLayout {
        id: list
        property string heading
        property var items: []
        property bool numbered: false
        visible: items.length > 0
        spacing: 3
        Layout.fillWidth: true
        Layout.topMargin: 8
        Text {
            text: ZoruText.rt(list.heading)
            textFormat: Text.PlainText
            font.weight: Font.Bold
            font.pixelSize: Theme.bodyMedium.pixelSize
            color: Theme.onSurface
        }
        Repeater {
            model: list.items
            Text {
                required property int index
                required property var modelData
                Layout.fillWidth: true
                text: (list.numbered ? (index + 1) + "." : "•") + " " + modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 0
        ItemDelegate {
            objectName: "topicHeader"
            Layout.fillWidth: true
            onClicked: card.expanded = !card.expanded
            contentItem: RowLayout {
                spacing: 14
                Text {
                    // One column for every icon, whatever the emoji's own width.
                    Layout.preferredWidth: 30
                    horizontalAlignment: Text.AlignHCenter
                    text: card.topic.icon !== "" ? card.topic.icon : "📘"
                    font.pixelSize: 22
                    textFormat: Text.PlainText
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: card.topic.title
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.bodyLarge.pixelSize
                        font.weight: 600
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                    }
                    Text {
                        Layout.fillWidth: true
                        text: card.topic.summary
                        textFormat: Text.PlainText
                        font: Theme.bodyMedium
                        color: Theme.muted
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        wrapMode: Text.Wrap
                    }
                }
                HudIcon {
                    name: card.expanded ? "expand_less" : "expand_more"
                }
            }
        }
        ColumnLayout {
            objectName: "topicBody"
            visible: card.expanded
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 14
            spacing: 0
            Text {
                Layout.fillWidth: true
                visible: card.topic.purpose !== ""
                text: card.topic.purpose
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }
            TopicList { heading: "Steps"; items: card.topic.steps; numbered: true }
            TopicList { heading: "How it works"; items: card.topic.flow }
            TopicList { heading: "Tips"; items: card.topic.tips }
        }
    }
}
