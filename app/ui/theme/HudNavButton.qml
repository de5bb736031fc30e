import QtQuick
import QtQuick.Controls
import Pelora

// One destination of the navigation rail (rail: true) or the bottom bar (rail: false):
// icon over an indicator pill, label below; primary when checked, muted otherwise.
// The bar itself is a plain Rectangle { color: Theme.barBackground }.
AbstractButton {
    id: control
    property string iconName
    property bool rail: true
    checkable: false
    implicitWidth: rail ? 80 : 72
    implicitHeight: rail ? 64 : 64
    // The content's width when checked (the label's widest weight), so that a bar sized by it
    // keeps its width whichever destination is checked.
    readonly property real indicatorWidth: rail ? 56 : 64
    readonly property real checkedContentWidth: Math.max(indicatorWidth, checkedLabel.advanceWidth)

    TextMetrics {
        id: checkedLabel
        text: control.text
        font: control.rail ? Theme.railLabelSelected : Theme.navBarLabelSelected
    }

    contentItem: Column {
        spacing: 4
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: control.indicatorWidth
            height: 32
            radius: 16
            color: control.checked ? (control.rail ? Theme.railIndicator : Theme.navBarIndicator) : "transparent"
            HudIcon {
                anchors.centerIn: parent
                name: control.iconName
                color: control.checked ? Theme.primary : Theme.muted
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.checked ? (control.rail ? Theme.railLabelSelected : Theme.navBarLabelSelected)
                                  : (control.rail ? Theme.railLabel : Theme.navBarLabel)
            color: control.checked ? Theme.primary : Theme.muted
        }
    }
}
