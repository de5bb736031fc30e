import QtQuick
import Pelora

// One ring of the stories strip: the picture in a ring (accent to orange while unseen, grey
// otherwise) over the label; `badge` adds the accent plus of "Add story".
Item {
    id: ring
    property string label
    property string picture
    property bool unseen: false
    property bool badge: false
    signal tapped()

    width: 70
    height: 92

    Rectangle {
        id: outer
        x: (parent.width - width) / 2
        y: 4
        width: 62
        height: 62
        radius: 31
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: ring.unseen ? Theme.accent : Theme.alpha("grey", 0.5) }
            GradientStop { position: 1; color: ring.unseen ? "#FFA63D" : Theme.alpha("grey", 0.5) }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 56
            height: 56
            radius: 28
            color: Theme.surface
            Avatar {
                anchors.centerIn: parent
                size: 52
                url: ring.picture
                name: ring.label
            }
        }
        Rectangle {
            objectName: "addBadge"
            visible: ring.badge
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 20
            height: 20
            radius: 10
            color: Theme.accent
            HudIcon {
                anchors.centerIn: parent
                name: "add"
                size: 16
                color: "black"
            }
        }
    }

    Text {
        anchors.top: outer.bottom
        anchors.topMargin: 4
        width: parent.width
        text: ring.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 11
        color: Theme.onSurface
    }

    TapHandler { onTapped: ring.tapped() }
}
