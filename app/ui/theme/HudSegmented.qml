import QtQuick
import QtQuick.Controls
import Pelora

// A segmented button: `options` is a list of {value, label}; the one equal to `current`
// is selected (primary tint and text), the others muted. `picked(value)` on a tap.
Item {
    id: seg
    property var options: []
    property var current
    signal picked(var value)

    implicitHeight: 40
    implicitWidth: row.implicitWidth

    Row {
        id: row
        anchors.fill: parent
        Repeater {
            model: seg.options
            AbstractButton {
                id: part
                required property var modelData
                required property int index
                readonly property bool selected: modelData.value === seg.current
                height: row.height
                leftPadding: 16
                rightPadding: 16
                onClicked: seg.picked(modelData.value)
                contentItem: Row {
                    spacing: 6
                    HudIcon {
                        visible: part.selected
                        name: "check"
                        size: 18
                        color: Theme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: part.modelData.label
                        font: Theme.labelLarge
                        color: part.selected ? Theme.primary : Theme.muted
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                // The outer ends are round: a rounded fill reaching past the inner sides, cut
                // to the segment (a plain clip, where a layer and mask would cost a texture).
                background: Item {
                    readonly property real round: height / 2
                    readonly property bool first: part.index === 0
                    readonly property bool last: part.index === seg.options.length - 1
                    clip: true
                    Rectangle {
                        x: parent.first ? 0 : -parent.round
                        width: parent.width + (parent.first ? 0 : parent.round) + (parent.last ? 0 : parent.round)
                        height: parent.height
                        radius: parent.round
                        color: part.selected ? Theme.segmentedSelected : "transparent"
                    }
                    Rectangle {
                        visible: part.index > 0
                        width: 1
                        height: parent.height
                        color: Theme.segmentedBorder
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.segmentedBorder
    }
}
